// The HDMI set-up against recording fakes of the transmitter (HDM1:) and the I2C bus (I2C1:),
// with a display on the DDC that serves an EDID made by the test writer.
#include "device/hdmi_mode_detect.h"
#include "device/hdmi_tables.h"
#include "device/hdmi_transmitter.h"
#include "device/edid_api.h"
#include "edid_writer.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using nemar::devices::ScopedDriverFake;
using Bytes = std::vector<BYTE>;

I2C_FLAT_HEADER HeaderOf(const Bytes& input) {
    I2C_FLAT_HEADER header;
    std::memcpy(&header, input.data(), sizeof header);
    return header;
}

// A display on the bus's DDC channel: the segment pointer and the word offset choose where the
// next read starts, as E-DDC does.
struct DdcDisplay {
    Bytes edid;
    BYTE segment = 0;
    BYTE offset = 0;
};

class HdmiSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hdmi->SetOutput(IOCTL_HDMI_POWER_STATE, {1, 0, 0, 0});  // powered
        m_hdmi->SetOutput(IOCTL_HDMI_PHY_READY, {1});             // PHY ready
        auto display = m_display;
        m_i2c->SetHandler(IOCTL_I2C_TRANSFER, [display](const Bytes& in, Bytes&) -> DWORD {
            I2C_FLAT_HEADER header = HeaderOf(in);
            if (header.channel != I2C_CHANNEL_DDC) return 0;  // the PHY takes every write
            if (header.address == I2C_ADDRESS_EDID_SEGMENT)
                display->segment = in[kI2cFlatHeaderBytes];
            if (header.address == I2C_ADDRESS_EDID_WRITE) display->offset = in[kI2cFlatHeaderBytes];
            return 0;
        });
        m_i2c->SetHandler(IOCTL_I2C_READ, [display](const Bytes& in, Bytes& out) -> DWORD {
            I2C_FLAT_HEADER header = HeaderOf(in);
            size_t start = display->segment * 256u + display->offset;
            if (start + header.readLength > display->edid.size()) return ERROR_GEN_FAILURE;
            out.assign(display->edid.begin() + start,
                       display->edid.begin() + start + header.readLength);
            return 0;
        });
    }
    void TearDown() override {
        HDMIClose();
        EDIDClose();
        HDMISelectLCDCDriver(FALSE);
    }

    // The PHY's register writes, each as its bytes after the flat header.
    std::vector<Bytes> PhyWrites() {
        std::vector<Bytes> writes;
        for (const Bytes& in : m_i2c->InputsOf(IOCTL_I2C_TRANSFER)) {
            if (HeaderOf(in).channel == I2C_CHANNEL_HDMI_PHY)
                writes.emplace_back(in.begin() + kI2cFlatHeaderBytes, in.end());
        }
        return writes;
    }

    ScopedDriverFake m_hdmi{u"HDM1:"};
    ScopedDriverFake m_i2c{u"I2C1:"};
    std::shared_ptr<DdcDisplay> m_display = std::make_shared<DdcDisplay>();
};

Bytes Word(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

Bytes Record(int id) {
    auto record = LcdcTimingRecord(id, false);
    return Bytes(record.begin(), record.end());
}

TEST_F(HdmiSetupTest, FormatIndexNeedsTheWideModels) {
    EXPECT_FALSE(NM_SetTVOUT_HDMI(2, FALSE));
    EXPECT_FALSE(NM_SetTVOUT_HDMI(-1, TRUE));
    EXPECT_EQ(m_hdmi->OpenCount(), 0);
}

TEST_F(HdmiSetupTest, InterlacedHdmiSetupGoesThroughItsProgressiveRelative) {
    using namespace edid_test;
    m_display->edid = Join({BaseBlock({9}, 1),
                            CeaBlock({DataBlock(1, {0x09, 0x07, 0x07}), HdmiVendorBlock()})});
    ASSERT_TRUE(NM_SetTVOUT_HDMI(2, TRUE));

    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_LCDC_TIMING_OLD),
              (std::vector<Bytes>{Record(9), Record(3)}));
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_LINK_MODE), (std::vector<Bytes>{Word(1)}));
    auto phy = PhyWrites();
    ASSERT_EQ(phy.size(), 4u);  // register 0x28 then the set, for id 9 and then id 3
    auto set9 = *PhyRegisters(GetTransmitterFormat(9)->pixelClock, 0);
    auto set3 = *PhyRegisters(GetTransmitterFormat(3)->pixelClock, 0);
    EXPECT_EQ(phy[0], (Bytes{0x28, 0x00}));
    EXPECT_EQ(Bytes(phy[1].begin() + 1, phy[1].end()), Bytes(set9.begin(), set9.end()));
    EXPECT_EQ(Bytes(phy[3].begin() + 1, phy[3].end()), Bytes(set3.begin(), set3.end()));
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_AUDIO_RATE), (std::vector<Bytes>{Word(1)}));
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_START).size(), 1u);
}

TEST_F(HdmiSetupTest, AutoDetectTakesTheHighestSupportedModeTheModelAllows) {
    using namespace edid_test;
    struct Case {
        const char* name;
        std::vector<int> timings;  // empty: no display on the DDC
        bool allow1080;
        int mode;
    };
    const Case cases[] = {
        {"1080p television", {1, 2, 3, 9}, true, 3},
        {"1080p television, model without 1080", {1, 2, 3, 9}, false, 1},
        {"720p television", {1, 2}, true, 1},
        {"480p only", {1}, true, 0},
        {"no display", {}, true, 1},
        {"no display, model without 1080", {}, false, 1},
    };
    for (const Case& c : cases) {
        m_display->edid.clear();
        if (!c.timings.empty())
            m_display->edid = Join({BaseBlock(c.timings, 1), CeaBlock({HdmiVendorBlock()})});
        EXPECT_EQ(NM_AutoDetect_HDMI_Mode(c.allow1080), c.mode) << c.name;
    }
}

TEST_F(HdmiSetupTest, DviDisplayGetsVideoOnly) {
    m_display->edid = edid_test::BaseBlock({2}, 0);
    ASSERT_TRUE(NM_SetTVOUT_HDMI(1, FALSE));
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_LINK_MODE), (std::vector<Bytes>{Word(0)}));
    EXPECT_TRUE(m_hdmi->InputsOf(IOCTL_HDMI_AUDIO_RATE).empty());
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_START).size(), 1u);
}

TEST_F(HdmiSetupTest, FailuresUnwindAndReportFalse) {
    m_display->edid = edid_test::BaseBlock({2}, 0);

    // A link mode the transmitter refuses fails the set-up instead of passing unnoticed.
    m_hdmi->SetCallFails(IOCTL_HDMI_LINK_MODE, true);
    EXPECT_FALSE(NM_SetTVOUT_HDMI(1, FALSE));
    EXPECT_TRUE(m_hdmi->InputsOf(IOCTL_HDMI_START).empty());
    m_hdmi->SetCallFails(IOCTL_HDMI_LINK_MODE, false);

    // Depth 3 is refused by the PHY after the format calls went out.
    ASSERT_TRUE(HDIMOpen());
    EXPECT_FALSE(HDMISetVideoMode(HDMIVideoParams{1, 2, 0, 3, 0, 1}));
    EXPECT_EQ(m_hdmi->InputsOf(IOCTL_HDMI_COLOUR_DEPTH).back(), Word(3));

    // An unpowered transmitter refuses every operation.
    m_hdmi->SetOutput(IOCTL_HDMI_POWER_STATE, {0, 0, 0, 0});
    EXPECT_FALSE(HDMIStart());
}

}  // namespace
