// Win32 sockets: Winsock 1.1 calls, on blocking sockets with a send that a shutdown
// always interrupts, or on a relay's sockets that stay non-blocking.
#include "platform/platform.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace platform {

namespace {

SOCKET toSocket(Socket socket) { return static_cast<SOCKET>(socket); }

sockaddr_in ipv4Address(std::uint32_t address, std::uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address);
  result.sin_port = htons(port);
  return result;
}

bool setBlocking(SOCKET socket, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  return ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

// Waits up to `microseconds` for one socket to be ready in the given direction.
void waitReady(SOCKET socket, bool forWriting, long microseconds) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket, &set);
  timeval timeout{0, microseconds};
  (void)select(0, forWriting ? nullptr : &set, forWriting ? &set : nullptr, nullptr,
               &timeout);  // whatever it says, the caller tries its call again
}

}  // namespace

bool startSockets() {
  WSADATA data;
  return WSAStartup(0x0101, &data) == 0;
}

void cleanupSockets() { WSACleanup(); }

Socket createTcpSocket() {
  const SOCKET created = socket(AF_INET, SOCK_STREAM, 0);
  return created == INVALID_SOCKET ? 0 : static_cast<Socket>(created);
}

bool bindAddress(Socket socket, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in local = ipv4Address(address, port);
  return bind(toSocket(socket), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool listenOn(Socket socket, int backlog) { return listen(toSocket(socket), backlog) == 0; }

Socket acceptClient(Socket listener, std::uint32_t* address, std::uint16_t* port) {
  sockaddr_in peer{};
  int length = sizeof peer;
  const SOCKET client = accept(toSocket(listener), reinterpret_cast<sockaddr*>(&peer), &length);
  if (client == INVALID_SOCKET) return 0;
  if (address != nullptr) *address = ntohl(peer.sin_addr.s_addr);
  if (port != nullptr) *port = ntohs(peer.sin_port);
  return static_cast<Socket>(client);
}

bool connectTo(Socket socket, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in remote = ipv4Address(address, port);
  return connect(toSocket(socket), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) ==
         0;
}

void setNoDelay(Socket socket) {
  const DWORD on = 1;
  (void)setsockopt(toSocket(socket), IPPROTO_TCP, TCP_NODELAY,
                   reinterpret_cast<const char*>(&on), sizeof on);  // not examined
}

int waitForSockets(Readiness* entries, int count, long microseconds, int* error) {
  fd_set readSet, writeSet;
  FD_ZERO(&readSet);
  FD_ZERO(&writeSet);
  bool anyWanted = false;
  for (int i = 0; i < count; ++i) {
    entries[i].readable = entries[i].writable = false;
    if (entries[i].socket == 0) continue;
    if (entries[i].wantRead) FD_SET(toSocket(entries[i].socket), &readSet);
    if (entries[i].wantWrite) FD_SET(toSocket(entries[i].socket), &writeSet);
    anyWanted = anyWanted || entries[i].wantRead || entries[i].wantWrite;
  }
  if (!anyWanted) {  // select refuses empty sets; only the time is waited for
    if (microseconds < 0) {
      if (error != nullptr) *error = WSAEINVAL;
      return -1;
    }
    Sleep(static_cast<DWORD>((microseconds + 999) / 1000));
    return 0;
  }
  timeval timeout{microseconds / 1000000, microseconds % 1000000};
  const int result =
      select(0, &readSet, &writeSet, nullptr, microseconds < 0 ? nullptr : &timeout);
  if (result == SOCKET_ERROR) {
    if (error != nullptr) *error = WSAGetLastError();
    return -1;
  }
  int ready = 0;
  for (int i = 0; i < count; ++i) {
    if (entries[i].socket == 0) continue;
    entries[i].readable = entries[i].wantRead && FD_ISSET(toSocket(entries[i].socket), &readSet);
    entries[i].writable =
        entries[i].wantWrite && FD_ISSET(toSocket(entries[i].socket), &writeSet);
    if (entries[i].readable || entries[i].writable) ++ready;
  }
  return ready;
}

int receive(Socket socket, char* buffer, int capacity) {
  for (;;) {
    const int received = recv(toSocket(socket), buffer, capacity, 0);
    // A sendAll on another thread may have made the socket non-blocking for a moment.
    if (received == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
      waitReady(toSocket(socket), false, 10000);
      continue;
    }
    return received;
  }
}

// Under Wine a thread blocked in send to a peer that reads nothing is woken neither by
// shutdown nor by closesocket. So the socket is non-blocking during the call, and the
// wait for room is a writability wait of about 10 ms between attempts: once the socket
// has been shut down the next attempt fails with WSAESHUTDOWN.
int sendAll(Socket socket, const char* data, int length) {
  const SOCKET s = toSocket(socket);
  if (length < 0 || !setBlocking(s, false)) return -1;
  int sent = 0;
  int failure = 0;
  while (sent < length) {
    const int result = send(s, data + sent, length - sent, 0);
    if (result > 0) {
      sent += result;
      continue;
    }
    if (result == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) {
      failure = WSAGetLastError();
      break;
    }
    waitReady(s, true, 10000);
  }
  (void)setBlocking(s, true);  // a failure here shows up at the next call on the socket
  if (failure != 0) {
    WSASetLastError(failure);
    return -1;
  }
  return sent;
}

bool setNonBlocking(Socket socket) { return setBlocking(toSocket(socket), false); }

int receiveNow(Socket socket, char* buffer, int capacity) {
  const int received = recv(toSocket(socket), buffer, capacity, 0);
  if (received == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : -1;
  return received;
}

int sendNow(Socket socket, const char* data, int length) {
  if (length < 0) return -1;
  const int sent = send(toSocket(socket), data, length, 0);
  if (sent == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
  return sent;
}

Socket createWaker() {
  const SOCKET created = socket(AF_INET, SOCK_DGRAM, 0);
  if (created == INVALID_SOCKET) return 0;
  sockaddr_in self = ipv4Address(0x7F000001, 0);
  int length = sizeof self;
  // Connected to its own address: only its own datagrams reach it.
  if (!setBlocking(created, false) ||
      bind(created, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0 ||
      getsockname(created, reinterpret_cast<sockaddr*>(&self), &length) != 0 ||
      connect(created, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0) {
    closesocket(created);
    return 0;
  }
  return static_cast<Socket>(created);
}

void wake(Socket waker) {
  if (waker != 0) (void)send(toSocket(waker), "w", 1, 0);  // a full waker is readable already
}

void clearWake(Socket waker) {
  char pokes[16];
  while (waker != 0 && recv(toSocket(waker), pokes, sizeof pokes, 0) > 0) {
  }
}

void shutdownBoth(Socket socket) {
  if (socket != 0) (void)shutdown(toSocket(socket), SD_BOTH);  // not examined
}

void closeSocket(Socket socket) {
  if (socket != 0) (void)closesocket(toSocket(socket));  // not examined
}

std::uint16_t localPort(Socket socket) {
  sockaddr_in local{};
  int length = sizeof local;
  if (getsockname(toSocket(socket), reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

}  // namespace platform
