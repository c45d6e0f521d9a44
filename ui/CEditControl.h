// The per-conversation editor: a small modal dialog that changes the delay type, delay,
// jitter and loss of both directions of one conversation while it runs.
#pragma once

#include <windows.h>

#include "engine/LinkControls.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CEdit.h"

class CEditControl : public CDialog {
 public:
  // `pControls` belongs to the caller and outlives the modal run; it is never null.
  // The editor fills its controls from it and writes into it on "Save" and at each
  // change of delay type; preserveOrder passes through untouched.
  explicit CEditControl(ConnectionControls* pControls);
  ~CEditControl() override = default;

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // Handlers, in the order of the message map.
  void OnPaint();
  void OnSave();
  void OnInToOutTypeChange();
  void OnOutToInTypeChange();

  ConnectionControls* m_pControls;
  CEdit m_editInToOutDelay;
  CEdit m_editInToOutLoss;
  CEdit m_editOutToInDelay;
  CEdit m_editOutToInLoss;
  CComboBox m_comboInToOutType;
  CComboBox m_comboOutToInType;
  CEdit m_editInToOutJitter;
  CEdit m_editOutToInJitter;

 private:
  static const MessageMapEntry messageEntries[];
};
