// Device path mapping: case-insensitive components, new names keeping their case, ".." held
// inside the root, forbidden characters, and the way back from a host path.
#include "kernel/device_path.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nemar::MappedPath;

// Checks how device paths map to host paths and back, using a small tree that the fixture builds
// in a temporary root. SetUp() creates the folders and files whose stored spelling the mapping has
// to find, and Host() builds the expected host paths. The tests then go through spellings,
// attempts to climb out of the root, the variant that requires an existing file, an empty root,
// the reverse mapping, and finally both directions in sequence.
class DevicePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Host("NAND/Media"));
        fs::create_directories(Host("Windows"));
        std::ofstream(Host("NAND/Media/Song.MP3")) << "x";
        // A name outside ASCII, so that case matching is tested beyond A to Z: both U+00C9 and
        // U+00E9 in a device path must find this file.
        std::ofstream(Host("NAND/Media/\xC3\x89mile.txt")) << "x";  // "Émile.txt"
    }
    std::string Host(const std::string& relative) const { return m_root.Path() + "/" + relative; }

    nemar::testing::TempDeviceRoot m_root;
};

TEST_F(DevicePathTest, MapsComponentsWithoutRegardToCase) {
    struct Case {
        const char16_t* device;
        DWORD error;
        const char* host;  // relative to the root; "" for the root itself
        // False with ERROR_SUCCESS means a new name in an existing folder, which is a valid
        // mapping.
        bool exists;
    };
    // Existing components take their stored spelling, while a missing last name keeps the
    // caller's: "\NAND\media\New Song.Mp3" gives "NAND/Media/New Song.Mp3". A missing folder on
    // the way, or a file used as a folder, is ERROR_PATH_NOT_FOUND. In "\NAND\Media\..\..\windows"
    // the two steps up end exactly at the root, which is still allowed.
    const Case kCases[] = {
        {u"\\NAND\\Media\\Song.MP3", ERROR_SUCCESS, "NAND/Media/Song.MP3", true},
        {u"\\nand\\MEDIA\\song.mp3", ERROR_SUCCESS, "NAND/Media/Song.MP3", true},
        {u"\\NAND\\Media\\\u00C9MILE.TXT", ERROR_SUCCESS, "NAND/Media/\xC3\x89mile.txt", true},
        {u"\\nand\\media\\\u00E9mile.TXT", ERROR_SUCCESS, "NAND/Media/\xC3\x89mile.txt", true},
        {u"\\NAND\\media\\New Song.Mp3", ERROR_SUCCESS, "NAND/Media/New Song.Mp3", false},
        {u"NAND\\Media\\Song.MP3", ERROR_SUCCESS, "NAND/Media/Song.MP3", true},
        {u"/nand/media/song.mp3", ERROR_SUCCESS, "NAND/Media/Song.MP3", true},
        {u"\\NAND\\\\Media\\.\\song.mp3", ERROR_SUCCESS, "NAND/Media/Song.MP3", true},
        {u"\\NAND\\Media\\..\\..\\windows", ERROR_SUCCESS, "Windows", true},
        {u"\\NAND\\", ERROR_SUCCESS, "NAND", true},
        {u"\\", ERROR_SUCCESS, "", true},
        {u"\\NAND\\Missing\\a.mp3", ERROR_PATH_NOT_FOUND, nullptr, false},
        {u"\\NAND\\Media\\Song.MP3\\a", ERROR_PATH_NOT_FOUND, nullptr, false},
        {u"", ERROR_PATH_NOT_FOUND, nullptr, false},
        {u"\\NAND\\Media\\a*.mp3", ERROR_INVALID_NAME, nullptr, false},
        {u"\\NAND\\Media\\a?.mp3", ERROR_INVALID_NAME, nullptr, false},
        {u"\\NAND\\Media\\a\tb", ERROR_INVALID_NAME, nullptr, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.device));
        MappedPath mapped;
        ASSERT_EQ(nemar::MapDevicePath(c.device, mapped), c.error);
        // Failing rows have a null host, which the next line would dereference.
        if (c.error != ERROR_SUCCESS)
            continue;
        // Host("") would end in a slash, which the root's mapped path does not have.
        std::string expected = *c.host ? Host(c.host) : m_root.Path();
        EXPECT_EQ(mapped.hostPath, expected);
        EXPECT_EQ(mapped.exists, c.exists);
    }
}

TEST_F(DevicePathTest, DotDotNeverLeavesTheRoot) {
    // A sibling of the root with a file, as an escape would find it.
    std::ofstream(m_root.Path() + "-outside") << "secret";
    // The sibling's name starts with the root's own name, so comparing the paths as plain text
    // prefixes would take it for something inside.
    const std::string outsideName = fs::path(m_root.Path()).filename().string() + "-outside";
    // A climb above the root is refused, not stopped at the root. In "\NAND\Media\..\..\..\NAND"
    // two steps reach the root and the third goes beyond it, so the path fails although NAND
    // exists there.
    const std::u16string kEscapes[] = {
        u"\\..",
        u"..\\etc\\passwd",
        u"\\NAND\\..\\..\\" + nemar::Utf8ToUtf16(outsideName),
        u"\\NAND\\Media\\..\\..\\..\\NAND",
        u"/NAND/../../tmp",
        u"\\NAND\\Media\\Song.MP3\\..\\..\\..\\..",
    };
    for (const std::u16string& path : kEscapes) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(path));
        MappedPath mapped;
        EXPECT_EQ(nemar::MapDevicePath(path, mapped), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
        // The host path has to stay empty as well, so a caller that ignored the error would have
        // no outside path to open.
        EXPECT_TRUE(mapped.hostPath.empty());
    }
    // The file lies beside the root and not in it, so the test removes it itself.
    fs::remove(m_root.Path() + "-outside");
}

TEST_F(DevicePathTest, ExistingPathRequiredGivesFileNotFound) {
    std::string host;
    EXPECT_EQ(nemar::MapExistingDevicePath(u"\\nand\\media\\SONG.mp3", host),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(host, Host("NAND/Media/Song.MP3"));
    // MapDevicePath would succeed here with exists false; this variant turns that case into
    // ERROR_FILE_NOT_FOUND. A missing folder keeps ERROR_PATH_NOT_FOUND, as the next check shows.
    EXPECT_EQ(nemar::MapExistingDevicePath(u"\\NAND\\Media\\none.mp3", host),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(nemar::MapExistingDevicePath(u"\\NAND\\None\\none.mp3", host),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(DevicePathTest, NoDeviceRootMapsNothing) {
    MappedPath mapped;
    // This overload takes the root as its first argument, so the fixture's own root plays no part.
    EXPECT_EQ(nemar::MapDevicePath(std::string(), u"\\NAND", mapped),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(nemar::HostPathToDevicePath(std::string(), Host("NAND")).has_value());
}

TEST_F(DevicePathTest, HostPathMapsBackToTheDevicePath) {
    // The root reached through a symbolic link still owns its paths.
    const std::string link = m_root.Path() + "-link";
    fs::create_directory_symlink(m_root.Path(), link);
    struct Case {
        std::string host;
        const char16_t* device;  // nullptr: outside the root
    };
    // The host path need not exist: "not yet.txt" maps back as written. Dot components are
    // resolved before the root is compared, so "NAND/./Media/../Media/Song.MP3" becomes
    // "\NAND\Media\Song.MP3", while "NAND/../../etc" ends outside and gives no value.
    const Case kCases[] = {
        {m_root.Path(), u"\\"},
        {m_root.Path() + "/", u"\\"},
        {Host("NAND/Media/Song.MP3"), u"\\NAND\\Media\\Song.MP3"},
        {Host("NAND/Media/\xC3\x89mile.txt"), u"\\NAND\\Media\\\u00C9mile.txt"},
        {Host("NAND/Media/not yet.txt"), u"\\NAND\\Media\\not yet.txt"},
        {Host("NAND/./Media/../Media/Song.MP3"), u"\\NAND\\Media\\Song.MP3"},
        {link + "/Windows", u"\\Windows"},
        {Host(".."), nullptr},
        {Host("NAND/../../etc"), nullptr},
        {m_root.Path() + "2/NAND", nullptr},  // shares the root's text as a prefix
        {"/etc/passwd", nullptr},
        {"relative/NAND", nullptr},
        {"", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.host);
        auto device = nemar::HostPathToDevicePath(c.host);
        if (!c.device) {
            EXPECT_FALSE(device.has_value()) << nemar::Utf16ToUtf8(device.value_or(u""));
            continue;
        }
        // Stops the test here, because the next line reads the value.
        ASSERT_TRUE(device.has_value());
        EXPECT_EQ(*device, c.device);
    }
    // Removes the link itself and not the root it points to.
    fs::remove(link);
}

TEST_F(DevicePathTest, MappedPathRoundTrips) {
    MappedPath mapped;
    // The input's case differs from the stored names on purpose: the way back must give the stored
    // spelling, not the caller's.
    ASSERT_EQ(nemar::MapDevicePath(u"\\NAND\\MEDIA\\song.mp3", mapped),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(nemar::HostPathToDevicePath(mapped.hostPath), u"\\NAND\\Media\\Song.MP3");
}

}  // namespace
