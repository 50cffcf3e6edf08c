#include "device/edid_parser.h"
#include "device/edid_reader.h"
#include "edid_writer.h"

#include <gtest/gtest.h>

namespace {

using namespace edid_test;

constexpr int k480p = 1, k720p = 2, k1080p = 9;

struct Reader {
    explicit Reader(std::vector<BYTE> edid, bool opens = true) {
        auto bus = std::make_unique<FakeDisplay>(std::move(edid), opens);
        display = bus.get();
        reader = std::make_unique<EdidReader>(std::move(bus));
        opened = reader->Open();
    }
    FakeDisplay* display;
    std::unique_ptr<EdidReader> reader;
    BOOL opened;
};

HDMIVideoParams Mode(int id, int aspect = 1, int space = 0, int depth = 2, int colorimetry = 0) {
    return HDMIVideoParams{1, id, space, depth, colorimetry, aspect};
}

const HDMIAudioParams kPcmStereo44{0, 0, 1, 2, 1, 0, {0, 0, 2}};

std::vector<BYTE> HdmiTelevision() {
    return Join({BaseBlock({k1080p}, 1),
                 CeaBlock({DataBlock(2, {0x90, 4, 3}),              // 1080p native, 720p, 480p 16:9
                           DataBlock(1, {0x09, 0x07, 0x07}),        // LPCM 2 ch, 32/44.1/48 kHz
                           HdmiVendorBlock({0x10, 0x00, 0x38}),     // deep colour 30/36, 4:4:4
                           DataBlock(4, {0x01, 0x00, 0x00}),
                           DataBlock(7, {0x05, 0x01, 0x01})},       // xvYCC601
                          {k720p}, 3, 0x70)});
}

TEST(EdidReaderTest, DviMonitorAnswersFromTheBaseBlockAlone) {
    Reader r(BaseBlock({k720p}, 0));
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.reader->IsModeSupported(Mode(k720p)));
    EXPECT_TRUE(r.reader->IsModeSupported(Mode(0)));  // the established 640x480 bit
    EXPECT_FALSE(r.reader->IsModeSupported(Mode(k1080p)));
    EXPECT_FALSE(r.reader->AudioModeSupport(kPcmStereo44));
    EXPECT_FALSE(r.reader->HDMIModeSupport());

    ASSERT_TRUE(r.reader->Info(false));
    const DetailedTiming& t = r.reader->Data().baseTimings[0];
    EXPECT_EQ(t.pixelClock, 7425u);
    EXPECT_EQ(t.horizontalActive, 1280u);
    EXPECT_EQ(t.verticalActive, 720u);
    EXPECT_EQ(t.horizontalImageSize, 784u);
    EXPECT_EQ(t.verticalImageSize, 441u);
    EXPECT_EQ(t.verticalSyncOffset, 9u);
    EXPECT_EQ(r.reader->Data().baseTimings[1].pixelClock, 0u);  // the name descriptor
}

TEST(EdidReaderTest, HdmiTelevisionModesAudioAndColour) {
    Reader r(HdmiTelevision());
    EXPECT_TRUE(r.reader->HDMIModeSupport());
    EXPECT_EQ(r.reader->ExtensionCount(), 0);  // reset afterwards: the next query reads afresh

    struct Case {
        HDMIVideoParams mode;
        BOOL expected;
    };
    const Case cases[] = {
        {Mode(k1080p), TRUE},                 // base timing
        {Mode(k720p), TRUE},                  // extension timing and descriptor
        {Mode(k480p, 1), TRUE},               // VIC 3
        {Mode(k480p, 0), FALSE},              // VIC 2 not listed
        {Mode(k1080p, 1, 1), TRUE},           // 4:4:4
        {Mode(k1080p, 1, 2), TRUE},           // 4:2:2
        {Mode(k1080p, 1, 0, 1), TRUE},        // 30 bits
        {Mode(k1080p, 1, 1, 0), TRUE},        // 36 bits in 4:4:4
        {Mode(k1080p, 1, 0, 2, 3), TRUE},     // xvYCC601
        {Mode(k1080p, 1, 0, 2, 4), FALSE},    // xvYCC709 not flagged
        {Mode(24), FALSE},                    // no such resolution id
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.reader->IsModeSupported(c.mode), c.expected)
            << "id " << c.mode.resolutionId << " aspect " << c.mode.aspect << " space "
            << c.mode.colourSpace << " depth " << c.mode.colourDepth;
    }

    EXPECT_TRUE(r.reader->AudioModeSupport(kPcmStereo44));
    HDMIAudioParams sixChannels = kPcmStereo44;
    sixChannels.channels = 6;
    EXPECT_FALSE(r.reader->AudioModeSupport(sixChannels));
    HDMIAudioParams ac3 = kPcmStereo44;
    ac3.formatCode = 2;
    EXPECT_FALSE(r.reader->AudioModeSupport(ac3));

    ASSERT_TRUE(r.reader->Info(false));
    const EDIDData& data = r.reader->Data();
    EXPECT_EQ(data.cea.revision, 3);
    EXPECT_EQ(data.videoDescriptorCount, 3);
    EXPECT_EQ(data.speakerHeader, 0x83);
    EXPECT_EQ(data.vendorPayload[0], 0x03);
    ASSERT_FALSE(data.extensionTimings.empty());
    EXPECT_EQ(data.extensionTimings[0].horizontalActive, 1280u);
}

TEST(EdidReaderTest, BlockMapEdidsAndExtensionLimits) {
    // Four blocks: a block map announcing two CEA blocks, the second one HDMI.
    Reader fourBlocks(Join({BaseBlock({k720p}, 3), BlockMap({0x02, 0x02}),
                            CeaBlock({DataBlock(2, {4})}), CeaBlock({HdmiVendorBlock()})}));
    ASSERT_TRUE(fourBlocks.reader->ReadBlocks());
    EXPECT_EQ(fourBlocks.reader->ExtensionCount(), 3);
    EXPECT_FALSE(fourBlocks.reader->IsCEAExtension(1));
    EXPECT_EQ(fourBlocks.reader->FindHDMIVendorBlock(3), 3 * 128u + 4);
    EXPECT_TRUE(fourBlocks.reader->HDMIModeSupport());

    // Byte 126 says 5 and the map names five blocks: still only three extensions are read.
    Reader tooMany(Join({BaseBlock({k720p}, 5), BlockMap({2, 2, 2, 2, 2}), CeaBlock({}),
                         CeaBlock({}), CeaBlock({}), CeaBlock({}), CeaBlock({})}));
    ASSERT_TRUE(tooMany.reader->ReadBlocks());
    EXPECT_EQ(tooMany.reader->ExtensionCount(), 3);
    EXPECT_EQ(tooMany.display->reads, 4);

    // Two extensions without a block map: the read fails and every query says no.
    Reader noMap(Join({BaseBlock({k720p}, 2), CeaBlock({HdmiVendorBlock()}), CeaBlock({})}));
    EXPECT_FALSE(noMap.reader->ReadBlocks());
    EXPECT_FALSE(noMap.reader->IsModeSupported(Mode(k720p)));
    EXPECT_FALSE(noMap.reader->HDMIModeSupport());
    EXPECT_FALSE(noMap.reader->Info(false));

    // A display that announces an extension it does not deliver.
    Reader truncated(BaseBlock({k720p}, 1));
    EXPECT_FALSE(truncated.reader->ReadBlocks());
    EXPECT_FALSE(truncated.reader->AudioModeSupport(kPcmStereo44));
}

TEST(EdidReaderTest, DataBlockCollectionEdgeCases) {
    // A vendor block with the HDMI OUI but five bytes in all is not HDMI.
    Reader shortVendor(Join({BaseBlock({}, 1), CeaBlock({DataBlock(3, {0x03, 0x0C, 0x00, 0x10})})}));
    EXPECT_FALSE(shortVendor.reader->HDMIModeSupport());

    // A speaker block with a reserved byte set is dropped and the walk goes on; a video block
    // of 25 descriptors keeps them all, and a VIC in the 25th is found.
    std::vector<BYTE> svds(24, 1);
    svds.push_back(19);  // 720p 50 Hz
    Reader r(Join({BaseBlock({}, 1),
                   CeaBlock({DataBlock(4, {0x01, 0x02, 0x00}), DataBlock(2, svds)})}));
    ASSERT_TRUE(r.reader->Info(false));
    EXPECT_EQ(r.reader->Data().speakerHeader, 0);
    EXPECT_EQ(r.reader->Data().videoDescriptorCount, 25);
    EXPECT_EQ(r.reader->Data().videoDescriptors[24], 19);
    EXPECT_TRUE(r.reader->IsModeSupported(Mode(11)));
}

TEST(EdidParserTest, HostileBlocksStayInsideTheirBytes) {
    // Exactly 128 bytes on the heap, so a read past the block is caught by the sanitizer.
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, BYTE>> bytes;
    };
    const Case cases[] = {
        {"data block running past the end", {{2, 127}, {4, 0x60 | 31}, {36, 0x7F}, {100, 0x5F}}},
        {"timing offset beyond the block", {{2, 0xFF}, {4, 0x41}}},
        {"vendor header at the last byte", {{2, 127}, {4, 0x7A}, {126, 0x7F}}},
        {"all ones", {}},
    };
    for (const Case& c : cases) {
        auto block = std::make_unique<BYTE[]>(128);
        std::memset(block.get(), c.bytes.empty() ? 0xFF : 0, 128);
        block[0] = 0x02;
        block[1] = 3;
        for (auto [at, value] : c.bytes) block[at] = value;
        EDIDData data{};
        edid::ParseExtension(block.get(), &data, true);
        EXPECT_EQ(edid::FindHdmiVendorBlock(block.get()), 0u) << c.what;
        EXPECT_LE(edid::CountExtensions(block.get()), 127) << c.what;
    }
}

TEST(EdidReaderTest, ChannelIsUseCounted) {
    Reader r(BaseBlock({}, 0));
    EXPECT_TRUE(r.reader->OpenDDC());   // a second open only counts
    r.reader->Close();
    EXPECT_EQ(r.display->closes, 0);
    r.reader->Close();
    EXPECT_EQ(r.display->closes, 1);
    BYTE buffer[128];
    EXPECT_FALSE(r.reader->ReadBlock(0, buffer));  // closed channel

    Reader absent(BaseBlock({}, 0), /*opens=*/false);
    EXPECT_FALSE(absent.opened);
    EXPECT_FALSE(absent.reader->Info(false));
}

}  // namespace
