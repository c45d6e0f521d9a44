// The conversation monitor with a real client and server relayed through the engine
// that the dialog started: rows, cells, display modes, removal and the status picture.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "engine/ConversationTable.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/MonitorTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using namespace testsupport;

// Each byte of the narrow text becomes one wide character. That only matches the expected cells
// because the dotted address and the port digits built below are plain ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class MainDialogMonitorTest : public testing::Test {
 protected:
  // The handle of the dialog's status bitmap at that index. Tests compare it by handle with what
  // the picture control shows.
  HBITMAP Picture(int index) const { return dialog.m_statusBitmaps[index]; }

  ShortEnginePauses pauses;
  SocketLibrary sockets;
  ScratchRegistryKey registry;
  EchoServer echo;
  // Members are built in declaration order and destroyed in reverse. So the dialog, declared last,
  // is destroyed before the echo server, the registry key, the socket library and the pause
  // setting.
  TestableDlg dialog;
};

TEST_F(MainDialogMonitorTest, FifteenLeftAlignedColumnsWithTheirTitlesAndWidths) {
  // The expected title and width of each column, in list order. Each entry's position in the array
  // is also its expected subitem number.
  const struct {
    const wchar_t* title;
    int width;
  } columns[] = {
      {L"Index", 40},    {L"IB Chan", 130},  {L"Delay(ms)", 65}, {L"Loss", 42}, {L"State", 40},
      {L"Rx", 80},       {L"Droped", 55},    {L"Tx", 80},        {L"OB Chan", 135},
      {L"Delay(ms)", 65}, {L"Loss", 42},     {L"State", 40},     {L"Rx", 80},
      {L"Dropped", 55},  {L"Tx", 80},
  };
  RunModal(dialog, [&](HWND window) {
    HWND list = GetDlgItem(window, IDC_MONITOR_LIST);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // The header counts the columns, so an extra or missing column fails here before the
    // per-column checks.
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 15);
    for (int k = 0; k < 15; ++k) {
      wchar_t title[64] = {};
      LVCOLUMNW column{};
      // LVCF_SUBITEM is asked for so iSubItem can be compared with the loop index. cchTextMax
      // keeps the title copy within the 64-character buffer.
      column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
      column.pszText = title;
      column.cchTextMax = 64;
      ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, k, reinterpret_cast<LPARAM>(&column)));
      EXPECT_EQ(std::wstring(title), columns[k].title) << k;
      EXPECT_EQ(column.cx, columns[k].width) << k;
      // Only the justification bits are compared, so other format flags on a column do not matter.
      EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT) << k;
      EXPECT_EQ(column.iSubItem, k);
    }
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// One conversation from its admission to its removal, and the picture all along.
TEST_F(MainDialogMonitorTest, AConversationIsListedUpThenDownAndGoneAtTheTwelfthTick) {
  RunModal(dialog, [&](HWND window) {
    SetDlgItemTextW(window, IDC_OUT_TO_IN_DELAY, L"4294967295");  // reads as 0: out of range
    SetDlgItemTextW(window, IDC_IN_TO_OUT_LOSS, L"0");
    // Index 1 of the type combo is the variable delay, so column 2 shows the delay with its jitter
    // as "0 +/- 1". The out-to-in side stays Static and shows a plain "0" in column 9.
    PickDelayType(window, IDC_IN_TO_OUT_TYPE, 1);
    SetDlgItemTextW(window, IDC_IN_TO_OUT_JITTER, L"1");
    const std::uint16_t port = StartEngineTowards(window, echo.port());
    ASSERT_NE(port, 0);
    EXPECT_EQ(ShownPicture(window), Picture(1));
    MonitorTick(window);
    EXPECT_EQ(ShownPicture(window), Picture(2)) << "no conversation: 1 and 2 in turn";
    MonitorTick(window);
    EXPECT_EQ(ShownPicture(window), Picture(1));
    EXPECT_EQ(ListRowCount(window), 0);

    // The client's own port is kept so that column 1's channel name can be checked against it.
    ScopedSocket client = admitClient(port);
    const std::uint16_t clientPort = platform::localPort(client.get());
    // Exactly 1000 bytes are echoed once, so in bytes mode Rx and Tx on both sides read 1000 and
    // nothing is dropped.
    EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(1000, 4)));
    MonitorTick(window);
    EXPECT_EQ(ShownPicture(window), Picture(4)) << "conversations: the flow from 4";
    ASSERT_EQ(ListRowCount(window), 1);
    EXPECT_EQ(ListRowData(window, 0), LiveThreadHandle(0)) << "the row carries its identity";
    // A null entry marks a channel-name column. Their text depends on ports known only at run time
    // and is checked separately just below.
    const wchar_t* expected[15] = {L"1", nullptr, L"0 +/- 1", L"0%", L"Up", L"1000", L"0", L"1000",
                                   nullptr, L"0", L"0%", L"Up", L"1000", L"0", L"1000"};
    for (int column = 0; column < 15; ++column) {
      if (expected[column] == nullptr) continue;
      EXPECT_EQ(ListCell(window, 0, column), expected[column]) << "column " << column;
    }
    EXPECT_EQ(ListCell(window, 0, 1), Wide("IB127.0.0.1:" + std::to_string(clientPort)));
    EXPECT_EQ(ListCell(window, 0, 8), Wide("OB127.0.0.1:" + std::to_string(echo.port())));
    // While a conversation is listed, each tick moves the frame through 5, 6 and 7, then back to
    // 4.
    for (int frame : {5, 6, 7, 4}) {
      MonitorTick(window);
      EXPECT_EQ(ShownPicture(window), Picture(frame));
    }

    client.reset();  // the client leaves: the conversation ends
    // Reaching Down counts as the first down tick, so the loop below covers ticks 2 through 11
    // with the row still shown.
    ASSERT_TRUE(TickUntilDown(window, 0));
    EXPECT_EQ(ListCell(window, 0, 11), L"Down") << "both sides";
    EXPECT_EQ(ListCell(window, 0, 5), L"1000") << "the totals stay";
    for (int tick = 2; tick <= 11; ++tick) {
      MonitorTick(window);
      ASSERT_EQ(ListRowCount(window), 1) << "still listed at down tick " << tick;
      EXPECT_EQ(ListCell(window, 0, 4), L"Down");
      EXPECT_GE(dialog.m_statusFrame, 4);
    }
    // This twelfth down tick removes the row. With no conversation left, the picture falls back to
    // frame 1, and Stop then shows frame 0.
    MonitorTick(window);
    EXPECT_EQ(ListRowCount(window), 0) << "removed at the twelfth tick, row and all";
    EXPECT_EQ(ShownPicture(window), Picture(1)) << "the last conversation gone";
    ClickButton(window, IDC_STOP);
    EXPECT_EQ(ShownPicture(window), Picture(0));
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// The kB/s of each tick is the bytes relayed since the tick before; a new row shows its
// whole counters.
TEST_F(MainDialogMonitorTest, DisplayModesShowTotalsBandwidthAndPacketRates) {
  RunModal(dialog, [&](HWND window) {
    const std::uint16_t port = StartEngineTowards(window, echo.port());
    ASSERT_NE(port, 0);
    ScopedSocket client = admitClient(port);
    // Bandwidth mode shows the bytes since the last tick divided by 1024, cut to two decimals. For
    // example, 100 bytes give 0.0977 and show "0.09", and 1023 bytes give 0.999 and show "0.99".
    ClickButton(window, IDC_DISPLAY_BANDWIDTH);
    EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(1536, 1)));
    const struct {
      std::size_t bytes;
      const wchar_t* rate;
    } steps[] = {{1536, L"1.50 kB/s"}, {0, L"0.00 kB/s"},     {100, L"0.09 kB/s"},
                 {1023, L"0.99 kB/s"}, {1024, L"1.00 kB/s"},  {1048576, L"1024.00 kB/s"}};
    std::uint64_t total = 0;
    // The first step's 1536 bytes were sent before the loop, and a zero step sends nothing. So
    // each tick measures exactly that step's bytes, and the echo makes all four Rx and Tx columns
    // equal.
    for (const auto& step : steps) {
      if (total != 0 && step.bytes != 0) {
        EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(step.bytes, 2)));
      }
      total += step.bytes;
      MonitorTick(window);
      for (int column : {5, 7, 12, 14}) {
        EXPECT_EQ(ListCell(window, 0, column), step.rate) << step.bytes << " bytes, column " << column;
      }
      // Column 6 is the inbound dropped count, which stays at zero throughout.
      EXPECT_EQ(ListCell(window, 0, 6), L"0.00 kB/s");
    }

    ClickButton(window, IDC_DISPLAY_PACKETS);
    EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(5000, 3)));
    MonitorTick(window);
    // References into the dialog's current and previous snapshots. The expected packet rates are
    // their differences, because how many packets 5000 bytes make depends on how the sockets split
    // them.
    const ConversationEntry& now = dialog.m_pCurrentSnapshot->entries[0];
    const ConversationEntry& before = dialog.m_pPreviousSnapshot->entries[0];
    const std::uint64_t received = now.inbound.packetsReceived - before.inbound.packetsReceived;
    EXPECT_GE(received, 1u);
    EXPECT_EQ(ListCell(window, 0, 5), std::to_wstring(received) + L" pkts/s");
    EXPECT_EQ(ListCell(window, 0, 14),
              std::to_wstring(now.outbound.packetsSent - before.outbound.packetsSent) + L" pkts/s");

    ClickButton(window, IDC_DISPLAY_BYTES);
    MonitorTick(window);
    // Bytes mode shows running totals: 1536 + 0 + 100 + 1023 + 1024 + 1048576 = 1052259, and with
    // the last 5000 bytes the cells read 1057259.
    const std::wstring all = std::to_wstring(total + 5000);
    for (int column : {5, 7, 12, 14}) EXPECT_EQ(ListCell(window, 0, column), all) << column;
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// Rows keep their place; a new one goes to its table position counted while departed
// rows are still listed, so the index cells can read out of order.
TEST_F(MainDialogMonitorTest, ANewRowIsInsertedBeforeDepartedRowsAreDeleted) {
  RunModal(dialog, [&](HWND window) {
    const std::uint16_t port = StartEngineTowards(window, echo.port());
    ASSERT_NE(port, 0);
    ScopedSocket first = admitClient(port);
    ScopedSocket second = admitClient(port);
    ScopedSocket third = admitClient(port);
    MonitorTick(window);
    ASSERT_EQ(ListRowCount(window), 3);
    // Row identities are saved so the order after the removal can be checked apart from the cell
    // text.
    const LPARAM secondId = ListRowData(window, 1);
    const LPARAM thirdId = ListRowData(window, 2);

    first.reset();
    ASSERT_TRUE(TickUntilDown(window, 0));
    for (int tick = 2; tick <= 11; ++tick) MonitorTick(window);
    ScopedSocket fourth = admitClient(port);
    // The table now holds second, third and fourth at positions 0, 1 and 2. The fourth is inserted
    // at list index 2 while the departed first row still sits at 0, giving first, second, fourth,
    // third. Deleting the first then leaves second, fourth, third, with index cells 1, 3 and 2.
    MonitorTick(window);  // the first leaves and the fourth arrives in one tick
    ASSERT_EQ(ListRowCount(window), 3);
    EXPECT_EQ(ListRowData(window, 0), secondId);
    EXPECT_EQ(ListRowData(window, 1), LiveThreadHandle(2)) << "the new one, inserted at 2";
    EXPECT_EQ(ListRowData(window, 2), thirdId);
    EXPECT_EQ(ListCell(window, 0, 0), L"1");
    EXPECT_EQ(ListCell(window, 1, 0), L"3");
    EXPECT_EQ(ListCell(window, 2, 0), L"2");

    // Stop keeps the rows as the last tick left them; the next start's first tick
    // deletes them.
    ClickButton(window, IDC_STOP);
    // Once stopped, a tick leaves the list as it was, so the third row still reads Up.
    MonitorTick(window);
    EXPECT_EQ(ListRowCount(window), 3);
    EXPECT_EQ(ListCell(window, 2, 4), L"Up");
    ClickButton(window, IDC_START);
    MonitorTick(window);
    EXPECT_EQ(ListRowCount(window), 0);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

// CopySnapshot is static, so it is tested on two bare tables without opening a window.
TEST(CopySnapshotTest, CopiesCountAndUsedEntriesAndIgnoresNull) {
  ConversationTable source;
  source.count = 2;
  source.entries[1].threadHandle = 42;
  source.entries[1].controls.outToIn.delayMs = 300;
  source.entries[1].controls.preserveOrder = true;
  source.entries[1].outbound.name = L"OB127.0.0.1:80";
  source.entries[1].outbound.bytesSent = 7;
  source.entries[1].outbound.downTicks = 3;
  source.entries[2].threadHandle = 99;  // past count: not copied
  ConversationTable destination;
  TestableDlg::CopySnapshot(&destination, &source);
  EXPECT_EQ(destination.count, 2);
  EXPECT_EQ(destination.entries[1].threadHandle, 42);
  EXPECT_EQ(destination.entries[1].controls.outToIn.delayMs, 300u);
  EXPECT_TRUE(destination.entries[1].controls.preserveOrder);
  EXPECT_EQ(destination.entries[1].outbound.name, L"OB127.0.0.1:80");
  EXPECT_EQ(destination.entries[1].outbound.bytesSent, 7u);
  EXPECT_EQ(destination.entries[1].outbound.downTicks, 3u);
  // Entry 2 was past count, so the destination keeps the handle a new table starts with.
  EXPECT_EQ(destination.entries[2].threadHandle, 0);
  // With a null destination or a null source, nothing is written, and the earlier copy's count of
  // 2 stays.
  TestableDlg::CopySnapshot(nullptr, &source);
  TestableDlg::CopySnapshot(&destination, nullptr);
  EXPECT_EQ(destination.count, 2);
}

}  // namespace
