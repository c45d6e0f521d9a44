// The about box's "Help" with ProgramFiles pointed at a test folder: a stand-in
// browser records what it was given; a folder without one, or no usable folder
// names, bring the error box with its exact text. No real browser is ever started.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/MessageBox.h"
#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "ui/CAboutDlg.h"
#include "ui/SpawnArgument.h"

namespace {

namespace fs = std::filesystem;

// GetModuleFileNameW returns the length it wrote, which trims the MAX_PATH buffer; everything
// after the last backslash, the file name, is dropped.
std::wstring ThisProgramsFolder() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L'\\'));
}

// An environment variable set (or removed, for null) while the object lives.
class ScopedEnvironment {
 public:
  // Saves the old value before overwriting. A length of 0, whether the variable is unset or empty,
  // leaves saved_ unset, so the destructor then removes the variable.
  ScopedEnvironment(const wchar_t* name, const wchar_t* value) : name_(name) {
    std::wstring old(32768, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, old.data(), static_cast<DWORD>(old.size()));
    if (length > 0) saved_ = old.substr(0, length);
    SetEnvironmentVariableW(name, value);
  }
  ~ScopedEnvironment() { SetEnvironmentVariableW(name_, saved_ ? saved_->c_str() : nullptr); }

 private:
  // Not copied, so the name must outlive the object; every caller here passes a literal.
  const wchar_t* name_;
  std::optional<std::wstring> saved_;
};

class ScopedCurrentDirectory {
 public:
  // EXPECT rather than ASSERT, because a constructor cannot return from the test. The length is
  // printed because the long-path test depends on it.
  explicit ScopedCurrentDirectory(const std::wstring& folder) : saved_(fs::current_path()) {
    EXPECT_TRUE(SetCurrentDirectoryW(folder.c_str())) << "length " << folder.size();
  }
  ~ScopedCurrentDirectory() { SetCurrentDirectoryW(saved_.c_str()); }

 private:
  fs::path saved_;
};

class HelpLauncherTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root_ = std::wstring(temp) + L"quorvane help " + std::to_wstring(GetCurrentProcessId());
    fs::remove_all(root_);
    programFiles_ = root_ + L"\\Program Files";
    browserFolder_ = programFiles_ + L"\\Internet Explorer";
    pageFolder_ = root_ + L"\\page folder with blanks";
    fs::create_directories(browserFolder_);
    fs::create_directories(pageFolder_);
    emptyProgramFiles_ = root_ + L"\\No Browser Here";
    fs::create_directories(emptyProgramFiles_);
    ASSERT_TRUE(CopyFileW((ThisProgramsFolder() + L"\\quorvane_stand_in_browser.exe").c_str(),
                          (browserFolder_ + L"\\iexplore.exe").c_str(), FALSE));
    // Every message box the program shows is recorded instead of waiting on a user.
    SetMessageBoxObserver([this](const MessageBoxShown& box) { boxes_.push_back(box); });
  }
  void TearDown() override {
    // The observer is dropped first, since it captures this fixture and must not outlive it.
    SetMessageBoxObserver({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);  // a browser still writing may hold a file a moment
  }

  // Opens the about box, presses "Help" `presses` times, runs `whileOpen`, closes it.
  void PressHelp(int presses, const std::function<void()>& whileOpen = [] {}) {
    CAboutDlg about;
    RunModal(about, [&](HWND box) {
      aboutWindow_ = box;
      for (int i = 0; i < presses; ++i) {
        // A failure's message box is closed from inside its own modal loop.
        PressButtonWhenShown(L"Error launching help", IDOK);
        SendMessageW(GetDlgItem(box, IDC_ABOUT_HELP), BM_CLICK, 0, 0);
      }
      whileOpen();
      PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
  }

  // The stand-in's records so far, each the list of its arguments.
  std::vector<std::vector<std::wstring>> Records() const {
    std::ifstream in(fs::path(browserFolder_ + L"\\arguments.txt"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::wstring text(bytes.size() / 2, L'\0');
    bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * 2);
    std::vector<std::vector<std::wstring>> records(1);
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(L'\n', at)) != std::wstring::npos; at = end + 1) {
      const std::wstring line = text.substr(at, end - at);
      if (line == L"--") {
        // The count line is dropped so a record compares directly with the expected argument list.
        records.back().erase(records.back().begin());  // the count
        records.emplace_back();
      } else {
        records.back().push_back(line);
      }
    }
    // Removes the empty record opened after the last "--"; a missing file gives no bytes, so the
    // result is empty.
    records.pop_back();
    return records;
  }

  std::wstring CurrentDirectory() const { return fs::current_path().wstring(); }

  std::wstring root_, programFiles_, browserFolder_, pageFolder_, emptyProgramFiles_;
  std::vector<MessageBoxShown> boxes_;
  HWND aboutWindow_ = nullptr;
};

TEST_F(HelpLauncherTest, BrowserGetsThePagePathWholeOncePerPress) {
  ScopedEnvironment programFiles(L"ProgramFiles", programFiles_.c_str());
  ScopedCurrentDirectory current(pageFolder_);
  // The page is expected in the current folder, whose name has blanks, so the browser must receive
  // it as one argument.
  const std::wstring page = CurrentDirectory() + L"\\Quorvane.htm";
  PressHelp(2, [this] {
    // Browsers start without the launcher waiting, so the records are polled for rather than read
    // at once.
    EXPECT_TRUE(PumpUntil([this] { return Records().size() >= 2; })) << "two browsers started";
  });
  const auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  for (const auto& arguments : records) {
    EXPECT_EQ(arguments, (std::vector<std::wstring>{L"iexplore", page}));
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(HelpLauncherTest, FailuresShowTheErrorBox) {
  ScopedCurrentDirectory current(pageFolder_);
  const std::wstring page = CurrentDirectory() + L"\\Quorvane.htm";
  // 300 characters, longer than MAX_PATH, so the variable cannot be used as a folder.
  const std::wstring tooLong(300, L'x');
  const struct {
    const char* what;
    const wchar_t* programFiles;
    std::wstring text;
  } cases[] = {
      {"no browser in the folder", emptyProgramFiles_.c_str(),
       L"Error is 0x2 for " + emptyProgramFiles_ + L"\\Internet Explorer\\iexplore.exe " + page},
      {"ProgramFiles unset", nullptr,
       L"Error is 0x2 for \\Internet Explorer\\iexplore.exe " + page},
      {"ProgramFiles too long", tooLong.c_str(),
       L"Error is 0x22 for \\Internet Explorer\\iexplore.exe " + page},
  };
  for (const auto& c : cases) {
    boxes_.clear();
    ScopedEnvironment programFiles(L"ProgramFiles", c.programFiles);
    PressHelp(1);
    ASSERT_EQ(boxes_.size(), 1u) << c.what;
    EXPECT_EQ(boxes_[0].text, c.text) << c.what;
    EXPECT_EQ(boxes_[0].caption, L"Error launching help") << c.what;
    EXPECT_EQ(boxes_[0].type, static_cast<UINT>(MB_OK)) << c.what;
    // The box must be owned by the about window, not by the desktop.
    EXPECT_EQ(boxes_[0].owner, aboutWindow_) << c.what;
  }
  EXPECT_TRUE(Records().empty()) << "no browser was started";
}

TEST_F(HelpLauncherTest, CurrentDirectoryTooLongShowsTheErrorBox) {
  ScopedEnvironment programFiles(L"ProgramFiles", programFiles_.c_str());
  // A folder whose path has 257 characters, one more than the launcher has room for.
  std::wstring deep = pageFolder_;
  while (deep.size() < 257) deep += L"\\" + std::wstring(std::min<std::size_t>(40, 256 - deep.size()), L'd');
  ASSERT_EQ(deep.size(), 257u);
  fs::create_directories(deep);
  {
    ScopedCurrentDirectory current(deep);
    ASSERT_EQ(CurrentDirectory().size(), 257u);
    PressHelp(1);
  }
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            L"Error is 0x22 for " + programFiles_ + L"\\Internet Explorer\\iexplore.exe \\Quorvane.htm");
  EXPECT_TRUE(Records().empty());
}

TEST(HelpPageTest, CopyLiesAmongTheResources) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_HELP_PAGE), RT_HTML);
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  const std::string page(bytes, SizeofResource(nullptr, found));
  // rfind starting at position 0 only matches at the very start, so the page must begin with the
  // doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  for (const char* content : {"Quorvane", "1490", "3389", "/a", "double-click"}) {
    EXPECT_NE(page.find(content), std::string::npos) << content;
  }
}

TEST(SpawnArgumentTest, QuotesWhatTheParsingWouldSplit) {
  const struct {
    const wchar_t* argument;
    const wchar_t* quoted;
  } cases[] = {
      {L"C:\\plain\\Quorvane.htm", L"C:\\plain\\Quorvane.htm"},
      {L"C:\\with blank\\Quorvane.htm", L"\"C:\\with blank\\Quorvane.htm\""},
      {L"tab\there", L"\"tab\there\""},
      {L"", L"\"\""},
      {L"C:\\a b\\", L"\"C:\\a b\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpawnArgument(c.argument), c.quoted) << testing::PrintToString(std::wstring(c.argument));
  }
}

}  // namespace
