// CBaseAllocator and CMemAllocator: a fixed set of equal buffers handed out one sample at a
// time. A sample holds a reference on its allocator while it is out, so the allocator outlives
// every sample in use.
//
// States: decommitted (no buffers) -> Commit -> committed (buffers made, GetBuffer serves) ->
// Decommit -> decommit pending while samples are out (GetBuffer fails) -> the last sample back
// frees the buffers -> decommitted.
#include <amfilter.h>

#include <cstdlib>
#include <new>

CBaseAllocator::CBaseAllocator(LPCWSTR name, LPUNKNOWN outer, HRESULT* result)
    : CUnknown(name, outer, result) {}

CBaseAllocator::~CBaseAllocator() = default;

STDMETHODIMP CBaseAllocator::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IMemAllocator)
        return GetInterface(static_cast<IMemAllocator*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseAllocator::SetProperties(ALLOCATOR_PROPERTIES* request,
                                           ALLOCATOR_PROPERTIES* actual) noexcept {
    if (!request || !actual)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    if (m_committed)
        return VFW_E_ALREADY_COMMITTED;
    if (m_allocated != long(m_free.size()))
        return VFW_E_BUFFERS_OUTSTANDING;
    m_props = *request;
    *actual = m_props;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties) noexcept {
    if (!properties)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *properties = m_props;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::Commit() noexcept {
    std::lock_guard lock(m_mutex);
    if (m_committed)
        return S_OK;
    if (m_props.cBuffers <= 0 || m_props.cbBuffer <= 0)
        return VFW_E_SIZENOTSET;
    m_decommitPending = false;
    // Buffers of an earlier commit still here (a decommit that waited for samples) are reused.
    if (m_allocated == 0) {
        HRESULT hr = Alloc();
        if (FAILED(hr))
            return hr;
    }
    m_committed = true;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::Decommit() noexcept {
    std::lock_guard lock(m_mutex);
    if (!m_committed)
        return S_OK;
    m_committed = false;
    if (m_allocated == long(m_free.size()))
        Free();
    else
        m_decommitPending = true;
    m_freed.notify_all();  // waiters in GetBuffer fail now
    return S_OK;
}

STDMETHODIMP CBaseAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                       REFERENCE_TIME* end, DWORD flags) noexcept {
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    CMediaSample* taken = nullptr;
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_committed)
                return VFW_E_NOT_COMMITTED;
            if (!m_free.empty())
                break;
            if (flags & AM_GBF_NOWAIT)
                return VFW_E_TIMEOUT;
            m_freed.wait(lock);
        }
        taken = m_free.back();
        m_free.pop_back();
    }
    AddRef();         // released when the sample comes back
    taken->AddRef();  // a free sample has none: this is the caller's
    if (start)
        taken->SetTime(start, end);
    *sample = taken;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::ReleaseBuffer(IMediaSample* sample) noexcept {
    if (!sample)
        return E_POINTER;
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(static_cast<CMediaSample*>(sample));
        if (m_decommitPending && m_allocated == long(m_free.size())) {
            m_decommitPending = false;
            Free();
        }
        m_freed.notify_one();
    }
    Release();  // the reference the sample held
    return S_OK;
}

CMemAllocator::CMemAllocator(LPCWSTR name, LPUNKNOWN outer, HRESULT* result)
    : CBaseAllocator(name, outer, result) {}

CMemAllocator::~CMemAllocator() {
    ReallyFree();
}

CUnknown* CALLBACK CMemAllocator::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    auto* allocator = new (std::nothrow) CMemAllocator(u"Memory allocator", outer, result);
    if (!allocator)
        *result = E_OUTOFMEMORY;
    return allocator;
}

HRESULT CMemAllocator::CreateAllocator(LPCWSTR name, IMemAllocator** allocator) {
    *allocator = nullptr;
    HRESULT hr = S_OK;
    auto* created = new (std::nothrow) CMemAllocator(name, nullptr, &hr);
    if (!created)
        return E_OUTOFMEMORY;
    created->NonDelegatingAddRef();
    hr = created->NonDelegatingQueryInterface(IID_IMemAllocator,
                                              reinterpret_cast<void**>(allocator));
    created->NonDelegatingRelease();
    return hr;
}

// Buffers start at a multiple of cbAlign (a power of two) after cbPrefix bytes of prefix.
STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request,
                                          ALLOCATOR_PROPERTIES* actual) noexcept {
    if (!request || !actual)
        return E_POINTER;
    ALLOCATOR_PROPERTIES adjusted = *request;
    if (adjusted.cbAlign == 0)
        adjusted.cbAlign = 1;
    if (adjusted.cbAlign < 0 || (adjusted.cbAlign & (adjusted.cbAlign - 1)) != 0)
        return VFW_E_BADALIGN;
    if (adjusted.cBuffers < 0 || adjusted.cbBuffer < 0 || adjusted.cbPrefix < 0)
        return E_INVALIDARG;
    // Keep each buffer plus prefix a whole number of alignment units.
    long unit = adjusted.cbAlign;
    long total = adjusted.cbBuffer + adjusted.cbPrefix;
    if (total % unit)
        adjusted.cbBuffer += unit - total % unit;
    return CBaseAllocator::SetProperties(&adjusted, actual);
}

HRESULT CMemAllocator::Alloc() {
    ReallyFree();
    long stride = m_props.cbBuffer + m_props.cbPrefix;
    long long bytes = static_cast<long long>(stride) * m_props.cBuffers + m_props.cbAlign;
    if (bytes > 0x7FFFFFFF)
        return E_OUTOFMEMORY;
    m_block = static_cast<BYTE*>(std::malloc(std::size_t(bytes)));
    if (!m_block)
        return E_OUTOFMEMORY;
    auto base = reinterpret_cast<std::uintptr_t>(m_block) + std::uintptr_t(m_props.cbPrefix);
    base = (base + std::uintptr_t(m_props.cbAlign - 1)) & ~std::uintptr_t(m_props.cbAlign - 1);
    for (long i = 0; i < m_props.cBuffers; ++i) {
        BYTE* buffer = reinterpret_cast<BYTE*>(base) + i * stride;
        auto* sample = new (std::nothrow) CMediaSample(this, buffer, m_props.cbBuffer);
        if (!sample) {
            ReallyFree();
            return E_OUTOFMEMORY;
        }
        m_samples.push_back(sample);
        m_free.push_back(sample);
    }
    m_allocated = m_props.cBuffers;
    return S_OK;
}

void CMemAllocator::Free() {
    ReallyFree();
}

void CMemAllocator::ReallyFree() {
    for (CMediaSample* sample : m_samples)
        delete sample;
    m_samples.clear();
    m_free.clear();
    m_allocated = 0;
    std::free(m_block);
    m_block = nullptr;
}
