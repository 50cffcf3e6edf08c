// Drawing the displayed entry through the host's callbacks: backgrounds, the separator under the
// header, the text runs and glyphs of the visible lines, the selection and the caret. Lines are
// repainted only when a full redraw is pending or their selection or caret changed.
#pragma once

#include "engine/dic_engine.h"

#include <cstdint>

// 1200 for a handle that is not valid; 0 when a measuring or drawing callback is missing
// (nothing drawn); 1 when there is no text; otherwise the drawing's result, which carries no
// meaning.
std::uint32_t DicDrawEntry(DicEngine* engine);
