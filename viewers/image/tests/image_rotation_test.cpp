// Turns, flips and the EXIF orientations, pixel for pixel on a 2 x 3 picture.
#include "engine_test_root.h"

#include <cstdlib>

namespace {

using namespace engine_test;
using pictora::CPhotoImage;

// The stored picture:  A B
//                      C D
//                      E F
constexpr std::uint32_t A = 0xA, B = 0xB, C = 0xC, D = 0xD, E = 0xE, F = 0xF;
// Turns and mirrors a picture of six different pixels and compares the whole pixel list, so a
// wrong direction or a swapped row shows at once. Hold puts the picture into the object, Load adds
// the metadata and orientation that ApplyExifOrientation needs, and PixelsOf reads the result back
// row by row. The tests also follow the object's size, its angle and the flag that records an
// applied orientation.
const std::vector<std::uint32_t> kStored = {A, B, C, D, E, F};

class RotationTest : public EngineTest {
protected:
    void Load(CPhotoImage& object, UINT orientation) {
        Hold(object, 2, 3, kStored);
        // ApplyExifOrientation acts only on objects that hold their metadata block.
        object.m_properties = static_cast<PropertyItem*>(std::calloc(1, sizeof(PropertyItem)));
        // The count and byte size describe the single zeroed item allocated above, so the three
        // fields agree with each other.
        object.m_propertyCount = 1;
        object.m_propertyBytes = sizeof(PropertyItem);
        object.m_orientation = orientation;
    }
};

TEST_F(RotationTest, OrientationsTurnTheStoredPictureUpright) {
    struct Case {
        UINT orientation;
        UINT width, height;
        // The pixels read row by row at the new width. Orientation 6 is a quarter turn clockwise:
        // the left column A C E, read from the bottom, becomes the top row E C A.
        std::vector<std::uint32_t> upright;
    } cases[] = {
        {1, 2, 3, {A, B, C, D, E, F}}, {2, 2, 3, {B, A, D, C, F, E}},
        {3, 2, 3, {F, E, D, C, B, A}}, {4, 2, 3, {E, F, C, D, A, B}},
        {5, 3, 2, {A, C, E, B, D, F}}, {6, 3, 2, {E, C, A, F, D, B}},
        {7, 3, 2, {F, D, B, E, C, A}}, {8, 3, 2, {B, D, F, A, C, E}},
    };
    for (const Case& c : cases) {
        CPhotoImage object;
        Load(object, c.orientation);
        ASSERT_TRUE(object.ApplyExifOrientation(TRUE)) << c.orientation;
        EXPECT_EQ(object.m_info.Width, c.width) << c.orientation;
        EXPECT_EQ(object.m_info.Height, c.height) << c.orientation;
        EXPECT_EQ(PixelsOf(object), c.upright) << "orientation " << c.orientation;
        // Turning a picture upright does not count as a turn by the user, so the angle stays 0
        // while m_exifApplied remembers the change and lets the FALSE call undo it.
        EXPECT_EQ(object.m_angle, 0) << c.orientation;
        EXPECT_EQ(object.m_exifApplied, 1) << c.orientation;
        ASSERT_TRUE(object.ApplyExifOrientation(TRUE));  // a second apply turns nothing
        EXPECT_EQ(PixelsOf(object), c.upright) << "orientation " << c.orientation;
        ASSERT_TRUE(object.ApplyExifOrientation(FALSE));
        EXPECT_EQ(PixelsOf(object), kStored) << "undo of orientation " << c.orientation;
    }
}

TEST_F(RotationTest, TurnsAddUpAndFlipsLeaveTheAngle) {
    CPhotoImage object;
    Load(object, 1);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(object.Rotate(90));
    EXPECT_EQ(object.m_angle, 0);
    EXPECT_EQ(PixelsOf(object), kStored);
    ASSERT_TRUE(object.Rotate(-90));
    // Angles are kept within one full turn: four times 90 returns to 0, and -90 from there is
    // stored as 270.
    EXPECT_EQ(object.m_angle, 270);
    EXPECT_EQ(object.m_info.Width, 3u);
    ASSERT_TRUE(object.Flip(FALSE, FALSE));
    ASSERT_TRUE(object.Flip(TRUE, FALSE));
    EXPECT_EQ(object.m_angle, 270);
    // The turn by -90 gives B D F over A C E; the horizontal flip reverses each row to F D B over
    // E C A.
    EXPECT_EQ(PixelsOf(object), (std::vector<std::uint32_t>{F, D, B, E, C, A}));
}

TEST_F(RotationTest, WithoutMetadataOrPictureNothingTurns) {
    CPhotoImage object;
    Hold(object, 2, 3, kStored);
    object.m_orientation = 6;
    // Without a metadata block the call succeeds and leaves the pixels alone, even though
    // orientation 6 asks for a turn.
    EXPECT_TRUE(object.ApplyExifOrientation(TRUE));
    EXPECT_EQ(PixelsOf(object), kStored);
    CPhotoImage empty;
    EXPECT_FALSE(empty.ApplyExifOrientation(TRUE));
    EXPECT_FALSE(empty.Rotate(90));
    // A turn by 0 succeeds even on an empty object, while a real turn or flip needs a picture.
    EXPECT_TRUE(empty.Rotate(0));
    EXPECT_FALSE(empty.Flip(TRUE, FALSE));
}

}  // namespace
