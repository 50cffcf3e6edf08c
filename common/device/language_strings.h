// The program's language library: every text shown to the user is fetched by number from
// NM_RSC<LANG>.dll of the chosen language. Loaded at start and again on WM_CHANGE_LANGUAGE;
// text pointers taken from it are valid until it is unloaded.
#pragma once

#include <windows.h>

typedef const WCHAR* (*GetStringProc)(int id);

class StringDll {
public:
    // primary and sub language ids; 0, 0 takes the system default language. TRUE when a
    // library for the language and its GetString were found. Any library loaded before is
    // unloaded first.
    BOOL Load(WORD primary, WORD sub);
    BOOL Unload();

    // The text of an id; null when no library is loaded.
    const WCHAR* GetString(int id) const { return m_getString ? m_getString(id) : nullptr; }

    GetStringProc Proc() const { return m_getString; }
    HMODULE Module() const { return m_module; }
    WORD Primary() const { return m_primary; }
    WORD Sub() const { return m_sub; }

private:
    GetStringProc m_getString = nullptr;
    HMODULE m_module = nullptr;
    WORD m_primary = 0;
    WORD m_sub = 0;
};

// The library file of a primary language id (7, 9, 13, 17, 18, 25), or null.
const WCHAR* LanguageLibraryPath(WORD primary);
