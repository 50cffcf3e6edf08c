// Between AImage and the plain pictures of the packed and file forms.
#pragma once

#include "pfl_format.h"

class AImage;

namespace qvevl {

// A new AImage of the plain picture (at the target depth when one is set, else 24 bits) with
// picture alpha `alpha` (0..255, or -1 for the one stored with it); null when it cannot be made.
AImage* ImageFromPlain(const PlainPicture& plain, int alpha);
// The colours of a valid picture, top-down.
PlainPicture PlainFromImage(const AImage& image);

}  // namespace qvevl
