// BSTR and VARIANT helpers: the automation strings and the variant's ownership rules.
#include <oleauto.h>

#include <cstring>
#include <string>

namespace {

// Keeps each BSTR in one CoTaskMemAlloc block: a DWORD byte count, the characters, then a
// terminator, with the caller's pointer aimed at the characters. Freeing and measuring step back
// to that count, so a non-null string given to them must come from SysAllocStringLen and not be a
// plain wide string. The variant functions build on this: VariantClear gives up what a variant
// owns, and VariantCopy clears the destination before giving it a string or reference of its own.
constexpr std::size_t kPrefixBytes = sizeof(DWORD);

DWORD* PrefixOf(BSTR text) {
    return reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(text) - kPrefixBytes);
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    std::size_t bytes = std::size_t(length) * sizeof(OLECHAR);
    // Keeps the whole block, prefix and terminator included, below 2 GB.
    if (bytes > 0x7FFFFFF0u)
        return nullptr;
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(kPrefixBytes + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    DWORD byteLength = DWORD(bytes);
    std::memcpy(block, &byteLength, kPrefixBytes);
    BSTR result = reinterpret_cast<BSTR>(block + kPrefixBytes);
    // Null text asks for a zeroed string of the given length, which the caller can fill in.
    if (text)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    result[length] = 0;
    return result;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, UINT(std::char_traits<OLECHAR>::length(text)));
}

void SysFreeString(BSTR text) {
    if (text)
        CoTaskMemFree(PrefixOf(text));
}

UINT SysStringByteLen(BSTR text) {
    return text ? *PrefixOf(text) : 0;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

void VariantInit(VARIANTARG* variant) {
    std::memset(variant, 0, sizeof(*variant));
    variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* variant) {
    if (!variant)
        return E_INVALIDARG;
    switch (variant->vt) {
        case VT_BSTR:
            SysFreeString(variant->bstrVal);
            break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
            if (variant->punkVal)
                variant->punkVal->Release();
            break;
        default:
            break;  // plain values and by-reference pointers own nothing
    }
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source) {
    if (!destination || !source)
        return E_INVALIDARG;
    if (destination == source)
        return S_OK;
    // The self-copy test must come first, as this would free the very string about to be copied.
    VariantClear(destination);
    *destination = *source;
    // The plain copy shares the source's pointer. Copying by stored length keeps embedded zero
    // characters.
    if (source->vt == VT_BSTR && source->bstrVal) {
        destination->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (!destination->bstrVal) {
            VariantInit(destination);
            return E_OUTOFMEMORY;
        }
    } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
        source->punkVal->AddRef();
    }
    return S_OK;
}
