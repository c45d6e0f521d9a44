// A headless host for the engine, for the benchmark: the listener and its conversations
// as the program runs them, with a Static delay and a loss each way, and the monitor's
// once-a-second statistics collection, without the window.
//
//   quorvane_relay_host LISTEN_PORT DEST_IP:DEST_PORT DELAY_MS LOSS_PERCENT [TIMER_SLACK_NS]
//
// TIMER_SLACK_NS (Linux only, a diagnostic) sets the timer slack that every engine
// thread inherits: by default Linux may stretch each short readiness wait by 50 us.
//
// Prints "listening PORT" once bound, then "count N dropped BYTES" after each
// collection. Stops the engine as the program does when stdin ends (or on SIGTERM);
// that stop takes about 3 s with no conversation and 12 s with some.
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifndef _WIN32
#include <sys/prctl.h>
#endif

#include "engine/ConversationTable.h"
#include "engine/InboundThread.h"
#include "platform/platform.h"

// The program defines the table beside its application object; the host does it here.
ConversationTable conversationTable;

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void onStopSignal(int) { stopRequested = true; }

bool parseDestination(const char* text, std::array<std::uint8_t, 4>* ip, int* port) {
  unsigned a, b, c, d;
  int p;
  char end;
  if (std::sscanf(text, "%u.%u.%u.%u:%d%c", &a, &b, &c, &d, &p, &end) != 5) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  *ip = {std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d)};
  *port = p;
  return true;
}

// What the monitor's tick does with the table besides the collection: a copy of the
// used slots under the lock. The copy is summed into one line for the benchmark.
ConversationTable snapshot;

void collectAndReport(InboundThread& listener) {
  listener.CollectStatistics();
  std::int32_t count;
  {
    TableLockGuard guard;
    count = conversationTable.count;
    for (std::int32_t i = 0; i < count; ++i) snapshot.entries[i] = conversationTable.entries[i];
  }
  unsigned long long dropped = 0;
  for (std::int32_t i = 0; i < count; ++i)
    dropped += snapshot.entries[i].inbound.bytesDropped + snapshot.entries[i].outbound.bytesDropped;
  std::printf("count %d dropped %llu\n", static_cast<int>(count), dropped);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::array<std::uint8_t, 4> destIP{};
  int destPort = 0;
  if (argc < 5 || argc > 6 || !parseDestination(argv[2], &destIP, &destPort)) {
    std::fprintf(stderr,
                 "usage: %s LISTEN_PORT DEST_IP:DEST_PORT DELAY_MS LOSS_PERCENT [TIMER_SLACK_NS]\n",
                 argv[0]);
    return 2;
  }
  if (argc == 6) {
#ifdef _WIN32
    std::fprintf(stderr, "TIMER_SLACK_NS is for Linux only\n");
    return 2;
#else
    // Threads inherit their creator's slack: the listener's, and through it every relay's.
    if (prctl(PR_SET_TIMERSLACK, std::strtoul(argv[5], nullptr, 10)) != 0) return 1;
#endif
  }
  const int listenPort = std::atoi(argv[1]);
  const auto delayMs = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  const auto lossPercent = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));

  // As the program's start-up: sockets, the lock, an empty table.
  (void)platform::startSockets();
  if (!createTableLock()) return 1;
  resetConversationTable();
  {
    TableLockGuard guard;
    globalSettings.sourcePort = listenPort;
    globalSettings.destIP = destIP;
    globalSettings.destPort = destPort;
    const DirectionControls each{Static, delayMs, 0, lossPercent};
    globalSettings.controls = ConnectionControls{each, each, true};  // "Preserve Order" as at launch
  }

  std::signal(SIGTERM, onStopSignal);
  std::signal(SIGINT, onStopSignal);
  std::thread([] {  // stdin's end asks for the stop; the thread may outlive main
    while (std::fgetc(stdin) != EOF) {
    }
    stopRequested = true;
  }).detach();

  auto* listener = new InboundThread;
  const platform::ThreadHandle handle = listener->Start();
  // The port is known once the listener has bound its socket (port 0: the OS's choice).
  for (int i = 0; i < 500 && !stopRequested; ++i) {
    const platform::Socket socket = listener->ListenSocket();
    if (socket != 0 && platform::localPort(socket) != 0) {
      std::printf("listening %u\n", static_cast<unsigned>(platform::localPort(socket)));
      std::fflush(stdout);
      break;
    }
    platform::sleepMs(10);
  }

  while (!stopRequested) {
    for (int slice = 0; slice < 20 && !stopRequested; ++slice) platform::sleepMs(50);
    collectAndReport(*listener);
  }

  // As the program's Stop: the engine's stop, a pause, the end of the listener.
  listener->Stop();
  platform::sleepMs(1000);
  listener->EndListener();
  delete listener;
  if (handle != -1) platform::closeThreadHandle(handle);
  closeTableLock();
  platform::cleanupSockets();
  std::printf("stopped\n");
  std::fflush(stdout);
  return 0;
}
