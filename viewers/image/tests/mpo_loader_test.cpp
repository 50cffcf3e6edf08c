// The MPO loaders on files written here: a red left view and a blue right view.
#include "engine_test_root.h"
#include "mpo_loader.h"

namespace {

using namespace engine_test;
using pictora::CPhotoImage;

// Builds stereo files from two single-colour JPEGs and checks what the loaders make of them. The
// size test loads a pair through Load or LoadForView and looks for red near the left edge and blue
// near the right, which proves both the order of the views and that neither is missing. The other
// test calls LoadMPOFile and FindSecondView directly with files that hold no usable second view,
// and tells the failures apart by their trace on the error output.
class MpoTest : public EngineTest {
protected:
    // The bytes are read back before the temporary folder goes out of scope, so the caller gets a
    // copy that needs no file.
    ByteVector View(const char* colour, int w, int h) {
        nemar::testing::TempFolder folder;
        const std::string path = folder.Join("view.jpg");
        EXPECT_TRUE(nemar::testing::MakeWithImageMagick(
            {"-size", std::to_string(w) + "x" + std::to_string(h), std::string("xc:") + colour,
             "-strip", "-quality", "95"},
            path));
        return nemar::testing::ReadBytes(path);
    }
    std::u16string Pair(bool aligned, int w = 640, int h = 360) {
        return Put(aligned ? "pair.mpo" : "odd.mpo",
                   nemar::testing::MakeMpo(View("red", w, h), View("blue", w, h), aligned));
    }
};

TEST_F(MpoTest, SizesOfPairsAndFirstViews) {
    const std::u16string path = Pair(true);
    struct Case {
        const char* what;
        bool forView, firstView;
        UINT boxW, boxH;
        // The box is shared by two views: 800 gives 400 each, and 640 x 360 scaled to 400 is 225
        // high, so the pair is 800 x 225. A box of 854 gives 427, rounded up to 428, hence 856.
        // The source width counts both views, 2 * 640 = 1280, unless only the first is loaded.
        UINT wantW, wantH, sourceW;
    } cases[] = {
        {"opened: views fitted to 1600 x 960", false, false, 0, 0, 3200, 900, 1280},
        {"slide of 800 x 480: 400 per view", true, false, 800, 480, 800, 225, 1280},
        {"odd fitted width rounded up", true, false, 854, 480, 856, 240, 1280},
        {"first view alone", false, true, 1600, 960, 1600, 900, 640},
    };
    for (const Case& c : cases) {
        CPhotoImage object;
        // Kind 4 loads the first view alone and kind 3 the pair.
        const int kind = c.firstView ? 4 : 3;
        BOOL loaded = c.forView ? object.LoadForView(path.c_str(), kind, c.boxW, c.boxH, 0, 0, 0)
                                : object.Load(path.c_str(), kind, c.boxW, c.boxH, 1, 0);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(object.m_info.Width, c.wantW) << c.what;
        EXPECT_EQ(object.m_info.Height, c.wantH) << c.what;
        EXPECT_EQ(object.m_sourceInfo.Width, c.sourceW) << c.what;
        auto pixels = PixelsOf(object);
        ASSERT_FALSE(pixels.empty()) << c.what;
        // Samples the middle row four pixels from the left edge. Only the top four bits of red are
        // compared, because JPEG and scaling may shift the lower ones.
        EXPECT_EQ(pixels[c.wantW * (c.wantH / 2) + 4] & 0xF00000, 0xF00000u) << c.what;
        if (!c.firstView) {
            EXPECT_EQ(pixels[c.wantW * (c.wantH / 2) + c.wantW - 4] & 0xF0, 0xF0u) << c.what;
        }
    }
}

TEST_F(MpoTest, ViewsAreFoundOnlyAtAlignedOffsets) {
    struct Case {
        const char* what;
        std::u16string path;
        const char* trace;
    } cases[] = {
        {"second view at 4n + 2", Pair(false), "LoadMPOFile Error 5"},
        {"a plain JPEG", Put("plain.jpg", nemar::testing::MakeJpeg(32, 24)), "LoadMPOFile Error 5"},
        {"an empty file", Put("empty.mpo", {}), ""},
        {"no file", u"\\NAND\\Pictures\\none.mpo", "LoadMPOFile Error 1"},
    };
    for (const Case& c : cases) {
        CPhotoImage object;
        ::testing::internal::CaptureStderr();
        // The object must stay empty after each failure, so a caller never finds half a pair in
        // it.
        EXPECT_FALSE(pictora::LoadMPOFile(&object, c.path.c_str(), 400, 240, 1)) << c.what;
        std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(object.IsEmpty()) << c.what;
        if (*c.trace) {
            EXPECT_NE(output.find(c.trace), std::string::npos) << c.what << ": " << output;
        } else {
            EXPECT_EQ(output.find("Error"), std::string::npos) << c.what << ": " << output;
        }
    }
    const ByteVector words = {0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 0, 0, 0xFF, 0xD8, 0xFF, 0xE1};
    // The start pattern is at 0 and again at 8; the answer is the second one's offset. Cut to 11
    // bytes, the second pattern is incomplete and the answer is 0, which can stand for "none"
    // because offset 0 belongs to the first view.
    EXPECT_EQ(pictora::FindSecondView(words), 8u);
    EXPECT_EQ(pictora::FindSecondView(ByteVector(words.begin(), words.begin() + 11)), 0u);
}

}  // namespace
