// Data exchange: binding a member to a template control, and radio groups.
#include <gtest/gtest.h>

#include "framework/DataExchange.h"
#include "tests/framework/ModalDriver.h"
#include "tests/framework/TestDialog.h"

namespace {

// The first exchange runs while the dialog opens and subclasses the edit box. The window procedure
// is read after that and compared after two more exchanges, to show that later exchanges leave the
// binding as it was.
TEST(DataExchangeTest, ControlIsBoundOnceAndReleasedWithItsWindow) {
  TestDialog dialog;
  RunModal(dialog, [&](HWND window) {
    HWND edit = GetDlgItem(window, IDC_TEST_EDIT);
    EXPECT_EQ(dialog.edit.m_hWnd, edit);
    // The handle maps back to the member object itself, not to a temporary wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dialog.edit);
    const LONG_PTR procedure = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    dialog.UpdateData(TRUE);
    dialog.UpdateData(FALSE);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), procedure) << "later exchanges bind nothing";
    EXPECT_EQ(dialog.edit.m_hWnd, edit);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
  // Once the run has returned and the window is gone, the member no longer holds the handle.
  EXPECT_EQ(dialog.edit.m_hWnd, nullptr);
}

// A control member with a map of its own sees the control's messages first.
class CountingEdit : public CEdit {
 public:
  int textsSet = 0;
  // Routing reads this map, which chains to CEdit's map as its base, so WM_SETTEXT reaches
  // OnSetText first.
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
  void OnSetText() {
    ++textsSet;
    // Default() hands the message on to the edit box's own procedure. Without it the text would
    // never be stored and the GetDlgItemTextW check below would fail.
    Default();
  }

 private:
  static const MessageMapEntry messageEntries[];
};
const MessageMapEntry CountingEdit::messageEntries[] = {
    OnMessage<&CountingEdit::OnSetText>(WM_SETTEXT),
};
constinit const MessageMap CountingEdit::messageMap{&CEdit::messageMap, messageEntries};

class CountingDialog : public CDialog {
 public:
  CountingDialog() : CDialog(IDD_TEST) {}
  CountingEdit edit;

 protected:
  // DDX_Control binds the member to the template's edit box during the exchange made as the dialog
  // opens.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEST_EDIT, edit); }
};

TEST(DataExchangeTest, BoundMemberSeesTheControlsMessagesFirst) {
  CountingDialog dialog;
  RunModal(dialog, [&](HWND window) {
    SetDlgItemTextW(window, IDC_TEST_EDIT, L"typed");
    wchar_t text[16] = {};
    GetDlgItemTextW(window, IDC_TEST_EDIT, text, 16);
    // SetDlgItemTextW sends WM_SETTEXT once, so exactly one count shows the member's handler ran.
    EXPECT_EQ(dialog.edit.textsSet, 1);
    EXPECT_STREQ(text, L"typed") << "the rest went on to the control's own procedure";
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dialog.edit.m_hWnd, nullptr);
}

// The group A, (label), B, C ends at the "Next" label; D belongs to the next group.
TEST(DataExchangeTest, RadioGroupLoadsAndSavesTheIndexOfItsButtons) {
  const int buttons[] = {IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_C};
  TestDialog dialog;
  RunModal(dialog, [&](HWND window) {
    // D is checked before any load so that the checks below can show loads stopping at the group's
    // end.
    SendDlgItemMessageW(window, IDC_RADIO_D, BM_SETCHECK, BST_CHECKED, 0);
    // Values 3 and -1 match no button, so every button in the group ends up unchecked. A save with
    // nothing checked then gives -1.
    for (int value : {0, 1, 2, 3, -1}) {
      dialog.radio = value;
      dialog.UpdateData(FALSE);
      for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(SendDlgItemMessageW(window, buttons[index], BM_GETCHECK, 0, 0),
                  index == value ? BST_CHECKED : BST_UNCHECKED)
            << "value " << value << ", button " << index;
      }
      EXPECT_EQ(SendDlgItemMessageW(window, IDC_RADIO_D, BM_GETCHECK, 0, 0), BST_CHECKED)
          << "the next group is not touched";
      // The member is set to 99 before each save, so a save that left it unchanged would fail the
      // check.
      dialog.radio = 99;
      dialog.UpdateData(TRUE);
      EXPECT_EQ(dialog.radio, value >= 0 && value <= 2 ? value : -1) << "value " << value;
    }
    // BM_CLICK acts like a user's click on B, which is index 1 in the group.
    SendDlgItemMessageW(window, IDC_RADIO_B, BM_CLICK, 0, 0);
    dialog.UpdateData(TRUE);
    EXPECT_EQ(dialog.radio, 1) << "a click selects";
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
