// A test server that echoes every connection.
#include "tests/support/EchoServer.h"

namespace testsupport {

namespace {

void echo(LoopbackServer& server, ServerConnection& connection) {
  std::string buffer(65536, '\0');
  for (;;) {
    const int count =
        server.receiveWhileRunning(connection.socket, buffer.data(), int(buffer.size()));
    if (count <= 0) break;
    connection.bytesReceived += static_cast<std::uint64_t>(count);
    if (platform::sendAll(connection.socket, buffer.data(), count) != count) break;
  }
  connection.peerClosed = true;
  platform::shutdownBoth(connection.socket);
}

}  // namespace

EchoServer::EchoServer() : LoopbackServer(echo) {}

}  // namespace testsupport
