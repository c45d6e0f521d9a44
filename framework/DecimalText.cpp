// The conversion behind CWnd::GetDlgItemInt, and the runtime's _wtoi reading.
#include "framework/DecimalText.h"

#include <cstdint>

int SignedDecimalValue(std::wstring_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == L' ' || text[at] == L'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
    negative = text[at] == L'-';
    ++at;
  }
  // The negative limit is one larger, so that "-2147483648" is accepted while "2147483648" gives
  // 0.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  bool anyDigit = false;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    anyDigit = true;
    magnitude = magnitude * 10 + (text[at] - L'0');
    if (magnitude > limit) return 0;  // out of range; also keeps the sum from overflowing
  }
  if (!anyDigit) return 0;
  // The magnitude is at most its limit, so the result fits an int: 2147483648 negated is exactly
  // INT_MIN.
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int WrappingDecimalValue(std::wstring_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == L' ' || (text[at] >= L'\t' && text[at] <= L'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
    negative = text[at] == L'-';
    ++at;
  }
  std::uint32_t value = 0;  // unsigned, so that the wrap is defined
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    // Unsigned arithmetic wraps modulo 2^32, so "4294967297" ends as 1.
    value = value * 10u + static_cast<std::uint32_t>(text[at] - L'0');
  }
  // The negation is also taken modulo 2^32: "-1" gives 0xFFFFFFFF, which converts to -1.
  return static_cast<int>(negative ? 0u - value : value);
}
