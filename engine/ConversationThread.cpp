// The relay of one conversation: two one-way paths through two delay queues.
//
//   client --> inbound socket --> inToOutQueue --> outbound socket --> server
//   client <-- inbound socket <-- outToInQueue <-- outbound socket <-- server
//
// One thread polls both sockets with microsecond waits, so that it never blocks on a
// receive and releases every due buffer in each turn of its loop.
#include "engine/ConversationThread.h"

#include <cstdlib>
#include <new>
#include <thread>
#include <utility>

#include "engine/EnginePause.h"

namespace {

constexpr std::int32_t kQueueSlots = 256;
constexpr int kReceiveBufferBytes = 4096;
constexpr long kWaitMicroseconds = 10;   // both sockets, once per turn
constexpr long kProbeMicroseconds = 1;   // each socket alone
constexpr std::uint32_t kErrorPauseMs = 1000;

// Errors that mean "not set up for this call" rather than a broken socket.
bool countsAsNothingReady(int error) {
  return error == platform::kErrorInvalidArgument || error == platform::kErrorNotInitialised;
}

WTQueue* newQueue(const DirectionControls& direction, bool preserveOrder, Random& random) {
  return new (std::nothrow) WTQueue(kQueueSlots, direction.delayType, direction.delayMs,
                                    direction.jitterMs, direction.lossPercent, preserveOrder,
                                    random);
}

void applyTo(WTQueue* queue, const DirectionControls& direction, bool preserveOrder) {
  if (queue != nullptr)
    queue->SetControls(direction.delayType, direction.delayMs, direction.jitterMs,
                       direction.lossPercent, preserveOrder);
}

// Counters and up flag, then one more down tick in the live record when this copy
// found the side down: the copy lags one collection behind.
void copyStatistics(ChannelInfo& live, ChannelInfo* copy) {
  if (copy == nullptr) return;
  copy->up = live.up;
  copy->bytesReceived = live.bytesReceived;
  copy->bytesDropped = live.bytesDropped;
  copy->bytesSent = live.bytesSent;
  copy->packetsReceived = live.packetsReceived;
  copy->packetsDropped = live.packetsDropped;
  copy->packetsSent = live.packetsSent;
  copy->downTicks = live.downTicks;
  if (!copy->up) live.downTicks.add(1);
}

}  // namespace

ConversationThread::ReadinessWait ConversationThread::readinessWait = platform::waitReadable;

ConversationThread::ConversationThread(platform::Socket inboundSocket,
                                       platform::Socket outboundSocket,
                                       const ConnectionControls* initialControls,
                                       std::wstring inboundName, std::wstring outboundName) {
  inbound.channelSocket = inboundSocket;
  inbound.name = std::move(inboundName);
  outbound.channelSocket = outboundSocket;
  outbound.name = std::move(outboundName);
  if (initialControls != nullptr) controls = *initialControls;
  inbound.up = true;
  outbound.up = true;
}

ConversationThread::~ConversationThread() {
  delete inToOutQueue.load();
  delete outToInQueue.load();
  platform::closeThreadHandle(ownThread);
}

platform::ThreadHandle ConversationThread::Start() {
  // A second thread would run a second relay over the same sockets and queues.
  if (running || ownThread != 0) return -1;
  std::uint32_t threadId = 0;
  const platform::ThreadHandle thread = platform::createThread(ThreadProc, this, &threadId);
  if (thread == 0) return -1;
  ownThread = thread;  // kept so that WaitForEnd can wait even without a duplicate
  // The duplicate is the conversation's identity: nothing closes it while the program
  // runs, so no later conversation gets the same value.
  const platform::ThreadHandle duplicate = platform::duplicateThreadHandle(thread);
  return duplicate != 0 ? duplicate : -1;
}

std::uint32_t ConversationThread::ThreadProc(void* parameter) {
  if (parameter != nullptr) static_cast<ConversationThread*>(parameter)->Run();
  return 0xFFFFFFFF;
}

void ConversationThread::WaitForEnd() {
  const platform::ThreadHandle thread = ownThread;
  if (thread != 0) platform::waitForThread(thread);
}

void ConversationThread::Run() {
  random.Seed(static_cast<std::uint32_t>(platform::systemTime100ns()));
  inbound.up = true;
  outbound.up = true;
  if (!createQueues()) {  // no memory for a queue: nothing can be relayed
    endClosed();
    return;
  }
  running = true;

  // Once a peer has closed, nothing more is received; what the queues hold still
  // leaves at its due time, and the conversation ends when both are empty.
  bool receiving = true;
  for (;;) {
    if (receiving) {
      switch (receiveRound()) {
        case Receipt::WaitFailed:
          endOnError();
          return;
        case Receipt::ReceiveFailed:
          endClosed();
          return;
        case Receipt::PeerClosed:
          receiving = false;
          break;
        case Receipt::GoOn:
          break;
      }
    }
    if (stopping()) break;

    if (receiving) {
      // A failed send is not examined here: the buffer counts as sent, and a broken
      // socket shows up at a later probe or receive.
      (void)drain(inToOutQueue, outbound, false);
      (void)drain(outToInQueue, inbound, false);
    } else {
      const bool allSent =
          drain(inToOutQueue, outbound, true) && drain(outToInQueue, inbound, true);
      if (!allSent || (inToOutQueue.load()->IsEmpty() && outToInQueue.load()->IsEmpty())) {
        endClosed();
        return;
      }
      std::this_thread::yield();  // nothing to wait on but the next due time
    }
    if (stopping()) break;
  }

  // Stopped from outside.
  if (!receiving) {
    endClosed();
    return;
  }
  running = false;  // in case Run's start overrode a Stop; the up flags stay
}

bool ConversationThread::createQueues() {
  std::lock_guard<std::mutex> guard(controlsMutex);
  inToOutQueue = newQueue(controls.inToOut, controls.preserveOrder, random);
  outToInQueue = newQueue(controls.outToIn, controls.preserveOrder, random);
  return inToOutQueue != nullptr && outToInQueue != nullptr;
}

ConversationThread::Receipt ConversationThread::receiveRound() {
  int error = 0;
  const int ready = readinessWait(inbound.channelSocket, outbound.channelSocket,
                                  kWaitMicroseconds, &error);
  if (ready < 0 && !countsAsNothingReady(error)) return Receipt::WaitFailed;
  if (ready <= 0) return Receipt::GoOn;
  // Which socket is ready is left to the probes.
  const Receipt fromClient = receiveFrom(inbound, inToOutQueue);
  if (fromClient != Receipt::GoOn) return fromClient;
  return receiveFrom(outbound, outToInQueue);
}

ConversationThread::Receipt ConversationThread::receiveFrom(ChannelInfo& side, WTQueue* queue) {
  int error = 0;
  const int ready = readinessWait(side.channelSocket, 0, kProbeMicroseconds, &error);
  if (ready < 0 && !countsAsNothingReady(error)) return Receipt::WaitFailed;
  if (ready <= 0) return Receipt::GoOn;

  char* buffer = static_cast<char*>(std::malloc(kReceiveBufferBytes));
  if (buffer == nullptr) return Receipt::GoOn;  // the bytes wait in the socket
  const int received = platform::receive(side.channelSocket, buffer, kReceiveBufferBytes);
  if (received <= 0) {
    std::free(buffer);
    return received == 0 ? Receipt::PeerClosed : Receipt::ReceiveFailed;
  }
  const auto bytes = static_cast<std::uint64_t>(received);
  side.bytesReceived.add(bytes);
  side.packetsReceived.add(1);
  if (!queue->Enqueue(buffer, received)) {  // lost or no room: still ours
    side.bytesDropped.add(bytes);
    side.packetsDropped.add(1);
    std::free(buffer);
  }
  return Receipt::GoOn;
}

// Sends every buffer that the queue releases now on the sending side's socket. False
// when a send failed (after which nothing more is sent if asked to stop there).
bool ConversationThread::drain(WTQueue* queue, ChannelInfo& sendingSide, bool stopAtFailedSend) {
  bool allSent = true;
  std::int32_t length = 0;
  while (char* buffer = queue->Dequeue(length)) {
    sendingSide.bytesSent.add(static_cast<std::uint64_t>(length));
    sendingSide.packetsSent.add(1);
    const bool sent = platform::sendAll(sendingSide.channelSocket, buffer, length) == length;
    std::free(buffer);
    if (!sent) {
      allSent = false;
      if (stopAtFailedSend) break;
    }
  }
  return allSent;
}

// The 1000 ms pause keeps both sides showing up a little longer.
void ConversationThread::endOnError() {
  enginePause(kErrorPauseMs);
  running = false;
  inbound.up = false;
  outbound.up = false;
}

void ConversationThread::endClosed() {
  inbound.up = false;
  outbound.up = false;
  running = false;
}

void ConversationThread::Stop() {
  stopRequested = true;
  running = false;
}

void ConversationThread::GetStatistics(ChannelInfo* inboundCopy, ChannelInfo* outboundCopy) {
  copyStatistics(inbound, inboundCopy);
  copyStatistics(outbound, outboundCopy);
}

// On the user-interface thread, under tableLock. The controls lock makes a change
// either land before Run builds its queues from `controls`, or reach the queues
// themselves once they exist.
void ConversationThread::ApplyControls(const ConnectionControls* newControls) {
  if (newControls == nullptr) return;
  std::lock_guard<std::mutex> guard(controlsMutex);
  controls = *newControls;
  applyTo(inToOutQueue, controls.inToOut, controls.preserveOrder);
  applyTo(outToInQueue, controls.outToIn, controls.preserveOrder);
}
