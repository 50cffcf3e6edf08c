// crt_wide.h: the wide C library with Microsoft semantics (wcslen.., _wcsicmp, _wtoi, swprintf, wsprintfW) as overloads on WCHAR (folder: platform/kernel).
#pragma once

#include <windef.h>
