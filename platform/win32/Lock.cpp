// Win32 table lock: an unnamed semaphore with count 1 and maximum 1.
#include "platform/platform.h"

#include <windows.h>

namespace platform {

Lock createLock() { return reinterpret_cast<Lock>(CreateSemaphoreW(nullptr, 1, 1, nullptr)); }

void takeLock(Lock lock) { WaitForSingleObject(reinterpret_cast<HANDLE>(lock), INFINITE); }

void releaseLock(Lock lock) { ReleaseSemaphore(reinterpret_cast<HANDLE>(lock), 1, nullptr); }

void closeLock(Lock lock) { CloseHandle(reinterpret_cast<HANDLE>(lock)); }

}  // namespace platform
