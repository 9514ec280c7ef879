/*
 * Lists, adds and cancels the services requested from one examination line. OnTabActivate copies
 * the keys of the selected examined row into the page's fields, and the list statement, AddRequest
 * and CancelRequest all work from these, so it must have run on a valid row first. Both ways of
 * adding end in AddRequest, which writes the service line and its DOKTOR_ISTEKLER link in one
 * transaction; cancelling undoes both in one as well. The examined list on the other page is kept
 * in step by recolouring its row or by reading it again.
 */
#include "DoktorHastaTahlilIstek.h"
#include "DoktorForm.h"
#include "ExaminedRow.h"
#include "data/ExecSql.h"
#include "data/Hizmet.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"
#include "shell/PratikTetkikGruplari.h"

BEGIN_MESSAGE_MAP(CDoktorHastaTahlilIstek, CFTabPageDlg)
ON_BN_CLICKED(IDC_DTI_LISTEDEN_EKLE, OnListedenEkle)
ON_BN_CLICKED(IDC_DTI_PAKETTEN_EKLE, OnPakettenEkle)
ON_BN_CLICKED(IDC_DTI_IPTAL, OnIptalEt)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDoktorHastaTahlilIstek::CDoktorHastaTahlilIstek() : CFTabPageDlg(IDD) {}

void CDoktorHastaTahlilIstek::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DTI_LIST, m_lstIstekler);
}

BOOL CDoktorHastaTahlilIstek::OnInitDialog() {
    CFTabPageDlg::OnInitDialog();
    // The page must be a direct child of the doctor form: the handlers reach the query object, the
    // session and the other pages through this pointer.
    m_pDoktorForm = dynamic_cast<CDoktorForm*>(GetParent());
    ASSERT(m_pDoktorForm);
    // Names here repeat the column names selected by RequestSql. The two columns of width 0 are
    // not for display: OnIptalEt reads the keys of a line from them.
    m_lstIstekler.AddColumn("ITEM_ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_lstIstekler.AddColumn("FORM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstIstekler.AddColumn("KOD_TEXT", "Kod", "", LVCFMT_LEFT, 60, VT_BSTR, 0);
    m_lstIstekler.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_lstIstekler.AddColumn("MIKTAR", "Adet", "", LVCFMT_RIGHT, 50, VT_I4, 0);
    m_lstIstekler.AddColumn("TARIH", "Tarih", "", LVCFMT_LEFT, 115, VT_DATE, 0);
    m_lstIstekler.AddColumn("SERVIS_ADI", "Servis Adı", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_lstIstekler.AddColumn("TUR", "Hizmet Türü", "", LVCFMT_LEFT, 110, VT_BSTR, 0);
    m_lstIstekler.AddColumn("CALISMA", "Test Durumu", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_lstIstekler.AddColumn("HASTA_TUTAR", "Hasta Ödeme", "", LVCFMT_RIGHT, 80, VT_CY, 0);
    m_lstIstekler.AddColumn("KURUM_TUTAR", "Kurum Ödeme", "", LVCFMT_RIGHT, 80, VT_CY, 0);
    m_lstIstekler.m_nDateMode = 1;
    return TRUE;
}

void CDoktorHastaTahlilIstek::OnTabActivate() {
    // Cleared first, so that leaving without an examined row gives OnTabDeactivate nothing to do.
    m_bActive = false;
    const int row = mexor_examined::RequireRow(*m_pDoktorForm);
    if (row < 0) return;
    CFListCtrl& examined = m_pDoktorForm->m_DoktorHastalari.m_lstMuayene;
    int itemId = 0;
    examined.GetItemValue(row, CString("ITEM_ID"), itemId);
    examined.GetItemValue(row, CString("FORM_ID"), FORM_ID);
    examined.GetItemValue(row, CString("KURUM_ID"), KURUM_ID);
    examined.GetItemValue(row, CString("SOZLESME_ID"), SOZLESME_ID);
    examined.GetItemValue(row, CString("BIRIM_KOD"), BIRIM_KOD);
    // Coming back to the same examination line keeps the list as it is; only another line causes a
    // new query.
    if (itemId != ITEM_ID) {
        ITEM_ID = itemId;
        LoadRequests();
    }
    // Counted after the possible reload, as the figure OnTabDeactivate compares with.
    m_nIstekSayisi = m_lstIstekler.GetItemCount();
    m_bActive = true;
}

void CDoktorHastaTahlilIstek::OnTabDeactivate() {
    if (!m_bActive) return;
    m_bActive = false;
    // An unchanged count means no reread. OnIptalEt does not recolour the examined row itself, so
    // after a cancellation a changed count brings the new colour in from here.
    if (m_lstIstekler.GetItemCount() == m_nIstekSayisi) return;
    CString extra;
    extra.Format(" AND HFI.ITEM_ID = %d ", ITEM_ID);
    mexor_examined::Reread(*m_pDoktorForm, extra);
}

CString CDoktorHastaTahlilIstek::RequestSql() const {
    // The link is matched within the unit as well: file numbers are the unit's own.
    CString sql;
    // The inner join keeps only lines linked to this examination line, so other lines of the same
    // file stay out. The statement ends inside its WHERE clause, which lets AddRequest narrow it
    // with a further AND condition.
    sql.Format("SELECT HTI.ITEM_ID, HTI.FORM_ID, H.KOD_TEXT, H.ADI, HTI.MIKTAR, HTI.TARIH, S.SERVIS_ADI, TUR = HT.ADI, "
               "CALISMA = CASE WHEN H.PUAN_ICIN_ONAY_GEREKLI = 1 THEN 'Çalışıldı' ELSE '' END, "
               "HTI.HASTA_TUTAR, HTI.KURUM_TUTAR "
               "FROM HASTA_FORM_ITEM HTI (NOLOCK) "
               "INNER JOIN DOKTOR_ISTEKLER DI (NOLOCK) ON DI.FORM_ID = HTI.FORM_ID AND DI.BIRIM_KOD = HTI.BIRIM_KOD "
               "AND DI.FORM_ITEM_ID = HTI.ITEM_ID AND DI.DOKTOR_ITEM_ID = %d "
               "LEFT JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = HTI.HIZMET_ID "
               "LEFT JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = HTI.SERVIS_ID "
               "LEFT JOIN HIZMET_TURU HT (NOLOCK) ON HT.KOD_ID = H.TUR_ID "
               "WHERE HTI.FORM_ID = %d AND HTI.BIRIM_KOD = %s AND HTI.IPTAL_FLG = 'H' ",
               ITEM_ID, FORM_ID, SqlText(BIRIM_KOD).GetString());
    return sql;
}

void CDoktorHastaTahlilIstek::LoadRequests() {
    m_lstIstekler.Refresh(RequestSql(), &m_pDoktorForm->m_Ado, TRUE);
}

BOOL CDoktorHastaTahlilIstek::AddRequest(CHizmet& hizmet) {
    // 1.
    hizmet.KURUM_ID = KURUM_ID;
    hizmet.SOZLESME_ID = SOZLESME_ID;
    // The service is settled before the transaction begins, so none is held open while the user is
    // choosing.
    if (!hizmet.SelectService()) return FALSE;
    // 2.
    hizmet.FORM_ID = FORM_ID;
    hizmet.ISTEYEN_DOKTOR_ID = m_pDoktorForm->DOKTOR_ID;
    hizmet.ITEM_ID = 0;
    hizmet.BIRIM_KOD = BIRIM_KOD;
    hizmet.GIRIS_FORM = "DR";
    hizmet.USER_NAME = m_pDoktorForm->m_pSession->UserName;
    // 2, 3. The line and its link go in together: a line without its link
    // would be a doctor's line that no screen can cancel.
    CExecSql exec(hizmet.m_pQuery);
    if (!exec.BeginTrans()) return FALSE;
    if (!hizmet.Add()) {
        exec.RollbackIfOpen();
        // The number belonged to a line that was rolled back, so the caller must not find it in
        // the object.
        hizmet.ITEM_ID = 0;
        return FALSE;
    }
    exec.SetValue("BIRIM_KOD", BIRIM_KOD);
    exec.SetValue("DOKTOR_ITEM_ID", ITEM_ID);
    exec.SetValue("FORM_ITEM_ID", hizmet.ITEM_ID);
    exec.SetValue("FORM_ID", FORM_ID);
    if (!exec.ExecuteInsert("DOKTOR_ISTEKLER") || !exec.CommitTrans()) {
        exec.RollbackIfOpen();
        hizmet.ITEM_ID = 0;
        return FALSE;
    }
    // 4.
    CString extra;
    // Only the new line is fetched and added to the list; HTI is the alias RequestSql gives to the
    // requested line.
    extra.Format(" AND HTI.ITEM_ID = %d ", hizmet.ITEM_ID);
    m_lstIstekler.AppendQuery(extra);
    // 5.
    RecolourExaminedRow();
    return TRUE;
}

void CDoktorHastaTahlilIstek::RecolourExaminedRow() {
    const int row = mexor_examined::SelectedRow(*m_pDoktorForm);
    if (row < 0) return;
    int colour = 0;
    // The same codes as RENK in CDoktorHastalari::ExaminedSql, but taken from the screen: two
    // requests and a treatment of blanks give 12, the same two with some text give 5, and an empty
    // list gives 0.
    if (m_lstIstekler.GetItemCount() > 0) {
        CString treatment;
        m_pDoktorForm->m_DoktorHastaIlkIslem.GetDlgItemText(IDC_DHI_TEDAVI, treatment);
        treatment.Trim();
        colour = treatment.IsEmpty() ? 12 : 5;
    }
    m_pDoktorForm->m_DoktorHastalari.m_lstMuayene.SetItemText(row, CString("RENK"), colour);
}

void CDoktorHastaTahlilIstek::OnListedenEkle() {
    CHizmet hizmet(&m_pDoktorForm->m_Ado);
    // No service is preset, so the user picks one. The reread below runs whether or not the
    // request was added.
    AddRequest(hizmet);
    CString extra;
    extra.Format(" AND HFI.ITEM_ID = %d ", ITEM_ID);
    mexor_examined::Reread(*m_pDoktorForm, extra);
}

void CDoktorHastaTahlilIstek::OnPakettenEkle() {
    CPratikTetkikGruplari picker;
    const bool chosen = picker.DoModal() == IDOK;
    CTable& items = TheMexorApp().m_HizliTetkikItemTable;
    // After a cancelled picker the loop does not run at all. Each ticked row gets its own CHizmet
    // and its own transaction, so requests already added stay when a later one is refused.
    for (POSITION pos = items.GetHeadPosition(); chosen && pos;) {
        const POSITION at = pos;
        items.GetNext(pos);
        int ticked = 0;
        items.GetItem(at, CPratikTetkikGruplari::kCheckDurum, ticked);
        if (!ticked) continue;
        CHizmet hizmet(&m_pDoktorForm->m_Ado);
        items.GetItem(at, CPratikTetkikGruplari::kHizmetId, hizmet.HIZMET_ID);
        items.GetItem(at, CPratikTetkikGruplari::kServisId, hizmet.SERVIS_ID);
        // a refused row is skipped; the next one follows
        AddRequest(hizmet);
    }
    // The table belongs to the application and outlives the picker, so the ticks are cleared after
    // Cancel too; otherwise they would still be set at the next use.
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        items.GetNext(pos);
        items.SetItem(at, CPratikTetkikGruplari::kCheckDurum, 0);
    }
}

BOOL CDoktorHastaTahlilIstek::CancelRequest(int formId, int itemId) {
    // A cancelled line keeps no link, and a failed delete leaves the line live.
    CHizmet line(&m_pDoktorForm->m_Ado);
    line.FORM_ID = formId;
    line.ITEM_ID = itemId;
    line.BIRIM_KOD = BIRIM_KOD;
    line.USER_NAME = m_pDoktorForm->m_pSession->UserName;
    CExecSql exec(&m_pDoktorForm->m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    if (!line.Cancel()) {
        exec.RollbackIfOpen();
        AfxMessageBox("İptal Edilemedi");
        return FALSE;
    }
    CString sql;
    // The key includes the examination line and the unit, so only this page's link to the
    // cancelled line is deleted.
    sql.Format("DELETE FROM DOKTOR_ISTEKLER WHERE FORM_ID = %d AND DOKTOR_ITEM_ID = %d AND FORM_ITEM_ID = %d "
               "AND BIRIM_KOD = %s ",
               formId, ITEM_ID, itemId, SqlText(BIRIM_KOD).GetString());
    if (!exec.Execute(sql) || !exec.CommitTrans()) {
        exec.RollbackIfOpen();
        return FALSE;
    }
    return TRUE;
}

void CDoktorHastaTahlilIstek::OnIptalEt() {
    if (m_lstIstekler.GetSelectedItem() < 0) {
        AfxMessageBox("Lütfen Satır Seçiniz");
        return;
    }
    if (AfxMessageBox("Silmek İstediğinizden Emin misiniz", MB_YESNO) != IDYES) return;
    // from the top: each removed row leaves the next selected one first
    for (int row = m_lstIstekler.GetSelectedItem(); row >= 0; row = m_lstIstekler.GetSelectedItem()) {
        int formId = 0, itemId = 0;
        m_lstIstekler.GetItemValue(row, CString("FORM_ID"), formId);
        m_lstIstekler.GetItemValue(row, CString("ITEM_ID"), itemId);
        // A failure ends the whole run: lines cancelled before it are committed and already gone
        // from the list, while this one and the rest stay selected. The row is deleted only after
        // success, and that deletion is what moves the loop on.
        if (!CancelRequest(formId, itemId)) return;
        m_lstIstekler.DeleteItem(row);
    }
}

void CDoktorHastaTahlilIstek::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_DTI_LIST) return m_lstIstekler.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFTabPageDlg::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
