// Walking a DLGTEMPLATE or DLGTEMPLATEEX and its items, and comparing them with a table.
#include "tests/ui/DialogTemplateReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/framework/ModalDriver.h"

namespace {

// A forward-only cursor over raw template bytes. Each call consumes exactly what it returns, so
// callers must read fields in the template's own order or every later field shifts.
class Reader {
 public:
  explicit Reader(const BYTE* at) : at_(at) {}

  BYTE Byte() { return *at_++; }
  // memcpy instead of a pointer cast, because after strings and single bytes the cursor can sit at
  // any address.
  WORD Word() { WORD value; std::memcpy(&value, at_, 2); at_ += 2; return value; }
  DWORD Dword() { DWORD value; std::memcpy(&value, at_, 4); at_ += 4; return value; }
  // Coordinates are signed in the template, so the raw word 0xFFF1 comes back as -15.
  short Short() { return static_cast<short>(Word()); }
  // Reads UTF-16 units up to and including the zero terminator, which is consumed but not stored.
  std::wstring String() {
    std::wstring text;
    for (WORD c = Word(); c != 0; c = Word()) text.push_back(static_cast<wchar_t>(c));
    return text;
  }
  // A leading 0xFFFF means an ordinal follows in the next word, and a leading 0 means an empty
  // string. Anything else is the first character, so words 'O','K',0 give L"OK".
  TemplateText TextOrOrdinal() {
    TemplateText result;
    const WORD first = Word();
    if (first == 0xFFFF) {
      result.isOrdinal = true;
      result.ordinal = Word();
    } else if (first != 0) {
      result.text.push_back(static_cast<wchar_t>(first));
      result.text += String();
    }
    return result;
  }
  // Each item in a dialog template begins on a DWORD boundary, so the cursor is rounded up to the
  // next address divisible by 4; an address ending in 6 moves on two bytes.
  void AlignToDword() {
    while (reinterpret_cast<std::uintptr_t>(at_) % 4 != 0) ++at_;
  }
  void Skip(std::size_t bytes) { at_ += bytes; }

 private:
  const BYTE* at_;
};

// Reads one item in place. The extended form puts helpId first and exStyle before style, while the
// classic form has style then exStyle and no helpId, which then keeps its zero default.
TemplateItem ReadItem(Reader& read, bool extended) {
  read.AlignToDword();
  TemplateItem item;
  if (extended) {
    item.helpId = read.Dword();
    item.exStyle = read.Dword();
    item.style = read.Dword();
  } else {
    item.style = read.Dword();
    item.exStyle = read.Dword();
  }
  item.x = read.Short();
  item.y = read.Short();
  item.cx = read.Short();
  item.cy = read.Short();
  // Both branches widen to the DWORD field, so a classic -1 id reads as 0xFFFF and an extended one
  // as 0xFFFFFFFF.
  item.id = extended ? read.Dword() : read.Word();
  item.className = read.TextOrOrdinal();
  item.text = read.TextOrOrdinal();
  // The word read first gives the byte count to step over, so an item with none skips nothing.
  read.Skip(read.Word());  // creation data
  return item;
}

// Turns a class ordinal into the name GetClassNameW reports for the running control, so template
// and window rows compare against the same table.
std::wstring ClassName(const TemplateText& className) {
  if (!className.isOrdinal) return className.text;
  switch (className.ordinal) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x85: return L"ComboBox";
    // Unlisted ordinals become L"#" plus the number, which matches no row's class name and so
    // fails visibly.
    default: return L"#" + std::to_wstring(className.ordinal);
  }
}

}  // namespace

// Fills *result from the running executable's own dialog resource, returning false only when the
// lookup or lock yields nothing.
bool ReadDialogTemplate(WORD resourceId, DialogTemplate* result) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(5));
  if (found == nullptr) return false;
  const auto* start = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  if (start == nullptr) return false;
  Reader read(start);
  const DWORD first = read.Dword();
  // The first DWORD tells the two layouts apart; in a classic template the same value is already
  // the style.
  result->extended = HIWORD(first) == 0xFFFF && LOWORD(first) == 1;  // signature, version
  if (result->extended) {
    result->helpId = read.Dword();
    result->exStyle = read.Dword();
    result->style = read.Dword();
  } else {
    result->style = first;
    result->exStyle = read.Dword();
  }
  // The item count comes before the coordinates in both layouts and drives the item loop below.
  const WORD count = read.Word();
  result->x = read.Short();
  result->y = read.Short();
  result->cx = read.Short();
  result->cy = read.Short();
  result->menu = read.TextOrOrdinal();
  result->windowClass = read.TextOrOrdinal();
  result->caption = read.String();
  // The font block exists only when DS_SETFONT is in the style; without it pointSize and the
  // extended font fields keep their zero defaults.
  if (result->style & DS_SETFONT) {
    result->pointSize = read.Word();
    if (result->extended) {
      result->weight = read.Word();
      result->italic = read.Byte();
      result->charset = read.Byte();
    }
    result->typeface = read.String();
  }
  // Cleared first so a reused DialogTemplate does not pile up items from an earlier read.
  result->items.clear();
  for (WORD index = 0; index < count; ++index) result->items.push_back(ReadItem(read, result->extended));
  return true;
}

void ExpectTemplateControls(const DialogTemplate& dialog, std::span<const ControlRow> rows) {
  // ASSERT leaves this helper at once on a count mismatch, because the row-by-row pairing below
  // would be meaningless.
  ASSERT_EQ(dialog.items.size(), rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const ControlRow& expected = rows[row];
    const TemplateItem& item = dialog.items[row];
    const std::string where = "row " + std::to_string(row) + ", id " + std::to_string(expected.id);
    EXPECT_EQ(item.id, expected.id) << where;
    // Case-insensitive, so a template naming L"BUTTON" still matches the row's L"Button".
    EXPECT_EQ(_wcsicmp(ClassName(item.className).c_str(), expected.className), 0) << where;
    // A row with null text expects an ordinal, and a row with text expects a string, an empty one
    // included.
    if (expected.text != nullptr) {
      EXPECT_FALSE(item.text.isOrdinal) << where;
      EXPECT_EQ(item.text.text, expected.text) << where;
    } else {
      EXPECT_TRUE(item.text.isOrdinal) << where;
      EXPECT_EQ(item.text.ordinal, expected.textOrdinal) << where;
    }
    EXPECT_EQ(item.x, expected.x) << where;
    EXPECT_EQ(item.y, expected.y) << where;
    EXPECT_EQ(item.cx, expected.width) << where;
    EXPECT_EQ(item.cy, expected.height) << where;
    // Rows omit the two bits every child control carries; the template must hold them in addition
    // to exactly the row's style.
    EXPECT_EQ(item.style, expected.style | WS_CHILD | WS_VISIBLE) << where;
    EXPECT_EQ(item.exStyle, 0u) << where;
    EXPECT_EQ(item.helpId, 0u) << where;
  }
}

void ExpectWindowControls(HWND window, std::span<const ControlRow> rows) {
  HWND control = GetWindow(window, GW_CHILD);
  for (const ControlRow& expected : rows) {
    ASSERT_NE(control, nullptr) << "fewer controls than the template's " << rows.size();
    // The ids are 16-bit numbers either way; the template test checks the full width.
    EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(expected.id));
    // Names longer than 63 characters are cut short here and then fail the comparison.
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    EXPECT_EQ(_wcsicmp(className, expected.className), 0) << expected.id;
    // Child windows are walked in z order, which for a dialog is the template's item order.
    control = GetWindow(control, GW_HWNDNEXT);
  }
  // After the last row the walk must have run out of children, otherwise the window has extras.
  EXPECT_EQ(control, nullptr) << "more controls than the template's " << rows.size();
}

// Wine may still be settling the new window's frame with the X server while other test
// processes load the display, so the size is given a moment to arrive.
void ExpectClientSizeInDialogUnits(HWND window, int width, int height) {
  // MapDialogRect converts the dialog-unit size to pixels using the dialog's own font, so the
  // check holds under any font scaling.
  RECT size{0, 0, width, height};
  MapDialogRect(window, &size);
  RECT client{};
  // Rereads the client rectangle while pumping until it matches or PumpUntil gives up. The
  // expectations below then report the last size seen.
  PumpUntil([&] {
    GetClientRect(window, &client);
    return client.right == size.right && client.bottom == size.bottom;
  }, 5000);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
}
