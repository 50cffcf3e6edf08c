// The view modes: which records of the control table each shows, where the picture area lies,
// the registry values the switches keep, and the stereoscopic panel of the 3D model.
#include "viewer.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"

#include <nemar/driver_contract.h>
#include <nemar/unique_handle.h>
#include <nm_taskbar.h>
#include <sipapi.h>

namespace pictora {
namespace {

// Switches the viewer between its modes. An Enter function stops or releases what the former mode
// had running, sets the side panels and the task bar, and calls ApplyLayout, which chooses the
// visible controls and sizes the picture area. ApplyLayout also overwrites m_mode, so the tests
// for leaving the cartoon view or a running slide show have to come before it. The picture, slide
// and cartoon views then refit the picture to the new area. The chosen view is kept in the
// registry, and Enter3D and Leave3D switch the stereoscopic panel together with its brightness.
constexpr int kTabColumnWidth = 55;
constexpr int kAreaWidth = (400 - kTabColumnWidth) * 2;  // 690
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
// The panel brightness goes through the viewer's one table of driver values.
constexpr DWORD kViewerBrightnessTable = 0;
// The size the device's soft input panel record has.
constexpr DWORD kSipInfoBytes = 48;

void WriteImageValue(const WCHAR* name, DWORD value) {
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, name, value);
}

}  // namespace

void CViewer::ApplyLayout(int mode) {
    // Hiding the whole range first lets a mode name just what it shows; otherwise controls of the
    // former mode would stay visible.
    m_controls.ShowRange(kRecordPictureArea, kRecordEnd, false);
    m_controls.SelectTab(mode);
    UICTRL& area = m_controls.Record(kRecordPictureArea);
    switch (mode) {
        case kModePicture:
        case kModeSlide:
            m_controls.Show(kRecordPictureArea, true);
            if (mode == kModePicture && m_settings->Value(SettingRow::kExif) == 1)
                m_controls.ShowRange(kRecordInfoPanel, kRecordInfoNext, true);
            m_controls.ShowRange(9, mode == kModePicture ? 26 : 25, true);
            if (mode == kModeSlide) {
                // These two follow the range above so that the model's abilities have the last
                // word on both records.
                m_controls.Show(kRecord3D, m_model.has3D);
                m_controls.Show(26, m_model.hasTvOut);
            }
            // The area runs from x = 55 to 745, which leaves another 55 pixels free on the right
            // of an 800 pixel screen.
            area.x = kTabColumnWidth;
            area.w = kAreaWidth;
            area.h = kScreenHeight;
            // A drag or a held button must not carry over into the newly laid out view.
            m_dragging = m_fitButtons = m_rotateButtons = 0;
            break;
        case kModeThumbnail:
            m_controls.ShowRange(13, 26, true);
            break;
        case kModeFiles:
            m_controls.ShowRange(11, 25, true);
            // Has to follow ShowRange, which could otherwise show record 25 again.
            if (m_list && m_list->IsNotDeletable() == 1)
                m_controls.Show(25, false);
            break;
        case kModeSlideShow:
        case kModeCartoon:
            m_controls.Show(kRecordPictureArea, true);
            m_controls.Show(kRecord3D, mode == kModeCartoon && m_model.has3D);
            // Full screen starts at the left edge. The slide show takes the current output's size,
            // which need not be the panel's, while the cartoon view is fixed at 800 x 480.
            area.x = 0;
            area.w = mode == kModeSlideShow ? static_cast<int>(m_outputW) : kScreenWidth;
            area.h = mode == kModeSlideShow ? static_cast<int>(m_outputH) : kScreenHeight;
            break;
        case kModeSettings:
            m_controls.ShowRange(11, 25, true);
            break;
        default:
            break;
    }
    m_controls.SetColumn(mode);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // Stored last: up to here m_mode still names the mode being left.
    m_mode = mode;
}

void CViewer::ListShown(bool shown) {
    if (!m_list)
        return;
    if (shown)
        m_list->Show();
    else
        m_list->Hide();
}

void CViewer::SetListViewer(int active) {
    if (m_list)
        m_list->SetViewerActive(active);
}

// "View Mode" keeps which picture view was used (0 here, 3 for slide, 5 for cartoon), while "Mode"
// keeps the browsing view (1 thumbnails, 2 files). FitToArea comes after ApplyLayout because that
// call sets the picture area.
void CViewer::EnterPictureView() {
    ShowBusy(0);
    ShowPanels(false, false, false, false);
    StopSlideWorker();
    TaskBarHide();
    ApplyLayout(kModePicture);
    m_pictureViewMode = kModePicture;
    WriteImageValue(u"View Mode", 0);
    FitToArea();
    SetListViewer(1);
    HideBusy();
}

void CViewer::EnterThumbnailView(int rebuild) {
    // Restores the flat panel while m_mode still says cartoon; after ApplyLayout this test could
    // not succeed.
    if (m_mode == kModeCartoon)
        Leave3D();
    ShowBusy(0);
    ApplyLayout(kModeThumbnail);
    ShowPanels(false, true, true, false);
    StopSlideWorker();
    TaskBarShow();
    if (m_browser)
        m_browser->Refresh(rebuild);
    WriteImageValue(u"Mode", 1);
    SetListViewer(1);
    m_browseMode = 1;
    HideBusy();
}

void CViewer::EnterFilesView() {
    if (m_mode == kModeCartoon)
        Leave3D();
    ShowBusy(0);
    ShowPanels(true, false, true, false);
    TaskBarShow();
    StopSlideWorker();
    ApplyLayout(kModeFiles);
    WriteImageValue(u"Mode", 2);
    SetListViewer(1);
    m_browseMode = 2;
    HideBusy();
}

// The slide view shows the current picture; the ring is prepared around it for the show.
void CViewer::EnterSlideView() {
    // Ends a running show: its timer would otherwise go on firing in the slide view. The panel and
    // brightness steps match those of Leave3D.
    if (m_mode == kModeSlideShow) {
        if (m_model.has3D)
            WriteImageValue(u"IsFullscreen", 0);
        KillTimer(m_hwnd, TIMER_SLIDE);
        if (m_flags3D & 1) {
            Switch3DPanel(false);
            SetBacklight(SettingRow::kBrightness);
        }
    }
    ShowBusy(0);
    ShowPanels(false, false, false, false);
    TaskBarHide();
    // The slide view deactivates the list's viewer, whereas the picture, thumbnail and files views
    // activate it.
    SetListViewer(0);
    ApplyLayout(kModeSlide);
    m_pictureViewMode = kModeSlide;
    WriteImageValue(u"View Mode", 3);
    FitToArea();
    BuildSlideRing();
    HideBusy();
}

void CViewer::EnterCartoonView() {
    ShowPanels(false, false, false, false);
    StopSlideWorker();
    TaskBarHide();
    ApplyLayout(kModeCartoon);
    m_pictureViewMode = kModeCartoon;
    WriteImageValue(u"View Mode", 5);
    if (m_model.has3D)
        WriteImageValue(u"IsFullscreen", 1);
    // Without a picture there is nothing to fit or to build a stereo pair from, so one is stepped
    // to first.
    if (!HasPicture())
        StepNext(0);
    if (m_hintPending == 1)
        SetTimer(m_hwnd, TIMER_HINT, kHintMs, nullptr);
    FitToArea();
    // False, because IsFullscreen has already been written above.
    Enter3D(false);
    // The same two conditions under which Enter3D tries to switch the panel.
    if ((m_flags3D & 1) && m_model.has3D)
        BuildStereo();
}

// The slide worker keeps running; a running show's timer stops and its auto-off holds are
// released, as nothing on the settings view returns to the show.
void CViewer::EnterSettingsView() {
    if (m_mode == kModeSlideShow) {
        KillTimer(m_hwnd, TIMER_SLIDE);
        HoldAutoOff(false);
    }
    if (m_mode == kModeCartoon)
        Leave3D();
    ShowPanels(false, false, true, true);
    TaskBarShow();
    ApplyLayout(kModeSettings);
}

// Works in two stages: a 3D model records the full-screen state even in flat display, but the soft
// keyboard, panel and brightness are touched only when bit 0 of m_flags3D is set.
void CViewer::Enter3D(bool writeFullscreen) {
    if (!m_model.has3D)
        return;
    if (writeFullscreen)
        WriteImageValue(u"IsFullscreen", 1);
    if (!(m_flags3D & 1))
        return;
    SIPINFO sip{};
    sip.cbSize = kSipInfoBytes;
    if (SipGetInfo(&sip)) {
        // Zero flags put the soft input panel off; the other fields go back as they were read.
        sip.fdwFlags = 0;
        SipSetInfo(&sip);
    }
    // The 3D brightness depends on the driver having opened, so a panel that was not switched
    // keeps its normal brightness.
    if (Switch3DPanel(true))
        SetBacklight(SettingRow::kBrightness3D);
}

// Undoes Enter3D under the same two conditions, but restores the normal brightness whether or not
// the driver opens.
void CViewer::Leave3D() {
    if (!m_model.has3D)
        return;
    WriteImageValue(u"IsFullscreen", 0);
    if (!(m_flags3D & 1))
        return;
    Switch3DPanel(false);
    SetBacklight(SettingRow::kBrightness);
}

// The result tells whether the driver could be opened. The handle closes itself on return.
bool CViewer::Switch3DPanel(bool on) {
    nemar::FileHandle driver(
        CreateFileW(u"PMU1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!driver)
        return false;
    DWORD value = on ? 1 : 0;
    DeviceIoControl(driver.get(), IOCTL_PMU_SET_STEREO_PANEL, &value, sizeof value, nullptr, 0,
                    nullptr, nullptr);
    return true;
}

void CViewer::SetBacklight(SettingRow row) {
    NM_SetLCDBrightness(kViewerBrightnessTable, m_settings->Value(row));
}

}  // namespace pictora
