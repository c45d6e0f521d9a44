// The last socket error of the calling thread, in Winsock's numbers where the
// program tells the user about it.
#include "platform/platform.h"

#include <cerrno>

namespace platform {

int lastSocketError() {
  switch (errno) {
    case EADDRINUSE: return 10048;  // WSAEADDRINUSE
    case EACCES: return 10013;      // WSAEACCES
    default: return errno;
  }
}

}  // namespace platform
