// QvEvl.dll, the outside UI framework of the five tools (folder: platform/outside/qvevl):
// everything a tool includes.
#pragma once

#include "qvevl/afk.h"
#include "qvevl/aimage.h"
#include "qvevl/evl.h"
#include "qvevl/pfl.h"
#include "qvevl/qv_rect.h"
