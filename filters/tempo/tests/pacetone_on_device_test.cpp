// On a freshly laid device, with nothing registered by hand, the players and the study player's
// media library create the tempo filter by its class id: the model registry names pacetone.dll
// and the device image holds it.
#include "media/tempo_pitch.h"

#include <nemar/com_ptr.h>
#include <nemar/testing/booted_device_test.h>
#include <streams.h>

#include <gtest/gtest.h>

namespace {

class PacetoneOnDevice : public nemar::testing::BootedDeviceTest {
public:
    PacetoneOnDevice() : BootedDeviceTest(Options{.model = "K1", .start = true, .boot = false}) {}
};

TEST_F(PacetoneOnDevice, TheTempoFilterIsCreatedByClassId) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    {
        nemar::ComPtr<IBaseFilter> filter;
        ASSERT_EQ(CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IBaseFilter, filter.OutVoid()),
                  S_OK);
        nemar::ComPtr<ITempoPitch> control;
        ASSERT_EQ(filter.As(IID_ITempoPitch, &control), S_OK);
        EXPECT_EQ(control->SetTempo(150), S_OK);
    }
    CoUninitialize();
}

}  // namespace
