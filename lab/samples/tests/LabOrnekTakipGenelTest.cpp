// The general result entry on a file of unit 012: its tabs, the rows of its
// grid as loaded (tube, test and continuation rows, earlier results, rerun
// markers, states), saving typed results with their audit columns, the
// analyser history in the grid's menu, the read-only flag, the buttons that
// open the side screens, and the layout when the dialog is resized.
#include "ResultFormSite.h"
#include "admission/DoktorBilgilendirme.h"
#include "lab/samples/LabGenelSecim.h"
#include "lab/samples/LabHastaninSonuclari.h"
#include "lab/samples/LabHizliTextGirisTanimlama.h"
#include "lab/samples/LabNumuneRedYeni.h"
#include "lab/samples/LabPanikBildirim.h"
#include "data/DllVelkor.h"
#include "data/GlobalHelpers.h"
#include "lab/samples/LabOrnekTakipGenel.h"
#include "lab/samples/LabOrnekTakipMikrobiyoloji.h"
#include <algorithm>
#include <map>

using namespace result_forms;

namespace {
const int kThalassaemiaTube = 175;

class GeneralEntry : public ResultFormSite {
protected:
    void SetUp() override {
        ResultFormSite::SetUp();
        if (HasFatalFailure()) return;
        Run("SET IDENTITY_INSERT LAB_TUPLERI ON INSERT INTO LAB_TUPLERI (TUP_ID, ADI, FORM_TIP) VALUES "
            "(175, 'TALASEMİ', 1002) SET IDENTITY_INSERT LAB_TUPLERI OFF");
    }
    // A sample of the file, taken and received unless told.
    void AddTakenSample(int id, int tube, bool taken = true, bool received = true) {
        AddSample({id, tube});
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI SET ID = %d, ALINDI_TARIH = %s, TESLIM_TARIH = %s WHERE ORNEK_ID = %d",
                   id + 5000, taken ? "'2026-03-09 08:10:00'" : "NULL", received ? "'2026-03-09 08:30:00'" : "NULL",
                   id);
        Run(sql);
    }
    // The dialog on the file as the caller sets it; act runs, then it closes.
    void Open(std::function<void(CLabOrnekTakipGenel&)> act, int tube = 0, BOOL readOnly = FALSE,
              CFListCtrl* list = nullptr) {
        bool ran = false;
        host.OnModal<CLabOrnekTakipGenel>([&](CLabOrnekTakipGenel& d) {
            ran = true;
            act(d);
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        CLabOrnekTakipGenel dialog;
        dialog.FORM_ID = file;
        dialog.BIRIM_KOD = "012";
        dialog.m_nTupId = tube;
        dialog.m_bReadOnly = readOnly;
        dialog.m_pOrnekList = list;
        dialog.DoModal();
        EXPECT_TRUE(ran) << "the dialog did not open";
        EXPECT_EQ(CLabOrnekTakipGenel::s_pOpen, nullptr);
    }
    static CString Cell(CLabOrnekTakipGenel& d, int row, const char* field) {
        CString v;
        d.m_Grid.GetItemValue(row, CString(field), v);
        return v;
    }
    static int CellInt(CLabOrnekTakipGenel& d, int row, const char* field) {
        int v = 0;
        d.m_Grid.GetItemValue(row, CString(field), v);
        return v;
    }
    // The first cells of the grid, each as shown.
    static std::vector<CString> FirstCells(CLabOrnekTakipGenel& d) {
        std::vector<CString> out;
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r) out.push_back(d.m_Grid.GetItemText(r, 0));
        return out;
    }
    static int RowOf(CLabOrnekTakipGenel& d, const char* firstCell) {
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r)
            if (d.m_Grid.GetItemText(r, 0) == firstCell) return r;
        return -1;
    }
    static std::vector<CString> Tabs(CLabOrnekTakipGenel& d) {
        std::vector<CString> out;
        for (int i = 0; i < d.m_Tab.GetItemCount(); ++i) {
            char text[100] = {0};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            d.m_Tab.GetItem(i, &item);
            out.push_back(text);
        }
        return out;
    }
    // The value of a row of the information list by its heading.
    static CString Info(CLabOrnekTakipGenel& d, const char* heading) {
        for (int r = 0; r < d.m_Info.GetItemCount(); ++r)
            if (d.m_Info.GetItemText(r, 0) == heading) return d.m_Info.GetItemText(r, 1);
        return "?";
    }
    // A typed value, as the cell's editor writes it back.
    static void Type(CLabOrnekTakipGenel& d, int row, int col, const char* text) {
        d.m_Grid.SetItemText(row, col, CString(text));
        d.m_Grid.SetItemChanged(row, col, TRUE);
    }
};

using Strings = std::vector<CString>;

// One tube: the two fixed tabs only. Three tubes: a tab each; a tube to
// show selects its tab and lists that tube alone; -1 selects the second tab
// and lists the tubes whose results are complete (state 21).
TEST_F(GeneralEntry, TabsForOneAndThreeTubes) {
    AddTakenSample(401, kOtoTube);
    AddItem(401, "GLUKOZ", "95");
    Open([&](CLabOrnekTakipGenel& d) {
        EXPECT_EQ(Tabs(d), (Strings{"<< Tümü >>", "<< Onay Bekleyenler >>"}));
        EXPECT_EQ(d.m_Tab.GetCurSel(), 0);
        EXPECT_EQ(FirstCells(d), (Strings{"SERUM", "  GLUKOZ"}));
    });
    AddTakenSample(402, kHemogramTube);
    AddItem(402, "HEMOGLOBİN", "");
    AddTakenSample(403, kSerbestTube);
    AddItem(403, "İDRAR TAHLİLİ", "", "", "", 0, "");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET TEXT_BULGU = 'Berrak' WHERE ORNEK_ID = 403");
    const struct {
        int tube;
        int tab;
        Strings rows;
    } cases[] = {
        {0, 0, {"SERUM", "  GLUKOZ", "EDTA", "  HEMOGLOBİN", "İDRAR", "  İDRAR TAHLİLİ"}},
        {kHemogramTube, 3, {"EDTA", "  HEMOGLOBİN"}},
        {-1, 1, {"SERUM", "  GLUKOZ", "İDRAR", "  İDRAR TAHLİLİ"}},
        {99, 0, {"SERUM", "  GLUKOZ", "EDTA", "  HEMOGLOBİN", "İDRAR", "  İDRAR TAHLİLİ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tube);
        Open(
            [&](CLabOrnekTakipGenel& d) {
                EXPECT_EQ(Tabs(d), (Strings{"<< Tümü >>", "<< Onay Bekleyenler >>", "SERUM", "EDTA", "İDRAR"}));
                EXPECT_EQ(d.m_Tab.GetCurSel(), c.tab);
                EXPECT_EQ(FirstCells(d), c.rows);
            },
            c.tube);
    }
    // choosing a tab lists its tube; the first lists all again
    Open([&](CLabOrnekTakipGenel& d) {
        const std::pair<int, Strings> steps[] = {{2, {"SERUM", "  GLUKOZ"}},
                                                 {1, {"SERUM", "  GLUKOZ", "İDRAR", "  İDRAR TAHLİLİ"}},
                                                 {0, {"SERUM", "  GLUKOZ", "EDTA", "  HEMOGLOBİN", "İDRAR", "  İDRAR TAHLİLİ"}}};
        for (const auto& s : steps) {
            d.m_Tab.SetCurSel(s.first);
            NMHDR n{d.m_Tab.m_hWnd, (UINT_PTR)IDC_LOG_TAB, (UINT)TCN_SELCHANGE};
            d.SendMessage(WM_NOTIFY, IDC_LOG_TAB, (LPARAM)&n);
            EXPECT_EQ(FirstCells(d), s.second) << s.first;
        }
    });
    EXPECT_TRUE(host.BoxTexts().empty());
}

// A file whose visit row is gone: the message, the particulars and tabs
// left as they were, the grid loaded all the same.
TEST_F(GeneralEntry, AMissingFileStillLoadsItsGrid) {
    AddTakenSample(401, kOtoTube);
    AddItem(401, "GLUKOZ", "95");
    Run("DELETE FROM HASTA_FORM WHERE FORM_ID = " + SqlInt(file));
    Open([&](CLabOrnekTakipGenel& d) {
        EXPECT_EQ(d.m_Info.GetItemCount(), 0);
        EXPECT_EQ(d.m_Tab.GetItemCount(), 0);
        EXPECT_EQ(FirstCells(d), (Strings{"SERUM", "  GLUKOZ"}));
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Örnek Bilgilerine Ulaşılamadı"}));
}

// The rows of the grid: the tube headings with their barcode and state, a
// test with sub-parameters under its heading, a second reference text as a
// continuation row, the earlier approved results of the patient newest
// first, the rerun markers, and a tube rejected twice listed once with its
// latest reason.
TEST_F(GeneralEntry, TheRowsOfTheGridAsLoaded) {
    AddTakenSample(401, kOtoTube);
    const int glu = AddItem(401, "GLUKOZ", "12,5", "10", "20");
    AddReference(glu, 0, "Yetişkin: 10-20");
    AddReference(glu, 0, "Çocuk: 5-15");
    const int ure = AddItem(401, "ÜRE", "30");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET RERUN = 'E', ISLEME_SAYISI = 1 WHERE HIZMET_ID = " + SqlInt(ure));
    const int kre = AddItem(401, "KREATİNİN", "1.1");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET RERUN = 'H', ISLEME_SAYISI = 2 WHERE HIZMET_ID = " + SqlInt(kre));
    const int hemo = AddItem(401, "HEMOGRAM", "");
    AddSubs(401, hemo, {{"WBC", "5,2", "4", "10"}, {"RBC", "", "4", "6"}});
    // the patient's earlier glucose results: three approved, one not
    const int old = AddFile(1012, COleDateTime(2026, 1, 5, 8, 0, 0), "P", "K");
    for (const auto& e : {std::pair<const char*, const char*>{"88", "2026-01-05 10:00:00"},
                          {"<91 & \"&lt;\"", "2026-02-01 10:00:00"},
                          {"77", "2025-11-01 10:00:00"}, {"60", nullptr}}) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, ONAY_TARIHI) VALUES "
                   "(390, '012', %d, %s, %s)",
                   glu, SqlText(e.first).GetString(), Quoted(e.second).GetString());
        Run(sql);
    }
    Run("SET IDENTITY_INSERT LAB_ORNEKLERI ON INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, TUP_ID) "
        "VALUES (390, '012', 1012, " + SqlInt(old) + ", 2) SET IDENTITY_INSERT LAB_ORNEKLERI OFF");
    // not taken; taken but not received; a thalassaemia tube without a state
    AddTakenSample(402, kHemogramTube, false, false);
    AddItem(402, "HEMOGLOBİN", "");
    AddTakenSample(403, kSerbestTube, true, false);
    AddItem(403, "İDRAR TAHLİLİ", "");
    AddTakenSample(404, kThalassaemiaTube);
    AddItem(404, "HBA2", "");
    // SERUM rejected twice
    for (const char* reason : {"Hemolizli", "Pıhtılı"}) {
        CString sql;
        sql.Format("INSERT INTO LAB_NUMUNE_RED (TUP_ID, BIRIM_KOD, FORM_ID, RED_NEDENI) VALUES (2, '012', %d, %s)", file,
                   SqlText(reason).GetString());
        Run(sql);
    }
    Open([&](CLabOrnekTakipGenel& d) {
        if (getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(getenv("MEXOR_PNG_DIR")) + "/genel-sonuc-satirlar.png");
        EXPECT_EQ(FirstCells(d),
                  (Strings{"SERUM", "  GLUKOZ", "", "  ÜRE", "  KREATİNİN", "HEMOGRAM", "        WBC", "        RBC",
                           "EDTA", "  HEMOGLOBİN", "İDRAR", "  İDRAR TAHLİLİ", "TALASEMİ", "  HBA2"}));
        // tube headings: barcode, state text and colour, not editable
        const struct {
            const char* tube;
            int barcode;
            const char* state;
            int color;
        } headings[] = {{"İDRAR", 5403, "Teslim Alındısı Yapılmamış", 3},
                        {"SERUM", 5401, "", 11},
                        {"EDTA", 5402, "Numune Alındısı Yapılmamış", 1},
                        {"TALASEMİ", 5404, "Talesemi Durumu Belirtilmemiş", 10}};
        for (const auto& h : headings) {
            SCOPED_TRACE(h.tube);
            const int r = RowOf(d, h.tube);
            ASSERT_GE(r, 0);
            CString barcode;
            barcode.Format("Barkod:%d", h.barcode);
            EXPECT_EQ(Cell(d, r, "BULGU"), barcode);
            EXPECT_EQ(Cell(d, r, "BULGUTEXT"), h.state);
            EXPECT_EQ(d.m_Grid.GetItemColor(r), h.color);
            EXPECT_EQ(CellInt(d, r, "TUPBASLIK"), 1);
            EXPECT_EQ(Cell(d, r, "HLAYAR"), "Y");
            EXPECT_FALSE(d.m_Grid.IsCellEditable(r, d.m_nColBulgu));
        }
        // a result row: the value with a point, loaded as the saved value;
        // the earlier results newest first, their dates as tips
        const int g = RowOf(d, "  GLUKOZ");
        EXPECT_EQ(Cell(d, g, "BULGU"), "12.5");
        EXPECT_EQ(Cell(d, g, "XBULGU"), "12.5");
        EXPECT_EQ(Cell(d, g, "KAYIT"), "E");
        EXPECT_EQ(Cell(d, g, "ACIKLAMA"), "Yetişkin: 10-20");
        EXPECT_EQ(Cell(d, g, "HLAYAR"), "") << "a reference text: not flagged from the limits";
        EXPECT_EQ(Cell(d, g, "ONCEKI_BULGU1"), "<91 & \"&lt;\"") << "read from the XML's entities";
        EXPECT_EQ(Cell(d, g, "ONCEKI_BULGU2"), "88");
        const int first = d.m_Grid.FindColumn("ONCEKI_BULGU1"), second = d.m_Grid.FindColumn("ONCEKI_BULGU2");
        EXPECT_EQ(d.m_Grid.GetSubItem(g, first)->m_strToolTip, "Önceki Sonuç Tarihi: 01.02.2026 10:00:00");
        EXPECT_EQ(d.m_Grid.GetSubItem(g, second)->m_strToolTip, "Önceki Sonuç Tarihi: 05.01.2026 10:00:00");
        EXPECT_TRUE(d.m_Grid.IsCellEditable(g, d.m_nColBulgu));
        // its second reference text: a continuation row that saves nothing
        EXPECT_EQ(Cell(d, g + 1, "ACIKLAMA"), "Çocuk: 5-15");
        EXPECT_EQ(Cell(d, g + 1, "KAYIT"), "");
        EXPECT_FALSE(d.m_Grid.IsCellEditable(g + 1, d.m_nColBulgu));
        // rerun markers and their colours
        const int u = RowOf(d, "  ÜRE"), k = RowOf(d, "  KREATİNİN");
        EXPECT_EQ(Cell(d, u, "RERUN"), "2.R");
        EXPECT_EQ(Cell(d, u, "RERUNDEGER"), "E");
        EXPECT_EQ(d.m_Grid.GetCellBkColor(u, d.m_nColRerun), 2);
        EXPECT_EQ(Cell(d, k, "RERUN"), "2R");
        EXPECT_EQ(d.m_Grid.GetCellBkColor(k, d.m_nColRerun), 5);
        EXPECT_EQ(d.m_Grid.GetCellTextColor(k, d.m_nColRerun), 9);
        EXPECT_EQ(Cell(d, g, "RERUN"), "");
        // the test heading and its sub-parameters
        const int h = RowOf(d, "HEMOGRAM"), w = RowOf(d, "        WBC");
        EXPECT_EQ(Cell(d, h, "USTGRUP"), "E");
        EXPECT_EQ(CellInt(d, h, "HIZMET_ID"), hemo);
        EXPECT_EQ(Cell(d, h, "KAYIT"), "");
        EXPECT_EQ(Cell(d, w, "BULGU"), "5.2");
        EXPECT_GT(CellInt(d, w, "ALT_GRUP_ID"), 0);
        EXPECT_EQ(CellInt(d, w, "HIZMET_ID"), hemo);
        // the culture flag by name: the first of its two columns
        EXPECT_EQ(d.m_Grid.GetLastColumnIndex(), 51);
        EXPECT_EQ(d.m_Grid.FindColumn("KULTUR"), 37);
        EXPECT_EQ(Cell(d, u, "KULTUR"), "H");
        // the particulars
        EXPECT_EQ(Info(d, "Adı"), "AYŞE");
        EXPECT_EQ(Info(d, "Cinsiyet"), "Kadın");
        EXPECT_EQ(Info(d, "Kabul Tarihi"), "09.03.2026 08:00:00");
        EXPECT_EQ(Info(d, "Yaşı").Left(6), "45 Yıl");
        EXPECT_EQ(Info(d, "Hasta No"), "1012");
    });
    // one message for the tube rejected twice, with the latest reason
    EXPECT_EQ(host.BoxTexts(), (Strings{"SERUM Tüpü Red Edilmiş.\nRed Nedeni:Pıhtılı"}));
}

// A tube whose tests are all approved shows no state in its heading; its
// approved rows cannot be edited.
TEST_F(GeneralEntry, AnApprovedTubeLosesItsStateText) {
    AddTakenSample(404, kThalassaemiaTube);
    AddItem(404, "HBA2", "2.5");
    Run("UPDATE LAB_ORNEKLERI SET TALESEMI_DURUMU = 'T' WHERE ORNEK_ID = 404");
    Open([&](CLabOrnekTakipGenel& d) {
        EXPECT_EQ(Cell(d, 0, "BULGUTEXT"), "Talesemi Durumu: T");
        EXPECT_TRUE(d.m_Grid.IsCellEditable(1, d.m_nColBulgu));
    });
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = '2026-03-09 09:00:00', ONAY_USER = 'AYSE' WHERE ORNEK_ID = 404");
    Open([&](CLabOrnekTakipGenel& d) {
        EXPECT_EQ(Cell(d, 0, "BULGUTEXT"), "");
        EXPECT_EQ(d.m_Grid.GetCellBkColor(0, d.m_nColBulguText), -1);
        EXPECT_EQ(Cell(d, 1, "ONAYLAYAN"), "AYSE");
        EXPECT_FALSE(d.m_Grid.IsCellEditable(1, d.m_nColBulgu));
    });
}

// Saving: an unedited row writes nothing; an edited one its values with the
// audit columns and the old result; a second save of the same values nothing
// more; a negative result is refused; a sub-parameter marks its test's item.
TEST_F(GeneralEntry, SavingTypedResults) {
    AddTakenSample(401, kOtoTube);
    const int glu = AddItem(401, "GLUKOZ", "12,5", "10", "20");
    const int hemo = AddItem(401, "HEMOGRAM", "");
    const std::vector<int> subs = AddSubs(401, hemo, {{"WBC", "", "4", "10"}, {"RBC", "", "4", "6"}});
    Run("UPDATE LAB_ORNEKLERI_ALTGRUP SET PANIK = 'L' WHERE ALT_GRUP_ID = " + SqlInt(subs[1]));
    const CString item = "SELECT ISNULL(BULGU, '') + '|' + ISNULL(ESKI_BULGU, '') + '|' + ISNULL(UPDATE_USER, '') + "
                         "'|' + ISNULL(UPDATE_HOST, '') + '|' + ISNULL(CONVERT(VARCHAR(20), UPDATE_TIME, 120), '') + "
                         "'|' + ISNULL(CONVERT(VARCHAR(20), SONUC_TARIH, 120), '') FROM LAB_ORNEKLERI_ITEM "
                         "WHERE HIZMET_ID = " + SqlInt(glu);
    Open([&](CLabOrnekTakipGenel& d) {
        const int g = RowOf(d, "  GLUKOZ");
        // opened and saved as loaded: nothing is written
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Text(item), "12,5|||||");
        EXPECT_TRUE(d.IsModalRunning()) << "saving keeps the dialog open";
        // a value typed in the cell's editor
        auto click = [&](int row, int col) {
            CRect cell;
            d.m_Grid.GetSubItemRect(row, col, LVIR_LABEL, cell);
            TestHost::Click(d.m_Grid, cell.CenterPoint());
            TestHost::Pump();
        };
        click(g, d.m_nColBulgu);
        auto* editor = dynamic_cast<CEdit*>(d.m_Grid.GetDlgItem(1000));
        ASSERT_TRUE(editor);
        editor->SetSel(0, -1);
        TestHost::Type(" 13.1 ");
        click(0, 0);
        EXPECT_TRUE(d.m_Grid.IsItemChanged(g));
        mexor_clock::SetClock(COleDateTime(2026, 3, 9, 10, 5, 0));
        TestHost::Press(d, IDOK);
        CString host = GetComputerNameUpper();
        EXPECT_EQ(Text(item), "13.1|12.5|ADMIN|" + Text("SELECT HOST_NAME()") + "|2026-03-09 10:05:00|2026-03-09 10:05:00");
        EXPECT_EQ(Cell(d, g, "XBULGU"), "13.1");
        EXPECT_EQ(Cell(d, g, "ESKI_BULGU"), "12.5");
        EXPECT_EQ(Cell(d, g, "UPDATE_HOST"), host);
        // the same values again: no audit columns, no old result
        mexor_clock::SetClock(COleDateTime(2026, 3, 9, 10, 9, 0));
        Type(d, g, d.m_nColBulgu, "13.1");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Text(item), "13.1|12.5|ADMIN|" + Text("SELECT HOST_NAME()") + "|2026-03-09 10:05:00|2026-03-09 10:05:00");
        // a text with quotes and pattern characters is stored as typed
        Type(d, g, d.m_nColBulguText, "O'Brien [%_] 'x'");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Text("SELECT CAST(TEXT_BULGU AS VARCHAR(50)) FROM LAB_ORNEKLERI_ITEM WHERE HIZMET_ID = " + SqlInt(glu)),
                  "O'Brien [%_] 'x'");
        // a negative result is refused and the row stays as typed
        Type(d, g, d.m_nColBulgu, "-3");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Text(item).Left(5), "13.1|");
        EXPECT_EQ(Cell(d, g, "BULGU"), "-3");
        // a sub-parameter: its own row, then its test's item marked, the
        // item's panic flag following its sub-parameters
        const int w = RowOf(d, "        WBC");
        Type(d, w, d.m_nColBulgu, "7.7");
        Type(d, g, d.m_nColBulgu, "13.1");
        d.m_Grid.ClearItemChanged(g);
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"DİKKAT EKSİ DEĞER KAYDEDİYORSUNUZ"}));
    EXPECT_EQ(Text("SELECT BULGU + '|' + UPDATE_USER FROM LAB_ORNEKLERI_ALTGRUP WHERE ALT_GRUP_ID = " + SqlInt(subs[0])),
              "7.7|ADMIN");
    EXPECT_EQ(Text("SELECT BULGU + '|' + PANIK + '|' + CONVERT(VARCHAR(20), SONUC_TARIH, 120) FROM LAB_ORNEKLERI_ITEM "
                   "WHERE HIZMET_ID = " + SqlInt(hemo)),
              "OK|L|2026-03-09 10:09:00");
}

// A panic value found by the row check reaches the user through VelkorDll's
// warning: all of them once when the file opens, and each as it is typed.
TEST_F(GeneralEntry, PanicValuesReachTheWarning) {
    AddTakenSample(401, kOtoTube);
    const int glu = AddItem(401, "GLUKOZ", "30", "70", "110");
    const int kre = AddItem(401, "KREATİNİN", "9", "0.5", "1.2");
    Run("UPDATE HIZMETLER SET PANIK_MIN = '40' WHERE KOD_ID = " + SqlInt(glu));
    Run("UPDATE HIZMETLER SET PANIK_MAX = '5' WHERE KOD_ID = " + SqlInt(kre));
    std::vector<CString> notices;
    TakeNotices(notices);
    Open([&](CLabOrnekTakipGenel& d) {
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], "\n*  GLUKOZ Tetkik Panik Minimum Değerinden Düşük"
                              "\n*  KREATİNİN Tetkik Panik Maximum Değerinden Yüksek");
        const int g = RowOf(d, "  GLUKOZ");
        EXPECT_EQ(Cell(d, g, "PANIK"), "L");
        // a value typed in: checked at once; a normal one warns of nothing
        TakeNotices(notices);
        Type(d, g, d.m_nColBulgu, "35");
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[1], "\n*  GLUKOZ Tetkik Panik Minimum Değerinden Düşük");
        Type(d, g, d.m_nColBulgu, "90");
        Type(d, g, d.m_nColBulguText, "metin");  // not a checked column
        EXPECT_EQ(notices.size(), 2u);
        EXPECT_EQ(Cell(d, g, "PANIK"), "");
    });
}

// The grid's menu: the analyser's results of the selected test first, then
// the three items; each item reaches what it names.
TEST_F(GeneralEntry, TheGridMenuListsTheAnalyserHistory) {
    AddTakenSample(401, kOtoTube);
    AddItem(401, "GLUKOZ", "95");
    const int line = Int("SELECT ITEM_ID FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 401");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM_HISTORY (FORM_ITEM_ID, TARIH, BULGU) VALUES (" + SqlInt(line) +
        ", '2026-03-09 09:00:00', '97'), (" + SqlInt(line) + ", '2026-03-09 09:20:00', '95')");
    // a sub-parameter's own history, by its test's line
    const int hemo = AddItem(401, "HEMOGRAM", "");
    const std::vector<int> subs = AddSubs(401, hemo, {{"WBC", "5", "4", "10"}, {"RBC", "5", "4", "6"}});
    const int hemoLine = Int("SELECT ITEM_ID FROM LAB_ORNEKLERI_ITEM WHERE HIZMET_ID = " + SqlInt(hemo));
    Run("INSERT INTO LAB_ORNEKLERI_ALTGRUP_HISTORY (FORM_ITEM_ID, ALT_GRUP_ID, TARIH, BULGU) VALUES (" +
        SqlInt(hemoLine) + ", " + SqlInt(subs[1]) + ", '2026-03-09 09:10:00', '4,9')");
    CDllVelkor::SetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN", "H");  // as the login sets it
    Open([&](CLabOrnekTakipGenel& d) {
        auto menuOf = [&](int row) {
            d.m_Grid.SetItemState(-1, 0, LVIS_SELECTED);
            if (row >= 0) d.m_Grid.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            CFMenu menu;
            menu.Reset();
            CLabOrnekTakipGenel::BuildGridMenu(&menu, &d);
            Strings texts;
            for (INT_PTR i = 0; i < menu.m_Texts.GetSize(); ++i) texts.push_back(menu.m_Texts[i]);
            return texts;
        };
        const Strings always{"Seçili Tetkiki Sil", "Seçili Tetkikleri Yazdır", "Hızlı Veri Giriş Tanımlama"};
        EXPECT_EQ(menuOf(-1), always);
        EXPECT_EQ(menuOf(0), always) << "the tube's heading has no service line";
        Strings withHistory{"Cihaz Sonucu:", "Bulgu:97 Tarih:09.03.2026 09:00:00", "Bulgu:95 Tarih:09.03.2026 09:20:00"};
        Strings shown = menuOf(1);
        shown.erase(std::remove(shown.begin(), shown.end(), CString()), shown.end());
        withHistory.insert(withHistory.end(), always.begin(), always.end());
        EXPECT_EQ(shown, withHistory);
        Strings sub{"Cihaz Sonucu:", "Bulgu:4,9 Tarih:09.03.2026 09:10:00"};
        sub.insert(sub.end(), always.begin(), always.end());
        shown = menuOf(RowOf(d, "        RBC"));
        shown.erase(std::remove(shown.begin(), shown.end(), CString()), shown.end());
        EXPECT_EQ(shown, sub);
        EXPECT_EQ(menuOf(RowOf(d, "        WBC")), always);
        // each item reaches what it names: deletion asks first (answered No)
        CRect cell;
        d.m_Grid.GetSubItemRect(1, 2, LVIR_LABEL, cell);
        host.QueueMenuText("Seçili Tetkiki Sil");
        host.QueueAnswer(IDNO);
        TestHost::Click(d.m_Grid, cell.CenterPoint(), TestHost::Button::Right);
        TestHost::Pump();
        // the quick-entry texts from the menu, through a right click
        host.QueueMenuText("Hızlı Veri Giriş Tanımlama");
        host.OnModal<CLabHizliTextGirisTanimlama>([](CLabHizliTextGirisTanimlama& t) {
            TestHost::SetText(t, IDC_LHT_TEXT, "Normal sınırlarda");
            TestHost::Press(t, IDOK);
        });
        TestHost::Click(d.m_Grid, cell.CenterPoint(), TestHost::Button::Right);
        TestHost::Pump();
        EXPECT_GT(CellInt(d, 1, "HIZLI_GIRIS_TEXT_ID"), 0);
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Silmek İstediğinizden Emin misiniz", "Kaydedildi"}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 401"), 2);
}

// A user outside the central laboratory reads the results: saving, approval
// and deletion are disabled, no cell opens an editor and Enter writes nothing.
TEST_F(GeneralEntry, TheReadOnlyFlagLeavesTheResultsAlone) {
    AddTakenSample(401, kOtoTube);
    const int glu = AddItem(401, "GLUKOZ", "95");
    for (BOOL readOnly : {FALSE, TRUE}) {
        SCOPED_TRACE(readOnly);
        Open(
            [&](CLabOrnekTakipGenel& d) {
                for (int id : {IDOK, IDC_LOG_ONAYLA, IDC_LOG_ONAY_KALDIR, IDC_LOG_TETKIK_SIL})
                    EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), !readOnly) << id;
                EXPECT_TRUE(d.GetDlgItem(IDC_LOG_YAZDIR)->IsWindowEnabled());
                EXPECT_EQ(d.m_Grid.FindSubControl(1, d.m_nColBulgu) != nullptr, !readOnly);
                EXPECT_EQ(d.m_Grid.IsCellEditable(1, d.m_nColBulgu) != 0, !readOnly);
                Type(d, 1, d.m_nColBulgu, readOnly ? "120" : "96");
                d.SendMessage(WM_COMMAND, IDOK, 0);
            },
            0, readOnly);
    }
    EXPECT_EQ(Text("SELECT BULGU FROM LAB_ORNEKLERI_ITEM WHERE HIZMET_ID = " + SqlInt(glu)), "96");
}

// The buttons that open other screens, and those that only answer.
TEST_F(GeneralEntry, TheButtonsOfTheSideScreens) {
    AddTakenSample(401, kOtoTube);
    AddItem(401, "GLUKOZ", "95");
    Open([&](CLabOrnekTakipGenel& d) {
        TestHost::Press(d, IDC_LOG_TETKIK_EKLE);
        TestHost::Press(d, IDC_LOG_TETKIK_SONUCU);  // no row selected
        TestHost::Press(d, IDC_LOG_TALESEMI_DURUMU);
        // the patient's earlier results, all and of the selected test
        std::vector<std::pair<int, int>> asked;
        for (int i = 0; i < 2; ++i)
            host.OnModal<CLabHastaninSonuclari>([&](CLabHastaninSonuclari& h) {
                asked.push_back({h.HASTA_ID, h.KOD_ID});
                h.EndDialog(IDOK);
            });
        TestHost::Press(d, IDC_LOG_TUM_SONUCLARI);
        d.m_Grid.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::Press(d, IDC_LOG_TETKIK_SONUCU);
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1012, 0}, {1012, CellInt(d, 1, "HIZMET_ID")}}));
        // the screens of the file
        Strings files;
        host.OnModal<CDoktorBilgilendirme>([&](CDoktorBilgilendirme& s) {
            files.push_back(Num(s.FORM_ID) + s.BIRIM_KOD);
            s.EndDialog(IDCANCEL);
        });
        host.OnModal<CLabNumuneRedYeni>([&](CLabNumuneRedYeni& s) {
            files.push_back(Num(s.FORM_ID) + s.BIRIM_KOD);
            s.EndDialog(IDCANCEL);
        });
        host.OnModal<CLabPanikBildirim>([&](CLabPanikBildirim& s) {
            files.push_back(Num(s.FORM_ID) + s.BIRIM_KOD);
            s.EndDialog(IDCANCEL);
        });
        for (int id : {IDC_LOG_DOKTOR_BILGILENDIRME, IDC_LOG_NUMUNE_RED, IDC_LOG_PANIK_BILDIRIM}) TestHost::Press(d, id);
        EXPECT_EQ(files, (Strings(3, Num(file) + "012")));
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Şimdilik Kapalı", "Satırı Seçiniz",
                                        "Hasta Dosyasında Talesemi Tupu Olmadığı İçin Bu Ekranı Açamazsınız"}));
    // a thalassaemia tube: its state edited and stored
    AddTakenSample(404, kThalassaemiaTube);
    Run("UPDATE LAB_ORNEKLERI SET TALESEMI_DURUMU = 'H' WHERE ORNEK_ID = 404");
    Open([&](CLabOrnekTakipGenel& d) {
        host.OnModal<CLabTalesemiDurumu>([](CLabTalesemiDurumu& t) {
            EXPECT_EQ(t.m_strDurum, "H");
            TestHost::Check(t, IDC_LTS_TASIYICI, true);
            TestHost::Press(t, IDOK);
        });
        TestHost::Press(d, IDC_LOG_TALESEMI_DURUMU);
    });
    EXPECT_EQ(Text("SELECT TALESEMI_DURUMU FROM LAB_ORNEKLERI WHERE ORNEK_ID = 404"), "HT");
}

// Double-clicks: a culture row opens the culture form with this dialog as
// its owner and is loaded again after it; a row with predefined comments
// takes the chosen one and saves it.
TEST_F(GeneralEntry, DoubleClicksOpenTheCultureFormAndTheCommentPicker) {
    Run("UPDATE LAB_TUPLERI SET KULTUR = 'E' WHERE TUP_ID = 1");
    AddTakenSample(403, kSerbestTube);
    AddItem(403, "İDRAR KÜLTÜRÜ", "");
    AddTakenSample(401, kOtoTube);
    const int hbs = AddItem(401, "HBSAG", "");
    Run("INSERT INTO LAB_TUP_HIZMET (TUP_ID, HIZMET_ID, SECIMLI_OLSUN) VALUES (2, " + SqlInt(hbs) + ", 1)");
    Run("INSERT INTO LAB_HIZMET_ACIKLAMA (HIZMET_ID, ALT_GRUP_ID, ADI, IPTAL_FLG) VALUES (" + SqlInt(hbs) +
        ", 0, 'Negatif', 0)");
    const int comment = LastId("LAB_HIZMET_ACIKLAMA", "ID");
    Open([&](CLabOrnekTakipGenel& d) {
        auto doubleClick = [&](int row, int col) {
            d.m_Grid.SetItemState(-1, 0, LVIS_SELECTED);
            d.m_Grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            CRect cell;
            d.m_Grid.GetSubItemRect(row, col, LVIR_LABEL, cell);
            TestHost::DoubleClick(d.m_Grid, cell.CenterPoint());
            TestHost::Pump();
        };
        const int culture = RowOf(d, "  İDRAR KÜLTÜRÜ");
        bool opened = false;
        host.OnModal<CLabOrnekTakipMikrobiyoloji>([&](CLabOrnekTakipMikrobiyoloji& m) {
            opened = true;
            EXPECT_EQ(m.ORNEK_ID, 403);
            EXPECT_EQ(m.TUP_ID, 1);
            EXPECT_EQ(m.FORM_ID, file);
            EXPECT_EQ(m.m_pOwner, &d);
            Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = 'Üreme yok' WHERE ORNEK_ID = 403");
            m.EndDialog(IDCANCEL);
        });
        doubleClick(culture, 0);
        EXPECT_TRUE(opened);
        EXPECT_EQ(Cell(d, RowOf(d, "  İDRAR KÜLTÜRÜ"), "BULGU"), "Üreme yok") << "loaded again";
        const int h = RowOf(d, "  HBSAG");
        EXPECT_FALSE(d.m_Grid.IsCellEditable(h, d.m_nColBulgu));
        host.OnModal<CLabGenelSecim>([&](CLabGenelSecim& s) {
            EXPECT_EQ(s.HIZMET_ID, hbs);
            s.m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            TestHost::Press(s, IDOK);
        });
        doubleClick(h, 0);
        EXPECT_EQ(Cell(d, h, "BULGUTEXT"), "Negatif");
        EXPECT_EQ(CellInt(d, h, "SECIM_ACIKLAMA_ID"), comment);
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(Text("SELECT CAST(TEXT_BULGU AS VARCHAR(50)) + '|' + CAST(SECIM_ACIKLAMA_ID AS VARCHAR(9)) FROM "
                   "LAB_ORNEKLERI_ITEM WHERE HIZMET_ID = " + SqlInt(hbs)),
              "Negatif|" + Num(comment));
}

// "<< Önceki" and "Sonraki >>" walk the calling list's files and stop at its ends.
TEST_F(GeneralEntry, PreviousAndNextWalkTheCallingList) {
    AddTakenSample(401, kOtoTube);
    AddItem(401, "GLUKOZ", "95");
    AddPatient(1013, "ALİ", "KAYA");
    const int other = AddFile(1013, COleDateTime(2026, 3, 9, 9, 0, 0), "P", "A");
    Run("SET IDENTITY_INSERT LAB_ORNEKLERI ON INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, TUP_ID, "
        "ALINDI_TARIH, TESLIM_TARIH) VALUES (410, '012', 1013, " + SqlInt(other) +
        ", 3, '2026-03-09 09:00:00', '2026-03-09 09:05:00') SET IDENTITY_INSERT LAB_ORNEKLERI OFF");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (410, '012', 1, '14')");
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "#32770", "Liste", WS_POPUP | WS_CAPTION, CRect(0, 0, 320, 220), nullptr, 0));
    CFListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 300, 200), &frame, 1008));
    list.AddColumn("FORM_ID", "Form", "", LVCFMT_LEFT, 60, VT_I4, 0);
    list.AddColumn("BIRIM_KOD", "Birim", "", LVCFMT_LEFT, 60, VT_BSTR, 0);
    for (int f : {file, other}) {
        const int r = list.InsertItem(list.GetItemCount(), f);
        list.SetItemText(r, 1, CString("012"));
    }
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Open(
        [&](CLabOrnekTakipGenel& d) {
            const struct {
                int button;
                int form;
                const char* patient;
            } steps[] = {{IDC_LOG_ONCEKI, file, "AYŞE"},
                         {IDC_LOG_SONRAKI, other, "ALİ"},
                         {IDC_LOG_SONRAKI, other, "ALİ"},
                         {IDC_LOG_ONCEKI, file, "AYŞE"}};
            for (const auto& s : steps) {
                TestHost::Press(d, s.button);
                EXPECT_EQ(d.FORM_ID, s.form);
                EXPECT_EQ(Info(d, "Adı"), s.patient);
            }
            TestHost::Press(d, IDC_LOG_SONRAKI);
            EXPECT_EQ(FirstCells(d), (Strings{"EDTA", "  " + Text("SELECT ADI FROM HIZMETLER WHERE KOD_ID = 1")}));
            EXPECT_EQ(list.GetSelectedItem(), 1);
        },
        0, FALSE, &list);
    frame.DestroyWindow();
}

// Resizing grows the grid alone: the buttons, the particulars and their
// frame keep their size and their distance to the top and the right edge;
// the window state is stored only once the dialog stands.
TEST_F(GeneralEntry, ResizingGrowsOnlyTheGrid) {
    AddTakenSample(401, kOtoTube);
    AddItem(401, "GLUKOZ", "95", "70", "110");
    AddTakenSample(404, kThalassaemiaTube);
    AddItem(404, "HBA2", "");
    ASSERT_TRUE(TheMexorApp().WriteProfileString("LABSONUC", "MAX", "H"));
    Open([&](CLabOrnekTakipGenel& d) {
        if (getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(getenv("MEXOR_PNG_DIR")) + "/genel-sonuc.png");
        std::map<int, CRect> before;
        CRect client;
        d.GetClientRect(&client);
        const int ids[] = {IDOK, IDCANCEL, IDC_LOG_PANIK_BILDIRIM, IDC_LOG_BILGI, IDC_LOG_GENEL_BILGILERI, IDC_LOG_TAB,
                           IDC_LOG_GRID};
        for (int id : ids) before[id] = PlaceOf(d, d.GetDlgItem(id));
        CRect window;
        d.GetWindowRect(&window);
        d.MoveWindow(window.left, window.top, window.Width() + 120, window.Height() + 80);
        TestHost::Pump();
        for (int id : ids) {
            SCOPED_TRACE(id);
            const CRect now = PlaceOf(d, d.GetDlgItem(id));
            if (id == IDC_LOG_GRID) {
                EXPECT_EQ(now.TopLeft(), before[id].TopLeft());
                EXPECT_EQ(now.Width(), before[id].Width() + 120);
                EXPECT_EQ(now.Height(), before[id].Height() + 80);
            } else if (id == IDC_LOG_TAB) {
                EXPECT_EQ(now, before[id]);
            } else {
                EXPECT_EQ(now.Size(), before[id].Size());
                EXPECT_EQ(now.top, before[id].top);
                EXPECT_EQ(now.left, before[id].left + 120);
            }
        }
        EXPECT_EQ(TheMexorApp().GetProfileString("LABSONUC", "MAX", ""), "H");
        d.ShowWindow(SW_MAXIMIZE);
        TestHost::Pump();
        EXPECT_EQ(TheMexorApp().GetProfileString("LABSONUC", "MAX", ""), "E");
    });
    // stored maximised: opened maximised
    Open([&](CLabOrnekTakipGenel& d) { EXPECT_TRUE(d.IsZoomed()); });
    ASSERT_TRUE(TheMexorApp().WriteProfileString("LABSONUC", "MAX", "H"));
}
}  // namespace
