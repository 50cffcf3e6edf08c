// The FreeType and pixman functions GDI calls, mapped on the first text or drawing call rather
// than at every program's start (see kernel/lazy_library.h). A function missing here fails the
// platform library's link.
#include "kernel/lazy_library.h"

// Names the FreeType and pixman functions and binds each list to the shared library that holds
// them. Each list is a macro that applies X to one function at a time, so the names are written
// once and NEMAR_LAZY_LIBRARY decides what to make of them.
#define NEMAR_FREETYPE_IMPORTS(X, library)                                                  \
    X(library, FT_Activate_Size) X(library, FT_Done_Face) X(library, FT_Done_Size)          \
    X(library, FT_Get_Char_Index) X(library, FT_Get_Sfnt_Table)                             \
    X(library, FT_GlyphSlot_Embolden) X(library, FT_Init_FreeType) X(library, FT_Load_Glyph) \
    X(library, FT_New_Face) X(library, FT_New_Size) X(library, FT_Render_Glyph)             \
    X(library, FT_Set_Pixel_Sizes) X(library, FT_Set_Transform)

// The list's name is passed without arguments, so it is not expanded until the receiving macro
// supplies X and library.
NEMAR_LAZY_LIBRARY(nemar_lazy_freetype, "libfreetype.so.6", NEMAR_FREETYPE_IMPORTS);

// The region calls are all from the region32 family. Its region type differs from that of pixman's
// 16-bit pixman_region_ calls, so the two cannot be mixed.
#define NEMAR_PIXMAN_IMPORTS(X, library)                                                      \
    X(library, pixman_image_composite32) X(library, pixman_image_create_bits)                 \
    X(library, pixman_image_create_solid_fill) X(library, pixman_image_set_clip_region32)     \
    X(library, pixman_image_set_filter) X(library, pixman_image_set_repeat)                   \
    X(library, pixman_image_set_transform) X(library, pixman_image_unref)                     \
    X(library, pixman_region32_contains_point) X(library, pixman_region32_copy)               \
    X(library, pixman_region32_equal) X(library, pixman_region32_extents)                     \
    X(library, pixman_region32_fini) X(library, pixman_region32_init)                         \
    X(library, pixman_region32_init_rect) X(library, pixman_region32_intersect)               \
    X(library, pixman_region32_n_rects) X(library, pixman_region32_not_empty)                 \
    X(library, pixman_region32_rectangles) X(library, pixman_region32_subtract)               \
    X(library, pixman_region32_translate) X(library, pixman_region32_union)                   \
    X(library, pixman_region32_union_rect) X(library, pixman_transform_init_identity)

// The "-1" belongs to the library's name; the ABI number is the 0 after ".so".
NEMAR_LAZY_LIBRARY(nemar_lazy_pixman, "libpixman-1.so.0", NEMAR_PIXMAN_IMPORTS);
