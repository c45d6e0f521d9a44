// For tests that run an engine: the live table's count, and a client connected and
// waited for until the listener has admitted it.
#pragma once

#include <cstdint>

#include "engine/ConversationTable.h"
#include "tests/support/SocketTestHelpers.h"

namespace testsupport {

inline std::int32_t tableCount() {
  TableLockGuard lock;
  return conversationTable.count;
}

inline ScopedSocket admitClient(std::uint16_t port) {
  const std::int32_t before = tableCount();
  ScopedSocket client(connectWhenListening(port));
  EXPECT_TRUE(client);
  EXPECT_TRUE(waitUntil([&] { return tableCount() == before + 1; }));
  return client;
}

}  // namespace testsupport
