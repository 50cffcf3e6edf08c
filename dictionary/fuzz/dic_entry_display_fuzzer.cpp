// Fuzzes the entry display with the input as entry text: the first bytes choose the text form
// (code page 949 or UTF-16), the display flags, the view size and the switches; the rest is
// shown, drawn through a fixed-width recording host, hit-tested, selected with the pen, walked
// with the caret and the word highlight, searched for its own first characters, scrolled and
// copied. The engine must never crash and
// must leave nothing allocated once it is closed.
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_record.h"
#include "engine/dic_display_selection.h"
#include "engine/dic_display_setup.h"
#include "engine/dic_draw_entry.h"
#include "engine/dic_engine.h"
#include "engine/dic_text_step.h"
#include "test_fixtures/memory_host.h"
#include "test_fixtures/recording_host.h"

#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kHeader = 4;

// pattern: in the shown text's form (UTF-16 or bytes).
void Exercise(DicEngine* engine, std::uint8_t moves, const void* pattern) {
    DicResetView(engine, 1);
    DicDrawEntry(engine);
    DicPenDown(engine, 5 + moves % 50, 5);
    DicPenMove(engine, 150, 40 + moves);
    DicPenUp(engine, 150, 40 + moves);
    DicGetSelectedText(engine, moves & 1);
    char16_t copy[64];
    DicCopySelectedText(engine, copy, 64, 1);
    DicScrollLines(engine, (moves & 2) ? 3 : 50);
    DicDrawEntry(engine);
    DicSetCaretMode(engine, 1);
    DicSetCaretSelect(engine, 1, 0);
    for (int i = 0; i < (moves & 15); ++i) {
        DicCaretRight(engine);
        DicCaretDown(engine);
    }
    DicCaretUp(engine);
    DicCaretLeft(engine);
    DicSetCaretSelect(engine, 0, 1);
    DicSetHighlight(engine, 1, 1);
    for (int i = 0; i < (moves >> 4); ++i) {
        DicHighlightDown(engine);
        DicHighlightRight(engine);
    }
    DicHighlightUp(engine);
    DicHighlightLeft(engine);
    DicSelectWordAt(engine, 30, 20);
    for (int i = 0; i < 3; ++i)
        DicFindNextInEntry(engine, pattern);
    DicFindPreviousInEntry(engine, pattern);
    DicFindBodyStart(engine);
    DicFindPreviousInEntry(engine, pattern);
    DicScrollLines(engine, -100);
    DicGetLineCount(engine, 1);
    DicDrawEntry(engine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader)
        return 0;
    dictest::MemoryHost host;
    dictest::RecordingHost draw;
    const DicHostCallbacks callbacks = host.Callbacks();
    DicEngine* engine = nullptr;
    if (DicEngineOpen(&engine, &callbacks) != kDicOk)
        std::abort();
    draw.Register(engine, (data[0] & 0x80) != 0);
    draw.charWidth = 1 + (data[0] & 15);
    DicSetViewRect(engine, 0, 0, 200, 200, 1, 0, 0);
    DicSetViewRect(engine, 0, 0, 20 + data[1], 20 + data[2], static_cast<std::int8_t>(data[3] & 7),
                   static_cast<std::int8_t>(data[3] >> 4), 0);
    DicSetDisplayFlags(engine, (data[0] & 0x40) ? 0x1FFF7 : (0x1F000u | data[1] | data[2] << 8), 1,
                       0);
    DicSetSelectionStyle(engine, (data[3] >> 3) & 1, (data[0] >> 5) & 1);
    DicSetPinnedHeader(engine, (data[2] >> 7) & 1);
    DicSetDirectionLock(engine, (data[1] >> 7) & 1);
    DicSetTransparent(engine, (data[2] >> 6) & 1);
    // The first two characters of the text, searched for (nothing is found past a terminator).
    std::u16string text16;
    std::string text8;
    std::u16string pattern16;
    std::string pattern8;
    const void* pattern;
    if (data[0] & 0x10) {
        for (std::size_t i = kHeader; i + 1 < size; i += 2)
            text16.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
        DicShowText(engine, text16.c_str(), 0xFF01);
        pattern16 = text16.substr(0, 2);
        pattern = pattern16.c_str();
    } else {
        text8.assign(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
        DicShowText(engine, text8.c_str(), 0xFF00);
        pattern8 = text8.substr(0, 2);
        pattern = pattern8.c_str();
    }
    // Shown text takes the left-to-right direction; a right-to-left database's entries are
    // laid out the same way, so the direction a database would give is set here.
    const bool rightToLeft = ((data[1] ^ data[2]) & 1) != 0;
    if (rightToLeft)
        engine->display->direction = -1;
    Exercise(engine, data[1], pattern);
    DicStatus status = DicSetViewRect(engine, 0, 0, 120, 90, 0, 2, 1);
    if (status != kDicOk)
        std::abort();
    if (rightToLeft)
        engine->display->direction = -1;
    DicSetStyleBreaksWords(engine, 0, 1);
    Exercise(engine, data[2], pattern);
    DicClearView(engine);
    DicDrawEntry(engine);
    DicEngineClose(&engine);
    if (host.LiveAllocations() != 0)
        std::abort();
    return 0;
}
