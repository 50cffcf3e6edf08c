// The index of font faces kept between processes: a catalogue built from the index holds the
// same faces, in the same order, as one built by opening every font file; a changed, damaged or
// missing index is never trusted over the files.
#include "font_catalog.h"
#include "font_face_index.h"
#include "gdi_object.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using nemar::gdi::FaceInfo;
using nemar::gdi::FontCatalog;

namespace fs = std::filesystem;

const char* const kHostFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// A face as text: what matching reads of it.
std::string Describe(const FaceInfo& face) {
    return face.path + "#" + std::to_string(face.index) + " " + nemar::Utf16ToUtf8(face.family) +
           (face.bold ? " bold" : "") + (face.italic ? " italic" : "") +
           (face.fixedPitch ? " fixed" : "");
}

std::vector<std::string> Describe(const std::vector<FaceInfo>& faces) {
    std::vector<std::string> out;
    for (const FaceInfo& face : faces)
        out.push_back(Describe(face));
    return out;
}

// The faces of the current root's catalogue, built afresh: the process visits another root and
// comes back, which makes the catalogue read \Windows (and its index) again.
std::vector<std::string> FreshCatalogue() {
    { nemar::testing::TempDeviceRoot elsewhere("nemar-font-elsewhere"); }
    auto lock = nemar::gdi::GdiLock();
    return Describe(FontCatalog::Current().Faces());
}

// The faces of every font file of the folder, each file opened, in the catalogue's order.
std::vector<std::string> OpenedFaces(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const std::string& file : files)
        for (const std::string& face : Describe(nemar::gdi::ReadFontFileFaces(file)))
            out.push_back(face);
    return out;
}

class FontFaceIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_root.Path().empty());
        fs::create_directories(m_root.HostPath("\\Windows"));
        fs::create_directories(m_root.HostPath("\\run"));
        for (const char* font : kHostFonts) {
            if (fs::exists(font))
                fs::copy_file(font,
                              m_root.HostPath("\\Windows\\") + fs::path(font).filename().string());
        }
        if (!fs::exists(m_root.HostPath("\\Windows\\DejaVuSans.ttf")))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        std::ofstream(m_root.HostPath("\\Windows\\broken.ttf")) << "not a font";
    }

    std::string IndexPath() const { return m_root.HostPath("\\run\\font-faces"); }
    std::string Windows() const { return m_root.HostPath("\\Windows"); }

    nemar::testing::TempDeviceRoot m_root{"nemar-font-index"};
};

TEST_F(FontFaceIndexTest, TheIndexGivesTheFacesTheFilesHold) {
    const std::vector<std::string> opened = OpenedFaces(Windows());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(FreshCatalogue(), opened);  // no index yet: every file opened, the index written
    ASSERT_TRUE(fs::exists(IndexPath()));
    EXPECT_EQ(nemar::gdi::ReadFaceIndex(IndexPath()).size(),
              5u - (fs::exists(kHostFonts[3]) ? 0 : 1));
    EXPECT_EQ(FreshCatalogue(), opened);  // from the index

    // The index is what was read: a family renamed in it shows in the catalogue.
    std::string text;
    {
        std::ifstream in(IndexPath());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string mono = "\tDejaVu Sans Mono\n";
    ASSERT_NE(text.find(mono), std::string::npos);
    text.replace(text.find(mono), mono.size(), "\tIndexed Mono\n");
    std::ofstream(IndexPath()) << text;
    const std::vector<std::string> indexed = FreshCatalogue();
    EXPECT_NE(std::find_if(indexed.begin(), indexed.end(),
                           [](const std::string& face) {
                               return face.find(" Indexed Mono") != std::string::npos;
                           }),
              indexed.end());
}

// Each way the index can be wrong: the catalogue still holds what the files hold.
TEST_F(FontFaceIndexTest, AnIndexThatDisagreesWithTheFilesIsNotTrusted) {
    const std::vector<std::string> opened = OpenedFaces(Windows());
    struct Case {
        const char* name;
        void (*spoil)(const std::string& index, const std::string& windows);
    };
    const Case cases[] = {
        {"damaged",
         [](const std::string& index, const std::string&) {
             std::ofstream(index, std::ios::app) << "half a line\n";
         }},
        {"another header",
         [](const std::string& index, const std::string&) {
             std::ofstream(index) << "nemar-font-faces 0\n";
         }},
        {"a file grew",
         [](const std::string&, const std::string& windows) {
             std::ofstream(windows + "/broken.ttf", std::ios::app) << "still not a font";
         }},
        {"a file was replaced",
         [](const std::string&, const std::string& windows) {
             fs::copy_file(windows + "/DejaVuSansMono.ttf", windows + "/DejaVuSans-Bold.ttf",
                           fs::copy_options::overwrite_existing);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();  // writes the index of the files as they are
        c.spoil(IndexPath(), Windows());
        EXPECT_EQ(FreshCatalogue(), OpenedFaces(Windows()));
        EXPECT_EQ(FreshCatalogue(), OpenedFaces(Windows()));  // and the index written anew
    }
    EXPECT_NE(OpenedFaces(Windows()), opened);  // the replaced file did change the faces
}

TEST_F(FontFaceIndexTest, ARootWithoutARunFolderStillHasItsFonts) {
    fs::remove_all(m_root.HostPath("\\run"));
    EXPECT_EQ(FreshCatalogue(), OpenedFaces(Windows()));
    EXPECT_FALSE(fs::exists(IndexPath()));
}

}  // namespace
