// The enumerators of a filter's pins and of a pin's preferred media types. Each holds a
// reference on what it walks, so it stays valid after the caller lets go of the filter.
#include <amfilter.h>

#include <new>

// Two cursors of the same shape, each an object pointer and a position that Next and Skip advance,
// Reset zeroes and Clone copies. Pins are bounded by the filter's pin count, while media types are
// asked for by index until the pin answers with something other than S_OK.
CEnumPins::CEnumPins(CBaseFilter* filter, int position) : m_filter(filter), m_position(position) {
    m_filter->AddRef();
}

CEnumPins::~CEnumPins() {
    m_filter->Release();
}

STDMETHODIMP CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched) noexcept {
    if (!pins || (count > 1 && !fetched))
        return E_POINTER;
    ULONG got = 0;
    while (got < count && m_position < m_filter->GetPinCount()) {
        CBasePin* pin = m_filter->GetPin(m_position++);
        // A null pin takes no slot in the result, though the position has already moved past it.
        if (!pin)
            continue;
        pins[got++] = pin;
        // This reference belongs to the caller, who must release it as DisconnectAllPins does.
        pin->AddRef();
    }
    if (fetched)
        *fetched = got;
    return got == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG count) noexcept {
    int remaining = m_filter->GetPinCount() - m_position;
    if (LONG(count) > remaining) {
        m_position += remaining;
        return S_FALSE;
    }
    m_position += int(count);
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset() noexcept {
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** clone) noexcept {
    if (!clone)
        return E_POINTER;
    *clone = new (std::nothrow) CEnumPins(m_filter, m_position);
    return *clone ? S_OK : E_OUTOFMEMORY;
}

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pin, int position) : m_pin(pin), m_position(position) {
    m_pin->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes() {
    m_pin->Release();
}

STDMETHODIMP CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) noexcept {
    if (!types || (count > 1 && !fetched))
        return E_POINTER;
    ULONG got = 0;
    while (got < count) {
        // The pin fills a local type, and the caller receives a separate copy to free with
        // DeleteMediaType.
        CMediaType type;
        if (m_pin->GetMediaType(m_position, &type) != S_OK)
            break;
        ++m_position;
        AM_MEDIA_TYPE* copy = CreateMediaType(&type);
        if (!copy)
            break;
        types[got++] = copy;
    }
    if (fetched)
        *fetched = got;
    return got == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG count) noexcept {
    // The pin gives no count, so each type is fetched just to learn whether it exists. With 2
    // types and the position at 1, Skip(3) moves to 2 and returns S_FALSE.
    for (; count > 0; --count) {
        CMediaType type;
        if (m_pin->GetMediaType(m_position, &type) != S_OK)
            return S_FALSE;
        ++m_position;
    }
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset() noexcept {
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** clone) noexcept {
    if (!clone)
        return E_POINTER;
    *clone = new (std::nothrow) CEnumMediaTypes(m_pin, m_position);
    return *clone ? S_OK : E_OUTOFMEMORY;
}
