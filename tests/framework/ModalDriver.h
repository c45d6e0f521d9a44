// Drives modal runs from inside their own message loops, as a user would: a thread
// timer polls until the window a test waits for is shown, then acts on it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class CDialog;

// Calls `step` about every 10 ms from whatever message loop runs on this thread (a
// dialog's, a message box's) until it returns true. A step never runs inside itself.
void PollFromMessageLoop(std::function<bool()> step);

// Runs `dialog` modally and calls `body` once it is shown, from inside its run; the
// body ends the run itself. A run still open 30 s after the body is ended with -2 and
// reported as a failure. Returns the run's end code.
INT_PTR RunModal(CDialog& dialog, std::function<void(HWND dialogWindow)> body);

// The visible top-level window of this thread with this caption, or null.
HWND FindThreadWindow(const std::wstring& caption);

// Once a window captioned `caption` is shown, clicks its button `buttonId`.
void PressButtonWhenShown(const std::wstring& caption, int buttonId);

// Processes this thread's messages until `condition` holds or `timeoutMs` passes;
// returns whether it holds.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 30000);

// Whether the focus is on `control` of the active `dialog`, within `timeoutMs`. Other
// test processes on the same display may take the activation away; a dialog gives the
// focus back to where it had put it once it is active again.
bool FocusReturnsTo(HWND dialog, HWND control, DWORD timeoutMs = 10000);
