// The argument text of a command line.
#pragma once

// What follows the program's own path (quoted or not), leading blanks skipped.
const wchar_t* SkipProgramPath(const wchar_t* commandLine);
