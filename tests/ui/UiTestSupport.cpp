// The main dialog tests' shared helpers, and the set-up every test process needs.
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include "engine/ConversationTable.h"
#include "engine/EnginePause.h"
#include "framework/CommonControls.h"
#include "res/resource.h"
#include "ui/ConnectionSettingsRegistry.h"

namespace {

// Runs once before any test. It registers the common-control classes the template names, such as
// SysIPAddress32 and SysListView32.
class UiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    InitControlClasses();
    // The lock is created only when it does not exist yet, so a lock already made is kept.
    if (tableLock == 0) createTableLock();
  }
};

// Registered during static initialisation, before the tests run; Google Test takes ownership of
// the environment.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

// The process id in the path gives each test process its own key.
ScratchRegistryKey::ScratchRegistryKey()
    : path_(L"Software\\Zentrova\\QuorvaneTest-" + std::to_wstring(GetCurrentProcessId())),
      savedPath_(settingsKeyPath) {
  // Any key left behind by an earlier process with the same id is removed first.
  Delete();
  // settingsKeyPath points into path_, so it stays valid only while this object lives; the
  // destructor restores the saved pointer before deleting.
  settingsKeyPath = path_.c_str();
}

ScratchRegistryKey::~ScratchRegistryKey() {
  settingsKeyPath = savedPath_;
  Delete();
}

// RegCreateKeyExW opens the key when it exists and creates it otherwise.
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
  // EXPECT rather than ASSERT, so that RegCloseKey still runs when the write fails.
  EXPECT_EQ(RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// REG_DWORD data is little-endian, lowest byte first: 0x12345678 is stored as 78 56 34 12.
void ScratchRegistryKey::SetDword(const wchar_t* name, DWORD value) const {
  SetValue(name, REG_DWORD,
           {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
            static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)});
}

// RRF_RT_REG_DWORD refuses values of any other type, so a missing value and a wrong type both give
// false.
bool ScratchRegistryKey::GetDword(const wchar_t* name, DWORD* value) const {
  DWORD size = sizeof *value;
  return RegGetValueW(HKEY_CURRENT_USER, path_.c_str(), name, RRF_RT_REG_DWORD, nullptr, value,
                      &size) == ERROR_SUCCESS;
}

// RegDeleteTreeW removes subkeys too. Its result is ignored, so deleting an absent key does
// nothing.
void ScratchRegistryKey::Delete() const { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

std::wstring ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // One extra character leaves room for the terminator that GetWindowTextW writes.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  // The string is cut to the count actually copied, which can be less than the length reported.
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void PickDelayType(HWND dialog, int comboId, int index) {
  HWND combo = GetDlgItem(dialog, comboId);
  // CB_SETCURSEL sends no notification by itself.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // WM_COMMAND carries the control id and CBN_SELCHANGE in wParam and the combo's handle in
  // lParam, as the dialog would receive them from a user's pick.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

ShortEnginePauses::ShortEnginePauses() : saved_(enginePause) {
  // The pause keeps Sleep(1) whatever length the engine asks for; the previous function is
  // restored by the destructor.
  enginePause = [](std::uint32_t) { Sleep(1); };
}

ShortEnginePauses::~ShortEnginePauses() { enginePause = saved_; }

void ClickButton(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

// SendMessageW runs the handler before returning, so the tick's effects are visible at once.
void MonitorTick(HWND dialog) { SendMessageW(dialog, WM_TIMER, IDT_MONITOR, 0); }

HBITMAP ShownPicture(HWND dialog) {
  return reinterpret_cast<HBITMAP>(
      SendDlgItemMessageW(dialog, IDC_STATUS_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

int ListRowCount(HWND dialog) {
  return static_cast<int>(SendDlgItemMessageW(dialog, IDC_MONITOR_LIST, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring ListCell(HWND dialog, int row, int column) {
  // Texts longer than 255 characters come back cut to fit this buffer.
  wchar_t text[256] = {};
  LVITEMW cell{};
  // Sub-item 0 is the row's label, and higher numbers are the later columns.
  cell.iSubItem = column;
  cell.pszText = text;
  cell.cchTextMax = 256;
  SendDlgItemMessageW(dialog, IDC_MONITOR_LIST, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&cell));
  return text;
}

LPARAM ListRowData(HWND dialog, int row) {
  LVITEMW item{};
  // LVIF_PARAM asks only for the lParam stored with the row.
  item.mask = LVIF_PARAM;
  item.iItem = row;
  SendDlgItemMessageW(dialog, IDC_MONITOR_LIST, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.lParam;
}
