#include "DoktorIlaclar.h"
#include "DoktorForm.h"
#include "DoktorHastaIlkIslem.h"
#include "data/ExecSql.h"
#include "shell/MEXORApp.h"
#include <algorithm>

BEGIN_MESSAGE_MAP(CDoktorIlaclar, CDialog)
ON_BN_CLICKED(IDC_DIL_SIK_EKLE, OnAddFavourite)
ON_BN_CLICKED(IDC_DIL_SIK_CIKART, OnRemoveFavourite)
ON_EN_CHANGE(IDC_DIL_ARAMA, OnSearchChange)
ON_NOTIFY(TCN_SELCHANGE, IDC_DIL_TAB, OnTabChange)
ON_NOTIFY(NM_DBLCLK, IDC_DIL_TUM, OnListDblClick)
ON_NOTIFY(NM_DBLCLK, IDC_DIL_SIK, OnListDblClick)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kIlacSeciniz[] = "Lütfen İlaç Seçiniz";
}  // namespace

const char* const CDoktorIlaclar::kCatalogueSql = "SELECT ILAC_ID, ILAC_ADI ,TUTAR, ETKEN_MADDE ,FIRMA FROM  ILACLAR (NOLOCK) ";

CDoktorIlaclar::CDoktorIlaclar() : CDialog(IDD, nullptr) {}

void CDoktorIlaclar::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIL_TUM, m_lstTum);
    DDX_Control(pDX, IDC_DIL_SIK, m_lstSik);
    DDX_Control(pDX, IDC_DIL_SON, m_lstSon);
    DDX_Control(pDX, IDC_DIL_TAB, m_Tab);
    DDX_Text(pDX, IDC_DIL_ARAMA, m_strArama);
}

BOOL CDoktorIlaclar::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CFListCtrl* list : {&m_lstTum, &m_lstSik}) {
        list->AddColumn("ILAC_ID", "IlacID", "", LVCFMT_RIGHT, 0, VT_I4, 0);
        list->AddColumn("ILAC_ADI", "İlaç", "", LVCFMT_LEFT, 270, VT_BSTR, 0);
        list->AddColumn("TUTAR", "Fiyatı", "", LVCFMT_RIGHT, 65, VT_CY, 0);
        list->AddColumn("ETKEN_MADDE", "Etken Maddesi", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
        list->AddColumn("FIRMA", "Firma", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    }
    m_lstSon.AddColumn("ILAC_ID", "IlacID", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_lstSon.AddColumn("TARIH", "Tarih", "", LVCFMT_LEFT, 70, VT_DATE, 0);
    m_lstSon.AddColumn("ILAC_ADI", "İlaç", "", LVCFMT_LEFT, 270, VT_BSTR, 0);
    m_lstSon.AddColumn("TUTAR", "Fiyatı", "", LVCFMT_RIGHT, 65, VT_CY, 0);
    m_lstSon.AddColumn("ETKEN_MADDE", "Etken Maddesi", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    m_lstSon.AddColumn("FIRMA", "Firma", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    m_lstSon.AddColumn("DOZAS", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    // the catalogue on the screen's query object, once per run
    CTable& catalogue = TheMexorApp().m_IlacTable;
    catalogue.Load(kCatalogueSql, m_pPage ? &m_pPage->m_pDoktorForm->m_Ado : &m_Ado);
    m_lstTum.Refresh(&catalogue, "ILAC_ID", 0, TRUE);
    m_lstTum.SortColumn(1, 1, FALSE);
    const char* titles[] = {"Tüm İlaçlar", "Sık Kullandıklarım", "En Son Kullandığı İlaçlar"};
    for (int i = 0; i < 3; ++i) m_Tab.InsertItem(i, titles[i]);
    ShowTab(TAB_TUM);
    SetForegroundWindow();
    return TRUE;
}

void CDoktorIlaclar::ShowTab(int tab) {
    m_lstTum.ShowAll(tab == TAB_TUM ? SW_SHOW : SW_HIDE);
    m_lstSik.ShowAll(tab == TAB_SIK ? SW_SHOW : SW_HIDE);
    m_lstSon.ShowAll(tab == TAB_SON ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_DIL_SIK_EKLE)->ShowWindow(tab == TAB_SIK ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_DIL_SIK_CIKART)->ShowWindow(tab == TAB_SIK ? SW_SHOW : SW_HIDE);
}

CFListCtrl& CDoktorIlaclar::CurrentList() {
    switch (m_Tab.GetCurSel()) {
    case TAB_SIK: return m_lstSik;
    case TAB_SON: return m_lstSon;
    default: return m_lstTum;
    }
}

void CDoktorIlaclar::OnTabChange(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    ShowTab(m_Tab.GetCurSel());
    m_strArama.Empty();
    UpdateData(FALSE);
}

void CDoktorIlaclar::LoadFavourites() {
    CString sql;
    sql.Format("SELECT I.ILAC_ID, I.ILAC_ADI, I.TUTAR, I.ETKEN_MADDE, I.FIRMA FROM ILACLAR I (NOLOCK) "
               "INNER JOIN DOKTOR_ILAC_USER DIU (NOLOCK) ON DIU.ILAC_ID = I.ILAC_ID WHERE DIU.DOKTOR_ID = %d "
               "ORDER BY I.ILAC_ADI ",
               m_nDoktorId);
    m_lstSik.Refresh(sql, &m_Ado, TRUE);
    m_lstSik.SortColumn(1, 1, FALSE);
}

void CDoktorIlaclar::LoadLastUsed() {
    m_lstSon.DeleteAllItems();
    if (!m_pPage) return;
    m_nLastUsedItemId = m_pPage->ITEM_ID;
    CFListCtrl& examined = m_pPage->m_pDoktorForm->m_DoktorHastalari.m_lstMuayene;
    const int row = examined.GetSelectedItem();
    if (row < 0) return;
    int hastaId = 0;
    examined.GetItemValue(row, CString("HASTA_ID"), hastaId);
    // a line's file is the one of its own unit
    CString sql;
    sql.Format("SELECT TOP 5 DI.ILAC_ID, I.ILAC_ADI, I.ETKEN_MADDE, I.TUTAR, I.FIRMA, HF.TARIH, DI.DOZAS "
               "FROM DOKTOR_ILACLAR DI (NOLOCK) "
               "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = DI.FORM_ID AND HF.BIRIM_KOD = DI.BIRIM_KOD "
               "INNER JOIN ILACLAR I (NOLOCK) ON I.ILAC_ID = DI.ILAC_ID "
               "WHERE HF.HASTA_ID = %d AND DI.ITEM_ID <> %d ORDER BY DI.ITEM_ID DESC ",
               hastaId, m_pPage->ITEM_ID);
    m_lstSon.Refresh(sql, &m_Ado, TRUE);
}

void CDoktorIlaclar::OnSearchChange() {
    UpdateData(TRUE);
    CurrentList().SortAndFind(m_Tab.GetCurSel() == TAB_SON ? 2 : 1, m_strArama);
}

BOOL CDoktorIlaclar::PreTranslateMessage(MSG* pMsg) {
    // Down and Up in the search text walk the current list.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_UP)) {
        CWnd* focus = CWnd::GetFocus();
        if (focus && focus == GetDlgItem(IDC_DIL_ARAMA)) {
            CFListCtrl& list = CurrentList();
            const int count = list.GetItemCount();
            const int selected = list.GetSelectedItem();
            int next = selected;
            if (pMsg->wParam == VK_DOWN) next = selected < 0 ? 0 : std::min(selected + 1, count - 1);
            else if (selected > 0) next = selected - 1;
            if (count > 0 && next >= 0 && next != selected) {
                list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
                list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                list.EnsureVisible(next, FALSE);
            }
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDoktorIlaclar::OnOK() {
    CFListCtrl& list = CurrentList();
    const int row = list.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kIlacSeciniz);
        return;
    }
    if (m_pPage && m_pPage->ITEM_ID) {
        int ilacId = 0, newId = 0;
        CString ilacAdi;
        list.GetItemValue(row, CString("ILAC_ID"), ilacId);
        list.GetItemValue(row, CString("ILAC_ADI"), ilacAdi);
        CExecSql exec(&m_pPage->m_pDoktorForm->m_Ado);
        exec.SetValue("FORM_ID", m_pPage->FORM_ID);
        exec.SetValue("ITEM_ID", m_pPage->ITEM_ID);
        exec.SetValue("BIRIM_KOD", m_pPage->BIRIM_KOD);
        exec.SetValue("ILAC_ID", ilacId);
        exec.SetValue("DOZAS", "");
        if (exec.ExecuteAddNew("DOKTOR_ILACLAR", &newId)) {
            CFListCtrl& drugs = m_pPage->m_lstIlaclar;
            const int at = drugs.InsertItem(drugs.GetItemCount(), ilacId);
            drugs.SetItemText(at, 1, ilacAdi);
            drugs.SetItemText(at, 2, "");
        }
    }
    m_strArama.Empty();
    UpdateData(FALSE);
    GetDlgItem(IDC_DIL_ARAMA)->SetFocus();
}

void CDoktorIlaclar::OnListDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnOK();
}

void CDoktorIlaclar::OnCancel() { ShowWindow(SW_HIDE); }

void CDoktorIlaclar::OnAddFavourite() {
    const int tab = m_Tab.GetCurSel();
    if (tab == TAB_SIK) return;
    CFListCtrl& list = CurrentList();
    const int row = list.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kIlacSeciniz);
        return;
    }
    int ilacId = 0;
    list.GetItemValue(row, CString("ILAC_ID"), ilacId);
    CExecSql exec(&m_Ado);
    exec.SetValue("DOKTOR_ID", m_nDoktorId);
    exec.SetValue("ILAC_ID", ilacId);
    if (!exec.ExecuteInsert("DOKTOR_ILAC_USER")) {
        AfxMessageBox("Seçtiğiniz İlaçı Zaten Eklemişsiniz");
        return;
    }
    m_lstSik.Refresh();
    m_lstSik.SortColumn(1, 1, FALSE);
}

void CDoktorIlaclar::OnRemoveFavourite() {
    if (m_Tab.GetCurSel() != TAB_SIK) return;
    const int row = m_lstSik.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kIlacSeciniz);
        return;
    }
    int ilacId = 0;
    m_lstSik.GetItemValue(row, CString("ILAC_ID"), ilacId);
    CString sql;
    sql.Format("DELETE FROM DOKTOR_ILAC_USER WHERE DOKTOR_ID = %d AND ILAC_ID = %d ", m_nDoktorId, ilacId);
    CExecSql exec(&m_Ado);
    if (exec.Execute(sql)) m_lstSik.DeleteItem(row);
    else AfxMessageBox("Silme İşlemmi Gerçekleşmedi. Tekrar Deneyiniz");
}

void CDoktorIlaclar::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_DIL_TUM) return m_lstTum.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DIL_SIK) return m_lstSik.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DIL_SON) return m_lstSon.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CDoktorIlaclar::PostNcDestroy() {
    CMEXORApp& app = TheMexorApp();
    if (app.m_pIlacSecim == this) app.m_pIlacSecim = nullptr;
    delete this;
}
