#include "skin/skin_resource.h"

#include <nemar/trace.h>

#include <cstring>

NEMAR_TRACE_CHANNEL(skin);

namespace skin {

std::u16string LoadSkinResource(int resourceId, HINSTANCE module) {
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(resourceId), u"SKIN");
    if (!resource) {
        NEMAR_ERR("no SKIN resource %d (error %u)\n", resourceId, GetLastError());
        return {};
    }
    const void* data = LockResource(LoadResource(module, resource));
    const DWORD bytes = SizeofResource(module, resource);
    if (!data)
        return {};
    // The resource data need not be 2-byte aligned; copy, then end at the first NUL.
    std::u16string text(bytes / sizeof(WCHAR), u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(WCHAR));
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos)
        text.resize(nul);
    return text;
}

}  // namespace skin
