// Font calls beyond drawing: AddFontResource and RemoveFontResource (for this process's
// catalogue; the program broadcasts WM_FONTCHANGE itself, as on the device) and the family
// enumeration.
#include "api_guard.h"
#include "font_catalog.h"
#include "text_layout.h"

#include "kernel/device_path.h"

#include <nemar/utf.h>

#include <algorithm>
#include <cstring>

namespace nemar::gdi {

namespace {

// Adds and removes a program's font files and describes the catalogue's faces to a callback. Both
// enumeration calls end in Enumerate, which walks the faces in catalogue order, fills a LOGFONT
// and metrics for each one that passes the filters, and stops once the callback returns 0. A
// face's charset is derived from the end of its family name: "Noto Sans CJK KR" gives
// HANGUL_CHARSET, and a name with no listed ending gives ANSI_CHARSET. Adding and removing both
// map the device path to a host path first, since the catalogue knows files by host path.
BYTE CharsetOfFamily(std::u16string_view family) {
    struct Entry {
        const char16_t* suffix;
        BYTE charset;
    };
    static const Entry kEntries[] = {
        {u"CJK KR", HANGUL_CHARSET},     {u"CJK JP", SHIFTJIS_CHARSET},
        {u"CJK SC", GB2312_CHARSET},     {u"CJK TC", CHINESEBIG5_CHARSET},
        {u"CJK HK", CHINESEBIG5_CHARSET},
    };
    for (const Entry& e : kEntries) {
        std::u16string_view suffix(e.suffix);
        if (family.size() >= suffix.size() && family.substr(family.size() - suffix.size()) == suffix)
            return e.charset;
    }
    return ANSI_CHARSET;
}

void CopyName(WCHAR* out, std::size_t capacity, std::u16string_view name) {
    // Longer names are cut to leave room for the null, so capacity must be at least 1; at 0 the
    // subtraction would wrap around.
    std::size_t n = std::min(name.size(), capacity - 1);
    std::memcpy(out, name.data(), n * sizeof(WCHAR));
    out[n] = 0;
}

// Calls the callback for each face (or, without a family, the first face of each family).
int Enumerate(std::u16string_view family, BYTE charset, FONTENUMPROCW callback, LPARAM param) {
    FontCatalog& catalog = FontCatalog::Current();
    std::vector<std::u16string> seen;
    // This is the result when no face passes the filters; otherwise the callback's last return
    // value is handed back.
    int result = 1;
    for (const FaceInfo& info : catalog.Faces()) {
        if (info.family.empty() || info.family[0] == u'@')
            continue;  // removed faces and vertical-writing faces are not offered
        if (!family.empty() && FoldCase(info.family) != FoldCase(family))
            continue;
        if (family.empty()) {
            if (std::find(seen.begin(), seen.end(), info.family) != seen.end())
                continue;
            // Recording the family before the charset test loses nothing, as the charset depends
            // on the family name alone and its other faces would fail too.
            seen.push_back(info.family);
        }
        BYTE faceCharset = CharsetOfFamily(info.family);
        // ANSI_CHARSET filters no more than DEFAULT_CHARSET does. A request for SHIFTJIS_CHARSET
        // gets only families ending in "CJK JP".
        if (charset != DEFAULT_CHARSET && charset != faceCharset && charset != ANSI_CHARSET)
            continue;
        ENUMLOGFONTEXW logFont{};
        LOGFONTW& lf = logFont.elfLogFont;
        // A negative height asks for the character height without internal leading; the metrics
        // below are taken at this size.
        lf.lfHeight = -16;
        lf.lfWeight = info.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = info.italic ? 1 : 0;
        lf.lfCharSet = faceCharset;
        lf.lfOutPrecision = 3;  // OUT_STROKE_PRECIS, as for TrueType faces
        lf.lfClipPrecision = 2;
        lf.lfQuality = 1;
        lf.lfPitchAndFamily = static_cast<BYTE>((info.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) |
                                                (info.fixedPitch ? FF_MODERN : FF_SWISS));
        CopyName(lf.lfFaceName, LF_FACESIZE, info.family);
        std::u16string style = info.bold ? (info.italic ? u"Bold Italic" : u"Bold")
                                         : (info.italic ? u"Italic" : u"Regular");
        CopyName(logFont.elfFullName, LF_FULLFACESIZE, info.family + u" " + style);
        CopyName(logFont.elfStyle, LF_FACESIZE, style);
        CopyName(logFont.elfScript, LF_FACESIZE,
                 faceCharset == ANSI_CHARSET ? std::u16string_view(u"Western")
                                             : std::u16string_view(u"CJK"));
        NEWTEXTMETRICEXW metrics{};
        // ResolveFont works from lf, so its name, weight, slant and charset must be set by now.
        // The cast copies just the TEXTMETRICW part.
        static_cast<TEXTMETRICW&>(metrics.ntmTm) = ResolveFont(lf).metrics;
        metrics.ntmTm.ntmSizeEM = 2048;
        result = callback(&lf, &metrics.ntmTm, TRUETYPE_FONTTYPE, param);
        if (result == 0)
            break;
    }
    return result;
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

int AddFontResourceW(LPCWSTR path) {
    return Guarded<int>(0, [&]() -> int {
        if (!path) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::string hostPath;
        DWORD error = nemar::MapExistingDevicePath(path, hostPath);
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return 0;
        }
        // The count is of faces, not files: a .ttc collection can add several at once.
        int faces = FontCatalog::Current().Add(hostPath);
        if (faces == 0)
            SetLastError(ERROR_INVALID_DATA);
        return faces;
    });
}

BOOL RemoveFontResourceW(LPCWSTR path) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::string hostPath;
        // The order matters: Remove needs the path that the mapping fills in. A null path, a
        // failed mapping and a file this program never added all report the same error.
        if (!path || nemar::MapExistingDevicePath(path, hostPath) != ERROR_SUCCESS ||
            !FontCatalog::Current().Remove(hostPath)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        return TRUE;
    });
}

int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback, LPARAM param) {
    return Guarded<int>(0, [&]() -> int {
        if (!callback)
            return 0;
        // A null family becomes an empty name, which Enumerate takes as a request for one face per
        // family.
        return Enumerate(family ? std::u16string_view(family) : std::u16string_view(),
                         DEFAULT_CHARSET, callback, param);
    });
}

int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW callback, LPARAM param,
                        DWORD flags) {
    return Guarded<int>(0, [&]() -> int {
        if (!callback || !font)
            return 0;
        return Enumerate(std::u16string_view(font->lfFaceName), font->lfCharSet, callback, param);
    });
}
