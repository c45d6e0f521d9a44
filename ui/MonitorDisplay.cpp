// The monitor's cell texts, rates and status-picture sequence.
#include "ui/MonitorDisplay.h"

namespace {

// Pairs the byte and packet figures of one counter, so that CounterText can subtract two ticks
// field by field.
struct CounterValues {
  std::uint64_t bytes;
  std::uint64_t packets;
};

CounterValues valuesOf(Counter counter, const ChannelInfo& side) {
  switch (counter) {
    case Counter::Received: return {side.bytesReceived, side.packetsReceived};
    case Counter::Dropped: return {side.bytesDropped, side.packetsDropped};
    // Sent, and any value cast into Counter beyond its three names, falls through to the sent
    // figures below.
    case Counter::Sent: break;
  }
  return {side.bytesSent, side.packetsSent};
}

}  // namespace

CString DelayText(const DirectionControls& direction) {
  CString text;
  if (direction.delayType == Static) {
    // The cast matches %d, since the variadic Format applies no conversion of its own.
    text.Format(L"%d", static_cast<int>(direction.delayMs));
  } else {
    text.Format(L"%d +/- %d", static_cast<int>(direction.delayMs),
                static_cast<int>(direction.jitterMs));
  }
  return text;
}

CString LossText(const DirectionControls& direction) {
  CString text;
  text.Format(L"%d%%", static_cast<int>(direction.lossPercent));
  return text;
}

const wchar_t* StateText(bool up) { return up ? L"Up" : L"Down"; }

CString BandwidthText(std::uint64_t increase) {
  // The low 10 bits are the fraction of a kilobyte: 1100 gives 1 kilobyte and a remainder of 76,
  // and 76 * 100 >> 10 is 7, so "1.07 kB/s".
  const std::uint64_t kilobytes = increase >> 10;
  // At most 1023 * 100, so 32 bits hold it.
  const std::uint32_t hundredths = (static_cast<std::uint32_t>(increase & 0x3FF) * 100) >> 10;
  CString text;
  text.Format(L"%I64u.%02d kB/s", kilobytes, static_cast<int>(hundredths));
  return text;
}

CString CounterText(std::int32_t displayMode, Counter counter, const ChannelInfo& side,
                    const ChannelInfo* previous) {
  const CounterValues now = valuesOf(counter, side);
  // A null previous counts as zeros, so the rate equals the counter itself.
  const CounterValues before = previous != nullptr ? valuesOf(counter, *previous) : CounterValues{0, 0};
  CString text;
  switch (displayMode) {
    case Bandwidth: return BandwidthText(now.bytes - before.bytes);
    case PacketsPerSecond: text.Format(L"%I64u pkts/s", now.packets - before.packets); break;
    default: text.Format(L"%I64u", now.bytes); break;
  }
  return text;
}

std::int32_t NextStatusFrame(std::int32_t frame, std::int32_t conversationCount) {
  if (conversationCount > 0) {
    const std::int32_t next = frame + 1;
    // From frame 7, next is 8 and wraps to 4; from an idle frame 1 or 2, next is below 4 and
    // enters at 4; frame 5 goes to 6.
    return next < 4 || next > 7 ? 4 : next;
  }
  // Any frame other than 1, including the running frames 4 to 7, goes to 1.
  return frame == 1 ? 2 : 1;
}

const ConversationEntry* FindByThreadHandle(const ConversationTable* table,
                                            platform::ThreadHandle handle) {
  if (table == nullptr) return nullptr;
  // Only the first count entries are searched; a count of zero or below finds nothing.
  for (std::int32_t i = 0; i < table->count; ++i) {
    if (table->entries[i].threadHandle == handle) return &table->entries[i];
  }
  return nullptr;
}
