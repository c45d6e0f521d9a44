// The application object: the program's one static instance of a CWinApp subclass,
// whose InitInstance the program's entry calls once.
#pragma once

#include <windows.h>

class CWnd;

class CWinApp {
 public:
  CWinApp();  // becomes the application (there is one per program)
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The whole run of the program. Returning FALSE ends it: the framework runs no
  // message loop of its own. The base does nothing and returns TRUE.
  virtual BOOL InitInstance();

  const wchar_t* m_lpCmdLine = L"";  // the command line's argument text
  CWnd* m_pMainWnd = nullptr;        // the application's main window
};

CWinApp* AfxGetApp();
