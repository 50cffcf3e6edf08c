// Scaling a picture to another size with the averaging filter: each output pixel is the mean
// of the source area it covers when shrinking, and a bilinear blend when enlarging.
#pragma once

#include "picture.h"

#include <optional>

namespace nemar::imaging {

// nullopt when the size is 0 or beyond the component's limits.
std::optional<Picture> Resample(const Picture& source, UINT width, UINT height);

}  // namespace nemar::imaging
