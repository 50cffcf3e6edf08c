// The three panels that share the viewer's window beside its picture area: the thumbnail
// browser and the settings panel at the right, the information popup at the left. Which of them
// (and the list library's window) a view shows, their paint, the timers and notices they get,
// and the volume indicator the full-screen views of the 3D model draw over the picture.
#include "viewer.h"

#include "device/program_messages.h"

namespace pictora {
namespace {

constexpr UINT_PTR kFirstBrowserTimer = 1300;
constexpr UINT_PTR kLastBrowserTimer = 1399;

}  // namespace

bool CViewer::CreatePanels() {
    if (!m_browser)
        m_browser = std::make_unique<ThumbnailBrowser>(m_toolkit, &m_font);
    if (!m_popup)
        m_popup = std::make_unique<ImageInfoPopup>(m_toolkit, &m_font);
    if (!m_panel)
        m_panel = std::make_unique<SettingsPanel>(*m_settings, m_toolkit, &m_font);
    m_browser->SetTickSource(m_ticks);
    m_popup->SetTickSource(m_ticks);
    m_volume.Load(m_instance);
    return m_browser->Init(m_hwnd, m_list, 0, m_model.productId, m_instance) &&
           m_popup->Open(m_hwnd, m_pictureViewMode, nullptr, nullptr, m_instance) &&
           m_panel->Open(m_hwnd, m_instance);
}

void CViewer::ShowPanels(bool list, bool browser, bool popup, bool settings) {
    ListShown(list);
    if (m_browser) {
        if (browser)
            m_browser->Show();
        else
            m_browser->Hide();
    }
    if (m_popup) {
        if (popup) {
            m_popup->Show();
            m_popup->SetViewMode(m_pictureViewMode);
            m_popup->SetImage(m_image.get(), m_current.get());
        } else {
            m_popup->Hide();
        }
    }
    if (m_panel) {
        if (settings)
            m_panel->Show();
        else
            m_panel->Hide();
    }
}

void CViewer::PaintPanels(HDC memory, const RECT& update) {
    WPARAM dc = reinterpret_cast<WPARAM>(memory);
    LPARAM rect = reinterpret_cast<LPARAM>(&update);
    if (m_browser)
        m_browser->OnMessage(m_hwnd, WM_PAINT, dc, rect);
    if (m_popup)
        m_popup->OnMessage(m_hwnd, WM_PAINT, dc, rect);
    if (m_panel)
        m_panel->OnMessage(m_hwnd, WM_PAINT, dc, rect);
}

// The pointer in the browse and settings views, to each panel in the device's order.
LRESULT CViewer::ForwardToPanels(UINT message, WPARAM wParam, LPARAM lParam) {
    auto toList = [&] {
        if (m_list)
            m_list->WndProc(m_hwnd, message, wParam, lParam);
    };
    auto toBrowser = [&] {
        if (m_browser)
            m_browser->OnMessage(m_hwnd, message, wParam, lParam);
    };
    auto toPopup = [&] {
        if (m_popup)
            m_popup->OnMessage(m_hwnd, message, wParam, lParam);
    };
    auto toPanel = [&] {
        if (m_panel)
            m_panel->OnMessage(m_hwnd, message, wParam, lParam);
    };
    switch (message) {
        case WM_LBUTTONDOWN:
            toBrowser(), toList(), toPopup(), toPanel();
            break;
        case WM_MOUSEMOVE:
            toBrowser(), toList();
            break;
        case WM_LBUTTONUP:
            toList(), toBrowser(), toPanel(), toPopup();
            break;
        default:
            break;
    }
    return 0;
}

void CViewer::RefreshBrowser() {
    if (!m_browser)
        return;
    ShowBusy(0);
    m_browser->Refresh(1);
    HideBusy();
}

void CViewer::OnBrowserTimer(UINT_PTR id) {
    if (m_browser)
        m_browser->OnMessage(m_hwnd, WM_TIMER, id, 0);
}

// A key's move in the browser; the picture follows when the selection moved.
void CViewer::MoveInBrowser(bool (ThumbnailBrowser::*move)()) {
    if (m_browser && (m_browser.get()->*move)())
        OnListChanged();
}

void CViewer::OnSettingsArrow(WPARAM which) {
    if (m_panel)
        m_panel->OnMessage(m_hwnd, kSettingsArrowMessage, which, 0);
}

void CViewer::PanelsChangeLanguage() {
    if (m_popup)
        m_popup->OnMessage(m_hwnd, WM_CHANGE_LANGUAGE, 0, 0);
    if (m_panel)
        m_panel->OnMessage(m_hwnd, WM_CHANGE_LANGUAGE, 0, 0);
}

// The task bar that shows the volume is hidden in the slide show and the cartoon view: there
// the 3D model shows it itself for three seconds.
void CViewer::ShowVolume(WPARAM level, LPARAM device) {
    if (!m_model.has3D || (m_mode != kModeSlideShow && m_mode != kModeCartoon))
        return;
    KillTimer(m_hwnd, TIMER_VOLUME);
    SetTimer(m_hwnd, TIMER_VOLUME, kVolumeIndicatorMs, nullptr);
    m_volume.Set(level, device == 1);
    HDC dc = GetDC(m_hwnd);
    m_volume.Draw(dc, (m_flags3D & 1) != 0, m_volumeFont.get());
    ReleaseDC(m_hwnd, dc);
}

}  // namespace pictora
