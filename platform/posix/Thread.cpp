// POSIX threads behind Win32-like handles: a handle is a number from a counter (pthread_t
// values are reused, so they cannot name a thread for the whole run); every handle of
// one thread refers to one shared record, and each handle is closed on its own.
#include "platform/platform.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct ThreadRecord {
  pthread_t thread{};
  std::mutex mutex;
  std::condition_variable ended;
  bool joining = false;  // one waiter joins; the others wait for it
  bool joined = false;

  ~ThreadRecord() {
    // No handle is left to wait with: let the thread release itself when it ends.
    if (!joining) pthread_detach(thread);
  }
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<ThreadHandle, std::shared_ptr<ThreadRecord>> handles;
  ThreadHandle nextHandle = 1;
};

// Never destroyed, so that threads still running at exit find it intact; reachable
// from here, so leak checkers do not count open handles as lost.
Registry& registry() {
  static Registry* instance = new Registry;
  return *instance;
}

std::atomic<std::uint32_t> lastThreadId{0};

ThreadHandle addHandle(const std::shared_ptr<ThreadRecord>& record) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.mutex);
  ThreadHandle handle = r.nextHandle++;
  if (r.nextHandle == -1) r.nextHandle = 1;  // -1 and 0 never name a thread
  r.handles.emplace(handle, record);
  return handle;
}

std::shared_ptr<ThreadRecord> findRecord(ThreadHandle handle) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.mutex);
  auto found = r.handles.find(handle);
  return found == r.handles.end() ? nullptr : found->second;
}

struct ThreadStart {
  ThreadEntry entry;
  void* argument;
};

void* startThread(void* parameter) {
  const ThreadStart start = *static_cast<ThreadStart*>(parameter);
  delete static_cast<ThreadStart*>(parameter);
  (void)start.entry(start.argument);  // POSIX keeps no exit code that anyone reads
  return nullptr;
}

}  // namespace

ThreadHandle createThread(ThreadEntry entry, void* argument, std::uint32_t* threadId) {
  auto record = std::make_shared<ThreadRecord>();
  auto* start = new ThreadStart{entry, argument};
  if (pthread_create(&record->thread, nullptr, startThread, start) != 0) {
    delete start;
    record->joining = true;  // nothing to detach
    return 0;
  }
  if (threadId != nullptr) *threadId = ++lastThreadId;
  return addHandle(record);
}

ThreadHandle duplicateThreadHandle(ThreadHandle thread) {
  std::shared_ptr<ThreadRecord> record = findRecord(thread);
  return record ? addHandle(record) : 0;
}

void waitForThread(ThreadHandle thread) {
  std::shared_ptr<ThreadRecord> record = findRecord(thread);
  if (!record) return;
  std::unique_lock<std::mutex> lock(record->mutex);
  if (record->joining) {
    record->ended.wait(lock, [&] { return record->joined; });
    return;
  }
  record->joining = true;
  lock.unlock();
  pthread_join(record->thread, nullptr);
  lock.lock();
  record->joined = true;
  record->ended.notify_all();
}

void closeThreadHandle(ThreadHandle thread) {
  // The record goes when its last handle and its last waiter have let go of it.
  std::shared_ptr<ThreadRecord> record;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.mutex);
  auto found = r.handles.find(thread);
  if (found == r.handles.end()) return;
  record = std::move(found->second);
  r.handles.erase(found);
}

}  // namespace platform
