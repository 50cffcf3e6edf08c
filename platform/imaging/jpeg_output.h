// Where the JPEG encoder's bytes go while it compresses: the caller's stream, or a device file.
// A file that does not exist yet is written as the bytes come and removed again when the
// encoding fails; a file that exists already keeps its old content until the new one is whole
// (the bytes wait in memory and replace the file in one step), so a failed encoding never
// leaves a partial picture behind or spoils an earlier one.
#pragma once

#include <objidl.h>
#include <windows.h>

#include <nemar/com_ptr.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nemar::imaging {

class JpegOutput {
public:
    // Bytes to the stream, written at once; nothing to undo on failure (the stream is the
    // caller's).
    static std::unique_ptr<JpegOutput> ToStream(IStream* stream);
    // Bytes to the file at path; null with the error in *result when it cannot be made.
    static std::unique_ptr<JpegOutput> ToFile(const std::u16string& path, HRESULT* result);

    JpegOutput(const JpegOutput&) = delete;
    JpegOutput& operator=(const JpegOutput&) = delete;
    // An output neither committed nor abandoned is abandoned.
    ~JpegOutput();

    // The next bytes of the file; the first failure is kept and every later call returns it.
    HRESULT Write(const std::uint8_t* bytes, std::size_t count);
    // All bytes are written: the file is closed (or the existing one replaced).
    HRESULT Commit();
    // The encoding failed: a file this output made is removed, an existing one left as it was.
    void Abandon();

private:
    JpegOutput() = default;
    HRESULT WriteToFile(const std::uint8_t* bytes, std::size_t count);

    nemar::ComPtr<IStream> m_stream;
    std::u16string m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;  // a new file being written
    bool m_replacing = false;              // the file existed: bytes wait in m_pending
    std::vector<std::uint8_t> m_pending;
    HRESULT m_failure = S_OK;
    bool m_done = false;
};

}  // namespace nemar::imaging
