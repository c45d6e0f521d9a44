// The main dialog as it opens: defaults, stored connection settings, icons, pictures,
// the system menu and the monitor timer.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "res/resource.h"
#include "tests/framework/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// The registry key is declared before the dialog, so it exists when the dialog reads its stored
// settings on opening and outlives the dialog.
class MainDialogOpeningTest : public testing::Test {
 protected:
  ScratchRegistryKey registry;
  TestableDlg dialog;
};

TEST_F(MainDialogOpeningTest, FirstRunShowsTheDefaults) {
  RunModal(dialog, [&](HWND window) {
    EXPECT_EQ(ControlText(window, IDC_SOURCE_PORT), L"80");
    EXPECT_EQ(ControlText(window, IDC_DEST_PORT), L"80");
    // Starts at all ones, so reading 0 shows the control really reported an empty address.
    DWORD address = 0xFFFFFFFF;
    SendDlgItemMessageW(window, IDC_DEST_IP, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(ControlText(window, IDC_DEST_IP), L"0.0.0.0");
    for (int combo : {IDC_IN_TO_OUT_TYPE, IDC_OUT_TO_IN_TYPE}) {
      // Both combos offer two delay types with the first, Static, selected. That matches both
      // jitter boxes starting disabled while the delay box is enabled.
      EXPECT_EQ(SendDlgItemMessageW(window, combo, CB_GETCOUNT, 0, 0), 2);
      EXPECT_EQ(SendDlgItemMessageW(window, combo, CB_GETCURSEL, 0, 0), 0);
      EXPECT_EQ(ControlText(window, combo), L"Static");
    }
    for (int box : {IDC_IN_TO_OUT_DELAY, IDC_IN_TO_OUT_JITTER, IDC_IN_TO_OUT_LOSS,
                    IDC_OUT_TO_IN_DELAY, IDC_OUT_TO_IN_JITTER, IDC_OUT_TO_IN_LOSS}) {
      EXPECT_EQ(ControlText(window, box), L"0") << "box " << box;
    }
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_IN_TO_OUT_DELAY)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_IN_TO_OUT_JITTER)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_OUT_TO_IN_JITTER)));
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_PRESERVE_ORDER), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_START)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_STOP)));
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_DISPLAY_BYTES), BST_CHECKED);
    // Display mode 0 goes with the checked bytes button.
    EXPECT_EQ(dialog.m_displayMode, 0);
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_STATUS_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0),
              reinterpret_cast<LRESULT>(dialog.m_statusBitmaps[0]));
    EXPECT_EQ(dialog.m_statusFrame, 0);
    EXPECT_EQ(dialog.m_pListener, nullptr);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

TEST_F(MainDialogOpeningTest, StoredConnectionSettingsAreShown) {
  // REG_DWORD data is little-endian, so the bytes 03 02 01 0A make 0x0A010203, which is shown as
  // 10.1.2.3.
  registry.SetValue(L"DestIP", REG_DWORD, {0x03, 0x02, 0x01, 0x0A});
  // The largest DWORD is shown unsigned as "4294967295", not as a negative number.
  registry.SetDword(L"DestPort", 4294967295u);
  // This SourcePort value has type REG_SZ rather than REG_DWORD, so the box keeps its default of
  // 80.
  registry.SetValue(L"SourcePort", REG_SZ, {'8', 0, '0', 0, '8', 0, '0', 0, 0, 0});
  RunModal(dialog, [&](HWND window) {
    EXPECT_EQ(ControlText(window, IDC_DEST_IP), L"10.1.2.3");
    EXPECT_EQ(ControlText(window, IDC_DEST_PORT), L"4294967295");
    EXPECT_EQ(ControlText(window, IDC_SOURCE_PORT), L"80") << "a string value is ignored";
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

TEST_F(MainDialogOpeningTest, IconsPicturesAndTimerAreSetUp) {
  RunModal(dialog, [&](HWND window) {
    ASSERT_NE(dialog.m_hIcon, nullptr);
    // One icon handle serves as the big icon, the small icon and the drag image.
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(dialog.m_hIcon));
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(dialog.m_hIcon));
    EXPECT_EQ(SendMessageW(window, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(dialog.m_hIcon));
    // Index order of the status-picture table.
    const int bitmapIds[] = {IDB_STATUS_IDLE,   IDB_STATUS_WAIT_A, IDB_STATUS_WAIT_B,
                             IDB_STATUS_LINKED, IDB_STATUS_FLOW_1, IDB_STATUS_FLOW_2,
                             IDB_STATUS_FLOW_3, IDB_STATUS_FLOW_4, IDB_STATUS_SOLID};
    for (int index = 0; index < kStatusPictureCount; ++index) {
      BITMAP loaded{};
      ASSERT_EQ(GetObjectW(dialog.m_statusBitmaps[index], sizeof loaded, &loaded),
                static_cast<int>(sizeof loaded));
      EXPECT_EQ(loaded.bmWidth, 263);
      EXPECT_EQ(loaded.bmHeight, 150);
      // Resource type 2 is RT_BITMAP, so this reads the header and pixel rows exactly as stored.
      HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(bitmapIds[index]), MAKEINTRESOURCEW(2));
      ASSERT_NE(resource, nullptr);
      const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, resource)));
      EXPECT_EQ(header->biWidth, 263);
      EXPECT_EQ(header->biHeight, 150);
      // Each row is padded to four bytes: 263 × 3 = 789 is rounded up to 792, 150 rows make
      // 118800, and the 40-byte header brings the size to 118840.
      EXPECT_EQ(header->biBitCount, 24) << "a 24-bit picture";
      // A plain 24-bit picture: the header and the rows, no palette.
      EXPECT_EQ(SizeofResource(nullptr, resource), sizeof(BITMAPINFOHEADER) + 150u * ((263u * 3 + 3) & ~3u));
    }
    // The monitor timer runs under IDT_MONITOR, the id the other tests kill or post as WM_TIMER.
    EXPECT_EQ(dialog.m_monitorTimer, static_cast<UINT_PTR>(IDT_MONITOR));
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

TEST_F(MainDialogOpeningTest, SystemMenuEndsWithASeparatorAndTheAboutItem) {
  RunModal(dialog, [&](HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    // Items are located from the end, so whatever the system puts before them does not matter.
    EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUT_ITEM));
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
    // The ampersand marks the item's access key.
    EXPECT_STREQ(text, L"&About Quorvane...");
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
}

}  // namespace
