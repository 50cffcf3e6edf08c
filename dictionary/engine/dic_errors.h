// Fixed texts of the engine's result codes, for the host to show or log.
#pragma once

#include "engine/dic_types.h"

// The text of a result code as code page 949 bytes, NUL-terminated; never null. Codes 10 to 15
// and 20 to 23 share the compression text; a code without a text of its own gets the
// "no message" text.
const char* DicGetErrorText(DicStatus code);
