// Message maps: which entry takes a message, and how a bound window routes it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/CWnd.h"
#include "framework/MessageMap.h"

namespace {

// Each handler is a separate function, so the call pointer of the entry that is found identifies
// which entry matched.
LRESULT BaseClick(CWnd&, WPARAM, LPARAM) { return 1; }
LRESULT BasePaint(CWnd&, WPARAM, LPARAM) { return 2; }
LRESULT DerivedClick(CWnd&, WPARAM, LPARAM) { return 3; }
LRESULT FirstSelChange(CWnd&, WPARAM, LPARAM) { return 4; }
LRESULT ListDoubleClick(CWnd&, WPARAM, LPARAM) { return 5; }
LRESULT SecondSelChange(CWnd&, WPARAM, LPARAM) { return 6; }

// Each entry holds a message, a notification code, a control id and a handler, the same fields the
// cases below put into wParam or the NMHDR.
constexpr MessageMapEntry baseEntries[] = {
    {WM_COMMAND, BN_CLICKED, 7, &BaseClick},
    {WM_PAINT, 0, 0, &BasePaint},
};
// The base map has no base, so the lookup ends here.
constinit const MessageMap baseMap{nullptr, baseEntries};

// Id 7's click repeats a base entry to test hiding. Id 9 has two selection-change entries to test
// that the first one listed wins.
constexpr MessageMapEntry derivedEntries[] = {
    {WM_COMMAND, BN_CLICKED, 7, &DerivedClick},
    {WM_COMMAND, CBN_SELCHANGE, 9, &FirstSelChange},
    {WM_NOTIFY, static_cast<UINT>(NM_DBLCLK), 9, &ListDoubleClick},
    {WM_COMMAND, CBN_SELCHANGE, 9, &SecondSelChange},
};
constinit const MessageMap derivedMap{&baseMap, derivedEntries};

struct Case {
  const char* what;
  UINT message;
  WPARAM wParam;
  NMHDR notification;
  MessageThunk expected;
};

TEST(MessageMapTest, DerivedTableFirstThenBaseFirstMatchWins) {
  const Case cases[] = {
      {"click: the derived entry hides the base's", WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), {}, &DerivedClick},
      {"menu or keyboard command with the id (code 0)", WM_COMMAND, MAKEWPARAM(7, 0), {}, &DerivedClick},
      {"accelerator (code 1) is no click", WM_COMMAND, MAKEWPARAM(7, 1), {}, nullptr},
      {"two entries match: the first listed wins", WM_COMMAND, MAKEWPARAM(9, CBN_SELCHANGE), {}, &FirstSelChange},
      {"same code from another control", WM_COMMAND, MAKEWPARAM(8, CBN_SELCHANGE), {}, nullptr},
      {"only the base has it", WM_PAINT, 0, {}, &BasePaint},
      {"notification: id and code match", WM_NOTIFY, 9, {nullptr, 9, static_cast<UINT>(NM_DBLCLK)}, &ListDoubleClick},
      {"notification from another control", WM_NOTIFY, 8, {nullptr, 8, static_cast<UINT>(NM_DBLCLK)}, nullptr},
      {"another notification code", WM_NOTIFY, 9, {nullptr, 9, static_cast<UINT>(NM_CLICK)}, nullptr},
      {"a message nobody maps", WM_TIMER, 1234, {}, nullptr},
  };
  // BN_CLICKED is 0, so MAKEWPARAM(7, 0) from a menu or a key equals a click on 7 and finds
  // DerivedClick. Code 1 from an accelerator matches no entry. WM_PAINT is not in the derived
  // table and falls through to the base.
  for (const Case& c : cases) {
    // The header is copied to a local so its address can be passed as lParam. WM_NOTIFY entries
    // match on the id and code read through it.
    NMHDR notification = c.notification;
    const MessageMapEntry* entry = FindMessageMapEntry(&derivedMap, c.message, c.wParam,
                                                       reinterpret_cast<LPARAM>(&notification));
    EXPECT_EQ(entry == nullptr ? nullptr : entry->call, c.expected) << c.what;
  }
}

// A static window bound to an object whose map takes a few messages.
class Probe : public CWnd {
 public:
  std::wstring textsSeen;
  // Routing asks the object for its map, so this override is what sends the window's messages
  // through Probe's entries.
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

  void OnSetText() {
    // A message sent from inside a handler must not change what Default() passes on.
    SendMessage(WM_APP);
    textsSeen += L"[set]";
    Default();
  }
  void OnApp() { textsSeen += L"[app]"; }
  void OnThrow() { throw std::runtime_error("handler failure"); }
  // The result is the sender's id times ten, so id 5 gives 50 as the message's result.
  void OnNotification(NMHDR* notification, LRESULT* result) {
    *result = static_cast<LRESULT>(notification->idFrom) * 10;
  }

 private:
  static const MessageMapEntry messageEntries[];
};

const MessageMapEntry Probe::messageEntries[] = {
    OnMessage<&Probe::OnSetText>(WM_SETTEXT),
    OnMessage<&Probe::OnApp>(WM_APP),
    OnMessage<&Probe::OnThrow>(WM_APP + 1),
    OnNotify<&Probe::OnNotification>(static_cast<UINT>(NM_CLICK), 5),
};
// The map chains to CWnd's map, so messages not listed here are looked up there.
constinit const MessageMap Probe::messageMap{&CWnd::messageMap, messageEntries};

TEST(MessageMapTest, BoundWindowRoutesThroughItsMapThenItsOwnProcedure) {
  HWND window = CreateWindowExW(0, L"Static", L"before", WS_POPUP, 0, 0, 50, 20, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  Probe probe;
  // Binding replaces the static window's procedure, so its messages now reach Probe's map before
  // the control's own procedure.
  ASSERT_TRUE(probe.SubclassWindow(window));
  EXPECT_EQ(CWnd::FromHandlePermanent(window), &probe);
  // A temporary second Probe tries to bind the same window and must be refused while the first
  // binding holds.
  EXPECT_FALSE(Probe().SubclassWindow(window)) << "a window is bound to one object only";

  SetWindowTextW(window, L"after");
  wchar_t text[32] = {};
  GetWindowTextW(window, text, 32);
  EXPECT_STREQ(text, L"after") << "Default() passed the outer message on";
  EXPECT_EQ(probe.textsSeen, L"[app][set]");

  NMHDR notification{nullptr, 5, static_cast<UINT>(NM_CLICK)};
  EXPECT_EQ(SendMessageW(window, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&notification)), 50)
      << "a notification handler's result is the message's result";

  // OnThrow throws, but the window procedure stops the exception, returns 0 and leaves the window
  // alive.
  EXPECT_EQ(SendMessageW(window, WM_APP + 1, 0, 0), 0) << "the exception stopped at the window";
  EXPECT_TRUE(IsWindow(window));

  // Destroying the window clears the object's handle and removes it from the handle map, so no
  // stale lookup returns the object.
  DestroyWindow(window);
  EXPECT_EQ(probe.m_hWnd, nullptr) << "destroying the window ends the binding";
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

}  // namespace
