// What the monitor and editor tests share: the engine started from the dialog towards
// a real server on 127.0.0.1, and clients admitted through it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/ConversationTable.h"
#include "tests/support/ConversationAdmission.h"
#include "tests/support/SocketFixtures.h"

// Types 127.0.0.1, the server's port and an OS-chosen inbound port, clicks "Start" and
// returns the port the engine listens on (0 when it does not). The dialog's own timer
// is killed first: the test sends every tick itself.
std::uint16_t StartEngineTowards(HWND dialog, std::uint16_t serverPort);

// The live table's threadHandle at a position.
platform::ThreadHandle LiveThreadHandle(int position);


// Ticks until the row's inbound state reads "Down" (the first tick that finds it
// ended); false when it never does.
bool TickUntilDown(HWND dialog, int row);
