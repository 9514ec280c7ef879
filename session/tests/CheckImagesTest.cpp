// VelkorDll's check-box pictures, reached through the loaded library's
// GetMember as every deliverable reaches them.
#include "data/DllVelkor.h"
#include "platform/afx/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/system/System.h"
#include <gtest/gtest.h>

namespace {
const COLORREF kGround = RGB(0, 128, 0);
const COLORREF kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128), kBlack = RGB(0, 0, 0);

class CheckImages : public ::testing::Test {
protected:
    void SetUp() override {
        mexor_msgbox::SetScripted(true);
        mexor_msgbox::Clear();
        ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    }
    void TearDown() override { mexor_msgbox::SetScripted(false); }
};

TEST_F(CheckImages, BothListsHoldTheThreePicturesWithRedTransparent) {
    auto* list = static_cast<CImageList*>(CDllVelkor::GetMember("CheckImageList"));
    auto* onay = static_cast<CImageList*>(CDllVelkor::GetMember("CheckImageListOnay"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(onay, nullptr);
    EXPECT_NE(list, onay);
    EXPECT_EQ(CDllVelkor::GetMember("CheckImageList"), list);  // the same list every time
    EXPECT_TRUE(mexor_msgbox::Texts().empty());

    for (CImageList* images : {list, onay}) {
        ASSERT_EQ(images->GetImageCount(), 3);
        int cx = 0, cy = 0;
        ASSERT_TRUE(images->GetImageSize(cx, cy));
        EXPECT_EQ(cx, 16);
        EXPECT_EQ(cy, 16);
        CDC dc;
        CBitmap ground;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(ground.CreateCompatibleBitmap(&dc, 48, 16));
        dc.SelectObject(&ground);
        dc.FillSolidRect(0, 0, 48, 16, kGround);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(images->Draw(&dc, i, CPoint(16 * i, 0), ILD_TRANSPARENT));
        int red = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 48; ++x) red += dc.GetPixel(x, y) == RGB(255, 0, 0);
        EXPECT_EQ(red, 0);
        struct Case { int picture, x, y; COLORREF expected; } cases[] = {
            // outside the box the ground shows through
            {0, 0, 0, kGround}, {1, 15, 15, kGround}, {2, 0, 8, kGround},
            // the box's frame and inside
            {0, 1, 2, kGrey}, {1, 13, 14, kGrey}, {2, 7, 2, kGrey}, {0, 7, 8, kWhite}, {0, 5, 10, kWhite},
            // ticked: the mark; the "-1" state: a grey square
            {1, 5, 10, kBlack}, {1, 10, 5, kBlack}, {1, 4, 5, kWhite}, {2, 7, 8, kGrey}, {2, 12, 12, kWhite},
        };
        for (const Case& c : cases)
            EXPECT_EQ(dc.GetPixel(16 * c.picture + c.x, c.y), c.expected) << c.picture << ": " << c.x << "," << c.y;
    }
}

TEST_F(CheckImages, OtherNamesAreReportedAndGiveNothing) {
    for (const char* name : {"checkimagelist", "CheckImageList ", "Yok"}) {
        mexor_msgbox::Clear();
        EXPECT_EQ(CDllVelkor::GetMember(name), nullptr) << name;
        CString expected;
        expected.Format("GetMember(%s) Bulunamadı", name);
        EXPECT_EQ(mexor_msgbox::Texts(), std::vector<CString>{expected});
    }
}
}  // namespace
