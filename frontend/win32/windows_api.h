// <windows.h> for the Windows front end, without the macro that would rename the core's
// MessageBox operation to MessageBoxA in this front end's files only.
#pragma once

#include <windows.h>

#undef MessageBox
