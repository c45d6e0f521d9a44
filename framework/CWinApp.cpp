// The application object's registration.
#include "framework/CWinApp.h"

namespace {

CWinApp* currentApp = nullptr;

}  // namespace

CWinApp::CWinApp() { currentApp = this; }

// Clears the registration only while it still points here, so a later-constructed application
// stays registered.
CWinApp::~CWinApp() {
  if (currentApp == this) currentApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

CWinApp* AfxGetApp() { return currentApp; }
