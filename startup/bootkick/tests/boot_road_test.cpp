// The launcher's decision road over a fake device: which programs it starts for each
// combination of model, USB host, shell, firmware package and SD card test program.
#include "boot_road.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bootkick {
namespace {

// Keeps the low byte of each UTF-16 unit, which loses nothing for the ASCII paths and model names
// used here, so results compare with plain string literals. The text must end in a zero unit.
std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// An aggregate that the case tables fill by position, so the order of the fields matters: {false,
// false, P::Good, true, true} means no host, no shell, a good package that unpacks, and a test
// program on the card. Fields left out keep their defaults, so {} is a device with nothing to
// start.
struct Facts {
    bool hostAttached = false;
    bool shellPresent = false;
    PackageState package = PackageState::Missing;
    bool unpackWorks = true;
    bool testProgramPresent = false;
};

// Plays the device for the road: programs start when the facts say they are present (the USB
// screen and an unpacked updater always are), and every call is recorded.
class FakeDevice : public BootActions {
public:
    explicit FakeDevice(Facts facts) : m_facts(facts) {}

    bool HostAttached() override {
        ++hostTests;
        return m_facts.hostAttached;
    }
    // Only notes the length and returns at once, so a plan with seconds of pauses costs the test
    // no time.
    void Pause(DWORD ms) override { pauses.push_back(ms); }
    // Only a successful start is recorded; an absent program returns false and leaves no trace in
    // starts. The entry is the path, then a space and the command line if there is one, so a shell
    // started with an empty command line reads exactly as kShell.
    bool Start(const WCHAR* path, const WCHAR* commandLine) override {
        std::string program = Narrow(path);
        bool present = program == Narrow(kUsbScreenPath) || program == Narrow(kUpdaterPath) ||
                       (program == Narrow(kShellPath) && m_facts.shellPresent) ||
                       (program == Narrow(kFactoryTestPath) && m_facts.testProgramPresent);
        if (present)
            starts.push_back(program + (*commandLine ? " " + Narrow(commandLine) : ""));
        return present;
    }
    void PrepareRecovery() override { ++recoveries; }
    // Records the path whatever the answer is, so an empty list proves that no package was looked
    // for, not just that none was found.
    PackageState CheckPackage(const BootPackage& package) override {
        checked.push_back(Narrow(package.path.c_str()));
        return m_facts.package;
    }
    // The model name is recorded before the result is given, so an attempt that fails is listed
    // too.
    bool UnpackUpdater(const BootPackage& package) override {
        unpacked.push_back(Narrow(package.modelName));
        return m_facts.unpackWorks;
    }

    int hostTests = 0;
    int recoveries = 0;
    std::vector<DWORD> pauses;
    std::vector<std::string> starts;
    std::vector<std::string> checked;
    std::vector<std::string> unpacked;

private:
    Facts m_facts;
};

// These are spelled the way FakeDevice::Start records a start: path, space, command line.
const char kUsb[] = "\\Windows\\tethermode.exe /L";
const char kShell[] = "\\Program Files\\NemarApp\\hubcore.exe";
const char kUpdaterK1[] = "\\Program Files\\NemarApp\\updater.exe \\NAND\\NEMAR_K1_FW.bin";
const char kTest[] = "\\SD Card\\K1TestApp\\K1TestMain.exe";

TEST(BootRoad, StartsWhatTheDeviceHolds) {
    using P = PackageState;
    struct Case {
        const char* what;
        DWORD productId;
        bool onPower;
        Facts facts;
        std::vector<std::string> starts;
        BootOutcome outcome;
    };
    // Rows set more facts than the expected program needs, to pin which choice wins. On battery
    // the K4 row has a host attached and still expects the shell, because its poll plan makes no
    // host test; the same facts on external power give the USB screen.
    const Case kCases[] = {
        {"host attached wins over the shell", 8705, false, {true, true}, {kUsb},
         BootOutcome::UsbScreen},
        {"no host, shell present", 8705, false, {false, true}, {kShell}, BootOutcome::Shell},
        {"second K1 product id", 8707, true, {false, true}, {kShell}, BootOutcome::Shell},
        {"shell missing, good package", 8705, false, {false, false, P::Good}, {kUpdaterK1},
         BootOutcome::Updater},
        {"shell missing, good package, test program too", 8707, false,
         {false, false, P::Good, true, true}, {kUpdaterK1}, BootOutcome::Updater},
        {"package fails the whole check, test program", 8705, false,
         {false, false, P::Bad, true, true}, {kTest}, BootOutcome::FactoryTest},
        {"package fails the whole check, nothing else", 8705, false, {false, false, P::Bad}, {},
         BootOutcome::Message},
        {"no package, test program", 8705, false, {false, false, P::Missing, true, true},
         {kTest}, BootOutcome::FactoryTest},
        {"no package, no test program", 8705, false, {}, {}, BootOutcome::Message},
        {"good package that does not unpack", 8705, false, {false, false, P::Good, false}, {},
         BootOutcome::Message},
        {"unknown product id skips the package", 4660, false,
         {false, false, P::Good, true, true}, {kTest}, BootOutcome::FactoryTest},
        {"K4 on battery does not look for a host", 9473, false, {true, true}, {kShell},
         BootOutcome::Shell},
        {"K4 on external power finds the host", 9473, true, {true, true}, {kUsb},
         BootOutcome::UsbScreen},
        {"K6 package", 9475, false, {false, false, P::Good},
         {"\\Program Files\\NemarApp\\updater.exe \\NAND\\LEARNIX_K6_FW.bin"},
         BootOutcome::Updater},
        {"K3 package", 8961, false, {false, false, P::Good},
         {"\\Program Files\\NemarApp\\updater.exe \\NAND\\NEMAR_K3_FW.bin"},
         BootOutcome::Updater},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FakeDevice device(c.facts);
        EXPECT_EQ(RunBootRoad(c.productId, c.onPower, device), c.outcome);
        EXPECT_EQ(device.starts, c.starts);
        // The recovery must be prepared exactly once for Updater, FactoryTest and Message, and not
        // at all when the USB screen or the shell starts.
        bool recovery = c.outcome != BootOutcome::UsbScreen && c.outcome != BootOutcome::Shell;
        EXPECT_EQ(device.recoveries, recovery ? 1 : 0);
        // Only a package that passed the whole check is ever unpacked.
        if (c.facts.package != PackageState::Good) {
            EXPECT_TRUE(device.unpacked.empty());
        }
    }
}

TEST(BootRoad, UnknownProductIdNeverLooksForAPackage) {
    // The package is Good on purpose: the message can then only come from the unknown product id,
    // not from a package that is missing or bad.
    FakeDevice device(Facts{false, false, PackageState::Good});
    EXPECT_EQ(RunBootRoad(1, false, device), BootOutcome::Message);
    EXPECT_TRUE(device.checked.empty());
    EXPECT_TRUE(device.unpacked.empty());
}

TEST(BootRoad, UnpacksWithTheModelStringOfTheProductId) {
    FakeDevice device(Facts{false, false, PackageState::Good});
    RunBootRoad(8713, false, device);
    // Comparing whole vectors also proves that there was one check and one unpacking, not just
    // that the right name occurs among several.
    EXPECT_EQ(device.checked, std::vector<std::string>{"\\NAND\\NEMAR_K1S_FW.bin"});
    EXPECT_EQ(device.unpacked, std::vector<std::string>{"NEMAR K1S"});
}

TEST(BootRoad, HostPollByModelAndPowerSource) {
    struct Case {
        DWORD productId;
        bool onPower;
        DWORD firstPauseMs;
        int tests;
        DWORD intervalMs;
    };
    // For 8705 the pauses add up to 300 + 9 * 50 = 750 ms around 10 tests; for 9217 on power they
    // are 21 * 100 = 2100 ms around 22 tests. 9217 and 9473 on battery make no test and no pause.
    const Case kCases[] = {
        {8705, false, 300, 10, 50}, {8705, true, 300, 10, 50},  {8961, false, 300, 10, 50},
        {9217, false, 0, 0, 0},     {9217, true, 0, 22, 100},   {9473, false, 0, 0, 0},
        {9475, true, 0, 22, 100},   {4660, false, 300, 10, 50},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.productId << (c.onPower ? " on power" : ""));
        HostPollPlan plan = HostPollFor(c.productId, c.onPower);
        EXPECT_EQ(plan.firstPauseMs, c.firstPauseMs);
        EXPECT_EQ(plan.tests, c.tests);
        // With no tests the interval is never used, so its value is left open.
        if (c.tests) {
            EXPECT_EQ(plan.intervalMs, c.intervalMs);
        }

        // Without a host the road makes every test of the plan, paced by it.
        FakeDevice device(Facts{false, true});
        RunBootRoad(c.productId, c.onPower, device);
        EXPECT_EQ(device.hostTests, c.tests);
        std::vector<DWORD> pauses;
        if (c.firstPauseMs)
            pauses.push_back(c.firstPauseMs);
        // Starts at 1 because the interval lies between tests: n tests have n - 1 intervals. A
        // first pause of 0 must not appear as a recorded Pause(0) either.
        for (int i = 1; i < c.tests; ++i)
            pauses.push_back(c.intervalMs);
        EXPECT_EQ(device.pauses, pauses);
    }
}

TEST(BootRoad, ResumeAfterTheUpdaterStartsTheTestProgramOrAsksForTheMessage) {
    // The fourth value is spelled out only to reach the fifth, testProgramPresent.
    FakeDevice withCard(Facts{false, false, PackageState::Missing, true, true});
    EXPECT_EQ(ResumeRecovery(withCard), BootOutcome::FactoryTest);
    EXPECT_EQ(withCard.starts, std::vector<std::string>{kTest});
    FakeDevice withoutCard(Facts{});
    EXPECT_EQ(ResumeRecovery(withoutCard), BootOutcome::Message);
    EXPECT_TRUE(withoutCard.starts.empty());
}

}  // namespace
}  // namespace bootkick
