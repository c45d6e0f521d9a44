// The about box: the program's icon and four lines that fade in over a tinted panel,
// with "OK" and a "Help" button that opens the help page in the browser.
#pragma once

#include <windows.h>

#include "effects/CFadingText.h"
#include "framework/CDialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  ~CAboutDlg() override;

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnHelpButton();

  CFadingText m_faderBackground;
  CFadingText m_faderLine1;  // the version
  CFadingText m_faderLine2;  // the copyright line
  CFadingText m_faderLine3;  // the maker
  CFadingText m_faderLine4;  // the pulsing note

 private:
  static const MessageMapEntry messageEntries[];
};
