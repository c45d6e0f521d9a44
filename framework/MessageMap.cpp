// Finding the entry of a message map that takes a message.
#include "framework/MessageMap.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
  if (entry.message != message) return false;
  // A command carries its notification code in the high word of wParam and the control's id in the
  // low word.
  if (message == WM_COMMAND) return entry.code == HIWORD(wParam) && entry.id == LOWORD(wParam);
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // A notification with a null header never matches.
    return header != nullptr && entry.code == header->code && entry.id == header->idFrom;
  }
  // Other messages match on the message alone, so the first entry naming it wins.
  return true;
}

}  // namespace

const MessageMapEntry* FindMessageMapEntry(const MessageMap* map, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  // The window's own map comes first and then each base in turn, so a derived entry overrides its
  // base's.
  for (; map != nullptr; map = map->base) {
    for (const MessageMapEntry& entry : map->entries) {
      if (Matches(entry, message, wParam, lParam)) return &entry;
    }
  }
  return nullptr;
}
