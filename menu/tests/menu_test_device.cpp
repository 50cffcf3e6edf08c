// The menu host's test device.
#include "menu_test_device.h"

#include "device/proc_address.h"
#include "device/shell_link.h"

#include <nemar/com_registration.h>
#include <nemar/menu_control.h>

#include <filesystem>
#include <fstream>

namespace menutest {

namespace {

// Builds the surroundings the menu tests run in and takes them down again. Setup copies the
// recording control into the device root, installs the language library, registers the control
// under the menu control's class id, pins its DLL and then creates the shell window; the dialog is
// left to each test. What the dialog posts waits in the queue of the test's thread, so the helpers
// that read or clear the shell's log pump first. Teardown closes the dialog before it gives up the
// shell window and the DLL.
constexpr WCHAR kControlDevicePath[] = u"\\Windows\\recording_menu_control.dll";

}  // namespace

void MenuTest::SetUp() {
    DeviceTest::SetUp();
    std::filesystem::create_directories(HostPath("\\Windows"));
    std::filesystem::copy_file(NEMAR_RECORDING_CONTROL, HostPath("\\Windows\\recording_menu_control.dll"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_RSCENG.dll"));
    ASSERT_EQ(nemar::com::RegisterInprocServer(CLSID_MenuControl, u"Menu control",
                                               kControlDevicePath, u"Apartment"),
              S_OK);
    AfxEnableControlContainer();
    // Keeps the stand-in loaded for the whole test, so its probe stays reachable.
    m_control = LoadLibraryW(kControlDevicePath);
    ASSERT_NE(m_control, nullptr);

    m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    ASSERT_NE(m_shell->Hwnd(), nullptr);
}

void MenuTest::TearDown() {
    CloseMenu();
    RemoveShellWindow();
    if (m_control)
        FreeLibrary(m_control);
    // Only now, with the dialog gone and the pinned reference given back, can COM unload the copy
    // of the DLL it loaded for itself.
    CoFreeUnusedLibraries();
    DeviceTest::TearDown();
}

RecordingControlProbe* MenuTest::OpenMenu() {
    m_dialog = std::make_unique<CportalfxDlg>();
    if (!m_dialog->Create(CportalfxDlg::IDD))
        return nullptr;
    Pump();
    return Probe();
}

void MenuTest::CloseMenu() {
    // The handle is null when Create failed or the window is already gone, so TearDown may call
    // this again after a test has closed the menu itself.
    if (m_dialog && m_dialog->m_hWnd)
        m_dialog->DestroyWindow();
    m_dialog.reset();
    Pump();
}

RecordingControlProbe* MenuTest::Probe() const {
    auto probeOf = ProcAddressAs<RecordingControlProbeOfProc>(m_control, "RecordingControlProbeOf");
    return probeOf ? probeOf() : nullptr;
}

void MenuTest::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message that the pretranslation consumes is neither translated nor dispatched, so the
        // menu's own filtering takes effect here too.
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

std::vector<WPARAM> MenuTest::ShellReceived(UINT message) {
    Pump();
    std::vector<WPARAM> values;
    if (m_shell) {
        for (const nemar::testing::Received& post : m_shell->Of(message))
            values.push_back(post.wParam);
    }
    return values;
}

std::vector<WPARAM> MenuTest::CommandsPosted() {
    return ShellReceived(RegisterWindowMessageW(kFlashToMainMessage));
}

void MenuTest::ClearShell() {
    Pump();
    if (m_shell)
        m_shell->Log().Clear();
}

void MenuTest::RemoveShellWindow() {
    m_shell.reset();
}

void MenuTest::CreateOnDevice(const char* devicePath) {
    std::filesystem::path path = HostPath(devicePath);
    // The extension alone decides: "\\NAND\\VUZ Game" has none and becomes a folder, while a path
    // ending in ".exe" becomes a one-byte file once its parent folders exist.
    if (path.has_extension()) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    } else {
        std::filesystem::create_directories(path);
    }
}

}  // namespace menutest
