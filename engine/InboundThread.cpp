// The listener's thread: listen, accept, connect to the server, admit into the table.
#include "engine/InboundThread.h"

#include <new>
#include <string>

#include "engine/ConversationThread.h"
#include "engine/EnginePause.h"

namespace {

constexpr int kListenBacklog = 5;
// After a failed accept, so that a lasting failure (out of descriptors) does not spin.
constexpr std::uint32_t kAcceptRetryPauseMs = 100;

// "IB%d.%d.%d.%d:%d" and "OB%d.%d.%d.%d:%d", built by hand: wide formatting differs
// between runtime libraries.
std::wstring sideName(const wchar_t* prefix, const std::array<std::uint8_t, 4>& octets,
                      std::int32_t port) {
  std::wstring name = prefix;
  for (int i = 0; i < 4; ++i) {
    name += std::to_wstring(octets[i]);
    name += i < 3 ? L'.' : L':';
  }
  name += std::to_wstring(port);
  return name;
}

std::array<std::uint8_t, 4> octetsOf(std::uint32_t address) {
  return {std::uint8_t(address >> 24), std::uint8_t(address >> 16), std::uint8_t(address >> 8),
          std::uint8_t(address)};
}

std::uint32_t addressOf(const std::array<std::uint8_t, 4>& octets) {
  return std::uint32_t(octets[0]) << 24 | std::uint32_t(octets[1]) << 16 |
         std::uint32_t(octets[2]) << 8 | octets[3];
}

}  // namespace

InboundThread::InboundThread() {
  TableLockGuard guard;
  sourcePort = globalSettings.sourcePort;
  destIP = globalSettings.destIP;
  destPort = globalSettings.destPort;
  controls = globalSettings.controls;
}

InboundThread::~InboundThread() {
  CloseListenSocket();
  if (threadHandle != -1) platform::closeThreadHandle(threadHandle);
}

platform::ThreadHandle InboundThread::Start() {
  if (running) return -1;
  // Set here rather than when the thread begins: a Stop that comes before the thread
  // has run its first line is then not overwritten, and the thread leaves at once.
  running = true;
  std::uint32_t id = 0;
  const platform::ThreadHandle created = platform::createThread(ThreadProc, this, &id);
  if (created == 0) {
    running = false;
    return -1;
  }
  threadHandle = created;
  threadId = id;
  const platform::ThreadHandle duplicate = platform::duplicateThreadHandle(created);
  return duplicate != 0 ? duplicate : -1;
}

std::uint32_t InboundThread::ThreadProc(void* parameter) {
  if (parameter != nullptr) {
    (void)platform::startSockets();  // not examined; Run balances it with a clean-up
    // For the listener's lifetime, which holds every conversation's: due times then hold
    // within about a millisecond.
    platform::requestFineTimer();
    static_cast<InboundThread*>(parameter)->Run();
    platform::releaseFineTimer();
  }
  return 0xFFFFFFFF;
}

void InboundThread::Run() {
  const platform::Socket listener = platform::createTcpSocket();
  if (listener == 0) {
    listenError = platform::lastSocketError();
    platform::cleanupSockets();
    return;
  }
  const bool listening = platform::bindAnyAddress(listener, std::uint16_t(sourcePort)) &&
                         platform::listenOn(listener, kListenBacklog);
  // Taken before any other socket call can replace it.
  const int setUpError = listening ? 0 : platform::lastSocketError();
  // Published once set up, so that whoever closes it comes after these calls.
  listenSocket = listener;
  // A failed set-up ends the thread and leaves its reason for the owner to report; the
  // socket stays held until the owner ends the listener or deletes it.
  if (!listening) {
    listenError = setUpError;
    platform::cleanupSockets();
    return;
  }
  // The loop's test comes after the socket is published: a Stop that came before is
  // seen here, and one that comes later closes the socket under a blocked accept.
  while (running) {
    std::uint32_t clientAddress = 0;
    std::uint16_t clientPort = 0;
    // Read again for every call: once the owner has closed it, this is 0 and fails.
    const platform::Socket client =
        platform::acceptClient(listenSocket.load(), &clientAddress, &clientPort);
    if (!running) {
      platform::closeSocket(client);
      break;
    }
    if (client == 0) {
      enginePause(kAcceptRetryPauseMs);
      continue;
    }
    if (!ServeClient(client, clientAddress, clientPort)) break;
  }
  CloseListenSocket();
  platform::cleanupSockets();
}

// Connects the client to the server and admits the pair; false when the listener has
// been stopped meanwhile and must leave its loop.
bool InboundThread::ServeClient(platform::Socket client, std::uint32_t clientAddress,
                                std::uint16_t clientPort) {
  platform::setNoDelay(client);
  std::int32_t count;
  {
    TableLockGuard guard;
    count = conversationTable.count;
  }
  if (count >= kMaxConversations) {
    platform::closeSocket(client);
    return true;
  }
  // Without the lock: the connect may take long.
  const platform::Socket server = platform::createTcpSocket();
  if (server == 0 || !platform::connectTo(server, addressOf(destIP), std::uint16_t(destPort))) {
    platform::closeSocket(server);
    platform::closeSocket(client);
    return true;
  }
  platform::setNoDelay(server);

  TableLockGuard guard;
  // Read under the lock: once Stop has begun walking the table, nobody joins it.
  if (!running) {
    platform::closeSocket(client);
    platform::closeSocket(server);
    return false;
  }
  Admit(client, clientAddress, clientPort, server);
  return true;
}

// Under tableLock. The slot at count is free: only this thread adds conversations.
void InboundThread::Admit(platform::Socket client, std::uint32_t clientAddress,
                          std::uint16_t clientPort, platform::Socket server) {
  ConversationEntry& entry = conversationTable.entries[conversationTable.count];
  try {
    entry.inbound.channelSocket = client;
    entry.inbound.up = true;
    entry.outbound.channelSocket = server;
    entry.outbound.up = true;
    entry.controls = controls;
    entry.inbound.name = sideName(L"IB", octetsOf(clientAddress), clientPort);
    entry.outbound.name = sideName(L"OB", destIP, destPort);
    // A reused slot's old counters must not carry over into the monitor's first rate.
    zeroCounters(entry.inbound);
    zeroCounters(entry.outbound);
    entry.thread = new ConversationThread(client, server, &entry.controls, entry.inbound.name,
                                          entry.outbound.name);
  } catch (const std::bad_alloc&) {
    // No memory for the conversation: the client is not served, the table is unchanged.
    entry.thread = nullptr;
    platform::closeSocket(client);
    platform::closeSocket(server);
    return;
  }
  entry.threadHandle = entry.thread->Start();
  ++conversationTable.count;
}

void InboundThread::CloseListenSocket() { platform::closeSocket(listenSocket.exchange(0)); }

void InboundThread::EndListener() {
  running = false;
  CloseListenSocket();
  if (threadHandle != -1) platform::waitForThread(threadHandle);
}
