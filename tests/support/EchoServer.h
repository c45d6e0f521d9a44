// A test server that sends every byte it receives straight back, on each connection,
// and shuts its side down once the client closes.
#pragma once

#include "tests/support/LoopbackServer.h"

namespace testsupport {

class EchoServer : public LoopbackServer {
 public:
  EchoServer();
};

}  // namespace testsupport
