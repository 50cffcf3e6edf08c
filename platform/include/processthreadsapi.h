// processthreadsapi.h: processes and threads (folder: platform/kernel; processes go through
// devicehost, see platform/host).
#pragma once

#include <windef.h>

#include <nemar/process_api.h>
#include <nemar/thread_api.h>
