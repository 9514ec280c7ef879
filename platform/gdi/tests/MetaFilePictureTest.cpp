// Pictures from enhanced-metafile files: read by path, their header's bounds
// and frame, drawn into any rectangle; files that are no such picture give none.
#include "GdiFixture.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/TempRoot.h"
#include <fstream>

namespace {
class MetaFilePicture : public GdiTest {
protected:
    std::string Write(const char* name) {
        const int bounds[4] = {0, 0, 99, 49}, frame[4] = {0, 0, 2000, 1000}, box[4] = {0, 0, 100, 50};
        const std::string path = temp.Path() + "/" + name;
        EXPECT_TRUE(mexor_test::WriteTestMetaFile(path, bounds, frame, RGB(200, 0, 0), box));
        return path;
    }
    mexor_test::TempRoot temp{"mexor-emf"};
};

TEST_F(MetaFilePicture, ReadsTheHeaderAndFillsTheRectangleItIsPlayedInto) {
    HENHMETAFILE picture = GetEnhMetaFile(Write("kutu.emf").c_str());
    ASSERT_NE(picture, nullptr);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(picture, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.rclBounds.right, 99);
    EXPECT_EQ(header.rclFrame.right, 2000);
    EXPECT_EQ(header.rclFrame.bottom, 1000);
    CRect into(20, 10, 120, 60);
    ASSERT_TRUE(PlayEnhMetaFile(dc.GetSafeHdc(), picture, &into));
    const CRect ink = Ink();
    EXPECT_NEAR(ink.left, 20, 2);
    EXPECT_NEAR(ink.right, 120, 2);
    EXPECT_NEAR(ink.bottom, 60, 2);
    EXPECT_EQ(dc.GetPixel(70, 35), RGB(200, 0, 0));
    EXPECT_TRUE(DeleteEnhMetaFile(picture));
}

TEST_F(MetaFilePicture, AMissingTruncatedOrForeignFileIsNoPicture) {
    const std::string good = Write("iyi.emf");
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bos.emf", ""},
        {"kisa.emf", bytes.substr(0, 60)},
        {"png.emf", "\x89PNG\r\n\x1a\n" + std::string(200, 'x')},
        {"imzasiz.emf", bytes.substr(0, 40) + "XXXX" + bytes.substr(44)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp.Path() + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(GetEnhMetaFile(path.c_str()), nullptr);
    }
    EXPECT_EQ(GetEnhMetaFile((temp.Path() + "/yok.emf").c_str()), nullptr);
    EXPECT_EQ(GetEnhMetaFile(nullptr), nullptr);
}
}  // namespace
