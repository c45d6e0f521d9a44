// A double click on a monitor row opens the editor on that conversation; accepted values
// reach the live conversation and its relay, refused ones are reported and dropped.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/ConversationTable.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/MonitorTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using namespace testsupport;
using Clock = std::chrono::steady_clock;

constexpr wchar_t kEditorTitle[] = L"Quorvane: Edit Connection Controls";

// The mouse's messages of a double click at the middle of a row's cell, as the list
// receives them.
void DoubleClickAt(HWND dialog, POINT at) {
  HWND list = GetDlgItem(dialog, IDC_MONITOR_LIST);
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(list, WM_LBUTTONUP, 0, where);
  PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
  PostMessageW(list, WM_LBUTTONUP, 0, where);
}

POINT CellMiddle(HWND dialog, int row, int column) {
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_LABEL;
  SendDlgItemMessageW(dialog, IDC_MONITOR_LIST, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&cell));
  return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

bool IsRowSelected(HWND dialog, int row) {
  return SendDlgItemMessageW(dialog, IDC_MONITOR_LIST, LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                             LVIS_SELECTED) != 0;
}

ConnectionControls LiveControls(int position) {
  TableLockGuard lock;
  return conversationTable.entries[position].controls;
}

// Whether the editor came up during one double click.
struct EditorRun {
  bool opened = false;
  bool done = false;
};

class MainDialogEditorTest : public testing::Test {
 protected:
  // As in the program: the editor, built with no parent, is owned by the main window.
  MainDialogEditorTest() { AfxGetApp()->m_pMainWnd = &dialog; }
  ~MainDialogEditorTest() override { AfxGetApp()->m_pMainWnd = nullptr; }

  // Double-clicks the cell and, once the editor is shown, runs `steps` in it. Returns
  // once the double click has been handled, whatever it led to.
  void EditByDoubleClick(HWND dialog, POINT at, std::function<void(HWND editor)> steps) {
    auto run = std::make_shared<EditorRun>();
    PollFromMessageLoop([run, steps] {
      if (run->done) return true;
      HWND editor = FindThreadWindow(kEditorTitle);
      if (editor == nullptr) return false;
      run->opened = true;
      steps(editor);
      return true;
    });
    DoubleClickAt(dialog, at);
    // The posted clicks are handled, with the modal run they open, before this returns.
    PumpUntil([] { return false; }, 300);
    run->done = true;
    editorOpened = run->opened;
  }

  static void Type(HWND editor, int id, const wchar_t* text) { SetDlgItemTextW(editor, id, text); }
  static void Press(HWND editor, int id) { PostMessageW(GetDlgItem(editor, id), BM_CLICK, 0, 0); }

  ShortEnginePauses pauses;
  SocketLibrary sockets;
  ScratchRegistryKey registry;
  EchoServer echo;
  TestableDlg dialog;
  bool editorOpened = false;
};

TEST_F(MainDialogEditorTest, SavedControlsReachTheLiveConversationAndDelayLaterData) {
  std::vector<MessageBoxShown> boxes;
  SetMessageBoxObserver([&](const MessageBoxShown& box) { boxes.push_back(box); });
  RunModal(dialog, [&](HWND window) {
    PickDelayType(window, IDC_OUT_TO_IN_TYPE, 1);
    SetDlgItemTextW(window, IDC_OUT_TO_IN_JITTER, L"3");
    const std::uint16_t port = StartEngineTowards(window, echo.port());
    ASSERT_NE(port, 0);
    ScopedSocket client = admitClient(port);
    EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(100, 1)));
    MonitorTick(window);
    ASSERT_EQ(ListRowCount(window), 1);

    // The editor shows the row's conversation; Cancel changes nothing, not even the
    // delay type, which the editor takes at once into the record it edits.
    EditByDoubleClick(window, CellMiddle(window, 0, 9), [window](HWND editor) {
      EXPECT_EQ(GetWindow(editor, GW_OWNER), window);
      EXPECT_FALSE(IsWindowEnabled(window)) << "the main dialog takes no input meanwhile";
      EXPECT_EQ(ControlText(editor, IDC_EDIT_IN_TO_OUT_TYPE), L"Static");
      EXPECT_EQ(ControlText(editor, IDC_EDIT_OUT_TO_IN_TYPE), L"Variable");
      EXPECT_EQ(ControlText(editor, IDC_EDIT_OUT_TO_IN_JITTER), L"3");
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, IDC_EDIT_IN_TO_OUT_JITTER)));
      PickDelayType(editor, IDC_EDIT_IN_TO_OUT_TYPE, 1);
      Type(editor, IDC_EDIT_IN_TO_OUT_DELAY, L"1000");
      Press(editor, IDCANCEL);
    });
    EXPECT_TRUE(editorOpened);
    EXPECT_TRUE(IsRowSelected(window, 0)) << "the double click selects its row";
    EXPECT_EQ(LiveControls(0).inToOut.delayMs, 0u);
    EXPECT_EQ(LiveControls(0).inToOut.delayType, static_cast<std::uint32_t>(Static));

    // Out of range: the box, and nothing changes.
    PressButtonWhenShown(L"Input Validation Error", IDOK);
    EditByDoubleClick(window, CellMiddle(window, 0, 3), [](HWND editor) {
      Type(editor, IDC_EDIT_IN_TO_OUT_DELAY, L"5000");
      Press(editor, IDOK);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, window);
    EXPECT_EQ(boxes[0].caption, L"Input Validation Error");
    EXPECT_EQ(boxes[0].text, L"Control parameters are out of range.\n\nDelay must be less than "
                             L"5000ms, Loss less than 25%.\n\nRequest Ignored.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(LiveControls(0).inToOut.delayMs, 0u);

    // Accepted: the live entry and the relay take the new values.
    EditByDoubleClick(window, CellMiddle(window, 0, 0), [](HWND editor) {
      Type(editor, IDC_EDIT_IN_TO_OUT_DELAY, L"300");
      Type(editor, IDC_EDIT_IN_TO_OUT_JITTER, L"40");  // disabled for Static, stored all the same
      Press(editor, IDOK);
    });
    EXPECT_EQ(boxes.size(), 1u) << "no further box";
    const ConnectionControls live = LiveControls(0);
    EXPECT_EQ(live.inToOut.delayMs, 300u);
    EXPECT_EQ(live.inToOut.jitterMs, 40u);
    EXPECT_EQ(live.outToIn.delayType, static_cast<std::uint32_t>(Variable));
    EXPECT_EQ(live.outToIn.jitterMs, 3u);
    EXPECT_TRUE(live.preserveOrder) << "passes through the editor unchanged";
    MonitorTick(window);
    EXPECT_EQ(ListCell(window, 0, 2), L"300");

    // Data sent now is held for the new delay on its way to the server.
    const std::uint64_t before = echo.bytesReceived(0);
    const Clock::time_point sent = Clock::now();
    ASSERT_EQ(platform::sendAll(client.get(), "held", 4), 4);
    Sleep(50);
    const std::uint64_t early = echo.bytesReceived(0);
    if (Clock::now() - sent < std::chrono::milliseconds(250)) {
      EXPECT_EQ(early, before) << "not there shortly after sending";
    }
    EXPECT_TRUE(waitUntil([&] { return echo.bytesReceived(0) == before + 4; }));
    EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(290)) << "held for the delay";
    EXPECT_EQ(receiveBytes(client.get(), 4), "held");
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
  SetMessageBoxObserver(nullptr);
}

TEST_F(MainDialogEditorTest, ADoubleClickOnNoRowOpensNothing) {
  RunModal(dialog, [&](HWND window) {
    EditByDoubleClick(window, {20, 20}, [](HWND editor) { Press(editor, IDCANCEL); });
    EXPECT_FALSE(editorOpened) << "an empty list";
    const std::uint16_t port = StartEngineTowards(window, echo.port());
    ASSERT_NE(port, 0);
    ScopedSocket client = admitClient(port);
    MonitorTick(window);
    ASSERT_EQ(ListRowCount(window), 1);
    RECT list{};
    GetClientRect(GetDlgItem(window, IDC_MONITOR_LIST), &list);
    EditByDoubleClick(window, {list.right / 2, list.bottom - 5},
                      [](HWND editor) { Press(editor, IDCANCEL); });
    EXPECT_FALSE(editorOpened) << "below the last row";
    EXPECT_FALSE(IsRowSelected(window, 0));
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// The monitor goes on while the editor is open: the edited conversation ends and is
// removed, the rows shift, and "Save" reaches no other conversation.
TEST_F(MainDialogEditorTest, ASaveForAConversationRemovedMeanwhileChangesNothing) {
  RunModal(dialog, [&](HWND window) {
    const std::uint16_t port = StartEngineTowards(window, echo.port());
    ASSERT_NE(port, 0);
    ScopedSocket first = admitClient(port);
    ScopedSocket second = admitClient(port);
    MonitorTick(window);
    ASSERT_EQ(ListRowCount(window), 2);
    EditByDoubleClick(window, CellMiddle(window, 0, 1), [&](HWND editor) {
      first.reset();
      EXPECT_TRUE(TickUntilDown(window, 0));
      for (int tick = 2; tick <= 12; ++tick) MonitorTick(window);
      EXPECT_EQ(ListRowCount(window), 1) << "removed while the editor is open";
      EXPECT_EQ(tableCount(), 1);
      Type(editor, IDC_EDIT_IN_TO_OUT_DELAY, L"300");
      Press(editor, IDOK);
    });
    EXPECT_TRUE(editorOpened);
    EXPECT_EQ(LiveControls(0).inToOut.delayMs, 0u) << "the other conversation keeps its own";
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
