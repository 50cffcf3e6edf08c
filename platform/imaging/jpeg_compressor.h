// Baseline JPEG compression with libjpeg-turbo, row by row: 32-bit rows (blue, green, red and
// an ignored fourth byte) go in as the source has them, and the compressed bytes go out to a
// JpegOutput in blocks as libjpeg fills its buffer, so neither the picture nor the file is
// ever held whole. After a failure the output may hold a part of the file; the caller abandons
// it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace nemar::imaging {

class JpegOutput;

class JpegCompressor {
public:
    // The output must outlive the compressor.
    explicit JpegCompressor(JpegOutput& output);
    ~JpegCompressor();
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    // Writes the headers of a width x height picture of the given quality (1-100).
    HRESULT Start(UINT width, UINT height, int quality);
    // The next `count` rows, the first at `rows`, each `stride` bytes after the one before
    // (negative for a bottom-up source). E_INVALIDARG for rows past the picture's height.
    HRESULT WriteRows(const std::uint8_t* rows, std::ptrdiff_t stride, UINT count);
    // After the last row: the end of the picture is written.
    HRESULT Finish();

private:
    struct State;
    // Keeps the first failure: every later call returns it.
    HRESULT Keep(HRESULT result);

    std::unique_ptr<State> m_state;
    HRESULT m_failure = S_OK;
};

}  // namespace nemar::imaging
