// Socket settings that only tests need: small buffers, as on a host whose TCP windows
// are 64 KiB, and a half-close.
#pragma once

#include "platform/platform.h"

namespace testsupport {

// Both buffers of a socket; on an accepted socket they cap its windows from then on.
void limitBuffers(platform::Socket socket, int bytes);
// Ends this side's sending only: the peer reads the end, and data still comes back.
void shutdownSending(platform::Socket socket);

}  // namespace testsupport
