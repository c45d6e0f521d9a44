// The conversation table shared by the engine and the control window, and its lock.
#pragma once

#include <cstdint>
#include <string>

#include "engine/LinkControls.h"
#include "engine/Relaxed.h"
#include "platform/platform.h"

class ConversationThread;

// One side of a conversation. The relay thread writes the live copy inside its
// ConversationThread; the table's copy is read and written under tableLock.
struct ChannelInfo {
  platform::Socket channelSocket = 0;
  std::wstring name;
  Relaxed<bool> up;
  Relaxed<std::uint64_t> bytesReceived;
  Relaxed<std::uint64_t> bytesDropped;
  Relaxed<std::uint64_t> bytesSent;
  Relaxed<std::uint64_t> packetsReceived;
  Relaxed<std::uint64_t> packetsDropped;
  Relaxed<std::uint64_t> packetsSent;
  Relaxed<std::uint32_t> downTicks;  // statistics collections seen while down
};

struct ConversationEntry {
  ConversationThread* thread = nullptr;     // owned; null when the slot holds none
  platform::ThreadHandle threadHandle = 0;  // the conversation's identity
  ConnectionControls controls;
  ChannelInfo inbound;   // the client side
  ChannelInfo outbound;  // the server side
};

constexpr int kMaxConversations = 64;

// Used slots are dense at the front, in the order of admission.
struct ConversationTable {
  ConversationEntry entries[kMaxConversations];
  std::int32_t count = 0;
};

// Defined beside the application object, so that construction and the reverse
// destruction follow the program's order.
extern ConversationTable conversationTable;
extern GlobalSettings globalSettings;
// The one lock over conversationTable and globalSettings. Never nested; no holder
// waits on the network.
extern platform::Lock tableLock;

// Zeroes the six counters and downTicks of one side.
void zeroCounters(ChannelInfo& side);

bool createTableLock();  // false when the lock cannot be created
void closeTableLock();   // closes it if it was created

// Empties the table at start-up: count 0 and every entry's fields 0 or empty, except
// the preserveOrder flags, which keep their value from static construction.
void resetConversationTable();

// Holds tableLock for one scope.
class TableLockGuard {
 public:
  TableLockGuard() { platform::takeLock(tableLock); }
  ~TableLockGuard() { platform::releaseLock(tableLock); }
  TableLockGuard(const TableLockGuard&) = delete;
  TableLockGuard& operator=(const TableLockGuard&) = delete;
};
