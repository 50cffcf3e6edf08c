// CViewer: pictora's one window and everything hanging off it: the list library's object (the
// file list), the picture and its shrunk copy, the settings values, the control table and the
// view modes. One object per process, made before WinMain runs.
//
// The frame (creation, the message dispatch, paint, timers, the exit) is viewer_frame.cpp; the
// start-up is viewer_startup.cpp; the view modes viewer_views.cpp; the commands
// viewer_commands.cpp; the current picture, stepping, zoom and the picture area
// viewer_picture.cpp; the pointer viewer_pointer.cpp; the slide view and show viewer_slides.cpp.
#pragma once

#include "image_info_popup.h"
#include "settings_panel.h"
#include "thumbnail_browser.h"
#include "slide_maker.h"
#include "slide_ring.h"
#include "viewer_command_line.h"
#include "viewer_controls.h"
#include "viewer_model.h"
#include "viewer_settings.h"
#include "viewer_strings.h"
#include "volume_indicator.h"
#include "yuv_renderer.h"

#include "exif_page.h"
#include "image_object.h"

#include "uikit/ui_toolkit.h"

#include <nemar/gdi_owners.h>
#include <nemar/list_provider.h>
#include <windows.h>

#include <memory>
#include <string>

namespace pictora {

inline constexpr WCHAR kViewerWindowName[] = u"PICTORA";
inline constexpr WCHAR kViewerMutexName[] = u"675F33B1-359A-4578-8D6E-C7F29BBDFEFC";
inline constexpr WCHAR kDefaultSelect[] = u"\\NAND\\Media\\Pictures";

// Timers of the main window.
inline constexpr UINT_PTR TIMER_SLIDE = 1011;
inline constexpr UINT_PTR TIMER_HINT = 1041;
inline constexpr UINT_PTR TIMER_OPEN = 1042;
inline constexpr UINT_PTR TIMER_VOLUME = 1043;
inline constexpr UINT kHintMs = 10000;
inline constexpr UINT kOpenDelayMs = 500;

// List-library notices the viewer hears.
inline constexpr UINT kListItemChosenNotice = 2125;
inline constexpr UINT kSettingNotice = 2325;

class CViewer {
public:
    // Looks the shell's window up and registers the three broadcast messages. The list library
    // is loaded by `listLibrary` (the bare name on the device; tests name the installed file).
    explicit CViewer(const WCHAR* listLibrary = u"NM_LIST.dll");
    ~CViewer();
    CViewer(const CViewer&) = delete;
    CViewer& operator=(const CViewer&) = delete;

    // The start path the command line gave; consumed once by the list's start folder.
    void SetStartPath(std::u16string path) { m_startPath = std::move(path); }

    // Shows the shell's busy pop-up, registers the class, makes and shows the window. Null when
    // the class or the window (its WM_CREATE) failed.
    HWND Create(HINSTANCE instance);

    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // viewer_frame.cpp
    void OnPaint();
    void OnTimer(UINT_PTR id);
    // The exit: stores the settings, tells the shell, frees the sub-objects and quits. Runs
    // once; a second WM_DESTROY or WM_REQUEST_EXIT finds it done.
    void OnDestroy();
    void OnDeviceChange(WPARAM event, LPARAM data);
    void ShowBusy(LPARAM timeoutMs);
    void HideBusy();
    void GoHome();

    // viewer_startup.cpp
    LRESULT OnCreateWindow(HWND window);
    LRESULT OnCreate();
    bool LoadStrings() { return m_strings.Load(); }
    // The start path once, else "Select" (default "\NAND\Media\Pictures").
    std::u16string GetStartFolder();
    void SaveSelectFolder();

    // viewer_views.cpp
    void ApplyLayout(int mode);
    void EnterPictureView();
    void EnterThumbnailView(int rebuild);
    void EnterFilesView();
    void EnterSlideView();
    void EnterCartoonView();
    void EnterSettingsView();
    void Enter3D(bool writeFullscreen);
    void Leave3D();
    // Switches the stereoscopic panel through PMU1:; false when the driver does not open.
    bool Switch3DPanel(bool on);

    // viewer_commands.cpp
    void OnCommand(WPARAM code);
    void OnSettingChanged(WPARAM code, LPARAM value);
    void Toggle3D();

    // viewer_picture.cpp
    int ShowItem(const NMListItem* item, int interactive);
    int LoadCurrentItem(int interactive);
    int OnListChanged();
    int StepNext(int interactive);
    int StepPrev(int interactive);
    void ZoomIn();
    void ZoomOut();
    void FitWidth();
    void FitHeight();
    void Rotate(float degrees);
    void Pan(int x, int y);
    // Fits the picture to the picture area (a shrunk copy when it is larger).
    void FitToArea();
    void DrawPictureArea(HDC dc, const XYWH& area);
    void DrawNavigator(HDC dc, POINT corner);

    // viewer_info_panel.cpp
    // The EXIF lines of the current picture; false (no lines) when none is decoded.
    bool BuildExifLines();
    void DrawInfoPanel(HDC dc, const XYWH& panel);
    int InfoFirstLine() const { return m_infoFirstLine; }
    int InfoLineCount() const { return m_infoLineCount; }
    void InvalidatePictureArea();

    // viewer_slides.cpp
    // The ring around the current picture at the slide size; 1 when a slide is prepared.
    int BuildSlideRing();
    void StopSlideWorker();
    // Step the show's index; 1 when its slide is prepared (waiting briefly), else 0.
    int AdvanceSlide();
    int RetreatSlide();
    void StartSlideShow();
    void EnterSlideShow();
    void PauseSlideShow();
    void SlideFaster();
    void SlideSlower();
    void OnSlideTimer();
    // The prepared slide of the show's index, or null.
    std::shared_ptr<CImage> ShownSlide() const;
    SlideRing& Slides() { return m_slides; }
    bool SlideShowRunning() const { return m_slideShowRunning; }
    bool AutoOffHeld() const { return m_autoOffHeld; }

    // viewer_hdmi.cpp
    void StartHdmiOutput();
    void SetOutputMode(int outputMode);
    void ReleaseHdmiObjects();
    void OnTvOutOnOff(WPARAM on, LPARAM step);
    void OnPlayerControl(WPARAM command);
    void ShowSlideOnHdmi();
    bool HdmiOn() const { return m_hdmiOn; }
    int OutputMode() const { return m_outputMode; }
    int TvState() const { return m_tvState; }
    CYUVRenderer* Renderer() { return m_renderer.get(); }

    // viewer_pointer.cpp
    void OnPointerDown(WPARAM wParam, LPARAM lParam);
    void OnPointerMove(WPARAM wParam, LPARAM lParam);
    void OnPointerUp(WPARAM wParam, LPARAM lParam);

    // What tests and the owner-draw callbacks read.
    HWND Window() const { return m_hwnd; }
    int Mode() const { return m_mode; }
    int BrowseMode() const { return m_browseMode; }
    double Zoom() const { return m_zoom; }
    POINT PanOffset() const { return {m_panX, m_panY}; }
    int HalfState() const { return m_halfState; }
    const NMListItem& Current() const { return *m_current; }
    CPhotoImage* Image() { return m_image.get(); }
    CImage* Scaled() { return m_scaled.get(); }
    NMListProvider* List() { return m_list; }
    ViewerControls& Controls() { return m_controls; }
    ViewerSettings& Settings() { return *m_settings; }
    ThumbnailBrowser* Browser() { return m_browser.get(); }
    ImageInfoPopup* Popup() { return m_popup.get(); }
    SettingsPanel* Panel() { return m_panel.get(); }
    const VolumeIndicator& Volume() const { return m_volume; }
    const ModelFlags& Model() const { return m_model; }
    DWORD Flags3D() const { return m_flags3D; }
    UINT SlidePeriodMs() const { return m_slidePeriodMs; }
    int LoadedBitmaps() const { return m_loadedBitmaps; }
    const WCHAR* OpenPath() const { return m_openPath; }
    bool HintPending() const { return m_hintPending != 0; }
    // The tick source of the double tap; tests replace it.
    void SetTickSource(DWORD (*ticks)()) { m_ticks = ticks; }

    void OnCopyData(const COPYDATASTRUCT* data);
    // viewer_panels.cpp: the arrows of the settings panel (WM_USER + 1) and the language
    // change of the popup and the panel.
    void OnSettingsArrow(WPARAM which);
    void PanelsChangeLanguage();

private:
    LRESULT OnVolumeChanged(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnBrightnessChanged(HWND window, UINT message, WPARAM level, LPARAM which);
    LRESULT OnButtonSoundChanged(HWND window, UINT message, WPARAM on, LPARAM lParam);
    void OnTaskBarTimer(UINT_PTR id);
    void OnListTimer(UINT_PTR id);
    void OnOwnTimer(UINT_PTR id);
    void OnSlideTimerExpired(UINT_PTR id);
    bool HasPicture() const { return m_image && !m_image->IsEmpty(); }
    HWND ShellWindow();
    void PostToShell(UINT message, WPARAM wParam, LPARAM lParam);
    void OpenReceivedFile();
    void CreateFonts();
    void ReleaseAll();
    void ShowMessage(ViewerText text);
    XYWH AreaRect() const;
    void PresentSameAgain();
    int PlainStep(int direction, int interactive);
    int HalfStep(bool next, int interactive);
    void MakeScaledCopy(UINT width, UINT height);
    void ReturnToBrowse();
    // viewer_panels.cpp: the browser, the popup and the settings panel the viewer shares its
    // window with.
    bool CreatePanels();
    void ShowPanels(bool list, bool browser, bool popup, bool settings);
    LRESULT ForwardToPanels(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintPanels(HDC memory, const RECT& update);
    void RefreshBrowser();
    void OnBrowserTimer(UINT_PTR id);
    void MoveInBrowser(bool (ThumbnailBrowser::*move)());
    void ShowVolume(WPARAM level, LPARAM device);
    void ListShown(bool shown);
    void SetListViewer(int active);
    void BuildStereo();
    void SetBacklight(SettingRow row);
    SlideOptions CurrentSlideOptions() const;
    void ChangeSlidePeriod(bool faster);
    void HoldAutoOff(bool hold);
    void EndHdmiOutput();
    DWORD FrameBufferBytes() const;

    const WCHAR* m_listLibraryName;
    HINSTANCE m_instance = nullptr;
    HWND m_hwnd = nullptr;
    HWND m_shellWnd = nullptr;
    int m_closing = 0;
    bool m_destroyed = false;
    int m_hintPending = 1;
    int m_mode = 0;
    int m_browseMode = 2;
    int m_pictureViewMode = 0;
    DWORD m_lastTapTick = 0;
    int m_halfState = 0;
    double m_zoom = 0;
    int m_panX = 0, m_panY = 0;
    int m_lastX = 0, m_lastY = 0;
    int m_dragging = 0;
    int m_fitButtons = 0;
    int m_rotateButtons = 0;
    int m_infoFirstLine = 0;
    int m_infoLineCount = 0;
    WCHAR m_openPath[kOpenPathChars + 1]{};
    std::unique_ptr<NMListItem> m_current;
    std::unique_ptr<ExifPage> m_exif;
    HMODULE m_listModule = nullptr;
    NMListProvider* m_list = nullptr;  // the library's object; never deleted, only unloaded
    std::unique_ptr<CPhotoImage> m_image;
    std::unique_ptr<CImage> m_scaled;
    std::unique_ptr<CImage> m_stereo;
    ModelFlags m_model;
    std::unique_ptr<ViewerSettings> m_settings;
    std::unique_ptr<ThumbnailBrowser> m_browser;
    std::unique_ptr<ImageInfoPopup> m_popup;
    std::unique_ptr<SettingsPanel> m_panel;
    VolumeIndicator m_volume;
    DWORD m_flags3D = 0;
    UINT m_slidePeriodMs = 2000;
    ViewerStrings m_strings;
    std::u16string m_startPath;
    HFONT m_font = nullptr;
    nemar::UniqueFont m_textFont;
    nemar::UniqueFont m_volumeFont;
    CUIToolkit m_toolkit;
    ViewerControls m_controls;
    int m_loadedBitmaps = 0;
    UINT m_changeSysVol = 0;
    UINT m_changeButtonEffect = 0;
    UINT m_changeBrightness = 0;
    DWORD (*m_ticks)() = GetTickCount;
    SlideRing m_slides;
    bool m_slideShowRunning = false;
    bool m_autoOffHeld = false;
    bool m_hdmiOn = false;
    UINT m_outputW = 800;  // the slide size: the panel's, or the HDMI output's
    UINT m_outputH = 480;
    int m_outputMode = 0;
    int m_tvState = 0;  // 1 while the shell is asked, -1 once it refused or ended the output
    std::unique_ptr<CYUVRenderer> m_renderer;
    BYTE* m_frameBuffer = nullptr;  // the frame the photo output shows, in codec memory
    DWORD m_framePhys = 0;
};

// The running viewer, for the window procedure and the owner-draw records.
CViewer* RunningViewer();

}  // namespace pictora
