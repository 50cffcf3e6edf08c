// Pictures for tests (folder: platform/testing): files made with ImageMagick at test time, and
// writers of our own for what ImageMagick does not make on purpose: EXIF blocks with chosen
// tags, MPO stereo files (views at aligned offsets or not), palette BMPs with hostile fields
// and DNG files. And a device root in which the imaging factory is registered.
#pragma once

#include <nemar/testing/com_test_root.h>

#include <imagingapi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nemar::testing {

using ByteVector = std::vector<std::uint8_t>;

// `convert arguments... hostPath`; false when ImageMagick fails (its messages go to stderr).
bool MakeWithImageMagick(const std::vector<std::string>& arguments, const std::string& hostPath);
// A JPEG of ImageMagick's making: a left-to-right gradient over a top-to-bottom one at quality
// 92, no metadata of its own.
ByteVector MakeJpeg(int width, int height);

ByteVector ReadBytes(const std::string& hostPath);
bool WriteBytes(const std::string& hostPath, const ByteVector& bytes);

// One tag of an EXIF block; the value's bytes are given little-endian and written in the
// block's byte order.
struct ExifTag {
    std::uint16_t id;
    std::uint16_t type;  // PropertyTagType*
    std::uint32_t count;
    ByteVector value;

    static ExifTag Short(std::uint16_t id, std::uint16_t value);
    static ExifTag Long(std::uint16_t id, std::uint32_t value);
    static ExifTag Rational(std::uint16_t id, std::int32_t numerator, std::int32_t denominator,
                            bool isSigned = false);
    static ExifTag Ascii(std::uint16_t id, const std::string& text);
    static ExifTag Undefined(std::uint16_t id, const ByteVector& bytes);
};

// The TIFF structure of an EXIF block: tags below 0x8000 and 0x8298 (the rights notice) in
// IFD0, the others in an EXIF sub-directory that IFD0 points to.
ByteVector ExifTiff(const std::vector<ExifTag>& tags, bool bigEndian = false);
// The JPEG with an APP1 "Exif" segment holding those tags right after its start marker.
ByteVector WithExif(const ByteVector& jpeg, const std::vector<ExifTag>& tags,
                    bool bigEndian = false);

// Two JPEGs as one MPO file. Each view starts FF D8 FF E1 (an APP1 is put in when the JPEG
// has none). aligned: the second view starts at a multiple of 4 (padding after the first);
// otherwise at an offset of 4n + 2.
ByteVector MakeMpo(const ByteVector& left, const ByteVector& right, bool aligned);

// A BMP file with a 40-byte header, as written here field by field.
struct BmpSpec {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;        // 0: none named
    std::vector<std::uint32_t> palette;   // 0x00RRGGBB, written as blue, green, red, 0
    ByteVector pixels;                     // row data (or RLE codes) as stored
    std::uint32_t imageSize = 0;           // the header's field, 0 when not given
    std::uint32_t gapBeforePixels = 0;     // bytes between palette and pixels
};
ByteVector MakeBmp(const BmpSpec& spec);

// A DNG over libtiff: a 64 x 48 raw mosaic with a red 160 x 120 preview in the main
// directory, JPEG-compressed or plain 8-bit RGB, or the mosaic alone without a preview.
enum class DngPreview { Jpeg, Rgb, None };
bool WriteDng(const std::string& hostPath, DngPreview preview);

// A device root with the K1 model's registry and \Windows\libnemar_imaging.so, COM
// initialised. Pictures go to \NAND\Pictures.
class ImagingTestRoot {
public:
    ImagingTestRoot();
    const std::string& Path() const { return m_root.Path(); }
    std::string PictureHostPath(const std::string& name) const;
    static std::u16string PictureDevicePath(const std::string& name);
    // The factory, created through the registry as a program creates it; null on failure.
    IImagingFactory* Factory() const { return m_factory; }
    ~ImagingTestRoot();

private:
    ComTestRoot m_root;
    IImagingFactory* m_factory = nullptr;
};

}  // namespace nemar::testing
