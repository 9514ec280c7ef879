/*
 * Lists the visits of the patient behind the examined row selected on the form's first page, and
 * shows the drugs and diagnoses of the visit selected in that list. OnTabActivate compares the
 * row's line id with ITEM_ID and starts a load when they differ. LoadVisits then fills the visit
 * list and selects its first row. That selection comes back as a list notification, from which
 * OnVisitChanged loads the details, so a click and the automatic choice take the same path. The
 * queries run on the form's m_Ado.
 */
#include "DoktorHastaHistory.h"
#include "DoktorForm.h"
#include "ExaminedRow.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CDoktorHastaHistory, CFTabPageDlg)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DHY_ZIYARETLER, OnVisitChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDoktorHastaHistory::CDoktorHastaHistory() : CFTabPageDlg(IDD) {}

void CDoktorHastaHistory::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DHY_ZIYARETLER, m_lstZiyaretler);
    DDX_Control(pDX, IDC_DHY_ILACLAR, m_lstIlaclar);
    DDX_Control(pDX, IDC_DHY_TANILAR, m_lstTanilar);
}

BOOL CDoktorHastaHistory::OnInitDialog() {
    // The base call comes first: it runs the data exchange that attaches the list members to their
    // controls, and AddColumn needs an attached list.
    CFTabPageDlg::OnInitDialog();
    // The page must be a direct child of the form. The ASSERT checks this in debug builds alone,
    // and the handlers below use the pointer without testing it.
    m_pDoktorForm = dynamic_cast<CDoktorForm*>(GetParent());
    ASSERT(m_pDoktorForm);
    CFListCtrl& v = m_lstZiyaretler;
    // The column names repeat the field names of the query in LoadVisits, and cells are read back
    // by these names, so both must change together. Columns of width 0 carry keys the user does
    // not see.
    v.AddColumn("FORM_ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    v.AddColumn("ITEM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    v.AddColumn("ISLEM_TARIHI", "Tarih", "", LVCFMT_LEFT, 90, VT_DATE, 0);
    v.AddColumn("BIRIM_ADI", "Sağlık Ocağı", "", LVCFMT_LEFT, 90, VT_BSTR, 0);
    v.AddColumn("DOKTOR", "Doktor", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    v.AddColumn("SIKAYET", "Şikayeti", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    v.AddColumn("TEDAVI", "Tedavi", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    v.AddColumn("BOLUM_ADI", "Sevk Bölüm", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    v.AddColumn("SEVK_NEDENI", "Sevk Nedeni", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    v.AddColumn("SEVK_NOTLAR", "Sevk Notlar", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    // the visit's unit: its numbers are the unit's own
    v.AddColumn("BIRIM_KOD", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    v.m_nDateMode = 0;
    m_lstIlaclar.AddColumn("ILAC_ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_lstIlaclar.AddColumn("ILAC_ADI", "İlaç", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_lstIlaclar.AddColumn("DOZAS", "Dozaşı", "", LVCFMT_LEFT, 60, VT_BSTR, 0);
    m_lstTanilar.AddColumn("KOD", "Kod", "", LVCFMT_RIGHT, 70, VT_BSTR, 0);
    m_lstTanilar.AddColumn("TESHIS_ADI", "Adı", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    for (CFListCtrl* list : {&m_lstZiyaretler, &m_lstIlaclar, &m_lstTanilar}) list->SetGridLines(BF_RIGHT);
    return TRUE;
}

void CDoktorHastaHistory::OnTabActivate() {
    const int row = mexor_examined::RequireRow(*m_pDoktorForm);
    // Without a row the page keeps its lists and ITEM_ID as they were.
    if (row < 0) return;
    int itemId = 0;
    m_pDoktorForm->m_DoktorHastalari.m_lstMuayene.GetItemValue(row, CString("ITEM_ID"), itemId);
    // Coming back for the same line keeps the visits already shown; another line of the same
    // patient reads them again.
    if (itemId == ITEM_ID) return;
    ITEM_ID = itemId;
    LoadVisits();
}

void CDoktorHastaHistory::LoadVisits() {
    ClearVisitDetails();
    // With no row selected hastaId stays 0, and the query runs for patient 0.
    const int row = mexor_examined::SelectedRow(*m_pDoktorForm);
    int hastaId = 0;
    if (row >= 0) m_pDoktorForm->m_DoktorHastalari.m_lstMuayene.GetItemValue(row, CString("HASTA_ID"), hastaId);
    // The texts and the referral come with the line of their own unit.
    CString sql;
    // Form numbers are joined together with BIRIM_KOD, since two units can use the same number.
    // The LEFT JOINs keep a visit that has no texts, referral or known unit, while the INNER JOIN
    // on PERSONEL drops one whose doctor is not found. The index hints name their indexes, so the
    // statement fails if one of them is renamed or removed. NOLOCK lets it read rows that are not
    // yet committed.
    sql.Format("SELECT HFI.FORM_ID, HFI.ITEM_ID, HFI.ISLEM_TARIHI, SO.BIRIM_ADI, DOKTOR = P.ADI + ' ' + P.SOYADI, "
               "DT.SIKAYET, DT.TEDAVI, SB.BOLUM_ADI, DT.SEVK_NEDENI, DT.SEVK_NOTLAR, HFI.BIRIM_KOD "
               "FROM HASTA_FORM HF WITH (INDEX(IDX_HASTA_FORM_HASTA), NOLOCK) "
               "INNER JOIN HASTA_FORM_ITEM HFI WITH (INDEX(PK_HASTA_FORM_ITEM), NOLOCK) "
               "ON HFI.BIRIM_KOD = HF.BIRIM_KOD AND HFI.FORM_ID = HF.FORM_ID "
               "INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = HFI.UYGULAYAN_DOKTOR_ID "
               "LEFT JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = HF.BIRIM_KOD "
               "LEFT JOIN DOKTOR_TANI_TEDAVI_SEVK DT (NOLOCK) ON DT.BIRIM_KOD = HFI.BIRIM_KOD "
               "AND DT.FORM_ID = HFI.FORM_ID AND DT.ITEM_ID = HFI.ITEM_ID "
               "LEFT JOIN SEVK_BOLUMLERI SB (NOLOCK) ON SB.BOLUM_ID = DT.SEVK_BOLUM_ID "
               "WHERE HF.HASTA_ID = %d AND HFI.HIZMET_VERILDI = 1 AND HFI.IPTAL_FLG = 'H' "
               "ORDER BY HFI.ISLEM_TARIHI DESC ",
               hastaId);
    m_lstZiyaretler.Refresh(sql, &m_pDoktorForm->m_Ado, TRUE);
    // An empty list has no row 0 to select; the details then stay cleared.
    if (m_lstZiyaretler.GetItemCount() > 0)
        m_lstZiyaretler.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDoktorHastaHistory::ClearVisitDetails() {
    m_lstIlaclar.DeleteAllItems();
    m_lstTanilar.DeleteAllItems();
}

// Row is an index in the visit list. The old details go first, so two visits are not mixed.
void CDoktorHastaHistory::LoadVisitDetails(int row) {
    ClearVisitDetails();
    int formId = 0, itemId = 0;
    CString birimKod;
    m_lstZiyaretler.GetItemValue(row, CString("FORM_ID"), formId);
    m_lstZiyaretler.GetItemValue(row, CString("ITEM_ID"), itemId);
    m_lstZiyaretler.GetItemValue(row, CString("BIRIM_KOD"), birimKod);
    CString sql;
    sql.Format("SELECT DI.ILAC_ID, I.ILAC_ADI, DI.DOZAS FROM DOKTOR_ILACLAR DI (NOLOCK) "
               "INNER JOIN ILACLAR I (NOLOCK) ON I.ILAC_ID = DI.ILAC_ID "
               "WHERE DI.FORM_ID = %d AND DI.ITEM_ID = %d AND DI.BIRIM_KOD = %s ",
               formId, itemId, SqlText(birimKod).GetString());
    m_lstIlaclar.Refresh(sql, &m_pDoktorForm->m_Ado, TRUE);
    sql.Format("SELECT T.KOD, T.TESHIS_ADI FROM DOKTOR_TANI DT (NOLOCK) "
               "INNER JOIN TESHISLER T (NOLOCK) ON T.TESHIS_ID = DT.TESHIS_ID "
               "WHERE DT.FORM_ID = %d AND DT.ITEM_ID = %d AND DT.BIRIM_KOD = %s ",
               formId, itemId, SqlText(birimKod).GetString());
    m_lstTanilar.Refresh(sql, &m_pDoktorForm->m_Ado, TRUE);
}

void CDoktorHastaHistory::OnVisitChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The notification also comes for changes of focus or other state. Comparing the old and new
    // selected bits leaves those out, so moving the focus alone runs no query.
    const bool was = (change->uOldState & LVIS_SELECTED) != 0, is = (change->uNewState & LVIS_SELECTED) != 0;
    if (is && !was) return LoadVisitDetails(change->iItem);
    // a visit no longer chosen shows nothing
    if (was && !is) ClearVisitDetails();
}

void CDoktorHastaHistory::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The owner-drawn lists get their drawing messages through this parent window, so they are
    // passed on by control id. A list added to the page needs a case here.
    switch (nIDCtl) {
    case IDC_DHY_ZIYARETLER: return m_lstZiyaretler.OnDrawItem(nIDCtl, lpDrawItemStruct);
    case IDC_DHY_ILACLAR: return m_lstIlaclar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    case IDC_DHY_TANILAR: return m_lstTanilar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    default: CFTabPageDlg::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
}
