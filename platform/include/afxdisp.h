// afxdisp.h: the class library's automation part (folder: platform/mfc). Control hosting and
// event sink maps live in afxwin.h; this header gives the names programs include for them.
#pragma once

#include <afxwin.h>
#include <ocidl.h>
#include <oleauto.h>
