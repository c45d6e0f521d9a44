// What the conversation monitor shows, apart from the list itself: the cell texts, the
// rates between two ticks and the status picture's sequence.
#pragma once

#include <cstdint>

#include "engine/ConversationTable.h"
#include "engine/LinkControls.h"
#include "framework/CString.h"

// The radio group "Display Bytes", "Display Bandwidth", "Display Pakets/sec".
enum DisplayMode : std::int32_t { Bytes = 0, Bandwidth = 1, PacketsPerSecond = 2 };

enum class Counter { Received, Dropped, Sent };

// "%d", or "%d +/- %d" with the jitter when the delay type is not Static; the 32-bit
// values are printed signed, so 4294967295 shows as -1.
CString DelayText(const DirectionControls& direction);
CString LossText(const DirectionControls& direction);  // "%d%%"
const wchar_t* StateText(bool up);                      // "Up" or "Down"
// An increase of bytes in one tick, in kilobytes of 1024 bytes with two decimals
// rounded down: 1536 shows as "1.50 kB/s".
CString BandwidthText(std::uint64_t increase);
// One counter cell of a side. Bytes shows the byte total; the rates show the increase
// since `previous`, the same side at the tick before, or the whole counter when the
// row is new (null). Any other mode value shows the total as well.
CString CounterText(std::int32_t displayMode, Counter counter, const ChannelInfo& side,
                    const ChannelInfo* previous);

// The picture index after a running tick: 4, 5, 6, 7, 4, ... while conversations exist,
// entering at 4; without them 1 and 2 in turn, entering at 2 after 1 and at 1 otherwise.
std::int32_t NextStatusFrame(std::int32_t frame, std::int32_t conversationCount);

// The first of the used entries whose threadHandle is `handle`, or null; none in a
// null table.
const ConversationEntry* FindByThreadHandle(const ConversationTable* table,
                                            platform::ThreadHandle handle);
