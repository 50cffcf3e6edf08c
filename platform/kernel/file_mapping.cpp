// CreateFileMappingW, MapViewOfFile and UnmapViewOfFile over mmap: read-only views of files on
// the device root. A mapping object holds the file it maps and the size it was made with; each
// view is a shared read-only mmap of the file's descriptor, which stays valid when the handles
// are closed, as a view does on the device. The process keeps its views so that an unmap is
// checked against them instead of unmapping someone else's memory. The device refuses to cut
// a file that has a mapping; the host does not, and a view's pages past a new end then fault.
#include "errno_map.h"
#include "file_object.h"

#include "kernel/kernel_object.h"
#include "kernel/virtual_memory.h"

#include <errhandlingapi.h>
#include <memoryapi.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

NEMAR_TRACE_CHANNEL(file);

namespace {

using nemar::kernel::FailWith;
using nemar::kernel::FileObject;
using nemar::kernel::KernelObject;
using nemar::kernel::ObjectKind;

using nemar::kernel::kAllocationUnit;

class MappingObject : public KernelObject {
public:
    MappingObject(std::shared_ptr<FileObject> file, std::uint64_t sizeBytes)
        : KernelObject(ObjectKind::FileMapping), m_file(std::move(file)), m_sizeBytes(sizeBytes) {}

    int Fd() const { return m_file->Fd(); }
    std::uint64_t SizeBytes() const { return m_sizeBytes; }

private:
    std::shared_ptr<FileObject> m_file;  // keeps the descriptor open while the handle lives
    std::uint64_t m_sizeBytes;
};

struct Views {
    std::mutex mutex;
    std::map<std::uintptr_t, std::size_t> lengths;  // first byte -> length in bytes
};

Views& AllViews() {
    static Views* views = new Views;
    return *views;
}

std::uint64_t Join(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

HANDLE FailMapping(DWORD error) {
    SetLastError(error);
    return nullptr;
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name) {
    if (file == INVALID_HANDLE_VALUE || protect != PAGE_READONLY || name != nullptr) {
        NEMAR_FIXME("only unnamed read-only mappings of files are provided");
        return FailMapping(ERROR_NOT_SUPPORTED);
    }
    auto object = nemar::kernel::ReferenceHandleAs<FileObject>(file, ObjectKind::File);
    if (!object)
        return nullptr;
    if (!object->CanRead())
        return FailMapping(ERROR_ACCESS_DENIED);
    struct stat info{};
    if (fstat(object->Fd(), &info) != 0) {
        nemar::kernel::FailWithErrno();
        return nullptr;
    }
    const auto fileBytes = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t asked = Join(maximumSizeHigh, maximumSizeLow);
    // A read-only mapping cannot grow the file, and one of no bytes has nothing to view.
    if (asked > fileBytes)
        return FailMapping(ERROR_INVALID_PARAMETER);
    const std::uint64_t sizeBytes = asked != 0 ? asked : fileBytes;
    if (sizeBytes == 0)
        return FailMapping(ERROR_FILE_INVALID);
    HANDLE mapping =
        nemar::kernel::InsertHandle(std::make_shared<MappingObject>(std::move(object), sizeBytes));
    if (mapping)
        SetLastError(NO_ERROR);
    return mapping;
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes) {
    auto object =
        nemar::kernel::ReferenceHandleAs<MappingObject>(mapping, ObjectKind::FileMapping);
    if (!object)
        return nullptr;
    if (desiredAccess != FILE_MAP_READ) {
        FailWith(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::uint64_t offset = Join(offsetHigh, offsetLow);
    if (offset % kAllocationUnit != 0) {
        FailWith(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    const std::uint64_t size = object->SizeBytes();
    if (offset >= size || bytes > size - offset) {
        FailWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t length = bytes != 0 ? bytes : static_cast<std::size_t>(size - offset);
    void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED, object->Fd(),
                      static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        nemar::kernel::FailWithErrno();
        return nullptr;
    }
    Views& views = AllViews();
    std::lock_guard lock(views.mutex);
    views.lengths[reinterpret_cast<std::uintptr_t>(view)] = length;
    SetLastError(NO_ERROR);
    return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
    Views& views = AllViews();
    std::lock_guard lock(views.mutex);
    auto it = views.lengths.find(reinterpret_cast<std::uintptr_t>(baseAddress));
    if (it == views.lengths.end())
        return FailWith(ERROR_INVALID_ADDRESS);
    munmap(const_cast<void*>(baseAddress), it->second);
    views.lengths.erase(it);
    return TRUE;
}
