/*
 * Keeps a doctor's day in two lists, patients waiting and patients taken into examination, which
 * share one set of conditions and differ in HIZMET_VERILDI. A button handler takes the selected
 * row through TakeRow, changes the line in the database through CHizmet and only then moves or
 * removes the row on screen. A timer and relay messages bring in changes made elsewhere; m_bBusy
 * keeps the timer from reloading the waiting list while a handler works. Changes to the lists end
 * in UpdateTotals, which also passes the waiting rows to the door monitor.
 */
#include "DoktorHastalari.h"
#include "DoktorForm.h"
#include "DoktorHastaCagirmaEkrani.h"
#include "DoktorZezaBilgileri.h"
#include "QueueNumber.h"
#include "data/ExecSql.h"
#include "data/FnkDll.h"
#include "data/Hasta.h"
#include "data/Hizmet.h"
#include "data/Personel.h"
#include "data/Relay.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CDoktorHastalari, CFTabPageDlg)
ON_BN_CLICKED(IDC_DH_MUAYENEYE_AL, OnTakeIntoExamination)
ON_BN_CLICKED(IDC_DH_GERI_AL, OnUndoExamination)
ON_BN_CLICKED(IDC_DH_IPTAL, OnCancelLine)
ON_BN_CLICKED(IDC_DH_DOKTOR_DEGISTIR, OnChangeDoctor)
ON_BN_CLICKED(IDC_DH_YENI_HASTA, OnNewPatient)
ON_BN_CLICKED(IDC_DH_YENILE, OnRefreshNow)
ON_BN_CLICKED(IDC_DH_MONITOR, OnMonitorSwitch)
ON_NOTIFY(NM_DBLCLK, IDC_DH_BEKLEYEN, OnWaitingDblClick)
ON_NOTIFY(NM_DBLCLK, IDC_DH_MUAYENE, OnExaminedDblClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DH_MUAYENE, OnExaminedSelectionChanged)
ON_WM_TIMER()
ON_WM_COPYDATA()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kStale[] = "Bu Kayıt İşlem Görmüş Devam Edemezsiniz";
// The mask colour of the icon bitmaps: pixels of this colour are drawn transparent.
const COLORREF kMagenta = RGB(255, 0, 255);

// The sex icon of a row: 1 for "K", else 0, in the list's icon column.
BOOL SexIcon(CFListCtrl& list, int row, CImageList& images, CImageList** outList, int* image, int* align) {
    CString sex;
    list.GetItemValue(row, CString("CINSIYET"), sex);
    *outList = &images;
    *image = sex == "K" ? 1 : 0;
    *align = -1;
    return TRUE;
}

BOOL WaitingIcon(int row, int column, CImageList** list, int* image, int* align, CWnd* parent) {
    auto* page = dynamic_cast<CDoktorHastalari*>(parent);
    // Column 0 of the waiting list is the zero-width ITEM_ID, so the icon goes into SIRANO, the
    // first column that can be seen.
    if (!page || column != 1) return FALSE;
    return SexIcon(page->m_lstBekleyen, row, page->m_ImageList, list, image, align);
}

BOOL ExaminedIcon(int row, int column, CImageList** list, int* image, int* align, CWnd* parent) {
    auto* page = dynamic_cast<CDoktorHastalari*>(parent);
    // In the examined list column 0 is itself visible, so the icon goes there.
    if (!page || column != 0) return FALSE;
    return SexIcon(page->m_lstMuayene, row, page->m_ImageList, list, image, align);
}

// A unit code as text: at most three bytes of a field that need not end in a zero.
CString UnitOf(const char* field, size_t size) {
    size_t n = 0;
    while (n < size && n < 3 && field[n]) ++n;
    return CString(field, (int)n);
}
}  // namespace

CDoktorHastalari::CDoktorHastalari() : CFTabPageDlg(IDD) {}

void CDoktorHastalari::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DH_MUAYENE, m_lstMuayene);
    DDX_Control(pDX, IDC_DH_BEKLEYEN, m_lstBekleyen);
    DDX_Check(pDX, IDC_DH_MONITOR, m_bMonitorAktif);
}

BOOL CDoktorHastalari::OnInitDialog() {
    CFTabPageDlg::OnInitDialog();
    m_pDoktorForm = dynamic_cast<CDoktorForm*>(GetParent());
    ASSERT(m_pDoktorForm);

    m_ImageList.Create(16, 16, ILC_COLOR8 | ILC_MASK, 8, 2);
    // The order fixes the image numbers used by SexIcon: IDB_ERKEK is added as 0 and IDB_KADIN as
    // 1.
    for (UINT id : {IDB_ERKEK, IDB_KADIN}) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(id)) m_ImageList.Add(&bitmap, kMagenta);
    }
    // These are plain functions without an object; they get back to the page by casting the parent
    // window they are handed.
    m_lstBekleyen.m_pfnCellImage = WaitingIcon;
    m_lstMuayene.m_pfnCellImage = ExaminedIcon;

    m_lstBekleyen.AddColumn("ITEM_ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    // SIRANO must stay at index 1: WaitingIcon draws there and LoadWaitingList sorts by that
    // number.
    m_lstBekleyen.AddColumn("SIRANO", "S.No", "", LVCFMT_RIGHT, 60, VT_I4, 0);
    m_lstBekleyen.AddColumn("FORM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstBekleyen.AddColumn("TARIH", "K.Saat", "", LVCFMT_LEFT, 55, VT_DATE, 0);
    m_lstBekleyen.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_lstBekleyen.AddColumn("SOYADI", "Soyadı", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_lstBekleyen.AddColumn("KURUM", "Kurum", "", LVCFMT_LEFT, 110, VT_BSTR, 0);
    m_lstBekleyen.AddColumn("DURUM", "Drm", "", LVCFMT_CENTER, 60, VT_BSTR, 0);
    m_lstBekleyen.AddColumn("HASTA_ID", "Hasta No", "", LVCFMT_LEFT, 70, VT_I4, 0);
    m_lstBekleyen.AddColumn("BIRIM_KOD", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_lstBekleyen.AddColumn("CINSIYET", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_lstBekleyen.AddColumn("ETF_MEDENIHALI_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstBekleyen.AddColumn("DOGUM_TARIHI", "", "", LVCFMT_LEFT, 0, VT_DATE, 0);
    // Not shown to the doctor, but UpdateDoorMonitor reads it for each waiting row.
    m_lstBekleyen.AddColumn("SIRADAN_CIKTI", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);

    m_lstMuayene.AddColumn("ISLEM_TARIHI", "M.Saat", "", LVCFMT_RIGHT, 85, VT_DATE, 0);
    m_lstMuayene.AddColumn("ITEM_ID", "", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_lstMuayene.AddColumn("SIRANO", "S.No", "", LVCFMT_RIGHT, 40, VT_I4, 0);
    m_lstMuayene.AddColumn("FORM_ID", "Prt.No", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_lstMuayene.AddColumn("TARIH", "K.Saat", "", LVCFMT_LEFT, 55, VT_DATE, 0);
    m_lstMuayene.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_lstMuayene.AddColumn("SOYADI", "Soyadı", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_lstMuayene.AddColumn("YAS", "Yaşı", "", LVCFMT_LEFT, 40, VT_I4, 0);
    m_lstMuayene.AddColumn("KURUM_ADI", "Kurum", "", LVCFMT_LEFT, 70, VT_BSTR, 0);
    m_lstMuayene.AddColumn("HASTA_ID", "Hasta No", "", LVCFMT_LEFT, 70, VT_I4, 0);
    m_lstMuayene.AddColumn("KURUM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstMuayene.AddColumn("SOZLESME_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstMuayene.AddColumn("HIZMET_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstMuayene.AddColumn("SERVIS_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstMuayene.AddColumn("BIRIM_KOD", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    // Filled by ExaminedSql and later overwritten by the requests page when a request is added.
    m_lstMuayene.AddColumn("RENK", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstMuayene.AddColumn("CINSIYET", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);

    m_lstBekleyen.m_nDateMode = 2;
    m_lstMuayene.m_nDateMode = 2;
    m_lstBekleyen.m_AltRowColors.Add(2);
    // The statements are kept from the start, so a row is re-read or
    // appended with its list's own statement even before its first fill.
    m_lstBekleyen.SetSql(WaitingSql(), &m_Ado);
    m_lstMuayene.SetSql(ExaminedSql(), &m_Ado);

    LoadExaminedList();
    LoadWaitingList(0, 0);
    // Registered only after both lists have been filled, so a relay event finds the rows it may
    // have to replace.
    RegisterWithRelay(this, RELAY_CHANNEL_PATIENT);
    StartTimer();
    return TRUE;
}

BOOL CDoktorHastalari::DestroyWindow() {
    // The relay was given this window, so it is told to let go before the window is destroyed.
    UnregisterFromRelay(this);
    return CFTabPageDlg::DestroyWindow();
}

// Setting a timer again under the same number replaces it, so repeated calls restart the interval
// and do not pile up timers.
void CDoktorHastalari::StartTimer() { SetTimer(TIMER_WAITING, TIMER_WAITING_MS, nullptr); }

CString CDoktorHastalari::CommonConditions() const {
    const COleDateTime& d = m_pDoktorForm->m_Tarih;
    // The time of day is dropped and the range is half open: for 14 March 15:20 it runs from 14
    // March 00:00 up to, but not including, 15 March 00:00.
    const COleDateTime lower(d.GetYear(), d.GetMonth(), d.GetDay(), 0, 0, 0);
    const COleDateTime upper = lower + COleDateTimeSpan(1, 0, 0, 0);
    CString sql;
    // Begins without AND and must stand last in a statement: Reload, TakeRow and the handlers add
    // their own AND conditions at its end. A file whose FORM_TIP is null counts as 'P' and is
    // therefore kept.
    sql.Format("HF.BIRIM_KOD = %s AND HFI.UYGULAYAN_DOKTOR_ID = %d AND ISNULL(HF.FORM_TIP, 'P') <> 'A' "
               "AND HT.ADI = 'MY' AND HFI.IPTAL_FLG = 'H' AND HFI.TARIH >= %s AND HFI.TARIH < %s ",
               SqlText(m_pDoktorForm->m_pSession->BIRIM_KOD).GetString(), m_pDoktorForm->DOKTOR_ID,
               SqlDayStart(lower).GetString(), SqlDayStart(upper).GetString());
    return sql;
}

// Both lists join a line to its file by unit and number: another unit's file
// of the same number never lends its patient.
static const char kFrom[] =
    "FROM HASTA_FORM_ITEM HFI WITH (INDEX(IDX_TARIH), NOLOCK) "
    "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.BIRIM_KOD = HFI.BIRIM_KOD AND HF.FORM_ID = HFI.FORM_ID "
    "LEFT JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = HF.KURUM_ID "
    "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
    "INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = HFI.HIZMET_ID "
    "INNER JOIN HIZMET_TURU HT (NOLOCK) ON HT.KOD_ID = HZ.TUR_ID ";

CString CDoktorHastalari::WaitingSql() const {
    CString sql;
    // Amounts that are null count as 0: a patient share of 50 with no extra amount and
    // ODEME_YAPILDI 'H' gives 'Borçlu'. The left join to the institution keeps files without one,
    // shown with an empty name. ETF_MEDENIHALI_ID and SIRADAN_CIKTI are constants here, not table
    // values.
    sql.Format("SELECT HFI.ITEM_ID, HFI.SIRANO, HFI.FORM_ID, HFI.TARIH, H.ADI, H.SOYADI, "
               "KURUM = ISNULL(AK.KURUM_ADI, ''), "
               "DURUM = CASE WHEN ISNULL(HFI.HASTA_TUTAR, 0) + ISNULL(HFI.HASTA_EK_TUTAR, 0) > 0 "
               "AND HFI.ODEME_YAPILDI = 'H' THEN 'Borçlu' ELSE '' END, "
               "H.HASTA_ID, HFI.BIRIM_KOD, H.CINSIYET, ETF_MEDENIHALI_ID = 0, H.DOGUM_TARIHI, "
               "SIRADAN_CIKTI = 'H', "
               "HFI.IPTAL_FLG, HFI.HASTA_TUTAR, HFI.HASTA_EK_TUTAR, HFI.HIZMET_VERILDI "
               "%s WHERE HFI.HIZMET_VERILDI = 0 AND %s",
               kFrom, CommonConditions().GetString());
    return sql;
}

CString CDoktorHastalari::ExaminedSql() const {
    CString sql;
    // RENK is 0 without a linked request, 5 with a request and a treatment that is not blank, and
    // 12 with a request alone. RecolourExaminedRow sets the same codes, so the two must be changed
    // together.
    sql.Format("SELECT HFI.ISLEM_TARIHI, HFI.ITEM_ID, HFI.SIRANO, HFI.FORM_ID, HFI.TARIH, H.ADI, H.SOYADI, "
               "YAS = DATEDIFF(YEAR, H.DOGUM_TARIHI, GETDATE()), KURUM_ADI = ISNULL(AK.KURUM_ADI, ''), "
               "H.HASTA_ID, HF.KURUM_ID, HF.SOZLESME_ID, HFI.HIZMET_ID, HFI.SERVIS_ID, HFI.BIRIM_KOD, "
               "RENK = CASE WHEN NOT EXISTS (SELECT 1 FROM DOKTOR_ISTEKLER DI (NOLOCK) "
               "WHERE DI.FORM_ID = HFI.FORM_ID AND DI.BIRIM_KOD = HFI.BIRIM_KOD AND DI.DOKTOR_ITEM_ID = HFI.ITEM_ID) "
               "THEN 0 WHEN EXISTS (SELECT 1 FROM DOKTOR_TANI_TEDAVI_SEVK DT (NOLOCK) "
               "WHERE DT.FORM_ID = HFI.FORM_ID AND DT.BIRIM_KOD = HFI.BIRIM_KOD AND DT.ITEM_ID = HFI.ITEM_ID "
               "AND LTRIM(RTRIM(ISNULL(DT.TEDAVI, ''))) <> '') THEN 5 ELSE 12 END, "
               "H.CINSIYET "
               "%s WHERE HFI.HIZMET_VERILDI = 1 AND %s",
               kFrom, CommonConditions().GetString());
    return sql;
}

BOOL CDoktorHastalari::Reload(CFListCtrl& list, const CString& sql) {
    // The list clears itself before it runs the statement: the statement is
    // tried first (no row read), so a failure leaves the rows on screen.
    m_Ado.SetSQL(sql + " AND 1 = 0 ");
    if (!m_Ado.Refresh()) return FALSE;
    list.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

// A formId of 1 or more adds that single line; anything else reloads the whole list. The added
// line still has to meet the waiting conditions, so one already examined, cancelled or given to
// another doctor adds nothing. The append does not look for a row already there, which is why
// OnCopyData removes it first.
void CDoktorHastalari::LoadWaitingList(int formId, int itemId) {
    // Stopped during the load and started again at the end, so the next automatic reload comes a
    // full interval after this one.
    KillTimer(TIMER_WAITING);
    const CString sql = WaitingSql();
    if (formId >= 1) {
        CString extra;
        extra.Format(" AND HFI.FORM_ID = %d AND HFI.ITEM_ID = %d ", formId, itemId);
        m_lstBekleyen.SetSql(sql, &m_Ado);
        m_lstBekleyen.AppendQuery(extra);
    } else {
        Reload(m_lstBekleyen, sql);
    }
    m_lstBekleyen.SortColumn(1, 1, TRUE);
    // The list is current again, so OnTabActivate need not reload for ticks missed earlier.
    m_nMissedTicks = 0;
    UpdateTotals();
    StartTimer();
}

void CDoktorHastalari::LoadExaminedList() {
    // Marked busy for the length of the query, so a timer tick cannot start a waiting list load in
    // the middle of it.
    m_bBusy = 1;
    KillTimer(TIMER_WAITING);
    Reload(m_lstMuayene, ExaminedSql());
    m_bBusy = 0;
    StartTimer();
    UpdateTotals();
}

void CDoktorHastalari::UpdateTotals() {
    CString text;
    text.Format("Toplam  %d", m_lstMuayene.GetItemCount());
    SetDlgItemText(IDC_DH_MUAYENE_TOPLAM, text);
    text.Format("Toplam  %d", m_lstBekleyen.GetItemCount());
    SetDlgItemText(IDC_DH_BEKLEYEN_TOPLAM, text);
    // The monitor shows the waiting list, so it is refreshed together with the counts; 0 is passed
    // as callIn.
    UpdateDoorMonitor(0);
}

void CDoktorHastalari::UpdateDoorMonitor(int callIn) {
    // Brings the state of the monitor check box into m_bMonitorAktif, which is read just below.
    UpdateData(TRUE);
    CDoorMonitorInput in;
    in.bMonitorAktif = m_bMonitorAktif;
    in.day = m_pDoktorForm->m_Tarih;
    in.BIRIM_ADI = m_pDoktorForm->m_pSession->BIRIM_ADI;
    in.DOKTOR_ADI = m_pDoktorForm->DOKTOR_ADI;
    // Rows are passed in the order they have on screen, which after a load is the order of SIRANO.
    for (int r = 0; r < m_lstBekleyen.GetItemCount(); ++r) {
        CDoorMonitorRow row;
        m_lstBekleyen.GetItemValue(r, CString("SIRANO"), row.SIRANO);
        m_lstBekleyen.GetItemValue(r, CString("ADI"), row.ADI);
        m_lstBekleyen.GetItemValue(r, CString("SOYADI"), row.SOYADI);
        m_lstBekleyen.GetItemValue(r, CString("TARIH"), row.TARIH);
        m_lstBekleyen.GetItemValue(r, CString("SIRADAN_CIKTI"), row.SIRADAN_CIKTI);
        in.rows.push_back(row);
    }
    CDoktorHastaCagirmaEkrani::UpdateDoorMonitor(in, callIn);
}

void CDoktorHastalari::OnMonitorSwitch() { UpdateDoorMonitor(0); }

int CDoktorHastalari::GetQueueNumber(int doktorId) {
    // The one counter of the doctor's day, which admission draws from too.
    return DrawQueueNumber(&m_Ado, doktorId, CFnkDll::GetCurrentDateTime());
}

void CDoktorHastalari::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != TIMER_WAITING) return CFTabPageDlg::OnTimer(nIDEvent);
    // While another tab is in front no query is made; the tick is only counted, and OnTabActivate
    // decides from the count. A tick that comes while m_bBusy is set is dropped without being
    // counted.
    if (m_pDoktorForm->m_Tab.GetCurSel() != 0) {
        ++m_nMissedTicks;
        return;
    }
    if (!m_bBusy) LoadWaitingList(0, 0);
}

void CDoktorHastalari::OnTabActivate() {
    // One missed tick is tolerated, two or more cause a reload. The count is kept across visits
    // until a load resets it, so one tick missed on each of two visits elsewhere is enough.
    if (m_nMissedTicks > 1) LoadWaitingList(0, 0);
}

void CDoktorHastalari::OnRefreshNow() {
    LoadWaitingList(0, 0);
    // The button keeps a check state of its own, which is released once the reload is done.
    CheckDlgButton(IDC_DH_YENILE, BST_UNCHECKED);
}

// Returns -1 when no row matches. The unit need not be compared, because CommonConditions lets
// only the session's unit into either list.
int CDoktorHastalari::FindRow(CFListCtrl& list, int formId, int itemId) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        int f = 0, i = 0;
        list.GetItemValue(row, CString("FORM_ID"), f);
        list.GetItemValue(row, CString("ITEM_ID"), i);
        if (f == formId && i == itemId) return row;
    }
    return -1;
}

void CDoktorHastalari::RemoveRow(CFListCtrl& list, int formId, int itemId) {
    const int row = FindRow(list, formId, itemId);
    // A missing row is no error: a handler and a relay event may both try to remove the same line.
    if (row >= 0) list.DeleteItem(row);
}

// Hands over the selected row and its keys. The caller sets m_bBusy before the call. On FALSE the
// flag is already cleared and any message has been shown, so the caller just returns; on TRUE it
// is still set and the caller must clear it on every way out.
BOOL CDoktorHastalari::TakeRow(CFListCtrl& list, BOOL reread, const char* noRowMessage, int& row, int& formId,
                               int& itemId, CString& birimKod) {
    row = list.GetSelectedItem();
    if (row < 0) {
        m_bBusy = 0;
        if (noRowMessage) AfxMessageBox(noRowMessage);
        return FALSE;
    }
    list.GetItemValue(row, CString("ITEM_ID"), itemId);
    list.GetItemValue(row, CString("FORM_ID"), formId);
    list.GetItemValue(row, CString("BIRIM_KOD"), birimKod);
    // Without a reread the row is taken as it stands on screen, as OnChangeDoctor does.
    if (!reread) return TRUE;
    CString extra;
    extra.Format(" AND HFI.ITEM_ID = %d ", itemId);
    // the re-read cannot tell a failed statement from a gone row: the
    // statement is tried first, and a failure keeps the row
    m_Ado.SetSQL(list.m_strSql + extra + " AND 1 = 0 ");
    if (!m_Ado.Refresh()) {
        m_bBusy = 0;
        return FALSE;
    }
    // Runs the list's own statement for this one line. A line that another user has examined,
    // cancelled or moved to another doctor no longer meets the waiting conditions, so no row comes
    // back; it is then deleted here and the caller stops.
    if (list.RefreshItem(row, extra)) return TRUE;
    list.DeleteItem(row);
    UpdateTotals();
    m_bBusy = 0;
    AfxMessageBox(kStale);
    return FALSE;
}

void CDoktorHastalari::OnTakeIntoExamination() {
    m_bBusy = 1;
    int row = -1, formId = 0, itemId = 0;
    CString birimKod;
    if (!TakeRow(m_lstBekleyen, TRUE, "Lütfen Bekleyen Hastalardan Birini Seçiniz", row, formId, itemId, birimKod))
        return;
    CHizmet hizmet(&m_pDoktorForm->m_Ado);
    hizmet.FORM_ID = formId;
    hizmet.ITEM_ID = itemId;
    hizmet.BIRIM_KOD = birimKod;
    // The database is changed first; when that is refused, both lists stay as they were.
    if (!hizmet.SetGiven()) {
        m_bBusy = 0;
        return;
    }
    CString extra;
    extra.Format(" AND HFI.ITEM_ID = %d ", itemId);
    // Built anew, so that it carries the form's present day and doctor. The append can find the
    // line only because SetGiven has run: the statement asks for HIZMET_VERILDI = 1.
    m_lstMuayene.SetSql(ExaminedSql(), &m_Ado);
    m_lstMuayene.AppendQuery(extra);
    m_lstBekleyen.DeleteItem(row);
    // The old selection is dropped so that the new patient is the only one selected; the other
    // pages work on the selected examined row.
    for (int i = 0; i < m_lstMuayene.GetItemCount(); ++i) m_lstMuayene.SetItemState(i, 0, LVIS_SELECTED);
    const int added = FindRow(m_lstMuayene, formId, itemId);
    if (added >= 0) {
        m_lstMuayene.SetItemState(added, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_lstMuayene.EnsureVisible(added, FALSE);
    }
    UpdateTotals();
    // Comes after the selection, so the page being opened already finds its patient.
    m_pDoktorForm->m_Tab.SelectTab(1);
    m_bBusy = 0;
}

void CDoktorHastalari::OnUndoExamination() {
    m_bBusy = 1;
    int row = -1, formId = 0, itemId = 0;
    CString birimKod;
    if (!TakeRow(m_lstMuayene, TRUE, "Lütfen Mauyeneye Alddığınız Hastalardan Birini Seçiniz", row, formId, itemId,
                 birimKod))
        return;
    CHizmet hizmet(&m_pDoktorForm->m_Ado);
    hizmet.FORM_ID = formId;
    hizmet.ITEM_ID = itemId;
    hizmet.BIRIM_KOD = birimKod;
    if (!hizmet.ResetGiven()) {
        m_bBusy = 0;
        return;
    }
    // Adds just this line back to the waiting list, which works only once ResetGiven has cleared
    // the flag in the database.
    LoadWaitingList(formId, itemId);
    m_lstMuayene.DeleteItem(row);
    // Needed again although LoadWaitingList has counted: with 5 examined and 3 waiting, its count
    // still shows 5 and 4, and this one shows 4 and 4.
    UpdateTotals();
    m_bBusy = 0;
}

void CDoktorHastalari::OnCancelLine() {
    m_bBusy = 1;
    int row = -1, formId = 0, itemId = 0;
    CString birimKod;
    if (!TakeRow(m_lstBekleyen, TRUE, nullptr, row, formId, itemId, birimKod)) return;
    // m_bBusy stays set while the question is open: the message box still dispatches timer
    // messages, and a reload would change the rows under the index held here.
    if (AfxMessageBox("İptal Etmek İstediğinizden Emin misiniz?", MB_YESNO) != IDYES) {
        m_bBusy = 0;
        return;
    }
    CHizmet hizmet(&m_Ado);
    hizmet.FORM_ID = formId;
    hizmet.ITEM_ID = itemId;
    hizmet.BIRIM_KOD = birimKod;
    hizmet.USER_NAME = m_pDoktorForm->m_pSession->UserName;
    if (!hizmet.Cancel()) {
        AfxMessageBox("İptal Edilemedi");
        m_bBusy = 0;
        return;
    }
    m_lstBekleyen.DeleteItem(row);
    UpdateTotals();
    m_bBusy = 0;
}

void CDoktorHastalari::OnChangeDoctor() {
    m_bBusy = 1;
    int row = -1, formId = 0, itemId = 0;
    CString birimKod;
    if (!TakeRow(m_lstBekleyen, FALSE, nullptr, row, formId, itemId, birimKod)) return;
    CPersonel personel;
    personel.BIRIM_KOD = m_pDoktorForm->m_pSession->BIRIM_KOD;
    // A failed selection and one that ends with number 0 are treated alike: nothing is changed.
    if (!personel.Select() || personel.PERSONEL_ID == 0) {
        m_bBusy = 0;
        return;
    }
    CHizmet hizmet(&m_Ado);
    hizmet.FORM_ID = formId;
    hizmet.ITEM_ID = itemId;
    hizmet.BIRIM_KOD = birimKod;
    hizmet.UYGULAYAN_DOKTOR_ID = personel.PERSONEL_ID;
    // The row is looked up by its numbers and not by the index taken earlier, since the list may
    // have changed while the new doctor was being chosen.
    if (hizmet.ChangeDoctor()) {
        // the relay's event may have removed the row already
        RemoveRow(m_lstBekleyen, formId, itemId);
        UpdateTotals();
    }
    m_bBusy = 0;
}

void CDoktorHastalari::OnNewPatient() {
    CHasta hasta;
    if (!hasta.Search()) return;
    CSessionContext& session = *m_pDoktorForm->m_pSession;
    CExecSql exec(&m_Ado);
    exec.SetValue("BIRIM_KOD", session.BIRIM_KOD);
    exec.SetValue("HASTA_ID", hasta.HASTA_ID);
    // The last argument marks the value as an SQL expression, so the server's clock gives the
    // date.
    exec.SetValue("TARIH", "GETDATE()", TRUE);
    exec.SetValue("KURUM_ID", hasta.KURUM_ID);
    exec.SetValue("SOZLESME_ID", hasta.SOZLESME_ID);
    exec.SetValue("ACIK_KAPALI", "A");
    exec.SetValue("FORM_TIP", "P");
    int formId = 0;
    // The new file's number comes back in formId; the examination line below is tied to the file
    // by it.
    if (!exec.ExecuteAddNew("HASTA_FORM", &formId) || formId <= 0) return;
    CHizmet hizmet(&m_Ado);
    // The service comes from the session's examination settings, so unlike a request from the
    // doctor's list it is set before SelectService.
    hizmet.HIZMET_ID = session.MUAYENE_KODID;
    hizmet.SERVIS_ID = session.MUAYENE_SERVISID;
    hizmet.KURUM_ID = hasta.KURUM_ID;
    hizmet.SOZLESME_ID = hasta.SOZLESME_ID;
    if (!hizmet.SelectService()) return;
    hizmet.FORM_ID = formId;
    hizmet.MIKTAR = 1;
    hizmet.UYGULAYAN_DOKTOR_ID = m_pDoktorForm->DOKTOR_ID;
    hizmet.ITEM_ID = 0;
    hizmet.BIRIM_KOD = session.BIRIM_KOD;
    hizmet.USER_NAME = session.UserName;
    // Drawn last, so a service that is refused or given up uses no number of the day's queue.
    hizmet.SIRANO = GetQueueNumber(m_pDoktorForm->DOKTOR_ID);
    // Reloads the whole list; the new line shows up only when the form stands on the current day.
    if (hizmet.Add()) LoadWaitingList(0, 0);
}

void CDoktorHastalari::OnWaitingDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnTakeIntoExamination();
}

void CDoktorHastalari::OnExaminedDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // A double click on an empty part of the list can arrive with nothing selected, and the tab is
    // then not changed.
    if (m_lstMuayene.GetSelectedItem() >= 0) m_pDoktorForm->m_Tab.SelectTab(1);
}

void CDoktorHastalari::OnExaminedSelectionChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // The notification also comes when a row loses its selection; with none selected the title
    // keeps the last patient.
    const int row = m_lstMuayene.GetSelectedItem();
    if (row < 0) return;
    CString adi, soyadi, title;
    m_lstMuayene.GetItemValue(row, CString("ADI"), adi);
    m_lstMuayene.GetItemValue(row, CString("SOYADI"), soyadi);
    title.Format("Dr. %s    =====  Aktif Hasta  %s %s =====", m_pDoktorForm->DOKTOR_ADI.GetString(), adi.GetString(),
                 soyadi.GetString());
    m_pDoktorForm->SetWindowText(title);
    CDoktorZezaBilgileri* side = m_pDoktorForm->m_pZezaBilgileri;
    // The side window is optional and is refreshed only while visible, so a hidden one costs no
    // work on each change of row.
    if (side && side->IsWindowVisible()) side->Refresh();
}

BOOL CDoktorHastalari::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
    // Only a whole patient record is read: any other length or channel is dropped unread.
    if (!pCopyDataStruct || !pCopyDataStruct->lpData || pCopyDataStruct->cbData != sizeof(RelayPatientEvent))
        return CFTabPageDlg::OnCopyData(pWnd, pCopyDataStruct);
    RelayPatientEvent e;
    // Copied into a local record because the sender's data is valid only during this message and
    // its alignment is not known.
    std::memcpy(&e, pCopyDataStruct->lpData, sizeof e);
    if (e.Channel != RELAY_CHANNEL_PATIENT) return CFTabPageDlg::OnCopyData(pWnd, pCopyDataStruct);
    const COleDateTime date(e.EventDate);
    // Both dates are compared as day, month and year text, so the time of the event does not
    // matter; an invalid date never matches.
    const bool sameDay = e.EventDateStatus == 0 && date.GetStatus() == COleDateTime::valid &&
                         date.Format("%d%m%Y") == m_pDoktorForm->m_Tarih.Format("%d%m%Y");
    // Both sides are cut to three characters, the length UnitOf reads at most.
    const bool sameUnit = UnitOf(e.UnitCode, sizeof e.UnitCode) == m_pDoktorForm->m_pSession->BIRIM_KOD.Left(3);
    // An added line matters only to its own doctor, but other operations pass whatever doctor they
    // name. If the form is doctor 7's and a line is moved to doctor 9, the event names 9: the row
    // is removed here, and the load that follows adds nothing because the statement asks for
    // doctor 7.
    const bool forUs = e.Operation != RELAY_LINE_ADDED || e.UYGULAYAN_DOKTOR_ID == m_pDoktorForm->DOKTOR_ID;
    if (e.UYGULAYAN_DOKTOR_ID != 0 && sameDay && sameUnit && forUs) {
        // Removed before the line is read again, so a changed line is replaced and does not appear
        // twice.
        RemoveRow(m_lstBekleyen, e.FORM_ID, e.ITEM_ID);
        // LoadWaitingList updates the totals itself, so only a plain removal has to ask for it.
        if (e.Operation != RELAY_LINE_REMOVED) LoadWaitingList(e.FORM_ID, e.ITEM_ID);
        else UpdateTotals();
    }
    return CFTabPageDlg::OnCopyData(pWnd, pCopyDataStruct);
}

void CDoktorHastalari::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Each list paints its own rows; other owner-drawn controls go to the base page.
    if (nIDCtl == IDC_DH_BEKLEYEN) return m_lstBekleyen.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DH_MUAYENE) return m_lstMuayene.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFTabPageDlg::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
