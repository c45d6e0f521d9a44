// Plain POSIX socket helpers for the load generator.
#include "bench/Net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace net {

namespace {

sockaddr_in loopbackAddress(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

std::uint16_t boundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // A failed getsockname yields 0, so callers see 0 both for failure and for no port.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

// One /proc/net/tcp line: "sl local rem st ... inode". Listening is state 0A.
unsigned long listeningInode(std::uint16_t port) {
  // An unreadable table gives 0, the same as no listener found.
  FILE* table = std::fopen("/proc/net/tcp", "r");
  if (table == nullptr) return 0;
  char line[512];
  unsigned long found = 0;
  (void)std::fgets(line, sizeof line, table);  // header
  // The first match ends the scan.
  while (found == 0 && std::fgets(line, sizeof line, table) != nullptr) {
    unsigned localAddress = 0, localPort = 0, state = 0;
    unsigned long inode = 0;
    // The kernel prints the local address and port in hex, then the remote pair and the state; the
    // inode is the tenth field. Lines that do not yield all four values are skipped.
    if (std::sscanf(line, " %*d: %x:%x %*x:%*x %x %*x:%*x %*x:%*x %*x %*d %*d %lu",
                    &localAddress, &localPort, &state, &inode) != 4)
      continue;
    const bool anyOrLoopback = localAddress == 0 || localAddress == htonl(INADDR_LOOPBACK);
    if (state == 0x0A && localPort == port && anyOrLoopback) found = inode;
  }
  std::fclose(table);
  return found;
}

}  // namespace

// Binding port 0 lets the kernel choose the port, which is written back only on success; on
// failure the socket is closed so no descriptor leaks.
int listenLoopback(std::uint16_t* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address = loopbackAddress(0);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 128) != 0) {
    close(fd);
    return -1;
  }
  *port = boundPort(fd);
  return fd;
}

// The port is only known to be free at the moment of the check; another process may take it before
// the caller binds it.
std::uint16_t freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  std::uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) port = boundPort(fd);
  close(fd);  // never listened on, so nothing lingers in TIME_WAIT
  return port;
}

// Results are ignored. Once a time-out expires, send and recv fail, and sendAll and receiveExact
// then return false.
void setTimeouts(int fd, int timeoutSeconds) {
  const timeval timeout{timeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// Turns off Nagle's algorithm so small echo records go out at once instead of waiting to be
// merged.
void setNoDelay(int fd) {
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int connectLoopback(std::uint16_t port, int timeoutSeconds) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  setTimeouts(fd, timeoutSeconds);  // SO_SNDTIMEO also bounds connect
  sockaddr_in address = loopbackAddress(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  setNoDelay(fd);
  return fd;
}

// Loops over partial sends. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and
// EINTR is retried. A length of 0 returns true at once.
bool sendAll(int fd, const void* data, std::size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    const ssize_t sent = send(fd, bytes, length, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    length -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool receiveExact(int fd, void* data, std::size_t length) {
  char* bytes = static_cast<char*>(data);
  while (length > 0) {
    const ssize_t received = recv(fd, bytes, length, 0);
    if (received < 0 && errno == EINTR) continue;
    // A return of 0 is end of stream and counts as failure even midway; bytes already read stay in
    // the buffer.
    if (received <= 0) return false;
    bytes += received;
    length -= static_cast<std::size_t>(received);
  }
  return true;
}

unsigned long waitListening(std::uint16_t port, int timeoutMs) {
  // Polls every 20 ms; timeoutMs 0 gives one check. With 50 it checks at 0, 20, 40 and 60 ms, then
  // gives up.
  for (int waited = 0;; waited += 20) {
    if (const unsigned long inode = listeningInode(port)) return inode;
    if (waited >= timeoutMs) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::int64_t nowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 3 s and 5 ns give 3000000005.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace net
