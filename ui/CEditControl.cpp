// The per-conversation editor: filling its boxes from the edited record, the delay-type
// changes and "Save". The range check is the caller's, after the run.
#include "ui/CEditControl.h"

#include <cstdint>

#include "framework/DataExchange.h"
#include "res/resource.h"
#include "ui/DelayTypeCombo.h"
#include "ui/MinimisedPainting.h"

namespace {

// The control ids of one direction's four values.
struct DirectionIds {
  int type;
  int delay;
  int jitter;
  int loss;
};

constexpr DirectionIds kInToOutIds{IDC_EDIT_IN_TO_OUT_TYPE, IDC_EDIT_IN_TO_OUT_DELAY,
                                   IDC_EDIT_IN_TO_OUT_JITTER, IDC_EDIT_IN_TO_OUT_LOSS};
constexpr DirectionIds kOutToInIds{IDC_EDIT_OUT_TO_IN_TYPE, IDC_EDIT_OUT_TO_IN_DELAY,
                                   IDC_EDIT_OUT_TO_IN_JITTER, IDC_EDIT_OUT_TO_IN_LOSS};

// The 32-bit fields are shown and read as signed numbers: a value of 2^31 or more shows
// as a negative number, and a typed negative number is stored as its 32 bits.
int AsSigned(std::uint32_t value) { return static_cast<int>(value); }

void ShowDirection(const CWnd& dialog, const DirectionIds& ids, const CComboBox& type,
                   const CEdit& jitter, const DirectionControls& direction) {
  type.SetCurSel(AsSigned(direction.delayType));  // an unknown type selects nothing
  dialog.SetDlgItemInt(ids.delay, AsSigned(direction.delayMs));
  dialog.SetDlgItemInt(ids.jitter, AsSigned(direction.jitterMs));
  jitter.EnableWindow(direction.delayType != Static);
  dialog.SetDlgItemInt(ids.loss, AsSigned(direction.lossPercent));
}

// No range check here, and a disabled jitter box is read like the others.
void ReadDirection(const CWnd& dialog, const DirectionIds& ids, const CComboBox& type,
                   DirectionControls& direction) {
  direction.delayType = static_cast<std::uint32_t>(type.GetCurSel());  // -1: none selected
  direction.delayMs = static_cast<std::uint32_t>(dialog.GetDlgItemInt(ids.delay));
  direction.jitterMs = static_cast<std::uint32_t>(dialog.GetDlgItemInt(ids.jitter));
  direction.lossPercent = static_cast<std::uint32_t>(dialog.GetDlgItemInt(ids.loss));
}

// The new type reaches the record at once; Cancel leaves the caller to drop it.
void TakeDelayType(const CComboBox& type, const CEdit& jitter, DirectionControls& direction) {
  direction.delayType = static_cast<std::uint32_t>(type.GetCurSel());
  jitter.EnableWindow(direction.delayType != Static);
}

}  // namespace

const MessageMapEntry CEditControl::messageEntries[] = {
    OnMessage<&CEditControl::OnPaint>(WM_PAINT),
    OnCommand<&CEditControl::OnSave>(BN_CLICKED, IDOK),
    OnCommand<&CEditControl::OnInToOutTypeChange>(CBN_SELCHANGE, IDC_EDIT_IN_TO_OUT_TYPE),
    OnCommand<&CEditControl::OnOutToInTypeChange>(CBN_SELCHANGE, IDC_EDIT_OUT_TO_IN_TYPE),
};
constinit const MessageMap CEditControl::messageMap{&CDialog::messageMap, messageEntries};

// No parent: the modal run takes the main dialog as the owner.
CEditControl::CEditControl(ConnectionControls* pControls)
    : CDialog(IDD_EDIT_CONTROLS), m_pControls(pControls) {}

void CEditControl::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EDIT_IN_TO_OUT_DELAY,  m_editInToOutDelay);
  DDX_Control(pDX, IDC_EDIT_IN_TO_OUT_LOSS,   m_editInToOutLoss);
  DDX_Control(pDX, IDC_EDIT_OUT_TO_IN_DELAY,  m_editOutToInDelay);
  DDX_Control(pDX, IDC_EDIT_OUT_TO_IN_LOSS,   m_editOutToInLoss);
  DDX_Control(pDX, IDC_EDIT_IN_TO_OUT_TYPE,   m_comboInToOutType);
  DDX_Control(pDX, IDC_EDIT_OUT_TO_IN_TYPE,   m_comboOutToInType);
  DDX_Control(pDX, IDC_EDIT_IN_TO_OUT_JITTER, m_editInToOutJitter);
  DDX_Control(pDX, IDC_EDIT_OUT_TO_IN_JITTER, m_editOutToInJitter);
}

BOOL CEditControl::OnInitDialog() {
  CDialog::OnInitDialog();  // binds the control members
  FillDelayTypes(m_comboInToOutType);
  FillDelayTypes(m_comboOutToInType);
  ShowDirection(*this, kInToOutIds, m_comboInToOutType, m_editInToOutJitter, m_pControls->inToOut);
  ShowDirection(*this, kOutToInIds, m_comboOutToInType, m_editOutToInJitter, m_pControls->outToIn);
  return TRUE;  // the focus goes to the first box, the inbound to outbound delay
}

// Minimised, the editor erases its icon's background and draws no icon.
void CEditControl::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  PaintMinimised(*this, nullptr);
}

void CEditControl::OnSave() {
  ReadDirection(*this, kInToOutIds, m_comboInToOutType, m_pControls->inToOut);
  ReadDirection(*this, kOutToInIds, m_comboOutToInType, m_pControls->outToIn);
  CDialog::OnOK();
}

void CEditControl::OnInToOutTypeChange() {
  TakeDelayType(m_comboInToOutType, m_editInToOutJitter, m_pControls->inToOut);
}

void CEditControl::OnOutToInTypeChange() {
  TakeDelayType(m_comboOutToInType, m_editOutToInJitter, m_pControls->outToIn);
}
