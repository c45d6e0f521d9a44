// The benchmark's reference relay: what the platform's calls give at the engine's buffer
// size, with no queue, no delay and no table. Each client gets a thread that waits on
// both sockets at once, receives 4 KiB from whichever is ready and sends it straight on.
//
//   quorvane_plain_relay LISTEN_PORT DEST_IP:DEST_PORT
//
// Prints "listening PORT" once bound; runs until it is killed. Built natively and for
// Windows (run under Wine), from the same platform layer as the engine.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/platform.h"

namespace {

constexpr int kBufferBytes = 4096;

// Every byte, waiting for room where the peer is slow; false when the socket failed.
bool sendWhole(platform::Socket socket, const char* data, int length) {
  while (length > 0) {
    const int sent = platform::sendNow(socket, data, length);
    if (sent < 0) return false;
    data += sent;
    length -= sent;
    if (length == 0) break;
    platform::Readiness room;
    room.socket = socket;
    room.wantWrite = true;
    int error = 0;
    if (platform::waitForSockets(&room, 1, -1, &error) < 0) return false;
  }
  return true;
}

void relay(platform::Socket client, platform::Socket server) {
  (void)platform::setNonBlocking(client);  // a failure shows up at the first call
  (void)platform::setNonBlocking(server);
  char buffer[kBufferBytes];
  for (bool open = true; open;) {
    platform::Readiness sockets[2];
    sockets[0].socket = client;
    sockets[0].wantRead = true;
    sockets[1].socket = server;
    sockets[1].wantRead = true;
    int error = 0;
    if (platform::waitForSockets(sockets, 2, -1, &error) < 0) break;
    for (int i = 0; i < 2 && open; ++i) {
      if (!sockets[i].readable) continue;
      const int received = platform::receiveNow(sockets[i].socket, buffer, kBufferBytes);
      if (received == platform::kWouldBlock) continue;
      open = received > 0 && sendWhole(sockets[1 - i].socket, buffer, received);
    }
  }
  platform::closeSocket(client);
  platform::closeSocket(server);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned a, b, c, d;
  int destPort = 0;
  if (argc != 3 ||
      std::sscanf(argv[2], "%u.%u.%u.%u:%d", &a, &b, &c, &d, &destPort) != 5) {
    std::fprintf(stderr, "usage: %s LISTEN_PORT DEST_IP:DEST_PORT\n", argv[0]);
    return 2;
  }
  const std::uint32_t destination = a << 24 | b << 16 | c << 8 | d;
  (void)platform::startSockets();
  platform::requestFineTimer();  // as the engine does while it runs
  const platform::Socket listener = platform::createTcpSocket();
  if (listener == 0 || !platform::bindAnyAddress(listener, std::uint16_t(std::atoi(argv[1]))) ||
      !platform::listenOn(listener, 64))
    return 1;
  std::printf("listening %u\n", static_cast<unsigned>(platform::localPort(listener)));
  std::fflush(stdout);
  for (;;) {
    const platform::Socket client = platform::acceptClient(listener, nullptr, nullptr);
    if (client == 0) continue;
    const platform::Socket server = platform::createTcpSocket();
    if (server == 0 || !platform::connectTo(server, destination, std::uint16_t(destPort))) {
      platform::closeSocket(server);
      platform::closeSocket(client);
      continue;
    }
    platform::setNoDelay(client);
    platform::setNoDelay(server);
    std::thread(relay, client, server).detach();
  }
}
