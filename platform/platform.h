// The engine's few operating-system calls: clock, sleeps, the table lock, threads and
// sockets. Win32 (what ships) and POSIX (native checks and benchmarks) implement it.
#pragma once

#include <cstdint>

namespace platform {

// ---- time ----------------------------------------------------------------------------

// System time in 100 ns units since 1601-01-01 (the FILETIME epoch), fine-grained.
std::uint64_t systemTime100ns();
void sleepMs(std::uint32_t milliseconds);
// While the engine runs, waits and sleeps end within about a millisecond of their time
// (Windows: a 1 ms timer period instead of 15.6 ms). Each request is balanced by one
// release; nothing to do where timers are fine-grained already.
void requestFineTimer();
void releaseFineTimer();

// ---- lock ----------------------------------------------------------------------------

// A binary semaphore: one holder at a time, a taker waits, not recursive, and the
// holder may release it from any thread. 0 is "no lock".
using Lock = std::uintptr_t;
Lock createLock();  // free; 0 on failure
void takeLock(Lock lock);
void releaseLock(Lock lock);
void closeLock(Lock lock);

// ---- threads -------------------------------------------------------------------------

// A thread handle. 0 means none; the engine also stores -1 where a start failed.
using ThreadHandle = std::intptr_t;
using ThreadEntry = std::uint32_t (*)(void* argument);

// Starts entry(argument) at once. Returns its handle (0 on failure) and its id.
ThreadHandle createThread(ThreadEntry entry, void* argument, std::uint32_t* threadId);
// A second handle to the same thread (0 on failure); each handle is closed on its own.
ThreadHandle duplicateThreadHandle(ThreadHandle thread);
void waitForThread(ThreadHandle thread);
void closeThreadHandle(ThreadHandle thread);

// ---- sockets -------------------------------------------------------------------------

// A socket. 0 means none on every platform (the engine's tables rely on it).
using Socket = std::uintptr_t;

// Error codes are Winsock's numbers; POSIX errors are mapped onto them.
constexpr int kErrorInvalidArgument = 10022;  // WSAEINVAL
constexpr int kErrorNotInitialised = 10093;   // WSANOTINITIALISED

bool startSockets();  // Winsock 1.1 for this thread's user; true on POSIX
void cleanupSockets();

Socket createTcpSocket();  // IPv4 stream socket; 0 on failure
// Port numbers are host order; only the low 16 bits of an int reach the socket.
// Binds to one IPv4 address (first octet in bits 31-24), e.g. 127.0.0.1 for tests.
bool bindAddress(Socket socket, std::uint32_t address, std::uint16_t port);
// All local IPv4 addresses (INADDR_ANY is 0 on every platform).
inline bool bindAnyAddress(Socket socket, std::uint16_t port) {
  return bindAddress(socket, 0, port);
}
bool listenOn(Socket socket, int backlog);
// Blocks until a client arrives or the socket is closed. Returns 0 on failure.
// The client's IPv4 address (first octet in bits 31-24) and port in host order.
Socket acceptClient(Socket listener, std::uint32_t* address, std::uint16_t* port);
bool connectTo(Socket socket, std::uint32_t address, std::uint16_t port);
void setNoDelay(Socket socket);
// One socket's part in a readiness wait: what to wait for, and what the wait found.
struct Readiness {
  Socket socket = 0;       // 0: left out
  bool wantRead = false;   // data, the peer's close, or a failure
  bool wantWrite = false;  // room to send, or a failure
  bool readable = false;   // found (only where wanted)
  bool writable = false;
};
// Waits up to `microseconds` (no limit when negative) until an entry is ready in a way it
// asked for (at most four entries). Returns the number of ready entries (0 when none is) with their flags set,
// or -1 on failure with the code in *error. With nothing asked for it only lets the time
// pass (and fails with 10022 when that time has no limit).
int waitForSockets(Readiness* entries, int count, long microseconds, int* error);
// Waits for `first` or `second` (0 to leave out) to be readable, closed by the peer or
// failed: 1 when one is, 0 when none is, -1 on failure (10022 also when both are 0).
inline int waitReadable(Socket first, Socket second, long microseconds, int* error) {
  if (first == 0 && second == 0) {  // as Winsock's select refuses empty sets
    if (error != nullptr) *error = kErrorInvalidArgument;
    return -1;
  }
  Readiness entries[2];
  entries[0].socket = first;
  entries[0].wantRead = true;
  entries[1].socket = second;
  entries[1].wantRead = true;
  const int ready = waitForSockets(entries, 2, microseconds, error);
  return ready > 0 ? 1 : ready;
}
// Receives at most `capacity` bytes, waiting for some: the count, 0 when the peer
// closed, <0 on failure.
int receive(Socket socket, char* buffer, int capacity);
// Sends every byte or fails: the count sent, or -1. Never raises a signal, and
// returns (fails) once the socket has been shut down, even while the peer reads nothing.
int sendAll(Socket socket, const char* data, int length);
// A socket that stays non-blocking for the rest of its life (a relay's): its calls never
// wait, and a mode switch per call is no longer needed. False on failure.
bool setNonBlocking(Socket socket);
// On a non-blocking socket: what arrived (at most `capacity` bytes), 0 when the peer
// closed, kWouldBlock when nothing is there yet, -1 on failure.
constexpr int kWouldBlock = -2;
int receiveNow(Socket socket, char* buffer, int capacity);
// On a non-blocking socket: the bytes the socket took now (0 when it has no room), or
// -1 on failure. Never raises a signal.
int sendNow(Socket socket, const char* data, int length);
// A socket that lets any thread end a readiness wait that watches it for reading: a
// loopback datagram socket that sends to itself. 0 on failure; closed with closeSocket.
Socket createWaker();
// Any thread: makes the waker readable. Never blocks.
void wake(Socket waker);
// The waiting thread: takes what has arrived, so that the waker is quiet again.
void clearWake(Socket waker);
// Both do nothing for 0. Closing also wakes a thread blocked in accept on the socket.
void shutdownBoth(Socket socket);
void closeSocket(Socket socket);

// The local port a bound socket listens on (tests bind to port 0).
std::uint16_t localPort(Socket socket);

// The error of this thread's last failed socket call, as Winsock numbers it
// (10048 address in use, 10013 access denied).
int lastSocketError();

}  // namespace platform
