// The output choice from cables and settings, the mode table and the NTSC area.
#include "output/tv_out_modes.h"

#include <gtest/gtest.h>

namespace cinora {
namespace {

// Settings are listed as tvOutMode, hdmiResolution, ntscDisplaySize, so {0, 3, 0} is an HDMI
// resolution of 3. The composite rows carry a resolution of 2 to show that it has no influence
// once the AV cable is in.
TEST(TvOutChoice, CablesAndSettingsPickTheOutput) {
    struct Case {
        const char* name;
        bool av, hdmi;
        TvOutSettings settings;
        int detected;  // NM_AutoDetect_HDMI_Mode's answer
        std::optional<TvOutMode> mode;
        bool interlaced;
    };
    const Case cases[] = {
        {"no cable", false, false, {}, 1, std::nullopt, false},
        {"composite NTSC", true, false, {0, 2, 0}, 1, TvOutMode::Ntsc, true},
        {"composite PAL", true, false, {1, 2, 0}, 1, TvOutMode::Pal, true},
        {"other TV mode is NTSC", true, false, {7, 2, 0}, 1, TvOutMode::Ntsc, true},
        {"both cables: composite wins", true, true, {0, 2, 0}, 1, TvOutMode::Ntsc, true},
        {"HDMI 480", false, true, {0, 1, 0}, 1, TvOutMode::Hdmi480, false},
        {"HDMI 720", false, true, {0, 2, 0}, 1, TvOutMode::Hdmi720, false},
        {"HDMI 1080 interlaced", false, true, {0, 3, 0}, 1, TvOutMode::Hdmi1080i, true},
        {"HDMI 1080 progressive", false, true, {0, 4, 0}, 1, TvOutMode::Hdmi1080p, false},
        {"automatic, 720 found", false, true, {0, 0, 0}, 1, TvOutMode::Hdmi720, false},
        {"automatic, 480 found", false, true, {0, 0, 0}, 0, TvOutMode::Hdmi480, false},
        {"automatic, 1080p found", false, true, {0, 0, 0}, 3, TvOutMode::Hdmi1080p, false},
        {"automatic, 1080i found", false, true, {0, 0, 0}, 2, TvOutMode::Hdmi1080i, true},
    };
    for (const Case& c : cases) {
        // The detected answer counts only in the rows whose resolution is 0: there 0 to 3 become
        // 480, 720, 1080i and 1080p.
        auto choice = ChooseTvOutput(c.av, c.hdmi, c.settings, [&] { return c.detected; });
        // Both sides have to agree on having a mode before either is dereferenced.
        ASSERT_EQ(choice.has_value(), c.mode.has_value()) << c.name;
        if (!choice)
            continue;
        EXPECT_EQ(choice->mode, *c.mode) << c.name;
        EXPECT_EQ(choice->interlaced, c.interlaced) << c.name;
    }
}

// A stored value the switch cannot use counts as the model's default, so a press never leaves
// the panel dark without an output.
TEST(TvOutChoice, AnUnknownHdmiResolutionCountsAsTheDefault) {
    struct Case {
        DWORD stored, model, expected;
    };
    // 4 is the last stored value that is kept and 5 the first that is replaced. ~0u is what
    // ReadTvOutSettings passes to obtain a model's default, and 3 on 5929 shows that a usable
    // value beats that default.
    const Case cases[] = {{0, 4119, 0},  {4, 4119, 4},  {5, 4119, 0},
                          {99, 5929, 2}, {~0u, 5929, 2}, {3, 5929, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(HdmiResolutionOrDefault(c.stored, c.model), c.expected)
            << c.stored << " on " << c.model;
}

TEST(TvOutModes, WindowSizesAndPages) {
    struct Case {
        TvOutMode mode;
        int width, height, page;
        bool hdmi;
    };
    const Case cases[] = {
        {TvOutMode::Ntsc, 720, 480, 20, false},       {TvOutMode::Pal, 720, 576, 21, false},
        {TvOutMode::Hdmi480, 720, 480, 22, true},     {TvOutMode::Hdmi720, 1280, 720, 23, true},
        {TvOutMode::Hdmi1080i, 1920, 1080, 24, true}, {TvOutMode::Hdmi1080p, 1920, 1080, 24, true},
    };
    for (const Case& c : cases) {
        const TvOutModeRow& row = RowOf(c.mode);
        // RowOf indexes the table by the enum's number, so this catches a row that was added or
        // moved out of order.
        EXPECT_EQ(row.mode, c.mode);
        EXPECT_EQ(row.width, c.width);
        EXPECT_EQ(row.height, c.height);
        EXPECT_EQ(row.page, c.page);
        EXPECT_EQ(row.hdmi, c.hdmi);
        // Only a hit is required, not the same row: page 24 belongs to both 1080 modes, and the
        // lookup returns the 1080i row for either.
        ASSERT_NE(RowOfPage(c.page), nullptr);
    }
    EXPECT_EQ(RowOfPage(6), nullptr);
}

// The NTSC area is (x, 0, (360 - x) x 2, 480): "NTSC Display Size" 1 gives 8 and 704.
TEST(TvOutModes, NtscAreaTable) {
    // 3 is the first value past the three known sizes and ~0u the largest DWORD; both fall back to
    // the left edge of setting 0.
    const std::pair<DWORD, int> cases[] = {{0, 40}, {1, 8}, {2, 0}, {3, 40}, {~0u, 40}};
    for (const auto& [setting, left] : cases)
        EXPECT_EQ(NtscAreaLeft(setting), left) << setting;
    EXPECT_EQ((360 - NtscAreaLeft(1)) * 2, 704);
}

}  // namespace
}  // namespace cinora
