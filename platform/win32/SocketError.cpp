// The last socket error of the calling thread.
#include "platform/platform.h"

#include <winsock2.h>

namespace platform {

int lastSocketError() { return WSAGetLastError(); }

}  // namespace platform
