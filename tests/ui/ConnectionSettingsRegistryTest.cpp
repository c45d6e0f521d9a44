// Reading the connection settings: only four-byte REG_DWORD values are taken.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/ConnectionSettingsRegistry.h"

namespace {

struct StoredValue {
  const wchar_t* name;
  DWORD type;
  std::vector<BYTE> data;
};

struct RegistryCase {
  const char* what;
  bool createKey;
  std::vector<StoredValue> values;
  std::int32_t sourcePort;
  std::array<std::uint8_t, 4> destIP;
  std::int32_t destPort;
};

// Little-endian bytes, as a REG_DWORD stores them. For example, 8080 = 0x1F90 gives {0x90, 0x1F,
// 0, 0}.
std::vector<BYTE> Bytes(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

// The fields start from sentinels, so "unchanged" shows as the sentinel.
constexpr std::int32_t kSource = 11, kDest = 22;
// Sentinel address. Seeing it afterwards means DestIP was left alone.
constexpr std::array<std::uint8_t, 4> kAddress{9, 9, 9, 9};

// In "three DWORDs", the stored bytes {03, 02, 01, 0A} form 0x0A010203, which is read back most
// significant byte first as {10, 1, 2, 3}. In "all 32 bits", 4294967295 reads as -1 and 0x80000000
// as the int32 minimum, written -2147483647 - 1 because 2147483648 does not fit an int.
TEST(ConnectionSettingsRegistryTest, OnlyFourByteDwordValuesAreTaken) {
  const RegistryCase cases[] = {
      {"no key: everything stays", false, {}, kSource, kAddress, kDest},
      {"empty key: everything stays", true, {}, kSource, kAddress, kDest},
      {"three DWORDs",
       true,
       {{L"SourcePort", REG_DWORD, Bytes(8080)}, {L"DestIP", REG_DWORD, {0x03, 0x02, 0x01, 0x0A}},
        {L"DestPort", REG_DWORD, Bytes(3389)}},
       8080, {10, 1, 2, 3}, 3389},
      {"all 32 bits kept",
       true,
       {{L"SourcePort", REG_DWORD, Bytes(4294967295u)}, {L"DestPort", REG_DWORD, Bytes(0x80000000u)}},
       -1, kAddress, -2147483647 - 1},
      {"a string is ignored", true, {{L"SourcePort", REG_SZ, {'8', 0, '1', 0, 0, 0}}}, kSource, kAddress, kDest},
      {"four bytes of binary data are ignored", true, {{L"SourcePort", REG_BINARY, Bytes(8080)}}, kSource, kAddress, kDest},
      {"a short DWORD is ignored", true, {{L"DestPort", REG_DWORD, {0x50, 0x00}}}, kSource, kAddress, kDest},
      {"a long value is ignored, the others are still read",
       true,
       {{L"SourcePort", REG_BINARY, std::vector<BYTE>(8, 1)}, {L"DestIP", REG_QWORD, std::vector<BYTE>(8, 2)},
        {L"DestPort", REG_DWORD, Bytes(1234)}},
       kSource, kAddress, 1234},
  };
  for (const RegistryCase& c : cases) {
    // A fresh scratch key per case, so no value carries over. The key exists only when the case
    // asks for it.
    ScratchRegistryKey registry;
    if (c.createKey) registry.Create();
    for (const StoredValue& value : c.values) registry.SetValue(value.name, value.type, value.data);
    // The fields are preset to the sentinels, so a value that was skipped compares equal to its
    // sentinel.
    GlobalSettings settings;
    settings.sourcePort = kSource;
    settings.destIP = kAddress;
    settings.destPort = kDest;
    ReadConnectionSettings(settings);
    EXPECT_EQ(settings.sourcePort, c.sourcePort) << c.what;
    EXPECT_EQ(settings.destIP, c.destIP) << c.what;
    EXPECT_EQ(settings.destPort, c.destPort) << c.what;
  }
}

}  // namespace
