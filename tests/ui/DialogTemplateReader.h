// Reads a dialog template (classic or extended) from the program's resources, so that
// tests can compare it with what the dialog must be built from.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

struct TemplateText {
  bool isOrdinal = false;
  WORD ordinal = 0;   // a resource or predefined class number
  std::wstring text;  // when not an ordinal
};

struct TemplateItem {
  DWORD helpId = 0;  // extended templates only
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  DWORD id;  // 16 bits in a classic template (-1 is 0xFFFF), 32 in an extended one
  TemplateText className;  // ordinals 0x80 Button, 0x81 Edit, 0x82 Static, 0x85 ComboBox
  TemplateText text;
};

struct DialogTemplate {
  bool extended = false;
  DWORD helpId = 0;  // extended templates only
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  TemplateText menu;
  TemplateText windowClass;
  std::wstring caption;
  WORD pointSize = 0;
  std::wstring typeface;
  WORD weight = 0;      // extended templates only
  BYTE italic = 0;      // extended templates only
  BYTE charset = 0;     // extended templates only
  std::vector<TemplateItem> items;
};

// Fails (returns false) for a missing resource.
bool ReadDialogTemplate(WORD resourceId, DialogTemplate* result);

// A control as the template must hold it.
struct ControlRow {
  DWORD id;
  const wchar_t* className;
  const wchar_t* text;  // null: the text is the resource ordinal `textOrdinal`
  short x, y, width, height;
  DWORD style;  // besides WS_CHILD | WS_VISIBLE
  WORD textOrdinal = 0;
};

// Compares the template's controls, in order, with the rows: id, class, text, place,
// size, style (each a visible child window) and no extended style.
void ExpectTemplateControls(const DialogTemplate& dialog, std::span<const ControlRow> rows);

// The running dialog's client area measures width by height dialog units.
void ExpectClientSizeInDialogUnits(HWND window, int width, int height);

// Compares the running window's child windows, in z (tab) order, with the rows' ids and
// classes.
void ExpectWindowControls(HWND window, std::span<const ControlRow> rows);
