// The file source's tags and cover (INemarMediaTags), from what libavformat read when the file
// was opened: the container's metadata, then the playing audio stream's, and the packet of the
// attached-picture stream.
#include "ffmpeg_source.h"

#include "ffmpeg_source_pin.h"

#include <nemar/utf.h>
#include <oleauto.h>
#include <winerror.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>

namespace nemar::dshow {

namespace {

// av_dict_get compares keys without regard to case by default.
const char* TagValue(const AVDictionary* tags, const std::string& name) {
    const AVDictionaryEntry* entry = av_dict_get(tags, name.c_str(), nullptr, 0);
    return entry ? entry->value : nullptr;
}

}  // namespace

STDMETHODIMP FfmpegSource::GetTag(LPCWSTR name, BSTR* value) noexcept {
    if (!name || !value)
        return E_POINTER;
    *value = nullptr;
    CAutoLock lock(&m_lock);
    try {
        const std::string key = Utf16ToUtf8(name);
        if (key.empty())
            return E_INVALIDARG;
        const char* text = TagValue(m_format->metadata, key);
        if (SourcePin* audio = AudioPin(); !text && audio)
            text = TagValue(m_format->streams[audio->StreamIndex()]->metadata, key);
        if (!text)
            return S_FALSE;
        std::u16string wide = Utf8ToUtf16(text);
        *value = SysAllocStringLen(wide.data(), UINT(wide.size()));
        return *value ? S_OK : E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP FfmpegSource::GetCover(BYTE* data, DWORD* bytes) noexcept {
    if (!bytes)
        return E_POINTER;
    CAutoLock lock(&m_lock);
    const AVPacket* cover = nullptr;
    for (unsigned i = 0; i < m_format->nb_streams && !cover; ++i) {
        const AVStream* stream = m_format->streams[i];
        if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && stream->attached_pic.size > 0)
            cover = &stream->attached_pic;
    }
    if (!cover) {
        *bytes = 0;
        return S_FALSE;
    }
    const DWORD size = DWORD(cover->size);
    const DWORD room = *bytes;
    *bytes = size;
    if (!data)
        return S_OK;
    if (room < size)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(data, cover->data, size);
    return S_OK;
}

}  // namespace nemar::dshow
