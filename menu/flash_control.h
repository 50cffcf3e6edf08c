// The window object of the menu movie's control: its operations by dispatch id, and the two
// things the host adds to its window: keys never reach the movie, and the mouse messages still
// queued after a tap is released are dropped (a burst of taps is one tap).
#pragma once

#include <afxwin.h>

class CFlashControl : public CWnd {
public:
    // Creates the control as child `id` of the parent at rect.
    BOOL Create(CWnd* parent, const RECT& rect, UINT id);

    void Play();
    void Stop();
    BOOL IsPlaying();
    void LoadMovie(long layer, const WCHAR* url);
    void SetVariable(const WCHAR* name, const WCHAR* value);
    CString GetVariable(const WCHAR* name);
    void Pause();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
