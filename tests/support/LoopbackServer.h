// A test server on 127.0.0.1 at an OS-chosen port: it accepts every client and serves
// each connection on a thread of its own with a handler (see EchoServer, SinkServer).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/support/SocketTestHelpers.h"

namespace testsupport {

// One accepted connection. Its socket stays open until the server is destroyed, so
// its number is never reused while a thread may still use it.
struct ServerConnection {
  platform::Socket socket = 0;
  std::atomic<bool> peerClosed{false};  // the client closed, or the connection failed
  std::atomic<std::uint64_t> bytesReceived{0};
  std::mutex receivedMutex;
  std::string received;  // kept by servers that keep what they read
  std::thread thread;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(LoopbackServer& server, ServerConnection& connection)>;

  explicit LoopbackServer(Handler handler);
  virtual ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  bool listening() const { return listener_ != 0; }
  bool stopping() const { return stopping_; }
  std::size_t connectionCount() const;
  // Bytes the index-th connection (from 0) has received so far; 0 when there is none.
  std::uint64_t bytesReceived(std::size_t index) const;
  // The index-th connection's client closed (or the connection failed).
  bool peerClosed(std::size_t index) const;
  // Shuts down the server's side of every connection accepted so far: each client sees
  // the close, and each handler's next receive ends.
  void closeConnections();

  // For handlers: waits for data in short slices while the server runs. The receive's
  // result (0 when the peer closed, <0 on failure), or -1 once the server stops.
  int receiveWhileRunning(platform::Socket socket, char* buffer, int capacity);

 protected:
  // The connection accepted as the index-th (from 0), or null.
  ServerConnection* connection(std::size_t index) const;

 private:
  // Stops accepting, ends every handler, then closes every socket.
  void stop();
  void acceptLoop();

  SocketLibrary sockets_;
  Handler handler_;
  platform::Socket listener_ = 0;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex connectionsMutex_;
  std::vector<std::unique_ptr<ServerConnection>> connections_;
  std::thread acceptor_;
};

}  // namespace testsupport
