// The program's main window: connection settings, global link controls, engine
// buttons, status picture and conversation monitor, in one modal dialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/ConversationTable.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CEdit.h"
#include "framework/CIPAddressCtrl.h"
#include "framework/CListCtrl.h"
#include "framework/CStatic.h"
#include "platform/platform.h"

class InboundThread;

constexpr int kStatusPictureCount = 9;

class CQuorvaneDlg : public CDialog {
 public:
  explicit CQuorvaneDlg(CWnd* pParent = nullptr);
  ~CQuorvaneDlg() override;

  // Looks for the automatic-start switch: "/" or "-" directly followed by "a" or "A".
  void ScanCommandLine(const wchar_t* commandLine);

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // Handlers, in the order of the message map.
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnTimer(UINT_PTR timerId);
  void OnStart();
  void OnAbout();
  void OnStop();
  void OnExit();
  void OnListClick(NMHDR* notification, LRESULT* result);
  void OnListDoubleClick(NMHDR* notification, LRESULT* result);
  void OnDelayTypeChange();

  // Settings between the controls, m_settings and globalSettings.
  void ReadControls();
  void ShowSettings();
  void SetupMonitorColumns();
  // Copies count and the used entries; nothing when either is null.
  static void CopySnapshot(ConversationTable* destination, const ConversationTable* source);

  HICON m_hIcon;
  GlobalSettings m_settings;
  CEdit m_editSourcePort;
  CIPAddressCtrl m_ipDest;
  CEdit m_editDestPort;
  CEdit m_editInToOutDelay;
  CEdit m_editInToOutLoss;
  CEdit m_editOutToInDelay;
  CEdit m_editOutToInLoss;
  CListCtrl m_listMonitor;
  bool m_autoStart;
  InboundThread* m_pListener;  // owned; the running engine, null while stopped
  platform::ThreadHandle m_hListenerThread = 0;
  UINT_PTR m_monitorTimer = 0;
  HBITMAP m_statusBitmaps[kStatusPictureCount];  // owned
  std::int32_t m_statusFrame = 0;                // index of the picture last shown
  CButton m_btnStart;
  CButton m_btnStop;
  CStatic m_statusPicture;
  ConversationTable* m_pCurrentSnapshot;   // owned; the table at the latest monitor tick
  ConversationTable* m_pPreviousSnapshot;  // owned; the tick before
  CButton m_checkPreserveOrder;
  std::int32_t m_displayMode;  // the radio group of IDC_DISPLAY_BYTES
  CComboBox m_comboInToOutType;
  CComboBox m_comboOutToInType;
  CEdit m_editInToOutJitter;
  CEdit m_editOutToInJitter;

 private:
  // The engine steps of a stop, touching neither the cursor nor the window, so that the
  // destructor can run them after the window has gone.
  void EndEngine();
  // The listener could not listen: tells the user, then stops the engine.
  void StopAfterListenFailure();
  // The monitor's rows, one entry at a time, and the status picture of a running tick.
  void ShowEntry(int position, const ConversationEntry& entry);
  void ShowStatusPicture(std::int32_t count);

  static const MessageMapEntry messageEntries[];
};
