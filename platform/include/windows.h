// windows.h: the Windows CE API as the programs of the set see it. Each header it includes
// names the platform folder that implements it. Headers of areas that are not built yet are
// skipped, so a program includes <windows.h> and nothing more.
#pragma once

#include <windef.h>
#include <winerror.h>
#include <errhandlingapi.h>
#include <handleapi.h>
#include <debugapi.h>

#include <nemar/crt_wide.h>
#include <stringapiset.h>
#include <winnls.h>
#include <fileapi.h>
#include <windbase.h>
#include <memoryapi.h>
#include <processthreadsapi.h>
#include <synchapi.h>
#include <sysinfoapi.h>
#include <libloaderapi.h>
#include <winreg.h>

#if __has_include(<winuser.h>)
#include <winuser.h>
#endif
#if __has_include(<wingdi.h>)
#include <wingdi.h>
#endif
#include <nemar/resource_api.h>
#include <nemar/dialog_api.h>
#if __has_include(<winioctl.h>)
#include <winioctl.h>
#endif
