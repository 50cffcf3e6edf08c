// afxext.h: the class library's extensions (folder: platform/mfc); the subset lives in afxwin.h.
#pragma once

#include <afxwin.h>
