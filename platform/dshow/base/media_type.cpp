// CMediaType and the media-type helpers: copies own their format block on the task heap, so a
// type handed across an interface can be freed by the receiver.
#include <mtype.h>

#include <cstring>

// Keeps the two things a media type owns, its format block and its counted pUnk, consistent
// through copying and freeing. CopyMediaType overwrites its target without freeing it, so
// CMediaType::Set frees the old contents first, and the constructors call InitMediaType before Set
// so that there is nothing stray to free. The other copying paths of CMediaType go through Set.
// Freeing also clears the fields, so doing it twice is harmless.
void FreeMediaType(AM_MEDIA_TYPE& type) {
    CoTaskMemFree(type.pbFormat);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    if (type.pUnk) {
        type.pUnk->Release();
        type.pUnk = nullptr;
    }
}

// Frees the structure as well as its contents, so it is meant for blocks from CoTaskMemAlloc, such
// as CreateMediaType returns, and not for a CMediaType or a local variable.
void DeleteMediaType(AM_MEDIA_TYPE* type) {
    if (!type)
        return;
    FreeMediaType(*type);
    CoTaskMemFree(type);
}

HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
    *target = *source;
    if (source->cbFormat && source->pbFormat) {
        target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
        // The plain assignment above also copied pUnk, which is not counted yet. It is cleared
        // here so that freeing the failed target does not release the source's reference.
        if (!target->pbFormat) {
            target->cbFormat = 0;
            target->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
    } else {
        // A length without a block, or a block without a length, is copied as no format at all.
        target->pbFormat = nullptr;
        target->cbFormat = 0;
    }
    if (target->pUnk)
        target->pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source) {
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!type)
        return nullptr;
    // After a failed copy the target owns nothing, so only the structure itself needs freeing.
    if (FAILED(CopyMediaType(type, source))) {
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

CMediaType::CMediaType() {
    InitMediaType();
}

CMediaType::CMediaType(const GUID* majorType) {
    InitMediaType();
    majortype = *majorType;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& type, HRESULT* result) {
    InitMediaType();
    HRESULT hr = Set(type);
    if (result)
        *result = hr;
}

// No result is passed on, so a failed copy shows only as a type in its initial state.
CMediaType::CMediaType(const CMediaType& type)
    : CMediaType(static_cast<const AM_MEDIA_TYPE&>(type)) {}

CMediaType::~CMediaType() {
    FreeMediaType(*this);
}

// Assignment drops the error; callers that need to know about it use Set.
CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& type) {
    Set(type);
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& type) {
    Set(type);
    return *this;
}

HRESULT CMediaType::Set(const CMediaType& type) {
    return Set(static_cast<const AM_MEDIA_TYPE&>(type));
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& type) {
    // Without this test, setting a type from itself would free the format block before copying it.
    if (&type == this)
        return S_OK;
    FreeMediaType(*this);
    HRESULT hr = CopyMediaType(this, &type);
    // The old value is already gone, so a failure leaves the initial state and not the previous
    // type.
    if (FAILED(hr))
        InitMediaType();
    return hr;
}

bool CMediaType::operator==(const CMediaType& other) const {
    // The lengths are compared before the bytes, so memcmp stays within both blocks. Sample size
    // and the flags do not count towards equality.
    return majortype == other.majortype && subtype == other.subtype &&
           formattype == other.formattype && cbFormat == other.cbFormat &&
           (cbFormat == 0 || std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

void CMediaType::SetSampleSize(ULONG size) {
    // Size 0 stands for samples of varying size: 4 sets the fixed-size flag and 0 clears it.
    lSampleSize = size;
    bFixedSizeSamples = size != 0;
}

BOOL CMediaType::SetFormat(const BYTE* format, ULONG length) {
    BYTE* block = AllocFormatBuffer(length);
    // AllocFormatBuffer also returns null for length 0, which is a success here; only null with a
    // nonzero length means out of memory.
    if (!block && length)
        return FALSE;
    if (length)
        std::memcpy(block, format, length);
    return TRUE;
}

void CMediaType::ResetFormatBuffer() {
    CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length) {
    ResetFormatBuffer();
    if (length == 0)
        return nullptr;
    pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (!pbFormat)
        return nullptr;
    std::memset(pbFormat, 0, length);
    cbFormat = length;
    return pbFormat;
}

BYTE* CMediaType::ReallocFormatBuffer(ULONG length) {
    // At least one byte is allocated, so null can only mean failure. The old block is untouched
    // until the new one is ready and survives a failure.
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length ? length : 1));
    if (!block)
        return nullptr;
    std::memset(block, 0, length);
    // Copies the smaller of the two lengths: growing from 40 to 88 keeps 40 bytes and leaves 48
    // zeros, and shrinking from 88 to 40 keeps the first 40.
    if (pbFormat)
        std::memcpy(block, pbFormat, cbFormat < length ? cbFormat : length);
    CoTaskMemFree(pbFormat);
    pbFormat = block;
    cbFormat = length;
    return block;
}

// Overwrites the pointers without freeing them, so the type must own nothing when this is called.
void CMediaType::InitMediaType() {
    std::memset(static_cast<AM_MEDIA_TYPE*>(this), 0, sizeof(AM_MEDIA_TYPE));
    bFixedSizeSamples = TRUE;
    lSampleSize = 1;
}

BOOL CMediaType::MatchesPartial(const CMediaType* partial) const {
    if (partial->majortype != GUID_NULL && partial->majortype != majortype)
        return FALSE;
    if (partial->subtype != GUID_NULL && partial->subtype != subtype)
        return FALSE;
    // GUID_NULL in partial matches anything, as in the tests above. The format bytes are compared
    // only when partial names a format type, and must then be identical.
    if (partial->formattype != GUID_NULL) {
        if (partial->formattype != formattype || partial->cbFormat != cbFormat)
            return FALSE;
        if (cbFormat && std::memcmp(partial->pbFormat, pbFormat, cbFormat) != 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CMediaType::IsPartiallySpecified() const {
    // A missing subtype does not count as partial, so AgreeMediaType tries such a type as it
    // stands.
    return majortype == GUID_NULL || formattype == GUID_NULL;
}
