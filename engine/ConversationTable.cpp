// The engine's shared settings, the table lock and the table's start-up reset.
#include "engine/ConversationTable.h"

// Holds the engine's shared settings and the one table lock, which stays 0 until createTableLock
// succeeds. The conversation table is emptied once at start-up; closing the lock sets it back to
// 0, so a second close does nothing.
GlobalSettings globalSettings;
platform::Lock tableLock = 0;

bool createTableLock() {
  tableLock = platform::createLock();
  return tableLock != 0;
}

void closeTableLock() {
  if (tableLock != 0) platform::closeLock(tableLock);
  tableLock = 0;
}

void zeroCounters(ChannelInfo& side) {
  side.bytesReceived = 0;
  side.bytesDropped = 0;
  side.bytesSent = 0;
  side.packetsReceived = 0;
  side.packetsDropped = 0;
  side.packetsSent = 0;
  side.downTicks = 0;
}

namespace {

void resetChannel(ChannelInfo& side) {
  side.channelSocket = 0;
  side.up = false;
  side.name.clear();
  zeroCounters(side);
}

}  // namespace

void resetConversationTable() {
  conversationTable.count = 0;
  for (ConversationEntry& entry : conversationTable.entries) {
    entry.thread = nullptr;
    entry.threadHandle = 0;
    // Only the two directions are replaced, so the controls' preserveOrder flag keeps its value.
    entry.controls.inToOut = DirectionControls{};
    entry.controls.outToIn = DirectionControls{};
    resetChannel(entry.inbound);
    resetChannel(entry.outbound);
  }
}
