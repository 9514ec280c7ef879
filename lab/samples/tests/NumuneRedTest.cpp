// Sample rejection: the visit's tubes offered, rejections recorded and
// listed for that visit and unit only, deleted on a Yes.
#include "ResultFormSite.h"
#include "lab/samples/LabNumuneRedYeni.h"

using namespace result_forms;

namespace {
class NumuneRed : public ResultFormSite {
protected:
    void OpenRed(int formId, const char* unit, std::function<void(CLabNumuneRedYeni&)> act) {
        bool ran = false;
        host.OnModal<CLabNumuneRedYeni>([&](CLabNumuneRedYeni& d) {
            ran = true;
            act(d);
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        CLabNumuneRedYeni dialog;
        dialog.FORM_ID = formId;
        dialog.BIRIM_KOD = unit;
        dialog.DoModal();
        EXPECT_TRUE(ran);
    }
};

TEST(NumuneRedClass, CarriesItsRunTimeClass) {
    EXPECT_STREQ(RUNTIME_CLASS(CLabNumuneRedYeni)->m_lpszClassName, "CLabNumuneRedYeni");
}

// One tube of the visit is chosen at once; "Kaydet" twice records two rows
// with the user, keeps the inputs and the dialog; another unit's visit of the
// same number never shows; the samples are not touched.
TEST_F(NumuneRed, OneTubeIsChosenTwoSavesGiveTwoRowsOfThisVisitOnly) {
    AddSample({901, kOtoTube});
    Run("INSERT INTO LAB_NUMUNE_RED (TUP_ID, BIRIM_KOD, FORM_ID, RED_NEDENI, USERNAME) VALUES (2, '013', " + Num(file) +
        ", 'başka birim', 'X')");
    const CString reason = "Hemolizli 'örnek' %_[ " + CString('ğ', 478);
    OpenRed(file, "012", [&](CLabNumuneRedYeni& d) {
        EXPECT_EQ(Caption(d), "Numune Red");
        EXPECT_EQ(d.m_cmbTup.GetCurSel(), 0);
        EXPECT_EQ(d.m_List.GetItemCount(), 0);
        TestHost::SetText(d, IDC_LNR_NEDEN, "");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts().back(), "Red Nedenini Belirtiniz");
        TestHost::SetText(d, IDC_LNR_NEDEN, reason);
        TestHost::Press(d, IDOK);
        TestHost::KeyPress(VK_RETURN);
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(Texts(d, IDC_LNR_LISTE, "RED_NEDENI"), (Strings{reason, reason}));
        EXPECT_EQ(Texts(d, IDC_LNR_LISTE, "ADI"), (Strings{"SERUM", "SERUM"}));
        EXPECT_EQ(Texts(d, IDC_LNR_LISTE, "USERNAME"), (Strings{"ADMIN", "ADMIN"}));
        EXPECT_EQ(TextOf(d.GetDlgItem(IDC_LNR_NEDEN)), reason);
        EXPECT_EQ(d.m_cmbTup.GetCurSel(), 0);
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabNumuneRedYeni.png").c_str()));
    });
    EXPECT_EQ(Count("LAB_NUMUNE_RED WHERE BIRIM_KOD = '012' AND RED_NEDENI = " + SqlText(reason)), 2);
    EXPECT_EQ(Count("LAB_ORNEKLERI WHERE ONAY_TARIH IS NULL AND TESLIM_TARIH IS NOT NULL"), 1);
    EXPECT_TRUE(host.Unexpected().empty());
}

// Two tubes: none chosen until the user chooses, listed by name, the same
// kind twice; "Sil" with No keeps the row, with Yes removes it.
TEST_F(NumuneRed, NoTubeChosenIsRefusedAndSilAsksFirst) {
    AddSample({902, kOtoTube});
    AddSample({903, kHemogramTube});
    AddSample({904, kOtoTube});
    OpenRed(file, "012", [&](CLabNumuneRedYeni& d) {
        EXPECT_EQ(d.m_cmbTup.GetCurSel(), -1);
        ASSERT_EQ(d.m_cmbTup.GetCount(), 3);
        CString first, last;
        d.m_cmbTup.GetLBText(0, first);
        d.m_cmbTup.GetLBText(2, last);
        EXPECT_EQ(first, "EDTA");
        EXPECT_EQ(last, "SERUM");
        TestHost::SetText(d, IDC_LNR_NEDEN, "pıhtılı");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts().back(), "Numune Belirtiniz");
        TestHost::Choose(d, IDC_LNR_TUP, 0);
        TestHost::Press(d, IDOK);
        ASSERT_EQ(d.m_List.GetItemCount(), 1);
        const size_t boxes = host.BoxTexts().size();
        TestHost::Press(d, IDC_LNR_SIL);
        EXPECT_EQ(host.BoxTexts().size(), boxes) << "no row chosen: nothing asked";
        ClickRow(d, IDC_LNR_LISTE, 0);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LNR_SIL);
        EXPECT_EQ(host.BoxTexts().back(), "Silmek İstediğinizden Emin misiniz");
        EXPECT_EQ(d.m_List.GetItemCount(), 1);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LNR_SIL);
        EXPECT_EQ(d.m_List.GetItemCount(), 0);
    });
    EXPECT_EQ(Count("LAB_NUMUNE_RED"), 0);
}
}  // namespace
