// JpegOutput: the stream, the new file written as it goes, or the existing file replaced whole.
#include "jpeg_output.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>

#include <nemar/file_replacing.h>

#include <limits>
#include <utility>
#include <new>

namespace nemar::imaging {
namespace {

// The failed call's error as an HRESULT; a call that failed without naming its error still fails.
HRESULT LastErrorResult() {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

}  // namespace

// Null only when the allocation fails. The handle stays invalid and m_replacing false, so Write
// picks the stream and Commit and Abandon have no file to deal with.
std::unique_ptr<JpegOutput> JpegOutput::ToStream(IStream* stream) {
    std::unique_ptr<JpegOutput> output(new (std::nothrow) JpegOutput());
    if (output)
        output->m_stream = nemar::ComPtr<IStream>(stream);
    return output;
}

std::unique_ptr<JpegOutput> JpegOutput::ToFile(const std::u16string& path, HRESULT* result) {
    std::unique_ptr<JpegOutput> output(new (std::nothrow) JpegOutput());
    if (!output) {
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    output->m_path = path;
    // CREATE_NEW makes the existence test and the creation one step, so a file that is already
    // there is never opened or truncated here. Share mode 0 keeps others from opening the new file
    // while it is being written.
    output->m_file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output->m_file == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_EXISTS) {
            *result = LastErrorResult();
            return nullptr;
        }
        output->m_replacing = true;
    }
    *result = S_OK;
    return output;
}

JpegOutput::~JpegOutput() {
    if (!m_done)
        Abandon();
}

// The destination is chosen in a fixed order: the stream if there is one, then the memory buffer
// when a file is being replaced, and otherwise the open file. An empty write changes nothing and
// returns the state so far.
HRESULT JpegOutput::Write(const std::uint8_t* bytes, std::size_t count) {
    if (FAILED(m_failure) || count == 0)
        return m_failure;
    if (m_stream) {
        ULONG written = 0;
        const HRESULT result = m_stream->Write(bytes, ULONG(count), &written);
        // A stream may report success and still take fewer bytes than it was given; that counts as
        // a failure, since the next bytes would follow a gap.
        m_failure = FAILED(result) ? result : written == count ? S_OK : STG_E_MEDIUMFULL;
    } else if (m_replacing) {
        try {
            m_pending.insert(m_pending.end(), bytes, bytes + count);
        } catch (const std::bad_alloc&) {
            m_failure = E_OUTOFMEMORY;
        }
    } else {
        m_failure = WriteToFile(bytes, count);
    }
    return m_failure;
}

HRESULT JpegOutput::WriteToFile(const std::uint8_t* bytes, std::size_t count) {
    // WriteFile takes its count as a DWORD, so a larger count is refused before the cast could cut
    // it short.
    if (count > std::numeric_limits<DWORD>::max())
        return STG_E_MEDIUMFULL;
    DWORD written = 0;
    if (!WriteFile(m_file, bytes, DWORD(count), &written, nullptr))
        return LastErrorResult();
    return written == count ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT JpegOutput::Commit() {
    if (m_done)
        return E_UNEXPECTED;
    // The existing file is touched only here, and only if no Write has failed.
    if (SUCCEEDED(m_failure) && m_replacing &&
        !WriteFileReplacing(m_path.c_str(), m_pending.data(), DWORD(m_pending.size())))
        m_failure = LastErrorResult();
    if (m_file != INVALID_HANDLE_VALUE) {
        // The member is cleared as the handle is closed, so the Abandon below cannot close it a
        // second time. A failed close fails the commit, but does not hide an earlier error.
        const BOOL closed = CloseHandle(std::exchange(m_file, INVALID_HANDLE_VALUE));
        if (!closed && SUCCEEDED(m_failure))
            m_failure = LastErrorResult();
    }
    if (FAILED(m_failure)) {
        Abandon();
        return m_failure;
    }
    // Without this the destructor would abandon the output and delete the finished file.
    m_done = true;
    return S_OK;
}

void JpegOutput::Abandon() {
    if (m_done)
        return;
    m_done = true;
    // The handle must be closed before the deletion: it was opened without sharing, so DeleteFileW
    // would fail while it is open.
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(std::exchange(m_file, INVALID_HANDLE_VALUE));
    if (!m_stream && !m_replacing)
        DeleteFileW(m_path.c_str());  // the part of the new file written so far
    m_pending.clear();
}

}  // namespace nemar::imaging
