// The pseudo-random generator of one conversation: draws from 0 to 32767, taken by
// both of its delay queues on the relay thread alone.
#pragma once

#include <cstdint>

class Random {
 public:
  static constexpr std::uint32_t kMaxDraw = 32767;

  explicit Random(std::uint32_t seed = 1) noexcept : state(seed) {}
  virtual ~Random() = default;

  void Seed(std::uint32_t seed) noexcept { state = seed; }

  // A linear congruential step; the draw is bits 16-30 of the new state, so that the
  // weak low bits never reach a caller. Virtual so that tests can script the draws.
  virtual std::uint32_t Draw() noexcept {
    state = state * 214013u + 2531011u;
    return (state >> 16) & kMaxDraw;
  }

 private:
  std::uint32_t state;
};
