// The application object: starts Windows Sockets, prepares the shared table and runs
// the main dialog; the program ends when the dialog closes.
#pragma once

#include "framework/CWinApp.h"

class CQuorvaneApp : public CWinApp {
 public:
  ~CQuorvaneApp() override;
  BOOL InitInstance() override;
};

extern CQuorvaneApp theApp;
