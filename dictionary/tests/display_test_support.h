// Shared pieces of the display tests: an engine with the recording drawing host registered, a
// view of a given size, the study player's flags and distinct colours, and helpers that show a
// text and read back lines, words and paragraphs.
#pragma once

#include "engine/dic_display_record.h"
#include "engine/dic_display_setup.h"
#include "engine/dic_draw_entry.h"
#include "test_fixtures/recording_host.h"
#include "tests/engine_test_support.h"

#include <string>
#include <vector>

namespace dictest {

// Colours whose value names their slot: text[i] = 0x100 + i, mark[i] = 0x200 + i, tag[i] =
// 0x300 + i.
inline std::uint32_t TextColor(int i) { return 0x100u + static_cast<std::uint32_t>(i); }
inline std::uint32_t MarkColor(int i) { return 0x200u + static_cast<std::uint32_t>(i); }
inline std::uint32_t TagColor(int i) { return 0x300u + static_cast<std::uint32_t>(i); }

class DisplayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_draw.Register(m_engine);
        // The study player's start: a first geometry call (margins 2), colours, flags.
        DicSetViewRect(m_engine, 0, 0, 200, 200, 1, 0, 0);
        std::uint32_t text[9];
        for (int i = 0; i < 9; ++i)
            text[i] = TextColor(i);
        DicSetTextColors(m_engine, text);
        std::uint32_t mark[13];
        for (int i = 0; i < 13; ++i)
            mark[i] = MarkColor(i);
        DicSetMarkColors(m_engine, mark);
        std::uint32_t tag[11];
        for (int i = 0; i < 11; ++i)
            tag[i] = TagColor(i);
        DicSetTagColors(m_engine, tag);
        const std::int16_t fonts[8] = {10, 11, 12, 13, 14, 15, 16, 17};
        DicSetTextStyle(m_engine, fonts);
        DicSetDisplayFlags(m_engine, 0x1FFF7, 1, 0);
    }

    // A view of width x height pixels at the origin: the text area is 4 pixels smaller.
    void View(std::int32_t width, std::int32_t height, std::int8_t spacing = 0,
              std::int8_t gap = 0) {
        DicSetViewRect(m_engine, 0, 0, width, height, spacing, gap, 0);
    }

    DicStatus Show16(const std::u16string& text) {
        return DicShowText(m_engine, text.c_str(), 0xFF01);
    }
    DicStatus Show8(const std::string& text) {
        return DicShowText(m_engine, text.c_str(), 0xFF00);
    }

    DicDisplay* Display() const { return m_engine->display; }

    // The laid-out lines as text (markup included), in UTF-16 units.
    std::vector<std::u16string> Lines16() const {
        std::vector<std::u16string> out;
        const DicDisplay* d = Display();
        const auto* text = static_cast<const char16_t*>(d->text);
        for (std::int32_t i = 0; i < d->laidOutLines; ++i)
            out.emplace_back(text + d->lines[i], text + d->lines[i + 1]);
        return out;
    }
    std::vector<std::string> Lines8() const {
        std::vector<std::string> out;
        const DicDisplay* d = Display();
        const auto* text = static_cast<const char*>(d->text);
        for (std::int32_t i = 0; i < d->laidOutLines; ++i)
            out.emplace_back(text + d->lines[i], text + d->lines[i + 1]);
        return out;
    }

    // The words as text.
    std::vector<std::u16string> Words16() const {
        std::vector<std::u16string> out;
        const DicDisplay* d = Display();
        const auto* text = static_cast<const char16_t*>(d->text);
        for (std::uint32_t i = 0; i < d->wordTable->count; ++i)
            out.emplace_back(text + d->wordTable->words[i].start, text + d->wordTable->words[i].end);
        return out;
    }

    RecordingHost m_draw;
};

}  // namespace dictest
