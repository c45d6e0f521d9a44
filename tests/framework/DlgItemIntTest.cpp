// Reading and writing numbers in a real edit box. The conversion is the framework's
// own: Wine's GetDlgItemInt refuses the two ends of the signed range.
#include <gtest/gtest.h>

#include "tests/framework/ModalDriver.h"
#include "tests/framework/TestDialog.h"

namespace {

TEST(DlgItemIntTest, SignedDecimalWithZeroForNoNumberOrOutOfRange) {
  const struct {
    const wchar_t* text;
    int expected;
  } cases[] = {
      {L"80", 80},
      {L"0", 0},
      {L"-1", -1},
      {L"2147483647", 2147483647},
      {L"-2147483648", -2147483647 - 1},
      {L"2147483648", 0},
      {L"-2147483649", 0},
      {L"4294967295", 0},
      {L"99999999999999999999", 0},
      {L"abc", 0},
      {L"", 0},
      {L"-", 0},
      {L"+7", 7},
      {L"  42", 42},
      {L"12abc", 12},
      {L"007", 7},
  };
  // Both ends of the int range, 2147483647 and -2147483648, read back exactly. One past either
  // end, or 4294967295, gives 0. Leading blanks, a plus sign and leading zeros are accepted, and
  // reading stops at the first non-digit, so "12abc" gives 12.
  TestDialog dialog;
  RunModal(dialog, [&](HWND window) {
    for (const auto& c : cases) {
      SetDlgItemTextW(window, IDC_TEST_EDIT, c.text);
      EXPECT_EQ(dialog.GetDlgItemInt(IDC_TEST_EDIT), c.expected) << "text \"" << testing::PrintToString(std::wstring(c.text)) << "\"";
    }
    // -2147483647 - 1 spells the int minimum, because the literal 2147483648 on its own does not
    // fit in an int.
    for (int value : {0, -5, 2147483647, -2147483647 - 1}) {
      dialog.SetDlgItemInt(IDC_TEST_EDIT, value);
      EXPECT_EQ(dialog.GetDlgItemInt(IDC_TEST_EDIT), value);
    }
    // The raw text is checked as well, so a negative write must show a minus sign and not the
    // unsigned form 4294967291.
    dialog.SetDlgItemInt(IDC_TEST_EDIT, -5);
    wchar_t text[16] = {};
    GetDlgItemTextW(window, IDC_TEST_EDIT, text, 16);
    EXPECT_STREQ(text, L"-5");
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
