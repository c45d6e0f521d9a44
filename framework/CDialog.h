// The dialog class: a window built from a dialog template and run modally.
#pragma once

#include <windows.h>

#include "framework/CWnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr)
      : m_templateId(templateId), m_pParentWnd(parent) {}

  // Creates the dialog owned by the parent (else the main window, unless that is this
  // dialog), disables the owner while it runs, and returns the end code; -1 when the
  // dialog cannot be created. Every message of the thread is dispatched meanwhile, so
  // the owner's timers keep ticking.
  virtual INT_PTR DoModal();

  // Runs the first data exchange (loading); TRUE gives the focus to the first tab stop.
  virtual BOOL OnInitDialog();
  // Saves the data and ends the run with IDOK.
  virtual void OnOK();
  // Ends the run with IDCANCEL.
  virtual void OnCancel();

  // Marks the run to end; the window is destroyed once the current handler returns.
  BOOL EndDialog(int result) const { return ::EndDialog(m_hWnd, result); }

  // The dialog's own painting.
  void OnPaint() { Default(); }

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 protected:
  UINT m_templateId;
  CWnd* m_pParentWnd;

 private:
  static const MessageMapEntry messageEntries[];
  static INT_PTR CALLBACK InitialDialogProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
};
