// POSIX sockets with Winsock's behaviour where the engine relies on it. A Socket is the
// descriptor plus one: descriptor 0 is a real socket when standard input is closed, and
// the engine's tables take 0 for "no socket".
#include "platform/platform.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

constexpr int kErrorNotSocket = 10038;  // WSAENOTSOCK: what Winsock says of a closed socket

int toDescriptor(Socket socket) { return static_cast<int>(socket) - 1; }
Socket fromDescriptor(int descriptor) { return static_cast<Socket>(descriptor) + 1; }

sockaddr_in ipv4Address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address);
  result.sin_port = htons(port);
  return result;
}

// Winsock's numbers for the errors the engine tells apart; others keep their errno.
int winsockError(int error) {
  switch (error) {
    case EINVAL: return kErrorInvalidArgument;
    case EBADF:
    case ENOTSOCK: return kErrorNotSocket;
    default: return error;
  }
}

}  // namespace

bool startSockets() { return true; }

void cleanupSockets() {}

Socket createTcpSocket() {
  const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return descriptor < 0 ? 0 : fromDescriptor(descriptor);
}

bool bindAddress(Socket socket, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in local = ipv4Address(address, port);
  return bind(toDescriptor(socket), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool listenOn(Socket socket, int backlog) { return listen(toDescriptor(socket), backlog) == 0; }

Socket acceptClient(Socket listener, std::uint32_t* address, std::uint16_t* port) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  int client;
  do {
    length = sizeof peer;
    client = accept4(toDescriptor(listener), reinterpret_cast<sockaddr*>(&peer), &length,
                     SOCK_CLOEXEC);
  } while (client < 0 && errno == EINTR);
  if (client < 0) return 0;
  if (address != nullptr) *address = ntohl(peer.sin_addr.s_addr);
  if (port != nullptr) *port = ntohs(peer.sin_port);
  return fromDescriptor(client);
}

bool connectTo(Socket socket, std::uint32_t address, std::uint16_t port) {
  const int descriptor = toDescriptor(socket);
  const sockaddr_in remote = ipv4Address(address, port);
  if (connect(descriptor, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0)
    return true;
  if (errno != EINTR) return false;
  // An interrupted connect goes on by itself; wait for its outcome.
  pollfd entry{descriptor, POLLOUT, 0};
  while (poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

void setNoDelay(Socket socket) {
  const int on = 1;
  (void)setsockopt(toDescriptor(socket), IPPROTO_TCP, TCP_NODELAY, &on,
                   sizeof on);  // not examined
}

// poll, not select: select cannot watch descriptors from 1024 on.
int waitForSockets(Readiness* entries, int count, long microseconds, int* error) {
  constexpr nfds_t kMostEntries = 4;
  pollfd polled[kMostEntries];
  int watched[kMostEntries];  // which entry each pollfd belongs to
  nfds_t used = 0;
  for (int i = 0; i < count; ++i) {
    entries[i].readable = entries[i].writable = false;
    if (entries[i].socket == 0 || (!entries[i].wantRead && !entries[i].wantWrite)) continue;
    if (used == kMostEntries) {
      if (error != nullptr) *error = kErrorInvalidArgument;
      return -1;
    }
    const short events = (entries[i].wantRead ? POLLIN : 0) | (entries[i].wantWrite ? POLLOUT : 0);
    polled[used] = pollfd{toDescriptor(entries[i].socket), events, 0};
    watched[used++] = i;
  }
  if (used == 0 && microseconds < 0) {  // a wait for nothing that would never end
    if (error != nullptr) *error = kErrorInvalidArgument;
    return -1;
  }
  const timespec timeout{microseconds / 1000000, (microseconds % 1000000) * 1000};
  const int result = ppoll(polled, used, microseconds < 0 ? nullptr : &timeout, nullptr);
  if (result < 0) {
    if (errno == EINTR) return 0;  // a signal is no failure: nothing was ready yet
    if (error != nullptr) *error = winsockError(errno);
    return -1;
  }
  int ready = 0;
  for (nfds_t k = 0; k < used; ++k) {
    const short found = polled[k].revents;
    if (found & POLLNVAL) {  // a closed descriptor: select would fail
      if (error != nullptr) *error = kErrorNotSocket;
      return -1;
    }
    Readiness& entry = entries[watched[k]];
    // A hang-up or an error is news to either side: the next call on it says which.
    entry.readable = entry.wantRead && (found & (POLLIN | POLLHUP | POLLERR)) != 0;
    entry.writable = entry.wantWrite && (found & (POLLOUT | POLLHUP | POLLERR)) != 0;
    if (entry.readable || entry.writable) ++ready;
  }
  return ready;
}

int receive(Socket socket, char* buffer, int capacity) {
  ssize_t received;
  do {
    received = recv(toDescriptor(socket), buffer, static_cast<size_t>(capacity), 0);
  } while (received < 0 && errno == EINTR);
  return static_cast<int>(received);
}

int sendAll(Socket socket, const char* data, int length) {
  if (length < 0) return -1;
  int sent = 0;
  while (sent < length) {
    // MSG_NOSIGNAL: a peer that has gone makes this call fail instead of raising SIGPIPE.
    const ssize_t result =
        send(toDescriptor(socket), data + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
    if (result < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    sent += static_cast<int>(result);
  }
  return sent;
}

bool setNonBlocking(Socket socket) {
  const int descriptor = toDescriptor(socket);
  const int flags = fcntl(descriptor, F_GETFL);
  return flags >= 0 && fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

int receiveNow(Socket socket, char* buffer, int capacity) {
  ssize_t received;
  do {
    received = recv(toDescriptor(socket), buffer, static_cast<size_t>(capacity), 0);
  } while (received < 0 && errno == EINTR);
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return kWouldBlock;
  return received < 0 ? -1 : static_cast<int>(received);
}

int sendNow(Socket socket, const char* data, int length) {
  if (length < 0) return -1;
  ssize_t sent;
  do {
    // MSG_NOSIGNAL: a peer that has gone makes this call fail instead of raising SIGPIPE.
    sent = send(toDescriptor(socket), data, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  return sent < 0 ? -1 : static_cast<int>(sent);
}

Socket createWaker() {
  const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0) return 0;
  sockaddr_in self = ipv4Address(0x7F000001, 0);
  socklen_t length = sizeof self;
  // Connected to its own address: only its own datagrams reach it.
  if (bind(descriptor, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0 ||
      getsockname(descriptor, reinterpret_cast<sockaddr*>(&self), &length) != 0 ||
      connect(descriptor, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0) {
    close(descriptor);
    return 0;
  }
  return fromDescriptor(descriptor);
}

void wake(Socket waker) {
  // Not examined: a full waker is readable already.
  if (waker != 0) (void)send(toDescriptor(waker), "w", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void clearWake(Socket waker) {
  char pokes[16];
  while (waker != 0 && recv(toDescriptor(waker), pokes, sizeof pokes, MSG_DONTWAIT) > 0) {
  }
}

void shutdownBoth(Socket socket) {
  if (socket != 0) (void)shutdown(toDescriptor(socket), SHUT_RDWR);  // not examined
}

// close alone wakes no thread blocked on the socket (accept least of all); shutting it
// down first does, as closesocket does on Windows.
void closeSocket(Socket socket) {
  if (socket == 0) return;
  (void)shutdown(toDescriptor(socket), SHUT_RDWR);  // fails harmlessly if never connected
  (void)close(toDescriptor(socket));
}

std::uint16_t localPort(Socket socket) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(toDescriptor(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return 0;
  return ntohs(local.sin_port);
}

}  // namespace platform
