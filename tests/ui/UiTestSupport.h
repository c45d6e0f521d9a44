// What the main dialog's tests share: access to the dialog's members, a scratch
// registry key, and reading controls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/CQuorvaneDlg.h"

inline constexpr wchar_t kMainTitle[] =
    L"Quorvane - Protocol Specific Simulation of Poor Network Connectivity";

// The main dialog with its members open to the tests.
class TestableDlg : public CQuorvaneDlg {
 public:
  using CQuorvaneDlg::m_autoStart;
  using CQuorvaneDlg::m_displayMode;
  using CQuorvaneDlg::m_hIcon;
  using CQuorvaneDlg::m_hListenerThread;
  using CQuorvaneDlg::m_monitorTimer;
  using CQuorvaneDlg::m_pCurrentSnapshot;
  using CQuorvaneDlg::m_pListener;
  using CQuorvaneDlg::m_pPreviousSnapshot;
  using CQuorvaneDlg::m_settings;
  using CQuorvaneDlg::m_statusBitmaps;
  using CQuorvaneDlg::m_statusFrame;
  using CQuorvaneDlg::CopySnapshot;
};

// A key of this process's own under HKEY_CURRENT_USER, where the dialog looks for its
// settings while the object lives; deleted before and after.
class ScratchRegistryKey {
 public:
  ScratchRegistryKey();
  ~ScratchRegistryKey();
  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

  void SetValue(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) const;
  void SetDword(const wchar_t* name, DWORD value) const;
  // A REG_DWORD value read back; false when there is none.
  bool GetDword(const wchar_t* name, DWORD* value) const;
  void Create() const;  // the key without values
  void Delete() const;

 private:
  std::wstring path_;
  const wchar_t* savedPath_;
};

std::wstring ControlText(HWND dialog, int id);

// Sends the combo box's own notification of a new selection, as a user's pick does.
void PickDelayType(HWND dialog, int comboId, int index);

// The engine's fixed pauses shortened to a millisecond for one scope.
class ShortEnginePauses {
 public:
  ShortEnginePauses();
  ~ShortEnginePauses();
  ShortEnginePauses(const ShortEnginePauses&) = delete;
  ShortEnginePauses& operator=(const ShortEnginePauses&) = delete;

 private:
  void (*saved_)(std::uint32_t);
};

// Presses a button as a click does (nothing when it is disabled).
void ClickButton(HWND dialog, int id);
// One tick of the monitor timer, handled at once.
void MonitorTick(HWND dialog);
// The bitmap the status picture shows.
HBITMAP ShownPicture(HWND dialog);

int ListRowCount(HWND dialog);
std::wstring ListCell(HWND dialog, int row, int column);
LPARAM ListRowData(HWND dialog, int row);
