// An edit box. The program reads and writes its text through CWnd.
#pragma once

#include "framework/CWnd.h"

class CEdit : public CWnd {};
