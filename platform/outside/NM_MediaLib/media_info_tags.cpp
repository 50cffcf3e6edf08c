// The media library's tags and cover: read from the file source when the medium is prepared
// and kept, so the pointers handed out stay valid until the next medium.
#include "media_info.h"

#include <oleauto.h>

namespace nemar::medialib {
namespace {

// The source's tag names for the slots title, album, artist and the extra tag.
constexpr const WCHAR* kTagNames[] = {u"title", u"album", u"artist", u"genre"};

}  // namespace

void MediaInfo::ReadTags() {
    INemarMediaTags* tags = m_graph ? m_graph->Tags() : nullptr;
    if (!tags)
        return;
    for (int slot = 0; slot < kTagCount; ++slot) {
        BSTR value = nullptr;
        if (tags->GetTag(kTagNames[slot], &value) == S_OK && value && value[0])
            m_tags[slot] = std::u16string(value, SysStringLen(value));
        SysFreeString(value);
    }
}

void MediaInfo::ReadCover() {
    INemarMediaTags* tags = m_graph ? m_graph->Tags() : nullptr;
    DWORD size = 0;
    if (!tags || tags->GetCover(nullptr, &size) != S_OK || size == 0)
        return;
    m_cover.resize(size);
    if (tags->GetCover(m_cover.data(), &size) != S_OK || size != m_cover.size())
        m_cover.clear();
}

const WCHAR* MediaInfo::Tag(TagSlot slot) const {
    return m_tags[slot] ? m_tags[slot]->c_str() : nullptr;
}

const WCHAR* MediaInfo::GetTitle() {
    return Tag(kTitle);
}

const WCHAR* MediaInfo::GetAlbum() {
    return Tag(kAlbum);
}

const WCHAR* MediaInfo::GetArtist() {
    return Tag(kArtist);
}

const WCHAR* MediaInfo::GetExtraTag() {
    return Tag(kExtra);
}

const BYTE* MediaInfo::GetPictureData() {
    return m_cover.empty() ? nullptr : m_cover.data();
}

DWORD MediaInfo::GetPictureSize() {
    return DWORD(m_cover.size());
}

}  // namespace nemar::medialib
