// The viewer's commands (WM_USER from the buttons, tabs and gestures), by view mode, and the
// settings notices (2325) that make the viewer apply a changed setting.
#include "viewer.h"

#include "device/registry_helpers.h"

#include <nemar/list_provider.h>

namespace pictora {
namespace {

using nemar::list::kItemFolder;

// Carries out the viewer's commands and applies changed settings. OnCommand picks the action by
// code and, for many codes, by m_mode, so one button can mean different things in different views;
// a code that does not fit the current view is ignored. Toggle3D and OnSettingChanged both change
// m_flags3D and the 3D button's cell, but the first also writes the registry while the second
// reads a state the settings object already holds. Most of the real work lies in the view, picture
// and slide methods called from here.
constexpr int kInfoPageLines = 13;
constexpr WPARAM kHighestCommand = 261;
constexpr LPARAM kRebuildBusyMs = 3000;
constexpr DWORD kRebuildPauseMs = 500;

}  // namespace

void CViewer::OnCommand(WPARAM code) {
    // WPARAM is unsigned, so a negative code arrives as a huge number and is dropped here too,
    // before the cast to int.
    if (code > kHighestCommand)
        return;
    bool picture = m_mode == kModePicture;
    switch (static_cast<int>(code)) {
        case VCMD_HOME:
            GoHome();
            break;
        case VCMD_EXIT:
            OnDestroy();
            break;
        case VCMD_NEXT:
        case VCMD_PREV:
            if (picture || m_mode == kModeSlide) {
                // In the slide view two positions move together: the show's index in the ring,
                // then the current list item through the step below. Moving only one would leave
                // them on different pictures.
                if (m_mode == kModeSlide && code == VCMD_NEXT)
                    AdvanceSlide();
                else if (m_mode == kModeSlide)
                    RetreatSlide();
                // A negative result from the step leaves the stored folder as it was.
                if ((code == VCMD_NEXT ? StepNext(1) : StepPrev(1)) >= 0)
                    SaveSelectFolder();
            } else if (m_mode == kModeThumbnail) {
                MoveInBrowser(code == VCMD_NEXT ? &ThumbnailBrowser::MoveRight
                                                : &ThumbnailBrowser::MoveLeft);
            } else if (m_mode == kModeSettings && m_panel) {
                if (code == VCMD_NEXT)
                    m_panel->Increase();
                else
                    m_panel->Decrease();
            }
            break;
        case VCMD_ZOOM_IN:
            if (picture)
                ZoomIn();
            break;
        case VCMD_ZOOM_OUT:
            if (picture)
                ZoomOut();
            break;
        case VCMD_FIT_MENU:
        case VCMD_ROTATE_MENU: {
            if (!HasPicture())
                break;
            bool fit = code == VCMD_FIT_MENU;
            // The reference lets one block serve both menus, each with its own flag. Opening one
            // does not close the other. The two buttons of a menu are neighbouring records, hence
            // first and first + 1.
            int& flag = fit ? m_fitButtons : m_rotateButtons;
            flag = !flag;
            int first = fit ? kRecordFitWidth : kRecordRotateLeft;
            m_controls.ShowRange(first, first + 1, flag != 0);
            m_toolkit.InvalidateControl(m_hwnd, m_controls.Table(), 0, FALSE);
            InvalidateRect(m_hwnd, nullptr, FALSE);
            break;
        }
        case VCMD_FIT_WIDTH:
            if (picture && HasPicture())
                FitWidth();
            break;
        case VCMD_FIT_HEIGHT:
            if (picture && HasPicture())
                FitHeight();
            break;
        case VCMD_ROTATE_RIGHT:
        case VCMD_ROTATE_LEFT:
            if (picture)
                Rotate(code == VCMD_ROTATE_RIGHT ? 90.0f : -90.0f);
            break;
        case VCMD_UP:
        case VCMD_DOWN:
            // The same two codes page the file list, move the grid's selection or change the
            // settings row, depending on the view.
            if (m_mode == kModeFiles && m_list) {
                if (code == VCMD_UP)
                    m_list->PageUp(m_hwnd, 0);
                else
                    m_list->PageDown(m_hwnd, 0);
            } else if (m_mode == kModeThumbnail) {
                MoveInBrowser(code == VCMD_UP ? &ThumbnailBrowser::MoveUp
                                              : &ThumbnailBrowser::MoveDown);
            } else if (m_mode == kModeSettings && m_panel) {
                if (code == VCMD_UP)
                    m_panel->SelectPrevious();
                else
                    m_panel->SelectNext();
            }
            break;
        case VCMD_FOLDER:
            if (m_list && m_list->FolderButton(m_hwnd, 0)) {
                // The grid holds its own entries, so it is refreshed after the list has changed
                // folder and before OnListChanged runs.
                if (m_mode == kModeThumbnail)
                    RefreshBrowser();
                OnListChanged();
            }
            break;
        case VCMD_DELETE:
            if (m_mode == kModeFiles && m_list && m_list->Delete(m_hwnd, 0) == 1)
                OnListChanged();
            break;
        case VCMD_ENTER:
            if (!m_list)
                break;
            // A picture is handed on to VCMD_OPEN_PICTURE, which opens it in the view kept in
            // m_pictureViewMode. The nested call goes one level deep, since that case issues no
            // further command.
            if (!(m_list->GetCurrentItemFlags(0) & kItemFolder)) {
                OnCommand(VCMD_OPEN_PICTURE);
            } else {
                m_list->OpenCurrentItem();
                if (m_mode == kModeThumbnail)
                    RefreshBrowser();
                OnListChanged();
            }
            break;
        case VCMD_INFO_SHOW:
        case VCMD_INFO_HIDE:
            m_controls.SetInfoToggle(code == VCMD_INFO_SHOW);
            InvalidateRect(m_hwnd, nullptr, FALSE);
            break;
        case VCMD_INFO_PAGE_PREV:
            // The first line moves in whole pages of 13, so this test keeps it from going below 0.
            if (m_infoFirstLine >= kInfoPageLines) {
                m_infoFirstLine -= kInfoPageLines;
                InvalidateRect(m_hwnd, nullptr, FALSE);
            }
            break;
        case VCMD_INFO_PAGE_NEXT:
            // With 30 lines the first line goes 0, 13, 26 and stops there, because 26 + 13 is not
            // below 30. Exactly 13 lines give no second page.
            if (m_infoFirstLine + kInfoPageLines < m_infoLineCount) {
                m_infoFirstLine += kInfoPageLines;
                InvalidateRect(m_hwnd, nullptr, FALSE);
            }
            break;
        case VCMD_TAB_PICTURES:
            EnterPictureView();
            break;
        case VCMD_TAB_THUMBNAIL:
            EnterThumbnailView(1);
            break;
        case VCMD_TAB_FILES:
            EnterFilesView();
            break;
        case VCMD_TAB_SLIDESHOW:
            EnterSlideView();
            break;
        case VCMD_TAB_SETTINGS:
            EnterSettingsView();
            break;
        case VCMD_TAB_CARTOON:
            EnterCartoonView();
            break;
        case VCMD_3D:
            Toggle3D();
            break;
        case VCMD_RESET:
            if (m_mode == kModeSettings && m_panel) {
                ShowBusy(3000);
                m_panel->ResetDefaults();
                HideBusy();
            }
            break;
        case VCMD_FASTER:
            SlideFaster();
            break;
        case VCMD_SLOWER:
            SlideSlower();
            break;
        case VCMD_PLAY:
            StartSlideShow();
            break;
        case VCMD_TV_OUT:
            StartHdmiOutput();
            break;
        case VCMD_OPEN_PICTURE:
            // Any other value of m_pictureViewMode leaves the current view as it is.
            if (m_pictureViewMode == kModePicture)
                EnterPictureView();
            else if (m_pictureViewMode == kModeSlide)
                EnterSlideView();
            else if (m_pictureViewMode == kModeCartoon)
                EnterCartoonView();
            break;
        default:
            break;  // the panels' are not built here
    }
}

// 0 -> 1 -> 3 -> 0; the button shows the OFF, L or R cell.
void CViewer::Toggle3D() {
    if (!m_model.has3D)
        return;
    // Bit 0 means 3D is on and bit 1 tells R from L, so 1 is L and 3 is R. A value outside the
    // cycle falls back to 0. The new flags are stored before the rebuilding below, which depends
    // on the view.
    m_flags3D = m_flags3D == 0 ? 1 : m_flags3D == 1 ? 3 : 0;
    m_controls.Set3DCell(m_flags3D == 1 ? 1 : m_flags3D == 3 ? 2 : 0);
    m_panel->Set3DState(m_flags3D);
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Set3D", m_flags3D);
    if (m_mode == kModeSlide) {
        ShowBusy(kRebuildBusyMs);
        BuildSlideRing();
        // Holds the busy pop-up for another half second and blocks this thread meanwhile.
        Sleep(kRebuildPauseMs);
        HideBusy();
    }
    if (m_mode == kModeCartoon) {
        // The backlight follows only when the panel driver opened, so a failed switch keeps the
        // brightness of the present panel state.
        if (Switch3DPanel((m_flags3D & 1) != 0))
            SetBacklight((m_flags3D & 1) ? SettingRow::kBrightness3D : SettingRow::kBrightness);
        // The old stereo picture is dropped even when 3D stays on, because going from L to R (1 to
        // 3) builds a new one.
        m_stereo.reset();
        if (m_flags3D & 1)
            BuildStereo();
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

// The settings object must hold the new value before this notice arrives: the 3D state and the
// fill mode are read from it, not from `value`.
void CViewer::OnSettingChanged(WPARAM code, LPARAM value) {
    switch (code) {
        case 8:
        case 9:
            // Brightness goes out as a broadcast, with 0 for code 8 and 1 for code 9 as its
            // LPARAM. The early return spares the picture a reload.
            PostMessageW(HWND_BROADCAST, m_changeBrightness, static_cast<WPARAM>(value),
                         code == 8 ? 0 : 1);
            InvalidateRect(m_hwnd, nullptr, FALSE);
            return;
        case 0:
            m_slidePeriodMs = static_cast<UINT>(value);
            break;
        case 3:
            m_halfState = static_cast<int>(value);
            break;
        case 6:
        case 7:
            m_flags3D = m_settings->Get3DState();
            // Flags 0, 1 and 3 give cells 0, 1 and 2, the same as in Toggle3D; bit 1 without bit 0
            // still shows cell 0.
            m_controls.Set3DCell(!(m_flags3D & 1) ? 0 : (m_flags3D & 2) ? 2 : 1);
            break;
        default:
            break;
    }
    if (m_popup)
        m_popup->SetFillMode(static_cast<int>(m_settings->Value(SettingRow::kFullImage)), 1);
    // The slide period does not change how the picture looks, so code 0 skips the reload. Codes
    // without a case above still reach it.
    if (code != 0)
        LoadCurrentItem(0);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

}  // namespace pictora
