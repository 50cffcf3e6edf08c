// NM_LIST.dll's one export: the process's list object, made on first call and kept for the
// life of the library (hosts never release it). The delete's question is the platform's
// message box, owned by the host window.
#include "provider_object.h"

#include <windows.h>

#include <new>

extern "C" NMListProvider* GetDllClass() noexcept {
    try {
        static nm_list::ListProviderObject provider([](HWND owner, const WCHAR* question) {
            return MessageBoxW(owner, question, u"Delete", MB_YESNO | MB_ICONQUESTION) == IDYES;
        });
        return &provider;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
