// The known byte stream that the benchmark's clients send and its sink checks: byte p
// of stream `seed` is byte p % 8 of a mixed 64-bit word for p / 8, so any piece of the
// stream can be produced (or checked) on its own, wherever the relay cut it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pattern {

inline std::uint64_t word(std::uint64_t seed, std::uint64_t index) {
  std::uint64_t x = seed + index * 0x9E3779B97F4A7C15ull;  // splitmix64's finaliser
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Writes bytes [offset, offset + length) of stream `seed` to `out`.
inline void fill(std::uint64_t seed, std::uint64_t offset, unsigned char* out,
                 std::size_t length) {
  while (length > 0) {
    const std::uint64_t value = word(seed, offset / 8);
    const std::size_t skip = static_cast<std::size_t>(offset % 8);
    const std::size_t take = length < 8 - skip ? length : 8 - skip;
    std::memcpy(out, reinterpret_cast<const unsigned char*>(&value) + skip, take);
    out += take;
    offset += take;
    length -= take;
  }
}

}  // namespace pattern
