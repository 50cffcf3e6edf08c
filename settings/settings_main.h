// The settings window and its main object: the skin kit's manager (the view and its control
// store) and event dispatcher, the page set, and the window procedure that feeds them. The
// window is created once per process; the end sequence (commit pending edits, free the pages
// and the kit) runs once, whatever number of WM_DESTROY arrives.
#pragma once

#include "settings_context.h"
#include "settings_pages.h"

#include "skin/skin_dispatcher.h"
#include "skin/skin_manager.h"

#include <windows.h>

#include <memory>

namespace setdesk {

class CSettingsMain {
public:
    CSettingsMain(SettingsRecord& record, StringDll& strings);
    virtual ~CSettingsMain();
    CSettingsMain(const CSettingsMain&) = delete;
    CSettingsMain& operator=(const CSettingsMain&) = delete;

    // Builds the pages, loads the script (the one without the TV page on that model) from the
    // module and shows the stored page and row.
    void BuildPages(HWND window, HINSTANCE instance);
    void ShowStoredPage();

    void Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnBrightnessChanged(WPARAM level, LPARAM kind);
    void OnSleepChanged();
    void OnWifiState(WPARAM on);
    void OnAlarmChanged(WPARAM what, LPARAM which);
    void OnDeviceChange(WPARAM event);
    void OnSkinReloaded();
    // Commits the pending edits and frees the pages and the handlers.
    void DestroyPages();

    SettingsContext& Context() { return m_ctx; }
    CSettingsPages* Pages() const { return m_pages.get(); }
    skin::CSkinManager& Kit() { return m_kit; }

private:
    skin::CSkinManager m_kit;
    skin::CSkinEventDispatcher m_dispatcher;
    SettingsContext m_ctx;
    std::unique_ptr<CSettingsPages> m_pages;
};

// The process's main object while the window exists; null before and after.
CSettingsMain* SettingsMain();

// Registers the class, creates the window and the main object and shows the stored page.
// FALSE when the window could not be made.
BOOL CreateSettingsWindow(HINSTANCE instance, SettingsRecord& record, StringDll& strings);

LRESULT CALLBACK SettingsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace setdesk
