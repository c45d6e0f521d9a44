// The automatic-start switch on the command line.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/UiTestSupport.h"

namespace {

// 'a' or 'A' directly after '/' or '-' sets the switch, anywhere in the line. A sign that follows
// another sign is taken as the first one's letter, so "--a" and "/-a" do not count. A sign at the
// end, or one followed by a space, does not count either.
TEST(ScanCommandLineTest, SlashOrDashDirectlyFollowedByA) {
  const struct {
    const wchar_t* arguments;
    bool autoStart;
  } cases[] = {
      {L"/a", true},   {L"-A", true},    {L"/abc", true}, {L"x-a", true},  {L"-p -a", true},
      {L"--a", false}, {L"/-a", false},  {L"-", false},   {L"/", false},   {L"a", false},
      {L"/ a", false}, {L"-p -", false}, {L"", false},    {L"-b/", false},
  };
  // A fresh dialog for each case, because the switch is never cleared.
  for (const auto& c : cases) {
    TestableDlg dialog;
    dialog.ScanCommandLine(c.arguments);
    EXPECT_EQ(dialog.m_autoStart, c.autoStart) << testing::PrintToString(std::wstring(c.arguments));
  }
  TestableDlg dialog;
  // A null command line leaves m_autoStart false.
  dialog.ScanCommandLine(nullptr);
  EXPECT_FALSE(dialog.m_autoStart);
}

// A scan only ever sets m_autoStart, so a later line without the switch keeps it true.
TEST(ScanCommandLineTest, ASetSwitchIsNeverCleared) {
  TestableDlg dialog;
  dialog.ScanCommandLine(L"/a");
  dialog.ScanCommandLine(L"--x");
  EXPECT_TRUE(dialog.m_autoStart);
}

}  // namespace
