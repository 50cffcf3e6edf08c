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
    // Without the library there are no texts to say it in, so the box speaks English.
    NKDbgPrintfW(u"String Dll does not exist!!\r\n");
    MessageBoxW(GetDesktopWindow(), u"String Dll does not exist!!", nullptr, MB_OK);
    return false;
}
