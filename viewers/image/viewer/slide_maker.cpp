// PictureSlideMaker: one list item into one slide.
#include "slide_maker.h"

#include "picture_item.h"

#include "image_copies.h"

namespace pictora {
namespace {

// Turns one list item into a slide in two calls: Fetch reads the item into m_item, then Make
// decodes it through m_picture, turns it and either interleaves its halves or resizes it. Make
// works on whatever m_item holds, so it belongs after a successful Fetch.
constexpr int kFitInside = 3;
constexpr int kTakeAsGiven = 0;

}  // namespace

PictureSlideMaker::PictureSlideMaker(NMListProvider* list, const SlideOptions& options)
    : m_list(list), m_options(options), m_item(std::make_unique<NMListItem>()) {
    // Make splits a stereo picture by width; a quarter turn would put its halves one above the
    // other.
    if (m_options.stereo)
        m_options.exifRotate = m_options.autoRotate = false;
}

PictureSlideMaker::~PictureSlideMaker() = default;

bool PictureSlideMaker::Fetch(int index) {
    return m_list && m_list->GetItemEx(0, index, m_item.get(), 1);
}

std::shared_ptr<CImage> PictureSlideMaker::Make() {
    const SlideOptions& o = m_options;
    std::shared_ptr<CImage> slide;
    if (m_picture.LoadForView(DecodePath(*m_item), DecoderKind(m_item->flags), o.width, o.height,
                              o.exifRotate, o.autoRotate, o.fullImage)) {
        bool oriented = true;
        // EXIF wins over the automatic turn, which takes a 480x640 picture to 640x480. A failed
        // turn yields no slide.
        if (o.exifRotate)
            oriented = m_picture.ApplyExifOrientation(TRUE) != 0;
        else if (o.autoRotate && m_picture.GetHeight() > m_picture.GetWidth())
            oriented = m_picture.Rotate(-90.0f) != 0;
        if (oriented && o.stereo)
            slide.reset(MakeInterleavedImage(&m_picture, m_picture.GetWidth() / 2,
                                             m_picture.GetHeight(), o.swapHalves ? 0 : 1));
        else if (oriented)
            slide.reset(GetResizeImage(&m_picture, o.width, o.height,
                                       o.fullImage ? kTakeAsGiven : kFitInside));
    }
    m_picture.Reset();
    // An empty image becomes null, the one failure result the caller has to test.
    if (slide && slide->IsEmpty())
        slide.reset();
    return slide;
}

}  // namespace pictora
