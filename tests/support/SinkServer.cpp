// A test server that keeps what it receives, or reads nothing at all.
#include "tests/support/SinkServer.h"

#include <thread>
#include <utility>

namespace testsupport {

namespace {

void keepEverything(LoopbackServer& server, ServerConnection& connection) {
  std::string buffer(65536, '\0');
  for (;;) {
    const int count =
        server.receiveWhileRunning(connection.socket, buffer.data(), int(buffer.size()));
    if (count <= 0) break;
    std::lock_guard<std::mutex> guard(connection.receivedMutex);
    connection.received.append(buffer.data(), static_cast<std::size_t>(count));
    connection.bytesReceived += static_cast<std::uint64_t>(count);
  }
  connection.peerClosed = true;
}

// Sends while reading, so that neither side waits for the other to drain its buffers.
LoopbackServer::Handler keepEverythingAndReply(std::string reply) {
  return [reply = std::move(reply)](LoopbackServer& server, ServerConnection& connection) {
    std::thread replier([&] {
      // A failure shows in what the client receives.
      (void)platform::sendAll(connection.socket, reply.data(), static_cast<int>(reply.size()));
    });
    keepEverything(server, connection);
    platform::shutdownBoth(connection.socket);  // a replier still sending returns
    replier.join();
  };
}

void readNothing(LoopbackServer& server, ServerConnection&) {
  while (!server.stopping()) platform::sleepMs(10);
}

}  // namespace

SinkServer::SinkServer(Mode mode)
    : LoopbackServer(mode == Mode::Read ? Handler(keepEverything) : Handler(readNothing)) {}

SinkServer::SinkServer(std::string reply) : LoopbackServer(keepEverythingAndReply(std::move(reply))) {}

std::string SinkServer::received(std::size_t index) const {
  ServerConnection* served = connection(index);
  if (served == nullptr) return {};
  std::lock_guard<std::mutex> guard(served->receivedMutex);
  return served->received;
}

std::uint64_t SinkServer::totalBytesReceived() const {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < connectionCount(); ++i) total += bytesReceived(i);
  return total;
}

}  // namespace testsupport
