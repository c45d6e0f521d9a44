// Where the connection settings live in the registry, their reading and writing.
#pragma once

#include "engine/LinkControls.h"

// Under HKEY_CURRENT_USER: "Software\Zentrova\Quorvane". Tests point it at a scratch key.
extern const wchar_t* settingsKeyPath;

// Takes "SourcePort", "DestIP" (first octet in bits 31 to 24) and "DestPort" into
// `settings`, each only when it is a REG_DWORD of four bytes; anything else (no key, no
// value, another type, shorter or longer data) leaves that field as it was.
void ReadConnectionSettings(GlobalSettings& settings);

// Stores the three values as REG_DWORD, creating the key if needed. Failures are
// silent: without the key nothing is written, and each value is written on its own.
void WriteConnectionSettings(const GlobalSettings& settings);
