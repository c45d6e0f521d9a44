// The listener's two user-interface operations on the table: the statistics collection
// with removal of ended conversations, and the engine's stop.
#include "engine/ConversationEnding.h"
#include "engine/ConversationThread.h"
#include "engine/EnginePause.h"
#include "engine/InboundThread.h"

namespace {

// Twelve collections: the copies read 0 to 10 at the first eleven that find a side down.
constexpr std::uint32_t kDownTicksBeforeRemoval = 10;
constexpr int kStopPolls = 10;
constexpr std::uint32_t kStopPauseMs = 1000;

bool endedLongEnough(const ConversationEntry& entry) {
  return entry.inbound.downTicks > kDownTicksBeforeRemoval ||
         entry.outbound.downTicks > kDownTicksBeforeRemoval;
}

// Closes the gap at `slot` so later conversations keep their order of admission.
void removeFromTable(int slot) {
  ConversationEntry* entries = conversationTable.entries;
  for (int k = slot; k + 1 < conversationTable.count; ++k) entries[k] = entries[k + 1];
  --conversationTable.count;
  ConversationEntry& vacated = entries[conversationTable.count];
  vacated.thread = nullptr;
  vacated.threadHandle = 0;
  vacated.inbound.channelSocket = 0;
  vacated.outbound.channelSocket = 0;
}

}  // namespace

void InboundThread::CollectStatistics() {
  TableLockGuard guard;
  for (int i = 0; i < conversationTable.count; ++i) {
    ConversationEntry& entry = conversationTable.entries[i];
    if (entry.thread != nullptr) entry.thread->GetStatistics(&entry.inbound, &entry.outbound);
  }
  // An entry that moves into slot j is looked at by the next collection, not this one.
  for (int j = 0; j < conversationTable.count; ++j) {
    ConversationEntry& entry = conversationTable.entries[j];
    if (entry.thread == nullptr || !endedLongEnough(entry)) continue;
    // Its relay has left its loop, or is still delivering what it held at the close and
    // leaves at the Stop that ending it starts; either way the wait under the lock is
    // short, and relays never take the lock.
    EndConversation(entry);
    removeFromTable(j);
  }
}

void InboundThread::Stop() {
  running = false;  // before the lock: the listener admits nobody once we walk the table
  {
    TableLockGuard guard;
    for (int i = conversationTable.count - 1; i >= 0; --i) {
      if (conversationTable.entries[i].thread != nullptr)
        conversationTable.entries[i].thread->Stop();
    }
  }
  for (int poll = 0; poll < kStopPolls; ++poll) {
    std::int32_t count;
    {
      TableLockGuard guard;
      count = conversationTable.count;
    }
    enginePause(kStopPauseMs);
    if (count == 0) break;
  }
  {
    TableLockGuard guard;
    for (int i = conversationTable.count - 1; i >= 0; --i) {
      ConversationEntry& entry = conversationTable.entries[i];
      if (entry.thread == nullptr) continue;
      EndConversation(entry);
      entry.thread = nullptr;
      --conversationTable.count;
    }
  }
  enginePause(kStopPauseMs);
}
