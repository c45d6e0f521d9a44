// What the listener and housekeeping tests share: recorded engine pauses, a listener
// started on an OS-chosen port and stopped at the end, and table access under the lock.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ConversationTable.h"
#include "engine/EnginePause.h"
#include "engine/InboundThread.h"
#include "tests/support/ConversationAdmission.h"
#include "tests/support/SocketFixtures.h"
#include "tests/support/ThreadEnds.h"

namespace enginetest {

using namespace testsupport;

// Records every engine pause instead of sleeping it (1 ms at most for short ones, so a
// retry loop still yields), with the thread that asked for it.
class PauseRecorder {
 public:
  // Runs on the pausing thread, with the pause's index among that thread's pauses.
  using Hook = std::function<void(std::uint32_t milliseconds, std::size_t index)>;

  PauseRecorder() : previous_(enginePause) {
    instance() = this;
    enginePause = record;
  }
  ~PauseRecorder() {
    enginePause = previous_;
    instance() = nullptr;
  }
  PauseRecorder(const PauseRecorder&) = delete;
  PauseRecorder& operator=(const PauseRecorder&) = delete;

  // The pauses asked for by one thread, in order.
  std::vector<std::uint32_t> of(std::thread::id thread) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::uint32_t> result;
    for (const auto& [who, milliseconds] : pauses_)
      if (who == thread) result.push_back(milliseconds);
    return result;
  }
  std::vector<std::uint32_t> ofThisThread() const { return of(std::this_thread::get_id()); }
  std::size_t countOf(std::uint32_t milliseconds) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::size_t count = 0;
    for (const auto& pause : pauses_) count += pause.second == milliseconds;
    return count;
  }
  // Called for the pauses of the given thread only.
  void setHook(std::thread::id thread, Hook hook) {
    std::lock_guard<std::mutex> guard(mutex_);
    hookThread_ = thread;
    hook_ = std::move(hook);
  }

 private:
  static PauseRecorder*& instance() {
    static PauseRecorder* current = nullptr;
    return current;
  }
  static void record(std::uint32_t milliseconds) {
    PauseRecorder& self = *instance();
    Hook hook;
    std::size_t index = 0;
    {
      std::lock_guard<std::mutex> guard(self.mutex_);
      const auto me = std::this_thread::get_id();
      for (const auto& pause : self.pauses_) index += pause.first == me;
      self.pauses_.emplace_back(me, milliseconds);
      if (me == self.hookThread_) hook = self.hook_;
    }
    if (hook) hook(milliseconds, index);
    if (milliseconds < 1000) platform::sleepMs(1);
  }

  void (*previous_)(std::uint32_t);
  mutable std::mutex mutex_;
  std::vector<std::pair<std::thread::id, std::uint32_t>> pauses_;
  std::thread::id hookThread_;
  Hook hook_;
};

template <class Step>
auto underTableLock(Step step) {
  TableLockGuard guard;
  return step();
}

class ListenerTest : public ::testing::Test {
 protected:
  void SetUp() override { resetConversationTable(); }

  void TearDown() override {
    if (listener) stopEngine();
    EXPECT_EQ(tableCount(), 0);
  }

  // Hands the settings to a new listener and starts it; returns the port it listens on
  // (0 when it never listens).
  std::uint16_t startListener(std::int32_t destPort, std::int32_t sourcePort = 0,
                              ConnectionControls controls = {}) {
    launchListener(destPort, sourcePort, controls);
    std::uint16_t port = 0;
    waitUntil([&] {
      const platform::Socket listening = listener->ListenSocket();
      return listening != 0 && (port = platform::localPort(listening)) != 0;
    });
    return port;
  }

  // Hands the settings to a new listener and starts it, without waiting for it.
  void launchListener(std::int32_t destPort, std::int32_t sourcePort = 0,
                      ConnectionControls controls = {}) {
    underTableLock([&] {
      globalSettings.sourcePort = sourcePort;
      globalSettings.destIP = {127, 0, 0, 1};
      globalSettings.destPort = destPort;
      globalSettings.controls = controls;
      return 0;
    });
    listener = std::make_unique<InboundThread>();
    listenerHandle = listener->Start();
    EXPECT_NE(listenerHandle, -1);
  }

  // The main dialog's stop: Stop, then the four-step end of the listener.
  void stopEngine() {
    listener->Stop();
    listener->EndListener();
    listener.reset();
    if (listenerHandle != -1) platform::closeThreadHandle(listenerHandle);
    listenerHandle = -1;
  }

  SocketLibrary sockets;
  PauseRecorder pauses;
  std::unique_ptr<InboundThread> listener;
  platform::ThreadHandle listenerHandle = -1;
};

}  // namespace enginetest
