// The shared records: start-up state, the reset, and copies that stay independent.
#include <gtest/gtest.h>

#include "engine/ConversationTable.h"

// conversationTable is global, so whatever this test changes and the reset does not clear would
// reach later tests.
TEST(ConversationTable, ResetEmptiesEveryField) {
  ConversationEntry& entry = conversationTable.entries[5];
  entry.threadHandle = 42;
  entry.controls.inToOut.delayMs = 7;
  entry.controls.preserveOrder = true;
  entry.inbound.name = L"IB1.2.3.4:5";
  entry.outbound.bytesSent = 99;
  entry.outbound.up = true;
  // A count of 6 covers the entry written at index 5.
  conversationTable.count = 6;

  resetConversationTable();

  EXPECT_EQ(conversationTable.count, 0);
  // Every entry is checked, not only the one that was written.
  for (const ConversationEntry& e : conversationTable.entries) {
    EXPECT_EQ(e.thread, nullptr);
    EXPECT_EQ(e.threadHandle, 0);
    EXPECT_EQ(e.controls.inToOut.delayMs, 0u);
    EXPECT_TRUE(e.inbound.name.empty());
    EXPECT_EQ(e.outbound.bytesSent, 0u);
    EXPECT_FALSE(e.outbound.up);
  }
  // The reset leaves preserveOrder as it found it.
  EXPECT_TRUE(entry.controls.preserveOrder);
  // The reset leaves this flag alone, so the test clears it itself for the tests that follow.
  entry.controls.preserveOrder = false;
}

TEST(ConversationTable, CopiedControlsAreIndependentOfTheirSource) {
  GlobalSettings source;
  source.controls.inToOut.delayMs = 100;
  ConversationEntry entry;
  // Assignment copies the controls by value, so the later change to the source leaves the entry at
  // 100.
  entry.controls = source.controls;
  source.controls.inToOut.delayMs = 5;
  EXPECT_EQ(entry.controls.inToOut.delayMs, 100u);
}

TEST(ConversationTable, NewTableHasEmptyNamesAndZeroCounters) {
  auto table = std::make_unique<ConversationTable>();
  EXPECT_EQ(table->count, 0);
  EXPECT_TRUE(table->entries[63].outbound.name.empty());
  EXPECT_EQ(table->entries[0].inbound.packetsReceived, 0u);
}
