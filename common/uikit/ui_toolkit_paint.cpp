// The toolkit's paint walk: every visible record of a table, in order, into a target DC,
// clipped per record to the update rectangle; groups and face tables are walked in place. Also
// the double-buffered window paint and the WM_PAINT handlers. Images, lines and text are drawn
// by their own files.
#include "uikit/ui_toolkit.h"

#include "uikit/ui_table_walk.h"

#include <cassert>
#include <cstring>

namespace {

// FillRect of the part of abs inside update.
void FillClipped(HDC target, const RECT* update, const XYWH& abs, HBRUSH brush) {
    RECT area{std::max<LONG>(update->left, abs.x), std::max<LONG>(update->top, abs.y),
              std::min<LONG>(update->right, abs.x + abs.width),
              std::min<LONG>(update->bottom, abs.y + abs.height)};
    FillRect(target, &area, brush);
}

void PaintFrame(HDC target, const XYWH& abs, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    if (!pen)
        return;
    HGDIOBJ previous = SelectObject(target, pen);
    Rectangle(target, abs.x, abs.y, abs.x + abs.width, abs.y + abs.height);
    SelectObject(target, previous);
    DeleteObject(pen);
}

const UIIMAGE* ButtonImage(const UIBUTTON* button) {
    switch (button->state) {
        case kUiNormal:
            return button->normal;
        case kUiPressed:
        case kUiHeld:
            return button->pressed;
        case kUiDisabled:
            return button->disabled;
        default:
            return nullptr;  // a state outside 0..3 draws no image
    }
}

UICTRL* FaceTable(const UIFACEBUTTON* button) {
    switch (button->state) {
        case kUiNormal:
            return button->normalFace;
        case kUiPressed:
        case kUiHeld:
            return button->pressedFace;
        case kUiDisabled:
            return button->disabledFace;
        default:
            return nullptr;
    }
}

const UIIMAGE* ThumbImage(const UISLIDER* slider) {
    switch (slider->state) {
        case kUiPressed:
        case kUiHeld:
            return slider->pressed;
        case kUiDisabled:
            return slider->disabled;
        default:
            return slider->normal;
    }
}

}  // namespace

CUIToolkit::CUIToolkit() {
    HDC screen = GetDC(nullptr);
    screenW = GetDeviceCaps(screen, HORZRES);
    screenH = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
}

CUIToolkit::~CUIToolkit() {
    for (const CachedFont& font : m_fonts)
        DeleteObject(font.handle);
}

BOOL CUIToolkit::SetScreenSize(int w, int h) {
    clientW = w;
    clientH = h;
    return TRUE;
}

void CUIToolkit::SetButtonSound(DWORD flag) {
    buttonSound = flag;
}

bool CUIToolkit::Paint(HDC reference, HDC target, const RECT* update, UICTRL* table,
                       const XYWH* origin) {
    if (!update || !table)
        return false;
    XYWH base = origin ? *origin : XYWH{};
    bool drew = false;
    uikit::ForEachRecord(table, [&](UICTRL* control) {
        drew |= PaintRecord(reference, target, update, control, base);
    });
    return drew;
}

// One record of the walk. State records (colours, modes, fonts) change the DC and do not count
// as drawing; every drawing record counts once it meets the update rectangle, even when its
// drawing fails.
bool CUIToolkit::PaintRecord(HDC reference, HDC target, const RECT* update, UICTRL* control,
                             const XYWH& origin) {
    if (!control->visible)
        return false;
    switch (control->type) {
        case kUiTextColor:
            if (control->data.Value() != kUiNoColor)
                SetTextColorCached(target, control->data.Value());
            return false;
        case kUiTextColorRef:
            // No kUiNoColor test here: a referenced colour is set as it stands.
            if (const COLORREF* colour = control->data.As<COLORREF>())
                SetTextColorCached(target, *colour);
            return false;
        case kUiBackgroundMode:
            SetBkMode(target, static_cast<int>(control->data.Value()));
            return false;
        case kUiPlaceholder:
        case kUiHotspot:
        case 17:
        case 18:
            return false;
        default:
            break;
    }
    if (uikit::DataIsZero(*control))
        return false;
    switch (control->type) {
        case kUiDcAttribute:
            ApplyDcAttribute(target, control->data.As<UIDCATTR>());
            return false;
        case kUiSelectObject:
            SelectObject(target, *control->data.As<HGDIOBJ>());
            return false;
        default:
            break;
    }
    XYWH abs = uikit::Absolute(*control, origin);
    if (control->type == kUiGroup)
        return uikit::EnterNested(
            [&] { return Paint(reference, target, update, control->data.As<UICTRL>(), &abs); });
    if (!RectOverlapsXYWH(update, abs))
        return false;
    return PaintControl(reference, target, update, control, abs);
}

bool CUIToolkit::PaintControl(HDC reference, HDC target, const RECT* update, UICTRL* control,
                              const XYWH& abs) {
    switch (control->type) {
        case kUiText:
            PaintText(reference, target, control->data.As<UITEXT>(), &abs);
            return true;
        case kUiStockFill:
            FillClipped(
                target, update, abs,
                static_cast<HBRUSH>(GetStockObject(static_cast<int>(control->data.Value()))));
            return true;
        case kUiColorFill: {
            HBRUSH brush = CreateSolidBrush(control->data.Value());
            FillClipped(target, update, abs, brush);
            DeleteObject(brush);
            return true;
        }
        case kUiBrushFill:
            FillClipped(target, update, abs, *control->data.As<HBRUSH>());
            return true;
        case kUiFrame:
            PaintFrame(target, abs, control->data.Value());
            return true;
        case kUiImage:
            DrawImageClipped(reference, target, update, control->data.As<UIIMAGE>(), &abs);
            return true;
        case kUiButton:
            PaintButton(reference, target, update, control->data.As<UIBUTTON>(), abs);
            return true;
        case kUiFaceButton:
            if (UICTRL* face = FaceTable(control->data.As<UIFACEBUTTON>()))
                uikit::EnterNested([&] { return Paint(reference, target, update, face, &abs); });
            return true;
        case kUiLine:
            DrawLine(target, control->data.As<UILINE>(), &abs);
            return true;
        case kUiToggle:
        case kUiRadio: {
            const UITOGGLE* toggle = control->data.As<UITOGGLE>();
            const UIIMAGE* image = toggle->state ? toggle->onImage : toggle->offImage;
            if (image)
                DrawImageClipped(reference, target, update, image, &abs);
            return true;
        }
        case kUiSlider:
            PaintSlider(reference, target, control->data.As<UISLIDER>(), abs);
            return true;
        case kUiOwnerDraw:
            control->data.draw(reference, target, update, control, &abs);
            return true;
        case kUiObject:
            control->data.As<IUIObject>()->Paint(reference, target, update, control, &abs);
            return true;
        default:
            return false;  // an unknown type draws nothing
    }
}

void CUIToolkit::PaintButton(HDC reference, HDC target, const RECT* update, const UIBUTTON* button,
                             const XYWH& abs) {
    if (const UIIMAGE* image = ButtonImage(button))
        DrawImageClipped(reference, target, update, image, &abs);
    if (!button->label)
        return;
    int indent = button->labelIndent > 0 ? button->labelIndent : 0;
    XYWH box{abs.x - 1 + indent, abs.y, abs.width - 2 - indent, abs.height};
    PaintText(reference, target, button->label, &box);
}

// pos is kept on the track and written back. A horizontal thumb is drawn at pos along x, as wide
// as its image; any other slider is moved along y by the pointer, so its thumb is drawn at pos
// along y, as high as its image (no slider of the set is vertical).
void CUIToolkit::PaintSlider(HDC reference, HDC target, UISLIDER* slider, const XYWH& abs) {
    bool horizontal = slider->orientation == kUiHorizontal;
    int start = horizontal ? abs.x : abs.y;
    int length = horizontal ? abs.width : abs.height;
    if (slider->pos < start)
        slider->pos = start;
    if (slider->pos > start + length - slider->thumbLen)
        slider->pos = start + length - slider->thumbLen;
    const UIIMAGE* image = ThumbImage(slider);
    if (!image)
        return;
    XYWH thumb = horizontal ? XYWH{slider->pos, abs.y, image->srcW, abs.height}
                            : XYWH{abs.x, slider->pos, abs.width, image->srcH};
    DrawImage(reference, target, &thumb, image);
}

void CUIToolkit::ApplyDcAttribute(HDC target, const UIDCATTR* attribute) {
    if (!attribute->value)
        return;
    switch (attribute->kind) {
        case kUiAttrBkColor:
            SetBkColor(target, *static_cast<const COLORREF*>(attribute->value));
            break;
        case kUiAttrBkMode:
            SetBkMode(target, *static_cast<const int*>(attribute->value));
            break;
        case kUiAttrFont:
            if (HFONT font = FontFor(*static_cast<const LOGFONTW*>(attribute->value)))
                SelectObject(target, font);
            break;
        case kUiAttrTextAlign:
            SetTextAlign(target, *static_cast<const UINT*>(attribute->value));
            break;
        default:
            break;
    }
}

// Fonts of DC-attribute records live as long as the toolkit, one per distinct LOGFONTW, so that
// repeated paints reuse them instead of making a new font each time.
HFONT CUIToolkit::FontFor(const LOGFONTW& font) {
    for (const CachedFont& cached : m_fonts) {
        if (std::memcmp(&cached.font, &font, sizeof font) == 0)
            return cached.handle;
    }
    HFONT handle = CreateFontIndirectW(&font);
    if (handle)
        m_fonts.push_back({font, handle});
    return handle;
}

// The cache alone would skip a colour that the last paint set into another DC: a table that
// starts with its colour, painted into a fresh DC (which starts black), would draw its text
// black. The colour is set whenever this DC does not have it yet.
void CUIToolkit::SetTextColorCached(HDC dc, COLORREF color) {
    if (color == lastTextColor && GetTextColor(dc) == color)
        return;
    lastTextColor = color;
    SetTextColor(dc, color);
}

void CUIToolkit::PaintWindow(HDC dc, const RECT* update, UICTRL* table) {
    // A new DC starts with black text: the first colour record of this paint must reach it.
    lastTextColor = 0;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HBITMAP frame = CreateCompatibleBitmap(dc, screenW, screenH);
    if (!frame) {
        DeleteDC(memory);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, frame);
    bool drew = Paint(dc, memory, update, table, nullptr);
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (drew) {
        HDC source = CreateCompatibleDC(nullptr);
        if (source) {
            HGDIOBJ old = SelectObject(source, frame);
            BitBlt(dc, update->left, update->top, update->right - update->left,
                   update->bottom - update->top, source, update->left, update->top, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
    }
    DeleteObject(frame);
}

LRESULT CUIToolkit::OnPaint(HWND hwnd, UICTRL* table) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc && table)
        PaintWindow(dc, &paint.rcPaint, table);
    EndPaint(hwnd, &paint);
    return 0;
}

LRESULT CUIToolkit::OnPaint(HWND hwnd, WPARAM, LPARAM, UICTRL* table) {
    return OnPaint(hwnd, table);
}

LRESULT CUIToolkit::OnPaintIfEnabled(HWND hwnd, UICTRL* table) {
    if (paintSuspended)
        return 0;
    return OnPaint(hwnd, table);
}

LRESULT CUIToolkit::OnPaintIfEnabled(HWND hwnd, WPARAM, LPARAM, UICTRL* table) {
    return OnPaintIfEnabled(hwnd, table);
}
