// The benchmark's echo server and checking sink.
#include "bench/TestServers.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "bench/Net.h"
#include "bench/Pattern.h"

namespace {

// Connections still open, so that the server's end can wake their threads.
std::mutex openMutex;
// Shared by every TestServer in the process and guarded by openMutex.
std::set<int> openConnections;

void track(int fd) {
  std::lock_guard<std::mutex> hold(openMutex);
  openConnections.insert(fd);
}

// The descriptor is removed before close, so the destructor never shuts down a number that close
// has freed and a new socket may have reused.
void untrackAndClose(int fd) {
  {
    std::lock_guard<std::mutex> hold(openMutex);
    openConnections.erase(fd);
  }
  close(fd);
}

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

// The acceptor starts only if listening succeeded; ok() reports that.
TestServer::TestServer(Kind serverKind) : kind(serverKind) {
  listener = net::listenLoopback(&listenPort);
  if (listener >= 0) acceptor = std::thread([this] { acceptLoop(); });
}

TestServer::~TestServer() {
  // This is set before the shutdown, so an accept that fails because of it sees the flag and
  // leaves the loop.
  stopping = true;
  if (listener >= 0) {
    shutdown(listener, SHUT_RDWR);  // wakes the blocked accept
    acceptor.join();
    close(listener);
  }
  {
    std::lock_guard<std::mutex> hold(openMutex);
    for (int fd : openConnections) shutdown(fd, SHUT_RDWR);
  }
  // Detached connection threads use this object, so it waits for them, up to 500 × 10 ms = 5 s.
  for (int i = 0; i < 500 && liveConnections.load() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TestServer::acceptLoop() {
  while (!stopping) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping) break;
      // Any other accept failure is retried after 1 ms.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    net::setNoDelay(fd);
    track(fd);
    ++liveConnections;
    ++acceptedConnections;
    // Detached; liveConnections is the destructor's only way to know when these threads have
    // ended.
    std::thread([this, fd] {
      if (kind == Kind::Echo) echo(fd); else sink(fd);
      untrackAndClose(fd);
      --liveConnections;
    }).detach();
  }
}

void TestServer::echo(int fd) {
  std::vector<char> buffer(kChunk);
  for (;;) {
    const ssize_t received = recv(fd, buffer.data(), buffer.size(), 0);
    if (received <= 0) return;
    if (!net::sendAll(fd, buffer.data(), static_cast<std::size_t>(received))) return;
  }
}

void TestServer::sink(int fd) {
  std::uint64_t header[3];
  // A short header or a wrong magic drops the connection without an answer.
  if (!net::receiveExact(fd, header, sizeof header) || header[0] != kSinkMagic) return;
  const std::uint64_t seed = header[1], length = header[2];
  if (!net::sendAll(fd, &kSinkReady, sizeof kSinkReady)) return;

  std::vector<unsigned char> received(kChunk), expected(kChunk);
  std::uint64_t offset = 0, firstBad = 0;  // firstBad: offset + 1 of the first mismatch
  while (offset < length) {
    // The read is capped so the sink never takes more than `length` bytes of the stream.
    const std::size_t want = static_cast<std::size_t>(
        length - offset < kChunk ? length - offset : kChunk);
    const ssize_t got = recv(fd, received.data(), want, 0);
    if (got <= 0) break;
    const std::size_t count = static_cast<std::size_t>(got);
    // After the first mismatch, later chunks are only counted, not compared.
    if (firstBad == 0) {
      pattern::fill(seed, offset, expected.data(), count);
      if (std::memcmp(received.data(), expected.data(), count) != 0) {
        std::size_t i = 0;
        while (received[i] == expected[i]) ++i;
        // For example, a mismatch at index 3 of the chunk at offset 65536 stores 65540.
        firstBad = offset + i + 1;
      }
    }
    offset += count;
  }
  // Sent even when the stream broke off early; an offset below length tells the client so.
  const std::uint64_t answer[2] = {offset, firstBad};
  (void)net::sendAll(fd, answer, sizeof answer);  // the client may be gone; nothing to do then
  char drain[256];
  // Reads until the client closes, so the sink's end stays open while the client reads the answer.
  while (recv(fd, drain, sizeof drain, 0) > 0) {
  }
}
