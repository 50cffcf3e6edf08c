// FileView over the platform's file mappings: the file and mapping handles are closed once the
// view exists, which keeps the file's contents until it is unmapped.
#include "study_host/file_view.h"

#include <nemar/unique_handle.h>

#include <new>

std::unique_ptr<FileView> FileView::Open(const WCHAR* path) {
    nemar::FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return nullptr;
    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(file.get(), &sizeHigh);
    if (size == INVALID_FILE_SIZE || size == 0 || sizeHigh != 0 || size > 0x7FFFFFFFu)
        return nullptr;
    nemar::UniqueHandle mapping(
        CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping)
        return nullptr;
    const void* bytes = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
    if (bytes == nullptr)
        return nullptr;
    std::unique_ptr<FileView> view(
        new (std::nothrow) FileView(static_cast<const std::uint8_t*>(bytes), size));
    if (!view)
        UnmapViewOfFile(bytes);
    return view;
}

FileView::~FileView() {
    UnmapViewOfFile(m_bytes);
}
