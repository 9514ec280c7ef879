/*
 * Lists the error notifications of a range of days and opens the selected one for analysis. The
 * filter fields reach their members through UpdateData, and OnGoster then builds the query from
 * those members, so nothing is loaded until the button or Enter calls it. The ID column of the
 * selected row is what passes to the analysis form.
 */
#include "LabHataBildirimView.h"
#include "ControlMap.h"
#include "LabHataAnalizFormu.h"
#include "data/SqlLiteral.h"

IMPLEMENT_DYNCREATE(CLabHataBildirimView, CFormView)

namespace {
const char kNotificationChooseRow[] = "Satır Seçiniz";
}

BEGIN_MESSAGE_MAP(CLabHataBildirimView, CFormView)
ON_WM_SIZE()
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_LHB_GOSTER, OnGoster)
ON_BN_CLICKED(IDC_LHB_DETAY, OnDetay)
ON_BN_CLICKED(IDC_LHB_KAPAT, OnKapat)
ON_NOTIFY(NM_DBLCLK, IDC_LHB_LISTE, OnListDblClk)
END_MESSAGE_MAP()

CLabHataBildirimView::CLabHataBildirimView() : CFormView(IDD) {
    // the workstation's day
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // Both ends are today at midnight, so the first list covers one day; the query widens the
    // range to the start and end of the days.
    m_TarihBas = m_TarihBit = COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

void CLabHataBildirimView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LHB_LISTE, m_List);
    DDX_DateTimeCtrl(pDX, IDC_LHB_TARIH_BAS, m_TarihBas);
    DDX_DateTimeCtrl(pDX, IDC_LHB_TARIH_BIT, m_TarihBit);
    DDX_Check(pDX, IDC_LHB_BEKLEMEDE, m_bBeklemede);
    DDX_Check(pDX, IDC_LHB_SONUCLANDI, m_bSonuclandi);
}

void CLabHataBildirimView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    m_List.m_nDateMode = 1;
    m_List.AddColumn(0, "ID", "Bildirim No", LVCFMT_LEFT, 100, VT_I4, 0, 0);
    m_List.AddColumn(1, "TARIH", "Tarih", LVCFMT_LEFT, 115, VT_DATE, 0, 0);
    m_List.AddColumn(2, "SERVIS_ADI", "Bildirim Yapan Servis", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_List.AddColumn(3, "PERSONEL", "Bildirim Yapan Personel", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_List.AddColumn(4, "FORM_ID", "Hasta Form No", LVCFMT_RIGHT, 100, VT_I4, 0, 0);
    m_List.AddColumn(5, "COZULDU", "Durumu", LVCFMT_LEFT, 100, VT_BSTR, 0, 0);
    // A hidden column of width 0: the query puts 4 in it for a resolved notification and 0 for
    // others.
    m_List.AddColumn(6, "RENK", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
}

void CLabHataBildirimView::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    // the frame fits the view once; the view has no control map
    if (!m_bFirstSize) return;
    // Cleared before the call, because fitting the frame can resize the view and enter OnSize
    // again.
    m_bFirstSize = FALSE;
    CControlMap::FitFrameToView(*this);
}

BOOL CLabHataBildirimView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        OnKapat();
        // The key is used up here: the view is closing and must not handle the message further.
        return TRUE;
    }
    // Enter shows the list and still reaches the control it was typed in
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) OnGoster();
    return CFormView::PreTranslateMessage(pMsg);
}

void CLabHataBildirimView::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LHB_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// Stops when the fields can't be read, leaving the earlier list in place.
void CLabHataBildirimView::OnGoster() {
    // 1.
    if (!UpdateData(TRUE)) return;
    // 2. and 4.
    CString sql;
    // The inner joins leave out a notification whose unit or staff member has no row, though the
    // analysis form could still show it. A null COZULDU counts as pending, both in the text and in
    // the filter.
    sql.Format("SELECT F.ID, F.TARIH, S.SERVIS_ADI, PERSONEL = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, ''), "
               "F.FORM_ID, COZULDU = CASE WHEN ISNULL(F.COZULDU, 0) = 0 THEN 'Beklemede' ELSE 'Sonuçlandı' END, "
               "RENK = CASE WHEN F.COZULDU = 1 THEN 4 ELSE 0 END "
               "FROM LAB_HATA_BILDIRIM_FORMU F (NOLOCK) "
               "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = F.BILDIRIM_YAPAN_SERVIS_ID "
               "INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = F.BILDIRIM_YAPAN_PERSONEL_ID "
               "WHERE F.TARIH BETWEEN %s AND %s",
               SqlDayStart(m_TarihBas).GetString(), SqlDayEnd(m_TarihBit).GetString());
    // 3. one state alone filters; both or neither list all
    if (m_bBeklemede && !m_bSonuclandi) sql += " AND ISNULL(F.COZULDU, 0) = 0";
    if (m_bSonuclandi && !m_bBeklemede) sql += " AND F.COZULDU = 1";
    // The order has to come last, since the state filters above extend the WHERE clause.
    sql += " ORDER BY F.TARIH";
    // 5.
    m_List.Refresh(sql, &m_Ado, TRUE);
}

// The list is not loaded again after the form closes, so a changed state appears at the next
// OnGoster.
void CLabHataBildirimView::OnDetay() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kNotificationChooseRow);
        return;
    }
    CLabHataAnalizFormu form;
    m_List.GetItemValue(row, CString("ID"), form.m_nBildirimId);
    form.DoModal();
}

void CLabHataBildirimView::OnKapat() {
    // Closing the document destroys its frame and this view, so callers must not use the view's
    // members afterwards.
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

void CLabHataBildirimView::OnListDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // Works on the selected row, not on the mouse position, so a double-click with no row selected
    // gives the same message as the button.
    OnDetay();
}
