// QvEvl.dll, the outside UI framework of the five tools (folder: platform/outside/qvevl):
// everything a tool includes.
#pragma once

#include "qvevl/afk.h"
#include "qvevl/aimage.h"
#include "qvevl/evl.h"
#include "qvevl/evl_button.h"
#include "qvevl/evl_combo_box.h"
#include "qvevl/evl_key_frame.h"
#include "qvevl/evl_popup_menu.h"
#include "qvevl/evl_property_sheet.h"
#include "qvevl/evl_scroll.h"
#include "qvevl/pfl.h"
#include "qvevl/qv_rect.h"
