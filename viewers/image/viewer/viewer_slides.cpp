// The viewer's slide view and show over the prepared-slide ring: building the ring around the
// current picture, stepping it, the slide timer, starting and pausing the show and the
// interval commands.
#include "viewer.h"

#include "picture_item.h"
#include "slide_interval.h"
#include "slide_maker.h"

#include "device/message_box.h"
#include "device/program_messages.h"

#include <nemar/trace.h>
#include <nm_taskbar.h>

#include <cstdio>

NEMAR_TRACE_CHANNEL(pictora);

namespace pictora {
namespace {

constexpr int kSlideChecks = 11;
constexpr DWORD kSlideCheckMs = 20;
constexpr DWORD kAdvanceMissMs = 100;
constexpr LPARAM kRetreatBusyMs = 1000;
constexpr int kIntervalMessageType = 0;
constexpr int kIntervalMessageMs = 800;
constexpr int kIntervalMessageChars = 160;
constexpr UINT kStereoSlideWidth = 1600;

}  // namespace

SlideOptions CViewer::CurrentSlideOptions() const {
    SlideOptions options;
    options.width = m_outputW;
    options.height = m_outputH;
    // Stereo slides need the 3D model, bit 0 of the flags and HDMI off. They are then made 1600
    // wide whatever the output width; the height stays that of the output.
    options.stereo = m_model.has3D && (m_flags3D & 1) && !m_hdmiOn;
    if (options.stereo)
        options.width = kStereoSlideWidth;
    options.swapHalves = (m_flags3D & 2) != 0;
    options.exifRotate = m_settings->Value(SettingRow::kExifRotate) != 0;
    options.autoRotate = m_settings->Value(SettingRow::kAutoRotate) != 0;
    options.fullImage = m_settings->Value(SettingRow::kFullImage) != 0;
    return options;
}

int CViewer::BuildSlideRing() {
    // The old worker is stopped before any early return, so a failed build does not leave it
    // running on the earlier ring.
    StopSlideWorker();
    int count = m_list ? m_list->GetCount(0) : 0;
    if (count < 2)
        return 0;
    // The ring starts at the current picture. If the current item is not a picture, -1 lets the
    // loop pick the first one: in a list of folder, picture, picture that is index 1.
    int index = (m_current->flags & kPictureFlag) ? static_cast<int>(m_current->index) : -1;
    std::vector<DWORD> flags(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        DWORD itemFlags = m_list->GetItemFlags(0, i);
        // Other entries keep their place with zero flags, so a ring position is also the list
        // index.
        flags[static_cast<size_t>(i)] = (itemFlags & kPictureFlag) ? itemFlags : 0;
        if (index == -1 && flags[static_cast<size_t>(i)])
            index = i;
    }
    // Catches a list with no picture at all and a current index that no longer fits the list.
    if (index < 0 || index >= count)
        return 0;
    SlideOptions options = CurrentSlideOptions();
    NEMAR_TRACE("Slide size in Thread %u %u", options.width, options.height);
    // The options are handed over once, so a setting changed later reaches the slides only when
    // the ring is built again.
    if (!m_slides.Start(std::move(flags), index,
                        std::make_unique<PictureSlideMaker>(m_list, options)))
        return 0;
    // Only while some picture is still untried: a folder of pictures that all fail shows the
    // slide view's empty card instead of waiting for ever.
    return m_slides.WaitForFirstSlide() ? 1 : 0;
}

void CViewer::StopSlideWorker() {
    m_slides.Stop();
}

int CViewer::AdvanceSlide() {
    if (!m_slides.HasRing())
        return 0;
    // The step comes before the wait and is not taken back when the wait fails, so a result of 0
    // still leaves the ring moved.
    m_slides.Step(1);
    return m_slides.WaitForCurrent(kSlideChecks, kSlideCheckMs, [] { Sleep(kAdvanceMissMs); })
               ? 1
               : 0;
}

int CViewer::RetreatSlide() {
    if (!m_slides.HasRing())
        return 0;
    m_slides.Step(-1);
    // Remembers whether the wait had to show the busy sign, so that HideBusy is called only after
    // ShowBusy.
    bool busy = false;
    bool found = m_slides.WaitForCurrent(kSlideChecks, kSlideCheckMs, [&] {
        ShowBusy(kRetreatBusyMs);
        busy = true;
    });
    if (busy)
        HideBusy();
    return found ? 1 : 0;
}

void CViewer::StartSlideShow() {
    if (m_mode != kModeSlide)
        return;
    NEMAR_TRACE("IMAGE => OnPlay() Start");
    // The auto-off timers are held before the view changes, and PauseSlideShow releases them; the
    // two calls must stay paired.
    HoldAutoOff(true);
    EnterSlideShow();
    SetTimer(m_hwnd, TIMER_SLIDE, m_slidePeriodMs, nullptr);
    m_slideShowRunning = true;
}

void CViewer::EnterSlideShow() {
    ListShown(false);
    TaskBarHide();
    SetListViewer(0);
    ApplyLayout(kModeSlideShow);
    Enter3D(true);
}

void CViewer::PauseSlideShow() {
    // The timer goes first, so no new tick is produced while the view changes back.
    KillTimer(m_hwnd, TIMER_SLIDE);
    HoldAutoOff(false);
    EnterSlideView();
    m_slideShowRunning = false;
}

// The show keeps the panel and the device on: both auto-off timers of the shell are held
// while it runs.
void CViewer::HoldAutoOff(bool hold) {
    // Repeated calls post nothing. Without a shell window the flag also stays unchanged, so a
    // later call can still send the state.
    if (m_autoOffHeld == hold || !ShellWindow())
        return;
    m_autoOffHeld = hold;
    PostToShell(WM_POWER_AUTOOFF_STATE, kProgramImage, hold ? 1 : 0);
    PostToShell(WM_LCD_AUTOOFF_STATE, kProgramImage, hold ? 1 : 0);
}

// The period counts from the end of each step.
void CViewer::OnSlideTimer() {
    // With a period of 3000 ms and a step that takes 400 ms, the pictures change about every 3400
    // ms.
    KillTimer(m_hwnd, TIMER_SLIDE);
    // A tick still queued when the show was paused ends here, and the timer is not set again.
    if (m_mode != kModeSlideShow)
        return;
    // A failed step leaves the shown picture alone, but the timer is set again and the show goes
    // on.
    if (AdvanceSlide())
        InvalidatePictureArea();
    SetTimer(m_hwnd, TIMER_SLIDE, m_slidePeriodMs, nullptr);
}

void CViewer::SlideFaster() {
    ChangeSlidePeriod(true);
}

void CViewer::SlideSlower() {
    ChangeSlidePeriod(false);
}

void CViewer::ChangeSlidePeriod(bool faster) {
    if (m_mode != kModeSlide)
        return;
    // Faster means a shorter period. At the limit nothing is stepped or saved, but the message
    // still appears and tells the user the present value.
    UINT limit = faster ? kShortestSlideMs : kLongestSlideMs;
    if (m_slidePeriodMs != limit) {
        m_slidePeriodMs = StepSlideInterval(m_slidePeriodMs, !faster);
        m_settings->SetSlideInterval(m_slidePeriodMs);
    }
    WCHAR text[kIntervalMessageChars];
    // Whole seconds only: a kept period of 2500 ms is shown as 2.
    FormatIntervalMessage(m_strings.Text(ViewerText::kSlideInterval), m_slidePeriodMs / 1000, text,
                          kIntervalMessageChars);
    ShowMessageBox(text, kIntervalMessageType, kIntervalMessageMs, m_hwnd);
}

// The caller shares ownership, so the slide stays alive while it is drawn even if the ring lets go
// of it.
std::shared_ptr<CImage> CViewer::ShownSlide() const {
    return m_slides.Slide(m_slides.Index());
}

}  // namespace pictora
