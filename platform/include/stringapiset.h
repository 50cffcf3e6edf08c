// stringapiset.h: MultiByteToWideChar, WideCharToMultiByte, CompareStringW (folder: platform/kernel).
#pragma once

#include <windef.h>
