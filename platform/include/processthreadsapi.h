// processthreadsapi.h: processes and threads (folder: platform/kernel).
#pragma once

#include <windef.h>
