// Walking a classic DLGTEMPLATE and its DLGITEMTEMPLATEs.
#include "tests/ui/DialogTemplateReader.h"

#include <cstdint>
#include <cstring>

namespace {

class Reader {
 public:
  explicit Reader(const BYTE* at) : at_(at) {}

  WORD Word() { WORD value; std::memcpy(&value, at_, 2); at_ += 2; return value; }
  DWORD Dword() { DWORD value; std::memcpy(&value, at_, 4); at_ += 4; return value; }
  short Short() { return static_cast<short>(Word()); }
  std::wstring String() {
    std::wstring text;
    for (WORD c = Word(); c != 0; c = Word()) text.push_back(static_cast<wchar_t>(c));
    return text;
  }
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
  void AlignToDword() {
    while (reinterpret_cast<std::uintptr_t>(at_) % 4 != 0) ++at_;
  }
  void Skip(std::size_t bytes) { at_ += bytes; }

 private:
  const BYTE* at_;
};

}  // namespace

bool ReadDialogTemplate(WORD resourceId, DialogTemplate* result) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(5));
  if (found == nullptr) return false;
  const auto* start = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  if (start == nullptr) return false;
  Reader read(start);
  result->style = read.Dword();
  if (HIWORD(result->style) == 0xFFFF) return false;  // an extended template
  result->exStyle = read.Dword();
  const WORD count = read.Word();
  result->x = read.Short();
  result->y = read.Short();
  result->cx = read.Short();
  result->cy = read.Short();
  read.TextOrOrdinal();  // menu
  read.TextOrOrdinal();  // window class
  result->caption = read.String();
  if (result->style & DS_SETFONT) {
    result->pointSize = read.Word();
    result->typeface = read.String();
  }
  result->items.clear();
  for (WORD index = 0; index < count; ++index) {
    read.AlignToDword();
    TemplateItem item;
    item.style = read.Dword();
    item.exStyle = read.Dword();
    item.x = read.Short();
    item.y = read.Short();
    item.cx = read.Short();
    item.cy = read.Short();
    item.id = read.Word();
    item.className = read.TextOrOrdinal();
    item.text = read.TextOrOrdinal();
    read.Skip(read.Word());  // creation data
    result->items.push_back(item);
  }
  return true;
}
