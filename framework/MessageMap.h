// Message maps: one static, ordered table per window class. A window searches its own
// class's table first, top to bottom, first match wins, then the base class's table;
// what no table takes goes to the window's original procedure.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <span>

class CWnd;

// Calls one member handler with the message's parameters and gives back its result.
using MessageThunk = LRESULT (*)(CWnd& window, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
  UINT message;  // WM_xxx; WM_COMMAND and WM_NOTIFY entries also name a code and an id
  UINT code;     // notification code (BN_CLICKED is 0, which commands from menus carry too)
  UINT id;       // the sending control's id
  MessageThunk call;
};

struct MessageMap {
  const MessageMap* base;  // null for the root
  std::span<const MessageMapEntry> entries;
};

// Handler shapes, one per kind of message that the program handles.
namespace message_thunks {

template <class T>
LRESULT Invoke(void (T::*handler)(), CWnd& window, WPARAM, LPARAM) {
  (static_cast<T&>(window).*handler)();
  return 0;
}

template <class T>  // a handler that hands back the message's result itself
LRESULT Invoke(LRESULT (T::*handler)(), CWnd& window, WPARAM, LPARAM) {
  return (static_cast<T&>(window).*handler)();
}

template <class T>  // WM_SYSCOMMAND: the command and the message's second parameter
LRESULT Invoke(void (T::*handler)(UINT, LPARAM), CWnd& window, WPARAM wParam, LPARAM lParam) {
  (static_cast<T&>(window).*handler)(static_cast<UINT>(wParam), lParam);
  return 0;
}

template <class T>  // WM_TIMER: the timer's identifier
LRESULT Invoke(void (T::*handler)(UINT_PTR), CWnd& window, WPARAM wParam, LPARAM) {
  (static_cast<T&>(window).*handler)(static_cast<UINT_PTR>(wParam));
  return 0;
}

template <class T>  // WM_QUERYDRAGICON: the cursor to drag
LRESULT Invoke(HCURSOR (T::*handler)(), CWnd& window, WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>((static_cast<T&>(window).*handler)());
}

template <class T>  // WM_NOTIFY: the notification, and the result it hands back
LRESULT Invoke(void (T::*handler)(NMHDR*, LRESULT*), CWnd& window, WPARAM, LPARAM lParam) {
  LRESULT result = 0;
  (static_cast<T&>(window).*handler)(reinterpret_cast<NMHDR*>(lParam), &result);
  return result;
}

template <auto handler>
LRESULT Thunk(CWnd& window, WPARAM wParam, LPARAM lParam) {
  return Invoke(handler, window, wParam, lParam);
}

}  // namespace message_thunks

// Entries: a window message, a command from a control (WM_COMMAND with a notification
// code), or a notification from a control (WM_NOTIFY).
template <auto handler>
constexpr MessageMapEntry OnMessage(UINT message) {
  return {message, 0, 0, &message_thunks::Thunk<handler>};
}

template <auto handler>
constexpr MessageMapEntry OnCommand(UINT code, UINT id) {
  return {WM_COMMAND, code, id, &message_thunks::Thunk<handler>};
}

template <auto handler>
constexpr MessageMapEntry OnNotify(UINT code, UINT id) {
  return {WM_NOTIFY, code, id, &message_thunks::Thunk<handler>};
}

// The entry of `map` or of one of its bases that takes this message, or null.
const MessageMapEntry* FindMessageMapEntry(const MessageMap* map, UINT message, WPARAM wParam,
                                           LPARAM lParam);
