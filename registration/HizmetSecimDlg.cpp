/*
 * Lists the services in a searchable list and returns the KOD_ID of the chosen one. OnInitDialog
 * loads the services into the application's cached table, and the kind filter refills the list
 * from that cache without a new query. The two search boxes keep the focus while the user types,
 * and PreTranslateMessage lets the arrow keys move the list's selection from there. OnOK, also
 * reached by a double click, reads the selected row.
 */
#include "HizmetSecimDlg.h"
#include "ListRows.h"
#include "MexorDLLApp.h"
#include "data/Hizmet.h"
#include "data/WindowHelpers.h"

namespace {
// List columns in the order OnInitDialog adds them, which is not the order of the SELECT: KOD_TEXT
// is column 2 in the list but the second field of the query. Adding or moving a column means
// changing both.
enum { kKodId, kTurId, kKodText, kAdi, kTurAdi };
// The join gives a row for each department of a service, and DISTINCT folds them: a service given
// by three departments comes three times from the join and is listed once. This holds only while
// no column of SERVIS_HIZMET is selected.
const char kHizmetlerSql[] =
    "SELECT DISTINCT H.KOD_ID, H.KOD_TEXT, H.ADI, H.TUR_ID, TUR_ADI = HT.ADI "
    "FROM HIZMETLER H (NOLOCK) INNER JOIN HIZMET_TURU HT (NOLOCK) ON HT.KOD_ID = H.TUR_ID "
    "INNER JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.HIZMET_ID = H.KOD_ID "
    "WHERE H.IPTAL_FLG = 'H' AND SH.IPTAL_FLG = 'H' ";
const char kTurlerSql[] = "SELECT ADI, KOD_ID FROM HIZMET_TURU (NOLOCK) ";
}  // namespace

BEGIN_MESSAGE_MAP(CHizmetSecimDlg, CFDialog)
    ON_EN_CHANGE(IDC_HIZMET_ADI, OnChangeHizmetAdi)
    ON_EN_CHANGE(IDC_HIZMET_KODU, OnChangeHizmetKodu)
    ON_CBN_SELCHANGE(IDC_HIZMET_TURU, OnSelchangeTur)
    ON_NOTIFY(NM_DBLCLK, IDC_HIZMET_LISTE, OnDblclkList)
END_MESSAGE_MAP()

CHizmetSecimDlg::CHizmetSecimDlg(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CHizmetSecimDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HIZMET_LISTE, m_List);
    DDX_Control(pDX, IDC_HIZMET_TURU, m_Tur);
}

BOOL CHizmetSecimDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn("KOD_ID", "KodID", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("TUR_ID", "TurID", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("KOD_TEXT", "Kodu", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 277, VT_BSTR, 0);
    m_List.AddColumn("TUR_ADI", "Türü", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    CMexorDLLApp& app = theMexorApp();
    app.m_HizmetTable.Load(kHizmetlerSql, &m_Ado);
    m_List.Refresh(&app.m_HizmetTable, "", "", TRUE);
    // The query has no ORDER BY, so the first order, by name, is made here.
    m_List.SortColumn(kAdi, 1, FALSE);

    app.m_HizmetTuruTable.Load(kTurlerSql, &m_Ado);
    app.m_HizmetTuruTable.FillComboBox(&m_Tur, 0);
    // The entry for all kinds carries 0, the value OnSelchangeTur then hands over as the TUR_ID
    // filter. It is selected by its data, since its index depends on where the box inserts it.
    m_Tur.SetItemData(m_Tur.AddString("<< Tümü Hizmet Türleri >>"), 0);
    SelectComboItemByData(&m_Tur, 0);
    return TRUE;
}

void CHizmetSecimDlg::OnChangeHizmetAdi() {
    CString text;
    GetDlgItemText(IDC_HIZMET_ADI, text);
    m_List.SortAndFind(kAdi, text);
}

void CHizmetSecimDlg::OnChangeHizmetKodu() {
    CString text;
    GetDlgItemText(IDC_HIZMET_KODU, text);
    m_List.SortAndFind(kKodText, text);
}

void CHizmetSecimDlg::OnSelchangeTur() {
    m_List.Refresh(&theMexorApp().m_HizmetTable, "TUR_ID", (int)GetComboItemData(&m_Tur), TRUE);
    // the rows come in the cache's order: sorted again, so a search finds them
    const int column = m_List.m_nSortColumn >= 0 ? m_List.m_nSortColumn : kAdi;
    // Keeps the column and direction in use; a negative column means none is set, and the name is
    // taken instead.
    m_List.SortColumn(column, m_List.m_nSortDir, FALSE);
}

BOOL CHizmetSecimDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_UP)) {
        CWnd* focus = GetFocus();
        if (focus && (focus == GetDlgItem(IDC_HIZMET_ADI) || focus == GetDlgItem(IDC_HIZMET_KODU))) {
            const int row = m_List.GetSelectedItem();
            // Both moves stop at the ends: with five rows, Down on row 4 and Up on row 0 do
            // nothing. With no selection, row is -1 and neither condition holds.
            if (pMsg->wParam == VK_DOWN && row >= 0 && row < m_List.GetItemCount() - 1) SelectListRow(m_List, row + 1);
            if (pMsg->wParam == VK_UP && row > 0) SelectListRow(m_List, row - 1);
            // The key is swallowed even when the selection can't move, so the edit field never
            // uses it to move its caret.
            return TRUE;
        }
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

void CHizmetSecimDlg::OnOK() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Lütfen Hizmet Seçiniz");
        return;
    }
    // KOD_ID sits in a column of width 0, unseen by the user but readable here.
    m_List.GetItemValue(row, kKodId, KOD_ID);
    EndDialog(IDOK);
}

void CHizmetSecimDlg::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
    *pResult = 0;
}

BOOL FormHizmetSec(void* arg) {
    CHizmetSecimBilgi& record = *static_cast<CHizmetSecimBilgi*>(arg);
    CHizmetSecimDlg dlg;
    dlg.KURUM_ID = record.KURUM_ID;
    dlg.SOZLESME_ID = record.SOZLESME_ID;
    // Anything but OK leaves the record's HIZMET_ID as it was.
    if (dlg.DoModal() != IDOK) return FALSE;
    record.HIZMET_ID = dlg.KOD_ID;
    return TRUE;
}
