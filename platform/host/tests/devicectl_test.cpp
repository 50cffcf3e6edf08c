// devicectl end to end, as a user types it: lay a root, start a devicehost process for it,
// list processes, read the model's registry, start a missing program, stop.
#include <nemar/testing/devicectl.h>
#include <nemar/testing/temp_folder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;
using nemar::testing::ProgramResult;

// Each test gets its own fixture object, and with it its own root and device.
class Devicectl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        // Only names the root; nothing is laid there until a test runs init.
        m_root = m_folder.Join("device");
    }
    // Runs after a failed assertion too, while m_folder still exists. The exit code is not
    // checked, so a test that has already stopped its device does not fail here.
    void TearDown() override {
        Run({"stop"});  // in case a test failed with devicehost running
    }

    // Every command of a test goes to the same root, so a later command sees what the earlier ones
    // did.
    ProgramResult Run(const Arguments& arguments) {
        return nemar::testing::RunDevicectl(m_root, arguments);
    }

    nemar::testing::TempFolder m_folder{"nemar-ctl"};
    std::string m_root;
};

TEST_F(Devicectl, InitStartPsRegAndStop) {
    ProgramResult init = Run({"init", "--model", "K1", "--locale", "ko"});
    ASSERT_EQ(init.exitCode, 0) << init.output;
    for (const char* folder : {"Windows", "NAND", "Temp", "Program Files/NemarApp", "run",
                               "NAND/Program Files/NemarApp/Data"})
        EXPECT_TRUE(fs::is_directory(m_root + "/" + folder)) << folder;

    ProgramResult start = Run({"start", "--headless"});
    ASSERT_EQ(start.exitCode, 0) << start.output;
    ProgramResult again = Run({"start", "--headless"});
    EXPECT_EQ(again.exitCode, 0) << again.output;  // already running is not an error

    ProgramResult ps = Run({"ps"});
    EXPECT_EQ(ps.exitCode, 0) << ps.output;
    // The header may be padded on the left: for "  PID" both searches give 2. Other text before it
    // would make them differ.
    EXPECT_EQ(ps.output.find("PID"), ps.output.find_first_not_of(' ')) << ps.output;

    struct Case {
        Arguments arguments;
        int exitCode;
        const char* output;
    };
    // The rows share one registry and depend on their order: 0x2a is written, read back as eight
    // hex digits, deleted, and then not found. Code page 949 is the Korean one, in line with the
    // ko locale given to init. A null output means that only the exit code is checked.
    const Case kCases[] = {
        {{"reg", "get", R"(HKLM\Drivers\USB\FunctionDrivers\Mass_Storage_Class)", "idProduct"},
         0,
         "dword:00002201\n"},
        {{"reg", "get", R"(HKLM\System\CurrentControlSet\Control\Nls\CodePage)", "ACP"},
         0,
         "\"949\"\n"},
        {{"reg", "set", R"(HKLM\Software\NemarTest)", "Level", "dword", "0x2a"}, 0, ""},
        {{"reg", "get", R"(HKLM\Software\NemarTest)", "Level"}, 0, "dword:0000002a\n"},
        {{"reg", "delete", R"(HKLM\Software\NemarTest)", "Level"}, 0, ""},
        {{"reg", "get", R"(HKLM\Software\NemarTest)", "Level"},
         1,
         "devicectl: reg get: not found\n"},
        {{"run", R"(\Windows\nothere.exe)"}, 1, "devicectl: run failed: file not found (2)\n"},
        {{"frobnicate"}, 2, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        // The null row must be skipped, because a std::string cannot be compared with a null
        // pointer.
        if (c.output) {
            EXPECT_EQ(result.output, c.output);
        }
    }

    ProgramResult stop = Run({"stop"});
    EXPECT_EQ(stop.exitCode, 0) << stop.output;
    // Stopping must take the socket away as well; ps then finds no device and fails.
    EXPECT_FALSE(fs::exists(m_root + "/run/devicehost.sock"));
    EXPECT_EQ(Run({"ps"}).exitCode, 1);
}

TEST_F(Devicectl, RunPassesQuotedArgumentsAsWritten) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    ASSERT_EQ(Run({"start", "--headless"}).exitCode, 0);
    // Has to come after init, which creates the Windows folder.
    fs::copy_file(NEMAR_TEST_CHILD, m_root + "/Windows/nemar_test_child.exe");
    struct Case {
        Arguments arguments;  // after the program's path
        const char* recorded;
    };
    // A single argument that already contains quotes reaches the program unchanged. Given as
    // separate arguments, only the one with a space is quoted: a b becomes "a b", while record and
    // c stay bare.
    const Case kCases[] = {
        {{R"(record VIDEO "\NAND\a b.mp4")"}, R"(recorded [record VIDEO "\NAND\a b.mp4"])"},
        {{"record", "a b", "c"}, R"(recorded [record "a b" c])"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // With --wait the program has ended before the log is read, so its line is there to be
        // found.
        Arguments run = {"run", "--wait", R"(\Windows\nemar_test_child.exe)"};
        run.insert(run.end(), c.arguments.begin(), c.arguments.end());
        ProgramResult result = Run(run);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        ProgramResult log = Run({"log", "nemar_test_child"});
        // The log may still hold the previous row's run, so the line is searched for. The two
        // expected lines differ, so one row cannot pass on the other's output.
        EXPECT_NE(log.output.find(c.recorded), std::string::npos) << log.output;
    }
}

// A running device's programs and DLLs are what a second init would copy over: it is refused
// and the root stays as it was.
TEST_F(Devicectl, InitOnTheRootOfARunningDeviceIsRefusedAndChangesNothing) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    ASSERT_EQ(Run({"start", "--headless"}).exitCode, 0);
    std::string marked = m_root + "/Windows/libnemar_platform.so";
    ASSERT_TRUE(fs::exists(marked));
    // Replaces the library's content with a marker that any copy made by init would overwrite. The
    // temporary stream is closed at the end of the statement, so the text is in the file before
    // init runs.
    std::ofstream(marked, std::ios::trunc) << "in use";

    ProgramResult init = Run({"init"});
    EXPECT_EQ(init.exitCode, 1);
    EXPECT_EQ(init.output, "devicectl: init: a device runs on " + m_root +
                               "; nothing was changed (stop it first: devicectl --root " + m_root +
                               " stop)\n");
    std::ifstream file(marked);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "in use");
    // The refused init must leave the device running, not just its files alone.
    EXPECT_EQ(Run({"ps"}).exitCode, 0);

    ASSERT_EQ(Run({"stop"}).exitCode, 0);
    EXPECT_EQ(Run({"init"}).exitCode, 0);  // a root whose device is stopped is laid again
}

// Each refusal says what is wrong with what was typed.
TEST_F(Devicectl, AnswersNameWhatIsWrong) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    ASSERT_EQ(Run({"start", "--headless"}).exitCode, 0);
    // Two values of different types, for the row below that names only the key and so lists both;
    // 42 comes back as 0000002a.
    ASSERT_EQ(Run({"reg", "set", R"(HKLM\Software\NemarTest)", "Level", "dword", "42"}).exitCode, 0);
    ASSERT_EQ(Run({"reg", "set", R"(HKLM\Software\NemarTest)", "Name", "sz", "k1"}).exitCode, 0);
    // Never created, so that the screenshot row fails on the folder and not on the file.
    std::string missingFolder = m_folder.Join("missing");
    struct Case {
        Arguments arguments;
        int exitCode;
        std::string output;  // the whole output, or its start for usage errors
    };
    // The panel is 800 by 480, so 799 479 is the last valid point, and 800 and 480 are each one
    // too far. In the first row -5 must be read as a coordinate, not as an option. 99999999999
    // does not fit in 32 bits, yet the answer has to repeat it as typed and not a shortened
    // number.
    const Case kCases[] = {
        {{"tap", "-5", "99999"},
         1,
         "devicectl: tap: -5 99999 lies outside the panel (x 0..799, y 0..479)\n"},
        {{"tap", "800", "0"},
         1,
         "devicectl: tap: 800 0 lies outside the panel (x 0..799, y 0..479)\n"},
        {{"tap", "0", "480"},
         1,
         "devicectl: tap: 0 480 lies outside the panel (x 0..799, y 0..479)\n"},
        {{"tap", "799", "479"}, 0, ""},
        {{"screenshot", missingFolder + "/out.png"},
         1,
         "devicectl: screenshot: cannot write " + missingFolder + "/out.png: the folder " +
             missingFolder + " does not exist\n"},
        {{"screenshot", m_folder.Path()},
         1,
         "devicectl: screenshot: cannot write " + m_folder.Path() + ": it is a folder\n"},
        {{"reg", "get", R"(HKLM\Software\NemarTest)"},
         0,
         "\"Level\"=dword:0000002a\n\"Name\"=\"k1\"\n"},
        {{"reg", "get", R"(HKLM\Software\NemarNone)"}, 1, "devicectl: reg get: not found\n"},
        {{"log", "99999"}, 1, "devicectl: log: no process 99999 on the device\n"},
        {{"log", "99999999999"}, 1, "devicectl: log: no process 99999999999 on the device\n"},
        {{"log", "nosuchprogram"}, 1, "devicectl: log: no process nosuchprogram on the device\n"},
        {{"frobnicate"}, 2, "devicectl: unknown command 'frobnicate'\nusage: devicectl"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Exit code 2 marks a usage error, where the usage text follows the message, so only the
        // start is compared. If the output is shorter, substr returns all of it and the comparison
        // fails normally.
        if (c.exitCode == 2)
            EXPECT_EQ(result.output.substr(0, c.output.size()), c.output);
        else
            EXPECT_EQ(result.output, c.output);
    }
}

TEST_F(Devicectl, InitRefusesUnknownModelsAndLocales) {
    EXPECT_EQ(Run({"init", "--model", "K9"}).exitCode, 1);
    EXPECT_EQ(Run({"init", "--locale", "xx"}).exitCode, 1);
    // Checked after both refusals: neither may leave a registry behind, or the start below could
    // take the folder for a laid root.
    EXPECT_FALSE(fs::exists(m_root + "/registry.db"));
    EXPECT_EQ(Run({"start", "--headless"}).exitCode, 1);  // not a root yet
}

TEST_F(Devicectl, HardwareCommandsChangeWhatTheDeviceSees) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    ASSERT_EQ(Run({"start", "--headless"}).exitCode, 0);

    struct Case {
        Arguments arguments;
        int exitCode;
    };
    // The accepted rows come first and add up; the refused ones after them must change nothing.
    // The state is read once at the end, so battery 101 or plug usb maybe would show there if it
    // had taken effect. The long hold on volup keeps the key down until then.
    const Case kCases[] = {
        {{"plug", "usb", "on"}, 0},
        {{"usbhost", "mass-storage"}, 0},
        {{"battery", "3", "--ac"}, 0},
        {{"hold", "on"}, 0},
        {{"plug", "sd", "on"}, 0},
        {{"key", "volup", "--hold", "60000"}, 0},
        {{"display", "hdmi", "--edid", "builtin-hdmi-tv"}, 0},
        {{"plug", "firewire", "on"}, 1},
        {{"plug", "usb", "maybe"}, 1},
        {{"battery", "101"}, 1},
        {{"battery", "50", "--dc"}, 1},
        {{"key", "menu"}, 1},
        {{"key", "power", "--hold", "soon"}, 1},
        {{"usbhost", "printer"}, 1},
        {{"display", "hdmi", "--edid", "builtin-projector"}, 1},
        {{"display", "hdmi", "--edid", "/nonexistent.bin"}, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    }
    // The card appears as a folder in the root while it is plugged in, and unplugging it below
    // must remove that folder.
    EXPECT_TRUE(fs::is_directory(m_root + "/SD Card"));

    ProgramResult state = Run({"state"});
    ASSERT_EQ(state.exitCode, 0) << state.output;
    // These are the values set by the accepted rows: the battery is still at 3% and on ac although
    // 101 and 50 --dc were tried later. The 256 bytes are two EDID blocks of 128.
    for (const char* line : {"key: 3  hold: on\n", "usb: on  earphone: off  tv: off  hdmi: on  sd: on\n",
                             "usbhost: mass-storage\n", "battery: 3% ac\n",
                             "display edid 256 bytes\n", "power: on\n"})
        EXPECT_NE(state.output.find(line), std::string::npos) << line << state.output;

    // A display EDID from a file: whole blocks only.
    std::string edidFile = m_folder.Join("short.bin");
    // 100 bytes is less than one 128-byte EDID block, so the file must be refused although it can
    // be read.
    std::ofstream(edidFile) << std::string(100, 'x');
    EXPECT_EQ(Run({"display", "hdmi", "--edid", edidFile}).exitCode, 1);

    ASSERT_EQ(Run({"plug", "sd", "off"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(m_root + "/SD Card"));
    EXPECT_EQ(Run({"stop"}).exitCode, 0);
    EXPECT_EQ(Run({"battery", "50"}).exitCode, 1);  // no device runs
}

}  // namespace
