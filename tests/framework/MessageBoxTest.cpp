// Message boxes: the one function a test can watch, and the application's caption.
#include <gtest/gtest.h>

#include <vector>

#include "framework/MessageBox.h"
#include "tests/framework/FrameworkTestResources.h"
#include "tests/framework/ModalDriver.h"

namespace {

TEST(MessageBoxTest, StringBoxIsCaptionedWithTheProgramsNameAndShowsAnExclamation) {
  // The caption is expected to be the test program's own name.
  EXPECT_EQ(AfxGetAppName(), L"framework_tests");
  std::vector<MessageBoxShown> shown;
  SetMessageBoxObserver([&](const MessageBoxShown& box) { shown.push_back(box); });
  // The answer is arranged before the call because a message box blocks until it is closed.
  PressButtonWhenShown(L"framework_tests", IDOK);
  EXPECT_EQ(AfxMessageBox(IDS_TEST_TEXT, MB_OK), IDOK);
  // The observer is removed so that later tests do not write into this local vector.
  SetMessageBoxObserver(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, L"A text from the string table");
  EXPECT_EQ(shown[0].caption, L"framework_tests");
  // A box that loads its text from the string table adds the exclamation icon to the MB_OK style.
  EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(shown[0].owner, nullptr) << "no main window";
}

}  // namespace
