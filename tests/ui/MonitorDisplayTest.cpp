// The monitor's cell texts, rates and status-picture sequence, case by case.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/MonitorDisplay.h"

namespace {

// DirectionControls lists the type, delay, jitter and loss. Unsigned values print as signed, so
// 4294967295 shows as -1. The jitter is appended for every type except Static, including an
// unknown 7.
TEST(MonitorDisplayTest, ControlsPrintSignedWithJitterOnlyWhenVariable) {
  const struct {
    DirectionControls direction;
    const wchar_t* delay;
    const wchar_t* loss;
  } cases[] = {
      {{Static, 100, 20, 5}, L"100", L"5%"},
      {{Variable, 100, 20, 0}, L"100 +/- 20", L"0%"},
      {{Static, 4294967295u, 0, 4294967295u}, L"-1", L"-1%"},
      {{Variable, 0, 4294967295u, 25}, L"0 +/- -1", L"25%"},
      {{7, 30, 10, 1}, L"30 +/- 10", L"1%"},  // any type but Static shows the jitter
  };
  // DelayText and LossText are checked for every case.
  for (const auto& c : cases) {
    EXPECT_EQ(DelayText(c.direction), std::wstring(c.delay));
    EXPECT_EQ(LossText(c.direction), std::wstring(c.loss));
  }
  EXPECT_STREQ(StateText(true), L"Up");
  EXPECT_STREQ(StateText(false), L"Down");
}

// The expected texts follow whole kB = increase / 1024 and hundredths = remainder * 100 / 1024,
// cut down. For 1035 that gives 1 kB, remainder 11, and 1100 / 1024 = 1, so "1.01". For 1034, 1000
// / 1024 = 0, so "1.00". The largest 64-bit value still prints without overflow.
TEST(MonitorDisplayTest, BandwidthInKilobytesWithHundredthsRoundedDown) {
  const struct {
    std::uint64_t increase;
    const wchar_t* text;
  } cases[] = {
      {0, L"0.00 kB/s"},          {100, L"0.09 kB/s"},
      {1023, L"0.99 kB/s"},       {1024, L"1.00 kB/s"},
      {1536, L"1.50 kB/s"},       {1048576, L"1024.00 kB/s"},
      {1034, L"1.00 kB/s"},       {1035, L"1.01 kB/s"},
      {0xFFFFFFFFFFFFFFFFu, L"18014398509481983.99 kB/s"},
  };
  // The increase is streamed after a failure so the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(BandwidthText(c.increase), std::wstring(c.text)) << c.increase;
}

// Byte counters are offset by base and packet counters by base / 100. For base 10240 that gives
// bytes 11240, 10440 and 13312 and packets 112, 104 and 132; base 0 gives 1000, 200, 3072 and 10,
// 2, 30.
ChannelInfo Side(std::uint64_t base) {
  ChannelInfo side;
  side.bytesReceived = base + 1000;
  side.bytesDropped = base + 200;
  side.bytesSent = base + 3072;
  side.packetsReceived = base / 100 + 10;
  side.packetsDropped = base / 100 + 2;
  side.packetsSent = base / 100 + 30;
  return side;
}

// Bytes mode prints totals. Bandwidth subtracts the previous tick, e.g. 11240 - 1000 = 10240,
// which prints "10.00 kB/s". Packets mode gives 112 - 10 = 102. A null previous counts from zero,
// and mode -1 falls back to totals.
TEST(MonitorDisplayTest, CounterCellsPerModeFromThePreviousTickOrFromZero) {
  const ChannelInfo now = Side(10240);
  const ChannelInfo before = Side(0);
  const struct {
    std::int32_t mode;
    Counter counter;
    const ChannelInfo* previous;
    const wchar_t* text;
  } cases[] = {
      {Bytes, Counter::Received, &before, L"11240"},  // totals, whatever came before
      {Bytes, Counter::Dropped, nullptr, L"10440"},
      {Bytes, Counter::Sent, &before, L"13312"},
      {Bandwidth, Counter::Received, &before, L"10.00 kB/s"},
      {Bandwidth, Counter::Dropped, &before, L"10.00 kB/s"},
      {Bandwidth, Counter::Sent, nullptr, L"13.00 kB/s"},  // a new row: the whole counter
      {PacketsPerSecond, Counter::Received, &before, L"102 pkts/s"},
      {PacketsPerSecond, Counter::Dropped, nullptr, L"104 pkts/s"},
      {PacketsPerSecond, Counter::Sent, &before, L"102 pkts/s"},
      {-1, Counter::Sent, &before, L"13312"},  // no radio button checked
  };
  // The reversed call after this loop gives 30 - 132 for sent packets, which wraps to 2^64 - 102.
  for (const auto& c : cases) {
    EXPECT_EQ(CounterText(c.mode, c.counter, now, c.previous), std::wstring(c.text))
        << "mode " << c.mode << ", counter " << int(c.counter);
  }
  // A counter that went back (a reused slot) wraps as an unsigned difference.
  EXPECT_EQ(CounterText(PacketsPerSecond, Counter::Sent, before, &now), L"18446744073709551514 pkts/s");
}

// With no conversations, frame 1 goes to 2 and any other frame goes to 1. With a positive count,
// frames 4 to 6 advance by one, while 7 and anything outside 4..7 return to 4.
TEST(MonitorDisplayTest, StatusPictureRunsFourToSevenWithConversationsAndOneTwoWithout) {
  const struct {
    std::int32_t frame;
    std::int32_t count;
    std::int32_t next;
  } cases[] = {
      {1, 0, 2}, {2, 0, 1}, {0, 0, 1}, {4, 0, 1}, {7, 0, 1},  // without conversations
      {1, 1, 4}, {2, 3, 4}, {0, 1, 4}, {3, 1, 4},             // entering the flow
      {4, 1, 5}, {5, 2, 6}, {6, 1, 7}, {7, 64, 4}, {8, 1, 4},  // and running through it
  };
  // The frame and count are printed with a failure so the failing case can be identified.
  for (const auto& c : cases) {
    EXPECT_EQ(NextStatusFrame(c.frame, c.count), c.next) << c.frame << " with " << c.count;
  }
}

}  // namespace
