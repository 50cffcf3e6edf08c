// streams.h: the DirectShow base classes a filter DLL is built on (folder: platform/dshow/base),
// with the DirectShow headers they use.
#pragma once

#include <dshow.h>

#include <amfilter.h>
#include <combase.h>
#include <dllsetup.h>
#include <mtype.h>
#include <transfrm.h>
#include <wxutil.h>
