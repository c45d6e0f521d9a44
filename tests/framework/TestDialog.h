// A small dialog for the framework tests: an edit box, a radio group, a push button,
// and hooks a test can set.
#pragma once

#include <functional>

#include "framework/CDialog.h"
#include "framework/CEdit.h"
#include "tests/framework/FrameworkTestResources.h"

class TestDialog : public CDialog {
 public:
  explicit TestDialog(UINT templateId = IDD_TEST, CWnd* parent = nullptr)
      : CDialog(templateId, parent) {}

  CEdit edit;
  int radio = 1;
  int exchanges = 0;
  int timerTicks = 0;
  std::function<void()> onPush;

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPush();
  void OnTimer(UINT_PTR) { ++timerTicks; }

 private:
  static const MessageMapEntry messageEntries[];
};
