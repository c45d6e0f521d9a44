// The framework tests' dialog.
#include "tests/framework/TestDialog.h"

#include "framework/DataExchange.h"

// Routes clicks of IDC_PUSH to OnPush and WM_TIMER to OnTimer.
const MessageMapEntry TestDialog::messageEntries[] = {
    OnCommand<&TestDialog::OnPush>(BN_CLICKED, IDC_PUSH),
    OnMessage<&TestDialog::OnTimer>(WM_TIMER),
};
constinit const MessageMap TestDialog::messageMap{&CDialog::messageMap, messageEntries};

// Counts every exchange; each control is exchanged only if the template has it.
void TestDialog::DoDataExchange(CDataExchange* pDX) {
  ++exchanges;
  if (IsWindow(GetDlgItem(IDC_TEST_EDIT))) DDX_Control(pDX, IDC_TEST_EDIT, edit);
  if (IsWindow(GetDlgItem(IDC_RADIO_A))) DDX_Radio(pDX, IDC_RADIO_A, radio);
}

void TestDialog::OnPush() {
  // Does nothing while no hook is set.
  if (onPush) onPush();
}
