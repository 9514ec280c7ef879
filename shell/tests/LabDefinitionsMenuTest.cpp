// The laboratory's analyser screen from the started program's menu: a new
// analyser saved from the new-record row, a heading refused as a type.
#include "DefinitionsFixture.h"
#include "lab/definitions/LabCihazTanimlama.h"

using mexor_test::TestHost;
using shell_site::Site;

namespace {
class LabMenu : public shell_site::DefinitionsTest {};

TEST_F(LabMenu, TheAnalyserScreenFromTheMenuSavesANewAnalyser) {
    std::vector<CString> listed;
    host.OnModal<CLabCihazTanimlama>([&](CLabCihazTanimlama& d) {
        d.m_List.SetItemState(d.m_List.GetItemCount() - 1, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::SetText(d, IDC_LCT_CIHAZ_ADI, "Yedek Cihaz");
        TestHost::Choose(d, IDC_LCT_CIHAZ_TIPI, 0);  // a heading
        TestHost::Press(d, IDOK);
        TestHost::Choose(d, IDC_LCT_CIHAZ_TIPI, 13);
        TestHost::Press(d, IDOK);
        for (int r = 0; r < d.m_List.GetItemCount(); ++r) listed.push_back(d.m_List.GetItemText(r, 1));
        TestHost::Press(d, IDCANCEL);
    });
    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Laboratuar", "Cihaz Ayarları"));
    TestHost::Pump();
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Cihaz Adını Giriniz"});
    EXPECT_EQ(listed, (std::vector<CString>{"Yedek Cihaz", "<<  Yeni Kayıt  >>"}));
    EXPECT_EQ(Site::Column("SELECT CIHAZ_ADI + '|' + CAST(CIHAZ_TIP AS VARCHAR(10)) + '|' + CIHAZ_TIP_ADI FROM CIHAZLAR"),
              std::vector<CString>{"Yedek Cihaz|1|Diğer"});
}
}  // namespace
