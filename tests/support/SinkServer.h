// A test server that reads and keeps every byte of each connection, or (NeverRead)
// accepts and then reads nothing, so that a peer sending to it fills its buffers. Given
// a reply, it also sends that to each connection while it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/LoopbackServer.h"

namespace testsupport {

class SinkServer : public LoopbackServer {
 public:
  enum class Mode { Read, NeverRead };
  explicit SinkServer(Mode mode = Mode::Read);
  explicit SinkServer(std::string reply);

  // What the index-th connection (from 0) has received so far; empty when none.
  std::string received(std::size_t index) const;
  std::uint64_t totalBytesReceived() const;
};

}  // namespace testsupport
