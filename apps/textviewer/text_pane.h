// leafread's reach into the text view library NM_TEXTVIEW.dll: every call the viewer makes,
// as one interface. The device's pane forwards to the library; tests hand the window a
// recording pane instead.
#pragma once

#include <windows.h>

namespace leafread {

class TextPane {
public:
    virtual ~TextPane() = default;

    virtual bool WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool Paint(HDC target, HDC memory, const RECT* update) = 0;
    virtual void Show() = 0;

    // False when the file cannot be shown.
    virtual bool SetTextFile(const WCHAR* path) = 0;
    virtual DWORD GetFileSize() = 0;
    virtual const WCHAR* GetFileName() = 0;
    // Null while no file is open.
    virtual const WCHAR* GetDirPath() = 0;
    virtual void SetFileCurrentOffset(DWORD offsetBytes) = 0;
    virtual DWORD GetFileCurrentOffset() = 0;

    virtual bool PageUp() = 0;
    virtual bool PageDown() = 0;
    virtual bool LineUp() = 0;
    virtual bool LineDown() = 0;

    virtual void SetViewPosition(int x, int y, int width, int height, bool fullScreen) = 0;
    virtual void GetViewRect(RECT* rect) = 0;
    virtual void SetTextFont(const WCHAR* face, int size, bool fullScreen) = 0;
    virtual void SetUnderLine(bool on) = 0;
    virtual void SetCR(bool on) = 0;
    virtual void SetColor(COLORREF background, COLORREF text, COLORREF underline) = 0;
    virtual void LineBufferInitailize() = 0;

    virtual void Autoscroll(bool on) = 0;
    virtual void SetAutoscrollMsec(int ms) = 0;
    virtual void SetAutoscrollType(int type) = 0;

    virtual void SetTitleUpdate(bool on) = 0;
    virtual void SetButtonSound(bool on) = 0;
    virtual bool LoadSkinImage(const WCHAR* themeFolder) = 0;
};

// The pane of NM_TEXTVIEW.dll (one per process).
TextPane& DeviceTextPane();

}  // namespace leafread
