// Runs the relay benchmark's workloads through each relay under test (socat and the
// plain reference relay, the engine built natively, both again under Wine) and prints
// one table with the targets.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/RelayProcess.h"
#include "bench/TestServers.h"
#include "bench/Workloads.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Settings {
  std::uint64_t streamMiB = 256;   // one conversation, one way
  std::uint64_t eachMiB = 4;       // per conversation when 64 stream at once
  // Relays under Wine move a few tens of MiB/s (every socket call is a round trip
  // through wineserver), so they stream this many times less, to keep the run short.
  std::uint64_t wineDivisor = 8;
  std::uint64_t bulkMiB = 32;      // one stream through a long delay, every relay alike
  int bulkDelayMs = 300;           // each way
  int conversations = 64;
  int echoes = 1000;
  int echoSpacingMs = 10;
  int delayMs = 50;                // each way, Static
  int pairs = 2000;
  int floodSeconds = 4;
  // Long enough that the queues fill even at the engine's slowest receive rate (under
  // Wine a few hundred buffers a second), so the peak shows the worst case.
  int floodDelayMs = 1000;
  int idleSeconds = 10;
  int deadlineSeconds = 900;       // the whole run
  std::string only;                // one workload alone (for profiling), or all
};

// One relay under test and what it measured; absent figures print as "-".
struct Relay {
  std::string name;
  std::string command;
  bool engine;  // else a reference without queues: socat or the plain relay
  bool wine;
  bool judged;  // the targets apply (not for a diagnostic variant)
  std::uint64_t streamBytes, eachBytes;  // the two streaming workloads' sizes
  std::optional<double> throughput, latencyP50, latencyP99, overheadP50, directP50,
      aggregate, bulk, peakMiB, baseMiB, idleCpu;
  std::string dropped;
  std::vector<std::string> failures;
};

// CPU seconds of the wineserver that serves this prefix: under Wine much of a socket
// wait's work happens there, so it belongs to the engine's cost.
double wineserverCpuSeconds() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr) return 0;
  const std::string wanted = std::string("WINEPREFIX=") + prefix;
  double total = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  while (const dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.rfind("wineserver", 0) != 0) continue;
    std::ifstream environ("/proc/" + pid + "/environ");
    std::string variable;
    bool ours = false;
    while (std::getline(environ, variable, '\0')) ours = ours || variable == wanted;
    if (!ours) continue;
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text;
    std::getline(stat, text);
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 13; ++i) rest >> field;
    rest >> utime >> stime;
    total += static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  closedir(proc);
  return total;
}

// Starts the relay towards `destPort`, runs `work` on it and kills it afterwards.
void withRelay(Relay& relay, const char* workload, std::uint16_t destPort, int delayMs,
               const std::function<std::string(RelayProcess&)>& work) {
  const auto start = std::chrono::steady_clock::now();
  std::fprintf(stderr, "  %-16s %-10s", relay.name.c_str(), workload);
  std::string failure;
  {
    RelayProcess process(relay.command, destPort, static_cast<std::uint32_t>(delayMs));
    failure = process.ready() ? work(process) : std::string("the relay did not start listening");
  }
  // Wine 8's wineserver can stay busy (a whole core) once a relay is killed in the middle
  // of a flood; a fresh one for the prefix keeps that out of the figures that follow. The
  // prefix's services start here too, holding no relay's output open.
  if (relay.wine && std::system("wineserver -k; wineserver -w; "
                                "wineserver -p >/dev/null 2>&1 </dev/null; "
                                "wine cmd /c exit >/dev/null 2>&1 </dev/null") != 0)
    failure += failure.empty() ? "wineserver did not restart" : "";
  if (!failure.empty()) relay.failures.push_back(std::string(workload) + ": " + failure);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, " %5.1f s%s\n", took.count(), failure.empty() ? "" : " (failed)");
}

// The client and sink alone, with no relay between them: the ceiling of the figures.
double directThroughput = 0;

struct Servers {
  TestServer echo{TestServer::Kind::Echo};
  TestServer sink{TestServer::Kind::Sink};
};

void measureThroughput(std::vector<Relay>& relays, const Settings& s, Servers& servers) {
  std::fprintf(stderr, "one conversation, %llu MiB one way\n", (unsigned long long)s.streamMiB);
  std::fprintf(stderr, "  %-16s throughput\n", "direct");
  directThroughput = streamToSink(servers.sink.port(), 1, s.streamMiB * 1024 * 1024).mibPerSecond;
  for (Relay& r : relays)
    withRelay(r, "throughput", servers.sink.port(), 0, [&](RelayProcess& p) {
      const StreamResult result = streamToSink(p.port(), 1, r.streamBytes);
      if (result.failure.empty()) r.throughput = result.mibPerSecond;
      return result.failure;
    });
}

void measureLatency(std::vector<Relay>& relays, const Settings& s, Servers& servers) {
  std::fprintf(stderr, "%d echoes at %d ms each way\n", s.echoes, s.delayMs);
  for (Relay& r : relays) {
    if (!r.engine) continue;  // a reference has no delay to measure against
    withRelay(r, "latency", servers.echo.port(), s.delayMs, [&](RelayProcess& p) {
      const LatencyResult result = timedEchoes(p.port(), s.echoes, s.echoSpacingMs, 2.0 * s.delayMs);
      if (result.failure.empty()) {
        r.latencyP50 = percentile(result.samplesMs, 0.50);
        r.latencyP99 = percentile(result.samplesMs, 0.99);
      }
      return result.failure;
    });
  }
}

void measureOverhead(std::vector<Relay>& relays, const Settings& s, Servers& servers) {
  std::fprintf(stderr, "%d paired echoes at 0 ms\n", s.pairs);
  for (Relay& r : relays)
    withRelay(r, "overhead", servers.echo.port(), 0, [&](RelayProcess& p) {
      const OverheadResult result = pairedEchoes(servers.echo.port(), p.port(), s.pairs);
      if (result.failure.empty()) {
        r.overheadP50 = percentile(result.differencesUs, 0.50);
        r.directP50 = percentile(result.directUs, 0.50);
      }
      return result.failure;
    });
}

void measureStreams(std::vector<Relay>& relays, const Settings& s, Servers& servers) {
  std::fprintf(stderr, "%d conversations, %llu MiB each\n", s.conversations,
               (unsigned long long)s.eachMiB);
  for (Relay& r : relays)
    withRelay(r, "streams", servers.sink.port(), 0, [&](RelayProcess& p) {
      const StreamResult result = streamToSink(p.port(), s.conversations, r.eachBytes);
      if (result.failure.empty()) r.aggregate = result.mibPerSecond;
      return result.failure;
    });
}

// A stream faster than the queue's window (256 buffers of 4 KiB per delay): the relay must
// hold the sender back rather than lose bytes, and run close to the window's limit.
void measureBulk(std::vector<Relay>& relays, const Settings& s, Servers& servers) {
  std::fprintf(stderr, "one conversation, %llu MiB at %d ms each way\n",
               (unsigned long long)s.bulkMiB, s.bulkDelayMs);
  for (Relay& r : relays) {
    if (!r.engine) continue;
    withRelay(r, "bulk", servers.sink.port(), s.bulkDelayMs, [&](RelayProcess& p) {
      const StreamResult result = streamToSink(p.port(), 1, s.bulkMiB * 1024 * 1024);
      if (result.failure.empty()) r.bulk = result.mibPerSecond;
      return result.failure;
    });
  }
}

void measureMemory(std::vector<Relay>& relays, const Settings& s, Servers& servers) {
  std::fprintf(stderr, "%d conversations flooding at %d ms for %d s\n", s.conversations,
               s.floodDelayMs, s.floodSeconds);
  for (Relay& r : relays)
    withRelay(r, "memory", servers.echo.port(), s.floodDelayMs, [&](RelayProcess& p) {
      r.baseMiB = static_cast<double>(p.peakResidentBytes()) / kMiB;
      return floodEchoes(p.port(), servers.echo, s.conversations, s.floodSeconds, [&] {
        r.peakMiB = static_cast<double>(p.peakResidentBytes()) / kMiB;
        r.dropped = p.lastLine("count");
      });
    });
}

void measureIdle(std::vector<Relay>& relays, const Settings& s, Servers& servers) {
  std::fprintf(stderr, "%d idle conversations for %d s\n", s.conversations, s.idleSeconds);
  for (Relay& r : relays)
    withRelay(r, "idle", servers.echo.port(), 0, [&](RelayProcess& p) {
      return idleEchoes(p.port(), servers.echo, s.conversations, [&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));  // let admissions settle
        const double before = p.cpuSeconds() + (r.wine ? wineserverCpuSeconds() : 0);
        std::this_thread::sleep_for(std::chrono::seconds(s.idleSeconds));
        const double after = p.cpuSeconds() + (r.wine ? wineserverCpuSeconds() : 0);
        r.idleCpu = (after - before) / s.conversations;
      });
    });
}

void runAll(std::vector<Relay>& relays, const Settings& s) {
  Servers servers;
  if (!servers.echo.ok() || !servers.sink.ok()) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
    std::exit(2);
  }
  using Workload = void (*)(std::vector<Relay>&, const Settings&, Servers&);
  const std::pair<const char*, Workload> workloads[] = {
      {"throughput", measureThroughput}, {"latency", measureLatency},
      {"overhead", measureOverhead},     {"streams", measureStreams},
      {"bulk", measureBulk},             {"memory", measureMemory},
      {"idle", measureIdle}};
  for (const auto& [name, measure] : workloads)
    if (s.only.empty() || s.only == name) measure(relays, s, servers);
}

std::string figure(const std::optional<double>& value, const char* format) {
  if (!value) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

void printTable(const std::vector<Relay>& relays, const Settings& s) {
  // Each engine is measured against the reference on its own platform: natively socat,
  // under Wine the plain relay built for Windows.
  const Relay* socat = nullptr;
  const Relay* plainWine = nullptr;
  for (const Relay& r : relays) {
    if (!r.engine && !r.wine && r.name == "socat") socat = &r;
    if (!r.engine && r.wine) plainWine = &r;
  }
  const auto baseOf = [&](const Relay& r) { return r.wine ? plainWine : socat; };

  struct Row {
    std::string measure, target;
    std::function<std::string(const Relay&)> cell;
  };
  const double memoryBound = 64.0 * 2 * 256 * 4096 / kMiB;  // queued data at most
  const double windowLimit = 256.0 * 4096 / kMiB / (s.bulkDelayMs / 1000.0);
  const auto verdict = [](bool met) { return std::string(met ? " ok" : " MISSED"); };
  const auto ratioText = [](double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, " (%.2fx)", ratio);
    return std::string(text);
  };
  // A rate with its ratio to the platform's reference, and the verdict where judged.
  const auto rateCell = [&](const Relay& r, std::optional<double> Relay::*field, double native,
                            double wine) {
    std::string cell = figure(r.*field, "%.0f");
    const Relay* base = baseOf(r);
    if (r.*field && base != nullptr && base != &r && base->*field) {
      const double ratio = *(r.*field) / *(base->*field);
      cell += ratioText(ratio);
      if (r.judged) cell += verdict(ratio >= (r.wine ? wine : native));
    }
    return cell;
  };
  char text[160];

  std::vector<Row> rows;
  rows.push_back({"1 conversation, one way (MiB/s)", ">= 0.5x socat; Wine >= 0.7x plain",
                  [&](const Relay& r) { return rateCell(r, &Relay::throughput, 0.5, 0.7); }});
  std::snprintf(text, sizeof text, "latency error p50, Static %d ms each way (ms)", s.delayMs);
  rows.push_back({text, "", [&](const Relay& r) { return figure(r.latencyP50, "%.3f"); }});
  rows.push_back({"latency error p99 (ms)", "<= 0.5; Wine <= 2", [&](const Relay& r) {
    std::string cell = figure(r.latencyP99, "%.3f");
    if (r.judged && r.latencyP99) cell += verdict(*r.latencyP99 <= (r.wine ? 2.0 : 0.5));
    return cell;
  }});
  rows.push_back({"round-trip overhead p50 at 0 ms (us)", "<= socat + 20; Wine <= 1.5x plain",
                  [&](const Relay& r) {
    std::string cell = figure(r.overheadP50, "%.1f");
    const Relay* base = baseOf(r);
    if (r.judged && r.overheadP50 && base != nullptr && base->overheadP50)
      cell += verdict(r.wine ? *r.overheadP50 <= 1.5 * *base->overheadP50
                             : *r.overheadP50 <= *base->overheadP50 + 20);
    return cell;
  }});
  rows.push_back({"  (direct round trip p50, us)", "", [&](const Relay& r) { return figure(r.directP50, "%.1f"); }});
  std::snprintf(text, sizeof text, "%d conversations at once, aggregate (MiB/s)", s.conversations);
  rows.push_back({text, ">= 0.8x socat; Wine >= 0.7x plain", [&](const Relay& r) {
    return rateCell(r, &Relay::aggregate, 0.8, 0.7);
  }});
  std::snprintf(text, sizeof text, "bulk %llu MiB at %d ms each way (MiB/s)",
                (unsigned long long)s.bulkMiB, s.bulkDelayMs);
  std::snprintf(text + 80, 80, "intact; >= 0.8x %.2f natively", windowLimit);
  rows.push_back({text, text + 80, [&](const Relay& r) {
    std::string cell = figure(r.bulk, "%.2f");
    if (r.bulk) {
      cell += ratioText(*r.bulk / windowLimit) + " intact";
      if (r.judged && !r.wine) cell += verdict(*r.bulk >= 0.8 * windowLimit);
    }
    return cell;
  }});
  std::snprintf(text, sizeof text, "peak RSS, %d flooding at %d ms (MiB)", s.conversations,
                s.floodDelayMs);
  std::snprintf(text + 80, 80, "native <= %.0f + 16", memoryBound);
  rows.push_back({text, text + 80, [&](const Relay& r) {
    std::string cell = figure(r.peakMiB, "%.1f");
    if (r.judged && !r.wine && r.peakMiB) cell += verdict(*r.peakMiB <= memoryBound + 16);
    return cell;
  }});
  rows.push_back({"  (RSS when listening, MiB)", "", [&](const Relay& r) { return figure(r.baseMiB, "%.1f"); }});
  std::snprintf(text, sizeof text, "CPU s per idle conversation over %d s", s.idleSeconds);
  rows.push_back({text, "<= 0.01; Wine <= 0.02", [&](const Relay& r) {
    std::string cell = figure(r.idleCpu, "%.4f");
    if (r.judged && r.idleCpu) cell += verdict(*r.idleCpu <= (r.wine ? 0.02 : 0.01));
    return cell;
  }});

  std::printf("\n%-46s %-34s", "measure", "target");
  for (const Relay& r : relays) std::printf(" %-19s", r.name.c_str());
  std::printf("\n");
  for (const Row& row : rows) {
    std::printf("%-46s %-34s", row.measure.c_str(), row.target.c_str());
    for (const Relay& r : relays) std::printf(" %-19s", row.cell(r).c_str());
    std::printf("\n");
  }
  for (const Relay& r : relays)
    std::printf("%s streamed %.0f MiB alone and %d x %.2f MiB at once\n", r.name.c_str(),
                static_cast<double>(r.streamBytes) / kMiB, s.conversations,
                static_cast<double>(r.eachBytes) / kMiB);
  std::printf("window limit of the bulk row: 256 x 4 KiB per %d ms = %.2f MiB/s\n",
              s.bulkDelayMs, windowLimit);
  std::printf("client straight to the sink, no relay: %.0f MiB/s\n", directThroughput);
  for (const Relay& r : relays) {
    if (!r.dropped.empty()) std::printf("%s while flooding: %s\n", r.name.c_str(), r.dropped.c_str());
    for (const std::string& failure : r.failures)
      std::printf("FAILED %s: %s\n", r.name.c_str(), failure.c_str());
  }
}

std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

int usage() {
  std::fprintf(stderr,
               "usage: loadgen [--socat CMD] [--plain CMD] [--plain-wine CMD] [--native[=LABEL] CMD]\n"
               "               [--wine[=LABEL] CMD] [--quick] [--only WORKLOAD]\n"
               "  CMD is a command line with {listen}, {dest} and {delay} (ms each way)\n"
               "  WORKLOAD: throughput, latency, overhead, streams, bulk, memory or idle\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  std::vector<Relay> relays;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--quick") {
      settings.streamMiB = 32, settings.eachMiB = 1, settings.echoes = 200, settings.pairs = 300;
      settings.wineDivisor = 4, settings.bulkMiB = 8;
      settings.floodSeconds = 2, settings.idleSeconds = 3;
    } else if (option == "--only" && i + 1 < argc) {
      settings.only = argv[++i];
    } else if (const std::string kind = option.substr(0, option.find('='));
               (kind == "--socat" || kind == "--plain" || kind == "--plain-wine" ||
                kind == "--native" || kind == "--wine") && i + 1 < argc) {
      // --native=LABEL adds a diagnostic variant, shown without verdicts.
      Relay relay;
      relay.name = option.size() > kind.size() ? option.substr(kind.size() + 1) : kind.substr(2);
      relay.command = argv[++i];
      relay.engine = kind == "--native" || kind == "--wine";
      relay.wine = kind == "--wine" || kind == "--plain-wine";
      relay.judged = relay.engine && option == kind;
      relays.push_back(relay);
    } else {
      return usage();
    }
  }
  if (relays.empty()) return usage();
  for (Relay& relay : relays) {
    const std::uint64_t divisor = relay.wine ? settings.wineDivisor : 1;
    relay.streamBytes = settings.streamMiB * 1024 * 1024 / divisor;
    relay.eachBytes = settings.eachMiB * 1024 * 1024 / divisor;
  }

  std::thread([deadline = settings.deadlineSeconds] {
    std::this_thread::sleep_for(std::chrono::seconds(deadline));
    std::fprintf(stderr, "the benchmark ran past %d s; giving up\n", deadline);
    std::_Exit(3);  // relays die with us (parent-death signal)
  }).detach();

  const std::string loadBefore = loadAverage();
  runAll(relays, settings);
  printTable(relays, settings);
  // Other work on the machine moves every figure; say how busy it was.
  std::printf("load average before: %s; after: %s\n", loadBefore.c_str(), loadAverage().c_str());
  for (const Relay& r : relays)
    if (!r.failures.empty()) return 1;
  return 0;
}
