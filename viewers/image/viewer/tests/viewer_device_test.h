// A test device ready for pictora: the list library and the imaging component installed, COM
// and the imaging factory up, the pictures folder (with a "sub" folder) made, and a stand-in
// shell window that records what the viewer posts to the shell.
#pragma once

#include "device/imaging_factory.h"
#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_window.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <memory>

namespace pictora {

class ViewerDeviceTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_LIST.dll"));
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_imaging.so"));
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_TRUE(CreateImagingFactory());
        for (const WCHAR* folder : {u"\\NAND", u"\\NAND\\Media", u"\\NAND\\Media\\Pictures",
                                    u"\\NAND\\Media\\Pictures\\sub"})
            CreateDirectoryW(folder, nullptr);
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        m_shell.reset();
        ReleaseImagingFactory();
        CoUninitialize();
        DeviceTest::TearDown();
    }

    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
};

}  // namespace pictora
