// Processes: CreateProcessW, process handles, exit codes, termination (folder: platform/host).
#pragma once

#include <windef.h>
