// The main dialog as a window: construction and destruction, data exchange, message
// map, the system menu, the minimised painting, and the command-line switch.
#include "ui/CQuorvaneDlg.h"

#include "framework/DataExchange.h"
#include "framework/ModuleInstance.h"
#include "res/resource.h"
#include "ui/MinimisedPainting.h"

const MessageMapEntry CQuorvaneDlg::messageEntries[] = {
    OnMessage<&CQuorvaneDlg::OnSysCommand>(WM_SYSCOMMAND),
    OnMessage<&CQuorvaneDlg::OnPaint>(WM_PAINT),
    OnMessage<&CQuorvaneDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
    OnMessage<&CQuorvaneDlg::OnTimer>(WM_TIMER),
    OnCommand<&CQuorvaneDlg::OnStart>(BN_CLICKED, IDC_START),
    OnCommand<&CQuorvaneDlg::OnAbout>(BN_CLICKED, IDC_ABOUT_BUTTON),
    OnCommand<&CQuorvaneDlg::OnStop>(BN_CLICKED, IDC_STOP),
    OnCommand<&CQuorvaneDlg::OnExit>(BN_CLICKED, IDCANCEL),
    OnNotify<&CQuorvaneDlg::OnListClick>(NM_CLICK, IDC_MONITOR_LIST),
    OnNotify<&CQuorvaneDlg::OnListDoubleClick>(NM_DBLCLK, IDC_MONITOR_LIST),
    OnCommand<&CQuorvaneDlg::OnDelayTypeChange>(CBN_SELCHANGE, IDC_IN_TO_OUT_TYPE),
    OnCommand<&CQuorvaneDlg::OnDelayTypeChange>(CBN_SELCHANGE, IDC_OUT_TO_IN_TYPE),
};
constinit const MessageMap CQuorvaneDlg::messageMap{&CDialog::messageMap, messageEntries};

CQuorvaneDlg::CQuorvaneDlg(CWnd* pParent)
    : CDialog(IDD_MAIN, pParent),
      m_hIcon(LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDI_MAIN))),
      m_autoStart(false),
      m_pListener(nullptr),
      m_statusBitmaps{},
      m_pCurrentSnapshot(nullptr),
      m_pPreviousSnapshot(nullptr),
      m_displayMode(0) {}

// Runs after the modal run has destroyed the window. The OK command (Enter) closes the
// dialog without passing Exit, so an engine may still run here.
CQuorvaneDlg::~CQuorvaneDlg() {
  if (m_pListener != nullptr) EndEngine();
  delete m_pCurrentSnapshot;
  delete m_pPreviousSnapshot;
  for (HBITMAP bitmap : m_statusBitmaps) {
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
}

void CQuorvaneDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SOURCE_PORT,      m_editSourcePort);
  DDX_Control(pDX, IDC_DEST_IP,          m_ipDest);
  DDX_Control(pDX, IDC_DEST_PORT,        m_editDestPort);
  DDX_Control(pDX, IDC_IN_TO_OUT_DELAY,  m_editInToOutDelay);
  DDX_Control(pDX, IDC_IN_TO_OUT_LOSS,   m_editInToOutLoss);
  DDX_Control(pDX, IDC_OUT_TO_IN_DELAY,  m_editOutToInDelay);
  DDX_Control(pDX, IDC_OUT_TO_IN_LOSS,   m_editOutToInLoss);
  DDX_Control(pDX, IDC_MONITOR_LIST,     m_listMonitor);
  DDX_Control(pDX, IDC_START,            m_btnStart);
  DDX_Control(pDX, IDC_STOP,             m_btnStop);
  DDX_Control(pDX, IDC_STATUS_PICTURE,   m_statusPicture);
  DDX_Control(pDX, IDC_PRESERVE_ORDER,   m_checkPreserveOrder);
  DDX_Radio  (pDX, IDC_DISPLAY_BYTES,    m_displayMode);
  DDX_Control(pDX, IDC_IN_TO_OUT_TYPE,   m_comboInToOutType);
  DDX_Control(pDX, IDC_OUT_TO_IN_TYPE,   m_comboOutToInType);
  DDX_Control(pDX, IDC_IN_TO_OUT_JITTER, m_editInToOutJitter);
  DDX_Control(pDX, IDC_OUT_TO_IN_JITTER, m_editOutToInJitter);
}

// The about item answers to 0x0010 with any low four bits, which the system keeps for
// its own use; everything else is carried out as usual (Close becomes Exit).
void CQuorvaneDlg::OnSysCommand(UINT id, LPARAM) {
  if ((id & 0xFFF0) == IDM_ABOUT_ITEM) {
    OnAbout();
  } else {
    Default();
  }
}

void CQuorvaneDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  PaintMinimised(*this, m_hIcon);
}

HCURSOR CQuorvaneDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// The character after a switch character is consumed whatever it is, so it is never
// itself taken as a switch character: "--a" and "/-a" ask for nothing.
void CQuorvaneDlg::ScanCommandLine(const wchar_t* commandLine) {
  if (commandLine == nullptr) return;
  for (const wchar_t* at = commandLine; *at != L'\0'; ++at) {
    if (*at != L'-' && *at != L'/') continue;
    ++at;
    if (*at == L'\0') return;
    if (*at == L'a' || *at == L'A') m_autoStart = true;
  }
}
