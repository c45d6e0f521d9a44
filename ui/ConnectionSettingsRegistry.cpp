// The connection settings in the current user's registry.
#include "ui/ConnectionSettingsRegistry.h"

#include <windows.h>

#include <cstdint>

const wchar_t* settingsKeyPath = L"Software\\Zentrova\\Quorvane";

namespace {

bool QueryDword(HKEY key, const wchar_t* name, std::uint32_t* value) {
  DWORD data = 0;  // starts zeroed, whatever the query leaves in it
  DWORD type = 0;
  DWORD size = sizeof data;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
      ERROR_SUCCESS) {
    return false;  // absent, or more than four bytes
  }
  // A REG_DWORD with fewer than four bytes counts as absent.
  if (type != REG_DWORD || size != sizeof data) return false;
  *value = data;
  return true;
}

void SetDword(HKEY key, const wchar_t* name, std::uint32_t value) {
  const DWORD data = value;
  (void)RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                       sizeof data);  // not examined: the next value is written all the same
}

}  // namespace

void ReadConnectionSettings(GlobalSettings& settings) {
  HKEY key = nullptr;
  // Opens an existing key only: on the first run there is none and the defaults stand.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  std::uint32_t value = 0;
  if (QueryDword(key, L"SourcePort", &value)) settings.sourcePort = static_cast<std::int32_t>(value);
  if (QueryDword(key, L"DestIP", &value)) {
    settings.destIP = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                       static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  }
  if (QueryDword(key, L"DestPort", &value)) settings.destPort = static_cast<std::int32_t>(value);
  RegCloseKey(key);
}

void WriteConnectionSettings(const GlobalSettings& settings) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const auto& ip = settings.destIP;
  SetDword(key, L"SourcePort", static_cast<std::uint32_t>(settings.sourcePort));
  SetDword(key, L"DestIP", std::uint32_t(ip[0]) << 24 | std::uint32_t(ip[1]) << 16 |
                               std::uint32_t(ip[2]) << 8 | ip[3]);
  SetDword(key, L"DestPort", static_cast<std::uint32_t>(settings.destPort));
  RegCloseKey(key);
}
