// Binding windows to objects and routing their messages through the message maps.
#include "framework/CWnd.h"

#include <string>

#include "framework/CString.h"
#include "framework/DataExchange.h"
#include "framework/DecimalText.h"
#include "framework/MessageBox.h"

namespace {

// Property under which each bound window stores its object's pointer; FromHandlePermanent reads it
// back.
const wchar_t kObjectProperty[] = L"Quorvane.CWnd";

}  // namespace

constinit const MessageMap CWnd::messageMap{nullptr, {}};

// Destroying the object while its window lives unbinds it, so no later message reaches a destroyed
// object.
CWnd::~CWnd() {
  if (m_hWnd != nullptr) UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  return window == nullptr ? nullptr : static_cast<CWnd*>(GetPropW(window, kObjectProperty));
}

BOOL CWnd::SubclassWindow(HWND window) {
  // Refuses a null window, an object that is already bound, and a window already bound to some
  // object.
  if (window == nullptr || m_hWnd != nullptr || FromHandlePermanent(window) != nullptr) {
    return FALSE;
  }
  // The property is set before the procedure switch, so StandardWindowProc finds the object from
  // the very first message.
  if (!SetPropW(window, kObjectProperty, this)) return FALSE;
  m_hWnd = window;
  // The replaced procedure is kept so that Default() can pass unhandled messages on to it.
  m_superProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StandardWindowProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
  HWND window = m_hWnd;
  if (window == nullptr) return nullptr;
  // Only restore the procedure while ours is on top: a later subclasser owns it otherwise.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &StandardWindowProc) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
  }
  RemovePropW(window, kObjectProperty);
  m_hWnd = nullptr;
  m_superProc = nullptr;
  return window;
}

LRESULT CALLBACK CWnd::StandardWindowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  CWnd* object = FromHandlePermanent(window);
  // A window with no bound object, such as one whose binding has ended, gets the default handling.
  if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  // No exception may unwind through the system's code that called us.
  try {
    result = object->WindowProc(message, wParam, lParam);
  } catch (...) {
    // The message then yields 0 to its sender.
    OutputDebugStringW(L"Quorvane: an exception was stopped at a window procedure\n");
  }
  // WM_NCDESTROY is the window's last message: the binding ends only after it is handled, so its
  // handler still sees m_hWnd.
  if (message == WM_NCDESTROY) object->UnsubclassWindow();
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handlers may send messages to their own window: keep the outer message for Default().
  struct Restore {
    CWnd& window;
    CurrentMessage saved;
    ~Restore() { window.m_current = saved; }
  } restore{*this, m_current};
  m_current = {message, wParam, lParam};
  if (const MessageMapEntry* entry = FindMessageMapEntry(GetMessageMap(), message, wParam, lParam)) {
    // The entry's thunk casts the window to the handler's class and turns the handler's result
    // into the message's result.
    return entry->call(*this, wParam, lParam);
  }
  return Default();
}

LRESULT CWnd::Default() {
  // Without a saved procedure, that is for an object never bound, the system's default procedure
  // takes the message.
  if (m_superProc == nullptr) {
    return DefWindowProcW(m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
  }
  return CallWindowProcW(m_superProc, m_hWnd, m_current.message, m_current.wParam,
                         m_current.lParam);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange{this, saveAndValidate};
  DoDataExchange(&exchange);
  // Returns TRUE in every case; this exchange reports no validation failure.
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

int CWnd::GetDlgItemInt(int id) const {
  HWND item = GetDlgItem(id);
  // The extra character leaves room for the terminator that GetWindowTextW writes; the resize
  // keeps only the characters copied. For example, "42" makes a buffer of 3, 2 are copied, and the
  // value is 42.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
  return SignedDecimalValue(text);
}

BOOL CWnd::SetDlgItemInt(int id, int value) const {
  CString text;
  // "%d" covers the whole int range, for example -2147483648.
  text.Format(L"%d", value);
  return SetDlgItemTextW(m_hWnd, id, text.c_str());
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) const {
  return ShowMessageBox(m_hWnd, text, caption, type);
}
