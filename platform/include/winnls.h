// winnls.h: code pages, languages and locale information (folder: platform/kernel).
#pragma once

#include <windef.h>
