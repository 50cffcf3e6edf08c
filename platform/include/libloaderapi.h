// libloaderapi.h: loading DLLs by device name (folder: platform/kernel).
#pragma once

#include <windef.h>
