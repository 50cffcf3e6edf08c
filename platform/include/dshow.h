// dshow.h: everything a program needs to build and control a DirectShow graph (folder:
// platform/dshow).
#pragma once

#include <control.h>
#include <evcode.h>
#include <mmreg.h>
#include <objbase.h>
#include <strmif.h>
#include <uuids.h>
#include <vfwmsgs.h>
