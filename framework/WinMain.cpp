// The program's entry: hands the application object its command line and runs it.
#include <windows.h>

#include "framework/CWinApp.h"
#include "framework/CommandLine.h"
#include "framework/CommonControls.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  InitControlClasses();
  app->m_lpCmdLine = SkipProgramPath(GetCommandLineW());
  // The program's whole run is this one call; it never asks for a message loop here.
  app->InitInstance();
  return 0;
}
