// Where the minimised window draws its icon.
#pragma once

#include <windows.h>

// Centred in the client area: (client - icon + 1) / 2 on each axis, in signed 32-bit
// arithmetic with the division truncated toward zero.
constexpr POINT CenteredIconPosition(int clientWidth, int clientHeight, int iconWidth,
                                     int iconHeight) {
  return POINT{(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
