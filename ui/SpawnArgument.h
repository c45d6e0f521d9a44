// One argument for a process started through the runtime's spawn, which joins the
// arguments with blanks as they are.
#pragma once

#include "framework/CString.h"

// The argument as the started program's command-line parsing will give it back whole:
// quoted when it holds a blank, a tab or a quote (or is empty), with the backslashes
// before a quote doubled; unchanged otherwise.
CString SpawnArgument(const CString& argument);
