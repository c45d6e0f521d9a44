// The application object and, right after it, the conversation table: static objects
// are built in this order and destroyed in the reverse one, so the table's entries are
// gone before the application object closes the table's lock.
#include "ui/CQuorvaneApp.h"

#include "engine/ConversationTable.h"
#include "framework/MessageBox.h"
#include "framework/SocketStartup.h"
#include "res/resource.h"
#include "ui/CQuorvaneDlg.h"

CQuorvaneApp theApp;
ConversationTable conversationTable;

CQuorvaneApp::~CQuorvaneApp() { closeTableLock(); }

BOOL CQuorvaneApp::InitInstance() {
  CWinApp::InitInstance();
  if (!AfxSocketInit()) {
    AfxMessageBox(IDS_SOCKETS_FAILED, MB_OK);
    return FALSE;
  }
  // Every later user takes the lock to exist, so without it the program cannot run.
  if (!createTableLock()) {
    AfxMessageBox(IDS_LOCK_FAILED, MB_OK);
    return FALSE;
  }
  resetConversationTable();
  {
    CQuorvaneDlg dialog;
    m_pMainWnd = &dialog;
    if (m_lpCmdLine[0] != L'\0') dialog.ScanCommandLine(m_lpCmdLine);
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }  // the dialog's destructor releases what it still owns, a running engine included
  return FALSE;
}
