// The main dialog's settings on their way from the controls to m_settings and
// globalSettings and back, through a change of delay type.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "engine/ConversationTable.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// The registry key is declared before the dialog, so it is constructed first and destroyed last,
// and the dialog finds its settings under this process's scratch key for its whole life.
class MainDialogSettingsTest : public testing::Test {
 protected:
  ScratchRegistryKey registry;
  TestableDlg dialog;
};

// Copies globalSettings while TableLockGuard is held, so each check reads one consistent copy
// rather than the live global.
GlobalSettings EngineSettings() {
  TableLockGuard lock;
  return globalSettings;
}

// Every control is set first, and then only one combo box changes. The expectations show that a
// single selection change reads every field of both directions, the ports and the address, into
// m_settings and on into globalSettings.
TEST_F(MainDialogSettingsTest, DelayTypeChangeHandsEverySettingToTheEngine) {
  RunModal(dialog, [&](HWND window) {
    SetDlgItemTextW(window, IDC_SOURCE_PORT, L"5000");
    // MAKEIPADDRESS packs the four octets with 192 as the first field, and destIP is expected to
    // hold them in that same order.
    SendDlgItemMessageW(window, IDC_DEST_IP, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
    SetDlgItemTextW(window, IDC_DEST_PORT, L"3389");
    SetDlgItemTextW(window, IDC_IN_TO_OUT_DELAY, L"100");
    SetDlgItemTextW(window, IDC_IN_TO_OUT_JITTER, L"20");
    SetDlgItemTextW(window, IDC_IN_TO_OUT_LOSS, L"5");
    SetDlgItemTextW(window, IDC_OUT_TO_IN_DELAY, L"200");
    SetDlgItemTextW(window, IDC_OUT_TO_IN_JITTER, L"30");  // disabled, read all the same
    SetDlgItemTextW(window, IDC_OUT_TO_IN_LOSS, L"7");
    CheckDlgButton(window, IDC_PRESERVE_ORDER, BST_UNCHECKED);
    // The combo index picked, 1, is the value expected as inToOut.delayType.
    PickDelayType(window, IDC_IN_TO_OUT_TYPE, 1);

    const GlobalSettings engine = EngineSettings();
    EXPECT_EQ(engine.sourcePort, 5000);
    EXPECT_EQ(engine.destIP, (std::array<std::uint8_t, 4>{192, 168, 1, 20}));
    EXPECT_EQ(engine.destPort, 3389);
    EXPECT_EQ(engine.controls.inToOut.delayType, 1u);
    EXPECT_EQ(engine.controls.inToOut.delayMs, 100u);
    EXPECT_EQ(engine.controls.inToOut.jitterMs, 20u);
    EXPECT_EQ(engine.controls.inToOut.lossPercent, 5u);
    EXPECT_EQ(engine.controls.outToIn.delayType, 0u);
    EXPECT_EQ(engine.controls.outToIn.delayMs, 200u);
    EXPECT_EQ(engine.controls.outToIn.jitterMs, 30u);
    EXPECT_EQ(engine.controls.outToIn.lossPercent, 7u);
    EXPECT_FALSE(engine.controls.preserveOrder);
    EXPECT_EQ(dialog.m_settings.destPort, 3389) << "m_settings holds what was read";
    // Posting rather than sending queues the cancel, so it is handled after this callback returns
    // and the modal loop then ends.
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// The boxes are read as signed 32-bit numbers, stored unsigned and written back unsigned. "-1" is
// read as -1, stored as 0xFFFFFFFF and shown as "4294967295". A second read of that text fails, so
// it becomes 0.
TEST_F(MainDialogSettingsTest, TypedTextComesBackAsTheNumberThatWasRead) {
  RunModal(dialog, [&](HWND window) {
    SetDlgItemTextW(window, IDC_IN_TO_OUT_DELAY, L"-1");
    SetDlgItemTextW(window, IDC_OUT_TO_IN_LOSS, L"abc");
    // 2147483647 is the largest signed 32-bit value, so it survives the read and is written back
    // unchanged.
    SetDlgItemTextW(window, IDC_SOURCE_PORT, L"2147483647");
    // A change in the out-to-in combo also rereads and rewrites the in-to-out boxes.
    PickDelayType(window, IDC_OUT_TO_IN_TYPE, 0);
    EXPECT_EQ(ControlText(window, IDC_IN_TO_OUT_DELAY), L"4294967295") << "-1 as its 32 bits";
    EXPECT_EQ(ControlText(window, IDC_OUT_TO_IN_LOSS), L"0") << "no number reads as 0";
    EXPECT_EQ(ControlText(window, IDC_SOURCE_PORT), L"2147483647");
    EXPECT_EQ(EngineSettings().controls.inToOut.delayMs, 0xFFFFFFFFu);

    // The second round trip reads the written-back text "4294967295", which no longer fits the
    // signed read.
    PickDelayType(window, IDC_IN_TO_OUT_TYPE, 0);
    EXPECT_EQ(ControlText(window, IDC_IN_TO_OUT_DELAY), L"0")
        << "4294967295 lies outside the signed range";
    EXPECT_EQ(EngineSettings().controls.inToOut.delayMs, 0u);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// Index 1 enables only the jitter box of the direction whose combo changed. Going back to index 0
// disables it again but neither clears nor skips its value.
TEST_F(MainDialogSettingsTest, VariableEnablesItsOwnJitterBoxOnly) {
  RunModal(dialog, [&](HWND window) {
    HWND inJitter = GetDlgItem(window, IDC_IN_TO_OUT_JITTER);
    HWND outJitter = GetDlgItem(window, IDC_OUT_TO_IN_JITTER);
    PickDelayType(window, IDC_OUT_TO_IN_TYPE, 1);
    EXPECT_FALSE(IsWindowEnabled(inJitter));
    EXPECT_TRUE(IsWindowEnabled(outJitter));
    SetWindowTextW(outJitter, L"25");

    PickDelayType(window, IDC_OUT_TO_IN_TYPE, 0);
    EXPECT_FALSE(IsWindowEnabled(outJitter));
    EXPECT_EQ(ControlText(window, IDC_OUT_TO_IN_JITTER), L"25") << "the text stays";
    EXPECT_EQ(EngineSettings().controls.outToIn.jitterMs, 25u) << "and is still read";
    EXPECT_EQ(EngineSettings().controls.outToIn.delayType, 0u);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// Clicking a radio button does not change m_displayMode; only a WM_TIMER whose id is IDT_MONITOR
// stores the checked button. Bandwidth gives 1 and packets give 2, against the starting 0.
TEST_F(MainDialogSettingsTest, DisplayModeFollowsTheRadioButtonsAtEachMonitorTick) {
  RunModal(dialog, [&](HWND window) {
    SendDlgItemMessageW(window, IDC_DISPLAY_BANDWIDTH, BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.m_displayMode, 0) << "saved only at a tick";
    // IDT_MONITOR + 1 is a different timer id, so this tick is ignored.
    SendMessageW(window, WM_TIMER, IDT_MONITOR + 1, 0);
    EXPECT_EQ(dialog.m_displayMode, 0) << "another timer's tick changes nothing";
    SendMessageW(window, WM_TIMER, IDT_MONITOR, 0);
    EXPECT_EQ(dialog.m_displayMode, 1);
    SendDlgItemMessageW(window, IDC_DISPLAY_PACKETS, BM_CLICK, 0, 0);
    SendMessageW(window, WM_TIMER, IDT_MONITOR, 0);
    EXPECT_EQ(dialog.m_displayMode, 2);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
