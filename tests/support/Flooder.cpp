// The flooding client: 64 KiB blocks until a send fails.
#include "tests/support/Flooder.h"

#include <string>

#include "tests/support/SocketTestHelpers.h"

namespace testsupport {

// thread_ is declared after sent_, so the counter exists before the thread adds to it; only whole
// 64 KiB blocks are counted.
Flooder::Flooder(platform::Socket socket)
    : thread_([this, socket] {
        const std::string block(65536, 'f');
        while (platform::sendAll(socket, block.data(), int(block.size())) > 0)
          sent_ += block.size();
      }) {}

Flooder::~Flooder() {
  if (thread_.joinable()) thread_.join();
}

bool Flooder::waitUntilStalled() {
  std::uint64_t seen = 0;
  return waitUntil([&] {
    const std::uint64_t now = sent_;
    // Stalled when the count is positive and unchanged across two checks 200 ms apart; the first
    // check never passes, since seen starts at 0.
    const bool stalled = now > 0 && now == seen;
    seen = now;
    platform::sleepMs(200);
    return stalled;
  });
}

}  // namespace testsupport
