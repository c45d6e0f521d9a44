// Modal runs, the dialog's opening, and its OK and cancel commands.
#include "framework/CDialog.h"

#include "framework/CWinApp.h"
#include "framework/ModuleInstance.h"

const MessageMapEntry CDialog::messageEntries[] = {
    OnCommand<&CDialog::OnOK>(BN_CLICKED, IDOK),
    OnCommand<&CDialog::OnCancel>(BN_CLICKED, IDCANCEL),
};
constinit const MessageMap CDialog::messageMap{&CWnd::messageMap, messageEntries};

INT_PTR CDialog::DoModal() {
  HWND owner = nullptr;
  if (m_pParentWnd != nullptr) {
    owner = m_pParentWnd->m_hWnd;
  } else if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != this &&
                                         app->m_pMainWnd != nullptr) {
    owner = app->m_pMainWnd->m_hWnd;
  }
  return DialogBoxParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_templateId), owner,
                         &InitialDialogProc, reinterpret_cast<LPARAM>(this));
}

// The dialog procedure takes part only in the opening: there it binds the window to its
// object, whose map then sees every later message before the dialog's own procedure.
INT_PTR CALLBACK CDialog::InitialDialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  if (!dialog->SubclassWindow(window)) return TRUE;
  try {
    return dialog->OnInitDialog();
  } catch (...) {
    OutputDebugStringW(L"Quorvane: an exception was stopped at a dialog's opening\n");
    return TRUE;
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
