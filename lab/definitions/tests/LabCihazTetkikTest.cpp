// An analyser's tests and sub-groups: the list as loaded, tests added from the
// quick groups, cells edited and saved (one send flag for the drivers and the
// screen), a failing row that stops the save, removing a test, the way to the
// sub-groups and references; the sub-groups' lists, saving them whole or not
// at all, their order, made passive and active again; the detailed reference
// lines; and the device-code screens.
#include "LabSite.h"
#include "lab/definitions/LabAyrintiliReferans.h"
#include "lab/definitions/LabCihazBeckmanCoulter.h"
#include "lab/definitions/LabCihazTetkik.h"
#include "lab/definitions/LabCihazTetkikAltGrup.h"
#include "lab/definitions/LabCihazTosoh.h"
#include "shell/PratikTetkikGruplari.h"
#include <functional>

using namespace lab_site;
using admission_site::kErrorWindow;

namespace {
class AnalyserTests : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        cobas = AddAnalyser("COBAS 1", 1013, "COBAS 6000");
        glu = AddTest("GLU", "GLUKOZ", "Glu");
        ure = AddTest("URE", "ÜRE");
        krea = AddTest("KRE", "KREATİNİN", "Krea");
        Run("INSERT INTO LAB_TUPLERI (ADI) VALUES ('SARI KAPAK'), ('MOR KAPAK')");
        Run("INSERT INTO LAB_TUP_HIZMET (TUP_ID, HIZMET_ID, SIRANO) VALUES (1, " + SqlInt(glu) + ", 1)");
        Run("INSERT INTO HIZLI_TETKIKSEC_GRUP (GRUP_ADI) VALUES ('Biyokimya Paneli')");
        Run("INSERT INTO HIZLI_TETKIKSEC_ITEM (GRUP_ID, SERVIS_ID, HIZMET_ID, KISA_ADI) VALUES (1, 20, " + SqlInt(glu) +
            ", 'GLU-K'), (1, 20, " + SqlInt(krea) + ", 'KREA-K')");
        AddAnalyserTest(cobas, glu, "G1");
        AddAnalyserTest(cobas, ure, "U1", "H");
        Run("UPDATE CIHAZ_TETKIK SET MIN = '70', MAX = '110', CARPAN = '1', FORMUL = '[G1]*2' WHERE HIZMET_ID = " +
            SqlInt(glu));
    }
    void Open(int cihazId, std::function<void(CLabCihazTetkik&)> work) {
        host.OnModal<CLabCihazTetkik>([work](CLabCihazTetkik& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabCihazTetkik dlg;
        dlg.m_nCihazId = cihazId;
        dlg.DoModal();
    }
    CString Stored(int test, const char* column) {
        CString sql;
        sql.Format("SELECT %s FROM CIHAZ_TETKIK WHERE CIHAZ_ID = %d AND HIZMET_ID = %d", column, cobas, test);
        const Strings v = Values(sql);
        return v.empty() ? CString("(none)") : v[0];
    }
    int cobas = 0, glu = 0, ure = 0, krea = 0;
    TestHost host;
};

// Names short where there is one, the send flag ticked for "E" and a missing
// one, the first tube and quick group; added tests from the picker, the
// duplicate refused by its short name; edits stored as typed, empty limits
// as NULL, the multiplier with a point, both flags alike.
TEST_F(AnalyserTests, TheListAddsTestsAndSavesTheEditedCells) {
    Strings names, send, tubes, groups, addedSend, addedMin;
    host.OnModal<CPratikTetkikGruplari>([](CPratikTetkikGruplari& p) {
        TestHost::Press(p, IDC_PRATIK_TUMUNU_SEC);
        TestHost::Press(p, IDOK);
    });
    Open(cobas, [&](CLabCihazTetkik& d) {
        names = Texts(d, IDC_LCTT_LISTE, "ADI");
        send = Texts(d, IDC_LCTT_LISTE, "GONDER");
        tubes = Texts(d, IDC_LCTT_LISTE, "TUP_ADI");
        groups = Texts(d, IDC_LCTT_LISTE, "TETKIK_GRUPLARI");
        TestHost::Press(d, IDC_LCTT_EKLE);
        addedSend = Texts(d, IDC_LCTT_LISTE, "GONDER");
        addedMin = Texts(d, IDC_LCTT_LISTE, "MIN");
        const int g = RowShowing(d, IDC_LCTT_LISTE, "ADI", "Glu"), u = RowShowing(d, IDC_LCTT_LISTE, "ADI", "ÜRE");
        EditCell(d, IDC_LCTT_LISTE, g, "MIN", "", "KOD_TEXT");
        EditCell(d, IDC_LCTT_LISTE, g, "CIHAZ_KOD", "", "KOD_TEXT");
        EditCell(d, IDC_LCTT_LISTE, g, "CARPAN", "2,5", "KOD_TEXT");
        EditCell(d, IDC_LCTT_LISTE, g, "BIRIM", "mg/dL 'x' %_[", "KOD_TEXT");
        EditCell(d, IDC_LCTT_LISTE, g, "PANIK_MAX", "NULL", "KOD_TEXT");
        ClickCell(d, IDC_LCTT_LISTE, u, "GONDER");
        TestHost::SavePng(d, Png("LabCihazTetkik.png").c_str());
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(names, (Strings{"Glu", "ÜRE"}));
    EXPECT_EQ(send, (Strings{"1", "0"}));
    EXPECT_EQ(tubes, (Strings{"SARI KAPAK", ""}));
    EXPECT_EQ(groups, (Strings{"Biyokimya Paneli", ""}));
    EXPECT_EQ(addedSend, (Strings{"1", "0", "1"}));
    EXPECT_EQ(addedMin, (Strings{"70", "", ""}));
    EXPECT_EQ(host.BoxTexts(), (Strings{"GLU-K Tetkik Zaten Eklenmiş", "Kaydedildi"}));
    // the added test: its two columns, the flags by default
    EXPECT_EQ(Stored(krea, "GONDER + CIHAZA_GONDER"), "EE");
    EXPECT_EQ(Stored(krea, "ISNULL(CIHAZ_KOD, '<NULL>')"), "<NULL>");
    // the edited ones
    EXPECT_EQ(Stored(glu, "MIN"), "<NULL>");
    EXPECT_EQ(Stored(glu, "MAX"), "110");
    EXPECT_EQ(Stored(glu, "CIHAZ_KOD"), "");
    EXPECT_EQ(Stored(glu, "CARPAN"), "2.5");
    EXPECT_EQ(Stored(glu, "FORMUL"), "[G1]*2");
    EXPECT_EQ(Stored(glu, "BIRIM"), "mg/dL 'x' %_[");
    EXPECT_EQ(Stored(glu, "PANIK_MAX"), "NULL") << "a typed text stays a text";
    EXPECT_EQ(Stored(glu, "GONDER + CIHAZA_GONDER"), "EE");
    EXPECT_EQ(Stored(ure, "GONDER + CIHAZA_GONDER"), "EE");
    EXPECT_TRUE(host.Unexpected().empty());
}

// A failing update stops the save without a message of the screen; the rows
// before it are stored, it and those after keep their changes and marks. An
// analyser without tests is saved at once.
TEST_F(AnalyserTests, AFailingRowStopsTheSave) {
    AddAnalyserTest(cobas, krea, "K1");
    Raw("CREATE TRIGGER MX_LCTT_REFUSE BEFORE UPDATE ON CIHAZ_TETKIK WHEN NEW.HIZMET_ID = " + std::to_string(ure) +
        " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int errors = 0;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        ++errors;
        e.EndDialog(IDOK);
    });
    std::vector<int> marks;
    Strings codes;
    Open(cobas, [&](CLabCihazTetkik& d) {
        for (int row = 0; row < 3; ++row) EditCell(d, IDC_LCTT_LISTE, row, "CIHAZ_KOD", "YENİ", "KOD_TEXT");
        TestHost::Press(d, IDOK);
        for (int row = 0; row < 3; ++row) marks.push_back(d.m_List.IsItemChanged(row));
        codes = Texts(d, IDC_LCTT_LISTE, "CIHAZ_KOD");
    });
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(codes, (Strings{"YENİ", "YENİ", "YENİ"}));
    EXPECT_EQ(Stored(glu, "CIHAZ_KOD"), "YENİ");
    EXPECT_EQ(Stored(ure, "CIHAZ_KOD"), "U1");
    EXPECT_EQ(Stored(krea, "CIHAZ_KOD"), "K1");

    const int empty = AddAnalyser("BOŞ");
    Open(empty, [](CLabCihazTetkik& d) { TestHost::Press(d, IDOK); });
    EXPECT_EQ(host.BoxTexts(), Strings{"Kaydedildi"});
}

// Removing a test asks first and leaves its sub-groups; the sub-groups open
// for the chosen (or only) row when the test has any; the references open
// for the row's test on this analyser, sub-group 0.
TEST_F(AnalyserTests, RemovingATestAndTheWaysOnToSubGroupsAndReferences) {
    const int wbc = AddSubGroup(ure, "WBC", 1);
    AddAnalyserSubGroup(cobas, ure, wbc, 1);
    int subGroupsFor = -1, subGroupsOn = -1, referenceTest = -1, referenceAnalyser = -1, referenceSubGroup = -1;
    int subGroupScreens = 0;
    // each handler answers one screen: the two that open below
    for (int i = 0; i < 2; ++i)
        host.OnModal<CLabCihazTetkikAltGrup>([&](CLabCihazTetkikAltGrup& a) {
            ++subGroupScreens;
            subGroupsFor = a.m_nHizmetId;
            subGroupsOn = a.m_nCihazId;
            TestHost::Press(a, IDCANCEL);
        });
    host.OnModal<CLabAyrintiliReferans>([&](CLabAyrintiliReferans& r) {
        referenceTest = r.m_nKodId;
        referenceAnalyser = r.m_nCihazId;
        referenceSubGroup = r.m_nAltGrupId;
        TestHost::Press(r, IDCANCEL);
    });
    Strings left, afterNo;
    int screensBeforeOnly = -1;
    Open(cobas, [&](CLabCihazTetkik& d) {
        ListOf(d, IDC_LCTT_LISTE).SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_LCTT_ALT_PARAMETRE);   // two rows, none chosen
        TestHost::Press(d, IDC_LCTT_REFERANS);        // nothing happens
        TestHost::Press(d, IDC_LCTT_SIL);             // nothing happens
        ClickRow(d, IDC_LCTT_LISTE, 0);               // Glu has no sub-groups
        TestHost::Press(d, IDC_LCTT_ALT_PARAMETRE);
        TestHost::Press(d, IDC_LCTT_REFERANS);
        ClickRow(d, IDC_LCTT_LISTE, 1);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LCTT_SIL);
        afterNo = Texts(d, IDC_LCTT_LISTE, "ADI");
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LCTT_SIL);
        left = Texts(d, IDC_LCTT_LISTE, "ADI");
        screensBeforeOnly = subGroupScreens;
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Satır Seçiniz",
                                        "Tetkik Cihazın Çalışma Listesinden Çıkarılacak. Devam Etmek İstiyormusunuz",
                                        "Tetkik Cihazın Çalışma Listesinden Çıkarılacak. Devam Etmek İstiyormusunuz"}));
    EXPECT_EQ(afterNo, (Strings{"Glu", "ÜRE"}));
    EXPECT_EQ(left, Strings{"Glu"});
    EXPECT_EQ(screensBeforeOnly, 0);
    EXPECT_EQ(referenceTest, glu);
    EXPECT_EQ(referenceAnalyser, cobas);
    EXPECT_EQ(referenceSubGroup, 0);
    EXPECT_EQ(Stored(ure, "HIZMET_ID"), "(none)");
    EXPECT_EQ(Values("SELECT COUNT(*) FROM CIHAZ_TETKIK_ALT_GRUP WHERE ALT_GRUP_ID = " + SqlInt(wbc)), Strings{"1"});
    // the only row of a list, unchosen, and one with sub-groups by a double click
    Run("DELETE FROM CIHAZ_TETKIK WHERE HIZMET_ID = " + SqlInt(glu));
    AddAnalyserTest(cobas, ure, "U1");
    Open(cobas, [&](CLabCihazTetkik& d) {
        ListOf(d, IDC_LCTT_LISTE).SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_LCTT_ALT_PARAMETRE);
        DoubleClickRow(d, IDC_LCTT_LISTE, 0);
    });
    EXPECT_EQ(subGroupScreens, 2);
    EXPECT_EQ(subGroupsFor, ure);
    EXPECT_EQ(subGroupsOn, cobas);
}

class SubGroups : public AnalyserTests {
protected:
    void SetUp() override {
        AnalyserTests::SetUp();
        if (HasFatalFailure()) return;
        hemogram = AddTest("HMG", "HEMOGRAM", nullptr, nullptr, 21);
        wbc = AddSubGroup(hemogram, "WBC", 1, 0, "W");
        rbc = AddSubGroup(hemogram, "RBC", 2);
        hgb = AddSubGroup(hemogram, "HGB", 3);
        plt = AddSubGroup(hemogram, "PLT", 4, 1);      // cancelled, still active on the analyser
        mcv = AddSubGroup(hemogram, "MCV", 5);         // no row of the analyser
        eski = AddSubGroup(hemogram, "ESKİ", 6);       // passive on the analyser
        AddSubGroup(hemogram, "İPTAL", 7, 1);          // cancelled, no row: never offered
        AddAnalyserTest(cobas, hemogram, "H");
        AddAnalyserSubGroup(cobas, hemogram, wbc, 1, "E", "W1");
        AddAnalyserSubGroup(cobas, hemogram, rbc, 2, "E", "R1");
        AddAnalyserSubGroup(cobas, hemogram, hgb, 3, "E", "H1");
        AddAnalyserSubGroup(cobas, hemogram, plt, 4, "E", "P1");
        AddAnalyserSubGroup(cobas, hemogram, eski, 5, "H", "E1");
        Run("UPDATE CIHAZ_TETKIK_ALT_GRUP SET MIN = '4', BIRIM = 'x10^3' WHERE ALT_GRUP_ID = " + SqlInt(rbc));
    }
    void OpenSubGroups(std::function<void(CLabCihazTetkikAltGrup&)> work) {
        host.OnModal<CLabCihazTetkikAltGrup>([work](CLabCihazTetkikAltGrup& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabCihazTetkikAltGrup dlg;
        dlg.m_nHizmetId = hemogram;
        dlg.m_nCihazId = cobas;
        dlg.DoModal();
    }
    // Each sub-group's stored order, by name: "WBC:1 RBC:2 ..."
    CString Orders() {
        CString sql;
        sql.Format("SELECT LA.ADI + ':' + CAST(C.SIRA AS VARCHAR(10)) + C.AKTIF FROM CIHAZ_TETKIK_ALT_GRUP C "
                   "INNER JOIN LAB_HASHIZ_ALTGRUP LA ON LA.ALT_GRUP_ID = C.ALT_GRUP_ID WHERE C.CIHAZ_ID = %d "
                   "ORDER BY LA.ALT_GRUP_ID",
                   cobas);
        CString all;
        for (const CString& v : Values(sql)) all += (all.IsEmpty() ? "" : " ") + v;
        return all;
    }
    CString StoredSubGroup(int subGroup, const char* column) {
        CString sql;
        sql.Format("SELECT ISNULL(%s, '<NULL>') FROM CIHAZ_TETKIK_ALT_GRUP WHERE CIHAZ_ID = %d AND ALT_GRUP_ID = %d",
                   column, cobas, subGroup);
        const Strings v = Values(sql);
        return v.empty() ? CString("(none)") : v[0];
    }
    int hemogram = 0, wbc = 0, rbc = 0, hgb = 0, plt = 0, mcv = 0, eski = 0;
};

// Active by order, the cancelled one in colour 2 with "Evet"; passive the
// others not cancelled. A changed row is stored whole, limits only when
// filled; a failed insert keeps the stored row (each row in a transaction).
TEST_F(SubGroups, TheListsAsLoadedAndSavingARowWholeOrNotAtAll) {
    Strings active, cancelled, passive;
    int pltColor = -1;
    bool stillOpen = false;
    int errors = 0;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        ++errors;
        e.EndDialog(IDOK);
    });
    OpenSubGroups([&](CLabCihazTetkikAltGrup& d) {
        active = Texts(d, IDC_LCTA_AKTIF_LISTE, "ADI");
        cancelled = Texts(d, IDC_LCTA_AKTIF_LISTE, "IPTAL");
        passive = Texts(d, IDC_LCTA_PASIF_LISTE, "ADI");
        pltColor = d.m_Aktif.GetItemColor(3);
        TestHost::SavePng(d, Png("LabCihazTetkikAltGrup.png").c_str());
        EditCell(d, IDC_LCTA_AKTIF_LISTE, 0, "CIHAZ_KOD", "W'2", "ADI");
        EditCell(d, IDC_LCTA_AKTIF_LISTE, 0, "MAX_BAYAN", "11,5", "ADI");
        TestHost::Press(d, IDOK);
        stillOpen = d.IsWindowVisible() != FALSE;
        // refused on insert: the old row stays
        Raw("CREATE TRIGGER MX_LCTA_REFUSE BEFORE INSERT ON CIHAZ_TETKIK_ALT_GRUP WHEN NEW.ALT_GRUP_ID = " +
            std::to_string(rbc) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        EditCell(d, IDC_LCTA_AKTIF_LISTE, 1, "CIHAZ_KOD", "R2", "ADI");
        TestHost::Press(d, IDOK);
        Raw("DROP TRIGGER MX_LCTA_REFUSE");
    });
    EXPECT_EQ(active, (Strings{"WBC", "RBC", "HGB", "PLT"}));
    EXPECT_EQ(cancelled, (Strings{"Hayır", "Hayır", "Hayır", "Evet"}));
    EXPECT_EQ(pltColor, 2);
    EXPECT_EQ(passive, (Strings{"MCV", "ESKİ"}));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_EQ(StoredSubGroup(wbc, "CIHAZ_KOD"), "W'2");
    EXPECT_EQ(StoredSubGroup(wbc, "MAX_BAYAN"), "11,5");
    EXPECT_EQ(StoredSubGroup(wbc, "MIN"), "<NULL>");
    EXPECT_EQ(StoredSubGroup(wbc, "AKTIF + CAST(SIRA AS VARCHAR(5))"), "E1");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(StoredSubGroup(rbc, "CIHAZ_KOD"), "R1");
    EXPECT_EQ(StoredSubGroup(rbc, "MIN + BIRIM"), "4x10^3");
}

// Up and down change the stored orders by one and show the positions; the
// first up and the last down only save; the orders set anew from 1; made
// passive after the question, and active again at the end of the list.
TEST_F(SubGroups, OrderPassiveAndActiveAgain) {
    Strings afterUp, positions, afterNo, passiveAfter, activeAfter, passiveLast;
    CString firstUp, lastDown, up, renumbered, passiveMade, activeMade;
    OpenSubGroups([&](CLabCihazTetkikAltGrup& d) {
        ClickRow(d, IDC_LCTA_AKTIF_LISTE, 0);
        TestHost::Press(d, IDC_LCTA_YUKARI);
        firstUp = Orders();
        ClickRow(d, IDC_LCTA_AKTIF_LISTE, 3);
        TestHost::Press(d, IDC_LCTA_ASAGI);
        lastDown = Orders();
        ClickRow(d, IDC_LCTA_AKTIF_LISTE, 1);
        TestHost::Press(d, IDC_LCTA_YUKARI);
        up = Orders();
        afterUp = Texts(d, IDC_LCTA_AKTIF_LISTE, "ADI");
        positions = Texts(d, IDC_LCTA_AKTIF_LISTE, "SIRA");
        TestHost::Press(d, IDC_LCTA_SIRALAMA);
        renumbered = Orders();
        // "Pasif Yap" on HGB: No, then Yes
        const int h = RowShowing(d, IDC_LCTA_AKTIF_LISTE, "ADI", "HGB");
        host.QueueAnswer(IDNO);
        ClickCell(d, IDC_LCTA_AKTIF_LISTE, h, "AKTIF");
        afterNo = Texts(d, IDC_LCTA_AKTIF_LISTE, "ADI");
        host.QueueAnswer(IDYES);
        ClickCell(d, IDC_LCTA_AKTIF_LISTE, h, "AKTIF");
        passiveMade = Orders();
        passiveAfter = Texts(d, IDC_LCTA_PASIF_LISTE, "ADI");
        // "Aktif Yap" on MCV (no row yet) and on HGB (a passive row)
        ClickCell(d, IDC_LCTA_PASIF_LISTE, RowShowing(d, IDC_LCTA_PASIF_LISTE, "ADI", "MCV"), "AKTIF");
        ClickCell(d, IDC_LCTA_PASIF_LISTE, RowShowing(d, IDC_LCTA_PASIF_LISTE, "ADI", "HGB"), "AKTIF");
        activeMade = Orders();
        activeAfter = Texts(d, IDC_LCTA_AKTIF_LISTE, "ADI");
        passiveLast = Texts(d, IDC_LCTA_PASIF_LISTE, "ADI");
    });
    EXPECT_STREQ(firstUp, "WBC:1E RBC:2E HGB:3E PLT:4E ESKİ:5H");
    EXPECT_STREQ(lastDown, firstUp);
    EXPECT_STREQ(up, "WBC:2E RBC:1E HGB:3E PLT:4E ESKİ:5H");
    EXPECT_EQ(afterUp, (Strings{"RBC", "WBC", "HGB", "PLT"}));
    EXPECT_EQ(positions, (Strings{"0", "1", "3", "4"}));
    EXPECT_STREQ(renumbered, "WBC:2E RBC:1E HGB:3E PLT:4E ESKİ:5H");
    EXPECT_EQ(afterNo, (Strings{"RBC", "WBC", "HGB", "PLT"}));
    EXPECT_EQ(host.BoxTexts(), (Strings{"Seçili Alt Grup Pasif Yapılacak.Devam Etmek İstiyor musunuz",
                                        "Seçili Alt Grup Pasif Yapılacak.Devam Etmek İstiyor musunuz"}));
    EXPECT_STREQ(passiveMade, "WBC:2E RBC:1E HGB:3H PLT:4E ESKİ:5H");
    EXPECT_EQ(passiveAfter, (Strings{"HGB", "MCV", "ESKİ"}));
    EXPECT_STREQ(activeMade, "WBC:2E RBC:1E HGB:5E PLT:4E MCV:4E ESKİ:5H");
    EXPECT_EQ(passiveLast, Strings{"ESKİ"});
    ASSERT_EQ(activeAfter.size(), 5u);
    EXPECT_EQ(activeAfter.back(), "HGB");
}

// The reference lines of (analyser, test, sub-group) for the chosen sex:
// "Kadın" first; a line needs its description; changing needs a chosen line,
// choosing one copies nothing; deleting asks first.
TEST_F(AnalyserTests, DetailedReferenceLines) {
    Run("INSERT INTO LAB_AYRINTILI_REFERANS_YENI (CIHAZ_ID, KOD_ID, ALT_GRUP_ID, CINSIYET, TEXT, MIN, MAX) VALUES "
        "(" + SqlInt(cobas) + ", " + SqlInt(glu) + ", 0, 'K', 'Açlık', '70', '100'), "
        "(" + SqlInt(cobas) + ", " + SqlInt(glu) + ", 0, 'E', 'Erkek açlık', '75', '105'), "
        "(0, " + SqlInt(glu) + ", 0, 'K', 'Her cihaz', '', '')");
    Strings sexes, women, men, afterAdd, afterChange, afterDelete;
    CString chosenSex, copied;
    host.OnModal<CLabAyrintiliReferans>([&](CLabAyrintiliReferans& d) {
        sexes = ComboTexts(d, IDC_LAR_CINSIYET);
        chosenSex = ComboText(d, IDC_LAR_CINSIYET);
        women = Texts(d, IDC_LAR_LISTE, "TEXT");
        TestHost::Press(d, IDOK);  // no description
        TestHost::SetText(d, IDC_LAR_ACIKLAMA, "Tokluk 'iki' %_ saat");
        TestHost::SetText(d, IDC_LAR_MIN, "");
        TestHost::SetText(d, IDC_LAR_MAX, "<140");
        TestHost::Choose(d, IDC_LAR_CINSIYET, 0);
        men = Texts(d, IDC_LAR_LISTE, "TEXT");
        TestHost::Press(d, IDOK);
        afterAdd = Texts(d, IDC_LAR_LISTE, "TEXT");
        TestHost::SavePng(d, Png("LabAyrintiliReferans.png").c_str());
        TestHost::Choose(d, IDC_LAR_CINSIYET, 1);
        ListOf(d, IDC_LAR_LISTE).SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_LAR_DEGISTIR);  // no line chosen
        ClickRow(d, IDC_LAR_LISTE, 0);
        d.GetDlgItemText(IDC_LAR_ACIKLAMA, copied);
        TestHost::SetText(d, IDC_LAR_ACIKLAMA, "Açlık (8 saat)");
        TestHost::Press(d, IDC_LAR_DEGISTIR);
        afterChange = Texts(d, IDC_LAR_LISTE, "TEXT");
        ClickRow(d, IDC_LAR_LISTE, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LAR_SIL);
        afterDelete = Texts(d, IDC_LAR_LISTE, "TEXT");
        TestHost::Press(d, IDCANCEL);
    });
    CLabAyrintiliReferans dlg;
    dlg.m_nCihazId = cobas;
    dlg.m_nKodId = glu;
    dlg.DoModal();
    EXPECT_EQ(sexes, (Strings{"Ekek", "Kadın"}));
    EXPECT_STREQ(chosenSex, "Kadın");
    EXPECT_EQ(women, Strings{"Açlık"});
    EXPECT_EQ(men, Strings{"Erkek açlık"});
    EXPECT_EQ(afterAdd, (Strings{"Erkek açlık", "Tokluk 'iki' %_ saat"}));
    EXPECT_STREQ(copied, "Tokluk 'iki' %_ saat") << "choosing a line copies nothing";
    EXPECT_EQ(afterChange, Strings{"Açlık (8 saat)"});
    EXPECT_TRUE(afterDelete.empty());
    EXPECT_EQ(host.BoxTexts(), (Strings{"Açıklama Bilgisini Giriniz", "Satır Seçiniz",
                                        "Silmek İstetiğinizden Emin misiniz"}));
    CString sql;
    sql.Format("SELECT CINSIYET + '|' + MIN + '|' + MAX FROM LAB_AYRINTILI_REFERANS_YENI WHERE TEXT = %s "
               "AND CIHAZ_ID = %d AND ALT_GRUP_ID = 0",
               SqlText("Tokluk 'iki' %_ saat").GetString(), cobas);
    EXPECT_EQ(Values(sql), Strings{"E||<140"});
    EXPECT_EQ(Values("SELECT TEXT FROM LAB_AYRINTILI_REFERANS_YENI WHERE CIHAZ_ID = 0"), Strings{"Her cihaz"});
}

// The chemistry codes of the services of the analyser's tubes: an unknown
// code ticks the send flag; saving creates or updates the analyser's test,
// both flags alike. The other screen shows the service's code and stores none.
TEST_F(AnalyserTests, DeviceCodeScreens) {
    Run("INSERT INTO LAB_TUP_CIHAZ_ESLEME (TUP_ID, CIHAZ_ID) VALUES (1, " + SqlInt(cobas) + ")");
    Run("UPDATE SERVIS_HIZMET SET TUP_ID = 1, SIRANO = 2, BECKMAN_KOD = 'B-GLU', BECKMAN_GONDER = 'E' "
        "WHERE HIZMET_ID = " + SqlInt(glu));
    Run("UPDATE SERVIS_HIZMET SET TUP_ID = 1, SIRANO = 1 WHERE HIZMET_ID = " + SqlInt(krea));
    Run("UPDATE CIHAZ_TETKIK SET KOD = 'G', CIHAZA_GONDER = 'H' WHERE HIZMET_ID = " + SqlInt(glu));
    CString title;
    Strings names, codes;
    bool kreaTicked = false, gluTicked = true;
    host.OnModal<CLabCihazBeckmanCoulter>([&](CLabCihazBeckmanCoulter& d) {
        d.GetWindowText(title);
        names = Texts(d, IDC_LCB_LISTE, "ADI");
        ClickRow(d, IDC_LCB_LISTE, RowShowing(d, IDC_LCB_LISTE, "ADI", "KREATİNİN"));
        kreaTicked = d.IsDlgButtonChecked(IDC_LCB_GONDER) == BST_CHECKED;
        TestHost::SetText(d, IDC_LCB_MIN, "0,6");
        TestHost::Press(d, IDOK);
        ClickRow(d, IDC_LCB_LISTE, RowShowing(d, IDC_LCB_LISTE, "ADI", "GLUKOZ"));
        gluTicked = d.IsDlgButtonChecked(IDC_LCB_GONDER) == BST_CHECKED;
        TestHost::SetText(d, IDC_LCB_KOD, "G'2");
        TestHost::Press(d, IDOK);
        codes = Texts(d, IDC_LCB_LISTE, "KOD");
        TestHost::Press(d, IDCANCEL);
    });
    CLabCihazBeckmanCoulter beckman;
    beckman.m_nCihazId = cobas;
    beckman.DoModal();
    EXPECT_STREQ(title, "Cihaz Ayarları");
    EXPECT_EQ(names, (Strings{"GLUKOZ", "KREATİNİN"}));
    EXPECT_TRUE(kreaTicked);
    EXPECT_FALSE(gluTicked);
    EXPECT_EQ(codes, (Strings{"G'2", ""}));
    EXPECT_EQ(Stored(krea, "KOD + '|' + CIHAZA_GONDER + GONDER + '|' + MIN"), "|EE|0,6");
    EXPECT_EQ(Stored(glu, "KOD + '|' + CIHAZA_GONDER + GONDER"), "G'2|HH");

    CString shown;
    Strings tosohNames;
    host.OnModal<CLabCihazTosoh>([&](CLabCihazTosoh& d) {
        tosohNames = Texts(d, IDC_LCTO_LISTE, "ADI");
        ClickRow(d, IDC_LCTO_LISTE, RowShowing(d, IDC_LCTO_LISTE, "ADI", "GLUKOZ"));
        d.GetDlgItemText(IDC_LCTO_KOD, shown);
        TestHost::SetText(d, IDC_LCTO_KOD, "YENİ");
        TestHost::Press(d, IDC_LCTO_KAYDET);
        TestHost::Press(d, IDCANCEL);
    });
    CLabCihazTosoh tosoh;
    tosoh.DoModal();
    EXPECT_EQ(tosohNames, (Strings{"KREATİNİN", "GLUKOZ"}));
    EXPECT_STREQ(shown, "B-GLU");
    EXPECT_EQ(Values("SELECT BECKMAN_KOD FROM SERVIS_HIZMET WHERE HIZMET_ID = " + SqlInt(glu)), Strings{"B-GLU"});
    EXPECT_TRUE(host.BoxTexts().empty());
}
}  // namespace
