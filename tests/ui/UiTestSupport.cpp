// The main dialog tests' shared helpers, and the set-up every test process needs.
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include "engine/ConversationTable.h"
#include "framework/CommonControls.h"
#include "ui/ConnectionSettingsRegistry.h"

namespace {

class UiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    InitControlClasses();
    if (tableLock == 0) createTableLock();
  }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

ScratchRegistryKey::ScratchRegistryKey()
    : path_(L"Software\\Zentrova\\QuorvaneTest-" + std::to_wstring(GetCurrentProcessId())),
      savedPath_(settingsKeyPath) {
  Delete();
  settingsKeyPath = path_.c_str();
}

ScratchRegistryKey::~ScratchRegistryKey() {
  settingsKeyPath = savedPath_;
  Delete();
}

void ScratchRegistryKey::Create() const {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void ScratchRegistryKey::SetValue(const wchar_t* name, DWORD type,
                                  const std::vector<BYTE>& data) const {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void ScratchRegistryKey::SetDword(const wchar_t* name, DWORD value) const {
  SetValue(name, REG_DWORD,
           {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
            static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)});
}

void ScratchRegistryKey::Delete() const { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

std::wstring ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void PickDelayType(HWND dialog, int comboId, int index) {
  HWND combo = GetDlgItem(dialog, comboId);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}
