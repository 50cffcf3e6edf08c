// Picture fixtures: ImageMagick, and our writers of EXIF blocks, MPO files and BMPs.
#include <nemar/testing/picture_fixtures.h>

#include <nemar/testing/child_process.h>
#include <nemar/testing/temp_folder.h>
#include <nemar/device_registry.h>
#include <nemar/utf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace nemar::testing {

// Makes pictures for the imaging tests, with ImageMagick for real image data and byte by byte
// where headers must be exact. ExifTiff lays out tags through TiffWriter and WriteDirectory,
// WithExif puts that block into a JPEG, and MakeMpo joins two such JPEGs. Tag values are held
// little-endian and turned only on writing, so one list serves both byte orders. ImagingTestRoot
// prepares registry, library and folder before it creates the factory.
bool MakeWithImageMagick(const std::vector<std::string>& arguments, const std::string& hostPath) {
    std::vector<std::string> argv = {"convert"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(hostPath);
    ProgramResult made = RunProgram(argv);
    if (made.exitCode != 0)
        std::fprintf(stderr, "convert: %s", made.output.c_str());
    return made.exitCode == 0;
}

// Blends two gradients, one of them rotated, so colour varies in both directions. -strip leaves
// metadata out, so WithExif can add its own. Returns an empty vector when ImageMagick fails.
ByteVector MakeJpeg(int width, int height) {
    TempFolder folder;
    const std::string path = folder.Join("made.jpg");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!MakeWithImageMagick({"-size", size, "gradient:red-blue", "(", "-size", size,
                              "gradient:black-lime", "-rotate", "90", ")", "-compose", "screen",
                              "-composite", "-strip", "-quality", "92"},
                             path))
        return {};
    return ReadBytes(path);
}

// A file that cannot be opened gives an empty vector, just like an empty file.
ByteVector ReadBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::string& hostPath, const ByteVector& bytes) {
    std::ofstream out(hostPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

namespace {

// Lowest byte first, and bits above the given width are dropped: 0x0112 in 2 bytes gives 12 01.
void PutLe(ByteVector& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// Collects a TIFF block in one byte order. The buffer starts with the TIFF header, so an index
// into it is also the file offset that entries store.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : m_big(bigEndian) {}
    void Put(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            m_out.push_back(std::uint8_t(value >> (8 * (m_big ? bytes - 1 - i : i))));
    }
    // Overwrites four bytes already written; at + 4 must not pass the end, which is not checked
    // here.
    void PatchLong(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            m_out[at + i] = std::uint8_t(value >> (8 * (m_big ? 3 - i : i)));
    }
    // The value in this writer's byte order, each unit of the type turned.
    ByteVector Value(const ExifTag& tag) const {
        ByteVector value = tag.value;
        // Rationals (5 and 10) are two 4-byte numbers, so each half is turned by itself; turning
        // all 8 bytes would swap numerator and denominator. Text and undefined bytes stay as they
        // are.
        const int unit = tag.type == 3 || tag.type == 8 ? 2
                         : tag.type == 4 || tag.type == 9 || tag.type == 5 || tag.type == 10 ? 4
                                                                                              : 1;
        if (m_big && unit > 1)
            for (std::size_t at = 0; at + unit <= value.size(); at += unit)
                std::reverse(value.begin() + at, value.begin() + at + unit);
        return value;
    }
    ByteVector& Out() { return m_out; }

private:
    bool m_big;
    ByteVector m_out;
};

// Writes a directory at the writer's end with its values after it; returns the offset of the
// given pointer entry's value (to patch) or 0.
std::size_t WriteDirectory(TiffWriter& w, const std::vector<ExifTag>& tags,
                           std::uint16_t pointerTag) {
    const std::size_t start = w.Out().size();
    const std::size_t count = tags.size() + (pointerTag ? 1 : 0);
    // Values too long for their entry follow the directory: 2 bytes of count, 12 per entry, 4 for
    // the next-directory offset. With start 8 and two entries, that is 8 + 2 + 24 + 4 = 38.
    std::size_t dataAt = start + 2 + count * 12 + 4;
    w.Put(std::uint32_t(count), 2);
    ByteVector data;
    std::size_t pointerAt = 0;
    std::vector<ExifTag> all = tags;
    if (pointerTag)
        all.push_back(ExifTag::Long(pointerTag, 0));
    // TIFF wants entries in ascending order of id, so the pointer entry has to be sorted in among
    // the others.
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.id < b.id; });
    for (const ExifTag& tag : all) {
        w.Put(tag.id, 2);
        w.Put(tag.type, 2);
        w.Put(tag.count, 4);
        ByteVector value = w.Value(tag);
        // Id, type and count are out by now, so the end of the buffer is where this entry's value
        // goes. A Long fits in the entry, so this place can be patched directly.
        if (tag.id == pointerTag)
            pointerAt = w.Out().size();
        // Up to 4 bytes sit in the entry itself, padded at the end in either byte order: a
        // big-endian Short of 1 becomes 00 01 00 00.
        if (value.size() <= 4) {
            value.resize(4, 0);
            w.Out().insert(w.Out().end(), value.begin(), value.end());
        } else {
            w.Put(std::uint32_t(dataAt + data.size()), 4);
            data.insert(data.end(), value.begin(), value.end());
            // Keeps the next value, and a directory written after this one, at an even offset.
            if (data.size() % 2)
                data.push_back(0);
        }
    }
    w.Put(0, 4);  // no next directory
    w.Out().insert(w.Out().end(), data.begin(), data.end());
    return pointerAt;
}

}  // namespace

ExifTag ExifTag::Short(std::uint16_t id, std::uint16_t value) {
    ByteVector bytes;
    PutLe(bytes, value, 2);
    return {id, 3, 1, bytes};
}

ExifTag ExifTag::Long(std::uint16_t id, std::uint32_t value) {
    ByteVector bytes;
    PutLe(bytes, value, 4);
    return {id, 4, 1, bytes};
}

ExifTag ExifTag::Rational(std::uint16_t id, std::int32_t numerator, std::int32_t denominator,
                          bool isSigned) {
    ByteVector bytes;
    PutLe(bytes, std::uint32_t(numerator), 4);
    PutLe(bytes, std::uint32_t(denominator), 4);
    // The count is 1 although the value has 8 bytes, because a numerator and denominator pair is
    // one rational.
    return {id, std::uint16_t(isSigned ? 10 : 5), 1, bytes};
}

ExifTag ExifTag::Ascii(std::uint16_t id, const std::string& text) {
    ByteVector bytes(text.begin(), text.end());
    bytes.push_back(0);
    // The count includes the terminating zero, so empty text has count 1.
    return {id, 2, std::uint32_t(bytes.size()), bytes};
}

ExifTag ExifTag::Undefined(std::uint16_t id, const ByteVector& bytes) {
    return {id, 7, std::uint32_t(bytes.size()), bytes};
}

// Splits the tags by id into a main and a photo directory; 0x8298 stays in the main one despite
// its high number. Without photo tags, no pointer entry is written.
ByteVector ExifTiff(const std::vector<ExifTag>& tags, bool bigEndian) {
    std::vector<ExifTag> main, photo;
    for (const ExifTag& tag : tags)
        (tag.id < 0x8000 || tag.id == 0x8298 ? main : photo).push_back(tag);
    TiffWriter w(bigEndian);
    w.Out() = bigEndian ? ByteVector{'M', 'M', 0, 42} : ByteVector{'I', 'I', 42, 0};
    // The first directory follows directly after the 8-byte header.
    w.Put(8, 4);
    std::size_t pointerAt = WriteDirectory(w, main, photo.empty() ? 0 : 0x8769);
    if (!photo.empty()) {
        // The photo directory's place is known only once the main one and its values are written.
        // The size must be read before WriteDirectory appends, as that is where the directory will
        // start.
        w.PatchLong(pointerAt, std::uint32_t(w.Out().size()));
        WriteDirectory(w, photo, 0);
    }
    return w.Out();
}

// Inserts the EXIF segment right after the start marker, so jpeg must hold at least 2 bytes.
// Offsets inside the block count from its own start and need no change.
ByteVector WithExif(const ByteVector& jpeg, const std::vector<ExifTag>& tags, bool bigEndian) {
    ByteVector tiff = ExifTiff(tags, bigEndian);
    ByteVector out(jpeg.begin(), jpeg.begin() + 2);  // FF D8
    // The length counts its own 2 bytes, the 6 of the Exif mark and the block. It is stored in 16
    // bits, so the block may have at most 65527 bytes. An empty tag list makes a 14-byte block and
    // length 22.
    const std::size_t length = 2 + 6 + tiff.size();
    out.insert(out.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)});
    out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

ByteVector MakeMpo(const ByteVector& left, const ByteVector& right, bool aligned) {
    auto withApp1 = [](const ByteVector& jpeg) {
        // Byte 3 is the second half of the first marker after FF D8; 0xE1 there means the picture
        // already opens with an APP1 segment.
        return jpeg.size() > 3 && jpeg[3] == 0xE1 ? jpeg : WithExif(jpeg, {});
    };
    ByteVector out = withApp1(left);
    const std::size_t wanted = aligned ? 0 : 2;
    // Zeros go between the pictures until the second starts at a multiple of 4, or 2 past one:
    // 1001 bytes grow to 1004 when aligned, to 1002 otherwise.
    while (out.size() % 4 != wanted)
        out.push_back(0);
    ByteVector second = withApp1(right);
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

ByteVector MakeBmp(const BmpSpec& spec) {
    const std::uint32_t paletteBytes = std::uint32_t(spec.palette.size()) * 4;
    // File header, info header, palette and gap: 54 for no palette and no gap, 1078 for 256
    // colours.
    const std::uint32_t pixelOffset = 14 + 40 + paletteBytes + spec.gapBeforePixels;
    ByteVector out;
    out.insert(out.end(), {'B', 'M'});
    PutLe(out, pixelOffset + std::uint32_t(spec.pixels.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, pixelOffset, 4);
    PutLe(out, 40, 4);
    PutLe(out, std::uint32_t(spec.width), 4);
    // The cast keeps a negative height's bit pattern, which in a BMP marks rows stored top to
    // bottom.
    PutLe(out, std::uint32_t(spec.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, spec.bitCount, 2);
    PutLe(out, spec.compression, 4);
    // Written as the spec gives it, like compression and coloursUsed, without comparing it to the
    // real pixels or palette.
    PutLe(out, spec.imageSize, 4);
    PutLe(out, 2835, 4);  // 72 dots per inch
    PutLe(out, 2835, 4);
    PutLe(out, spec.coloursUsed, 4);
    PutLe(out, 0, 4);
    for (std::uint32_t colour : spec.palette) {
        PutLe(out, colour & 0xFFFFFF, 4);  // blue, green, red, 0 in memory order
    }
    // A reader that takes the pixels straight after the palette, ignoring pixelOffset, picks up
    // these 0xEE bytes.
    out.insert(out.end(), spec.gapBeforePixels, 0xEE);
    out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
    return out;
}

ImagingTestRoot::ImagingTestRoot() {
    EXPECT_EQ(nemar::ImportModelRegistry("K1", "en"), ERROR_SUCCESS);
    m_root.InstallDll(NEMAR_IMAGING_LIBRARY, "libnemar_imaging.so");
    std::filesystem::create_directories(m_root.Path() + "/NAND/Pictures");
    // Needs the registry and library set up above. A failure is recorded without stopping the
    // test, so the destructor checks m_factory for null.
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IImagingFactory, reinterpret_cast<void**>(&m_factory)),
              S_OK);
}

ImagingTestRoot::~ImagingTestRoot() {
    if (m_factory)
        m_factory->Release();
}

std::string ImagingTestRoot::PictureHostPath(const std::string& name) const {
    return m_root.Path() + "/NAND/Pictures/" + name;
}

std::u16string ImagingTestRoot::PictureDevicePath(const std::string& name) {
    return u"\\NAND\\Pictures\\" + Utf8ToUtf16(name);
}

}  // namespace nemar::testing
