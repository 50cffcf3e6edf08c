// FindResource, LoadResource, LockResource, SizeofResource and LoadString over the modules'
// embedded resources.
#include "module_table.h"

#include "kernel/guarded_call.h"

#include <windows.h>

#include <cstring>

namespace nemar::resources {

namespace {

// Implements the resource calls on top of the module directories. Find turns the arguments into
// ids, searches the module's directory and, on failure, tells an unknown type from an unknown
// name. The HRSRC handed out is the address of the directory's entry, so LoadResource and
// SizeofResource just read its fields, and the HGLOBAL is the data pointer itself. LoadStringW
// uses the same lookup to fetch a string-table block and then picks one string out of it.
const ResourceEntry* Find(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    if (!type || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<const ResourceDirectory> directory = ModuleDirectory(module);
    if (!directory)
        return nullptr;
    ResourceId typeId = ResourceId::FromArgument(type);
    const ResourceEntry* entry =
        directory->Find(typeId, ResourceId::FromArgument(name), language);
    if (entry)
        return entry;
    bool typeKnown = false;
    for (const ResourceEntry& e : directory->entries)
        typeKnown = typeKnown || e.type == typeId;
    SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

// The `index`th string of a string-table block: a WORD length, then that many characters,
// sixteen times.
std::u16string_view StringInBlock(const ResourceEntry& block, unsigned index) {
    // Strings vary in length, so the block is walked from its start. With lengths 3, 0 and 5,
    // string 2 has its length at byte 10 and its text at 12. A block that ends too early gives an
    // empty string.
    std::size_t at = 0;
    for (unsigned i = 0;; ++i) {
        if (at + 2 > block.size)
            return {};
        WORD length = static_cast<WORD>(block.data[at] | (block.data[at + 1] << 8));
        at += 2;
        if (at + std::size_t{length} * 2 > block.size)
            return {};
        if (i == index)
            return std::u16string_view(reinterpret_cast<const char16_t*>(block.data + at), length);
        at += std::size_t{length} * 2;
    }
}

}  // namespace

}  // namespace nemar::resources

using namespace nemar::resources;

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    // The two calls take type and name in opposite order. Language 0 accepts the first match.
    return FindResourceExW(module, type, name, 0);
}

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    return nemar::kernel::Guarded<HRSRC>(nullptr, [&] {
        // The entry belongs to the module's directory, so the handle is good only while the module
        // stays registered.
        return reinterpret_cast<HRSRC>(
            const_cast<ResourceEntry*>(Find(module, type, name, language)));
    });
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Nothing is allocated or copied; the caller gets the module's own bytes.
    return const_cast<std::uint8_t*>(reinterpret_cast<const ResourceEntry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return reinterpret_cast<const ResourceEntry*>(resource)->size;
}

BOOL FreeResource(HGLOBAL data) {
    return FALSE;  // nothing to free; the device returns FALSE here too
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) {
    return nemar::kernel::Guarded<int>(0, [&]() -> int {
        if (!buffer || bufferMax < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Blocks hold 16 strings and are numbered from 1: id 37 is in block (37 >> 4) + 1 = 3, at
        // index 37 & 15 = 5.
        const ResourceEntry* block =
            Find(instance, RT_STRING, MAKEINTRESOURCE(((id >> 4) & 0xFFFF) + 1), 0);
        std::u16string_view text = block ? StringInBlock(*block, id & 15) : std::u16string_view();
        // With size 0 the buffer is taken as room for a pointer, which is set to the text inside
        // the module. That text has no terminator, so the caller must use the returned length.
        if (bufferMax == 0) {
            const WCHAR* pointer = text.empty() ? nullptr : text.data();
            std::memcpy(buffer, &pointer, sizeof pointer);
            return static_cast<int>(text.size());
        }
        // One place is kept for the terminator: "Hello" with bufferMax 4 gives "Hel" and returns
        // 3.
        std::size_t n = std::min(text.size(), static_cast<std::size_t>(bufferMax - 1));
        if (n > 0)
            std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
        buffer[n] = 0;
        // Find has set the error when the block is missing; this covers a block whose string is
        // empty.
        if (text.empty() && block)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return static_cast<int>(n);
    });
}
