// The whole road through the built program: the connection settings in the registry,
// the program started with /a, two clients relayed to a server both ways, the monitor
// read from outside the process, and Exit.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/ProgramProcess.h"
#include "tests/e2e/RemoteListView.h"
#include "tests/support/SocketFixtures.h"

namespace {

using namespace testsupport;
using Rows = std::vector<std::vector<std::wstring>>;

constexpr wchar_t kMainTitle[] =
    L"Quorvane - Protocol Specific Simulation of Poor Network Connectivity";
constexpr DWORD kWindowDeadlineMs = 60000;
// Stop waits up to ten seconds for the conversations, and more on a loaded machine.
constexpr DWORD kEndDeadlineMs = 120000;
constexpr std::chrono::milliseconds kRemovalDeadline{60000};  // twelve ticks and more

// The program's own key for the connection settings, deleted before and after.
class SettingsKey {
 public:
  SettingsKey() { Delete(); }
  ~SettingsKey() { Delete(); }
  SettingsKey(const SettingsKey&) = delete;
  SettingsKey& operator=(const SettingsKey&) = delete;

  void Write(const wchar_t* name, DWORD value) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

 private:
  static constexpr wchar_t kPath[] = L"Software\\Zentrova\\Quorvane";
  static void Delete() { RegDeleteTreeW(HKEY_CURRENT_USER, kPath); }
};

// A port that nothing listens on now: the system's pick for a socket that then closes.
std::uint16_t FreeInboundPort() {
  ScopedSocket probe(platform::createTcpSocket());
  if (!probe || !platform::bindAnyAddress(probe.get(), 0)) return 0;
  return platform::localPort(probe.get());
}

// A row as the monitor shows it in byte totals with the launch's link controls.
std::vector<std::wstring> MonitorRow(int index, std::uint16_t clientPort, std::uint16_t serverPort,
                                     std::size_t fromClient, std::size_t fromServer,
                                     const wchar_t* state) {
  const std::wstring up = std::to_wstring(fromClient);
  const std::wstring down = std::to_wstring(fromServer);
  return {std::to_wstring(index), L"IB127.0.0.1:" + std::to_wstring(clientPort), L"0", L"0%",
          state, up, L"0", down,
          L"OB127.0.0.1:" + std::to_wstring(serverPort), L"0", L"0%",
          state, down, L"0", up};
}

std::string Describe(const Rows& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (const std::wstring& cell : row) text += std::string(cell.begin(), cell.end()) + " | ";
    text += "\n";
  }
  return text.empty() ? "(no rows)" : text;
}

::testing::AssertionResult ListShows(const RemoteListView& list, const Rows& expected,
                                     std::chrono::milliseconds deadline = kGenerousDeadline) {
  Rows rows;
  if (waitUntil([&] { return (rows = list.Rows()) == expected; }, deadline)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the list shows\n" << Describe(rows) << "instead of\n"
                                       << Describe(expected);
}

TEST(ProgramRoadTest, RelaysClientsBothWaysListsThemAndEndsOnExit) {
  SocketLibrary sockets;
  const std::string reply = patternBytes(200000, 7);
  SinkServer server(reply);
  ASSERT_TRUE(server.listening());
  const std::uint16_t inboundPort = FreeInboundPort();
  ASSERT_NE(inboundPort, 0);
  SettingsKey settings;
  settings.Write(L"SourcePort", inboundPort);
  settings.Write(L"DestIP", kLoopback);  // first octet in bits 31-24
  settings.Write(L"DestPort", server.port());

  ProgramProcess program(L"/a");
  ASSERT_TRUE(program.started());
  HWND window = program.WaitForWindow(kMainTitle, kWindowDeadlineMs);
  ASSERT_NE(window, nullptr) << "the main window did not show";
  RemoteListView list(program.handle(), GetDlgItem(window, IDC_MONITOR_LIST));
  EXPECT_EQ(list.ColumnCount(), 15);

  const std::string firstRequest = patternBytes(300000, 1);
  ScopedSocket first(connectWhenListening(inboundPort));
  ASSERT_TRUE(first) << "the engine did not listen on the stored port";
  EXPECT_TRUE(sendAndCheckReply(first.get(), firstRequest, reply));
  ASSERT_TRUE(waitUntil([&] { return server.bytesReceived(0) >= firstRequest.size(); }));
  EXPECT_TRUE(sameBytes(firstRequest, server.received(0)));

  const std::string secondRequest = patternBytes(100000, 2);
  ScopedSocket second(connectToLoopback(inboundPort));
  ASSERT_TRUE(second);
  EXPECT_TRUE(sendAndCheckReply(second.get(), secondRequest, reply));
  ASSERT_TRUE(waitUntil([&] { return server.bytesReceived(1) >= secondRequest.size(); }));
  EXPECT_TRUE(sameBytes(secondRequest, server.received(1)));

  const std::uint16_t firstPort = platform::localPort(first.get());
  const std::uint16_t secondPort = platform::localPort(second.get());
  EXPECT_TRUE(ListShows(list, {MonitorRow(1, firstPort, server.port(), firstRequest.size(),
                                          reply.size(), L"Up"),
                               MonitorRow(2, secondPort, server.port(), secondRequest.size(),
                                          reply.size(), L"Up")}));

  first.reset();  // the first client leaves: its conversation goes down, then away
  EXPECT_TRUE(ListShows(list, {MonitorRow(1, firstPort, server.port(), firstRequest.size(),
                                          reply.size(), L"Down"),
                               MonitorRow(2, secondPort, server.port(), secondRequest.size(),
                                          reply.size(), L"Up")}));
  EXPECT_TRUE(ListShows(list,
                        {MonitorRow(1, secondPort, server.port(), secondRequest.size(),
                                    reply.size(), L"Up")},
                        kRemovalDeadline));

  // Exit with a conversation still up: the engine stops, then the program ends.
  PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
  EXPECT_TRUE(program.WaitForEnd(kEndDeadlineMs)) << "the program is still running";
  DWORD exitCode = STILL_ACTIVE;
  GetExitCodeProcess(program.handle(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(waitForPeerClose(second.get())) << "the relay let go of the second client";
}

}  // namespace
