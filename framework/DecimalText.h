// How the program reads a number typed into a box.
#pragma once

#include <string_view>

// Leading blanks are skipped, then an optional sign and the decimal digits up to the
// first other character are read. Text without digits, and a number outside the signed
// 32-bit range, give 0. (Wine's own GetDlgItemInt refuses the range's two ends, so the
// framework does not use it.)
int SignedDecimalValue(std::wstring_view text);

// As the runtime's _wtoi reads (white space, optional sign, digits up to the first other
// character; no digits give 0), with every number taken modulo 2^32 instead of clamped.
// (Wine's _wtoi clamps.)
int WrappingDecimalValue(std::wstring_view text);
