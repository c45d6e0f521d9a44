// Brings a conversation to the point where a close leaves the relay holding data that
// its server will not take: the client sends until the server's side has stopped taking
// anything and the relay's queue holds the rest. The relay has read every byte by then,
// so it also reads the client's close; a close sent behind data that the relay has not
// read would not reach it at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/ConversationTable.h"
#include "tests/support/SocketTestHelpers.h"

namespace testsupport {

// The conversation's inbound and outbound sides as the relay counts them now.
using RelayStatistics = std::function<std::pair<ChannelInfo, ChannelInfo>()>;

inline ::testing::AssertionResult sendUntilTheRelayHolds(platform::Socket client,
                                                         const RelayStatistics& statistics,
                                                         std::uint64_t heldBytes = 256 * 1024) {
  // Far more than the buffers of a loopback connection to a server that reads nothing.
  constexpr std::uint64_t kMostBytes = 64ull << 20;
  const std::string block = patternBytes(65536, 21);
  std::uint64_t sent = 0;
  while (sent < kMostBytes) {
    if (platform::sendAll(client, block.data(), int(block.size())) != int(block.size()))
      return ::testing::AssertionFailure() << "a send failed after " << sent << " bytes";
    sent += block.size();
    std::uint64_t held = 0;
    const bool readEverything = waitUntil([&] {
      auto [inbound, outbound] = statistics();
      held = inbound.bytesReceived - outbound.bytesSent;
      return inbound.bytesReceived == sent;
    });
    if (!readEverything)
      return ::testing::AssertionFailure() << "the relay stopped reading after " << sent;
    if (held >= heldBytes) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the server's side took all of " << sent << " bytes";
}

}  // namespace testsupport
