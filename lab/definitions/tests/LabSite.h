/*
 * Puts laboratory rows straight into the test site's database and drives the dialogs that show
 * them. The fixture inserts its rows through Run, and where an insert returns an ID, later inserts
 * take it: an analyser, a test and a sub-group come before the rows that join them and before
 * their control results and targets. The free functions find a control by its dialog ID, name list
 * columns by field rather than by position, and click at the centre of the cell's rectangle.
 * Clicks are followed by a message pump, so the dialog has handled them before the test reads on.
 */
#pragma once
// The laboratory definition screens on a site made by the setup tool and
// logged in: analysers, laboratory tests with sub-groups, quality-control
// results and targets written as rows, and the lists read and worked as the
// user reads and works them.
#include "admission/tests/AdmissionSite.h"
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include <string>
#include <vector>

namespace lab_site {
using mexor_test::TestHost;
using Strings = std::vector<CString>;
const char kNewRecord[] = "<<  Yeni Kayıt  >>";
// The framework's answer to an integer field that holds something else.
const char kNoInteger[] = "Lütfen bir tamsayı girin.";

class LabSite : public admission_site::AdmissionSite {
protected:
    // A derived fixture calls this first, then checks HasFatalFailure itself, because a fatal
    // failure only leaves the function it happens in. Departments 20 and 21 exist from here on, so
    // further SERVIS rows need other IDs.
    void SetUp() override {
        AdmissionSite::SetUp();
        if (HasFatalFailure()) return;
        // each test's site is new: what the run cached of the last one goes
        for (INT_PTR i = 0; i < g_SqlLists.GetSize(); ++i) delete g_SqlLists[i];
        // The array holds bare pointers, so it must be emptied after the deletes; otherwise the
        // next test would delete the same objects again.
        g_SqlLists.RemoveAll();
        for (CTable* t : {&TheMexorApp().m_HizliTetkikGrupTable, &TheMexorApp().m_HizliTetkikItemTable})
            t->m_bLoaded = FALSE;
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (20, 'BİYOKİMYA', 'L')");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (21, 'HEMATOLOJİ', 'L')");
    }
    static int AddAnalyser(const char* name, int type = 1000, const char* typeText = "BECKMAN COULTER BİYOKİMYA",
                           const char* state = "A") {
        CString sql;
        // The CString temporaries behind GetString() live until the whole Format call ends, so
        // their pointers stay valid while the statement is built.
        sql.Format("INSERT INTO CIHAZLAR (CIHAZ_ADI, CIHAZ_TIP, CIHAZ_TIP_ADI, ORNEKBASLAMANUMARASI, AKTIF_PASIF) "
                   "VALUES (%s, %d, %s, 100, %s)",
                   SqlText(name).GetString(), type, SqlText(typeText).GetString(), Quoted(state).GetString());
        Run(sql);
        return LastId("CIHAZLAR", "CIHAZ_ID");
    }
    // A laboratory test of the chemistry department; its KOD_ID.
    static int AddTest(const char* code, const char* name, const char* shortName = nullptr, const char* unit = nullptr,
                       int department = 20) {
        // The service must exist before the two updates, which find their rows by its ID. The unit
        // is set on the test's SERVIS_HIZMET rows, not on the HIZMETLER row that takes the short
        // name.
        const int id = AddService(code, name, 2, department);
        CString sql;
        sql.Format("UPDATE HIZMETLER SET KISA_ADI = %s WHERE KOD_ID = %d", Quoted(shortName).GetString(), id);
        Run(sql);
        sql.Format("UPDATE SERVIS_HIZMET SET BIRIM = %s WHERE HIZMET_ID = %d", Quoted(unit).GetString(), id);
        Run(sql);
        return id;
    }
    static void AddAnalyserTest(int cihaz, int test, const char* code = "", const char* send = nullptr) {
        CString sql;
        sql.Format("INSERT INTO CIHAZ_TETKIK (CIHAZ_ID, HIZMET_ID, CIHAZ_KOD, GONDER) VALUES (%d, %d, %s, %s)", cihaz,
                   test, SqlText(code).GetString(), Quoted(send).GetString());
        Run(sql);
    }
    static int AddSubGroup(int test, const char* name, int order, int cancelled = 0, const char* system = "") {
        CString sql;
        sql.Format("INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, ADI, SIRA, IPTAL_FLG, SISTEM_ADI) "
                   "VALUES (%d, %s, %d, %d, %s)",
                   test, SqlText(name).GetString(), order, cancelled, SqlText(system).GetString());
        Run(sql);
        // This ID is what AddAnalyserSubGroup, AddResult and AddTarget expect as subGroup.
        return LastId("LAB_HASHIZ_ALTGRUP", "ALT_GRUP_ID");
    }
    static void AddAnalyserSubGroup(int cihaz, int test, int subGroup, int order, const char* active = "E",
                                    const char* code = "") {
        CString sql;
        sql.Format("INSERT INTO CIHAZ_TETKIK_ALT_GRUP (CIHAZ_ID, HIZMET_ID, ALT_GRUP_ID, SIRA, AKTIF, CIHAZ_KOD) "
                   "VALUES (%d, %d, %d, %d, %s, %s)",
                   cihaz, test, subGroup, order, Quoted(active).GetString(), SqlText(code).GetString());
        Run(sql);
    }
    // A control result; its ID.
    static int AddResult(int cihaz, int test, int subGroup, const char* lot, const char* level, const char* value,
                         const COleDateTime& when) {
        // A derived fixture that declares its own AddResult, as Register does with other
        // parameters, hides this one.
        CString sql;
        sql.Format("INSERT INTO LAB_CIHAZ_KALITE_KONTROL (CIHAZ_ID, HIZMET_ID, ALT_GRUP_ID, LOTNO, SEVIYE, BULGU, "
                   "TARIH) VALUES (%d, %d, %d, %s, %s, %s, %s)",
                   cihaz, test, subGroup, Quoted(lot).GetString(), Quoted(level).GetString(),
                   Quoted(value).GetString(), SqlDateTime(when).GetString());
        Run(sql);
        return LastId("LAB_CIHAZ_KALITE_KONTROL", "ID");
    }
    static void AddTarget(int cihaz, int test, int subGroup, const char* lot, const char* level, const char* mean,
                          const char* sd) {
        CString sql;
        sql.Format("INSERT INTO LAB_CIHAZ_KALITE_KONTROL_REFERANS (CIHAZ_ID, HIZMET_ID, ALT_GRUP_ID, LOTNO, SEVIYE, "
                   "MEAN, SD) VALUES (%d, %d, %d, %s, %s, %s, %s)",
                   cihaz, test, subGroup, Quoted(lot).GetString(), Quoted(level).GetString(),
                   Quoted(mean).GetString(), Quoted(sd).GetString());
        Run(sql);
    }
    // The texts of a statement's first column, NULL as "<NULL>".
    static Strings Values(const CString& sql) {
        Strings out;
        CAdoCtrl q;
        q.SetSQL(sql);
        // A failed statement gives one marker row, so a comparison shows it as different from a
        // query that found nothing.
        if (!q.Refresh()) return {"(failed)"};
        for (long r = 0; r < q.RowCount(); ++r, q.MoveNext()) {
            CString v;
            // NULL is tested before the value is read, which keeps it apart from an empty string.
            // Only column 0 is read; a test that needs several columns joins them in the SQL.
            if (q.IsFieldNull(0)) v = "<NULL>";
            else q.GetValue(0, v);
            out.push_back(v);
        }
        return out;
    }
    static std::string Png(const char* name) {
        // The name is used as given, so the caller decides whether it carries the extension.
        return std::string(mexor_paths::ProgramFolder().GetString()) + "/" + name;
    }
};

// The cast is unchecked: the ID must belong to an existing CFListCtrl of this window.
inline CFListCtrl& ListOf(CWnd& d, int id) { return *static_cast<CFListCtrl*>(d.GetDlgItem(id)); }
// A list column's shown texts, top to bottom.
inline Strings Texts(CWnd& d, int id, int column) {
    Strings out;
    CListCtrl& list = ListOf(d, id);
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, column));
    return out;
}
inline Strings Texts(CWnd& d, int id, const char* field) {
    return Texts(d, id, ListOf(d, id).FindColumn(field));
}
inline int RowShowing(CWnd& d, int id, const char* field, const char* text) {
    CFListCtrl& list = ListOf(d, id);
    const int column = list.FindColumn(field);
    // With duplicate texts the topmost row wins; -1 means that no row shows the text.
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemText(r, column) == text) return r;
    return -1;
}
inline CPoint CellPoint(CListCtrl& list, int row, int column) {
    // The row is scrolled into view and the messages pumped before measuring, since scrolling
    // moves the rectangle that the click point is taken from.
    list.EnsureVisible(row, FALSE);
    TestHost::Pump();
    CRect r;
    list.GetSubItemRect(row, column, LVIR_BOUNDS, r);
    return r.CenterPoint();
}
// A cell clicked as the user clicks it.
inline void ClickCell(CWnd& d, int id, int row, const char* field) {
    CFListCtrl& list = ListOf(d, id);
    TestHost::Click(list, CellPoint(list, row, list.FindColumn(field)));
    TestHost::Pump();
}
// A row clicked in its first shown column.
inline void ClickRow(CWnd& d, int id, int row) {
    CFListCtrl& list = ListOf(d, id);
    // Columns of width 0 are hidden and cannot be clicked, so they are skipped: widths 0, 0, 80
    // give column 2.
    int column = 0;
    while (column < list.GetColumnCount() && list.GetColumnWidth(column) == 0) ++column;
    TestHost::Click(list, CellPoint(list, row, column));
    TestHost::Pump();
}
inline void DoubleClickRow(CWnd& d, int id, int row) {
    CFListCtrl& list = ListOf(d, id);
    // Hidden columns are passed over as in ClickRow, so the double click lands on a column the
    // user can see.
    int column = 0;
    while (column < list.GetColumnCount() && list.GetColumnWidth(column) == 0) ++column;
    TestHost::DoubleClick(list, CellPoint(list, row, column));
    TestHost::Pump();
}
// A cell's in-cell editor opened by a click, its text typed over, and left
// for a cell without one (`leave`), which writes it back.
inline void EditCell(CWnd& d, int id, int row, const char* field, const char* text, const char* leave) {
    ClickCell(d, id, row, field);
    CFListCtrl& list = ListOf(d, id);
    // The open editor is looked up as the list's child with ID 1000. If the click opened none, the
    // assertion ends this function before anything is typed.
    CWnd* editor = list.GetDlgItem(1000);
    ASSERT_NE(editor, nullptr) << field;
    // Selecting the whole text makes the typing replace it instead of adding to it; an editor that
    // is not a CEdit is left as it opened.
    if (auto* edit = dynamic_cast<CEdit*>(editor)) edit->SetSel(0, -1);
    // Typing an empty text would change nothing, so the Delete key removes the selected content
    // instead.
    if (*text) TestHost::Type(text);
    else TestHost::KeyPress(VK_DELETE);
    // The second click stays in the same row, so `leave` must name a column that opens no editor
    // of its own.
    ClickCell(d, id, row, leave);
}
inline Strings ComboTexts(CWnd& d, int id) {
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    Strings out;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString t;
        combo->GetLBText(i, t);
        out.push_back(t);
    }
    return out;
}
inline CString ComboText(CWnd& d, int id) {
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    CString t;
    // Without a selection GetCurSel returns -1, and the result stays empty.
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), t);
    return t;
}
inline int ComboIndex(CWnd& d, int id, const char* text) {
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    // Starting at -1 searches from the first entry. The whole text must match, though not its
    // case, and CB_ERR (-1) is returned when nothing does.
    return combo->FindStringExact(-1, text);
}
}  // namespace lab_site
