// The master volume is the device's: full until set, and what one process sets another reads.
#include <mmsystem.h>
#include <nemar/device_env.h>
#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using nemar::testing::TempDeviceRoot;

// Drives the waveOut volume calls with a null device handle, each test under a TempDeviceRoot of
// its own. The root has to exist before the first volume call, because the value belongs to the
// device and not to the process. A forked child and a second root then show who shares a value and
// who does not.
TEST(MasterVolume, FullUntilSetAndRoundTrips) {
    TempDeviceRoot root;
    DWORD volume = 0;
    ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFFFFFFFu);
    for (DWORD set : {0x00000000u, 0x12345678u, 0xFFFF0000u, 0xFFFFFFFFu}) {
        ASSERT_EQ(waveOutSetVolume(nullptr, set), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
        EXPECT_EQ(volume, set);
    }
    EXPECT_EQ(waveOutGetVolume(nullptr, nullptr), MMSYSERR_INVALPARAM);
}

TEST(MasterVolume, SharedBetweenProcessesOfOneDevice) {
    TempDeviceRoot root;
    ASSERT_EQ(waveOutSetVolume(nullptr, 0x11112222), MMSYSERR_NOERROR);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports by exit status, since a gtest failure recorded in its copy of the process
    // would not reach the parent. _exit also keeps it from returning into gtest and destroying its
    // copy of root.
    if (child == 0) {
        // Another program of the device: it maps the device's volume afresh and changes it.
        nemar::SetDeviceEnvironment(root.Path(), "");
        DWORD seen = 0;
        waveOutGetVolume(nullptr, &seen);
        waveOutSetVolume(nullptr, 0x33334444);
        _exit(seen == 0x11112222 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    DWORD volume = 0;
    waveOutGetVolume(nullptr, &volume);
    EXPECT_EQ(volume, 0x33334444u);
}

TEST(MasterVolume, EachDeviceHasItsOwn) {
    DWORD first = 0;
    {
        TempDeviceRoot root;
        waveOutSetVolume(nullptr, 0x01010101);
    }
    TempDeviceRoot other;
    waveOutGetVolume(nullptr, &first);
    EXPECT_EQ(first, 0xFFFFFFFFu);
}

}  // namespace
