// The benchmark's workloads against a relay's port on 127.0.0.1. Each returns its
// figures or a failure text; none runs longer than its own deadline.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TestServer;

struct StreamResult {
  double mibPerSecond = 0;
  std::string failure;  // empty when every byte arrived and matched
};

struct LatencyResult {
  std::vector<double> samplesMs;  // measured round trip minus the expected one
  std::string failure;
};

struct OverheadResult {
  std::vector<double> differencesUs;  // through the relay minus direct, paired
  std::vector<double> directUs, relayedUs;
  std::string failure;
};

// `conversations` streams of `bytesEach` to the sink through `relayPort`, all started
// together once every one is connected end to end; the sink checks every byte.
// Clients connect one after the other, each once the one before has been admitted:
// the engine listens with a backlog of 5, and a client beyond it waits a second for
// its connect to be retried.
StreamResult streamToSink(std::uint16_t relayPort, int conversations, std::uint64_t bytesEach);

// `count` small echoes through `relayPort`, one every `spacingMs`, each timed on its
// own; samples are the round trip minus `expectedMs`.
LatencyResult timedEchoes(std::uint16_t relayPort, int count, int spacingMs, double expectedMs);

// `pairs` ping-pongs alternating between the echo server itself and the relay.
OverheadResult pairedEchoes(std::uint16_t echoPort, std::uint16_t relayPort, int pairs);

// `conversations` echo conversations that send as fast as they can for `seconds`
// (reading and discarding what comes back), so the relay's queues fill; `whileOpen`
// runs at the end while all are still connected. `echo` is the server behind the relay:
// each client connects once the one before has reached it.
std::string floodEchoes(std::uint16_t relayPort, const TestServer& echo, int conversations,
                        int seconds,
                        const std::function<void()>& whileOpen);

// `conversations` echo conversations, each checked with one echo, then left idle while
// `whileOpen` runs.
std::string idleEchoes(std::uint16_t relayPort, const TestServer& echo, int conversations,
                       const std::function<void()>& whileOpen);

// The value below which a fraction `p` of the samples lie (nearest rank).
double percentile(std::vector<double> samples, double p);
