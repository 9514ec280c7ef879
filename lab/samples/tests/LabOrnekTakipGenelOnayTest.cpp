// The general result entry's judging of results: the row check's flags,
// panic values and derived texts (HbA1c, eGFR, ELISA) on grid rows the tests
// write, approving and unapproving a file or a row together with its service
// line, rerun and the event a second program receives through the relay, the
// PSA ratio, and deleting a test with its sample and service line.
#include "ResultFormSite.h"
#include "data/tests/RelayPeer.h"
#include "data/tests/RelayReceiver.h"
#include "lab/samples/LabOrnekTakipGenel.h"
#include "shell/MEXORApp.h"
#include <cstdlib>
#include <cstring>

using namespace result_forms;

namespace {
const char kGoPanicMin[] = "\n*%s Tetkik Panik Minimum Değerinden Düşük";
const char kGoPanicMax[] = "\n*%s Tetkik Panik Maximum Değerinden Yüksek";

class GenelOnay : public ResultFormSite {
protected:
    void SetUp() override {
        ResultFormSite::SetUp();
        ForgetElisa();
    }
    void TearDown() override {
        ForgetElisa();
        ResultFormSite::TearDown();
    }
    static void ForgetElisa() {
        TheMexorApp().m_ElisaTable.RemoveAll();
        TheMexorApp().m_ElisaTable.m_bLoaded = FALSE;
    }
    // The dialog on the test's file of unit 012, as the tracking view opens
    // it; act runs while it is open.
    void Open(std::function<void(CLabOrnekTakipGenel&)> act, BOOL readOnly = FALSE, CFListCtrl* list = nullptr) {
        bool ran = false;
        host.OnModal<CLabOrnekTakipGenel>([&](CLabOrnekTakipGenel& d) {
            ran = true;
            act(d);
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        CLabOrnekTakipGenel dialog;
        dialog.FORM_ID = file;
        dialog.BIRIM_KOD = "012";
        dialog.m_bReadOnly = readOnly;
        dialog.m_pOrnekList = list;
        dialog.DoModal();
        EXPECT_TRUE(ran) << "the dialog did not open";
    }

    // Grid rows written by the test: a row with its first cell, then cells by name.
    static int AddRow(CLabOrnekTakipGenel& d, const char* name) {
        const int row = d.m_Grid.GetItemCount();
        d.m_Grid.InsertItem(row, name);
        return row;
    }
    static void Set(CLabOrnekTakipGenel& d, int row, const char* field, const char* value) {
        d.m_Grid.SetItemText(row, CString(field), CString(value));
    }
    static void Set(CLabOrnekTakipGenel& d, int row, const char* field, int value) {
        d.m_Grid.SetItemText(row, CString(field), value);
    }
    static void Taken(CLabOrnekTakipGenel& d, int row) {
        d.m_Grid.SetItemText(row, d.m_Grid.FindColumn("ALINDI_TARIH"), COleDateTime(2026, 3, 9, 8, 0, 0));
    }
    static CString Cell(CLabOrnekTakipGenel& d, int row, const char* field) {
        CString v;
        d.m_Grid.GetItemValue(row, CString(field), v);
        return v;
    }
    static bool Editable(CLabOrnekTakipGenel& d, int row) {
        CFListCtrl::CItem* item = d.m_Grid.GetRowItem(row);
        return !item || item->m_bEditable;
    }
    // A test row of a sample item as the loader writes it: taken, with its keys.
    struct Item {
        int ornekId;
        int ornekItemId;
        int formItemId;
        int hizmetId;
    };
    static int AddTestRow(CLabOrnekTakipGenel& d, const char* name, const Item& it, const char* bulgu,
                          const char* kod = "") {
        const int row = AddRow(d, name);
        Set(d, row, "ORNEK_ID", it.ornekId);
        Set(d, row, "ORNEKITEMID", it.ornekItemId);
        Set(d, row, "FORMITEMID", it.formItemId);
        Set(d, row, "HIZMET_ID", it.hizmetId);
        Set(d, row, "BULGU", bulgu);
        Set(d, row, "KOD_TEXT", kod);
        Set(d, row, "KAYIT", "E");
        Taken(d, row);
        return row;
    }
    // The sample's test with its service line, as sample taking writes them.
    Item AddSampleItem(int sample, const char* name, const char* bulgu = "", int cihaz = 0, int processed = 0) {
        const int service = AddItem(sample, name, bulgu);
        Item it{sample, LastId("LAB_ORNEKLERI_ITEM", "ORNEKITEMID"), 0, service};
        it.formItemId = Int("SELECT ITEM_ID FROM LAB_ORNEKLERI_ITEM WHERE ORNEKITEMID = " + Num(it.ornekItemId));
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET CIHAZ_ID = %d, ISLEME_SAYISI = %d, RERUN = 'H' WHERE ORNEKITEMID = %d",
                   cihaz, processed, it.ornekItemId);
        Run(sql);
        return it;
    }
    static CString ItemColumn(const Item& it, const char* column) {
        CString sql;
        sql.Format("SELECT ISNULL(CONVERT(VARCHAR(100), %s), '<NULL>') FROM LAB_ORNEKLERI_ITEM WHERE ORNEKITEMID = %d",
                   column, it.ornekItemId);
        return Text(sql);
    }
    static CString ItemApproval(const Item& it) {
        return Text("SELECT ISNULL(CONVERT(VARCHAR(30), ONAY_TARIHI, 120), '<NULL>') FROM LAB_ORNEKLERI_ITEM WHERE "
                    "ORNEKITEMID = " + Num(it.ornekItemId));
    }
    static CString LineApproval(const Item& it) {
        return Text("SELECT ISNULL(CONVERT(VARCHAR(30), ONAY_TARIH, 120), '<NULL>') FROM HASTA_FORM_ITEM WHERE ITEM_ID = " +
                    Num(it.formItemId));
    }
    static void Select(CFListCtrl& list, int row) {
        list.SetItemState(-1, 0, LVIS_SELECTED);
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Pump();
    }
    // Every update of the table fails from now on.
    static void RefuseUpdates(const char* table) {
        Raw(std::string("CREATE TRIGGER REFUSE_") + table + " BEFORE UPDATE ON " + table +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
};

// The flag, the panic flag, the message and the colours of one check on a
// fresh row, for values and limits as typed: the comma is the decimal point,
// signs and letters do not count, the limits flag only beyond them, the panic
// limits include their value, a reference text keeps the limits out, and
// "- Reactive" is high all the same. An unflagged row keeps its cells as
// they were; a flagged one shows its values with points.
TEST_F(GenelOnay, TheRowCheckFlagsAndPanicValues) {
    struct Case {
        const char* bulgu;
        const char* min;
        const char* max;
        const char* panicMin;
        const char* panicMax;
        const char* aciklama;
        const char* flag;
        const char* panic;
        int bk, text;  // the result cell's colours, 0/-1 for none
        const char* shown;
    } cases[] = {
        {"9", "10", "20", "10", "", "", "L", "L", 1, 9, "9"},
        {"15", "5", "10", "", "15", "", "H", "H", 1, 9, "15"},
        {"14,9", "5", "10", "", "15", "", "H", "", 9, 1, "14.9"},
        {"10", "5", "10", "", "10", "", "", "", 0, -1, "10"},
        {"5", "5", "10", "5", "", "", "", "", 0, -1, "5"},
        {"<5", "6", "10", "", "", "", "L", "", 9, 8, "<5"},
        {"-3", "4", "10", "", "", "", "L", "", 9, 8, "-3"},
        {"-3", "2", "10", "", "", "", "", "", 0, -1, "-3"},
        {"12,5", "10,0", "12", "", "", "", "H", "", 9, 1, "12.5"},
        {"25", "5", "10", "", "", "Erişkin: 5-10", "", "", 0, -1, "25"},
        {"HBsAg - Reactive", "0", "1", "", "", "Negatif", "H", "", 9, 1, "HBsAg - Reactive"},
        {"Anti-HCV - Positive", "", "", "", "", "", "H", "", 9, 1, "Anti-HCV - Positive"},
        {"25", "", "10", "", "", "", "", "", 0, -1, "25"},
        {"5,4,3", "6", "10", "", "", "", "L", "", 9, 8, "5.4.3"},
        {"abc", "6", "10", "", "", "", "", "", 0, -1, "abc"},
        {"<", "6", "10", "6", "", "", "", "", 0, -1, "<"},
        {"", "6", "10", "6", "", "", "", "", 0, -1, ""},
    };
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        const int bulguCol = d.m_Grid.FindColumn("BULGU");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.bulgu) + " in " + c.min + ".." + c.max);
            const int row = AddRow(d, "  GLUKOZ");
            Set(d, row, "TETKIKADI", "  GLUKOZ");
            Set(d, row, "BULGU", c.bulgu);
            Set(d, row, "MINIMUM", c.min);
            Set(d, row, "MAXIMUM", c.max);
            Set(d, row, "PANIK_MIN", c.panicMin);
            Set(d, row, "PANIK_MAX", c.panicMax);
            Set(d, row, "ACIKLAMA", c.aciklama);
            Set(d, row, "HLAYAR", "X");
            const CString message = d.CheckRow(row, -1);
            EXPECT_EQ(Cell(d, row, "HLAYAR"), c.flag);
            EXPECT_EQ(Cell(d, row, "PANIK"), c.panic);
            CString expected;
            if (*c.panic) expected.Format(*c.panic == 'H' ? kGoPanicMax : kGoPanicMin, "  GLUKOZ");
            EXPECT_EQ(message, expected);
            EXPECT_EQ(d.m_Grid.GetCellBkColor(row, bulguCol), c.bk);
            EXPECT_EQ(d.m_Grid.GetCellTextColor(row, bulguCol), c.text);
            EXPECT_EQ(d.m_Grid.GetCellBkColor(row, 0), c.bk);
            EXPECT_EQ(Cell(d, row, "BULGU"), c.shown);
        }
        if (getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(getenv("MEXOR_PNG_DIR")) + "/genel-bayraklar.png");
        // a flagged row's limits are shown with points
        EXPECT_EQ(Cell(d, 8, "MINIMUM"), "10.0");
        // the panic value corrected: the flag goes, the colours stay until a reload
        Set(d, 0, "BULGU", "15");
        EXPECT_EQ(d.CheckRow(0, bulguCol), "");
        EXPECT_EQ(Cell(d, 0, "HLAYAR"), "");
        EXPECT_EQ(Cell(d, 0, "PANIK"), "");
        EXPECT_EQ(d.m_Grid.GetCellBkColor(0, bulguCol), 1);
        EXPECT_EQ(d.m_Grid.GetCellTextColor(0, bulguCol), 9);
        // no row: nothing
        EXPECT_EQ(d.CheckRow(d.m_Grid.GetItemCount(), -1), "");
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// HbA1c in IFCC units and the creatinine's eGFR, from the database function
// and the file's patient, only for an unapproved value checked whole or in
// its result column; a result the function gives nothing for keeps its text.
TEST_F(GenelOnay, DerivedResultsOfHbA1cAndCreatinine) {
    AddPatient(2000, "ALİ", "ER");
    Run("UPDATE HASTA SET CINSIYET = 'E' WHERE HASTA_ID = 2000");
    struct Case {
        const char* kod;
        const char* bulgu;
        const char* onaylayan;
        const char* column;  // null: the whole row
        int patient;
        const char* text;
    } cases[] = {
        {"901460", "6,5", "", nullptr, 1012, "IFFCC (SI) = 47 mmol/mol"},
        {"901460", "< 4.0 ", "", "BULGU", 1012, "IFFCC (SI) = 20 mmol/mol"},
        {"901460", "2", "", nullptr, 1012, "IFFCC (SI) = -1 mmol/mol"},
        {"901460", "0", "", nullptr, 1012, "önceki"},
        {"901460", "6,5", "ADMIN", nullptr, 1012, "önceki"},
        {"901460", "6,5", "", "MINIMUM", 1012, "önceki"},
        {"901460", "abc", "", nullptr, 1012, "önceki"},
        {"902210", "1,2", "", nullptr, 1012, "55 mL/dk/1.73m²"},
        {"902210", "0.6", "", "BULGU", 1012, "110 mL/dk/1.73m²"},
        {"902210", "0.6", "", nullptr, 2000, "121 mL/dk/1.73m²"},
        {"902210", "0.6", "", nullptr, 9999, "önceki"},
        {"902210", "1,2", "ADMIN", nullptr, 1012, "önceki"},
        {"902211", "1,2", "", nullptr, 1012, "önceki"},
    };
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kod) + " " + c.bulgu);
            d.HASTA_ID = c.patient;
            const int row = AddRow(d, "  TEST");
            Set(d, row, "KOD_TEXT", c.kod);
            Set(d, row, "BULGU", c.bulgu);
            Set(d, row, "ONAYLAYAN", c.onaylayan);
            Set(d, row, "BULGUTEXT", "önceki");
            d.CheckRow(row, c.column ? d.m_Grid.FindColumn(c.column) : -1);
            EXPECT_EQ(Cell(d, row, "BULGUTEXT"), c.text);
        }
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The eGFR function as any statement asks it: CKD-EPI 2009 by sex and age
// at the server's date, the whole value; empty without a sex, a birth date,
// a known patient or a positive number.
TEST_F(GenelOnay, TheEgfrFunctionOfTheDatabase) {
    AddPatient(2000, "ALİ", "ER");
    AddPatient(2001, "VELİ", "ER");
    AddPatient(2002, "CAN", "ER");
    Run("UPDATE HASTA SET CINSIYET = 'E' WHERE HASTA_ID = 2000");
    Run("UPDATE HASTA SET CINSIYET = NULL WHERE HASTA_ID = 2001");
    Run("UPDATE HASTA SET DOGUM_TARIHI = NULL WHERE HASTA_ID = 2002");
    // 45 years old until 17.05.2026
    const struct {
        const char* value;
        int patient;
        const char* deger;
    } cases[] = {
        {"'1.2'", 1012, "55 mL/dk/1.73m²"}, {"'1,2'", 1012, "55 mL/dk/1.73m²"}, {"'0.7'", 1012, "105 mL/dk/1.73m²"},
        {"'1.2'", 2000, "73 mL/dk/1.73m²"}, {"'0.6'", 2000, "121 mL/dk/1.73m²"}, {"'0'", 1012, ""},
        {"'-1'", 1012, ""},                 {"'abc'", 1012, ""},                 {"'1.2x'", 1012, ""},
        {"''", 1012, ""},                   {"NULL", 1012, ""},                  {"'1.2'", 2001, ""},
        {"'1.2'", 2002, ""},                {"'1.2'", 4242, ""},
    };
    for (const auto& c : cases) {
        CString sql;
        sql.Format("SELECT DEGER = [dbo].[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi](%s, %d)", c.value, c.patient);
        EXPECT_EQ(Text(sql), c.deger) << c.value << " " << c.patient;
    }
    // a year older on the birthday
    mexor_clock::SetClock(COleDateTime(2026, 5, 17, 0, 0, 0));
    EXPECT_EQ(Text("SELECT DEGER = [dbo].[Laboratuvar.Kreatinin.hGFH.Hesaplanmasi]('0.7', 1012)"), "104 mL/dk/1.73m²");
}

// The ELISA verdicts of a test's value by its rules' bounds, each bound in
// or out by its flag (another flag fails it), the first matching rule in ID
// order; a rule of the test clears the text when none matches; an empty
// result is no value. The rules are read once for the run.
TEST_F(GenelOnay, ElisaVerdictsByTheRules) {
    const int hbs = AddTest("HBS", "HBsAg");
    const int other = AddTest("HCV", "Anti-HCV");
    const struct {
        int hizmet;
        const char* min;
        int minIn;
        const char* max;
        int maxIn;
        const char* sonuc;
    } rules[] = {
        {hbs, "1", 1, "100", 0, "POZİTİF"},
        {hbs, "0", 1, "1", 0, "NEGATİF"},
        {hbs, "0", 1, "1000", 1, "İKİNCİ"},
        {hbs, "100", 2, "2000", 1, "BAYRAKSIZ"},
        {other, "0", 1, "5000", 1, "BAŞKA TEST"},
    };
    for (const auto& r : rules) {
        CString sql;
        sql.Format("INSERT INTO LAB_ELISA_POZITIF_NEGATIF (HIZMET_ID, MIN, MIN_DAHIL, MAX, MAX_DAHIL, SONUC) "
                   "VALUES (%d, %s, %d, %s, %d, %s)",
                   r.hizmet, r.min, r.minIn, r.max, r.maxIn, SqlText(r.sonuc).GetString());
        Run(sql);
    }
    const struct {
        const char* bulgu;
        const char* text;
    } cases[] = {
        {"1", "POZİTİF"}, {"99,99", "POZİTİF"}, {"0,5", "NEGATİF"}, {"0", "NEGATİF"},
        {"100", "İKİNCİ"}, {"1000", "İKİNCİ"}, {"1500", ""},         {"<0.2", "NEGATİF"},
        {"", "yazılan"},  {"pozitif", "yazılan"},
    };
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        for (const auto& c : cases) {
            const int row = AddRow(d, "  HBsAg");
            Set(d, row, "HIZMET_ID", hbs);
            Set(d, row, "BULGU", c.bulgu);
            Set(d, row, "BULGUTEXT", "yazılan");
            d.CheckRow(row, -1);
            EXPECT_EQ(Cell(d, row, "BULGUTEXT"), c.text) << c.bulgu;
        }
        // a test without rules keeps its text
        const int row = AddRow(d, "  GLUKOZ");
        Set(d, row, "HIZMET_ID", hbs + 1000);
        Set(d, row, "BULGU", "5");
        Set(d, row, "BULGUTEXT", "yazılan");
        d.CheckRow(row, -1);
        EXPECT_EQ(Cell(d, row, "BULGUTEXT"), "yazılan");
        // a rule written now waits for the next run
        Run("DELETE FROM LAB_ELISA_POZITIF_NEGATIF");
        Set(d, 0, "BULGUTEXT", "");
        d.CheckRow(0, -1);
        EXPECT_EQ(Cell(d, 0, "BULGUTEXT"), "POZİTİF");
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
// Approving the file: every test with a result in its turn, a test heading
// by its sub-parameters' results (they show the heading's approval), its
// service line with it; tests in rerun, without a result, approved already
// or of a culture are passed over, the culture told once at the end.
// Unapproving clears them all, a heading staying read-only. A row without a
// taken date stops the approval before anything is written.
TEST_F(GenelOnay, ApprovingAndUnapprovingTheFile) {
    AddSample({501, kSerbestTube});
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5"), ure = AddSampleItem(501, "ÜRE");
    const Item kultur = AddSampleItem(501, "KÜLTÜR", "ÜREME VAR"), alt = AddSampleItem(501, "ALT", "7");
    const Item hemogram = AddSampleItem(501, "HEMOGRAM"), idrar = AddSampleItem(501, "TAM İDRAR");
    const Item onayli = AddSampleItem(501, "AST", "30");
    std::vector<CString> boxes;
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        const int tube = AddRow(d, "İDRAR");
        Set(d, tube, "TUPBASLIK", 1);
        Set(d, tube, "HLAYAR", "Y");
        Set(d, tube, "ORNEK_ID", 501);
        Set(d, tube, "BULGU", "Barkod:5");
        Taken(d, tube);
        const int rGlukoz = AddTestRow(d, "  GLUKOZ", glukoz, "5");
        AddTestRow(d, "  ÜRE", ure, "");
        Set(d, AddTestRow(d, "  KÜLTÜR", kultur, "ÜREME VAR"), "KULTUR", "E");
        Set(d, AddTestRow(d, "  ALT", alt, "7"), "RERUNDEGER", "E");
        const int rHemogram = AddTestRow(d, "HEMOGRAM", hemogram, "");
        Set(d, rHemogram, "USTGRUP", "E");
        Set(d, rHemogram, "HLAYAR", "Y");
        Set(d, AddTestRow(d, "        WBC", hemogram, "3"), "ALT_GRUP_ID", 7);
        Set(d, AddTestRow(d, "        RBC", hemogram, ""), "ALT_GRUP_ID", 8);
        const int rIdrar = AddTestRow(d, "TAM İDRAR", idrar, "");
        Set(d, rIdrar, "USTGRUP", "E");
        Set(d, AddTestRow(d, "        DANSİTE", idrar, ""), "ALT_GRUP_ID", 9);
        const int rOnayli = AddTestRow(d, "  AST", onayli, "30");
        Set(d, rOnayli, "ONAYLAYAN", "BAŞKA");
        const int more = AddRow(d, "");
        Set(d, more, "ACIKLAMA", "Erişkin");
        Taken(d, more);

        d.ApproveAll();
        EXPECT_TRUE(d.IsModalRunning()) << "no list to move on in";
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Lütfen Kültür Testlerini Kültür Sayfasından Onaylayınız"}));
        std::vector<CString> approvers;
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r) approvers.push_back(Cell(d, r, "ONAYLAYAN"));
        EXPECT_EQ(approvers, (std::vector<CString>{"", "ADMIN", "", "", "", "ADMIN", "ADMIN", "ADMIN", "", "", "BAŞKA", ""}));
        COleDateTime when;
        d.m_Grid.GetItemValue(rGlukoz, CString("ONAYTARIH"), when);
        EXPECT_EQ(when, COleDateTime(2026, 3, 9, 10, 0, 0));
        EXPECT_FALSE(Editable(d, rGlukoz));
        EXPECT_FALSE(Editable(d, rHemogram + 1));

        d.UnapproveAll();
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r) EXPECT_EQ(Cell(d, r, "ONAYLAYAN"), "") << r;
        EXPECT_TRUE(Editable(d, rGlukoz));
        EXPECT_TRUE(Editable(d, rHemogram + 1));
        EXPECT_FALSE(Editable(d, rHemogram)) << "a heading stays read-only";
        // the written rows are all unapproved again, the one approved elsewhere too
        for (const Item* it : {&glukoz, &hemogram, &onayli}) {
            EXPECT_EQ(ItemColumn(*it, "ONAY_TARIHI"), "<NULL>");
            EXPECT_EQ(LineApproval(*it), "<NULL>");
        }
        EXPECT_EQ(ItemColumn(glukoz, "ONAY_USER"), "<NULL>");

        // the tube not taken: nothing is approved
        d.m_Grid.SetItemText(tube, d.m_Grid.FindColumn("ALINDI_TARIH"), COleDateTime());
        Set(d, tube, "ALINDI_TARIH", "");
        d.ApproveAll();
        EXPECT_EQ(host.BoxTexts().back(), "Alındı ve Teslim Alındı Yapınız");
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "");
        EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ONAY_TARIHI IS NOT NULL"), 0);
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// What approving the file wrote before it was unapproved: the tests and
// the heading with their lines, at the server's time, by the user; nothing
// of the others.
TEST_F(GenelOnay, ApprovalWritesTheItemAndItsLine) {
    AddSample({501, kSerbestTube});
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5"), ure = AddSampleItem(501, "ÜRE");
    const Item alt = AddSampleItem(501, "ALT", "7");
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        AddTestRow(d, "  GLUKOZ", glukoz, "5");
        AddTestRow(d, "  ÜRE", ure, "");
        Set(d, AddTestRow(d, "  ALT", alt, "7"), "RERUNDEGER", "E");
        d.ApproveAll();
    });
    EXPECT_EQ(ItemApproval(glukoz), "2026-03-09 10:00:00");
    EXPECT_EQ(ItemColumn(glukoz, "ONAY_USER"), "ADMIN");
    EXPECT_EQ(LineApproval(glukoz), "2026-03-09 10:00:00");
    for (const Item* it : {&ure, &alt}) {
        EXPECT_EQ(ItemColumn(*it, "ONAY_TARIHI"), "<NULL>");
        EXPECT_EQ(LineApproval(*it), "<NULL>");
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// One row approved by the double-click, and unapproved by the next: its
// refusals first (a negative result, rerun, no taken date), rows without a
// test or a result left alone, the rerun flag cleared with the approval; a
// tube heading approves its tests with results. A failed write of the
// service line leaves item and line as they were, either way.
TEST_F(GenelOnay, OneRowApprovedAndUnapprovedInOneTransaction) {
    AddSample({501, kSerbestTube});
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5"), ure = AddSampleItem(501, "ÜRE", "-3");
    const Item alt = AddSampleItem(501, "ALT", "7"), ast = AddSampleItem(501, "AST"), ggt = AddSampleItem(501, "GGT", "9");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET RERUN = 'E' WHERE ORNEKITEMID = " + Num(glukoz.ornekItemId));
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        const int tube = AddRow(d, "İDRAR");
        Set(d, tube, "TUPBASLIK", 1);
        Set(d, tube, "ORNEK_ID", 501);
        Taken(d, tube);
        const int rGlukoz = AddTestRow(d, "  GLUKOZ", glukoz, "5");
        const int rUre = AddTestRow(d, "  ÜRE", ure, " -3");
        const int rAlt = AddTestRow(d, "  ALT", alt, "7");
        Set(d, rAlt, "RERUNDEGER", "E");
        const int rAst = AddTestRow(d, "  AST", ast, "");
        const int rGgt = AddTestRow(d, "  GGT", ggt, "9");
        Set(d, rGgt, "ALINDI_TARIH", "");
        d.m_Grid.SetItemText(rGgt, d.m_Grid.FindColumn("ALINDI_TARIH"), COleDateTime());
        const int onay = d.m_Grid.FindColumn("ONAY");
        const struct {
            int row;
            const char* box;
        } refusals[] = {
            {rUre, "DİKKAT EKSİ DEĞER ONAYLIYORSUNUZ. DEVAM EDEMEZSİNİZ"},
            {rAlt, "Test Rerundayken Onaylıyamazsınız.Önce Rerundan Çıkartınız"},
            {rGgt, "Alındı ve Teslim Alındı Yapınız"},
            {rAst, nullptr},
        };
        for (const auto& r : refusals) {
            const size_t boxes = host.BoxTexts().size();
            EXPECT_TRUE(d.OnApprovalDblClk(r.row, onay));
            if (r.box) EXPECT_EQ(host.BoxTexts().back(), r.box);
            else EXPECT_EQ(host.BoxTexts().size(), boxes);
            EXPECT_EQ(Cell(d, r.row, "ONAYLAYAN"), "");
        }
        EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ONAY_TARIHI IS NOT NULL"), 0);

        // the line refuses: the item is not approved either
        RefuseUpdates("HASTA_FORM_ITEM");
        TakeErrorWindow();
        d.OnApprovalDblClk(rGlukoz, onay);
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "");
        EXPECT_EQ(ItemColumn(glukoz, "ONAY_TARIHI"), "<NULL>");
        EXPECT_EQ(ItemColumn(glukoz, "RERUN"), "E");
        Raw("DROP TRIGGER REFUSE_HASTA_FORM_ITEM");

        d.OnApprovalDblClk(rGlukoz, onay);
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "ADMIN");
        EXPECT_FALSE(Editable(d, rGlukoz));
        EXPECT_EQ(ItemApproval(glukoz), "2026-03-09 10:00:00");
        EXPECT_EQ(ItemColumn(glukoz, "RERUN"), "H");
        EXPECT_EQ(LineApproval(glukoz), "2026-03-09 10:00:00");

        // unapproving with the line refusing keeps both approved
        RefuseUpdates("HASTA_FORM_ITEM");
        TakeErrorWindow();
        d.OnApprovalDblClk(rGlukoz, onay);
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "ADMIN");
        EXPECT_EQ(ItemColumn(glukoz, "ONAY_USER"), "ADMIN");
        Raw("DROP TRIGGER REFUSE_HASTA_FORM_ITEM");
        d.OnApprovalDblClk(rGlukoz, onay);
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "");
        EXPECT_TRUE(Editable(d, rGlukoz));
        EXPECT_EQ(ItemColumn(glukoz, "ONAY_TARIHI"), "<NULL>");
        EXPECT_EQ(ItemColumn(glukoz, "ONAY_USER"), "<NULL>");
        EXPECT_EQ(LineApproval(glukoz), "<NULL>");

        // the tube's heading: its tests with a result that may be approved
        const size_t boxes = host.BoxTexts().size();
        Set(d, rUre, "BULGU", "4");
        Set(d, rGgt, "ALINDI_TARIH", "");
        Taken(d, rGgt);
        d.OnApprovalDblClk(tube, onay);
        std::vector<CString> approvers;
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r) approvers.push_back(Cell(d, r, "ONAYLAYAN"));
        EXPECT_EQ(approvers, (std::vector<CString>{"", "ADMIN", "ADMIN", "", "", "ADMIN"}));
        EXPECT_EQ(host.BoxTexts().size(), boxes + 1) << "the rerun row's refusal";
        // other columns are not these operations'
        EXPECT_FALSE(d.OnApprovalDblClk(rGlukoz, d.m_Grid.FindColumn("BULGU")));
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A user outside the central laboratory approves, unapproves, reruns and
// deletes nothing, by button, menu or double-click.
TEST_F(GenelOnay, TheReadOnlyDialogJudgesNothing) {
    AddSample({501, kSerbestTube});
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5", 3);
    const Item ast = AddSampleItem(501, "AST", "30");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = '2026-03-09 09:00:00', ONAY_USER = 'LAB' WHERE ORNEKITEMID = " +
        Num(ast.ornekItemId));
    Open(
        [&](CLabOrnekTakipGenel& d) {
            d.m_Grid.DeleteAllItems();
            const int rGlukoz = AddTestRow(d, "  GLUKOZ", glukoz, "5");
            const int rAst = AddTestRow(d, "  AST", ast, "30");
            Set(d, rAst, "ONAYLAYAN", "LAB");
            d.ApproveAll();
            d.ApproveRow(rGlukoz);
            EXPECT_TRUE(d.OnApprovalDblClk(rGlukoz, d.m_Grid.FindColumn("ONAY")));
            EXPECT_TRUE(d.OnApprovalDblClk(rGlukoz, d.m_Grid.FindColumn("RERUN")));
            d.ToggleRerun(rGlukoz);
            d.UnapproveAll();
            d.UnapproveRow(rAst);
            Select(d.m_Grid, rGlukoz);
            d.DeleteTestRow();
            EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "");
            EXPECT_EQ(Cell(d, rAst, "ONAYLAYAN"), "LAB");
            EXPECT_EQ(Cell(d, rGlukoz, "RERUNDEGER"), "");
        },
        TRUE);
    EXPECT_EQ(ItemColumn(glukoz, "ONAY_TARIHI"), "<NULL>");
    EXPECT_EQ(ItemColumn(glukoz, "RERUN"), "H");
    EXPECT_EQ(ItemColumn(ast, "ONAY_USER"), "LAB");
    EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 501"), 2);
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The file as the loader shows it: "&Onayla" approves its test and the
// heading of the test with a sub-parameter result, with their lines; a
// double-click in the OK column unapproves the test again.
TEST_F(GenelOnay, TheLoadedFileByButtonAndDoubleClick) {
    AddSample({501, kSerbestTube});
    Run("UPDATE LAB_ORNEKLERI SET ALINDI_TARIH = '2026-03-09 07:50:00' WHERE ORNEK_ID = 501");
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5"), hemogram = AddSampleItem(501, "HEMOGRAM");
    AddSubs(501, hemogram.hizmetId, {{"WBC", "3"}});
    Open([&](CLabOrnekTakipGenel& d) {
        int rGlukoz = -1;
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r)
            if (Cell(d, r, "KOD_TEXT") == "GLUKOZ" && Cell(d, r, "KAYIT") == "E") rGlukoz = r;
        ASSERT_GE(rGlukoz, 0);
        TestHost::Press(d, IDC_LOG_ONAYLA);
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "ADMIN");
        EXPECT_EQ(ItemApproval(glukoz), "2026-03-09 10:00:00");
        EXPECT_EQ(LineApproval(glukoz), "2026-03-09 10:00:00");
        EXPECT_EQ(ItemApproval(hemogram), "2026-03-09 10:00:00");
        if (getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(getenv("MEXOR_PNG_DIR")) + "/genel-onayli.png");
        CRect cell;
        d.m_Grid.GetSubItemRect(rGlukoz, d.m_Grid.FindColumn("ONAY"), LVIR_BOUNDS, cell);
        TestHost::DoubleClick(d.m_Grid, cell.CenterPoint());
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "");
        EXPECT_EQ(ItemApproval(glukoz), "<NULL>");
        EXPECT_EQ(LineApproval(glukoz), "<NULL>");
        EXPECT_EQ(ItemApproval(hemogram), "2026-03-09 10:00:00");
    });
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Approving a file ends on the next file of the calling list, unless a test
// not taken stopped it.
TEST_F(GenelOnay, ApprovingAFileMovesToTheNextOfTheList) {
    AddSample({501, kSerbestTube});
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5");
    const int other = AddFile(1012, COleDateTime(2026, 3, 9, 9, 0, 0), "P", "A");
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "#32770", "Liste", WS_POPUP | WS_CAPTION, CRect(0, 0, 320, 220), nullptr, 0));
    CFListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 300, 200), &frame, 1008));
    list.AddColumn("FORM_ID", "Form", "", LVCFMT_LEFT, 60, VT_I4, 0);
    list.AddColumn("BIRIM_KOD", "Birim", "", LVCFMT_LEFT, 60, VT_BSTR, 0);
    for (int f : {file, other}) list.SetItemText(list.InsertItem(list.GetItemCount(), f), 1, CString("012"));
    Select(list, 0);
    Open(
        [&](CLabOrnekTakipGenel& d) {
            TestHost::Press(d, IDC_LOG_ONAYLA);
            EXPECT_EQ(host.BoxTexts().back(), "Alındı ve Teslim Alındı Yapınız");
            EXPECT_EQ(d.FORM_ID, file);
            Run("UPDATE LAB_ORNEKLERI SET ALINDI_TARIH = '2026-03-09 07:50:00' WHERE ORNEK_ID = 501");
            d.LoadResults();
            TestHost::Press(d, IDC_LOG_ONAYLA);
            EXPECT_EQ(d.FORM_ID, other);
            EXPECT_EQ(list.GetSelectedItem(), 1);
        },
        FALSE, &list);
    frame.DestroyWindow();
    EXPECT_EQ(ItemApproval(glukoz), "2026-03-09 10:00:00");
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A result the save refused is not approved in its place: the database
// still holds the old one. The file's other tests are approved, with the
// saved values.
TEST_F(GenelOnay, AResultTheSaveRefusedIsNotApproved) {
    AddSample({501, kSerbestTube});
    Run("UPDATE LAB_ORNEKLERI SET ALINDI_TARIH = '2026-03-09 07:50:00' WHERE ORNEK_ID = 501");
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5"), ure = AddSampleItem(501, "ÜRE", "");
    Open([&](CLabOrnekTakipGenel& d) {
        int rGlukoz = -1, rUre = -1;
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r) {
            if (Cell(d, r, "KOD_TEXT") == "GLUKOZ" && Cell(d, r, "KAYIT") == "E") rGlukoz = r;
            if (Cell(d, r, "KOD_TEXT") == "ÜRE" && Cell(d, r, "KAYIT") == "E") rUre = r;
        }
        ASSERT_GE(rUre, 0);
        const int bulgu = d.m_Grid.FindColumn("BULGU");
        for (const auto& typed : {std::make_pair(rUre, "-3"), std::make_pair(rGlukoz, "6")}) {
            Set(d, typed.first, "BULGU", typed.second);
            d.m_Grid.SetItemChanged(typed.first, bulgu, 1);
        }
        d.ApproveRow(rUre);
        EXPECT_EQ(host.BoxTexts().back(), "DİKKAT EKSİ DEĞER ONAYLIYORSUNUZ. DEVAM EDEMEZSİNİZ");
        d.ApproveAll();
        EXPECT_EQ(host.BoxTexts().back(), "DİKKAT EKSİ DEĞER KAYDEDİYORSUNUZ");
        EXPECT_EQ(Cell(d, rUre, "ONAYLAYAN"), "");
        EXPECT_EQ(Cell(d, rGlukoz, "ONAYLAYAN"), "ADMIN");
    });
    EXPECT_EQ(ItemApproval(ure), "<NULL>");
    EXPECT_EQ(ItemApproval(glukoz), "2026-03-09 10:00:00");
    EXPECT_EQ(ItemColumn(glukoz, "BULGU"), "6");
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Approving free or total PSA writes their ratio into the free PSA's text,
// once both are approved and above zero.
TEST_F(GenelOnay, ThePsaRatioOnApproval) {
    AddSample({501, kSerbestTube});
    const Item total = AddSampleItem(501, "TOTAL PSA", "2"), free = AddSampleItem(501, "FREE PSA", "0,3");
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        EXPECT_EQ(d.m_strPsaTotal, "903220");
        EXPECT_EQ(d.m_strPsaFree, "903280");
        const int rTotal = AddTestRow(d, "  TOTAL PSA", total, "2", "903220");
        const int rFree = AddTestRow(d, "  FREE PSA", free, "0.3", "903280");
        EXPECT_EQ(d.FindApprovedResult("903220"), "");
        d.ApproveRow(rFree);
        EXPECT_EQ(d.FindApprovedResult("903280"), "0.3");
        EXPECT_EQ(Cell(d, rFree, "BULGUTEXT"), "") << "the total is not approved yet";
        d.ApproveRow(rTotal);
        EXPECT_EQ(d.FindApprovedResult("903220"), "2");
        EXPECT_EQ(d.FindApprovedResult("999999"), "");
        EXPECT_EQ(Cell(d, rFree, "BULGUTEXT"), "FREE PSA / TOTAL PSA = 0.15");
        EXPECT_EQ(Cell(d, rTotal, "BULGUTEXT"), "");
        // a total of zero gives no ratio
        Set(d, rTotal, "BULGU", "0");
        Set(d, rFree, "BULGUTEXT", "");
        d.WritePsaRatio();
        EXPECT_EQ(Cell(d, rFree, "BULGUTEXT"), "");
    });
    EXPECT_EQ(ItemColumn(free, "TEXT_BULGU"), "FREE PSA / TOTAL PSA = 0.15");
    EXPECT_EQ(ItemColumn(total, "TEXT_BULGU"), "<NULL>");
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Rerun: refused for a test no analyser sent; set, with the laboratory
// event a second program receives through the relay and the marker of the
// next run; cleared by the next double-click with the count of runs; an
// approved test, a culture and a sub-parameter are left alone.
TEST_F(GenelOnay, RerunIsSetWithItsEventAndCleared) {
    ASSERT_EQ(StartRelay(), 1);
    RelayPeer peer;
    ASSERT_TRUE(peer.Start("receive"));
    ASSERT_EQ(peer.Line(), "ready");
    AddSample({501, kSerbestTube});
    const Item elle = AddSampleItem(501, "GLUKOZ", "5"), cihazdan = AddSampleItem(501, "ÜRE", "30", 6, 1);
    const Item onayli = AddSampleItem(501, "AST", "30", 6, 2), yeni = AddSampleItem(501, "ALT", "", 6, 0);
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = GETDATE() WHERE ORNEKITEMID = " + Num(onayli.ornekItemId));
    Open([&](CLabOrnekTakipGenel& d) {
        d.m_Grid.DeleteAllItems();
        const int rElle = AddTestRow(d, "  GLUKOZ", elle, "5"), rCihaz = AddTestRow(d, "  ÜRE", cihazdan, "30");
        const int rOnayli = AddTestRow(d, "  AST", onayli, "30"), rYeni = AddTestRow(d, "  ALT", yeni, "");
        const int rerun = d.m_Grid.FindColumn("RERUN");
        EXPECT_TRUE(d.OnApprovalDblClk(rElle, rerun));
        EXPECT_EQ(host.BoxTexts().back(), "Daha Önce Cihazdan Sonuç Aktarılmadığı İçin Test Rerun Veremezsiniz.");
        EXPECT_EQ(Cell(d, rElle, "RERUNDEGER"), "");

        EXPECT_TRUE(d.OnApprovalDblClk(rCihaz, rerun));
        EXPECT_EQ(Cell(d, rCihaz, "RERUN"), "2.R");
        EXPECT_EQ(Cell(d, rCihaz, "RERUNDEGER"), "E");
        EXPECT_EQ(d.m_Grid.GetCellBkColor(rCihaz, rerun), 2);
        EXPECT_EQ(d.m_Grid.GetCellTextColor(rCihaz, rerun), 9);
        EXPECT_EQ(ItemColumn(cihazdan, "RERUN"), "E");
        RelayLabEvent expected{};
        expected.Channel = RELAY_CHANNEL_LAB;
        std::memcpy(expected.UnitCode, "000", 4);
        expected.SampleId = 501;
        expected.Param1 = 2;
        expected.Param2 = 6;
        expected.Param3 = cihazdan.hizmetId;
        EXPECT_EQ(peer.Line(), "lab 0 24 " + RelayHex(&expected, sizeof expected) + " ui");

        d.OnApprovalDblClk(rCihaz, rerun);
        EXPECT_EQ(Cell(d, rCihaz, "RERUN"), "1R");
        EXPECT_EQ(Cell(d, rCihaz, "RERUNDEGER"), "H");
        EXPECT_EQ(d.m_Grid.GetCellBkColor(rCihaz, rerun), 5);
        EXPECT_EQ(ItemColumn(cihazdan, "RERUN"), "H");

        // never processed: cleared, the marker goes
        d.OnApprovalDblClk(rYeni, rerun);
        EXPECT_EQ(Cell(d, rYeni, "RERUN"), "1.R");
        d.OnApprovalDblClk(rYeni, rerun);
        EXPECT_EQ(Cell(d, rYeni, "RERUN"), "");
        EXPECT_EQ(d.m_Grid.GetCellBkColor(rYeni, rerun), 9);
        EXPECT_EQ(d.m_Grid.GetCellTextColor(rYeni, rerun), 10);

        const size_t boxes = host.BoxTexts().size();
        d.OnApprovalDblClk(rOnayli, rerun);
        Set(d, rElle, "KULTUR", "E");
        d.ToggleRerun(rElle);
        Set(d, rCihaz, "ALT_GRUP_ID", 4);
        d.ToggleRerun(rCihaz);
        EXPECT_EQ(host.BoxTexts().size(), boxes);
        EXPECT_EQ(Cell(d, rOnayli, "RERUNDEGER"), "");
        EXPECT_EQ(ItemColumn(onayli, "RERUN"), "H");
        EXPECT_EQ(ItemColumn(cihazdan, "RERUN"), "H");
    });
    // the one event of the set rerun, and no other: the first one of yeni's follows
    RelayLabEvent second{};
    second.Channel = RELAY_CHANNEL_LAB;
    std::memcpy(second.UnitCode, "000", 4);
    second.SampleId = 501;
    second.Param1 = 2;
    second.Param2 = 6;
    second.Param3 = yeni.hizmetId;
    EXPECT_EQ(peer.Line(), "lab 0 24 " + RelayHex(&second, sizeof second) + " ui");
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    peer.Finish();
    StopRelay();
}

// Deleting a test: a selected test row, a Yes, an unapproved item; the item,
// its sub-parameters and the line's given mark go in one transaction, the
// line cancelled on a second Yes; the sample's last test takes the sample
// with it and closes the dialog.
TEST_F(GenelOnay, DeletingATestAndTheLastOne) {
    AddSample({501, kSerbestTube});
    const Item glukoz = AddSampleItem(501, "GLUKOZ", "5"), hemogram = AddSampleItem(501, "HEMOGRAM");
    AddSubs(501, hemogram.hizmetId, {{"WBC", "3"}, {"RBC", "4"}});
    const Item onayli = AddSampleItem(501, "AST", "30");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = GETDATE() WHERE ORNEKITEMID = " + Num(onayli.ornekItemId));
    Run("UPDATE HASTA_FORM_ITEM SET HIZMET_VERILDI = 1, ISLEM_TARIHI = GETDATE()");
    bool closed = false;
    Open([&](CLabOrnekTakipGenel& d) {
        auto fill = [&] {
            d.m_Grid.DeleteAllItems();
            const int tube = AddRow(d, "İDRAR");
            Set(d, tube, "TUPBASLIK", 1);
            Set(d, tube, "ORNEK_ID", 501);
            AddTestRow(d, "  GLUKOZ", glukoz, "5");
            AddTestRow(d, "HEMOGRAM", hemogram, "");
            AddTestRow(d, "  AST", onayli, "30");
        };
        fill();
        d.DeleteTestRow();
        EXPECT_EQ(host.BoxTexts().back(), "Satırı Seçiniz");
        Select(d.m_Grid, 0);
        host.QueueAnswer(IDYES);
        d.DeleteTestRow();
        EXPECT_EQ(host.BoxTexts().back(), "Lütfen Tetkik Satırını Seçiniz");
        Select(d.m_Grid, 3);
        host.QueueAnswer(IDYES);
        d.DeleteTestRow();
        EXPECT_EQ(host.BoxTexts().back(), "Satır Onaylanmış. Silemezsiniz");
        Select(d.m_Grid, 2);
        host.QueueAnswer(IDNO);
        d.DeleteTestRow();
        EXPECT_EQ(host.BoxTexts().back(), "Silmek İstediğinizden Emin misiniz");
        EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 501"), 3);

        // the hemogram, its line kept
        host.QueueAnswer(IDYES);
        host.QueueAnswer(IDNO);
        d.DeleteTestRow();
        EXPECT_EQ(host.BoxTexts().back(), "Hasta Dosyasından da İptal Etmek İster misiniz");
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ORNEKITEMID = " + Num(hemogram.ornekItemId)), 0);
        EXPECT_EQ(Count("LAB_ORNEKLERI_ALTGRUP WHERE ORNEK_ID = 501"), 0);
        EXPECT_EQ(Text("SELECT CONVERT(VARCHAR(10), HIZMET_VERILDI) + ISNULL(CONVERT(VARCHAR(30), ISLEM_TARIHI), '-') + "
                       "IPTAL_FLG FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(hemogram.formItemId)),
                  "0-H");
        EXPECT_EQ(Count("LAB_ORNEKLERI WHERE ORNEK_ID = 501"), 1);

        // the sample's last test, its line cancelled
        Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = NULL");
        Run("DELETE FROM LAB_ORNEKLERI_ITEM WHERE ORNEKITEMID = " + Num(onayli.ornekItemId));
        fill();
        Select(d.m_Grid, 1);
        host.QueueAnswer(IDYES);
        host.QueueAnswer(IDYES);
        d.DeleteTestRow();
        closed = !d.IsModalRunning();
    });
    EXPECT_TRUE(closed) << "the sample went: the dialog closes";
    EXPECT_EQ(Count("LAB_ORNEKLERI WHERE ORNEK_ID = 501"), 0);
    EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 501"), 0);
    EXPECT_EQ(Text("SELECT CONVERT(VARCHAR(10), HIZMET_VERILDI) + IPTAL_FLG + ISNULL(IPTAL_USER_NAME, '-') FROM "
                   "HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(glukoz.formItemId)),
              "0EADMIN");
    EXPECT_EQ(Text("SELECT IPTAL_FLG FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(onayli.formItemId)), "H");
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
