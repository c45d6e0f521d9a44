// A test server on 127.0.0.1 that serves each connection on its own thread.
#include "tests/support/LoopbackServer.h"

namespace testsupport {

namespace {
// 20000 µs, that is 20 ms.
constexpr long kSliceMicroseconds = 20000;  // how soon a server notices it is stopping
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = listenOnLoopback(&port_);
  // If listening fails, listener_ stays 0 and no acceptor starts.
  if (listener_ != 0) acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::stop() {
  // exchange makes only the first call do the work.
  if (stopping_.exchange(true)) return;
  // The acceptor waits in short slices instead of blocking in accept, so the
  // listening socket is closed only once no thread uses it.
  if (acceptor_.joinable()) acceptor_.join();
  platform::closeSocket(std::exchange(listener_, 0));
  std::lock_guard<std::mutex> guard(connectionsMutex_);
  // Every connection is shut down before any is joined, so each handler's receive ends; joining
  // first could wait on a handler still blocked in a receive.
  for (auto& connection : connections_) platform::shutdownBoth(connection->socket);
  for (auto& connection : connections_) {
    if (connection->thread.joinable()) connection->thread.join();
    platform::closeSocket(connection->socket);
  }
}

void LoopbackServer::acceptLoop() {
  while (!stopping_) {
    int error = 0;
    // A timeout or failed wait loops back to recheck stopping_.
    if (platform::waitReadable(listener_, 0, kSliceMicroseconds, &error) <= 0) continue;
    const platform::Socket client = platform::acceptClient(listener_, nullptr, nullptr);
    if (client == 0) continue;
    platform::setNoDelay(client);
    // Held by pointer so its address stays fixed as the vector grows, keeping the handler's
    // reference valid.
    auto connection = std::make_unique<ServerConnection>();
    connection->socket = client;
    ServerConnection& served = *connection;
    std::lock_guard<std::mutex> guard(connectionsMutex_);
    connections_.push_back(std::move(connection));
    // The thread starts under the lock, after the push, so the connection is counted before its
    // handler runs.
    served.thread = std::thread([this, &served] { handler_(*this, served); });
  }
}

std::size_t LoopbackServer::connectionCount() const {
  std::lock_guard<std::mutex> guard(connectionsMutex_);
  return connections_.size();
}

ServerConnection* LoopbackServer::connection(std::size_t index) const {
  std::lock_guard<std::mutex> guard(connectionsMutex_);
  // The pointer outlives the lock; the shown code removes no connection before the server is
  // destroyed.
  return index < connections_.size() ? connections_[index].get() : nullptr;
}

std::uint64_t LoopbackServer::bytesReceived(std::size_t index) const {
  ServerConnection* served = connection(index);
  return served == nullptr ? 0 : served->bytesReceived.load();
}

bool LoopbackServer::peerClosed(std::size_t index) const {
  ServerConnection* served = connection(index);
  return served != nullptr && served->peerClosed;
}

void LoopbackServer::closeConnections() {
  std::lock_guard<std::mutex> guard(connectionsMutex_);
  for (auto& connection : connections_) platform::shutdownBoth(connection->socket);
}

int LoopbackServer::receiveWhileRunning(platform::Socket socket, char* buffer, int capacity) {
  while (!stopping_) {
    int error = 0;
    const int ready = platform::waitReadable(socket, 0, kSliceMicroseconds, &error);
    // A failed wait returns -1; a timeout loops to recheck stopping_.
    if (ready < 0) return -1;
    if (ready > 0) return platform::receive(socket, buffer, capacity);
  }
  return -1;
}

}  // namespace testsupport
