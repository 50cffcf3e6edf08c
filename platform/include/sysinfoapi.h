// sysinfoapi.h: tick count, device clock and time conversions (folder: platform/kernel).
#pragma once

#include <windef.h>
