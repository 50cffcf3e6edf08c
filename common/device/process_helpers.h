// Starting another program of the device.
#pragma once

#include <windows.h>

// TRUE when the process was created (its handles are not kept). With checkExists, FALSE
// without trying when the program file does not exist.
BOOL StartProcess(LPCWSTR program, LPCWSTR commandLine, BOOL checkExists);
