// The built program run as a process of its own, as a user starts it, and its main
// window found from outside.
#pragma once

#include <windows.h>

#include <string>

class ProgramProcess {
 public:
  // Starts quorvane.exe (beside the test's build) with `arguments`, in its own folder.
  explicit ProgramProcess(const std::wstring& arguments);
  // A program still running here is ended by force, so that no test leaves one behind.
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool started() const { return info_.hProcess != nullptr; }
  HANDLE handle() const { return info_.hProcess; }
  // The process's visible top-level window with this caption, once it shows; null when
  // none shows within the deadline.
  HWND WaitForWindow(const std::wstring& caption, DWORD deadlineMs) const;
  // True once the process has ended within the deadline.
  bool WaitForEnd(DWORD deadlineMs) const;

 private:
  PROCESS_INFORMATION info_{};
};
