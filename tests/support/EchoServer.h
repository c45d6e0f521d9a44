// A test server that sends every byte it receives straight back, on each connection,
// and shuts its side down once the client closes. Given a size, each connection's
// buffers, and so its windows, are that small.
#pragma once

#include "tests/support/LoopbackServer.h"

namespace testsupport {

class EchoServer : public LoopbackServer {
 public:
  explicit EchoServer(int bufferBytes = 0);
};

}  // namespace testsupport
