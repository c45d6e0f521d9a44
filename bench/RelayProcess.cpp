// A relay under test as a child process, measured from /proc.
#include "bench/RelayProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bench/Net.h"

namespace {

std::string substitute(std::string text, const std::string& name, const std::string& value) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
    text.replace(at, name.size(), value), at += value.size();
  return text;
}

// Field 4 (ppid), 14 (utime) and 15 (stime) of /proc/<pid>/stat; the name in field 2
// may hold spaces, so parsing starts after its closing parenthesis.
bool readStat(pid_t pid, pid_t* parent, unsigned long long* ticks) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(file, text)) return false;
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  long ppid = 0;
  rest >> field >> ppid;
  for (int i = 5; i <= 13; ++i) rest >> field;
  rest >> utime >> stime;
  *parent = static_cast<pid_t>(ppid);
  *ticks = utime + stime;
  return true;
}

std::uint64_t peakResident(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  return 0;
}

}  // namespace

RelayProcess::RelayProcess(const std::string& commandTemplate, std::uint16_t destPort,
                           std::uint32_t delayMs) {
  listenPort = net::freePort();
  std::string command = substitute(commandTemplate, "{listen}", std::to_string(listenPort));
  command = substitute(command, "{dest}", std::to_string(destPort));
  command = substitute(command, "{delay}", std::to_string(delayMs));

  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]), close(input[1]);
    return;
  }
  pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a load generator that dies takes its relays along
    dup2(input[0], 0);
    dup2(output[1], 1);
    // Relays complain on stderr when the benchmark kills them mid-stream (socat's
    // "connection reset"); that is noise here.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);
    // exec keeps the pid, so the relay (or Wine's loader that becomes the program) is
    // the process measured.
    const std::string line = "exec " + command;
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  inputPipe = input[1];
  if (pid < 0) {
    close(output[0]);
    return;
  }
  reader = std::thread([this, fd = output[0]] { readOutput(fd); });
  // Wine's first start in a fresh prefix can take seconds; a relay that dies early
  // (bad command) ends the wait at once.
  for (int waited = 0; waited < 30000 && !listening; waited += 50) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    listening = net::waitListening(listenPort, 0) != 0;
    if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

RelayProcess::~RelayProcess() {
  if (pid > 0) {
    for (pid_t process : processes()) kill(process, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (inputPipe >= 0) close(inputPipe);
  if (reader.joinable()) reader.join();  // the pipe closes with the last of its writers
}

void RelayProcess::readOutput(int fd) {
  FILE* stream = fdopen(fd, "r");
  if (stream == nullptr) {
    close(fd);
    return;
  }
  char line[256];
  while (std::fgets(line, sizeof line, stream) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::lock_guard<std::mutex> hold(linesMutex);
    lines.push_back(text);
  }
  std::fclose(stream);
}

std::vector<pid_t> RelayProcess::processes() const {
  std::vector<pid_t> found;
  if (pid <= 0) return found;
  found.push_back(pid);
  // Children of children: walk /proc until no new descendant turns up (socat forks one
  // process per connection).
  std::vector<std::pair<pid_t, pid_t>> all;  // pid, parent
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t candidate = static_cast<pid_t>(std::atoi(entry->d_name));
      pid_t parent = 0;
      unsigned long long ticks = 0;
      if (candidate > 0 && readStat(candidate, &parent, &ticks)) all.emplace_back(candidate, parent);
    }
    closedir(proc);
  }
  for (std::size_t i = 0; i < found.size(); ++i)
    for (const auto& [child, parent] : all)
      if (parent == found[i]) found.push_back(child);
  return found;
}

double RelayProcess::cpuSeconds() const {
  unsigned long long total = 0;
  for (pid_t process : processes()) {
    pid_t parent = 0;
    unsigned long long ticks = 0;
    if (readStat(process, &parent, &ticks)) total += ticks;
  }
  return static_cast<double>(total) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::uint64_t RelayProcess::peakResidentBytes() const {
  std::uint64_t total = 0;
  for (pid_t process : processes()) total += peakResident(process);
  return total;
}

std::string RelayProcess::lastLine(const std::string& prefix) const {
  std::lock_guard<std::mutex> hold(linesMutex);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (line->rfind(prefix, 0) == 0) return *line;
  return "";
}

bool RelayProcess::waitForLine(const std::string& wanted, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t seen;
  {
    std::lock_guard<std::mutex> hold(linesMutex);
    seen = lines.size();
  }
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard<std::mutex> hold(linesMutex);
      for (; seen < lines.size(); ++seen)
        if (lines[seen] == wanted) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
