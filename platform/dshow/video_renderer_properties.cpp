// VideoRenderer's IVideoWindow and IBasicVideo: the owner, the visible flag and the two
// rectangles that place the picture, and what it tells about the video.
#include "video_renderer.h"

#include <oleauto.h>

#include <cstring>

namespace nemar::dshow {

namespace {

// Shared by the setters of properties that are kept as given: the value is neither checked nor
// normalised, and nothing is redrawn. It takes the mutex itself, so the caller must not hold it,
// since std::mutex is not recursive.
HRESULT Put(long* field, long value, std::mutex& mutex) {
    std::lock_guard lock(mutex);
    *field = value;
    return S_OK;
}

// The field comes by reference, not by value, so that it is read only once the lock is held. A
// by-value parameter would be read at the call, before the lock.
HRESULT Get(const long& field, long* value, std::mutex& mutex) {
    if (!value)
        return E_POINTER;
    std::lock_guard lock(mutex);
    *value = field;
    return S_OK;
}

// Turns the stored edges back into a corner and a size: {10, 20, 330, 260} gives 10, 20, 320, 240.
// It takes no lock, so the caller must hold the mutex that guards the rectangle. One null pointer
// fails the call before anything is written.
HRESULT GetRect(const RECT& rect, long* left, long* top, long* width, long* height) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

// A rectangle from a corner and a size; false when it is empty or lies beyond any raster the
// device drives (which also keeps it inside RECT's 32-bit fields).
bool MakeRect(long left, long top, long width, long height, RECT* rect) {
    // The limit is 65536 for both sizes and corners, so the largest edge is 65536 + 65536 =
    // 131072. Corners may be negative, down to -65536, which lets a destination start left of or
    // above its origin. On failure *rect keeps what it had.
    constexpr long kLimit = 1 << 16;
    if (width <= 0 || height <= 0 || width > kLimit || height > kLimit || left < -kLimit ||
        top < -kLimit || left > kLimit || top > kLimit)
        return false;
    *rect = {LONG(left), LONG(top), LONG(left + width), LONG(top + height)};
    return true;
}

}  // namespace

// IVideoWindow.

STDMETHODIMP VideoRenderer::put_Caption(BSTR caption) noexcept try {
    std::lock_guard lock(m_pictureMutex);
    // A null caption is accepted. A given one is copied up to its first null character, not by the
    // length a BSTR carries, and the caller keeps its string.
    m_caption = caption ? caption : u"";
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// The caller gets a fresh BSTR and must release it with SysFreeString. When the allocation fails,
// *caption is null.
STDMETHODIMP VideoRenderer::get_Caption(BSTR* caption) noexcept {
    if (!caption)
        return E_POINTER;
    std::lock_guard lock(m_pictureMutex);
    *caption = SysAllocStringLen(m_caption.data(), UINT(m_caption.size()));
    return *caption ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP VideoRenderer::put_WindowStyle(long style) noexcept {
    return Put(&m_style, style, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::get_WindowStyle(long* style) noexcept {
    return Get(m_style, style, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::put_WindowStyleEx(long style) noexcept {
    return Put(&m_styleEx, style, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::get_WindowStyleEx(long* style) noexcept {
    return Get(m_styleEx, style, m_pictureMutex);
}
// The value goes back as it came: storing 1 reads back 1, unlike put_Visible, which reduces its
// argument to a flag.
STDMETHODIMP VideoRenderer::put_AutoShow(long autoShow) noexcept {
    return Put(&m_autoShow, autoShow, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::get_AutoShow(long* autoShow) noexcept {
    return Get(m_autoShow, autoShow, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::put_WindowState(long state) noexcept {
    return Put(&m_state, state, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::get_WindowState(long* state) noexcept {
    return Get(m_state, state, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::get_BackgroundPalette(long* palette) noexcept {
    if (!palette)
        return E_POINTER;
    *palette = OAFALSE;
    return S_OK;
}
STDMETHODIMP VideoRenderer::get_BorderColor(long* color) noexcept {
    return Get(m_borderColor, color, m_pictureMutex);
}
STDMETHODIMP VideoRenderer::put_BorderColor(long color) noexcept {
    return Put(&m_borderColor, color, m_pictureMutex);
}

// Hiding stops the drawing; showing again draws the last picture at once.
STDMETHODIMP VideoRenderer::put_Visible(long visible) noexcept {
    {
        std::lock_guard lock(m_pictureMutex);
        // Automation's true is -1, but a plain 1 or another non-zero value counts as visible too.
        // get_Visible then answers OATRUE whatever non-zero value was given.
        m_visible = visible != OAFALSE;
    }
    // The block above has released the mutex by now. The other setters that redraw keep the same
    // order: change the state under the lock, leave it, then call Draw.
    Draw();
    return S_OK;
}

STDMETHODIMP VideoRenderer::get_Visible(long* visible) noexcept {
    if (!visible)
        return E_POINTER;
    std::lock_guard lock(m_pictureMutex);
    *visible = m_visible ? OATRUE : OAFALSE;
    return S_OK;
}

// The window's position and IBasicVideo's destination are one rectangle, m_destination. A move
// through either interface is seen through the other, and an empty size is refused with
// E_INVALIDARG. The vendor's window placement is kept apart, in m_window.
STDMETHODIMP VideoRenderer::SetWindowPosition(long left, long top, long width,
                                              long height) noexcept {
    return SetDestinationPosition(left, top, width, height);
}

STDMETHODIMP VideoRenderer::GetWindowPosition(long* left, long* top, long* width,
                                              long* height) noexcept {
    return GetDestinationPosition(left, top, width, height);
}

// No separate restored position is kept, so this is the current rectangle whatever put_WindowState
// stored.
STDMETHODIMP VideoRenderer::GetRestorePosition(long* left, long* top, long* width,
                                               long* height) noexcept {
    return GetDestinationPosition(left, top, width, height);
}

// Moves the rectangle without resizing it: with edges 10 to 330, a left of 50 gives 50 to 370. The
// one-sided setters go through SetDestinationPosition, so they share its checks, redraw and end
// the default destination. While the stored rectangle is empty they fail, because its zero size is
// passed on with the new side.
STDMETHODIMP VideoRenderer::put_Left(long left) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(left, t, w, h);
}
STDMETHODIMP VideoRenderer::get_Left(long* left) noexcept {
    // GetRect refuses null pointers, so the sides not asked for need somewhere to go.
    long t, w, h;
    return left ? GetDestinationPosition(left, &t, &w, &h) : E_POINTER;
}
STDMETHODIMP VideoRenderer::put_Top(long top) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(l, top, w, h);
}
STDMETHODIMP VideoRenderer::get_Top(long* top) noexcept {
    long l, w, h;
    return top ? GetDestinationPosition(&l, top, &w, &h) : E_POINTER;
}
// The left edge stays and the right one follows: 10 to 330 with a width of 100 becomes 10 to 110.
// Zero or a negative width is refused and the old rectangle stays.
STDMETHODIMP VideoRenderer::put_Width(long width) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(l, t, width, h);
}
STDMETHODIMP VideoRenderer::get_Width(long* width) noexcept {
    long l, t, h;
    return width ? GetDestinationPosition(&l, &t, width, &h) : E_POINTER;
}
STDMETHODIMP VideoRenderer::put_Height(long height) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(l, t, w, height);
}
STDMETHODIMP VideoRenderer::get_Height(long* height) noexcept {
    long l, t, w;
    return height ? GetDestinationPosition(&l, &t, &w, height) : E_POINTER;
}

// The handle is stored unchecked. Zero means no owner, which sends the pictures to the video layer
// instead of a window. The redraw brings the last picture to its new place without waiting for the
// next sample.
STDMETHODIMP VideoRenderer::put_Owner(OAHWND owner) noexcept {
    {
        std::lock_guard lock(m_pictureMutex);
        m_owner = owner;
    }
    Draw();
    return S_OK;
}

STDMETHODIMP VideoRenderer::get_Owner(OAHWND* owner) noexcept {
    if (!owner)
        return E_POINTER;
    std::lock_guard lock(m_pictureMutex);
    *owner = m_owner;
    return S_OK;
}

// The drain has no bearing on where the picture goes, so nothing is redrawn.
STDMETHODIMP VideoRenderer::put_MessageDrain(OAHWND drain) noexcept {
    std::lock_guard lock(m_pictureMutex);
    m_drain = drain;
    return S_OK;
}

STDMETHODIMP VideoRenderer::get_MessageDrain(OAHWND* drain) noexcept {
    if (!drain)
        return E_POINTER;
    std::lock_guard lock(m_pictureMutex);
    *drain = m_drain;
    return S_OK;
}

STDMETHODIMP VideoRenderer::get_FullScreenMode(long* fullScreen) noexcept {
    if (!fullScreen)
        return E_POINTER;
    *fullScreen = OAFALSE;
    return S_OK;
}

// Turning full screen off succeeds because it is never on. Any other value is refused, which
// agrees with get_FullScreenMode.
STDMETHODIMP VideoRenderer::put_FullScreenMode(long fullScreen) noexcept {
    return fullScreen == OAFALSE ? S_OK : E_NOTIMPL;
}

// The smallest and the largest ideal size are both the video's own, so a caller sees a range of a
// single size. Both fail with VFW_E_NOT_CONNECTED while the input is unconnected.
STDMETHODIMP VideoRenderer::GetMinIdealImageSize(long* width, long* height) noexcept {
    return GetVideoSize(width, height);
}

STDMETHODIMP VideoRenderer::GetMaxIdealImageSize(long* width, long* height) noexcept {
    return GetVideoSize(width, height);
}

// HideCursor accepts its argument and ignores it, so the answer does not change after a call to
// it.
STDMETHODIMP VideoRenderer::IsCursorHidden(long* hidden) noexcept {
    if (!hidden)
        return E_POINTER;
    *hidden = OAFALSE;
    return S_OK;
}

// IBasicVideo.

STDMETHODIMP VideoRenderer::get_AvgTimePerFrame(REFTIME* time) noexcept {
    if (!time)
        return E_POINTER;
    if (!IsInputConnected())
        return VFW_E_NOT_CONNECTED;
    *time = double(m_format.AvgTimePerFrame) / 1e7;
    return S_OK;
}

// Needs no connection, unlike the frame time: m_format starts zeroed, so the rate is 0 until a
// format has been stored.
STDMETHODIMP VideoRenderer::get_BitRate(long* bitRate) noexcept {
    if (!bitRate)
        return E_POINTER;
    *bitRate = long(m_format.dwBitRate);
    return S_OK;
}

STDMETHODIMP VideoRenderer::get_BitErrorRate(long* errorRate) noexcept {
    if (!errorRate)
        return E_POINTER;
    *errorRate = long(m_format.dwBitErrorRate);
    return S_OK;
}

// The height's sign in a bitmap header tells the row order, negative for top-down, so it is
// dropped here: -480 and 480 both report 480.
STDMETHODIMP VideoRenderer::GetVideoSize(long* width, long* height) noexcept {
    if (!width || !height)
        return E_POINTER;
    if (!IsInputConnected())
        return VFW_E_NOT_CONNECTED;
    std::lock_guard lock(m_pictureMutex);
    *width = m_format.bmiHeader.biWidth;
    *height = std::abs(m_format.bmiHeader.biHeight);
    return S_OK;
}

STDMETHODIMP VideoRenderer::get_VideoWidth(long* width) noexcept {
    long height;
    return width ? GetVideoSize(width, &height) : E_POINTER;
}

STDMETHODIMP VideoRenderer::get_VideoHeight(long* height) noexcept {
    long width;
    return height ? GetVideoSize(&width, height) : E_POINTER;
}

// A source rectangle must lie inside the picture.
STDMETHODIMP VideoRenderer::SetSourcePosition(long left, long top, long width,
                                              long height) noexcept {
    long videoWidth = m_format.bmiHeader.biWidth;
    long videoHeight = std::abs(m_format.bmiHeader.biHeight);
    RECT source;
    // MakeRect comes first because it bounds the values, which keeps the sums after it from
    // overflowing. It lets negative corners through, so they are refused here. In a 640 x 480
    // picture, left 320 with width 320 just fits and left 321 does not.
    if (!MakeRect(left, top, width, height, &source) || left < 0 || top < 0 ||
        left + width > videoWidth || top + height > videoHeight)
        return E_INVALIDARG;
    {
        std::lock_guard lock(m_pictureMutex);
        m_source = source;
        m_defaultSource = false;
    }
    Draw();
    return S_OK;
}

STDMETHODIMP VideoRenderer::GetSourcePosition(long* left, long* top, long* width,
                                              long* height) noexcept {
    std::lock_guard lock(m_pictureMutex);
    return GetRect(m_source, left, top, width, height);
}

// Takes in the whole picture of the present format and sets the flag that IsUsingDefaultSource
// reports. Unlike SetSourcePosition it does not call Draw.
STDMETHODIMP VideoRenderer::SetDefaultSourcePosition() noexcept {
    std::lock_guard lock(m_pictureMutex);
    m_source = {0, 0, m_format.bmiHeader.biWidth, std::abs(m_format.bmiHeader.biHeight)};
    m_defaultSource = true;
    return S_OK;
}

// Unlike a source rectangle, the destination need not fit the video or the owner; only MakeRect's
// limits apply. Its size may differ from the source's. A refused rectangle leaves the old one and
// the default flag as they were.
STDMETHODIMP VideoRenderer::SetDestinationPosition(long left, long top, long width,
                                                   long height) noexcept {
    RECT destination;
    if (!MakeRect(left, top, width, height, &destination))
        return E_INVALIDARG;
    {
        std::lock_guard lock(m_pictureMutex);
        m_destination = destination;
        m_defaultDestination = false;
    }
    Draw();
    return S_OK;
}

STDMETHODIMP VideoRenderer::GetDestinationPosition(long* left, long* top, long* width,
                                                   long* height) noexcept {
    std::lock_guard lock(m_pictureMutex);
    return GetRect(m_destination, left, top, width, height);
}

// Puts the picture at the origin in the video's own size, so a 640 x 480 video gets {0, 0, 640,
// 480}. It does not call Draw.
STDMETHODIMP VideoRenderer::SetDefaultDestinationPosition() noexcept {
    std::lock_guard lock(m_pictureMutex);
    m_destination = {0, 0, m_format.bmiHeader.biWidth, std::abs(m_format.bmiHeader.biHeight)};
    m_defaultDestination = true;
    return S_OK;
}

// The single sides of the two rectangles.
STDMETHODIMP VideoRenderer::put_SourceLeft(long value) noexcept {
    long l, t, w, h;
    GetSourcePosition(&l, &t, &w, &h);
    return SetSourcePosition(value, t, w, h);
}
STDMETHODIMP VideoRenderer::get_SourceLeft(long* value) noexcept {
    // The four locals are the same in each of these getters. The casts to void quiet the warning
    // about the one that the call does not use.
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetSourcePosition(value, &t, &w, &h) : E_POINTER;
}

STDMETHODIMP VideoRenderer::put_SourceTop(long value) noexcept {
    long l, t, w, h;
    GetSourcePosition(&l, &t, &w, &h);
    return SetSourcePosition(l, value, w, h);
}
STDMETHODIMP VideoRenderer::get_SourceTop(long* value) noexcept {
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetSourcePosition(&l, value, &w, &h) : E_POINTER;
}

// Checked against the left side as it stands: to widen a source that touches the right edge, move
// its left side first.
STDMETHODIMP VideoRenderer::put_SourceWidth(long value) noexcept {
    long l, t, w, h;
    GetSourcePosition(&l, &t, &w, &h);
    return SetSourcePosition(l, t, value, h);
}
STDMETHODIMP VideoRenderer::get_SourceWidth(long* value) noexcept {
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetSourcePosition(&l, &t, value, &h) : E_POINTER;
}

STDMETHODIMP VideoRenderer::put_SourceHeight(long value) noexcept {
    long l, t, w, h;
    GetSourcePosition(&l, &t, &w, &h);
    return SetSourcePosition(l, t, w, value);
}
STDMETHODIMP VideoRenderer::get_SourceHeight(long* value) noexcept {
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetSourcePosition(&l, &t, &w, value) : E_POINTER;
}

// The same rectangle as put_Left moves, reached through IBasicVideo. The size is kept, and unlike
// the source a negative value is accepted.
STDMETHODIMP VideoRenderer::put_DestinationLeft(long value) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(value, t, w, h);
}
STDMETHODIMP VideoRenderer::get_DestinationLeft(long* value) noexcept {
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetDestinationPosition(value, &t, &w, &h) : E_POINTER;
}

STDMETHODIMP VideoRenderer::put_DestinationTop(long value) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(l, value, w, h);
}
STDMETHODIMP VideoRenderer::get_DestinationTop(long* value) noexcept {
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetDestinationPosition(&l, value, &w, &h) : E_POINTER;
}

STDMETHODIMP VideoRenderer::put_DestinationWidth(long value) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(l, t, value, h);
}
STDMETHODIMP VideoRenderer::get_DestinationWidth(long* value) noexcept {
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetDestinationPosition(&l, &t, value, &h) : E_POINTER;
}

STDMETHODIMP VideoRenderer::put_DestinationHeight(long value) noexcept {
    long l, t, w, h;
    GetDestinationPosition(&l, &t, &w, &h);
    return SetDestinationPosition(l, t, w, value);
}
STDMETHODIMP VideoRenderer::get_DestinationHeight(long* value) noexcept {
    long l, t, w, h;
    (void)l, (void)t, (void)w, (void)h;
    return value ? GetDestinationPosition(&l, &t, &w, value) : E_POINTER;
}

// S_FALSE is a success code too, so callers must compare with S_OK and not use SUCCEEDED. The flag
// tells how the rectangle was set, not what it holds: the full picture set through
// SetSourcePosition still answers S_FALSE.
STDMETHODIMP VideoRenderer::IsUsingDefaultSource() noexcept {
    std::lock_guard lock(m_pictureMutex);
    return m_defaultSource ? S_OK : S_FALSE;
}

STDMETHODIMP VideoRenderer::IsUsingDefaultDestination() noexcept {
    std::lock_guard lock(m_pictureMutex);
    return m_defaultDestination ? S_OK : S_FALSE;
}

STDMETHODIMP VideoRenderer::GetCurrentImage(long* bufferSize, long* image) noexcept {
    if (!bufferSize)
        return E_POINTER;
    // Held until the copy is done, so that the format, the picture and the layer's buffer belong
    // together.
    std::lock_guard lock(m_pictureMutex);
    // m_picture is empty while the picture lies in the layer, so both places must be asked. This
    // comes before the size query, which therefore fails too when there is no picture.
    if (m_picture.empty() && !m_pictureInLayer)
        return VFW_E_NOT_PAUSED;
    long rows = std::abs(m_format.bmiHeader.biHeight);
    // Rows of 4-byte pixels are already multiples of 4 bytes, as a DIB requires, so they need no
    // padding. For 320 x 240 that is 1280 bytes a row, and 40 + 240 * 1280 = 307240 bytes needed.
    long rowBytes = m_format.bmiHeader.biWidth * 4;
    long needed = long(sizeof(BITMAPINFOHEADER)) + rows * rowBytes;
    if (!image) {
        *bufferSize = needed;
        return S_OK;
    }
    // Nothing is written when the buffer is too small, and *bufferSize keeps the caller's value.
    // The needed size comes from a call with a null image.
    if (*bufferSize < needed)
        return E_OUTOFMEMORY;
    BITMAPINFOHEADER header = m_format.bmiHeader;
    // The format's own height may be negative, but the rows are written bottom-up below, so the
    // header must carry the positive one.
    header.biHeight = rows;  // bottom-up, as a packed DIB is
    header.biSizeImage = DWORD(rows * rowBytes);
    BYTE* out = reinterpret_cast<BYTE*>(image);
    std::memcpy(out, &header, sizeof(header));
    // The layer holds the picture top-down.
    const bool topDown = m_pictureInLayer || m_format.bmiHeader.biHeight < 0;
    const BYTE* picture = m_pictureInLayer ? m_layer->Buffer() : m_picture.data();
    // Rows are reversed only when the source is top-down; a picture kept bottom-up is copied in
    // its own order.
    CopyPictureRows(out + sizeof(header), picture, rows, std::size_t(rowBytes), topDown);
    *bufferSize = needed;
    return S_OK;
}

}  // namespace nemar::dshow
