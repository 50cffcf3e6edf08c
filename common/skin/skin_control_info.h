// The control record of a skinned screen: one per line of the "SKIN" layout script, filled by
// the script parser and kept by the control store, read by painting and hit testing. The record
// has a fixed layout of 188 bytes; the offsets are asserted below.
#pragma once

#include "skin/skin_string.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace skin {

// Kinds (field 2's first token).
inline constexpr int kKindImage = 0;       // image, filled rectangle or touch area
inline constexpr int kKindButton = 1;      // normal and pressed image
inline constexpr int kKindText = 4;
inline constexpr int kKindTextButton = 5;  // image and text
inline constexpr int kKindTwoImages = 6;   // two images in two rectangles

// Style bits (field 2's further tokens).
inline constexpr std::uint32_t kStyleStretch = 0x80000000;      // "S"
inline constexpr std::uint32_t kStyleTransparent = 0x40000000;  // "T": colour-keyed
inline constexpr std::uint32_t kStyleAlpha = 0x20000000;        // "A"
inline constexpr std::uint32_t kStyleFill = 0x10000000;         // "F"
inline constexpr std::uint32_t kStyleFourPoints = 0x08000000;   // "TB"
inline constexpr std::uint32_t kStylePlain = 0x02000000;        // "N"
inline constexpr std::uint32_t kStyleTwoPoints = 0x04000000;    // "RB"
inline constexpr std::uint32_t kStyleNoFeedback = 0x01000000;   // "B"

// Role bits (field 10, and the show/hide operations).
inline constexpr std::uint32_t kRoleBackground = 0x80000000;  // "B": never touched
inline constexpr std::uint32_t kRoleHidden = 0x40000000;      // "D"
inline constexpr std::uint32_t kRoleOverlay = 0x20000000;     // "O"
inline constexpr std::uint32_t kRoleUser = 0x02000000;        // "U": may be touched
inline constexpr std::uint32_t kRoleNoTouch = 0x00200000;     // with "B" in "NE"
inline constexpr std::uint32_t kRoleShown = 0x00002000;

// Button states.
inline constexpr int kStateUp = 0;
inline constexpr int kStatePressed = 1;
inline constexpr int kStateDisabled = 2;

// The font-and-text tail of a record.
struct SkinTextInfo {
    std::int32_t size = 0;       // font height in pixels
    std::int32_t fontBits = 0;   // 1 bold, 2 italic, 4 underline, 8 strike-out, 16 narrow
    std::uint32_t drawFlags = 0; // DrawText flags
    SkinString face;             // as written; the font itself uses the default face
    SkinString text;
    std::int32_t fontIndex = 0;  // 1-based in the store's font list
    std::int32_t stringId = -1;  // language-library id of the text, -1 none
};

// Rectangles hold left, top, width, height in left, top, right, bottom, except the rectangle
// of a fill (style "F"), which holds left, top, right, bottom.
struct SkinControlInfo {
    std::int32_t kind = 0;               //   0
    std::uint32_t style = 0;             //   4
    std::uint32_t role = 0;              //   8
    RECT rect = {};                      //  12
    RECT rect2 = {};                     //  28: second rectangle of kind 6
    POINT src1 = {};                     //  44: normal image
    POINT src2 = {};                     //  52: pressed image
    POINT src3 = {};                     //  60: second rectangle, normal
    POINT src4 = {};                     //  68: second rectangle, pressed
    std::int32_t stretchW = 0;           //  76: drawn size of stretched images
    std::int32_t stretchH = 0;           //  80
    std::int32_t state = kStateUp;       //  84
    std::int32_t stockBrush = -1;        //  88: GetStockObject index of a fill, -1 none
    COLORREF colour = 0;                 //  92: fill or text colour
    COLORREF transparentColour = 0;      //  96
    std::int32_t alpha = 0;              // 100
    std::int32_t bitmap[4] = {-1, -1, -1, -1};  // 104: 1-based in the store's bitmap list
    std::int32_t id = -1;                // 120
    std::int32_t page = 0;               // 124: -1 every page, 0 permanent
    SkinTextInfo text;                   // 128
};

static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(COLORREF) == 4);
static_assert(offsetof(SkinControlInfo, style) == 4);
static_assert(offsetof(SkinControlInfo, role) == 8);
static_assert(offsetof(SkinControlInfo, rect) == 12);
static_assert(offsetof(SkinControlInfo, rect2) == 28);
static_assert(offsetof(SkinControlInfo, src1) == 44);
static_assert(offsetof(SkinControlInfo, src4) == 68);
static_assert(offsetof(SkinControlInfo, stretchW) == 76);
static_assert(offsetof(SkinControlInfo, state) == 84);
static_assert(offsetof(SkinControlInfo, stockBrush) == 88);
static_assert(offsetof(SkinControlInfo, colour) == 92);
static_assert(offsetof(SkinControlInfo, transparentColour) == 96);
static_assert(offsetof(SkinControlInfo, alpha) == 100);
static_assert(offsetof(SkinControlInfo, bitmap) == 104);
static_assert(offsetof(SkinControlInfo, id) == 120);
static_assert(offsetof(SkinControlInfo, page) == 124);
static_assert(offsetof(SkinControlInfo, text) == 128);
static_assert(offsetof(SkinTextInfo, face) == 12);
static_assert(offsetof(SkinTextInfo, text) == 32);
static_assert(offsetof(SkinTextInfo, fontIndex) == 52);
static_assert(offsetof(SkinTextInfo, stringId) == 56);
static_assert(sizeof(SkinControlInfo) == 188);

// The area a control covers on the screen, as left, top, right, bottom: a fill's rectangle as
// it stands, a stretched image's at its drawn size, anything else at its width and height.
RECT ControlHitRect(const SkinControlInfo& control);

}  // namespace skin
