// Every tile of every shipped theme as the painter draws it, with every entry a model may show,
// in the fonts of a device root as devicectl lays it: its symbol is a glyph of those fonts (not
// the box drawn for a missing one), and its label stays clear of the tile's sides.
#include "menu_painter.h"

#include <nemar/device_env.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/memory_picture.h>
#include <nemar/testing/temp_folder.h>
#include <nemar/utf.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using namespace menu_movie;
using nemar::testing::MemoryPicture;

// Drawn in place of a symbol no font has: the face's missing-glyph box.
constexpr char16_t kNoSuchGlyph = u'\uFFFF';
// How near a tile's sides a label's pixels may come.
constexpr int kLabelClearance = 6;

struct Theme {
    const char* name;
    const char* file;  // in the theme movies' folder; null: the built-in menu
};

void PrintTo(const Theme& theme, std::ostream* out) {
    *out << theme.name;
}

std::optional<MenuDescription> LoadTheme(const Theme& theme) {
    if (!theme.file) return BuiltinMenu();
    std::ifstream file(std::string(NEMAR_MENU_MOVIES) + "/" + theme.file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseMenuBytes(bytes);
}

// Every entry shows, whatever the model, the language or the content installed.
MenuDescription WithEveryEntry(MenuDescription description) {
    for (MenuPage& page : description.pages)
        for (MenuItem& item : page.items) item.conditions.clear();
    return description;
}

// The screen of `description` at `screen`, painted into `picture`.
void PaintScreen(const MenuDescription& description, int screen, MemoryPicture& picture) {
    MenuModel model;
    model.Load(description);
    ASSERT_TRUE(model.GoTo(screen));
    MenuMotion motion;
    MenuFonts fonts;
    PaintMenu(picture.Dc(), model, motion, -1, fonts);
}

bool SamePixels(const MemoryPicture& a, const MemoryPicture& b, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

// Pixels of the label's colour in the label band within kLabelClearance of the tile's sides.
int LabelPixelsAtTheSides(const MemoryPicture& picture, const RECT& tile, COLORREF label) {
    RECT band = LabelBox(tile);
    int count = 0;
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = tile.left; x < tile.right; ++x) {
            bool nearSide = x < tile.left + kLabelClearance || x >= tile.right - kLabelClearance;
            if (nearSide && picture.At(x, y) == label) ++count;
        }
    }
    return count;
}

// The tests draw with the fonts of a laid device root, as the menu on the device does.
class MenuTiles : public ::testing::TestWithParam<Theme> {
protected:
    static void SetUpTestSuite() {
        s_folder = new nemar::testing::TempFolder("menu-tiles");
        s_oldRoot = nemar::DeviceRoot();
        s_oldSocket = nemar::HostSocketPath();
        nemar::testing::ProgramResult laid =
            nemar::testing::RunDevicectl(s_folder->Path(), {"init", "--model", "K1"});
        ASSERT_EQ(laid.exitCode, 0) << laid.output;
        nemar::SetDeviceEnvironment(s_folder->Path(), "");
    }
    static void TearDownTestSuite() {
        nemar::SetDeviceEnvironment(s_oldRoot, s_oldSocket);
        delete s_folder;
        s_folder = nullptr;
    }

    static inline nemar::testing::TempFolder* s_folder = nullptr;
    static inline std::string s_oldRoot;
    static inline std::string s_oldSocket;
};

TEST_P(MenuTiles, EverySymbolDrawsAndEveryLabelFits) {
    std::optional<MenuDescription> loaded = LoadTheme(GetParam());
    ASSERT_TRUE(loaded);
    const MenuDescription description = WithEveryEntry(*loaded);
    MenuModel model;
    model.Load(description);
    ASSERT_FALSE(model.Screens().empty());

    MemoryPicture painted(kStageWidth, kStageHeight);
    MemoryPicture withBox(kStageWidth, kStageHeight);
    int screenIndex = 0;
    for (const MenuScreen& screen : model.Screens()) {
        PaintScreen(description, screenIndex, painted);
        for (int slot = 0; slot < int(screen.items.size()); ++slot) {
            const MenuItem& item = screen.items[slot];
            SCOPED_TRACE(nemar::Utf16ToUtf8(item.word) + " \"" + nemar::Utf16ToUtf8(item.label) +
                         "\"");
            RECT tile = model.TileRect(slot);
            RECT symbolArea{tile.left, tile.top, tile.right, LabelBox(tile).top};

            MenuDescription boxed = description;
            for (MenuPage& page : boxed.pages)
                for (MenuItem& entry : page.items)
                    if (entry.word == item.word) entry.icon.assign(1, kNoSuchGlyph);
            PaintScreen(boxed, screenIndex, withBox);
            EXPECT_FALSE(SamePixels(painted, withBox, symbolArea))
                << "the symbol draws as the missing-glyph box";

            EXPECT_EQ(LabelPixelsAtTheSides(painted, tile, description.colours.label), 0)
                << "the label reaches the tile's sides";
        }
        ++screenIndex;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuTiles,
                         ::testing::Values(Theme{"Default", "DEFAULT.swf"},
                                           Theme{"Sunset", "SUNSET.swf"},
                                           Theme{"Builtin", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
