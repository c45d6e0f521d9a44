// Starting Windows Sockets once for the process.
#include "framework/SocketStartup.h"

#include <winsock2.h>

#include <cstdlib>

BOOL AfxSocketInit() {
  static bool started = false;
  // `started` is set only after success, so a failed start is tried again on the next call.
  if (started) return TRUE;
  WSADATA data;
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return FALSE;
  if (data.wVersion != MAKEWORD(1, 1)) {
    WSACleanup();
    return FALSE;
  }
  started = true;
  // The cleanup is registered once, matching the one successful startup.
  std::atexit([] { WSACleanup(); });
  return TRUE;
}
