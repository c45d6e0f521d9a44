// The link controls of one direction and of one conversation, and the settings that
// the main dialog hands to the engine.
#pragma once

#include <array>
#include <cstdint>

// Stored in 32 bits; where the engine reads it, any non-zero value counts as Variable.
enum DelayType : std::uint32_t { Static = 0, Variable = 1 };

struct DirectionControls {
  std::uint32_t delayType = Static;
  std::uint32_t delayMs = 0;
  std::uint32_t jitterMs = 0;  // used only when delayType is Variable
  std::uint32_t lossPercent = 0;
};

struct ConnectionControls {
  DirectionControls inToOut;  // received from the client, sent to the server
  DirectionControls outToIn;  // received from the server, sent to the client
  bool preserveOrder = false;
};

struct GlobalSettings {
  std::int32_t sourcePort = 0;  // only the low 16 bits reach the socket address
  std::array<std::uint8_t, 4> destIP{};  // first octet first
  std::int32_t destPort = 0;    // likewise; the outbound name shows the whole value
  ConnectionControls controls;
};
