// The viewer's texts, copied from the language library (NM_RSC<LANG>.dll) so that the library
// need not stay loaded: nine messages and formats, and the EXIF page's 62 labels.
#pragma once

#include <windows.h>

#include <array>
#include <string>

class StringDll;

namespace pictora {

// Loads the language library of "language" and "sublanguage" of NEMAR\CONFIG\Display (the
// language id is also stored when asked); false when no library fits.
bool LoadDisplayLanguage(StringDll& library, DWORD* language = nullptr);

enum class ViewerText : int {
    kOpenFailed = 4,    // the picture could not be opened
    kRotateFailed = 5,  // the picture could not be turned
    kNoHdmiCable = 7,
    kSlideInterval = 8,  // "<interval label> : <seconds format>"
};
inline constexpr int kViewerTextCount = 9;
inline constexpr int kExifLabelCount = 62;  // 0..60 the EXIF lines, 61 the panel's title
inline constexpr int kExifLabelChars = 50;

class ViewerStrings {
public:
    // Reads "language" and "sublanguage" of NEMAR\CONFIG\Display, loads that library, copies
    // the texts and unloads it. False (texts kept as they were) when no library loads. A
    // missing or empty text keeps the text it replaces.
    bool Load();

    const WCHAR* Text(int index) const { return m_texts[index].c_str(); }
    const WCHAR* Text(ViewerText text) const { return Text(static_cast<int>(text)); }
    const WCHAR* ExifLabel(int index) const { return m_labels[index]; }
    // The 62 labels as the EXIF page builder takes them (50 characters each, terminated).
    const WCHAR (*ExifLabels() const)[kExifLabelChars] { return m_labels; }
    DWORD Language() const { return m_language; }

private:
    std::array<std::u16string, kViewerTextCount> m_texts;
    WCHAR m_labels[kExifLabelCount][kExifLabelChars]{};
    DWORD m_language = 0;
};

}  // namespace pictora
