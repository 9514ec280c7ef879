// A test's sub-parameters: the fixed name lists of three tests, the test's
// active department or none, saving new and stored rows with their checks,
// cancelling (both flags written), the way on to the references. The age
// bands with the female limits filled from the male ones. The ELISA rules
// with their formula text and checks.
#include "LabSite.h"
#include "lab/definitions/LabAyrintiliReferans.h"
#include "lab/definitions/LabParamHasHizAltGrup.h"
#include "lab/definitions/LabTupHizmetElisaReferans.h"
#include "lab/definitions/LabYasaGoreReferans.h"
#include <functional>

using namespace lab_site;

namespace {

class SubParameters : public LabSite {
protected:
    // A sub-parameter; its ALT_GRUP_ID.
    static int AddSub(int test, const char* name, int order, const char* flag = "H", const char* system = "",
                      const char* defaultValue = "") {
        CString sql;
        sql.Format("INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, SERVIS_ID, ADI, SIRA, IPTAL_FLG_STR, IPTAL_FLG, "
                   "SISTEM_ADI, DEFAULT_DEGER, E_MIN) VALUES (%d, 20, %s, %d, %s, 0, %s, %s, '4')",
                   test, SqlText(name).GetString(), order, Quoted(flag).GetString(), SqlText(system).GetString(),
                   SqlText(defaultValue).GetString());
        Run(sql);
        return LastId("LAB_HASHIZ_ALTGRUP", "ALT_GRUP_ID");
    }
    // The screen for a test, worked and closed; false when it never opened.
    bool OpenSubs(int test, int department, std::function<void(CLabParamHasHizAltGrup&)> work) {
        bool opened = false;
        host.OnModal<CLabParamHasHizAltGrup>([&](CLabParamHasHizAltGrup& d) {
            opened = true;
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabParamHasHizAltGrup dlg;
        dlg.m_nHizmetId = test;
        dlg.m_nServisId = department;
        dlg.DoModal();
        return opened;
    }
    CString Sub(int id, const char* column) {
        CString sql;
        sql.Format("SELECT ISNULL(CONVERT(VARCHAR(200), %s), '<NULL>') FROM LAB_HASHIZ_ALTGRUP WHERE ALT_GRUP_ID = %d",
                   column, id);
        const Strings v = Values(sql);
        return v.empty() ? CString("(none)") : v[0];
    }
    static CString Field(CWnd& d, int id) {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    TestHost host;
};

// The boxes by the test's code: the hemogram's 38 entries from its heading,
// with "Notrofi#" as analysers spell it, the sedimentation's 4, the blood
// gas's 30 in their mixed case; any other code an empty box. The test's
// first active department takes the caller's place.
TEST_F(SubParameters, TheFixedNameListsAndTheDepartment) {
    struct Case {
        const char* code;
        size_t count;
        const char* first;
        const char* last;
        int at;
        const char* entry;
    } cases[] = {
        {"901620", 38, "**HEMOGRAM**", "FLAGS", 23, "Notrofi#"},
        {"903400", 4, "**SEDİMANTASYON**", "IkinciSaat", 1, "YarimSaat"},
        {"901920", 30, "**KAN GAZI**", "tBil", 26, "a/A"},
        {"901621", 0, nullptr, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int test = AddTest(c.code, "TETKİK", nullptr, nullptr, 21);
        Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, IPTAL_FLG) VALUES (20, " + SqlInt(test) + ", 'E')");
        Strings entries;
        int department = 0;
        EXPECT_TRUE(OpenSubs(test, 99, [&](CLabParamHasHizAltGrup& d) {
            entries = ComboTexts(d, IDC_LPA_SISTEM_ADI);
            department = d.m_nServisId;
        }));
        EXPECT_EQ(department, 21);
        ASSERT_EQ(entries.size(), c.count);
        if (!c.count) continue;
        EXPECT_EQ(entries.front(), c.first);
        EXPECT_EQ(entries.back(), c.last);
        EXPECT_EQ(entries[c.at], c.entry);
    }
    EXPECT_TRUE(host.BoxTexts().empty());
}

// A test whose departments are all cancelled cannot be edited: the message,
// and the screen closes before it is used.
TEST_F(SubParameters, NoActiveDepartmentClosesTheScreen) {
    const int test = AddTest("X1", "SERVİSSİZ");
    Run("UPDATE SERVIS_HIZMET SET IPTAL_FLG = 'E' WHERE HIZMET_ID = " + SqlInt(test));
    CLabParamHasHizAltGrup dlg;
    dlg.m_nHizmetId = test;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(host.BoxTexts(), Strings{"Bu Test Bağlı Aktif Servis Bulunamadı"});
}

// Active rows by their order; the proposed order at opening and on a
// selection; the checks; a new row goes last whatever was typed, taking
// over the name and default a stored row left in the fields; a stored row
// saved with its typed order; ticking "İptal" and cancelling write both
// flags; the references open for the row (0 for the new-record row).
TEST_F(SubParameters, SavingCancellingAndTheReferences) {
    const int hmg = AddTest("901620", "HEMOGRAM", nullptr, nullptr, 20);
    const int wbc = AddSub(hmg, "WBC", 1, "H", "WBC", "5");
    const int rbc = AddSub(hmg, "RBC", 2, nullptr);
    const int hgb = AddSub(hmg, "HGB", 3);
    AddSub(hmg, "PLT", 4);
    AddSub(hmg, "ESKİ", 5, "E");
    Strings names, afterNew, afterTick, afterCancel;
    CString atOpening, onNewRow, onStored, afterCancelOrder;
    int referenceTest = -1, referenceSub = -1, ageTest = -1, ageSub = -1;
    host.OnModal<CLabAyrintiliReferans>([&](CLabAyrintiliReferans& r) {
        referenceTest = r.m_nKodId;
        referenceSub = r.m_nAltGrupId;
        TestHost::Press(r, IDCANCEL);
    });
    host.OnModal<CLabYasaGoreReferans>([&](CLabYasaGoreReferans& r) {
        ageTest = r.m_nHizmetId;
        ageSub = r.m_nAltGrupId;
        TestHost::Press(r, IDCANCEL);
    });
    EXPECT_TRUE(OpenSubs(hmg, 20, [&](CLabParamHasHizAltGrup& d) {
        names = Texts(d, IDC_LPA_LISTE, "ADI");
        atOpening = Field(d, IDC_LPA_SIRA);
        // the checks
        ListOf(d, IDC_LPA_LISTE).SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Press(d, IDC_LPA_KAYDET);
        ClickRow(d, IDC_LPA_LISTE, 0);
        onStored = Field(d, IDC_LPA_SIRA);
        TestHost::Press(d, IDC_LPA_AYRINTILI);
        ClickRow(d, IDC_LPA_LISTE, 4);
        onNewRow = Field(d, IDC_LPA_SIRA);
        TestHost::Press(d, IDC_LPA_YASA_GORE);
        TestHost::SetText(d, IDC_LPA_ADI, "   ");
        TestHost::Press(d, IDC_LPA_KAYDET);
        // a new one: WBC's system name and default stay in the fields
        TestHost::SetText(d, IDC_LPA_ADI, "  Nötrofil 'x' ");
        TestHost::SetText(d, IDC_LPA_SIRA, "2");
        TestHost::SetText(d, IDC_LPA_BIRIM, "10^3/µL");
        TestHost::Press(d, IDC_LPA_KAYDET);
        afterNew = Texts(d, IDC_LPA_LISTE, "ADI");
        TestHost::SavePng(d, Png("LabParamHasHizAltGrup.png").c_str());
        // a stored one: a typed order that is no number, then one that is
        ClickRow(d, IDC_LPA_LISTE, RowShowing(d, IDC_LPA_LISTE, "ADI", "HGB"));
        TestHost::SetText(d, IDC_LPA_SIRA, "9x");
        TestHost::Press(d, IDC_LPA_KAYDET);
        TestHost::SetText(d, IDC_LPA_SIRA, "9");
        d.m_cmbSistemAdi.SetCurSel(ComboIndex(d, IDC_LPA_SISTEM_ADI, "HGB"));
        TestHost::Press(d, IDC_LPA_KAYDET);
        // ticked "İptal": stored cancelled, its row stays as it was
        ClickRow(d, IDC_LPA_LISTE, RowShowing(d, IDC_LPA_LISTE, "ADI", "RBC"));
        TestHost::Check(d, IDC_LPA_IPTAL, true);
        TestHost::SetText(d, IDC_LPA_ADI, "RBC yeni");
        TestHost::Press(d, IDC_LPA_KAYDET);
        afterTick = Texts(d, IDC_LPA_LISTE, "ADI");
        // "İptal Et"
        ClickRow(d, IDC_LPA_LISTE, RowShowing(d, IDC_LPA_LISTE, "ADI", "PLT"));
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LPA_IPTAL_ET);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LPA_IPTAL_ET);
        afterCancel = Texts(d, IDC_LPA_LISTE, "ADI");
        afterCancelOrder = Field(d, IDC_LPA_SIRA);
    }));
    EXPECT_EQ(names, (Strings{"WBC", "RBC", "HGB", "PLT", kNewRecord}));
    EXPECT_STREQ(atOpening, "6");
    EXPECT_STREQ(onStored, "1");
    EXPECT_STREQ(onNewRow, "4");
    EXPECT_EQ(host.BoxTexts(), (Strings{"Satır Seçiniz", "Adını giriniz", kNoInteger,
                                        "Silmek İstetiğinizden Emin misiniz", "Silmek İstetiğinizden Emin misiniz"}));
    EXPECT_EQ(referenceTest, hmg);
    EXPECT_EQ(referenceSub, wbc);
    EXPECT_EQ(ageTest, hmg);
    EXPECT_EQ(ageSub, 0);
    EXPECT_EQ(afterNew, (Strings{"WBC", "RBC", "HGB", "PLT", "Nötrofil 'x'", kNewRecord}));
    const int added = LastId("LAB_HASHIZ_ALTGRUP", "ALT_GRUP_ID");
    EXPECT_EQ(Sub(added, "ADI + '|' + CONVERT(VARCHAR, SIRA) + '|' + BIRIM + '|' + SISTEM_ADI + '|' + "
                         "CONVERT(VARCHAR(10), DEFAULT_DEGER)"),
              "Nötrofil 'x'|6|10^3/µL|WBC|5");
    EXPECT_EQ(Sub(added, "CONVERT(VARCHAR, HIZMET_KOD_ID) + '|' + CONVERT(VARCHAR, SERVIS_ID) + '|' + IPTAL_FLG_STR + "
                         "CONVERT(VARCHAR, IPTAL_FLG)"),
              SqlInt(hmg) + "|20|H0");
    EXPECT_EQ(Sub(added, "E_MIN"), "") << "an empty field is an empty text";
    EXPECT_EQ(Sub(hgb, "CONVERT(VARCHAR, SIRA) + SISTEM_ADI"), "9HGB");
    EXPECT_EQ(afterTick, (Strings{"WBC", "RBC", "HGB", "PLT", "Nötrofil 'x'", kNewRecord}));
    EXPECT_EQ(Sub(rbc, "ADI + '|' + IPTAL_FLG_STR + CONVERT(VARCHAR, IPTAL_FLG)"), "RBC yeni|E1");
    EXPECT_EQ(afterCancel, (Strings{"WBC", "RBC", "HGB", "Nötrofil 'x'", kNewRecord}));
    EXPECT_STREQ(afterCancelOrder, "6");
    EXPECT_EQ(Values("SELECT IPTAL_FLG_STR + CONVERT(VARCHAR, IPTAL_FLG) FROM LAB_HASHIZ_ALTGRUP WHERE ADI = 'PLT'"),
              Strings{"E1"});
    Strings again;
    EXPECT_TRUE(OpenSubs(hmg, 20, [&](CLabParamHasHizAltGrup& d) { again = Texts(d, IDC_LPA_LISTE, "ADI"); }));
    EXPECT_EQ(again, (Strings{"WBC", "Nötrofil 'x'", "HGB", kNewRecord}));
}

class AgeBands : public SubParameters {
protected:
    void SetUp() override {
        SubParameters::SetUp();
        if (HasFatalFailure()) return;
        test = AddTest("GLU", "GLUKOZ");
        sub = AddSub(test, "AÇLIK", 1);
        for (const char* band : {"(18, 65, 0, 0, 0, 0, '70', '110', '', '')", "(0, 1, 0, 0, 0, 0, '40', '90', '', '')",
                                 "(1, 18, 6, 0, 0, 0, '60', '100', '', '')"})
            Run(CString("INSERT INTO LAB_YAS_REFERANS (HIZMET_ID, ALT_GRUP_ID, CIHAZ_ID, YIL1, YIL2, AY1, AY2, GUN1, "
                        "GUN2, E_MIN, E_MAX, K_MIN, K_MAX) VALUES (") +
                SqlInt(test) + ", " + SqlInt(sub) + ", 0, " + CString(band).Mid(1));
        // another sub-parameter's and another analyser's
        Run("INSERT INTO LAB_YAS_REFERANS (HIZMET_ID, ALT_GRUP_ID, CIHAZ_ID, YIL1, YIL2) VALUES (" + SqlInt(test) +
            ", 0, 0, 5, 6), (" + SqlInt(test) + ", " + SqlInt(sub) + ", 3, 7, 8)");
    }
    void OpenBands(std::function<void(CLabYasaGoreReferans&)> work) {
        host.OnModal<CLabYasaGoreReferans>([work](CLabYasaGoreReferans& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabYasaGoreReferans dlg;
        dlg.m_nHizmetId = test;
        dlg.m_nAltGrupId = sub;
        dlg.DoModal();
    }
    // The bands of the screen's test and sub-parameter, in the list's order.
    Strings Bands() {
        CString sql;
        sql.Format("SELECT CONVERT(VARCHAR, YIL1) + '-' + CONVERT(VARCHAR, YIL2) + '/' + CONVERT(VARCHAR, AY1) + '-' + "
                   "CONVERT(VARCHAR, AY2) + '/' + CONVERT(VARCHAR, GUN1) + '-' + CONVERT(VARCHAR, GUN2) + ' ' + E_MIN + "
                   "'-' + E_MAX + ' ' + K_MIN + '-' + K_MAX FROM LAB_YAS_REFERANS WHERE HIZMET_ID = %d AND "
                   "ALT_GRUP_ID = %d AND CIHAZ_ID = 0 ORDER BY YIL2, YIL1, AY2, AY1, GUN2, GUN1",
                   test, sub);
        return Values(sql);
    }
    // Typed into a field and left for another, as the user does.
    static void TypeAndLeave(CWnd& d, int id, const char* text, int next) {
        d.GetDlgItem(id)->SetFocus();
        TestHost::Pump();
        TestHost::SetText(d, id, text);
        d.GetDlgItem(next)->SetFocus();
        TestHost::Pump();
    }
    int test = 0, sub = 0;
};

// The bands by their upper and lower ends; a male limit left fills the
// empty female one with its whole text, once; "Ekle" stores the fields,
// an age that is no number stores nothing; "Değiştir" overwrites the chosen
// row with the fields, not its own values; "Sil" takes every chosen row.
TEST_F(AgeBands, AddChangeDeleteAndThePreFill) {
    Strings listed, afterAdd, afterChange;
    CString femaleMin, femaleMax, femaleMinLater;
    size_t left = 99;
    OpenBands([&](CLabYasaGoreReferans& d) {
        listed = Texts(d, IDC_LYR_LISTE, "YIL2");
        TestHost::SetText(d, IDC_LYR_YIL1, "2");
        TestHost::SetText(d, IDC_LYR_YIL2, "10");
        TypeAndLeave(d, IDC_LYR_E_MIN, "3,5 'mg'", IDC_LYR_E_MAX);
        TypeAndLeave(d, IDC_LYR_E_MAX, "7", IDC_LYR_YIL1);
        femaleMin = Field(d, IDC_LYR_K_MIN);
        femaleMax = Field(d, IDC_LYR_K_MAX);
        TypeAndLeave(d, IDC_LYR_E_MIN, "4", IDC_LYR_YIL1);
        femaleMinLater = Field(d, IDC_LYR_K_MIN);
        TestHost::SetText(d, IDC_LYR_GUN2, "on");
        TestHost::Press(d, IDOK);
        TestHost::SetText(d, IDC_LYR_GUN2, "0");
        TestHost::Press(d, IDOK);
        afterAdd = Bands();
        TestHost::SavePng(d, Png("LabYasaGoreReferans.png").c_str());
        // a bare selection, then "Değiştir"
        ListOf(d, IDC_LYR_LISTE).SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Press(d, IDC_LYR_DEGISTIR);
        ClickRow(d, IDC_LYR_LISTE, 0);
        TestHost::SetText(d, IDC_LYR_YIL1, "0");
        TestHost::SetText(d, IDC_LYR_YIL2, "2");
        TestHost::Press(d, IDC_LYR_DEGISTIR);
        afterChange = Bands();
        // three rows chosen
        CListCtrl& list = ListOf(d, IDC_LYR_LISTE);
        for (int row : {0, 2, 3}) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::Press(d, IDC_LYR_SIL);
        left = (size_t)list.GetItemCount();
    });
    EXPECT_EQ(listed, (Strings{"1", "18", "65"}));
    EXPECT_STREQ(femaleMin, "3,5 'mg'");
    EXPECT_STREQ(femaleMax, "7");
    EXPECT_STREQ(femaleMinLater, "3,5 'mg'") << "a female limit that holds text is left alone";
    EXPECT_EQ(host.BoxTexts(), (Strings{kNoInteger, "Satır Seçiniz"}));
    EXPECT_EQ(afterAdd, (Strings{"0-1/0-0/0-0 40-90 -", "2-10/0-0/0-0 4-7 3,5 'mg'-7", "1-18/6-0/0-0 60-100 -",
                                 "18-65/0-0/0-0 70-110 -"}));
    EXPECT_EQ(afterChange, (Strings{"0-2/0-0/0-0 4-7 3,5 'mg'-7", "2-10/0-0/0-0 4-7 3,5 'mg'-7",
                                    "1-18/6-0/0-0 60-100 -", "18-65/0-0/0-0 70-110 -"}));
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(Bands(), Strings{"2-10/0-0/0-0 4-7 3,5 'mg'-7"});
    EXPECT_EQ(Count("LAB_YAS_REFERANS"), 3) << "the other sub-parameter's and analyser's stay";
}

class ElisaRules : public SubParameters {
protected:
    void OpenRules(int test, std::function<void(CLabTupHizmetElisaReferans&)> work) {
        host.OnModal<CLabTupHizmetElisaReferans>([work](CLabTupHizmetElisaReferans& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabTupHizmetElisaReferans dlg;
        dlg.m_nHizmetId = test;
        dlg.DoModal();
    }
};

// The bound boxes offer "<" and "<=" and start on "<"; the formula as the
// query writes it; equal or reversed bounds and an empty result refused;
// the rules in ID order; deleting asks, and needs a row.
TEST_F(ElisaRules, TheRulesTheirFormulaAndChecks) {
    const int hbs = AddTest("HBS", "HBsAg");
    Strings bounds, formulas, results, afterDelete;
    CString minStart, maxStart;
    OpenRules(hbs, [&](CLabTupHizmetElisaReferans& d) {
        bounds = ComboTexts(d, IDC_LER_MIN_DAHIL);
        minStart = ComboText(d, IDC_LER_MIN_DAHIL);
        maxStart = ComboText(d, IDC_LER_MAX_DAHIL);
        for (const char* max : {"1,00", "0,50"}) {
            TestHost::SetText(d, IDC_LER_MIN, "1,00");
            TestHost::SetText(d, IDC_LER_MAX, max);
            TestHost::SetText(d, IDC_LER_SONUC, "Negatif");
            TestHost::Press(d, IDOK);
        }
        TestHost::SetText(d, IDC_LER_MIN, "0,00");
        TestHost::SetText(d, IDC_LER_MAX, "1,00");
        TestHost::SetText(d, IDC_LER_SONUC, "  ");
        TestHost::Press(d, IDOK);
        TestHost::Choose(d, IDC_LER_MIN_DAHIL, ComboIndex(d, IDC_LER_MIN_DAHIL, "<="));
        TestHost::SetText(d, IDC_LER_SONUC, "Negatif 'şüpheli'");
        TestHost::Press(d, IDOK);
        TestHost::SetText(d, IDC_LER_MIN, "1,00");
        TestHost::SetText(d, IDC_LER_MAX, "999,99");
        TestHost::Choose(d, IDC_LER_MIN_DAHIL, ComboIndex(d, IDC_LER_MIN_DAHIL, "<="));
        TestHost::Choose(d, IDC_LER_MAX_DAHIL, ComboIndex(d, IDC_LER_MAX_DAHIL, "<="));
        TestHost::SetText(d, IDC_LER_SONUC, "Pozitif");
        TestHost::Press(d, IDOK);
        formulas = Texts(d, IDC_LER_LISTE, "FORMUL");
        results = Texts(d, IDC_LER_LISTE, "SONUC");
        TestHost::SavePng(d, Png("LabTupHizmetElisaReferans.png").c_str());
        ListOf(d, IDC_LER_LISTE).SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Press(d, IDC_LER_SIL);
        ClickRow(d, IDC_LER_LISTE, 0);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LER_SIL);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LER_SIL);
        afterDelete = Texts(d, IDC_LER_LISTE, "SONUC");
    });
    EXPECT_EQ(bounds, (Strings{"<", "<="}));
    EXPECT_STREQ(minStart, "<");
    EXPECT_STREQ(maxStart, "<");
    EXPECT_EQ(host.BoxTexts(), (Strings{"Min değeri Max Değerinden Küçük Olmalı", "Min değeri Max Değerinden Küçük Olmalı",
                                        "Sonuç Değerini Giriniz", "Satır Seçiniz",
                                        "Satır Silmek İstediğinizden Emin misiniz",
                                        "Satır Silmek İstediğinizden Emin misiniz"}));
    EXPECT_EQ(formulas, (Strings{"0.00  <=    Bulgu     <1.00 ", "1.00  <=    Bulgu     <=999.99 "}));
    EXPECT_EQ(results, (Strings{"Negatif 'şüpheli'", "Pozitif"}));
    EXPECT_EQ(afterDelete, Strings{"Pozitif"});
    EXPECT_EQ(Values("SELECT CONVERT(VARCHAR, MIN_DAHIL) + CONVERT(VARCHAR, MAX_DAHIL) + SONUC FROM "
                     "LAB_ELISA_POZITIF_NEGATIF WHERE HIZMET_ID = " + SqlInt(hbs)),
              Strings{"11Pozitif"});
}
}  // namespace
