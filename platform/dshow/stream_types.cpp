// Compressed stream types and their shared codec parameters.
#include "stream_types.h"

#include <uuids.h>

extern "C" {
#include <libavutil/mathematics.h>
}

#include <new>

namespace nemar::dshow {

namespace {

// Wraps one stream's codec parameters in a reference-counted object, attaches that object to a
// media type and gets it back from a type. StreamParameters::Create builds the object,
// MakeCompressedType hangs it on the type, and ParametersOf recovers it. Ownership follows COM
// reference counts throughout.
constexpr AVRational kHnsBase = {1, 10000000};

}  // namespace

StreamParameters* StreamParameters::Create(const AVCodecParameters* parameters, AVRational timeBase,
                                           AVRational frameRate) {
    auto* created = new (std::nothrow) StreamParameters();
    if (!created)
        return nullptr;
    created->m_parameters = avcodec_parameters_alloc();
    // The copy is deep, extradata included, so the caller may free its own parameters afterwards.
    if (!created->m_parameters || avcodec_parameters_copy(created->m_parameters, parameters) < 0) {
        // Dropping the only reference runs the destructor, which also copes with a null
        // m_parameters.
        created->Release();
        return nullptr;
    }
    created->m_timeBase = timeBase;
    created->m_frameRate = frameRate;
    return created;
}

StreamParameters::~StreamParameters() {
    avcodec_parameters_free(&m_parameters);
}

HRESULT MakeCompressedType(const GUID& majorType, StreamParameters* parameters, CMediaType* type) {
    type->InitMediaType();
    type->SetType(&majorType);
    type->SetSubtype(&MEDIASUBTYPE_NemarCompressed);
    type->SetFormatType(&FORMAT_NemarStream);
    type->SetVariableSize();
    type->SetTemporalCompression(TRUE);
    type->pUnk = parameters;
    // The type's own reference, released when the type is freed; the caller keeps its own.
    parameters->AddRef();
    return S_OK;
}

StreamParameters* ParametersOf(const AM_MEDIA_TYPE& type) {
    if (type.subtype != MEDIASUBTYPE_NemarCompressed || type.formattype != FORMAT_NemarStream ||
        !type.pUnk)
        return nullptr;
    StreamParameters* parameters = nullptr;
    if (FAILED(
            type.pUnk->QueryInterface(IID_StreamParameters, reinterpret_cast<void**>(&parameters))))
        return nullptr;
    parameters->Release();  // the type keeps it alive
    return parameters;
}

LONGLONG ToHns(int64_t value, AVRational timeBase) {
    // With a 1/90000 time base, 45000 ticks become 5000000, half a second.
    return av_rescale_q(value, timeBase, kHnsBase);
}

int64_t FromHns(LONGLONG hns, AVRational timeBase) {
    return av_rescale_q(hns, kHnsBase, timeBase);
}

}  // namespace nemar::dshow
