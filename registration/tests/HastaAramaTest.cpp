// The patient search as the host's code reaches it: CHasta::Search through
// the binder's dlopen of libMexorDLL.so, the search form on a site's patients,
// driven with the keys a clerk uses.
#include "PatientSite.h"
#include "data/Hasta.h"
#include <string>

using namespace patient_site;

namespace {
enum { kHastaNoColumn = 4 };

std::vector<int> ListedIds(CDialog& d) {
    std::vector<int> ids;
    CListCtrl& list = ListOf(d, IDC_ARAMA_LIST);
    for (int r = 0; r < list.GetItemCount(); ++r) ids.push_back(atoi(list.GetItemText(r, kHastaNoColumn)));
    return ids;
}
int SelectedRow(CDialog& d) { return ListOf(d, IDC_ARAMA_LIST).GetNextItem(-1, LVNI_SELECTED); }

class HastaArama : public PatientSite {
protected:
    void SetUp() override {
        PatientSite::SetUp();
        AddPatient(1012, "ALİ", "YILMAZ", "12345678901");
        AddPatient(2012, "Ali", "KAYA");
        AddPatient(3012, "Oz", "DEMİR");
        AddPatient(4012, "AYŞE NUR", "ÇELİK");
        AddPatient(5012, "HASAN ALİ", "OĞUZ");
        AddPatient(12012, "HASAN", "KOÇ", "22345678901");
        AddPatient(6012, "O''BRIEN", "SMITH");
        // the patients above were given ids; the counter goes on after them
        Run("INSERT INTO TABLEMAXID (TABLE_NAME, MAXID) VALUES ('HASTA', 20)");
    }
};

// Each search from the text the caller gave: the patients listed after the
// first Enter, and whether that Enter already closed the form with the one
// found (a number does; a name is confirmed with a second Enter).
TEST_F(HastaArama, EachKindOfTextFindsItsPatients) {
    const std::vector<int> all = {2012, 1012, 4012, 12012, 5012, 6012, 3012};  // by name, then surname
    struct Case {
        std::string text;
        std::vector<int> ids;
        bool closesAtOnce;
    } cases[] = {
        {"12345678901", {1012}, true},          // national id
        {"A12345678901", {}, false},            // a letter makes it a name
        {"015000012012", {12012}, true},        // a file barcode: characters 4 to 12
        {"0150000120129", {12012}, true},       // thirteen digits alike
        {"12012", {12012}, true},               // a patient number
        {"ali", {2012, 1012}, false},           // either case, İ for i
        {"ÖZ", {3012}, false},                  // Ö for O
        {"  AYŞE   NUR  ÇELİK ", {4012}, false}, // three words: a two-word first name
        {"HASAN ALİ OĞUZ", {5012}, false},
        {"HASAN KOÇ", {12012}, false},
        {"a b c d e", all, false},              // five words: no name condition
        {"99999999999999", {}, false},          // beyond an int: nobody
        {"4294979308", {}, false},              // would wrap round to 12012
        {"O'BRIEN", {}, false},                 // the apostrophe is dropped from the pattern
        {"O*", {6012, 3012}, false},
        {"%", all, false},
        {"_", {}, false},
        {"[", {}, false},
        {"ALİ [", {}, false},
        {std::string(200, 'A'), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestHost host;
        std::vector<int> listed;
        bool openAfterFirst = false, openAfterSecond = false;
        CString shown;
        int listedBefore = -1;
        host.OnModal(IDD_HASTA_ARAMA, [&](CDialog& d) {
            shown = TextOf(d, IDC_ARAMA_TEXT);
            listedBefore = ListOf(d, IDC_ARAMA_LIST).GetItemCount();
            TestHost::KeyPress(VK_RETURN);
            openAfterFirst = d.IsModalRunning();
            if (!openAfterFirst) return;
            listed = ListedIds(d);
            if (c.text == "ali") EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/HastaArama.png"));
            if (listed.size() == 1) {
                EXPECT_EQ(SelectedRow(d), 0);
                TestHost::KeyPress(VK_RETURN);
                openAfterSecond = d.IsModalRunning();
            }
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CHasta hasta;
        hasta.ADI = c.text.c_str();
        const BOOL chosen = hasta.Search();
        EXPECT_EQ(shown, c.text.c_str());  // shown, not searched, at opening
        EXPECT_EQ(listedBefore, 0);
        EXPECT_EQ(!openAfterFirst, c.closesAtOnce);
        if (!c.closesAtOnce) EXPECT_EQ(listed, c.ids);
        EXPECT_FALSE(openAfterSecond);
        const bool one = c.ids.size() == 1;
        EXPECT_EQ(chosen, one);
        EXPECT_EQ(hasta.HASTA_ID, one ? c.ids[0] : 0);
        EXPECT_TRUE(host.Unexpected().empty());  // no statement failed
        EXPECT_TRUE(host.BoxTexts().empty());
    }
}

// A chosen patient comes back with all the fields of the record but the mode.
TEST_F(HastaArama, TheChosenRowFillsTheRecord) {
    AddInstitution(7, 70, "SSK ANKARA", 700, "ÇALIŞAN YAKINI");
    Run("UPDATE HASTA SET KURUM_ID = 70, SOZLESME_ID = 700, SICIL_NO = '445566', CINSIYET = 'K', "
        "ADRES = 'Çarşı Sk. 5', BABA_ADI = 'ŞÜKRÜ' WHERE HASTA_ID = 1012");
    TestHost host;
    host.OnModal(IDD_HASTA_ARAMA, [&](CDialog&) { TestHost::KeyPress(VK_RETURN); });
    CHasta hasta;
    hasta.ADI = "12345678901";
    hasta.m_strMode = "EtiketYaz";
    ASSERT_TRUE(hasta.Search());
    EXPECT_EQ(hasta.HASTA_ID, 1012);
    EXPECT_EQ(hasta.KURUM_ID, 70);
    EXPECT_EQ(hasta.SOZLESME_ID, 700);
    EXPECT_EQ(hasta.KURUM_ADI, "SSK ANKARA");
    EXPECT_EQ(hasta.ADI, "ALİ");
    EXPECT_EQ(hasta.SOYADI, "YILMAZ");
    EXPECT_EQ(hasta.BABA_ADI, "ŞÜKRÜ");
    EXPECT_EQ(hasta.DOGUM_TARIHI, COleDateTime(1980, 5, 17, 0, 0, 0));
    EXPECT_EQ(hasta.TC_NO, "12345678901");
    EXPECT_EQ(hasta.SICIL_NO, "445566");
    EXPECT_EQ(hasta.CINSIYET, "K");
    EXPECT_EQ(hasta.ADRES, "Çarşı Sk. 5");
    EXPECT_EQ(hasta.m_strMode, "EtiketYaz");
}

// Down from the edit takes the first row, Up on it goes back; typing forgets
// the row, so the next Enter searches anew.
TEST_F(HastaArama, ArrowKeysMoveBetweenTextAndListAndTypingForgetsTheRow) {
    TestHost host;
    int focusAfterDown = -1, selectedAfterDown = -1, focusAfterUp = -1, selectedAfterTyping = -1;
    std::vector<int> afterNewSearch;
    host.OnModal(IDD_HASTA_ARAMA, [&](CDialog& d) {
        TestHost::KeyPress(VK_RETURN);  // "ali": two patients, none selected
        EXPECT_EQ(SelectedRow(d), -1);
        TestHost::KeyPress(VK_DOWN);
        focusAfterDown = FocusedId(d);
        selectedAfterDown = SelectedRow(d);
        TestHost::KeyPress(VK_UP);
        focusAfterUp = FocusedId(d);
        TestHost::Type("X");
        selectedAfterTyping = SelectedRow(d);
        TestHost::SetText(d, IDC_ARAMA_TEXT, "Oz");
        TestHost::KeyPress(VK_RETURN);
        afterNewSearch = ListedIds(d);
        TestHost::Press(d, IDCANCEL);
    });
    CHasta hasta;
    hasta.ADI = "ali";
    EXPECT_FALSE(hasta.Search());
    EXPECT_EQ(focusAfterDown, IDC_ARAMA_LIST);
    EXPECT_EQ(selectedAfterDown, 0);
    EXPECT_EQ(focusAfterUp, IDC_ARAMA_TEXT);
    EXPECT_EQ(selectedAfterTyping, -1);
    EXPECT_EQ(afterNewSearch, std::vector<int>{3012});
}

// A patient without a relation code goes to the registration form first; its
// save brings him back through a search by his number. "Değiştir" needs a row.
TEST_F(HastaArama, APatientWithoutARelationCodeIsCorrectedBeforeHeIsTaken) {
    Run("UPDATE HASTA SET YAKINLIK_KODU = NULL WHERE HASTA_ID = 12012");
    TestHost host;
    CString searchTextAfter;
    int registrations = 0;
    host.OnModal(IDD_HASTA_ARAMA, [&](CDialog& d) {
        TestHost::Press(d, IDC_ARAMA_DEGISTIR);  // no row yet
        TestHost::KeyPress(VK_RETURN);
        searchTextAfter = TextOf(d, IDC_ARAMA_TEXT);
        if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
    });
    host.OnModal(IDD_HASTA_GIRIS, [&](CDialog& d) {
        ++registrations;
        EXPECT_EQ(TextOf(d, IDC_GIRIS_HASTA_NO), "12012");
        EXPECT_EQ(TextOf(d, IDC_GIRIS_ADI), "HASAN");
        TestHost::Press(d, IDOK);
    });
    CHasta hasta;
    hasta.ADI = "22345678901";
    EXPECT_TRUE(hasta.Search());
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(hasta.HASTA_ID, 12012);
    EXPECT_EQ(Text("YAKINLIK_KODU", 12012), "K");
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Hasta Seçiniz",
                                                     "Hastanın Yakınlık Kodu Belirtilmemiş. Lütfen Belirtiniz"}));
    EXPECT_EQ(searchTextAfter, "12012");
}

// "Yeni Kayıt" opens the registration with the typed words as first and last
// name; the new patient is returned as a search by his new number finds him.
TEST_F(HastaArama, ANewRecordStartsWithTheTypedNamesAndIsReturned) {
    TestHost host;
    CString adi, soyadi, number;
    host.OnModal(IDD_HASTA_ARAMA, [&](CDialog& d) {
        TestHost::SetText(d, IDC_ARAMA_TEXT, "ZEYNEP  GÜL 1975 ŞAHİN");
        TestHost::Press(d, IDC_ARAMA_YENI_KAYIT);
        number = TextOf(d, IDC_ARAMA_TEXT);
        if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
    });
    host.OnModal(IDD_HASTA_GIRIS, [&](CDialog& d) {
        adi = TextOf(d, IDC_GIRIS_ADI);
        soyadi = TextOf(d, IDC_GIRIS_SOYADI);
        TestHost::SetText(d, IDC_GIRIS_BABA_ADI, "KEMAL");
        TestHost::SetText(d, IDC_GIRIS_DOGUM_TARIHI, "03.04.1975");
        TestHost::SetText(d, IDC_GIRIS_ADRES, "Yeni Mah.");
        TestHost::Choose(d, IDC_GIRIS_CINSIYET, 1);
        TestHost::Choose(d, IDC_GIRIS_MEDENI, 0);
        host.QueueAnswer(IDYES);  // a paying patient
        TestHost::Press(d, IDOK);
    });
    CHasta hasta;
    EXPECT_TRUE(hasta.Search());
    EXPECT_EQ(adi, "ZEYNEP GÜL 1975");
    EXPECT_EQ(soyadi, "ŞAHİN");
    EXPECT_EQ(hasta.HASTA_ID, 21012);  // the counter's next, 21, and the unit "012"
    EXPECT_EQ(number, "21012");
    EXPECT_EQ(hasta.ADI, "ZEYNEP GÜL 1975");
    EXPECT_EQ(hasta.CINSIYET, "K");
}
}  // namespace
