// A value that one thread writes and others read whole, without a lock.
#pragma once

#include <atomic>

// Relaxed order is enough: readers need each value untorn, not an order among them.
// Copying reads and writes the value, so records holding these stay copyable.
template <class T>
class Relaxed {
 public:
  constexpr Relaxed(T value = T{}) noexcept : value_(value) {}
  Relaxed(const Relaxed& other) noexcept : value_(other.load()) {}
  Relaxed& operator=(const Relaxed& other) noexcept {
    store(other.load());
    return *this;
  }
  Relaxed& operator=(T value) noexcept {
    store(value);
    return *this;
  }
  operator T() const noexcept { return load(); }

  T load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }
  // Only for the value's one writer: a load and a store, no locked read-modify-write.
  void add(T amount) noexcept { store(load() + amount); }

 private:
  std::atomic<T> value_;
};
