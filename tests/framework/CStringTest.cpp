// The framework's string: formatting under mingw-w64's stdio, and the string table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/CString.h"
#include "tests/framework/FrameworkTestResources.h"

namespace {

// Each case is built by a lambda called on the spot, so every Format runs while the table is being
// filled. The cases cover the largest unsigned 32-bit value 4294967295, a negative int, a wide
// string through %ls, the 64-bit conversion %I64u at its maximum 18446744073709551615, %02d
// padding 5 to "05" after a 64-bit argument (giving "1.05 kB/s"), the literal percent "%%", and
// hex.
TEST(CStringTest, FormatsTheProgramsConversions) {
  const std::wstring name = L"IB127.0.0.1:5000";
  const struct {
    CString actual;
    const wchar_t* expected;
  } cases[] = {
      {[] { CString s; s.Format(L"%u", 4294967295u); return s; }(), L"4294967295"},
      {[] { CString s; s.Format(L"%d", -1); return s; }(), L"-1"},
      {[&] { CString s; s.Format(L"%ls", name.c_str()); return s; }(), L"IB127.0.0.1:5000"},
      {[] { CString s; s.Format(L"%I64u", std::uint64_t{18446744073709551615u}); return s; }(), L"18446744073709551615"},
      {[] { CString s; s.Format(L"%I64u.%02d kB/s", std::uint64_t{1}, 5); return s; }(), L"1.05 kB/s"},
      {[] { CString s; s.Format(L"%d%%", 5); return s; }(), L"5%"},
      {[] { CString s; s.Format(L"Error is 0x%x", 2u); return s; }(), L"Error is 0x2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, std::wstring(c.expected));
}

TEST(CStringTest, FormatsLongTexts) {
  // With the brackets the result is 5002 characters, so this checks that a long result comes back
  // whole rather than cut short.
  const std::wstring longText(5000, L'x');
  CString s;
  s.Format(L"[%ls]", longText.c_str());
  EXPECT_EQ(s, L"[" + longText + L"]");
}

TEST(CStringTest, LoadsFromTheStringTableAndIsEmptyWhenMissing) {
  CString s = L"old";
  EXPECT_TRUE(s.LoadString(IDS_TEST_TEXT));
  EXPECT_EQ(s, L"A text from the string table");
  // The string held the text loaded just before, so an empty result shows that a failed load
  // clears the string rather than keeping earlier text.
  EXPECT_FALSE(s.LoadString(IDS_MISSING_TEXT));
  EXPECT_EQ(s, L"");
}

}  // namespace
