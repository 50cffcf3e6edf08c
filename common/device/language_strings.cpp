/*
 * Picks a library file by primary language, loads it and keeps the module together with its
 * GetString pointer. Load drops the previous library before it tries the new one and fills the
 * fields only once both parts are found, so a failed Load leaves no library and GetString returns
 * null.
 */
#include "device/language_strings.h"
#include "device/proc_address.h"

const WCHAR* LanguageLibraryPath(WORD primary) {
    switch (primary) {
    case 7: return u"\\Program Files\\NemarApp\\NM_RSCGER.dll";
    case 9: return u"\\Program Files\\NemarApp\\NM_RSCENG.dll";
    case 13: return u"\\Program Files\\NemarApp\\NM_RSCHEB.dll";
    case 17: return u"\\Program Files\\NemarApp\\NM_RSCJAP.dll";
    case 18: return u"\\Program Files\\NemarApp\\NM_RSCKOR.dll";
    case 25: return u"\\Program Files\\NemarApp\\NM_RSCRUS.dll";
    default: return nullptr;
    }
}

BOOL StringDll::Load(WORD primary, WORD sub) {
    if (m_module) Unload();
    m_module = nullptr;
    m_getString = nullptr;
    m_primary = 0;
    if (primary == 0) {
        LANGID system = GetSystemDefaultLangID();
        // A LANGID holds the primary language in its low 10 bits and the sublanguage above them:
        // 0x0412 gives primary 18 and sub 1.
        primary = system & 0x3FF;
        sub = static_cast<WORD>(system >> 10);
    }
    const WCHAR* path = LanguageLibraryPath(primary);
    if (!path) return FALSE;
    HMODULE module = LoadLibraryW(path);
    if (!module) return FALSE;
    auto proc = ProcAddressAs<GetStringProc>(module, "GetString");
    if (!proc) {
        FreeLibrary(module);
        return FALSE;
    }
    m_module = module;
    m_getString = proc;
    m_primary = primary;
    m_sub = sub;
    return TRUE;
}

BOOL StringDll::Unload() {
    // Cleared before the library is freed, so GetString cannot call into unloaded code.
    m_getString = nullptr;
    m_primary = 0;
    m_sub = 0;
    if (!m_module) return FALSE;
    FreeLibrary(m_module);
    m_module = nullptr;
    return TRUE;
}
