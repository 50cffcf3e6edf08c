// The panel in an SDL2 window on a virtual X screen (Xvfb): a devicehost process started by
// devicectl without --headless shows what a program paints on the host's screen, and keeps the
// framebuffer, screenshots and taps of the headless panel. Skipped where xvfb-run or
// ImageMagick's import is missing.
#include "panel_probe.h"
#include "peer_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace nemar::user::testing {
namespace {

namespace fs = std::filesystem;

bool HaveTool(const std::string& name) {
    return RunCommand("command -v " + name).exitCode == 0;
}

// A virtual X screen for as long as the object lives: xvfb-run runs a shell that prints the
// display's name and authority file and then waits for its input to close.
class VirtualScreen {
public:
    VirtualScreen() {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        const char* argv[] = {"xvfb-run",
                              "-a",
                              "-s",
                              "-screen 0 1024x768x24",
                              "sh",
                              "-c",
                              "echo \"DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY\"; exec cat",
                              nullptr};
        if (posix_spawnp(&m_pid, "xvfb-run", &actions, nullptr, const_cast<char**>(argv),
                         environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_input = toChild[1];
        FILE* out = ::fdopen(fromChild[0], "r");
        char line[512] = {};
        if (out && std::fgets(line, sizeof line, out)) {
            m_environment = line;
            if (!m_environment.empty() && m_environment.back() == '\n')
                m_environment.pop_back();
        }
        if (out)
            std::fclose(out);
    }
    ~VirtualScreen() {
        if (m_input >= 0)
            ::close(m_input);  // cat ends, and xvfb-run takes its server down
        if (m_pid > 0) {
            int status;
            ::waitpid(m_pid, &status, 0);
        }
    }
    // "DISPLAY=:N XAUTHORITY=FILE", or empty when the screen did not start.
    const std::string& Environment() const { return m_environment; }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::string m_environment;
};

// Sets an environment variable for the object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Pixels of exactly this colour on the whole X screen.
std::size_t ScreenPixelsOf(const std::string& environment, const std::string& path,
                           std::uint32_t color) {
    if (RunCommand(environment + " import -window root '" + path + "'").exitCode != 0)
        return 0;
    std::optional<Picture> picture = ReadPng(path);
    if (!picture)
        return 0;
    return static_cast<std::size_t>(
        std::count(picture->pixels.begin(), picture->pixels.end(), color));
}

TEST(PanelWindow, ShowsWhatAProgramPaintsOnTheHostScreenAndTakesTaps) {
    if (!HaveTool("xvfb-run") || !HaveTool("import"))
        GTEST_SKIP() << "xvfb-run or ImageMagick's import is missing";
    std::string folder = (fs::temp_directory_path() / "nemar-panel-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string root = folder + "/device";
    // Whatever fails, the device stops (a running one would outlive the test) and the folder goes.
    struct Cleanup {
        std::string folder, root;
        ~Cleanup() {
            RunDevicectl(root, "stop");
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{folder, root};
    VirtualScreen screen;
    ASSERT_FALSE(screen.Environment().empty());
    ASSERT_EQ(RunDevicectl(root, "init --model K1").exitCode, 0);
    CtlResult start = RunDevicectl(root, "start", screen.Environment());
    ASSERT_EQ(start.exitCode, 0) << start.output;
    {
        ScopedEnv rootEnv("NEMAR_ROOT", root);
        ScopedEnv hostEnv("NEMAR_HOST", root + "/run/devicehost.sock");
        PeerProcess red("NemarPeer", "red");
        red.Command("show 100 50 300 200 ff0000");
        EXPECT_EQ(red.ReadLine(), "shown");
        EXPECT_TRUE(PanelShows(root, {{100, 50, 0xFF0000}, {399, 249, 0xFF0000}, {99, 50, 0}}));
        // The SDL window shows the whole window: 300 x 200 red pixels somewhere on the screen.
        const std::string capture = folder + "/screen.png";
        std::size_t shown = 0;
        for (int i = 0; i < 200 && shown != 300u * 200u; ++i)  // until it is drawn, ~10 s at most
            shown = ScreenPixelsOf(screen.Environment(), capture, 0xFF0000);
        EXPECT_EQ(shown, 300u * 200u);

        ASSERT_EQ(RunDevicectl(root, "tap 120 60").exitCode, 0);
        EXPECT_EQ(red.ReadLine(), "down 20 10");
        EXPECT_EQ(red.ReadLine(), "up 20 10");
    }
}

}  // namespace
}  // namespace nemar::user::testing
