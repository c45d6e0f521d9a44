// The argument text that the application object receives.
#include <gtest/gtest.h>

#include <string>

#include "framework/CommandLine.h"

namespace {

TEST(CommandLineTest, ArgumentTextFollowsTheProgramsPathWithoutLeadingBlanks) {
  const struct {
    const wchar_t* commandLine;
    const wchar_t* arguments;
  } cases[] = {
      {L"quorvane.exe", L""},
      {L"quorvane.exe /a", L"/a"},
      {L"quorvane.exe   \t -A  x ", L"-A  x "},
      {L"\"C:\\Program Files\\Quorvane\\quorvane.exe\" /a", L"/a"},
      {L"\"C:\\Program Files\\quorvane.exe\"/a", L"/a"},
      {L"\"unterminated /a", L""},
      {L"", L""},
  };
  // The cases keep everything after the blanks that follow the path, trailing blanks included, and
  // allow a quoted path followed directly by arguments. An unclosed quote leaves no arguments.
  for (const auto& c : cases) {
    EXPECT_EQ(std::wstring(SkipProgramPath(c.commandLine)), c.arguments)
        << testing::PrintToString(std::wstring(c.commandLine));
  }
  // A null command line gives an empty text, not a null pointer, since the result builds a
  // wstring.
  EXPECT_EQ(std::wstring(SkipProgramPath(nullptr)), L"");
}

}  // namespace
