// Copying the viewer's texts out of the language library.
#include "viewer_strings.h"

#include "viewer_settings.h"

#include "device/language_strings.h"
#include "device/string_helpers.h"
#include "uikit/ui_registry.h"

#include <algorithm>

namespace pictora {
namespace {

// One id fewer than there are texts, because the interval text is joined from two other strings in
// Load. The position in the array is the text's index.
constexpr int kTextIds[kViewerTextCount - 1] = {241, 239, 240, 242, 285, 284, 286, 324};
constexpr int kIntervalLabelId = 87;
constexpr int kSecondsFormatId = 145;
constexpr int kExifTitleId = 177;
constexpr int kFirstExifLabelId = 178;

bool HasText(const WCHAR* text) {
    return text && text[0];
}

}  // namespace

bool LoadDisplayLanguage(StringDll& library, DWORD* language) {
    DWORD primary = RegReadDword(HKEY_LOCAL_MACHINE, kDisplaySettingsKey, u"language", 0);
    DWORD sub = RegReadDword(HKEY_LOCAL_MACHINE, kDisplaySettingsKey, u"sublanguage", 0);
    // The language is reported even when the library then fails to load.
    if (language)
        *language = primary;
    return library.Load(static_cast<WORD>(primary & 0xFFFF), static_cast<WORD>(sub & 0xFFFF));
}

bool ViewerStrings::Load() {
    StringDll library;
    if (!LoadDisplayLanguage(library, &m_language))
        return false;
    for (int i = 0; i < kViewerTextCount - 1; ++i) {
        // An absent or empty string leaves the text as it was.
        const WCHAR* text = library.GetString(kTextIds[i]);
        if (HasText(text))
            m_texts[i] = text;
    }
    // The joined text takes both parts whole: the device sized its buffer from the first part
    // alone plus 30 characters, which a longer format overran.
    const WCHAR* label = library.GetString(kIntervalLabelId);
    const WCHAR* format = library.GetString(kSecondsFormatId);
    // Both parts are needed; with one missing, no half-joined text is stored.
    if (HasText(label) && HasText(format))
        m_texts[static_cast<int>(ViewerText::kSlideInterval)] =
            std::u16string(label) + u" : " + format;
    for (int i = 0; i < kExifLabelCount; ++i) {
        // The last label is the title with its own id; the others run on from 178, so i = 2 reads
        // id 180.
        int id = i == kExifLabelCount - 1 ? kExifTitleId : kFirstExifLabelId + i;
        const WCHAR* text = library.GetString(id);
        std::u16string label = text ? FormatString(u"%s", text) : std::u16string();
        // Cutting to one less than the array leaves room for the terminator, which the copy takes
        // along through size() + 1.
        label.resize(std::min<size_t>(label.size(), kExifLabelChars - 1));
        std::char_traits<WCHAR>::copy(m_labels[i], label.c_str(), label.size() + 1);
    }
    // Everything is copied by now, so no stored text depends on the library.
    library.Unload();
    return true;
}

}  // namespace pictora
