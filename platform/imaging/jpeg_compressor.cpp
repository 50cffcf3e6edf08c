// JpegCompressor: libjpeg's compressor with a destination that hands each filled buffer to the
// output. libjpeg reports its errors by a long jump back into the call that made them, so each
// method sets its jump point before it calls libjpeg and keeps no C++ object alive across it;
// a failed write is only noted by the destination and checked after each call.
#include "jpeg_compressor.h"

#include "jpeg_output.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
// windef.h already gives INT32; XMD_H keeps jmorecfg.h from declaring it again.
#define XMD_H
#include <jpeglib.h>

namespace nemar::imaging {
namespace {

// The bytes libjpeg gathers before they go to the output: a few writes for a captured frame.
constexpr std::size_t kOutputBlockBytes = 64 * 1024;
// Rows handed to libjpeg in one call: one MCU row of a 4:2:0 picture.
constexpr UINT kRowsPerCall = 16;

}  // namespace

struct JpegCompressor::State {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf jump{};
    JpegOutput* output = nullptr;
    HRESULT written = S_OK;  // the first failed write
    bool created = false;
    bool started = false;
    std::uint8_t block[kOutputBlockBytes];  // left uninitialised: libjpeg fills it

    static State& Of(j_common_ptr info) { return *static_cast<State*>(info->client_data); }

    void Send(std::size_t count) {
        const HRESULT result = output->Write(block, count);
        if (SUCCEEDED(written))
            written = result;
        destination.next_output_byte = block;
        destination.free_in_buffer = kOutputBlockBytes;
    }

    static void JumpOnError(j_common_ptr info) { std::longjmp(Of(info).jump, 1); }
    static void InitDestination(j_compress_ptr info) {
        State& state = Of(reinterpret_cast<j_common_ptr>(info));
        state.destination.next_output_byte = state.block;
        state.destination.free_in_buffer = kOutputBlockBytes;
    }
    // libjpeg's buffer is full: all of it goes out.
    static boolean EmptyOutputBuffer(j_compress_ptr info) {
        Of(reinterpret_cast<j_common_ptr>(info)).Send(kOutputBlockBytes);
        return TRUE;
    }
    static void TermDestination(j_compress_ptr info) {
        State& state = Of(reinterpret_cast<j_common_ptr>(info));
        state.Send(kOutputBlockBytes - state.destination.free_in_buffer);
    }
};

JpegCompressor::JpegCompressor(JpegOutput& output) : m_state(new (std::nothrow) State) {
    if (!m_state) {
        m_failure = E_OUTOFMEMORY;
        return;
    }
    State& s = *m_state;
    s.output = &output;
    s.info.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = State::JumpOnError;
    s.info.client_data = &s;
    if (setjmp(s.jump)) {
        m_failure = E_OUTOFMEMORY;  // libjpeg could not make its state
        return;
    }
    jpeg_create_compress(&s.info);
    s.created = true;
    s.destination.init_destination = State::InitDestination;
    s.destination.empty_output_buffer = State::EmptyOutputBuffer;
    s.destination.term_destination = State::TermDestination;
    s.info.dest = &s.destination;
}

JpegCompressor::~JpegCompressor() {
    if (m_state && m_state->created)
        jpeg_destroy_compress(&m_state->info);
}

HRESULT JpegCompressor::Keep(HRESULT result) {
    if (FAILED(result) && SUCCEEDED(m_failure))
        m_failure = result;
    return result;
}

HRESULT JpegCompressor::Start(UINT width, UINT height, int quality) {
    if (FAILED(m_failure))
        return m_failure;
    State& s = *m_state;
    if (s.started)
        return E_UNEXPECTED;
    if (setjmp(s.jump))
        return Keep(E_FAIL);
    s.info.image_width = width;
    s.info.image_height = height;
    s.info.input_components = 4;
    s.info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, quality, TRUE);
    jpeg_start_compress(&s.info, TRUE);
    s.started = true;
    return Keep(s.written);
}

HRESULT JpegCompressor::WriteRows(const std::uint8_t* rows, std::ptrdiff_t stride, UINT count) {
    if (FAILED(m_failure))
        return m_failure;
    State& s = *m_state;
    if (!s.started || count > s.info.image_height - s.info.next_scanline)
        return E_INVALIDARG;
    if (setjmp(s.jump))
        return Keep(E_FAIL);
    for (UINT done = 0; done < count && SUCCEEDED(s.written);) {
        JSAMPROW batch[kRowsPerCall];
        const UINT asked = std::min(count - done, kRowsPerCall);
        for (UINT i = 0; i < asked; ++i)
            batch[i] = const_cast<JSAMPROW>(rows + std::ptrdiff_t(done + i) * stride);
        const JDIMENSION taken = jpeg_write_scanlines(&s.info, batch, asked);
        if (taken == 0)
            return Keep(E_FAIL);  // our destination never suspends: this cannot go on
        done += taken;
    }
    return Keep(s.written);
}

HRESULT JpegCompressor::Finish() {
    if (FAILED(m_failure))
        return m_failure;
    State& s = *m_state;
    if (!s.started || s.info.next_scanline < s.info.image_height)
        return E_UNEXPECTED;
    if (setjmp(s.jump))
        return Keep(E_FAIL);
    jpeg_finish_compress(&s.info);
    s.started = false;
    return Keep(s.written);
}

}  // namespace nemar::imaging
