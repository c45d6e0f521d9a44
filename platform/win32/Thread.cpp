// Win32 threads: CreateThread, handle duplication within the process, waits.
#include "platform/platform.h"

#include <windows.h>

namespace platform {

namespace {

struct ThreadStart {
  ThreadEntry entry;
  void* argument;
};

// The engine's entries are plain functions of one pointer; this adapts them to the
// calling shape CreateThread expects without casting function pointers.
DWORD WINAPI startThread(LPVOID parameter) {
  const ThreadStart start = *static_cast<ThreadStart*>(parameter);
  delete static_cast<ThreadStart*>(parameter);
  return start.entry(start.argument);
}

HANDLE toHandle(ThreadHandle thread) { return reinterpret_cast<HANDLE>(thread); }

bool isThread(ThreadHandle thread) { return thread != 0 && thread != -1; }

}  // namespace

ThreadHandle createThread(ThreadEntry entry, void* argument, std::uint32_t* threadId) {
  auto* start = new ThreadStart{entry, argument};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, startThread, start, 0, &id);
  if (thread == nullptr) {
    delete start;
    return 0;
  }
  if (threadId != nullptr) *threadId = id;
  return reinterpret_cast<ThreadHandle>(thread);
}

ThreadHandle duplicateThreadHandle(ThreadHandle thread) {
  if (!isThread(thread)) return 0;
  HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, GetCurrentProcessId());
  if (process == nullptr) return 0;
  HANDLE duplicate = nullptr;
  const BOOL made = DuplicateHandle(process, toHandle(thread), process, &duplicate, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS);
  CloseHandle(process);
  return made ? reinterpret_cast<ThreadHandle>(duplicate) : 0;
}

void waitForThread(ThreadHandle thread) {
  if (isThread(thread)) WaitForSingleObject(toHandle(thread), INFINITE);
}

void closeThreadHandle(ThreadHandle thread) {
  if (isThread(thread)) CloseHandle(toHandle(thread));
}

}  // namespace platform
