// The current picture: decoding the list's current item, orientation and fitting, stepping
// through the list (with the half pages of DivideImage), zoom, rotation, pan, and drawing the
// picture area with its navigator.
#include "viewer.h"

#include "picture_item.h"
#include "picture_zoom.h"

#include "image_copies.h"

#include "device/message_box.h"

#include <nemar/gdi_owners.h>
#include <nemar/list_provider.h>

#include <cstring>

namespace pictora {
namespace {

using nemar::list::kItemFolder;

// Loads the list's items into m_image and keeps what is drawn from it in step. List changes and
// steps end in ShowItem, which decodes, orients and fits the picture; the zoom, fit and rotate
// methods then change m_zoom and rebuild m_scaled, a shrunk copy that exists for scales below 1.
// DrawPictureArea chooses between the original, that copy, the stereo image and a prepared slide.
// Whatever alters m_image or m_zoom must therefore drop or remake m_scaled before the area is
// repainted, or the old copy is drawn.
constexpr DWORD kRawFlags = 0x140;
constexpr DWORD kStereoFlag = 0x2000;
constexpr COLORREF kAreaColour = 0x3D3D3D;
constexpr COLORREF kHdmiPanelColour = 0x100010;
constexpr COLORREF kNavigatorFrame = 0x3D3C3E;
constexpr COLORREF kNavigatorOutline = 0x00EBFF;
constexpr int kNavigatorInset = 15;
constexpr int kMessageType = 49;
constexpr int kMessageMs = 2000;
constexpr int kFitInside = 3;

bool SamePath(const NMListItem& a, const NMListItem& b) {
    return std::char_traits<WCHAR>::compare(a.path, b.path, 260) == 0;
}

int OtherHalf(int half) {
    return half == 2 ? 1 : 2;
}

}  // namespace

// Raw flags win over the stereo flag: a picture with 0x40 and 0x2000 both set gives 1, not 3.
// Without kPictureFlag the other bits are ignored.
int DecoderKind(DWORD flags) {
    if (!(flags & kPictureFlag))
        return 0;
    if (flags & kRawFlags)
        return 1;
    return (flags & kStereoFlag) ? 3 : 0;
}

const WCHAR* DecodePath(const NMListItem& item) {
    return item.useAlternative == 1 ? item.alternativePath : item.path;
}

XYWH CViewer::AreaRect() const {
    const UICTRL& area = const_cast<ViewerControls&>(m_controls).Record(kRecordPictureArea);
    return {area.x, area.y, area.w, area.h};
}

void CViewer::InvalidatePictureArea() {
    XYWH area = AreaRect();
    m_toolkit.InvalidateXYWH(m_hwnd, &area, FALSE);
}

void CViewer::ShowMessage(ViewerText text) {
    ShowMessageBox(m_strings.Text(text), kMessageType, kMessageMs, m_hwnd);
}

// Returns 1 when the item was taken, including a folder that leaves the old picture up, and 0 when
// it was refused or could not be decoded. The item must not be m_current itself, since it is
// copied over m_current.
int CViewer::ShowItem(const NMListItem* item, int interactive) {
    if (!item || item == m_current.get())
        return 0;
    // Compared before the copy below overwrites the old path. The same picture is not decoded
    // again; its rotation is undone instead, so the orientation steps start from an unturned
    // image.
    bool same = SamePath(*item, *m_current) && HasPicture();
    if (same)
        m_image->Rotate(-m_image->m_angle);
    std::memcpy(m_current.get(), item, sizeof(NMListItem));
    bool pictureFile = (item->flags & kPictureFlag) != 0;
    if (!pictureFile && !same) {
        if (m_image)
            m_image->m_halfView = m_halfState;
        InvalidatePictureArea();
        return 1;  // a folder: the picture shown stays
    }
    if (!same) {
        ShowBusy(0);
        BOOL loaded = m_image->Load(DecodePath(*item), DecoderKind(item->flags), 0, 0, 0, 1);
        if (loaded && m_model.has3D)
            BuildStereo();
        // Runs after m_current was replaced and the image loaded, because the lines are built from
        // both.
        if (loaded)
            BuildExifLines();
        HideBusy();
        if (!loaded) {
            if (interactive == 1)
                ShowMessage(ViewerText::kOpenFailed);
            // The shrunk copy belongs to the previous picture and would otherwise still be
            // preferred when drawing.
            m_scaled.reset();
            if (m_popup)
                m_popup->SetImage(m_image.get(), m_current.get());
            return 0;
        }
    }
    m_zoom = 0;
    m_panX = m_panY = 0;
    m_image->m_halfView = m_halfState;
    // Turning a tall picture on its side is tried only with kExifRotate at 0, and only after the
    // EXIF step succeeded, so the height and width compared are those it left. A failed turn shows
    // a message, but the picture is still fitted and shown.
    if (m_settings->Value(SettingRow::kExifRotate) == 0) {
        if (!m_image->ApplyExifOrientation(FALSE))
            ShowMessage(ViewerText::kRotateFailed);
        else if (m_settings->Value(SettingRow::kAutoRotate) &&
                 m_image->GetHeight() > m_image->GetWidth() && !m_image->Rotate(-90.0f))
            ShowMessage(ViewerText::kRotateFailed);
    } else if (!m_image->ApplyExifOrientation(TRUE)) {
        ShowMessage(ViewerText::kRotateFailed);
    }
    FitToArea();
    if (m_popup)
        m_popup->SetImage(m_image.get(), m_current.get());
    if (interactive == 1)
        InvalidatePictureArea();
    return 1;
}

// The fit-inside scale into the picture area; a picture larger than the area gets a shrunk
// copy of exactly the fitted size, drawn at 1.0 (FullImage: a copy stretched to the area).
void CViewer::FitToArea() {
    m_scaled.reset();
    if (!HasPicture())
        return;
    XYWH area = AreaRect();
    UINT w = static_cast<UINT>(area.width), h = static_cast<UINT>(area.height);
    bool full = m_settings->Value(SettingRow::kFullImage) != 0;
    // With FullImage the scale is set to 0, which skips the early return below and leaves w and h
    // at the area's size for the stretched copy.
    double scale =
        full ? 0 : CImage::FitSize(m_image->GetWidth(), m_image->GetHeight(), &w, &h, kFitInside);
    if (scale >= 1.0) {
        m_zoom = 1.0;
        return;
    }
    m_scaled.reset(GetResizeImage(m_image.get(), w, h, 0));
    // Taken from the copy's real width rather than from scale, so rounding is included: a 1600
    // pixel wide picture with a 400 pixel copy gives 0.25. Without a copy the zoom is 0.
    m_zoom = m_scaled && m_image->GetWidth()
                 ? static_cast<double>(m_scaled->GetWidth()) / m_image->GetWidth()
                 : 0;
}

void CViewer::BuildStereo() {
    m_stereo.reset();
    if (!HasPicture())
        return;
    UINT w = 800, h = 480;
    // Fits half the picture's width into 800 x 480: a 3200 x 1200 source counts as 1600 x 1200 and
    // comes out at 640 x 480.
    CImage::FitSize(m_image->GetWidth() / 2, m_image->GetHeight(), &w, &h, kFitInside);
    m_stereo.reset(MakeInterleavedImage(m_image.get(), w, h, (m_flags3D & 2) ? 0 : 1));
}

int CViewer::LoadCurrentItem(int interactive) {
    if (!m_list)
        return 0;
    // A separate item, not m_current, because ShowItem refuses m_current and needs the old path
    // for its comparison.
    auto item = std::make_unique<NMListItem>();
    if (!m_list->GetCurrentItemEx(0, item.get(), 1))
        return 0;
    return ShowItem(item.get(), interactive);
}

int CViewer::OnListChanged() {
    if (m_mode == kModeFiles && m_list) {
        m_controls.Show(25, m_list->IsNotDeletable() != 1);
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    // The folder is saved only when ShowItem took the item, so a picture that fails to decode does
    // not replace the saved selection.
    if (!LoadCurrentItem(1))
        return 0;
    SaveSelectFolder();
    return 1;
}

int CViewer::StepNext(int interactive) {
    return HalfStep(true, interactive);
}

int CViewer::StepPrev(int interactive) {
    return HalfStep(false, interactive);
}

// Half pages: with DivideImage 1 or 2 each picture shows as two pages, the setting's half
// first; Next from the first half shows the other half, Previous from the first half opens
// the previous file at its second half.
int CViewer::HalfStep(bool next, int interactive) {
    if (!m_list)
        return -1;
    int setting = static_cast<int>(m_settings->Value(SettingRow::kDivideImage));
    // Without a picture or with the setting off, a leftover half is cleared so that the next
    // picture shows whole.
    if (!HasPicture() || setting == 0) {
        m_halfState = 0;
        return PlainStep(next ? 1 : -1, interactive);
    }
    // With setting 1, Next from half 1 has both sides true and turns to half 2 of the same file;
    // Next from half 2 differs and opens the next file at half 1. Previous from half 2 has both
    // sides false and goes back to half 1.
    bool firstHalf = m_halfState == setting;
    if (next == firstHalf) {
        m_halfState = next ? OtherHalf(m_halfState) : setting;
        m_image->m_halfView = m_halfState;
        PresentSameAgain();
        return static_cast<int>(m_current->index);
    }
    // Set before PlainStep, because ShowItem gives m_halfState to the picture it loads.
    m_halfState = next ? setting : OtherHalf(m_halfState);
    m_image->m_halfView = m_halfState;
    return PlainStep(next ? 1 : -1, interactive);
}

void CViewer::PresentSameAgain() {
    // Any earlier turn is undone first, so the test below sees the unturned page's height and
    // width. Rotate works relative to the present angle, hence 270 minus that angle; -90 is the
    // same position and needs no turn.
    m_image->Rotate(-m_image->m_angle);
    float angle = m_image->m_angle;
    if (m_settings->Value(SettingRow::kAutoRotate) && m_image->GetHeight() > m_image->GetWidth() &&
        angle != 270.0f && angle != -90.0f)
        m_image->Rotate(270.0f - angle);
    FitToArea();
    InvalidatePictureArea();
}

// Moves to the nearest item in the given direction that is not a folder, wrapping at both ends.
// Returns its index, the starting index when there is no other such item, or -1 on failure.
int CViewer::PlainStep(int direction, int interactive) {
    int count = m_list->GetCount(0);
    int start = static_cast<int>(m_current->index);
    if (count <= 0)
        return -1;
    int index = start;
    for (;;) {
        // Adding count keeps the remainder from going negative: from index 0 of 5, a step of -1
        // gives 4.
        index = (index + direction + count) % count;
        if (index == start)
            return start;
        if (!(m_list->GetItemFlags(0, index) & kItemFolder))
            break;
    }
    auto item = std::make_unique<NMListItem>();
    if (!m_list->GetItemEx(0, index, item.get(), 1))
        return -1;
    if (!m_list->SelectPath(0, item->path, 1))
        return -1;
    if (ShowItem(item.get(), interactive) != 1)
        return -1;
    return index;
}

void CViewer::MakeScaledCopy(UINT width, UINT height) {
    m_scaled.reset();
    if (!HasPicture())
        return;
    if (width && height)
        m_scaled.reset(GetResizeImage(m_image.get(), width, height, 0));
    else if (m_zoom < 1.0)
        m_scaled.reset(GetResizeImage(m_image.get(),
                                      static_cast<UINT>(m_image->GetWidth() * m_zoom),
                                      static_cast<UINT>(m_image->GetHeight() * m_zoom), 0));
}

void CViewer::ZoomIn() {
    ZoomStep step = ZoomInStep(m_zoom);
    m_zoom = step.zoom;
    // At an unchanged zoom the present copy still fits, so the costly resize and the repaint are
    // skipped.
    if (!step.changed)
        return;
    MakeScaledCopy(0, 0);
    InvalidatePictureArea();
}

void CViewer::ZoomOut() {
    if (!HasPicture())
        return;
    XYWH area = AreaRect();
    m_zoom = ZoomOutStep(m_zoom, static_cast<int>(m_image->GetWidth()),
                         static_cast<int>(m_image->GetHeight()), area.width, area.height)
                 .zoom;
    MakeScaledCopy(0, 0);
    InvalidatePictureArea();
}

void CViewer::FitWidth() {
    XYWH area = AreaRect();
    UINT w = static_cast<UINT>(area.width), h = static_cast<UINT>(area.height);
    m_zoom = CImage::FitSize(m_image->GetWidth(), m_image->GetHeight(), &w, &h, 1);
    m_scaled.reset();
    // Passes on the w and h that FitSize adjusted, so the copy has exactly the fitted size instead
    // of one recomputed from the zoom.
    if (m_zoom < 1.0)
        MakeScaledCopy(w, h);
    InvalidatePictureArea();
}

void CViewer::FitHeight() {
    XYWH area = AreaRect();
    UINT w = static_cast<UINT>(area.width), h = static_cast<UINT>(area.height);
    m_zoom = CImage::FitSize(m_image->GetWidth(), m_image->GetHeight(), &w, &h, 2);
    m_scaled.reset();
    if (m_zoom < 1.0)
        MakeScaledCopy(w, h);
    InvalidatePictureArea();
}

void CViewer::Rotate(float degrees) {
    if (!HasPicture())
        return;
    if (!m_image->Rotate(degrees)) {
        ShowMessage(ViewerText::kRotateFailed);
        return;
    }
    // Dropped only after the turn succeeded; on failure the copy still matches the picture. The
    // new copy takes its size from the turned image.
    m_scaled.reset();
    if (m_zoom < 1.0) {
        bool full = m_settings->Value(SettingRow::kFullImage) != 0;
        double factor = full ? 1.0 : m_zoom;
        MakeScaledCopy(static_cast<UINT>(m_image->GetWidth() * factor),
                       static_cast<UINT>(m_image->GetHeight() * factor));
    }
    InvalidatePictureArea();
}

void CViewer::Pan(int x, int y) {
    XYWH area = AreaRect();
    bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
    if (inside && HasPicture()) {
        RECT shown{};
        m_image->GetShownRect(&shown);
        POINT limit = PanLimits(m_zoom, static_cast<int>(m_image->GetWidth()),
                                static_cast<int>(m_image->GetHeight()), area.width, area.height,
                                shown.right - shown.left, shown.bottom - shown.top);
        // The pan runs against the pointer: a drag from 300 to 280 adds 20, which shows more of
        // the right side and makes the picture follow the finger.
        m_panX = ClampPan(m_panX, m_lastX - x, limit.x);
        m_panY = ClampPan(m_panY, m_lastY - y, limit.y);
        InvalidatePictureArea();
    }
    // Updated outside the area too, so a pointer coming back in does not add the whole distance as
    // one jump.
    m_lastX = x;
    m_lastY = y;
}

void CViewer::DrawPictureArea(HDC dc, const XYWH& area) {
    m_controls.Show(kRecordEmptyMark, false);
    RECT areaRect{area.x, area.y, area.x + area.width, area.y + area.height};
    // With the HDMI output on, the panel gets a plain fill and the slide goes to the television.
    // The return keeps the marks, hint and volume below off the panel.
    if (m_outputMode >= 2) {
        nemar::UniqueBrush dark(CreateSolidBrush(kHdmiPanelColour));
        FillRect(dc, &areaRect, dark.get());
        ShowSlideOnHdmi();
        return;
    }
    nemar::UniqueBrush fill(CreateSolidBrush(kAreaColour));
    FillRect(dc, &areaRect, fill.get());

    CImage* source = m_scaled ? m_scaled.get() : m_image.get();
    if (m_mode == kModeCartoon && (m_flags3D & 1) && m_stereo)
        source = m_stereo.get();
    // Holds a share of the slide until drawing ends, since source is just a raw pointer. A slide
    // that is not ready leaves source null and brings up the empty mark.
    std::shared_ptr<CImage> slide;  // the show draws only prepared slides
    if (m_mode == kModeSlideShow) {
        slide = ShownSlide();
        source = slide.get();
    }
    bool drawn = false;
    if (source && !source->IsEmpty()) {
        int w = static_cast<int>(source->GetWidth());
        int h = static_cast<int>(source->GetHeight());
        bool zoomed = m_mode == kModePicture;
        bool isImage = source == m_image.get();
        // Only the original is scaled here, since a shrunk copy already has its zoomed size.
        // Adding 0.5 rounds to the nearest pixel: 333 at 1.5 gives 500.
        if (zoomed && isImage) {
            w = static_cast<int>(w * m_zoom + 0.5);
            h = static_cast<int>(h * m_zoom + 0.5);
        }
        bool full = m_settings->Value(SettingRow::kFullImage) != 0;
        double aspect =
            (m_mode == kModeCartoon || m_mode == kModeSlideShow) ? kFullScreenAspect : kAreaAspect;
        // A picture within the area is drawn plainly at its size, also in the picture view;
        // FullImage stretches the picture itself over the whole area.
        bool plain = !zoomed;
        RECT dest;
        if (full && isImage) {
            dest = areaRect;
            plain = true;
        } else if (w <= area.width && h <= area.height) {
            dest = PlainDestination(w, h, areaRect, aspect);
            plain = true;
        } else if (zoomed) {
            dest = ZoomedDestination(w, h, areaRect);
        } else {
            dest = PlainDestination(w, h, areaRect, aspect);
        }
        if (!plain) {
            // The copy is drawn at 1.0 because its pixels already carry the zoom; passing m_zoom
            // would shrink it twice. The navigator follows only here, where the picture is larger
            // than the area.
            drawn = source->DrawZoom(dc, &dest, &m_panX, &m_panY, isImage ? m_zoom : 1.0) != 0;
            if (drawn)
                DrawNavigator(dc, {area.x + kNavigatorInset, area.y + kNavigatorInset});
        } else {
            bool columns = source == m_stereo.get() || (slide && (m_flags3D & 1));
            // Both edges move together, so the width is kept: 101 to 741 becomes 100 to 740.
            if (columns && (dest.left & 1)) {
                --dest.left;
                --dest.right;  // the 3D columns line up on even panel columns
            }
            drawn = source->Draw(dc, &dest) != 0;
        }
    }
    // Covers a missing or empty source as well as a draw call that failed.
    if (!drawn)
        m_controls.PlaceEmptyMark(m_mode, area);
    if (m_mode == kModeCartoon && m_hintPending == 1)
        m_controls.PlaceHint((m_flags3D & 1) != 0, area);
    if ((m_mode == kModeCartoon || m_mode == kModeSlideShow) && m_volume.Shown())
        m_volume.Draw(dc, (m_flags3D & 1) != 0, m_volumeFont.get());
}

void CViewer::DrawNavigator(HDC dc, POINT corner) {
    // The same choice DrawPictureArea makes in the picture view, so GetShownRect below is asked of
    // the image that was just drawn zoomed.
    CImage* source = m_scaled ? m_scaled.get() : m_image.get();
    if (!source || source->IsEmpty())
        return;
    XYWH area = AreaRect();
    double w = source->GetWidth(), h = source->GetHeight();
    // Makes the thumbnail a tenth of the area along the side that limits it. For a wide 2000 x
    // 1000 source in an area 500 wide, f is 40 and k is 0.025, giving 50 x 25.
    double f = w / h >= kAreaAspect ? w / area.width * 10 : h / area.height * 10;
    double k = 1 / f;
    RECT thumb{corner.x, corner.y, corner.x + static_cast<LONG>(w * k),
               corner.y + static_cast<LONG>(h * k)};
    RECT frame{thumb.left - 1, thumb.top - 1, thumb.right + 1, thumb.bottom + 1};
    nemar::UniqueBrush frameBrush(CreateSolidBrush(kNavigatorFrame));
    FillRect(dc, &frame, frameBrush.get());
    if (!source->Draw(dc, &thumb))
        return;
    RECT shown{};
    source->GetShownRect(&shown);
    POINT outline[5];
    // The shown part is in source pixels, so the factor that sized the thumbnail also places the
    // outline on it.
    LONG left = corner.x + static_cast<LONG>(shown.left * k);
    LONG top = corner.y + static_cast<LONG>(shown.top * k);
    LONG right = corner.x + static_cast<LONG>(shown.right * k);
    LONG bottom = corner.y + static_cast<LONG>(shown.bottom * k);
    outline[0] = {left, top};
    outline[1] = {right, top};
    outline[2] = {right, bottom};
    outline[3] = {left, bottom};
    // Polyline does not close the shape, so the first corner is repeated.
    outline[4] = {left, top};
    nemar::UniquePen pen(CreatePen(PS_SOLID, 2, kNavigatorOutline));
    // Declared after pen and so destroyed before it; a GDI pen should not be deleted while it is
    // still selected.
    nemar::ObjectSelection selected(dc, pen.get());
    Polyline(dc, outline, 5);
}

}  // namespace pictora
