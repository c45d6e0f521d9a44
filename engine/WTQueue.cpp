// The delay queue: loss draw, room check, due time, release from the head, re-ordering.
#include "engine/WTQueue.h"

#include <cstdlib>
#include <utility>

namespace {
constexpr std::uint64_t kUnitsPerMs = 10'000;  // 100 ns units in one millisecond
}

WTQueue::WTQueue(std::int32_t capacity, std::uint32_t delayType, std::uint32_t delayMs,
                 std::uint32_t jitterMs, std::uint32_t lossPercent, bool preserveOrder,
                 Random& random, Clock clock)
    : capacity(capacity),
      delayType(delayType),
      delayMs(delayMs),
      jitterMs(jitterMs),
      lossPercent(lossPercent),
      preserveOrder(preserveOrder),
      ring(capacity > 0 ? static_cast<WTQueueEntry*>(std::calloc(capacity, sizeof(WTQueueEntry)))
                        : nullptr),
      random(random),
      clock(clock) {}

WTQueue::~WTQueue() {
  if (ring == nullptr) return;
  for (std::int32_t slot = 0; slot < capacity; ++slot) std::free(ring[slot].data);
  std::free(ring);
}

bool WTQueue::Enqueue(char* buffer, std::int32_t bufferLength) {
  // Each control once: another thread may change any of them between two reads
  // (a jitter read twice could turn 0 between the test and the division).
  const std::uint32_t type = delayType.load();
  const std::uint32_t delay = delayMs.load();
  const std::uint32_t jitter = jitterMs.load();
  const std::uint32_t loss = lossPercent.load();
  const bool keepOrder = preserveOrder.load();

  if (random.Draw() % 100 < loss) return false;
  if (ring == nullptr || tail == head || ring[tail].data != nullptr) return false;

  WTQueueEntry& entry = ring[tail];
  entry.data = buffer;
  entry.length = bufferLength;
  const std::uint64_t now = clock();
  // Widened before the multiply: a delay above 429,496 ms would wrap in 32 bits.
  entry.dueTime = now + std::uint64_t{delayFor(type, delay, jitter)} * kUnitsPerMs;

  const bool wasEmpty = head == -1;
  if (wasEmpty) head = tail;
  tail = next(tail);

  if (keepOrder || wasEmpty) return true;
  reorderByDueTime();
  return true;
}

// In unsigned 32 bits: Variable spreads the delay from delayMs - jitter/2 to
// delayMs + jitter - 1 - jitter/2, floored at 0.
std::uint32_t WTQueue::delayFor(std::uint32_t type, std::uint32_t delay, std::uint32_t jitter) {
  if (type == Static) return delay;
  const std::uint32_t offset = jitter == 0 ? 0 : random.Draw() % jitter;
  const std::uint32_t halfRange = jitter / 2;
  const std::uint32_t spread = delay + offset;
  return spread > halfRange ? spread - halfRange : 0;
}

// Bubbles the earliest due time towards the head, newest pair first, until a pass swaps
// nothing; equal due times never swap, so they keep their arrival order. With the
// earliest at the head each buffer leaves as soon as it and those before it are due.
void WTQueue::reorderByDueTime() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    std::int32_t slot = previous(tail);
    do {
      const std::int32_t before = previous(slot);
      if (ring[before].dueTime > ring[slot].dueTime) {
        std::swap(ring[before], ring[slot]);
        swapped = true;
      }
      slot = before;
    } while (slot != head);
  }
}

char* WTQueue::Dequeue(std::int32_t& outLength) {
  outLength = 0;
  if (head == -1) return nullptr;
  if (ring[head].dueTime >= clock()) return nullptr;  // leaves only strictly later

  WTQueueEntry& entry = ring[head];
  char* buffer = entry.data;
  outLength = entry.length;
  entry.data = nullptr;
  head = next(head);
  if (head == tail) head = -1;
  return buffer;
}

void WTQueue::SetControls(std::uint32_t newDelayType, std::uint32_t newDelayMs,
                          std::uint32_t newJitterMs, std::uint32_t newLossPercent,
                          bool newPreserveOrder) {
  delayType = newDelayType;
  delayMs = newDelayMs;
  jitterMs = newJitterMs;
  lossPercent = newLossPercent;
  preserveOrder = newPreserveOrder;
}
