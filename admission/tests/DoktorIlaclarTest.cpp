// The drug picker: finding a drug by its first letters, each pick written to
// the examination line, the patient's last drugs and the doctor's favourites.
#include "ExaminationSite.h"

using namespace admission_site;
using mexor_test::TestHost;

namespace {
class DrugPicker : public ExaminationSite {
protected:
    static CDoktorIlaclar& Open(CDoktorHastaIlkIslem& page) {
        TestHost::Press(page, IDC_DHI_ILAC_EKLE);
        TestHost::Pump();
        CDoktorIlaclar* picker = IlacPicker();
        EXPECT_NE(picker, nullptr);
        return *picker;
    }
    static void ChooseTab(CDoktorIlaclar& p, int tab) {
        CRect r;
        ASSERT_TRUE(p.m_Tab.GetItemRect(tab, &r));
        TestHost::Click(p.m_Tab, r.CenterPoint());
        TestHost::Pump();
        ASSERT_EQ(p.m_Tab.GetCurSel(), tab);
    }
    static std::string SelectedName(CFListCtrl& list) {
        const int row = list.GetSelectedItem();
        CString name;
        if (row >= 0) list.GetItemValue(row, CString("ILAC_ADI"), name);
        return name.GetString();
    }
    // A drug given on a line.
    void Given(const LineKey& k, const char* drug, const char* unit = "012") {
        CString sql;
        sql.Format("INSERT INTO DOKTOR_ILACLAR (FORM_ID, ITEM_ID, ILAC_ID, BIRIM_KOD, DOZAS) VALUES (%d, %d, %d, '%s', '1x1')",
                   k.formId, k.itemId, drugs.at(drug), unit);
        Run(sql);
    }
};

// The first letters select the first drug in name order that begins with
// them; Down and Up walk the list from the search text, within its ends.
TEST_F(DrugPicker, TypingFindsAndTheArrowsWalk) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorIlaclar& p = Open(page);
        EXPECT_EQ(Column(p.m_lstTum, "ILAC_ADI"), (std::vector<std::string>{"ABACAVİR", "ABDOMİNAL JEL", "ASPİRİN 100 MG",
                                                                             "BETADİN", "MAJEZİK", "PAROL 500 MG"}));
        EXPECT_EQ(CWnd::GetFocus(), p.GetDlgItem(IDC_DIL_ARAMA));
        struct Step {
            const char* typed;  // null: a key
            int key;
            const char* selected;
        };
        const Step steps[] = {
            {"ab", 0, "ABACAVİR"},      {"abd", 0, "ABDOMİNAL JEL"}, {"as", 0, "ASPİRİN 100 MG"},
            {nullptr, VK_DOWN, "BETADİN"}, {nullptr, VK_DOWN, "MAJEZİK"}, {nullptr, VK_DOWN, "PAROL 500 MG"},
            {nullptr, VK_DOWN, "PAROL 500 MG"}, {nullptr, VK_UP, "MAJEZİK"}, {"a", 0, "ABACAVİR"},
            {nullptr, VK_UP, "ABACAVİR"}, {"M", 0, "MAJEZİK"},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.typed ? s.typed : s.key == VK_DOWN ? "Down" : "Up");
            if (s.typed) {
                TestHost::SetText(p, IDC_DIL_ARAMA, s.typed);
            } else {
                p.GetDlgItem(IDC_DIL_ARAMA)->SetFocus();
                TestHost::KeyPress(s.key);
            }
            TestHost::Pump();
            EXPECT_EQ(SelectedName(p.m_lstTum), s.selected);
            EXPECT_EQ(CWnd::GetFocus(), p.GetDlgItem(IDC_DIL_ARAMA)) << "the focus stays in the search text";
        }
        SavePicture(p, "DoktorIlaclar.png");
    });
}

// "&Seç" writes the drug to the line with an empty dosage and appends it to
// the page's list; the picker stays for the next, with an empty search text.
// The same drug twice gives two rows. "&Çık" and the close box hide it.
TEST_F(DrugPicker, EachPickIsWrittenAndTheWindowStays) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorIlaclar& p = Open(page);
        Select(p.m_lstTum, -1);
        TestHost::Press(p, IDOK);
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Lütfen İlaç Seçiniz"}));
        TestHost::SetText(p, IDC_DIL_ARAMA, "maj");
        TestHost::Press(p, IDOK);
        EXPECT_TRUE(p.IsWindowVisible());
        EXPECT_EQ(TextOf(p, IDC_DIL_ARAMA), "");
        EXPECT_EQ(CWnd::GetFocus(), p.GetDlgItem(IDC_DIL_ARAMA));
        // the second pick of the same drug by a double click
        Select(p.m_lstTum, 4);
        CRect cell;
        p.m_lstTum.GetItemRect(4, &cell, LVIR_BOUNDS);
        TestHost::DoubleClick(p.m_lstTum, cell.CenterPoint());
        TestHost::Pump();
        EXPECT_EQ(Column(page.m_lstIlaclar, "ILAC_ADI"), (std::vector<std::string>{"MAJEZİK", "MAJEZİK"}));
        EXPECT_EQ(Column(page.m_lstIlaclar, "DOZAS"), (std::vector<std::string>{"", ""}));
        TestHost::Press(p, IDCANCEL);
        EXPECT_FALSE(p.IsWindowVisible());
        Open(page);
        EXPECT_TRUE(p.IsWindowVisible());
        p.SendMessage(WM_CLOSE);
        EXPECT_FALSE(p.IsWindowVisible());
        EXPECT_EQ(IlacPicker(), &p);
        Open(page);  // shown as the screen closes
    });
    // it outlives the screen, out of sight and without the page that is gone
    ASSERT_NE(IlacPicker(), nullptr);
    EXPECT_FALSE(IlacPicker()->IsWindowVisible());
    EXPECT_EQ(IlacPicker()->m_pPage, nullptr);
    CString sql;
    sql.Format("DOKTOR_ILACLAR WHERE FORM_ID = %d AND ITEM_ID = %d AND BIRIM_KOD = '012' AND ILAC_ID = %d AND DOZAS = ''",
               k.formId, k.itemId, drugs.at("MAJEZİK"));
    EXPECT_EQ(Count(sql), 2);
    // loaded again with the line
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) { EXPECT_EQ(page.m_lstIlaclar.GetItemCount(), 2); });
}

// "En Son Kullandığı İlaçlar": the patient's five latest drugs of his other
// lines, the latest line first, never the current line's, never another
// unit's file; another line reads them again.
TEST_F(DrugPicker, TheLastDrugsAreThePatientsOtherLines) {
    std::vector<LineKey> old;
    for (const char* at : {"2026-02-01 09:00:00", "2026-02-02 09:00:00", "2026-02-03 09:00:00", "2026-02-04 09:00:00"})
        old.push_back(AddLine(Line().Patient(501).At(at).Given()));
    Given(old[0], "PAROL 500 MG");
    Given(old[1], "ABACAVİR");
    Given(old[1], "BETADİN");
    Given(old[2], "ASPİRİN 100 MG");
    Given(old[3], "ABDOMİNAL JEL");
    Given(old[3], "MAJEZİK");
    const LineKey today = AddLine(Line().Patient(501).No(5).Given());
    Given(today, "PAROL 500 MG");
    // another unit's line under the number of one of this patient's files
    Given({old[0].formId, 99999}, "BETADİN", "013");
    const LineKey stranger = AddLine(Line().Patient(502).No(6).Given());
    Examine(today, [&](CDoktorForm& d, CDoktorHastaIlkIslem& page) {
        CDoktorIlaclar& p = Open(page);
        ChooseTab(p, CDoktorIlaclar::TAB_SON);
        EXPECT_TRUE(p.m_lstSon.IsWindowVisible());
        EXPECT_FALSE(p.m_lstTum.IsWindowVisible());
        EXPECT_TRUE(p.GetDlgItem(IDC_DIL_SIK_EKLE)->IsWindowVisible());
        EXPECT_EQ(Column(p.m_lstSon, "ILAC_ADI"),
                  (std::vector<std::string>{"ABDOMİNAL JEL", "MAJEZİK", "ASPİRİN 100 MG", "ABACAVİR", "BETADİN"}));
        EXPECT_EQ(Column(p.m_lstSon, "DOZAS"), (std::vector<std::string>(5, "1x1")));
        TestHost::SetText(p, IDC_DIL_ARAMA, "as");
        EXPECT_EQ(SelectedName(p.m_lstSon), "ASPİRİN 100 MG");

        // the next patient's line; the page left and shown again before the picker opens
        TestHost::Press(p, IDCANCEL);
        d.m_Tab.SelectTab(0);
        SelectLine(d, stranger);
        d.m_Tab.SelectTab(1);
        d.m_Tab.SelectTab(0);
        d.m_Tab.SelectTab(1);
        EXPECT_EQ(page.m_bNewLine, 0);
        Open(page);
        EXPECT_EQ(p.m_lstSon.GetItemCount(), 0) << "nothing of the last patient";
    });
}

// Favourites: added from the catalogue, once; removed on their tab; another
// doctor's screen shows his own.
TEST_F(DrugPicker, FavouritesFollowTheDoctor) {
    Run("INSERT INTO DOKTOR_ILAC_USER (DOKTOR_ID, ILAC_ID) VALUES (" + Num(other) + ", " + Num(drugs.at("BETADİN")) + ")");
    const LineKey k = AddLine(Line().Patient(501).Given());
    host.OnModal(kErrorWindow, [](CDialog& e) { e.EndDialog(IDOK); });
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorIlaclar& p = Open(page);
        EXPECT_EQ(p.m_lstSik.GetItemCount(), 0);
        for (const char* drug : {"PAROL 500 MG", "ABACAVİR", "PAROL 500 MG"}) {
            TestHost::SetText(p, IDC_DIL_ARAMA, drug);
            TestHost::Press(p, IDC_DIL_SIK_EKLE);
        }
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Seçtiğiniz İlaçı Zaten Eklemişsiniz"}));
        ChooseTab(p, CDoktorIlaclar::TAB_SIK);
        EXPECT_EQ(TextOf(p, IDC_DIL_ARAMA), "");
        EXPECT_FALSE(p.GetDlgItem(IDC_DIL_SIK_EKLE)->IsWindowVisible());
        EXPECT_TRUE(p.GetDlgItem(IDC_DIL_SIK_CIKART)->IsWindowVisible());
        EXPECT_EQ(Column(p.m_lstSik, "ILAC_ADI"), (std::vector<std::string>{"ABACAVİR", "PAROL 500 MG"}));
        Select(p.m_lstSik, -1);
        TestHost::Press(p, IDC_DIL_SIK_CIKART);
        EXPECT_EQ(host.BoxTexts().back(), "Lütfen İlaç Seçiniz");
        Select(p.m_lstSik, 0);
        TestHost::Press(p, IDC_DIL_SIK_CIKART);
        EXPECT_EQ(Column(p.m_lstSik, "ILAC_ADI"), (std::vector<std::string>{"PAROL 500 MG"}));
        // a pick from the favourites
        Select(p.m_lstSik, 0);
        TestHost::Press(p, IDOK);
        EXPECT_EQ(Column(page.m_lstIlaclar, "ILAC_ADI"), (std::vector<std::string>{"PAROL 500 MG"}));
    });
    EXPECT_EQ(Count("DOKTOR_ILAC_USER WHERE DOKTOR_ID = " + Num(doctor)), 1);

    Run("UPDATE PERSONEL SET USERNAME = NULL");
    Run("UPDATE PERSONEL SET USERNAME = 'ADMIN' WHERE PERSONEL_ID = " + Num(other));
    const LineKey theirs = AddLine(Line().Patient(501).Doctor(other).Given());
    Examine(theirs, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorIlaclar& p = Open(page);
        EXPECT_EQ(p.m_nDoktorId, other);
        EXPECT_EQ(Column(p.m_lstSik, "ILAC_ADI"), (std::vector<std::string>{"BETADİN"}));
    });
}
}  // namespace
