// What the viewer does once its window exists: the model, the list library, the fonts, the
// settings, the bitmaps, the file list, the first picture and view, and the start announcement.
#include "viewer.h"

#include "device/message_box.h"
#include "device/proc_address.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "uikit/ui_registry.h"

#include <nm_taskbar.h>

#include <cstdlib>
#include <cstring>

namespace pictora {
namespace {

using nemar::list::kKindPicture;

constexpr DWORD kListStyle = 0x11;
constexpr DWORD kPictureFilter = 0x4FFFF;  // pictures, every format
constexpr WCHAR kRootLabel[] = u"NEMAR K1";
constexpr WCHAR kFontKey[] = u"NEMAR\\CONFIG\\FONT\\Default";
// The face the device names by default (Gulim); the font machinery falls back from it.
constexpr WCHAR kDefaultFace[] = u"\uAD74\uB9BC";
constexpr LONG kVolumeFontHeight = 14;

}  // namespace

LRESULT CViewer::OnCreate() {
    m_hintPending = 1;
    m_closing = 0;
    m_destroyed = false;
    m_mode = kModePicture;
    m_model = ReadModelFlags();
    // Library, list, picture and settings are made only if absent, so a repeated call keeps the
    // existing ones.
    if (!m_listModule) {
        m_listModule = LoadLibraryW(m_listLibraryName);
        auto getDllClass =
            m_listModule ? ProcAddressAs<GetDllClassFn>(m_listModule, "GetDllClass") : nullptr;
        // A missing library or entry point leaves the list null; the failure is acted on only
        // after fonts, task bar and bitmaps are set up.
        m_list = getDllClass ? getDllClass() : nullptr;
    }
    CreateFonts();
    TaskBarWndProc(m_hwnd, WM_CREATE, 0, 0);
    TaskBarLoadSkinImageFromRegistry();
    DWORD sound = RegReadDword(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", u"Button Sound", 0);
    m_toolkit.SetButtonSound(sound != 0);
    TaskBarSetButtonSound(sound != 0);
    m_pictureViewMode =
        static_cast<int>(RegReadDword(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"View Mode", 0));
    m_halfState =
        static_cast<int>(RegReadDword(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"HalfImageOp", 0));
    m_toolkit.SetScreenSize(800, 480);
    m_loadedBitmaps = m_controls.LoadBitmaps(m_instance, m_model.has3D);

    if (!m_list) {
        // Every failure path clears the handle before returning -1, which as the answer to
        // WM_CREATE makes Windows destroy the window.
        m_hwnd = nullptr;
        return -1;
    }
    // The descriptor points into this string, so it must live until Create returns. An empty
    // folder is passed as null.
    std::u16string start = GetStartFolder();
    NMListDesc desc{kListStyle, kPictureFilter, start.empty() ? nullptr : start.c_str(),
                    kRootLabel};
    if (!m_list->Create(m_hwnd, 1, 0, &desc)) {
        m_hwnd = nullptr;
        return -1;
    }
    m_list->SetPosition(445, 0, 300, 448, 0);

    if (!m_image)
        m_image = std::make_unique<CPhotoImage>();
    if (!m_settings) {
        m_settings = std::make_unique<ViewerSettings>(m_model.has3D);
        m_settings->Read();
    }
    // The popup and the panel are used below without a check, so a failure has to end the start
    // here.
    if (!CreatePanels()) {
        m_hwnd = nullptr;
        return -1;
    }
    m_flags3D = m_settings->Get3DState();
    // The cell shows the stereo state: flags 1 give cell 1, and flags 3 give cell 2 for the
    // reversed order.
    if (m_model.has3D && (m_flags3D & 1))
        m_controls.Set3DCell((m_flags3D & 2) ? 2 : 1);
    m_popup->SetFillMode(static_cast<int>(m_settings->Value(SettingRow::kFullImage)), 0);
    if (m_model.has3D)
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"IsFullscreen", 0);
    LoadMsgBoxLibrary();
    // The first picture is loaded before a browse view is entered.
    LoadCurrentItem(0);
    m_panel->Hide();
    if (RegReadDword(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Mode", 0) == 1)
        EnterThumbnailView(1);
    else
        EnterFilesView();
    // Read has already limited this value to between one second and one minute, so the timer can
    // use it directly.
    m_slidePeriodMs = m_settings->Value(SettingRow::kSlideInterval);
    // Posted last, so the shell hears of the start only when a view is up.
    if (m_shellWnd)
        PostMessageW(m_shellWnd, WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramImage);
    return 1;
}

void CViewer::CreateFonts() {
    // With just one font missing the method goes on, and the checks below create only that one.
    if (m_textFont && m_volumeFont)
        return;
    LOGFONTW font{};
    font.lfHeight = static_cast<LONG>(RegReadDword(HKEY_LOCAL_MACHINE, kFontKey, u"Height", 12));
    font.lfWidth = static_cast<LONG>(RegReadDword(HKEY_LOCAL_MACHINE, kFontKey, u"Width", 0));
    font.lfWeight = static_cast<LONG>(RegReadDword(HKEY_LOCAL_MACHINE, kFontKey, u"Weight", 700));
    font.lfCharSet = DEFAULT_CHARSET;
    WCHAR* face = RegReadStringAlloc(HKEY_LOCAL_MACHINE, kFontKey, u"FaceName", kDefaultFace);
    if (face) {
        // The name is cut to leave room for the terminator, which comes from the zeroed structure;
        // the copy itself does not write one.
        size_t length = std::min<size_t>(std::char_traits<WCHAR>::length(face), LF_FACESIZE - 1);
        std::memcpy(font.lfFaceName, face, length * sizeof(WCHAR));
        // The string belongs to the caller and was allocated for free, not delete.
        std::free(face);
    }
    if (!m_textFont)
        m_textFont.reset(CreateFontIndirectW(&font));
    // A plain handle for drawing; m_textFont keeps ownership.
    m_font = m_textFont.get();
    // The same structure is used again, so the volume font differs from the text font only in
    // height.
    font.lfHeight = kVolumeFontHeight;
    if (!m_volumeFont)
        m_volumeFont.reset(CreateFontIndirectW(&font));
}

std::u16string CViewer::GetStartFolder() {
    // A path given at start is used once. Later calls find it empty and read the saved folder.
    if (!m_startPath.empty()) {
        std::u16string path = std::move(m_startPath);
        // A moved-from string has no guaranteed content, so it is emptied explicitly for the test
        // above.
        m_startPath.clear();
        return path;
    }
    WCHAR* select =
        RegReadStringAlloc(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Select", kDefaultSelect);
    // A null result becomes an empty path, and free accepts null.
    std::u16string path = select ? select : u"";
    std::free(select);
    return path;
}

void CViewer::SaveSelectFolder() {
    // An empty current path is saved as the root.
    const WCHAR* path = m_current->path[0] ? m_current->path : u"\\";
    RegWriteString(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Select", path);
}

}  // namespace pictora
