// The diagnosis picker: the whole code tree, the choice that goes to the
// examination line, the doctor's favourites and the search by name.
#include "ExaminationSite.h"
#include "admission/DoktorTaniEk.h"
#include <algorithm>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
class DiagnosisPicker : public ExaminationSite {
protected:
    // The picker as the examination page opens it: "Ekle" with no code.
    static CDoktorTaniKodlari& Open(CDoktorHastaIlkIslem& page) {
        page.SetDlgItemText(IDC_DHI_TANI_KODU, "");
        TestHost::Press(page, IDC_DHI_TANI_EKLE);
        CDoktorTaniKodlari* picker = TaniPicker();
        EXPECT_NE(picker, nullptr);
        return *picker;
    }
    // A tab chosen as the user clicks it.
    static void ChooseTab(CDoktorTaniKodlari& p, int tab) {
        CRect r;
        ASSERT_TRUE(p.m_Tab.GetItemRect(tab, &r));
        TestHost::Click(p.m_Tab, r.CenterPoint());
        TestHost::Pump();
        ASSERT_EQ(p.m_Tab.GetCurSel(), tab);
    }
    void SelectCode(CDoktorTaniKodlari& p, CTreeCtrl& tree, const char* kod) {
        HTREEITEM item = FindItem(tree, ids.at(kod));
        ASSERT_NE(item, nullptr) << kod;
        tree.SelectItem(item);
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    void StartingSet(const char* kind, std::initializer_list<const char*> codes) {
        for (const char* kod : codes) {
            CString sql;
            sql.Format("INSERT INTO TESHIS_SIKKULLANILAN (TESHIS_ID, DOKTOR) VALUES (%d, '%s')", ids.at(kod), kind);
            Run(sql);
        }
    }
};

// Chapters at the root; each block under its chapter, each category under
// the deepest range that holds it, each code under its category; a category
// without a block of its own goes under its chapter.
TEST_F(DiagnosisPicker, TheFullTreeNestsBlocksCategoriesAndCodes) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorTaniKodlari& p = Open(page);
        EXPECT_EQ(TreeLines(p.m_treeTum), (std::vector<std::string>{
                                              "A00-B99  Enfeksiyon Hastalıkları",
                                              "  A00-A09  Bağırsak Enfeksiyonları",
                                              "    A00  Kolera",
                                              "      A00.0  Kolera, klasik",
                                              "    A01  Tifo ve paratifo",
                                              "      A01.0  Tifo",
                                              "      A01.1  Paratifo A",
                                              "  A15-A19  Tüberküloz",
                                              "    A15  Solunum tüberkülozu",
                                              "      A15.0  Akciğer tüberkülozu",
                                              "  A80  Çocuk felci",
                                              "    A80.9  ÇOCUK FELCİ, AKUT",
                                              "J00-J99  Solunum Sistemi Hastalıkları",
                                              "  J00-J06  Üst Solunum Yolu Enfeksiyonları",
                                              "    J06  Akut üst solunum yolu enfeksiyonları",
                                              "      J06.0  Akut larenjofarenjit",
                                              "      J06.9  Akut üst solunum yolu enfeksiyonu",
                                          }));
        EXPECT_EQ((int)p.m_treeTum.GetItemData(FindItem(p.m_treeTum, ids.at("A01.0"))), ids.at("A01.0"));
        // the picker's window on its own, first tab shown
        CString caption;
        p.GetWindowText(caption);
        EXPECT_EQ(caption, "Tanı Kodları");
        EXPECT_TRUE(p.IsWindowVisible());
        EXPECT_TRUE(p.m_treeTum.IsWindowVisible());
        EXPECT_FALSE(p.m_treeSik.IsWindowVisible());
        EXPECT_FALSE(p.GetDlgItem(IDC_DTK_SIK_CIKART)->IsWindowVisible());
        EXPECT_EQ(Column(p.m_lstHastalik, "HASTALIK_ADI"), (std::vector<std::string>{"GRİP", "TİFO"}));
        for (const char* kod : {"A00-B99", "A00-A09", "A01"}) p.m_treeTum.Expand(FindItem(p.m_treeTum, ids.at(kod)), TVE_EXPAND);
        SelectCode(p, p.m_treeTum, "A01.0");
        SavePicture(p, "DoktorTaniKodlari.png");
    });
}

// "S&eç": nothing chosen or a chapter, block or category is refused and the
// picker stays; a code goes to the line and the picker hides. A disease's
// codes are chosen by a double click. A notifiable disease's notice
// cancelled brings the picker back, with nothing added.
TEST_F(DiagnosisPicker, AChoiceGoesToTheLineAndHidesThePicker) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    host.OnModal<CDoktorTaniEk>([](CDoktorTaniEk& e) { TestHost::Press(e, IDCANCEL); });
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorTaniKodlari& p = Open(page);
        TestHost::Press(p, IDOK);
        for (const char* group : {"A00-B99", "A00-A09", "A01"}) {
            SelectCode(p, p.m_treeTum, group);
            TestHost::Press(p, IDOK);
        }
        EXPECT_TRUE(p.IsWindowVisible());
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Tanı Seçiniz", "Lütfen Alt Tanılardan Birini Seçiniz",
                                                         "Lütfen Alt Tanılardan Birini Seçiniz",
                                                         "Lütfen Alt Tanılardan Birini Seçiniz"}));
        SelectCode(p, p.m_treeTum, "A00.0");
        TestHost::Press(p, IDOK);
        EXPECT_FALSE(p.IsWindowVisible());
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"A00.0"}));

        // a disease's codes
        Open(page);
        ChooseTab(p, CDoktorTaniKodlari::TAB_HASTALIK);
        EXPECT_TRUE(p.m_lstHastalik.IsWindowVisible());
        EXPECT_TRUE(p.m_lstHastalikTani.IsWindowVisible());
        EXPECT_FALSE(p.m_treeTum.IsWindowVisible());
        TestHost::Press(p, IDOK);
        EXPECT_EQ(host.BoxTexts().back(), "Tanı Seçiniz");
        Select(p.m_lstHastalik, 0);  // GRİP
        TestHost::Pump();
        EXPECT_EQ(Column(p.m_lstHastalikTani, "KOD"), (std::vector<std::string>{"J06.9"}));
        Select(p.m_lstHastalikTani, 0);
        CRect cell;
        p.m_lstHastalikTani.GetItemRect(0, &cell, LVIR_BOUNDS);
        TestHost::DoubleClick(p.m_lstHastalikTani, cell.CenterPoint());
        TestHost::Pump();
        EXPECT_FALSE(p.IsWindowVisible());
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"A00.0", "J06.9"}));

        // TİFO is notifiable: its notice cancelled
        Open(page);
        Select(p.m_lstHastalik, 1);
        TestHost::Pump();
        Select(p.m_lstHastalikTani, 0);
        TestHost::Press(p, IDOK);
        EXPECT_TRUE(p.IsWindowVisible()) << "back after the notice was cancelled";
        EXPECT_EQ(page.m_lstTanilar.GetItemCount(), 2);
    });
    EXPECT_EQ(Count("DOKTOR_TANI"), 2);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A doctor without favourites gets the starting set of his kind once; a
// chapter comes with its whole sub-tree, by name among the codes, and only
// the top can be removed. Favourites are added from the full tree, once.
// Another doctor's screen finds the same window with his favourites.
TEST_F(DiagnosisPicker, FavouritesAreSeededOnceAndFollowTheDoctor) {
    StartingSet("H", {"A80.9", "A00.0", "J00-J99"});
    StartingSet("D", {"A15.0"});
    const LineKey k = AddLine(Line().Patient(501).Given());
    CWnd* window = nullptr;
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorTaniKodlari& p = Open(page);
        window = &p;
        EXPECT_EQ(p.m_nDoktorId, doctor);
        EXPECT_EQ(TreeLines(p.m_treeSik), (std::vector<std::string>{
                                              "ÇOCUK FELCİ, AKUT",
                                              "Kolera, klasik",
                                              "Solunum Sistemi Hastalıkları",
                                              "  Üst Solunum Yolu Enfeksiyonları",
                                              "    Akut üst solunum yolu enfeksiyonları",
                                              "      Akut larenjofarenjit",
                                              "      Akut üst solunum yolu enfeksiyonu",
                                          }));
        ChooseTab(p, CDoktorTaniKodlari::TAB_SIK);
        EXPECT_TRUE(p.m_treeSik.IsWindowVisible());
        EXPECT_TRUE(p.GetDlgItem(IDC_DTK_SIK_CIKART)->IsWindowVisible());
        EXPECT_FALSE(p.GetDlgItem(IDC_DTK_SIK_EKLE)->IsWindowVisible());
        // removal: nothing chosen, an item below the top, then the top
        p.m_treeSik.SelectItem(nullptr);
        TestHost::Press(p, IDC_DTK_SIK_CIKART);
        SelectCode(p, p.m_treeSik, "J00-J06");
        TestHost::Press(p, IDC_DTK_SIK_CIKART);
        SelectCode(p, p.m_treeSik, "J00-J99");
        TestHost::Press(p, IDC_DTK_SIK_CIKART);
        EXPECT_EQ(TreeLines(p.m_treeSik), (std::vector<std::string>{"ÇOCUK FELCİ, AKUT", "Kolera, klasik"}));
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Tanı Seçiniz",
                                                         "Lütfen En Tepe Tanıyı Seçerek Silme İşlemi Yapınız"}));
        // a category of the full tree added, then once more: a code of its
        // own among the favourites
        ChooseTab(p, CDoktorTaniKodlari::TAB_TUM);
        SelectCode(p, p.m_treeTum, "A01");
        TestHost::Press(p, IDC_DTK_SIK_EKLE);
        TestHost::Press(p, IDC_DTK_SIK_EKLE);
        EXPECT_EQ(host.BoxTexts().back(), "Zaten Sık Kullanılanlara Eklemişsiniz");
        EXPECT_EQ(TreeLines(p.m_treeSik),
                  (std::vector<std::string>{"ÇOCUK FELCİ, AKUT", "Kolera, klasik", "Tifo ve paratifo"}));
        TestHost::Press(p, IDCANCEL);
        EXPECT_FALSE(p.IsWindowVisible());
    });
    EXPECT_EQ(Count("TESHIS_USER WHERE DOKTOR_ID = " + Num(doctor)), 3);

    // a dentist whose kind has no starting set: none, and no message
    Run("DELETE FROM TESHIS_SIKKULLANILAN WHERE DOKTOR = 'D'");
    Run("UPDATE PERSONEL SET USERNAME = NULL, DIS_DOKTORU = 'E'");
    Run("UPDATE PERSONEL SET USERNAME = 'ADMIN' WHERE PERSONEL_ID = " + Num(other));
    const LineKey theirs = AddLine(Line().Patient(501).Doctor(other).Given());
    const size_t boxes = host.BoxTexts().size();
    Examine(theirs, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorTaniKodlari& p = Open(page);
        EXPECT_EQ(&p, window) << "one window for the run";
        EXPECT_EQ(p.m_nDoktorId, other);
        EXPECT_EQ(p.m_treeSik.GetRootItem(), nullptr);
        p.LoadFavourites();
        EXPECT_EQ(p.m_treeSik.GetRootItem(), nullptr);
        // the copy refused
        Run("INSERT INTO TESHIS_SIKKULLANILAN (TESHIS_ID, DOKTOR) VALUES (" + Num(ids.at("A15.0")) + ", 'D')");
        Raw("CREATE TRIGGER MX_TU_REFUSE BEFORE INSERT ON TESHIS_USER BEGIN SELECT RAISE(ABORT, 'refused'); END");
        host.OnModal(kErrorWindow, [](CDialog& e) { e.EndDialog(IDOK); });
        p.LoadFavourites();
        EXPECT_EQ(host.BoxTexts().back(), "İşlem Gerçekleşmedi Tekrar Deneyiniz");
        Raw("DROP TRIGGER MX_TU_REFUSE");
        p.LoadFavourites();
        EXPECT_EQ(TreeLines(p.m_treeSik), (std::vector<std::string>{"Akciğer tüberkülozu"}));
    });
    EXPECT_EQ(host.BoxTexts().size(), boxes + 1);
    EXPECT_EQ(Count("TESHIS_USER WHERE DOKTOR_ID = " + Num(other)), 1);
}

// The search: Turkish letters typed or not find both spellings; "*" is the
// wildcard and then none is added; quotes, brackets and wildcards never fail
// the statement. Enter in the search text searches.
TEST_F(DiagnosisPicker, TheSearchFoldsTurkishLettersAndTakesTheStar) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    const std::vector<std::string> everyCode = {"A00", "A00.0", "A01", "A01.0", "A01.1", "A15",
                                                "A15.0", "A80", "A80.9", "J06", "J06.9"};
    struct Case {
        const char* typed;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"cocuk", {"A80", "A80.9"}},
        {"ÇOCUK", {"A80", "A80.9"}},
        {"*FELC*", {"A80", "A80.9"}},
        {"FELC*", {}},
        {"ak*", {"A15.0", "J06", "J06.9"}},
        {"tifo", {"A01", "A01.0", "A01.1"}},
        {"'", everyCode},
        {"o'", {"A00", "A00.0", "A01", "A01.0", "A01.1", "A15", "A15.0", "A80", "A80.9", "J06", "J06.9"}},
        {"[", {}},
        {"_", everyCode},
        {"%", everyCode},
        {"A%Z", {}},
    };
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CDoktorTaniKodlari& p = Open(page);
        TestHost::Press(p, IDC_DTK_ARA);
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Aranacak Tanıyı Giriniz"}));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            p.SetDlgItemText(IDC_DTK_ARAMA, c.typed);
            p.GetDlgItem(IDC_DTK_ARAMA)->SetFocus();
            TestHost::Pump();
            TestHost::KeyPress(VK_RETURN);
            TestHost::Pump();
            EXPECT_TRUE(p.IsWindowVisible()) << "Enter searched";
            EXPECT_EQ(p.m_Tab.GetCurSel(), CDoktorTaniKodlari::TAB_ARAMA);
            EXPECT_TRUE(p.m_lstArama.IsWindowVisible());
            EXPECT_EQ(Sorted(Column(p.m_lstArama, "KOD")), c.found);
        }
        // a result is chosen like any other
        p.SetDlgItemText(IDC_DTK_ARAMA, "paratifo a");
        TestHost::Press(p, IDC_DTK_ARA);
        Select(p.m_lstArama, 0);
        TestHost::Press(p, IDOK);
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"A01.1"}));
    });
    EXPECT_EQ(host.BoxTexts().size(), 1u);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
