// The delay line of one direction of a conversation: a fixed ring of received buffers,
// each held until its due time, with simulated loss, jitter and optional re-ordering.
#pragma once

#include <cstdint>

#include "engine/LinkControls.h"
#include "engine/Random.h"
#include "engine/Relaxed.h"
#include "platform/platform.h"

// One ring slot. A null `data` marks a free slot; a freed slot keeps its old length and
// due time, which nobody reads until the slot is filled again.
struct WTQueueEntry {
  char* data;              // malloc'd; owned by the queue while pending
  std::int32_t length;     // bytes in data
  std::uint64_t dueTime;   // system time (100 ns units) after which the entry may leave
};

// Enqueue and Dequeue run on the relay thread only; SetControls may come from the
// user-interface thread at any time, so the five controls are atomics and Enqueue
// reads each of them once.
class WTQueue {
 public:
  using Clock = std::uint64_t (*)();  // the system time in 100 ns units

  WTQueue(std::int32_t capacity, std::uint32_t delayType, std::uint32_t delayMs,
          std::uint32_t jitterMs, std::uint32_t lossPercent, bool preserveOrder,
          Random& random, Clock clock = platform::systemTime100ns);
  virtual ~WTQueue();
  WTQueue(const WTQueue&) = delete;
  WTQueue& operator=(const WTQueue&) = delete;

  // True: the queue owns the buffer now. False: lost or no room; the caller keeps it.
  bool Enqueue(char* buffer, std::int32_t bufferLength);
  // The head's buffer (the caller owns it) once the clock is strictly later than its
  // due time; otherwise null. `outLength` gets the buffer's length, or 0.
  char* Dequeue(std::int32_t& outLength);
  bool IsEmpty() const { return head == -1; }
  // No free slot: the next Enqueue would be refused whatever the loss draw.
  bool IsFull() const { return ring == nullptr || tail == head; }
  // False when the ring could not be allocated: such a queue refuses every buffer.
  bool HasRing() const { return ring != nullptr; }
  // The head's due time; only when not empty.
  std::uint64_t HeadDueTime() const { return ring[head].dueTime; }
  // Governs the buffers enqueued afterwards; pending entries keep their due times.
  void SetControls(std::uint32_t newDelayType, std::uint32_t newDelayMs,
                   std::uint32_t newJitterMs, std::uint32_t newLossPercent,
                   bool newPreserveOrder);

 private:
  std::int32_t next(std::int32_t slot) const { return slot + 1 == capacity ? 0 : slot + 1; }
  std::int32_t previous(std::int32_t slot) const { return slot == 0 ? capacity - 1 : slot - 1; }
  std::uint32_t delayFor(std::uint32_t type, std::uint32_t delay, std::uint32_t jitter);
  void reorderByDueTime();

  std::int32_t capacity;
  // The controls: written by SetControls (user-interface thread), read by Enqueue.
  Relaxed<std::uint32_t> delayType;
  Relaxed<std::uint32_t> delayMs;
  Relaxed<std::uint32_t> jitterMs;
  Relaxed<std::uint32_t> lossPercent;
  Relaxed<bool> preserveOrder;
  std::int32_t head = -1;  // oldest pending entry; -1 when empty
  std::int32_t tail = 0;   // slot for the next accepted buffer; equals head when full
  WTQueueEntry* ring;      // calloc'd; null when it could not be had (refuses all)
  Random& random;
  Clock clock;
};
