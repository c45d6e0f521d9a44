// POSIX table lock: a binary semaphore, like the Win32 one.
#include "platform/platform.h"

#include <cerrno>
#include <semaphore.h>

namespace platform {

Lock createLock() {
  auto* semaphore = new sem_t;
  if (sem_init(semaphore, 0, 1) != 0) {
    delete semaphore;
    return 0;
  }
  return reinterpret_cast<Lock>(semaphore);
}

void takeLock(Lock lock) {
  while (sem_wait(reinterpret_cast<sem_t*>(lock)) != 0 && errno == EINTR) {
  }
}

void releaseLock(Lock lock) {
  auto* semaphore = reinterpret_cast<sem_t*>(lock);
  int value = 0;
  sem_getvalue(semaphore, &value);
  if (value == 0) sem_post(semaphore);  // a maximum count of 1, like the Win32 one
}

void closeLock(Lock lock) {
  auto* semaphore = reinterpret_cast<sem_t*>(lock);
  sem_destroy(semaphore);
  delete semaphore;
}

}  // namespace platform
