// The relay of one conversation: two one-way paths through two delay queues.
//
//   client --> inbound socket --> inToOutQueue --> outbound socket --> server
//   client <-- inbound socket <-- outToInQueue <-- outbound socket <-- server
//
// One thread serves both paths. Each turn waits on both sockets at once until something
// can be done: a socket to receive from, a socket with room for a buffer it could not
// take whole, or the due time at the head of a queue. A path receives only while its
// queue has room, so a full queue holds its sender back through TCP's flow control
// instead of losing bytes. The sockets never block, so a peer that is slow to take data
// holds up its own path only.
#include "engine/ConversationThread.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "engine/EnginePause.h"

namespace {

constexpr std::int32_t kQueueSlots = 256;
constexpr int kReceiveBufferBytes = 4096;
// With nothing due sooner a turn still ends after this long, so that a Stop is seen
// where no waker could be had (and so that a step of the clock is caught up with).
constexpr long kLongestWaitMicroseconds = 50'000;
constexpr long kNoLimit = -1;
constexpr std::uint32_t kErrorPauseMs = 1000;
constexpr std::uint64_t kUnitsPerMicrosecond = 10;  // of the system time

// Errors that mean "not set up for this call" rather than a broken socket.
bool countsAsNothingReady(int error) {
  return error == platform::kErrorInvalidArgument || error == platform::kErrorNotInitialised;
}

// What a receive ended with: go on, or how the conversation ends.
enum class Receipt { GoOn, PeerClosed, ReceiveFailed };

// One way through the relay: received on `from`'s socket, held in `queue`, sent on
// `to`'s socket. A buffer that the receiving peer could not take whole waits in `unsent`
// (counted as sent already) and leaves before anything else of this path.
class RelayPath {
 public:
  RelayPath(ChannelInfo& from, ChannelInfo& to, WTQueue& queue)
      : from(from), to(to), queue(queue) {}
  ~RelayPath() { std::free(unsent); }  // what a stop leaves unsent goes with the relay
  RelayPath(const RelayPath&) = delete;
  RelayPath& operator=(const RelayPath&) = delete;

  bool hasRoom() const { return !queue.IsFull(); }
  bool hasUnsent() const { return unsent != nullptr; }
  bool idle() const { return unsent == nullptr && queue.IsEmpty(); }
  // The due time the next turn waits for; none while a buffer waits for room.
  bool nextDue(std::uint64_t& dueTime) const {
    if (unsent != nullptr || queue.IsEmpty()) return false;
    dueTime = queue.HeadDueTime();
    return true;
  }

  // One fresh buffer from a socket that the wait found readable, to the queue.
  Receipt receive() {
    char* buffer = static_cast<char*>(std::malloc(kReceiveBufferBytes));
    if (buffer == nullptr) return Receipt::GoOn;  // the bytes wait in the socket
    const int received = platform::receiveNow(from.channelSocket, buffer, kReceiveBufferBytes);
    if (received <= 0) {
      std::free(buffer);
      if (received == platform::kWouldBlock) return Receipt::GoOn;  // gone before we came
      return received == 0 ? Receipt::PeerClosed : Receipt::ReceiveFailed;
    }
    const auto bytes = static_cast<std::uint64_t>(received);
    from.bytesReceived.add(bytes);
    from.packetsReceived.add(1);
    if (!queue.Enqueue(buffer, received)) {  // lost: still ours
      from.bytesDropped.add(bytes);
      from.packetsDropped.add(1);
      std::free(buffer);
    }
    return Receipt::GoOn;
  }

  // The rest of the unsent buffer once the socket has room, then every buffer that the
  // queue releases now, until the socket takes no more. False when a send failed: that
  // buffer is lost.
  bool send(bool socketHasRoom) {
    if (unsent != nullptr) {
      if (!socketHasRoom) return true;
      if (!sendUnsent()) return false;
      if (unsent != nullptr) return true;
    }
    letTheLastMicrosecondPass();
    std::int32_t length = 0;
    while (char* buffer = queue.Dequeue(length)) {
      to.bytesSent.add(static_cast<std::uint64_t>(length));
      to.packetsSent.add(1);
      unsent = buffer;
      unsentLength = length;
      unsentOffset = 0;
      if (!sendUnsent()) return false;
      if (unsent != nullptr) return true;
    }
    return true;
  }

 private:
  // A head due within the next microsecond (a delay of 0 ms: due at its own receipt)
  // leaves in this turn: the clock passes it sooner than another wait would return. A
  // clock that steps back ends the spin at once.
  void letTheLastMicrosecondPass() const {
    if (queue.IsEmpty()) return;
    const std::uint64_t due = queue.HeadDueTime();
    std::uint64_t now = platform::systemTime100ns();
    while (now <= due && due - now < kUnitsPerMicrosecond) now = platform::systemTime100ns();
  }

  bool sendUnsent() {
    const int sent =
        platform::sendNow(to.channelSocket, unsent + unsentOffset, unsentLength - unsentOffset);
    if (sent > 0) unsentOffset += sent;
    if (sent < 0 || unsentOffset == unsentLength) {
      std::free(unsent);
      unsent = nullptr;
    }
    return sent >= 0;
  }

  ChannelInfo& from;
  ChannelInfo& to;
  WTQueue& queue;
  char* unsent = nullptr;
  std::int32_t unsentLength = 0;
  std::int32_t unsentOffset = 0;
};

// Until the earliest head may leave (once the clock is strictly later than its due
// time), at most the longest wait; with nothing due, `idleWait`. A turn that wakes a
// little early finds the head not yet due and waits again for the rest.
long waitMicroseconds(const RelayPath& first, const RelayPath& second, long idleWait) {
  std::uint64_t earliest = 0, due = 0;
  bool any = first.nextDue(earliest);
  if (second.nextDue(due) && (!any || due < earliest)) {
    earliest = due;
    any = true;
  }
  if (!any) return idleWait;
  const std::uint64_t now = platform::systemTime100ns();
  if (earliest < now) return 0;
  // Rounded down: less than a microsecond to go is a wait that only looks, not a timed
  // sleep, which the system may stretch by far more than it asks for.
  const std::uint64_t microseconds = (earliest - now) / kUnitsPerMicrosecond;
  return static_cast<long>(
      std::min<std::uint64_t>(microseconds, static_cast<std::uint64_t>(kLongestWaitMicroseconds)));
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

ConversationThread::ReadinessWait ConversationThread::readinessWait = platform::waitForSockets;

ConversationThread::ConversationThread(platform::Socket inboundSocket,
                                       platform::Socket outboundSocket,
                                       const ConnectionControls* initialControls,
                                       std::wstring inboundName, std::wstring outboundName)
    : waker(platform::createWaker()) {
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
  platform::closeSocket(waker);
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
  if (!createQueues()) {  // no memory for a queue or its ring: nothing can be relayed
    endClosed();
    return;
  }
  // For the whole conversation. Not examined: a socket left blocking only makes a send
  // wait for its peer, and a broken one shows up at the wait or the receive.
  (void)platform::setNonBlocking(inbound.channelSocket);
  (void)platform::setNonBlocking(outbound.channelSocket);
  running = true;

  RelayPath toServer(inbound, outbound, *inToOutQueue.load());
  RelayPath toClient(outbound, inbound, *outToInQueue.load());
  // Once a peer has closed, both sides show down and nothing more is received; what the
  // paths hold still leaves at its due time, as far as the peers take it, until both are
  // idle or housekeeping ends the conversation about twelve seconds later.
  bool receiving = true;
  // Nothing due and nothing to send: only a socket or a Stop can bring work.
  const long idleWait = waker != 0 ? kNoLimit : kLongestWaitMicroseconds;
  while (!stopping()) {
    platform::Readiness sockets[3];
    sockets[0].socket = inbound.channelSocket;
    sockets[0].wantRead = receiving && toServer.hasRoom();
    sockets[0].wantWrite = toClient.hasUnsent();
    sockets[1].socket = outbound.channelSocket;
    sockets[1].wantRead = receiving && toClient.hasRoom();
    sockets[1].wantWrite = toServer.hasUnsent();
    sockets[2].socket = waker;
    sockets[2].wantRead = true;
    int error = 0;
    const int ready =
        readinessWait(sockets, 3, waitMicroseconds(toServer, toClient, idleWait), &error);
    if (ready < 0 && !countsAsNothingReady(error)) {
      endOnError();
      return;
    }

    if (ready > 0 && sockets[2].readable) platform::clearWake(waker);
    Receipt receipt = Receipt::GoOn;
    if (ready > 0 && sockets[0].readable) receipt = toServer.receive();
    if (ready > 0 && receipt == Receipt::GoOn && sockets[1].readable) receipt = toClient.receive();
    if (receipt == Receipt::ReceiveFailed) {
      endClosed();
      return;
    }
    if (receipt == Receipt::PeerClosed) {
      receiving = false;
      inbound.up = false;
      outbound.up = false;
    }
    if (stopping()) break;

    // While receiving, a failed send is not examined: its buffer counts as sent and is
    // lost, and a broken socket shows up at a later receive.
    const bool toServerSent = toServer.send(ready > 0 && sockets[1].writable);
    const bool toClientSent = toClient.send(ready > 0 && sockets[0].writable);
    if (!receiving && (!toServerSent || !toClientSent || (toServer.idle() && toClient.idle()))) {
      endClosed();
      return;
    }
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
  // A queue without its ring would refuse every buffer, so its socket would never be
  // read and its peer's close never seen.
  const auto usable = [](const WTQueue* queue) { return queue != nullptr && queue->HasRing(); };
  return usable(inToOutQueue) && usable(outToInQueue);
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
  platform::wake(waker);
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
