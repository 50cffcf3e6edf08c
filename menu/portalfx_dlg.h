// The menu dialog: a full-screen pop-up that hosts the menu movie's control above the task-bar
// strip, turns the movie's commands into shell commands and answers what the movie asks.
#pragma once

#include "flash_control.h"
#include "movie_values.h"
#include "resource.h"

#include "device/frame_corner_exit.h"

#include <afxdisp.h>

class StringDll;

// The process's language library (unloaded when the dialog goes).
StringDll& MenuStrings();

class CportalfxDlg : public CDialog {
public:
    explicit CportalfxDlg(CWnd* parent = nullptr);
    enum { IDD = IDD_PORTALFX_DIALOG };

    // The control's command event (FSCommand): command and argument.
    void MenuCommandHandler(const WCHAR* command, const WCHAR* argument);

    CFlashControl& Flash() { return m_flash; }
    bool CornerTapped() const { return m_cornerExit.FirstCornerTapped(); }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnPaint();
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnSetFocus(CWnd* old);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnDestroy();
    LRESULT OnActivateInstance(WPARAM wParam, LPARAM lParam);
    void OnControlEvent() {}

    // Loads the movie named by DISPLAY "Current Flash File Path" (or none, with blank).
    void LoadMenuMovie(bool stopFirst, bool blank);
    void LoadButtonSound();
    void AnswerMovieVariable(const WCHAR* name);
    void OnMainToFlash(WPARAM code);

private:
    frame::CornerExit m_cornerExit;  // the corners quit the shell
    CString m_buttonSoundPath;
    DWORD m_buttonSound = 1;
    DWORD m_modelId;
    HICON m_hIcon;
    CFlashControl m_flash;

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};
