// Thread-timer polling for tests that drive modal dialogs and message boxes.
#include "tests/framework/ModalDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/CDialog.h"

namespace {

// One registered step: running is set while the step is on the call stack, so a tick from a nested
// modal loop skips it, and done is set once it returns true. It is shared so the copy walked in
// OnPollTick keeps each one alive even if a nested tick erases it.
struct Poll {
  std::function<bool()> step;
  bool running = false;
  bool done = false;
};

// Steps waiting on this thread, in the order they were added; pollTimer is the thread timer's id,
// or 0 while no timer is set.
std::vector<std::shared_ptr<Poll>> polls;
UINT_PTR pollTimer = 0;

void CALLBACK OnPollTick(HWND, UINT, UINT_PTR, DWORD) {
  // A step may open a nested modal run whose loop ticks again: walk a copy, and skip
  // the steps that are running further up the stack.
  const auto current = polls;
  for (const auto& poll : current) {
    if (poll->running || poll->done) continue;
    poll->running = true;
    const bool finished = poll->step();
    poll->running = false;
    poll->done = finished;
  }
  // Erasing only after the walk means steps added by a step during this tick are not in the copy
  // and first run on the next tick.
  std::erase_if(polls, [](const auto& poll) { return poll->done; });
  // The timer is killed once nothing is left, and the id reset to 0 so the next
  // PollFromMessageLoop sets a new one.
  if (polls.empty() && pollTimer != 0) {
    KillTimer(nullptr, pollTimer);
    pollTimer = 0;
  }
}

}  // namespace

void PollFromMessageLoop(std::function<bool()> step) {
  polls.push_back(std::make_shared<Poll>(Poll{std::move(step)}));
  // A thread timer (no window, id 0) fires from whichever loop dispatches this thread's messages;
  // one timer serves all steps.
  if (pollTimer == 0) pollTimer = SetTimer(nullptr, 0, 10, &OnPollTick);
}

INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> body) {
  // The polls refer to `dialog`, which may go away once the run has returned.
  auto running = std::make_shared<bool>(true);
  // The flag is shared by value, so polls still registered after DoModal returns see false and
  // finish without touching `dialog`.
  PollFromMessageLoop([&dialog, running, body = std::move(body)] {
    if (!*running) return true;
    // Returning false keeps polling until the window exists and is shown.
    if (dialog.m_hWnd == nullptr || !IsWindowVisible(dialog.m_hWnd)) return false;
    body(dialog.m_hWnd);
    // The 30 s are counted from when the body returned, not from when the run began.
    const ULONGLONG deadline = GetTickCount64() + 30000;
    PollFromMessageLoop([&dialog, running, deadline] {
      if (!*running || dialog.m_hWnd == nullptr) return true;
      if (GetTickCount64() < deadline) return false;
      ADD_FAILURE() << "the dialog was still open 30 s after the test's steps";
      EndDialog(dialog.m_hWnd, -2);
      return true;
    });
    // True removes this step, so the body runs once per run.
    return true;
  });
  const INT_PTR result = dialog.DoModal();
  *running = false;
  return result;
}

HWND FindThreadWindow(const std::wstring& caption) {
  struct Search {
    const std::wstring& caption;
    HWND found;
  } search{caption, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM parameter) -> BOOL {
        // The capture-less lambda converts to a callback, so the search state travels through the
        // LPARAM.
        auto& s = *reinterpret_cast<Search*>(parameter);
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        if (IsWindowVisible(window) && s.caption == text) {
          s.found = window;
          // FALSE stops the enumeration at the first visible match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void PressButtonWhenShown(const std::wstring& caption, int buttonId) {
  PollFromMessageLoop([caption, buttonId] {
    HWND window = FindThreadWindow(caption);
    if (window == nullptr) return false;
    HWND button = GetDlgItem(window, buttonId);
    if (button != nullptr) {
      // Posting, not sending, lets the window's own loop handle the click after this tick returns;
      // with no child of that id, the command goes to the window itself.
      PostMessageW(button, BM_CLICK, 0, 0);
    } else {
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
    }
    return true;
  });
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // The condition is checked before the deadline, so one that holds when time runs out still
  // yields true; with timeoutMs 0 it is checked once.
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Sleeps up to 10 ms or until new input arrives before the next check.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

bool FocusReturnsTo(HWND dialog, HWND control, DWORD timeoutMs) {
  return PumpUntil([&] {
    // Reactivates on every pass, in case activation was taken away meanwhile.
    SetActiveWindow(dialog);
    return GetFocus() == control;
  }, timeoutMs);
}
