// The file byte source: positions relative to the zip's start within the file.
#include "zip/zip_file_source.h"

#include "zip/zip_result.h"

// Create asks the file for its current position with a zero-distance move and keeps it as m_start.
// Seek adds that base to absolute offsets and Tell takes it off again: with a start of 1000, Seek
// to 50 moves the file to 1050 and Tell gives 50. Close drops the file object, so Read, Seek and
// Tell must not be called after it.
std::unique_ptr<FileZipSource> FileZipSource::Create(std::unique_ptr<ZipFile> file, bool closeFile,
                                                     DWORD* result) {
    std::optional<std::uint64_t> start = file ? file->Move(0, kFromCurrent) : std::nullopt;
    if (!start) {
        if (file && closeFile)
            file->Close();
        *result = kZipCannotTell;
        return nullptr;
    }
    *result = kZipOk;
    return std::unique_ptr<FileZipSource>(new FileZipSource(std::move(file), closeFile, *start));
}

std::uint32_t FileZipSource::Read(void* buffer, std::uint32_t size) {
    DWORD read = 0;
    if (!m_file->Read(buffer, size, &read)) {
        // A return of 0 can also mean the end of the file; the flag tells a failed read apart.
        m_failed = true;
        return 0;
    }
    return read;
}

long FileZipSource::Seek(std::uint64_t offset, int origin) {
    std::optional<std::uint64_t> moved;
    switch (origin) {
        case kFromStart:
            moved = m_file->Move(static_cast<std::int64_t>(m_start + offset), kFromStart);
            break;
        case kFromCurrent:
        case kFromEnd:
            // A backward move arrives as a wrapped unsigned value; the cast restores its sign, so
            // 2^64 - 22 becomes -22.
            moved = m_file->Move(static_cast<std::int64_t>(offset), origin);
            break;
        default:
            return 19;
    }
    return moved ? 0 : -1;
}

std::uint64_t FileZipSource::Tell() {
    std::optional<std::uint64_t> position = m_file->Move(0, kFromCurrent);
    // A position before the zip's start cannot come from the zip's own offsets.
    if (!position || *position < m_start)
        return 0;
    return *position - m_start;
}

void FileZipSource::Close() {
    // Destroying a HandleZipFile does not close its handle, so Close has to come before the reset.
    if (m_closeFile && m_file)
        m_file->Close();
    m_file.reset();
}
