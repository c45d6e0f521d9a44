// The benchmark's workloads: streams checked at the sink, timed echoes, floods, idlers.
#include "bench/Workloads.h"

#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <latch>
#include <mutex>
#include <thread>

#include "bench/Net.h"
#include "bench/Pattern.h"
#include "bench/TestServers.h"

namespace {

constexpr int kTimeoutSeconds = 60;  // any one blocking call; a relay that stalls longer has failed
// Size of each send in a stream; pattern::fill fills each chunk at any offset, so chunks need not
// line up with the sink's reads.
constexpr std::size_t kSendChunk = 256 * 1024;

// One echo record: sequence number and send time; the rest pads it to 32 bytes.
struct EchoRecord {
  // Four 8-byte fields, 32 bytes in all; the echo server returns the record unchanged.
  std::uint64_t sequence;
  std::int64_t sentNs;
  std::uint64_t padding[2];
};

// Keeps only the first failure reported from any thread; later ones are dropped.
class FailureNote {
 public:
  void add(const std::string& text) {
    std::lock_guard<std::mutex> hold(mutex);
    if (first.empty()) first = text;
  }
  std::string text() {
    std::lock_guard<std::mutex> hold(mutex);
    return first;
  }

 private:
  std::mutex mutex;
  std::string first;
};

// An absolute deadline keeps lateness from adding up across sleeps; an interrupted sleep is
// restarted. For example, 2500000000 ns becomes {2, 500000000}.
void sleepUntil(std::int64_t monotonicNs) {
  const timespec at{static_cast<time_t>(monotonicNs / 1000000000),
                    static_cast<long>(monotonicNs % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

// Each conversation index gets its own seed, so the sink checks every stream against its own
// bytes.
std::uint64_t seedOf(std::size_t conversation) { return 0x5EED0000u + conversation; }

// Returns the round trip in microseconds, or -1 when sending or receiving fails or a different
// sequence comes back.
double echoOnce(int fd, std::uint64_t sequence) {
  EchoRecord record{sequence, 0, {0, 0}}, back{};
  const std::int64_t start = net::nowNs();
  if (!net::sendAll(fd, &record, sizeof record) || !net::receiveExact(fd, &back, sizeof back) ||
      back.sequence != sequence)
    return -1;
  return static_cast<double>(net::nowNs() - start) / 1000.0;
}

// Polls `condition` every millisecond for at most kTimeoutSeconds.
template <class Condition>
bool waitUntil(Condition condition) {
  // Up to 60000 polls; each sleep lasts at least 1 ms, so the real wait can be longer. One last
  // check follows the loop.
  for (int waited = 0; waited < kTimeoutSeconds * 1000; ++waited) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

// Connects `conversations` clients through the relay and checks each with one echo,
// sent on all before any answer is awaited (a long delay then costs one round trip,
// not one per conversation). On failure the note says which, and none is returned.
std::vector<int> connectAll(std::uint16_t relayPort, const TestServer& echo, int conversations,
                            FailureNote* failure) {
  std::vector<int> fds;
  for (int c = 0; c < conversations; ++c) {
    // Taken before connecting, so a rise in the echo server's accept count shows that the relay
    // opened its onward connection for this client.
    const int reached = echo.accepted();
    const int fd = net::connectLoopback(relayPort, kTimeoutSeconds);
    const EchoRecord record{static_cast<std::uint64_t>(c), 0, {0, 0}};
    if (fd < 0 || !net::sendAll(fd, &record, sizeof record) ||
        !waitUntil([&] { return echo.accepted() > reached; })) {
      failure->add("conversation " + std::to_string(c) + " could not connect");
      if (fd >= 0) close(fd);
      break;
    }
    fds.push_back(fd);
  }
  // Answers are collected only after every client connected; the loop stops at the first failure.
  for (std::size_t c = 0; c < fds.size() && failure->text().empty(); ++c) {
    EchoRecord back{};
    if (!net::receiveExact(fds[c], &back, sizeof back) || back.sequence != c)
      failure->add("conversation " + std::to_string(c) + " was not relayed");
  }
  // On any failure every opened descriptor is closed, so callers get all conversations or none.
  if (!failure->text().empty()) {
    for (int fd : fds) close(fd);
    fds.clear();
  }
  return fds;
}

}  // namespace

// The samples are taken by copy, so sorting leaves the caller's vector alone; empty input gives
// NaN.
double percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return std::nan("");
  std::sort(samples.begin(), samples.end());
  // Nearest rank: with 10 samples and p = 0.9 the rank is 9, giving sorted[8]; p = 0 gives rank 0,
  // clamped to the smallest sample.
  const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(samples.size())));
  return samples[rank == 0 ? 0 : rank - 1];
}

StreamResult streamToSink(std::uint16_t relayPort, int conversations, std::uint64_t bytesEach) {
  FailureNote failure;
  // Connected end to end (the sink has the header) one after the other; -1 where not.
  std::vector<int> fds;
  for (int c = 0; c < conversations; ++c) {
    const int fd = net::connectLoopback(relayPort, kTimeoutSeconds);
    std::uint64_t ready = 0;
    const std::uint64_t header[3] = {kSinkMagic, seedOf(c), bytesEach};
    if (fd < 0 || !net::sendAll(fd, header, sizeof header) ||
        !net::receiveExact(fd, &ready, sizeof ready) || ready != kSinkReady) {
      failure.add("conversation " + std::to_string(c) + " did not reach the sink");
      if (fd >= 0) close(fd);
      break;
    }
    fds.push_back(fd);
  }

  // Throughput spans from the earliest start to the latest end across all threads, kept by
  // compare-exchange loops.
  std::atomic<std::int64_t> firstStart{INT64_MAX}, lastEnd{0};
  std::vector<std::thread> clients;
  // If any conversation failed to connect, none streams; the ones that did connect are closed
  // further down.
  const bool allConnected = failure.text().empty();
  std::latch started(static_cast<std::ptrdiff_t>(fds.size()));
  for (std::size_t c = 0; allConnected && c < fds.size(); ++c) {
    clients.emplace_back([&, c, fd = fds[c]] {
      // The latch counts every descriptor, so no thread starts sending until all threads exist.
      started.arrive_and_wait();  // everyone starts together
      const std::int64_t start = net::nowNs();
      std::int64_t earliest = firstStart.load();
      // On failure compare_exchange_weak reloads `earliest`; the loop ends once this start is no
      // longer the earliest.
      while (start < earliest && !firstStart.compare_exchange_weak(earliest, start)) {
      }
      std::vector<unsigned char> chunk(kSendChunk);
      bool sent = true;
      for (std::uint64_t offset = 0; sent && offset < bytesEach;) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kSendChunk, bytesEach - offset));
        pattern::fill(seedOf(c), offset, chunk.data(), length);
        sent = net::sendAll(fd, chunk.data(), length);
        offset += length;
      }
      std::uint64_t answer[2] = {0, 0};
      // A broken send skips the answer; otherwise the count and the first bad offset + 1 decide
      // success.
      if (!sent || !net::receiveExact(fd, answer, sizeof answer)) {
        failure.add("conversation " + std::to_string(c) + " broke off");
      } else if (answer[0] != bytesEach || answer[1] != 0) {
        failure.add("conversation " + std::to_string(c) + ": sink got " + std::to_string(answer[0]) +
                    " bytes, first wrong at " + std::to_string(answer[1] - 1));
      }
      const std::int64_t end = net::nowNs();
      std::int64_t latest = lastEnd.load();
      while (end > latest && !lastEnd.compare_exchange_weak(latest, end)) {
      }
    });
  }
  for (std::thread& client : clients) client.join();
  for (int fd : fds) close(fd);
  StreamResult result;
  result.failure = failure.text();
  // For example, 4 conversations of 256 MiB in 2 s give 1024 MiB / 2 = 512 MiB/s. Any failure
  // leaves the figure at 0.
  const double seconds = static_cast<double>(lastEnd.load() - firstStart.load()) / 1e9;
  if (result.failure.empty() && seconds > 0)
    result.mibPerSecond = static_cast<double>(bytesEach) * conversations / (1024.0 * 1024.0) / seconds;
  return result;
}

LatencyResult timedEchoes(std::uint16_t relayPort, int count, int spacingMs, double expectedMs) {
  LatencyResult result;
  const int fd = net::connectLoopback(relayPort, kTimeoutSeconds);
  // A first echo (not counted) waits for the relay to admit the conversation.
  if (fd < 0 || echoOnce(fd, ~0ull) < 0) {
    result.failure = "no echo through the relay";
    if (fd >= 0) close(fd);
    return result;
  }
  std::atomic<bool> sendFailed{false};
  // Sends follow a fixed schedule set from the first send and do not wait for replies, so a slow
  // echo does not delay the sends after it. With spacingMs 10, sends go at 0, 10, 20 ms.
  std::thread sender([&] {
    const std::int64_t start = net::nowNs();
    for (int i = 0; i < count; ++i) {
      // The cast comes before the multiplications, so they are done in 64 bits.
      sleepUntil(start + static_cast<std::int64_t>(i) * spacingMs * 1000000);
      // The send time travels in the record, so each sample is timed from the copy that comes
      // back.
      EchoRecord record{static_cast<std::uint64_t>(i), net::nowNs(), {0, 0}};
      if (!net::sendAll(fd, &record, sizeof record)) {
        sendFailed = true;
        return;
      }
    }
  });
  for (int i = 0; i < count; ++i) {
    EchoRecord back{};
    if (!net::receiveExact(fd, &back, sizeof back)) {
      result.failure = "echo " + std::to_string(i) + " did not come back";
      // The shutdown makes the sender's next send fail, so the join below does not wait out its
      // schedule.
      shutdown(fd, SHUT_RDWR);  // ends the sender too
      break;
    }
    if (back.sequence != static_cast<std::uint64_t>(i)) {
      result.failure = "echo " + std::to_string(i) + " came back out of order or changed";
      shutdown(fd, SHUT_RDWR);
      break;
    }
    // For example, 205.3 ms measured with expectedMs 200 gives a sample of 5.3.
    result.samplesMs.push_back(static_cast<double>(net::nowNs() - back.sentNs) / 1e6 - expectedMs);
  }
  sender.join();
  // A send failure is reported only when no receive failure was recorded first.
  if (result.failure.empty() && sendFailed) result.failure = "sending failed";
  close(fd);
  return result;
}

OverheadResult pairedEchoes(std::uint16_t echoPort, std::uint16_t relayPort, int pairs) {
  OverheadResult result;
  const int direct = net::connectLoopback(echoPort, kTimeoutSeconds);
  const int relayed = net::connectLoopback(relayPort, kTimeoutSeconds);
  bool ok = direct >= 0 && relayed >= 0;
  for (int i = 0; ok && i < 200; ++i)  // warm both paths up; not counted
    ok = echoOnce(direct, i) >= 0 && echoOnce(relayed, i) >= 0;
  for (int i = 0; ok && i < pairs; ++i) {
    // Starting at 1000 keeps these sequences apart from the warm-up ones, 0 to 199.
    const std::uint64_t sequence = 1000 + static_cast<std::uint64_t>(i);
    // Alternate which path goes first, so neither gains from the other's warm cache.
    double d, r;
    if (i % 2 == 0) d = echoOnce(direct, sequence), r = echoOnce(relayed, sequence);
    else r = echoOnce(relayed, sequence), d = echoOnce(direct, sequence);
    ok = d >= 0 && r >= 0;
    if (!ok) break;
    result.directUs.push_back(d);
    result.relayedUs.push_back(r);
    // Each difference pairs two echoes taken back to back, so drift over the run affects both
    // sides alike.
    result.differencesUs.push_back(r - d);
  }
  if (!ok) result.failure = "an echo failed";
  if (direct >= 0) close(direct);
  if (relayed >= 0) close(relayed);
  return result;
}

std::string floodEchoes(std::uint16_t relayPort, const TestServer& echo, int conversations,
                        int seconds, const std::function<void()>& whileOpen) {
  FailureNote failure;
  std::vector<int> fds = connectAll(relayPort, echo, conversations, &failure);
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  if (failure.text().empty()) {
    for (int fd : fds) {
      net::setTimeouts(fd, 5);  // a send or receive that waits 5 s ends that flood early
      // One writer and one reader per conversation; the reader keeps returned data from backing up
      // behind the writer.
      threads.emplace_back([&, fd] {
        std::vector<char> chunk(64 * 1024, 'x');
        while (!stop && net::sendAll(fd, chunk.data(), chunk.size())) {
        }
      });
      threads.emplace_back([&, fd] {
        std::vector<char> chunk(64 * 1024);
        while (!stop && recv(fd, chunk.data(), chunk.size(), 0) > 0) {
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Runs while the flood threads are still sending.
    whileOpen();
  }
  stop = true;
  // Shutdown wakes any thread blocked in send or recv; descriptors are closed only after every
  // thread has joined, so no thread uses a closed number.
  for (int fd : fds) shutdown(fd, SHUT_RDWR);
  for (std::thread& thread : threads) thread.join();
  for (int fd : fds) close(fd);
  return failure.text();
}

std::string idleEchoes(std::uint16_t relayPort, const TestServer& echo, int conversations,
                       const std::function<void()>& whileOpen) {
  FailureNote failure;
  std::vector<int> fds = connectAll(relayPort, echo, conversations, &failure);
  // whileOpen runs only if every conversation connected; the conversations stay idle while it
  // runs.
  if (failure.text().empty()) whileOpen();
  for (int fd : fds) close(fd);
  return failure.text();
}
