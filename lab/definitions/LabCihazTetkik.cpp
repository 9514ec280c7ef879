/*
 * Fills a list with the tests of one analyser and writes edited rows back to CIHAZ_TETKIK. A
 * column table builds the list and ListSql supplies its rows, both for the first load and, with a
 * condition added, for re-reading or appending a single test. The caller must set m_nCihazId
 * before the dialog opens, because the load and the later statements are bound to it. The hidden
 * KOD_ID cell ties a list row to its database row, so the handlers read it before they save,
 * delete or open a further dialog.
 */
#include "LabCihazTetkik.h"
#include "LabAyrintiliReferans.h"
#include "LabCihazTetkikAltGrup.h"
#include "LabSql.h"
#include "shell/MEXORApp.h"
#include "shell/PratikTetkikGruplari.h"

using lab_sql::AndEquals;
using lab_sql::SetTyped;
using lab_sql::SetTypedOrNull;

namespace {
const char kTestsSaved[] = "Kaydedildi";
const char kTestAlreadyAdded[] = "%s Tetkik Zaten Eklenmiş";
const char kTestRemoveQuestion[] = "Tetkik Cihazın Çalışma Listesinden Çıkarılacak. Devam Etmek İstiyormusunuz";
const char kTestSelectRow[] = "Satır Seçiniz";

// One column of the list. The field has to match a result column of ListSql, and the handlers use
// the same name to read the cell.
struct AnalyserTestColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
    int kind;
    int color;
    bool edited;  // an "EditText" editor
};
// The order here is the order on screen, since OnInitDialog numbers the columns by their place in
// this table. Entries of width 0 are not visible: KOD_ID is there to be read back as the row's
// key, and the AA entries separate the groups of limits. OnOK writes back the edited columns and
// GONDER; the remaining visible ones are for display.
const AnalyserTestColumn kAnalyserTestColumns[] = {
    {"KOD_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0, false},
    {"KOD_TEXT", "Kodu", LVCFMT_LEFT, 70, VT_BSTR, 0, 4, false},
    {"ADI", "Adı", LVCFMT_LEFT, 100, VT_BSTR, 0, 4, false},
    {"CIHAZ_KOD", "Cihaz Kodu", LVCFMT_LEFT, 80, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"MIN", "Min Erkek", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"MAX", "Max Erkek", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"MIN_BAYAN", "Min Bayan", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"MAX_BAYAN", "Max Bayan", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"PANIK_MIN", "Panik Min", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"PANIK_MAX", "Panik Max", LVCFMT_RIGHT, 65, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"BIRIM", "Birim", LVCFMT_LEFT, 60, VT_BSTR, 0, 0, true},
    {"CARPAN", "Carpan", LVCFMT_RIGHT, 70, VT_BSTR, 0, 0, true},
    {"FORMUL", "Formul", LVCFMT_LEFT, 80, VT_BSTR, 0, 0, true},
    {"GONDER", "Cihaza Gönder", LVCFMT_CENTER, 80, VT_I4, 1, 0, false},
    {"TUP_ADI", "Tüp Adı", LVCFMT_LEFT, 100, VT_BSTR, 0, 0, false},
    {"TETKIK_GRUPLARI", "Tetkik Grupları", LVCFMT_LEFT, 100, VT_BSTR, 0, 0, false},
};
// The limits and the unit: NULL when their cell is empty.
const char* const kTestNullableColumns[] = {"MIN", "MAX", "MIN_BAYAN", "MAX_BAYAN", "PANIK_MIN", "PANIK_MAX", "BIRIM"};
}  // namespace

BEGIN_MESSAGE_MAP(CLabCihazTetkik, CFDialog)
ON_BN_CLICKED(IDC_LCTT_EKLE, OnTetkikEkle)
ON_BN_CLICKED(IDC_LCTT_SIL, OnTetkikSil)
ON_BN_CLICKED(IDC_LCTT_ALT_PARAMETRE, OnAltParametreler)
ON_BN_CLICKED(IDC_LCTT_REFERANS, OnAyrintiliReferans)
ON_NOTIFY(NM_DBLCLK, IDC_LCTT_LISTE, OnDblclkList)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabCihazTetkik::CLabCihazTetkik(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabCihazTetkik::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LCTT_LISTE, m_List);
}

// The statement ends with its WHERE condition and a blank, and has no outer ORDER BY, because
// RefreshItem and AppendQuery are given a further condition to follow it. The inner join leaves
// out an analyser row whose test is not in HIZMETLER.
CString CLabCihazTetkik::ListSql(int cihazId) {
    CString sql;
    // The short name is shown unless it is NULL or empty, then the full name. A NULL GONDER counts
    // as 'E', so its box comes up ticked. TOP 1 cuts the tube and the group to one name each: a
    // test with group items 4 and 9 shows the group of item 4.
    sql.Format("SELECT H.KOD_ID, H.KOD_TEXT, "
               "ADI = CASE WHEN ISNULL(H.KISA_ADI, '') <> '' THEN H.KISA_ADI ELSE H.ADI END, "
               "CT.CIHAZ_KOD, AA = '', CT.MIN, CT.MAX, CT.MIN_BAYAN, CT.MAX_BAYAN, CT.PANIK_MIN, CT.PANIK_MAX, "
               "CT.BIRIM, CT.CARPAN, CT.FORMUL, GONDER = CASE WHEN ISNULL(CT.GONDER, 'E') = 'E' THEN 1 ELSE 0 END, "
               "TUP_ADI = (SELECT TOP 1 T.ADI FROM LAB_TUP_HIZMET TH (NOLOCK) "
               "INNER JOIN LAB_TUPLERI T (NOLOCK) ON T.TUP_ID = TH.TUP_ID WHERE TH.HIZMET_ID = H.KOD_ID "
               "ORDER BY TH.TUP_ID), "
               "TETKIK_GRUPLARI = (SELECT TOP 1 G.GRUP_ADI FROM HIZLI_TETKIKSEC_ITEM I (NOLOCK) "
               "INNER JOIN HIZLI_TETKIKSEC_GRUP G (NOLOCK) ON G.GRUP_ID = I.GRUP_ID WHERE I.HIZMET_ID = H.KOD_ID "
               "ORDER BY I.ITEM_ID) "
               "FROM CIHAZ_TETKIK CT (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = CT.HIZMET_ID "
               "WHERE CT.CIHAZ_ID = %s ",
               SqlInt(cihazId).GetString());
    return sql;
}

// The base class goes first because DoDataExchange attaches m_List to its control, and the column
// calls need that window.
BOOL CLabCihazTetkik::OnInitDialog() {
    CFDialog::OnInitDialog();
    int index = 0;
    for (const AnalyserTestColumn& c : kAnalyserTestColumns) {
        m_List.AddColumn(index, c.field, c.heading, c.format, c.width, c.type, c.kind, c.color);
        if (c.edited) m_List.AddSubControl(index, "EditText", "");
        ++index;
    }
    m_List.SetRowSpacing(4);
    m_List.m_AltRowColors.RemoveAll();
    m_List.m_AltRowColors.Add(9);
    m_List.m_bCheckEdit = 1;
    m_List.Refresh(ListSql(m_nCihazId), &m_Ado, TRUE);
    return TRUE;
}

// Saves row by row with no transaction around the loop. If the third changed row fails, the first
// two stay stored and unmarked, the third and later ones keep their changed mark for the next
// save, and the closing message is not shown. The base OnOK is not called, so the dialog stays
// open.
void CLabCihazTetkik::OnOK() {
    // 1.
    if (m_List.GetItemCount() == 0) {
        AfxMessageBox(kTestsSaved);
        return;
    }
    // 2. to 4.
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        if (!m_List.IsItemChanged(row)) continue;
        int test = 0, send = 0;
        m_List.GetItemValue(row, CString("KOD_ID"), test);
        m_List.GetItemValue(row, CString("GONDER"), send);
        CString code, multiplier, formula;
        m_List.GetItemValue(row, CString("CIHAZ_KOD"), code);
        m_List.GetItemValue(row, CString("CARPAN"), multiplier);
        m_List.GetItemValue(row, CString("FORMUL"), formula);
        // A decimal comma becomes a point: 1,5 is written as 1.5.
        multiplier.Replace(',', '.');
        CExecSql exec(&m_Ado);
        SetTyped(exec, "CIHAZ_KOD", code);
        for (const char* column : kTestNullableColumns) {
            CString value;
            m_List.GetItemValue(row, CString(column), value);
            // Trimming only decides whether the cell is empty. Blanks alone become NULL, while a
            // filled cell is passed on as typed, outer blanks included.
            CString trimmed = value;
            trimmed.Trim();
            SetTypedOrNull(exec, column, trimmed.IsEmpty() ? CString() : value);
        }
        SetTyped(exec, "CARPAN", multiplier);
        SetTyped(exec, "FORMUL", formula);
        // one flag: the drivers read CIHAZA_GONDER
        exec.SetValue("GONDER", send == 1 ? "E" : "H");
        exec.SetValue("CIHAZA_GONDER", send == 1 ? "E" : "H");
        exec.SetWhere("HIZMET_ID", test);
        exec.SetWhere("CIHAZ_ID", m_nCihazId);
        if (!exec.ExecuteUpdate("CIHAZ_TETKIK")) return;
        // The row is read again so that its cells show what is now stored. Only then is the mark
        // cleared; a row left marked would be written again by the next save.
        m_List.RefreshItem(row, AndEquals("CT.HIZMET_ID", test));
        m_List.ClearItemChanged(row);
    }
    // 5.
    AfxMessageBox(kTestsSaved);
}

// The ticks are not handed back by the picker but left in the application's quick test table,
// which is walked here after IDOK. With three tests ticked and one of them already on this
// analyser, the user gets one message and two new rows.
void CLabCihazTetkik::OnTetkikEkle() {
    // 1.
    CPratikTetkikGruplari picker;
    if (picker.DoModal() != IDOK) return;
    // 2.
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the current item is kept in "at" for the calls below, and
        // "continue" can go straight to the next item.
        POSITION at = pos;
        items.GetNext(pos);
        int ticked = 0, test = 0;
        items.GetItem(at, CPratikTetkikGruplari::kCheckDurum, ticked);
        if (ticked == 0) continue;
        // The table belongs to the application and outlives the picker, so the tick is taken off
        // at once, also for a test that turns out to be on the analyser already.
        items.SetItem(at, CPratikTetkikGruplari::kCheckDurum, 0);
        items.GetItem(at, CPratikTetkikGruplari::kHizmetId, test);
        CString sql;
        // The insert below makes no check of its own; this count is what stops a test from being
        // added twice.
        sql.Format("SELECT COUNT(*) FROM CIHAZ_TETKIK (NOLOCK) WHERE CIHAZ_ID = %s AND HIZMET_ID = %s",
                   SqlInt(m_nCihazId).GetString(), SqlInt(test).GetString());
        m_Ado.SetSQL(sql);
        if (!m_Ado.Refresh()) return;
        int found = 0;
        m_Ado.GetValue(0, found);
        if (found > 0) {
            CString shortName, message;
            items.GetItem(at, CPratikTetkikGruplari::kKisaAdi, shortName);
            message.Format(kTestAlreadyAdded, shortName.GetString());
            AfxMessageBox(message);
            continue;
        }
        // Only the two keys are set. Code, limits and formula are filled in later in the list's
        // cells and saved by OnOK.
        CExecSql exec(&m_Ado);
        exec.SetValue("HIZMET_ID", test);
        exec.SetValue("CIHAZ_ID", m_nCihazId);
        if (!exec.ExecuteInsert("CIHAZ_TETKIK")) return;
        m_List.AppendQuery(AndEquals("H.KOD_ID", test));
        m_List.EnsureVisible(m_List.GetItemCount() - 1, FALSE);
    }
}

// The database row goes first and the list row only after the DELETE has succeeded, so the list
// does not drop a test that is still stored. Without a selection nothing happens.
void CLabCihazTetkik::OnTetkikSil() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    if (AfxMessageBox(kTestRemoveQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int test = 0;
    m_List.GetItemValue(row, CString("KOD_ID"), test);
    // the test's sub-group rows stay, for when it is added again
    CString sql;
    sql.Format("DELETE FROM CIHAZ_TETKIK WHERE CIHAZ_ID = %s AND HIZMET_ID = %s", SqlInt(m_nCihazId).GetString(),
               SqlInt(test).GetString());
    CExecSql exec(&m_Ado);
    if (exec.Execute(sql)) m_List.DeleteItem(row);
}

void CLabCihazTetkik::OnAltParametreler() {
    // 1.
    int row = m_List.GetSelectedItem();
    // A list of exactly one row needs no selection; with two or more rows and none selected, the
    // user is asked to choose.
    if (row < 0 && m_List.GetItemCount() == 1) row = 0;
    if (row < 0) {
        AfxMessageBox(kTestSelectRow);
        return;
    }
    // 2.
    int test = 0;
    m_List.GetItemValue(row, CString("KOD_ID"), test);
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_HASHIZ_ALTGRUP (NOLOCK) WHERE HIZMET_KOD_ID = %s", SqlInt(test).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    int subGroups = 0;
    m_Ado.GetValue(0, subGroups);
    // A test without sub-groups has nothing to edit in the next dialog, so the request ends here
    // without a message.
    if (subGroups < 1) return;
    CLabCihazTetkikAltGrup dlg(this);
    // Both ids must be in place before DoModal, because that dialog loads its lists with them
    // while it opens.
    dlg.m_nHizmetId = test;
    dlg.m_nCihazId = m_nCihazId;
    dlg.DoModal();
}

void CLabCihazTetkik::OnAyrintiliReferans() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    int test = 0;
    m_List.GetItemValue(row, CString("KOD_ID"), test);
    CLabAyrintiliReferans dlg(this);
    dlg.m_nCihazId = m_nCihazId;
    dlg.m_nKodId = test;
    // No sub-group is chosen on this screen, so 0 is passed.
    dlg.m_nAltGrupId = 0;
    dlg.DoModal();
}

void CLabCihazTetkik::OnDblclkList(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnAltParametreler();
}

// Windows sends WM_DRAWITEM for an owner-drawn control to its parent, so the dialog has to hand
// the list's items back to the list.
void CLabCihazTetkik::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LCTT_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
