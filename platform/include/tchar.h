// tchar.h: the _t names of the Unicode build (folder: platform/kernel).
#pragma once

#include <windef.h>
