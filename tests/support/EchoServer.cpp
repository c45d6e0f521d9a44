// A test server that echoes every connection.
#include "tests/support/EchoServer.h"

#include "tests/support/SocketOptions.h"

namespace testsupport {

namespace {

// Ends on a receive of 0 or less (peer closed, failure, or server stopping) or on a send that does
// not finish, then shuts both directions down so the client sees the close.
void echo(LoopbackServer& server, ServerConnection& connection, int bufferBytes) {
  // Buffers are limited only for a positive size.
  if (bufferBytes > 0) limitBuffers(connection.socket, bufferBytes);
  std::string buffer(65536, '\0');
  for (;;) {
    const int count =
        server.receiveWhileRunning(connection.socket, buffer.data(), int(buffer.size()));
    if (count <= 0) break;
    // Bytes are counted before they are echoed.
    connection.bytesReceived += static_cast<std::uint64_t>(count);
    if (platform::sendAll(connection.socket, buffer.data(), count) != count) break;
  }
  connection.peerClosed = true;
  platform::shutdownBoth(connection.socket);
}

}  // namespace

EchoServer::EchoServer(int bufferBytes)
    : LoopbackServer([bufferBytes](LoopbackServer& server, ServerConnection& connection) {
        echo(server, connection, bufferBytes);
      }) {}

}  // namespace testsupport
