// The shell's language library holder.
#include "shell_strings.h"

#include "device/registry_helpers.h"

#include <nemar/trace.h>

NEMAR_TRACE_CHANNEL(hubcore);

StringDll& ShellStrings() {
    static StringDll strings;
    return strings;
}

const WCHAR* ShellString(int id) {
    return ShellStrings().GetString(id);
}

bool LoadLanguageLibrary() {
    LANGID system = GetSystemDefaultLangID();
    DWORD language = system & 0x3FF;
    DWORD sublanguage = (system >> 10) & 0x3F;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"language", &language,
                        language);
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"sublanguage",
                        &sublanguage, sublanguage);
    if (ShellStrings().Load(static_cast<WORD>(language), static_cast<WORD>(sublanguage)))
        return true;
    // The device shows this in a system message box on the desktop; the platform has no
    // system message box yet, so the text goes to the debug output, where devicectl log
    // shows it.
    NEMAR_FIXME("system message box not provided; text shown in the log only\n");
    NKDbgPrintfW(u"String Dll does not exist!!\r\n");
    return false;
}
