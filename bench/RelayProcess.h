// One relay under test, run as a child process from a command template: {listen} is
// replaced by the port it must listen on, {dest} by the server's port, {delay} by the
// delay in milliseconds each way. Measures the process (and its children) from /proc.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RelayProcess {
 public:
  RelayProcess(const std::string& commandTemplate, std::uint16_t destPort,
               std::uint32_t delayMs);
  // Kills what is left of it (the engine's own stop would wait about 12 s for nothing).
  ~RelayProcess();
  RelayProcess(const RelayProcess&) = delete;
  RelayProcess& operator=(const RelayProcess&) = delete;

  // True once the relay listens on port(); false if it did not within the time-out.
  bool ready() const { return listening; }
  std::uint16_t port() const { return listenPort; }

  // The process and its descendants: CPU seconds used so far (user + system) and the
  // sum of their peak resident sizes in bytes.
  double cpuSeconds() const;
  std::uint64_t peakResidentBytes() const;
  // The last line the relay printed that starts with `prefix`, or "".
  std::string lastLine(const std::string& prefix) const;
  // Waits until the relay prints, from now on, a line equal to `line` (relay_host
  // prints its conversation count each second), at most `timeoutMs`.
  bool waitForLine(const std::string& line, int timeoutMs) const;

 private:
  std::vector<pid_t> processes() const;
  void readOutput(int fd);

  pid_t pid = -1;
  int inputPipe = -1;  // the relay's stdin: closing it asks relay_host to stop
  std::uint16_t listenPort = 0;
  bool listening = false;
  std::thread reader;
  mutable std::mutex linesMutex;
  std::vector<std::string> lines;
};
