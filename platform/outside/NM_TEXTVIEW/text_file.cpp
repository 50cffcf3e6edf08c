// Reads the file with positioned reads; the size is fixed at opening, so a file that grows
// while shown is read as it was.
#include "text_file.h"

#include <windows.h>

namespace nm_textview {

std::unique_ptr<TextFile> TextFile::Open(const std::u16string& path) {
    nemar::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    if (!file)
        return nullptr;
    DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE)
        return nullptr;
    return std::unique_ptr<TextFile>(new TextFile(std::move(file), size, path));
}

TextFile::TextFile(nemar::FileHandle file, DWORD size, std::u16string path)
    : m_file(std::move(file)), m_size(size) {
    std::size_t slash = path.find_last_of(u'\\');
    m_name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    m_folder = slash == std::u16string::npos ? u"" : path.substr(0, slash + 1);
}

std::size_t TextFile::Read(DWORD offset, unsigned char* buffer, std::size_t count) const {
    if (offset >= m_size)
        return 0;
    if (SetFilePointer(m_file.get(), static_cast<LONG>(offset), nullptr, FILE_BEGIN) ==
        INVALID_SET_FILE_POINTER)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_file.get(), buffer, static_cast<DWORD>(count), &read, nullptr))
        return 0;
    return read;
}

}  // namespace nm_textview
