// PictureSlideMaker: the slide worker's decoder. A list item is decoded directly at the slide
// size, turned by its EXIF orientation (or upright by AutoRotate) and scaled to the slide, or
// composed into the 3D columns when the show runs in 3D.
#pragma once

#include "slide_ring.h"

#include <nemar/list_provider.h>

#include <memory>

namespace pictora {

struct SlideOptions {
    UINT width = 800;
    UINT height = 480;
    bool exifRotate = false;
    bool autoRotate = false;
    bool fullImage = false;
    bool stereo = false;  // the 3D column composition; turns count as off then
    bool swapHalves = false;
};

class PictureSlideMaker : public SlideMaker {
public:
    PictureSlideMaker(NMListProvider* list, const SlideOptions& options);
    ~PictureSlideMaker() override;

    bool Fetch(int index) override;
    std::shared_ptr<CImage> Make() override;

private:
    NMListProvider* m_list;
    SlideOptions m_options;
    std::unique_ptr<NMListItem> m_item;
    CPhotoImage m_picture;  // the temporary object each decode goes through
};

}  // namespace pictora
