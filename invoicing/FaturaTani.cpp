/*
 * Lets the user pick one row of the diagnosis table and copies its fields into the caller's
 * record. OnInitDialog sets up the columns, has the table loaded and shows it whole through
 * OnTumu; F1 and F2 refill m_List from that same table. The OK button, Enter and a double click on
 * a row all end in OnOK, which reads the choice back from the list's cells. Both pointers are the
 * caller's and must outlive the dialog.
 */
#include "invoicing/FaturaTani.h"
#include "data/Table.h"
#include "data/TaniSec.h"
#include "data/WindowHelpers.h"

namespace {
// Used both to add the columns and to read the cells back, so the order must stay the same in both
// places.
enum TaniColumn { kTaniColId, kTaniColKod, kTaniColAdi };

// Index -1 addresses every row, so the old selection is cleared before the new row is marked.
void SelectTaniRow(CListCtrl& list, int row) {
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}
}  // namespace

const char* const CFaturaTani::kDiagnosesSql =
    "SELECT TESHIS_ID, KOD, TESHIS_ADI FROM TESHISLER (NOLOCK) WHERE TIP = 0";

BEGIN_MESSAGE_MAP(CFaturaTani, CFDialog)
    ON_EN_CHANGE(IDC_TANI_KODU, OnChangeKodu)
    ON_EN_CHANGE(IDC_TANI_ADI, OnChangeAdi)
    ON_BN_CLICKED(IDC_TANI_ARA, OnAra)
    ON_BN_CLICKED(IDC_TANI_TUMU, OnTumu)
    ON_NOTIFY(NM_DBLCLK, IDC_TANI_LISTE, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFaturaTani::CFaturaTani(CTaniSec* record, CTable* diagnoses, CWnd* pParent)
    : CFDialog(IDD, pParent), m_pRecord(record), m_pDiagnoses(diagnoses) {}

void CFaturaTani::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TANI_LISTE, m_List);
}

BOOL CFaturaTani::OnInitDialog() {
    CFDialog::OnInitDialog();
    // Zero width keeps the id out of sight while OnOK can still read it from the row.
    m_List.AddColumn(kTaniColId, "TESHIS_ID", "KodID", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(kTaniColKod, "KOD", "Kodu", LVCFMT_LEFT, 100, VT_BSTR, 0, 0);
    m_List.AddColumn(kTaniColAdi, "TESHIS_ADI", "Adı", LVCFMT_LEFT, 320, VT_BSTR, 0, 0);
    m_List.SetGridLines(BF_RIGHT);
    // the first opening of the run reads them; later ones keep what it read
    m_pDiagnoses->Load(kDiagnosesSql, &m_Ado);
    OnTumu();
    return TRUE;
}

void CFaturaTani::SortByName() { m_List.SortColumn(kTaniColAdi, 1, FALSE); }

void CFaturaTani::OnChangeKodu() {
    CString text;
    GetDlgItemText(IDC_TANI_KODU, text);
    m_List.SortAndFind(kTaniColKod, text);
}

void CFaturaTani::OnChangeAdi() {
    CString text;
    GetDlgItemText(IDC_TANI_ADI, text);
    m_List.SortAndFind(kTaniColAdi, text);
}

// The search text comes from the name box, even when F1 is pressed in the code box. With a hit the
// focus moves to the list; with none it stays put, ready for another text.
void CFaturaTani::OnAra() {
    CString text;
    GetDlgItemText(IDC_TANI_ADI, text);
    m_List.FilterRows(m_pDiagnoses, "TESHIS_ADI", text, TRUE);
    SortByName();
    if (m_List.GetItemCount() < 1) return;
    SelectTaniRow(m_List, 0);
    m_List.SetFocus();
}

void CFaturaTani::OnTumu() {
    m_List.Refresh(m_pDiagnoses, "", 0, TRUE);
    SortByName();
}

BOOL CFaturaTani::PreTranslateMessage(MSG* pMsg) {
    if (HandleKeyAsCommand(this, pMsg, VK_F1, IDC_TANI_ARA)) return TRUE;
    if (HandleKeyAsCommand(this, pMsg, VK_F2, IDC_TANI_TUMU)) return TRUE;
    // The arrows move the selection while the typing box keeps the focus. The key is consumed even
    // when nothing moves: with three rows, Down on row 2 fails the test 2 < 2.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_UP)) {
        CWnd* focus = GetFocus();
        if (focus && (focus == GetDlgItem(IDC_TANI_KODU) || focus == GetDlgItem(IDC_TANI_ADI))) {
            const int row = m_List.GetSelectedItem();
            if (pMsg->wParam == VK_DOWN && row >= 0 && row < m_List.GetItemCount() - 1) SelectTaniRow(m_List, row + 1);
            if (pMsg->wParam == VK_UP && row > 0) SelectTaniRow(m_List, row - 1);
            return TRUE;
        }
    }
    // Enter anywhere chooses, whichever control has the focus
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnOK();
        return TRUE;
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

void CFaturaTani::OnOK() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    int id = 0;
    CString kod, adi;
    m_List.GetItemValue(row, kTaniColId, id);
    m_List.GetItemValue(row, kTaniColKod, kod);
    m_List.GetItemValue(row, kTaniColAdi, adi);
    // A null record is allowed: the dialog still closes with IDOK.
    if (m_pRecord) {
        m_pRecord->TESHIS_ID = id;
        m_pRecord->KOD = kod;
        m_pRecord->ADI = adi;
    }
    EndDialog(IDOK);
}

void CFaturaTani::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    // iItem is -1 for a double click outside the rows, which must not accept the row selected
    // earlier.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnOK();
    *pResult = 0;
}

void CFaturaTani::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_TANI_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
