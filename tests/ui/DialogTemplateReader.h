// Reads a classic dialog template from the program's resources, so that tests can
// compare it with what the dialog must be built from.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TemplateText {
  bool isOrdinal = false;
  WORD ordinal = 0;   // a resource or predefined class number
  std::wstring text;  // when not an ordinal
};

struct TemplateItem {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  WORD id;
  TemplateText className;  // ordinals 0x80 Button, 0x81 Edit, 0x82 Static, 0x85 ComboBox
  TemplateText text;
};

struct DialogTemplate {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  std::wstring caption;
  WORD pointSize;
  std::wstring typeface;
  std::vector<TemplateItem> items;
};

// Fails (returns false) for a missing resource or an extended template.
bool ReadDialogTemplate(WORD resourceId, DialogTemplate* result);
