// New pictures made from a loaded picture: a scaled copy of the whole picture or of the half
// the half view selects, and the 3D column composition of a side-by-side pair. Both return a
// new CImage the caller owns, or null; the source is left as it is.
#pragma once

#include "image_object.h"

namespace pictora {

// fitMode 0 takes w x h as it is; other modes fit it first (CImage::FitSize).
CImage* GetResizeImage(CPhotoImage* src, UINT w, UINT h, int fitMode);
// A composition of w x h (0: the source's own size), the width made even, whose columns
// alternate between the two halves: order 1 puts the left view on the even columns.
CImage* MakeInterleavedImage(CPhotoImage* src, UINT w, UINT h, int order);

}  // namespace pictora
