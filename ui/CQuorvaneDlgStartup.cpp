// The main dialog's opening, and its settings between the controls, m_settings and
// globalSettings.
#include <windows.h>

#include <cstdint>

#include "framework/CString.h"
#include "framework/ModuleInstance.h"
#include "res/resource.h"
#include "ui/CQuorvaneDlg.h"
#include "ui/ConnectionSettingsRegistry.h"
#include "ui/DelayTypeCombo.h"

namespace {

// The status pictures in the order of m_statusBitmaps.
constexpr int kStatusBitmapIds[kStatusPictureCount] = {
    IDB_STATUS_IDLE,   IDB_STATUS_WAIT_A, IDB_STATUS_WAIT_B,
    IDB_STATUS_LINKED, IDB_STATUS_FLOW_1, IDB_STATUS_FLOW_2,
    IDB_STATUS_FLOW_3, IDB_STATUS_FLOW_4, IDB_STATUS_SOLID,
};

GlobalSettings DefaultSettings() {
  GlobalSettings settings;
  settings.sourcePort = 80;
  settings.destIP = {0, 0, 0, 0};
  settings.destPort = 80;
  settings.controls = ConnectionControls{};
  settings.controls.preserveOrder = true;
  return settings;
}

// Every number box shows its 32 bits as an unsigned decimal.
void ShowNumber(const CWnd& box, std::uint32_t value) {
  CString text;
  text.Format(L"%u", value);
  box.SetWindowText(text.c_str());
}

void ShowDirection(const DirectionControls& direction, const CComboBox& type, const CEdit& jitter,
                   const CEdit& delay, const CEdit& loss) {
  type.SetCurSel(direction.delayType != 0 ? 1 : 0);
  jitter.EnableWindow(direction.delayType != 0);
  ShowNumber(delay, direction.delayMs);
  ShowNumber(jitter, direction.jitterMs);
  ShowNumber(loss, direction.lossPercent);
}

}  // namespace

BOOL CQuorvaneDlg::OnInitDialog() {
  CDialog::OnInitDialog();  // binds the control members

  if (HMENU systemMenu = GetSystemMenu(FALSE)) {
    CString aboutText;
    aboutText.LoadString(IDS_ABOUT_ITEM);
    if (!aboutText.empty()) {
      AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(systemMenu, MF_STRING, IDM_ABOUT_ITEM, aboutText.c_str());
    }
  }

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  FillDelayTypes(m_comboInToOutType);
  FillDelayTypes(m_comboOutToInType);

  m_settings = DefaultSettings();
  ReadConnectionSettings(m_settings);
  ShowSettings();
  SetupMonitorColumns();

  for (int index = 0; index < kStatusPictureCount; ++index) {
    m_statusBitmaps[index] =
        LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(kStatusBitmapIds[index]));
  }
  m_statusFrame = 0;
  m_statusPicture.SetBitmap(m_statusBitmaps[0]);

  m_btnStop.EnableWindow(FALSE);

  // Never killed: it ticks for as long as the window exists.
  m_monitorTimer = SetTimer(IDT_MONITOR, 1000);

  if (m_autoStart) OnStart();  // the engine starts before the window is first shown
  return TRUE;
}

// Every number is read as a signed 32-bit decimal and kept as its 32 bits: no number or
// out of range gives 0, a negative number its two's complement. No range is checked.
void CQuorvaneDlg::ReadControls() {
  auto number = [this](int id) { return static_cast<std::uint32_t>(GetDlgItemInt(id)); };
  m_settings.sourcePort = GetDlgItemInt(IDC_SOURCE_PORT);
  m_ipDest.GetAddress(m_settings.destIP[0], m_settings.destIP[1], m_settings.destIP[2],
                      m_settings.destIP[3]);
  m_settings.destPort = GetDlgItemInt(IDC_DEST_PORT);

  DirectionControls& inToOut = m_settings.controls.inToOut;
  inToOut.delayType = static_cast<std::uint32_t>(m_comboInToOutType.GetCurSel());
  inToOut.delayMs = number(IDC_IN_TO_OUT_DELAY);
  inToOut.jitterMs = number(IDC_IN_TO_OUT_JITTER);  // enabled or not
  inToOut.lossPercent = number(IDC_IN_TO_OUT_LOSS);

  DirectionControls& outToIn = m_settings.controls.outToIn;
  outToIn.delayType = static_cast<std::uint32_t>(m_comboOutToInType.GetCurSel());
  outToIn.delayMs = number(IDC_OUT_TO_IN_DELAY);
  outToIn.jitterMs = number(IDC_OUT_TO_IN_JITTER);
  outToIn.lossPercent = number(IDC_OUT_TO_IN_LOSS);

  m_settings.controls.preserveOrder = m_checkPreserveOrder.GetCheck() != 0;

  TableLockGuard lock;
  globalSettings = m_settings;
}

void CQuorvaneDlg::ShowSettings() {
  ShowNumber(m_editSourcePort, static_cast<std::uint32_t>(m_settings.sourcePort));
  const auto& ip = m_settings.destIP;
  m_ipDest.SetAddress(static_cast<DWORD>(ip[0]) << 24 | static_cast<DWORD>(ip[1]) << 16 |
                      static_cast<DWORD>(ip[2]) << 8 | ip[3]);
  ShowNumber(m_editDestPort, static_cast<std::uint32_t>(m_settings.destPort));
  ShowDirection(m_settings.controls.inToOut, m_comboInToOutType, m_editInToOutJitter,
                m_editInToOutDelay, m_editInToOutLoss);
  ShowDirection(m_settings.controls.outToIn, m_comboOutToInType, m_editOutToInJitter,
                m_editOutToInDelay, m_editOutToInLoss);
  m_checkPreserveOrder.SetCheck(m_settings.controls.preserveOrder ? 1 : 0);
}

// The new delay type enables or disables its direction's jitter box; as a side effect
// globalSettings receives every setting, and each box shows its value as it was read.
void CQuorvaneDlg::OnDelayTypeChange() {
  ReadControls();
  ShowSettings();
}
