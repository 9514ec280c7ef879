// The invoice tracking view: its filters, the invoice and staff lists, and
// the dialogs it opens on the selected rows. The reports and the cover
// letter are in FaturaTakipRapor.cpp.
#include "invoicing/FaturaTakip.h"
#include "data/FaturaKesBilgi.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/Kurum.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "invoicing/EldenFaturaManuel.h"
#include "invoicing/FaturaDoktorDetay.h"
#include "invoicing/FaturaElden.h"
#include "invoicing/FaturaOlusturDlg.h"
#include "invoicing/InvoicingSettings.h"
#include "invoicing/LibraryResources.h"
#include "registration/MexorDLLApp.h"

// MFC creates the view through its runtime class, which needs a constructor without arguments;
// what depends on the controls therefore waits for OnInitialUpdate.
IMPLEMENT_DYNCREATE(CFaturaTakip, CFormView)

namespace {
// The list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct TrackingColumn {
    // A result column of the list's select, computed aliases such as MUSTERI_ADI and DOKTOR
    // included.
    const char* field;
    const char* heading;
    int format;
    int width;
    // A VARIANT type code. ShowTotals also goes by it when it blanks the VT_I4 cells of the totals
    // row.
    int type;
};
// The order matters: TrackingColumnIndex names the first three by position. The customer's id and
// kind have no width, but the kind is still read from its row by OpenSelected.
const TrackingColumn kTrackingInvoiceColumns[] = {
    {"CARI_MUSTERI_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"CARI_MUSTERI_TIP", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"FATURA_ID", "Fatua No", LVCFMT_RIGHT, 100, VT_I4},
    {"TARIH", "Tarih", LVCFMT_RIGHT, 80, VT_DATE},
    {"BIRIM_ADI", "Birim", LVCFMT_LEFT, 100, VT_BSTR},
    {"MUSTERI_ADI", "Kurum", LVCFMT_LEFT, 200, VT_BSTR},
    {"FAT_TUTAR", "Tutar", LVCFMT_RIGHT, 120, VT_CY},
    {"FAT_GENEL_TOPLAM", "Tutar Kdvli", LVCFMT_RIGHT, 120, VT_CY},
    {"ELDEN_FATURA", "Elden Fatura", LVCFMT_RIGHT, 80, VT_BSTR},
    {"USERNAME", "Kullanıcı", LVCFMT_LEFT, 120, VT_BSTR},
    {"BALYA_ID", "Balya No", LVCFMT_RIGHT, 80, VT_I4},
    {"HASTASAYISI", "Hasta Sayısı", LVCFMT_RIGHT, 80, VT_I4},
    {"BIRIM_ADI", "BirimAdı", LVCFMT_LEFT, 0, VT_BSTR},
};
// No invoice number here: position 2 holds the diploma number. Handlers that read kTcFaturaId must
// therefore check m_bInvoiceList first.
const TrackingColumn kTrackingStaffColumns[] = {
    {"BIRIM_ADI", "Sağlık Oçağı", LVCFMT_LEFT, 300, VT_BSTR},
    {"TC_NO", "TC_NO", LVCFMT_LEFT, 100, VT_BSTR},
    {"DIPLOMA_NO", "Hekim No", LVCFMT_LEFT, 100, VT_BSTR},
    {"DOKTOR", "Doktor", LVCFMT_LEFT, 200, VT_BSTR},
};
// Positions in kTrackingInvoiceColumns; a column inserted before the third one there must be added
// here too.
enum TrackingColumnIndex { kTcMusteriId, kTcMusteriTip, kTcFaturaId };

// The customer's name by the first rule that holds: the name typed on an
// over-the-counter invoice, the doctor with the diploma number, the patient
// with the patient id, the main institution's invoicing name for the
// bundle's contract, the institution's own name.
const char kTrackingInvoiceSelect[] =
    "SELECT F.FATURA_ID, F.TARIH, F.USERNAME, F.CARI_MUSTERI_TIP, F.CARI_MUSTERI_ID, F.FAT_TUTAR, F.FAT_KDV, "
    "F.FAT_GENEL_TOPLAM, F.BALYA_ID, F.IPTAL_FLG, "
    "BIRIM_ADI = CASE WHEN F.CARI_MUSTERI_TIP = 'P' THEN ISNULL(S.BIRIM_ADI, '') ELSE '' END, "
    "ELDEN_FATURA = CASE WHEN F.ELDEN_FATURA = 'E' THEN 'Elden Fatura' ELSE 'Normal Fatura' END, "
    "HASTASAYISI = (SELECT COUNT(DISTINCT I.FORM_ID) FROM FATURA_ITEM I (NOLOCK) WHERE I.FATURA_ID = F.FATURA_ID), "
    "MUSTERI_ADI = CASE "
    "WHEN F.ELDEN_FATURA = 'E' AND ISNULL(F.CARI_MUSTERI_ADI, '') <> '' THEN F.CARI_MUSTERI_ADI "
    "WHEN F.CARI_MUSTERI_TIP = 'P' THEN ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') + '  - ' + "
    "ISNULL(P.DIPLOMA_NO, '') "
    "WHEN F.CARI_MUSTERI_TIP = 'H' THEN ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, '') + "
    "CONVERT(VARCHAR(20), F.CARI_MUSTERI_ID) "
    "ELSE ISNULL((SELECT TOP 1 D.ADI FROM DONER_KURUM_ADI D (NOLOCK) WHERE D.ANA_KURUM_ID = K.ANA_KURUM_ID "
    "AND D.SOZLESME_ID = B.SOZLESME_ID), K.KURUM_ADI) END "
    "FROM FATURA F (NOLOCK) "
    "LEFT OUTER JOIN ANLASMALI_KURUM K (NOLOCK) ON F.CARI_MUSTERI_TIP = 'K' AND K.KURUM_ID = F.CARI_MUSTERI_ID "
    "LEFT OUTER JOIN PERSONEL P (NOLOCK) ON F.CARI_MUSTERI_TIP = 'P' AND P.PERSONEL_ID = F.CARI_MUSTERI_ID "
    "LEFT OUTER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = P.BIRIM_KOD "
    "LEFT OUTER JOIN HASTA H (NOLOCK) ON F.CARI_MUSTERI_TIP = 'H' AND H.HASTA_ID = F.CARI_MUSTERI_ID "
    "LEFT OUTER JOIN BALYA B (NOLOCK) ON B.BALYA_ID = F.BALYA_ID AND F.BALYA_ID > 0 "
    "WHERE F.IPTAL_FLG = 'H' ";

const char kTrackingMudurluklar[] = "SELECT ID, ADI FROM MUDURLUK (NOLOCK) ORDER BY ID";

// N is deduced from the table, so a new row in it needs no count changed. The row's index becomes
// the list's column index, which ShowTotals relies on.
template <size_t N>
void SetTrackingColumns(CFListCtrl& list, const TrackingColumn (&columns)[N]) {
    list.ResetColumns();
    for (int i = 0; i < (int)N; ++i) {
        const TrackingColumn& c = columns[i];
        list.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(CFaturaTakip, CFormView)
    ON_BN_CLICKED(IDC_FTK_GOSTER, OnGoster)
    ON_BN_CLICKED(IDC_FTK_FATURA_DETAY, OnFaturaDetay)
    ON_BN_CLICKED(IDC_FTK_FATURA_YAZ, OnFaturaYaz)
    ON_BN_CLICKED(IDC_FTK_ICMAL_YAZ, OnIcmalYaz)
    ON_BN_CLICKED(IDC_FTK_ELDEN_DETAY, OnEldenFaturaDetay)
    ON_BN_CLICKED(IDC_FTK_DOKTOR_DETAY, OnDoktorDetay)
    ON_BN_CLICKED(IDC_FTK_CIKART, OnCikart)
    ON_BN_CLICKED(IDC_FTK_TOPLU_FATURA, OnTopluFatura)
    ON_BN_CLICKED(IDC_FTK_MANUEL_FATURA, OnManuelFatura)
    ON_BN_CLICKED(IDC_FTK_ON_YAZI, OnOnYazi)
    ON_BN_CLICKED(IDC_FTK_RAPOR_KURUM, OnKurumlaraGoreGelir)
    ON_BN_CLICKED(IDC_FTK_RAPOR_HIZMET, OnHizmetlereGoreGelir)
    ON_BN_CLICKED(IDC_FTK_RAPOR_HIZMET2, OnHizmetlereGoreGelir2)
    ON_BN_CLICKED(IDC_FTK_RAPOR_GELIR_TETKIK, OnGelirKodlarinaGoreTetkik)
    ON_BN_CLICKED(IDC_FTK_RAPOR_TETKIK, OnTetkikRaporu)
    ON_BN_CLICKED(IDC_FTK_RAPOR_DOKTOR, OnDoktorTetkikleri)
    ON_BN_CLICKED(IDC_FTK_KAPAT, OnKapat)
    ON_BN_CLICKED(IDC_FTK_TARIH_KONTROL, OnTarihKontrol)
    ON_EN_CHANGE(IDC_FTK_KURUM, OnChangeKurum)
    ON_NOTIFY(NM_DBLCLK, IDC_FTK_LISTE, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFaturaTakip::CFaturaTakip() : CFormView(IDD) {
    // the reports of a year's invoices may run long
    m_Ado.SetCommandTimeout(0);
}

CFaturaTakip::~CFaturaTakip() = default;

// The combos are bound as controls, so their selection is read live. The dates, ticks and numbers
// are copies that keep their old values until the next UpdateData(TRUE), as in OnGoster.
void CFaturaTakip::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FTK_LISTE, m_List);
    DDX_Control(pDX, IDC_FTK_MUDURLUK, m_Mudurluk);
    DDX_Control(pDX, IDC_FTK_ANA_KURUM, m_AnaKurum);
    DDX_Control(pDX, IDC_FTK_KULLANICI, m_Kullanici);
    DDX_Control(pDX, IDC_FTK_ILCE, m_Ilce);
    DDX_Control(pDX, IDC_FTK_ASM, m_Asm);
    DDX_Text(pDX, IDC_FTK_BALYA_NO, m_nBalyaNo);
    DDX_Text(pDX, IDC_FTK_FATURA_NO, m_nFaturaNo);
    DDX_DateTimeCtrl(pDX, IDC_FTK_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_FTK_TARIH2, m_Tarih2);
    DDX_Check(pDX, IDC_FTK_TARIH_KONTROL, m_bTarihKontrol);
    DDX_Check(pDX, IDC_FTK_PERSONEL, m_bPersonel);
    DDX_Check(pDX, IDC_FTK_KURUM_TIP, m_bKurum);
    DDX_Check(pDX, IDC_FTK_ELDEN, m_bElden);
    DDX_Check(pDX, IDC_FTK_OTOMASYON, m_bOtomasyon);
    DDX_Check(pDX, IDC_FTK_KESILMEYEN, m_bKesilmeyen);
}

// The dates are set before the base call, which copies them to the controls and attaches the combo
// and list objects. Filling those objects has to come after it.
void CFaturaTakip::OnInitialUpdate() {
    // the current month of the server's clock
    const COleDateTime now = CFnkDll::GetCurrentDateTime();
    m_Tarih1.SetDate(now.GetYear(), now.GetMonth(), 1);
    // In February of a leap year the period runs from the 1st to the 29th.
    m_Tarih2.SetDate(now.GetYear(), now.GetMonth(), DaysInMonth(now));
    CFormView::OnInitialUpdate();
    SetInvoiceColumns();
    m_Mudurluk.FillFromSql(&m_Ado, kTrackingMudurluklar, TRUE);
    // The first office is preselected because OnGoster refuses to list without one; with no
    // offices the selection stays empty.
    m_Mudurluk.SetCurSel(m_Mudurluk.GetCount() > 0 ? 0 : -1);
    m_AnaKurum.FillLookupSet(&m_Ado, "ANAKURUM");
    // No selection means no filter: InvoiceSql adds the main institution and user conditions only
    // for an index of 0 or more.
    m_AnaKurum.SetCurSel(-1);
    m_Kullanici.FillLookupSet(&m_Ado, "USER");
    m_Kullanici.SetCurSel(-1);
    CString districts;
    districts.Format("SELECT ILCE_ID, ADI FROM ILCELER (NOLOCK) WHERE IL_ID = %d ORDER BY ADI",
                     mexor_invoicing::SettingInt(mexor_invoicing::kFaturaIlId));
    m_Ilce.FillFromSql(&m_Ado, districts, TRUE);
    m_Ilce.SetCurSel(-1);
    m_Asm.FillHealthCentres(&m_Ado, "");
    m_Asm.SetCurSel(-1);
    // Brings the two date fields in line with the initial state of the tick.
    OnTarihKontrol();
}

// The pointer is borrowed, and null when there is no application object. The cast relies on that
// object being a CMexorDLLApp.
const CSessionContext* CFaturaTakip::Session() const {
    // the host's session, through MexorDLL's application object
    auto* app = static_cast<CMexorDLLApp*>(CFnkDll::AfxGetAppDll());
    return app ? app->m_pSession : nullptr;
}

// Columns and flag change together: m_bInvoiceList tells the row handlers that the kTc positions
// are valid.
void CFaturaTakip::SetInvoiceColumns() {
    SetTrackingColumns(m_List, kTrackingInvoiceColumns);
    m_bInvoiceList = TRUE;
}

// Gives 0 when nothing is selected or the id is below 1. With refuse the user is told as well;
// InvoiceSql passes FALSE since it only needs the number.
int CFaturaTakip::DirectorateId(BOOL refuse) {
    const int id = m_Mudurluk.GetCurSel() >= 0 ? m_Mudurluk.GetSelectedId() : 0;
    if (id < 1 && refuse) AfxMessageBox("Müdürlüğü Belirtiniz");
    return id > 0 ? id : 0;
}

CString CFaturaTakip::DirectorateText() {
    return m_Mudurluk.GetCurSel() >= 0 ? m_Mudurluk.GetSelectedText() : CString();
}

void CFaturaTakip::OnTarihKontrol() {
    // Read from the button itself, because a click reaches this handler before any UpdateData has
    // renewed m_bTarihKontrol.
    const BOOL on = IsDlgButtonChecked(IDC_FTK_TARIH_KONTROL) == BST_CHECKED;
    GetDlgItem(IDC_FTK_TARIH1)->EnableWindow(on);
    GetDlgItem(IDC_FTK_TARIH2)->EnableWindow(on);
}

// Starts with AND, so it must follow an existing WHERE. For 1 to 31 March it asks for times from 1
// March up to but not including 1 April, so an invoice of 31 March 18:30 is in. The column name
// goes into the text as it is.
CString CFaturaTakip::PeriodCondition(const char* column) const {
    // the last day whole: up to the next day's start
    return CString(" AND ") + column + " >= " + SqlDayStart(m_Tarih1) + " AND " + column + " < " +
           SqlDayStart(m_Tarih2 + COleDateTimeSpan(1, 0, 0, 0));
}

// The base select ends in a WHERE clause, so each filter is appended with a leading AND. The
// ticks, dates and numbers come from members, so UpdateData(TRUE) has to run first for the user's
// latest input to count.
CString CFaturaTakip::InvoiceSql() {
    CString sql = kTrackingInvoiceSelect;
    sql += " AND F.MUDURLUK_ID = " + SqlInt(DirectorateId(FALSE));
    // Both ticked or both clear means no condition. Only the first ticked gives the 'E' invoices,
    // only the second gives the rest, where ISNULL keeps rows whose flag is null.
    if (m_bElden != m_bOtomasyon) sql += m_bElden ? " AND F.ELDEN_FATURA = 'E'" : " AND ISNULL(F.ELDEN_FATURA, 'H') <> 'E'";
    if (m_bTarihKontrol) sql += PeriodCondition("F.TARIH");
    if (m_nFaturaNo > 0) sql += " AND F.FATURA_ID = " + SqlInt(m_nFaturaNo);
    if (m_nBalyaNo > 0) sql += " AND F.BALYA_ID = " + SqlInt(m_nBalyaNo);
    // The kind belongs to the condition: CARI_MUSTERI_ID holds an institution, staff or patient id
    // depending on it, so 15 alone could match a doctor as well as an institution.
    if (m_nKurumId > 0) sql += " AND F.CARI_MUSTERI_TIP = 'K' AND F.CARI_MUSTERI_ID = " + SqlInt(m_nKurumId);
    if (m_Kullanici.GetCurSel() >= 0) sql += " AND F.USERNAME = " + SqlText(m_Kullanici.GetSelectedText());
    // K is joined only for invoices of kind 'K', so a selection here also drops the staff and
    // patient invoices, whose K columns are null.
    if (m_AnaKurum.GetCurSel() >= 0) sql += " AND K.ANA_KURUM_ID = " + SqlInt(m_AnaKurum.GetSelectedId());
    // Same pairing as above: patient invoices, kind 'H', pass only when both ticks are equal.
    if (m_bPersonel != m_bKurum) sql += m_bPersonel ? " AND F.CARI_MUSTERI_TIP = 'P'" : " AND F.CARI_MUSTERI_TIP = 'K'";
    return sql;
}

// Refused input or a missing office returns before the list is touched, so the previous rows stay.
// After that one tick decides between staff without an invoice and the invoices themselves.
void CFaturaTakip::OnGoster() {
    if (!UpdateData(TRUE)) return;
    if (DirectorateId(TRUE) < 1) return;
    m_List.ResetColumns();
    // Lists staff with GOREV_DISINDA = 'H' for whom no invoice of kind 'P' is dated in the period.
    // The query takes the period and none of the other filters.
    if (m_bKesilmeyen) {
        SetTrackingColumns(m_List, kTrackingStaffColumns);
        m_bInvoiceList = FALSE;
        // the period counts here with or without "Tarih Kontrol"
        CString sql = "SELECT BIRIM_ADI = ISNULL(S.BIRIM_ADI, ''), P.TC_NO, P.DIPLOMA_NO, "
                      "DOKTOR = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') "
                      "FROM PERSONEL P (NOLOCK) LEFT OUTER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = P.BIRIM_KOD "
                      "WHERE P.GOREV_DISINDA = 'H' AND NOT EXISTS (SELECT 1 FROM FATURA F (NOLOCK) "
                      "WHERE F.CARI_MUSTERI_TIP = 'P' AND F.CARI_MUSTERI_ID = P.PERSONEL_ID" +
                      PeriodCondition("F.TARIH") + ") ORDER BY P.ADI, P.SOYADI";
        // ShowTotals is not called for this list: it clears cells by the invoice table's
        // positions, and these columns are all text.
        m_List.Refresh(sql, &m_Ado, TRUE);
        return;
    }
    SetInvoiceColumns();
    m_List.Refresh(InvoiceSql(), &m_Ado, TRUE);
    ShowTotals();
}

void CFaturaTakip::ShowTotals() {
    m_List.RecalcTotals(FALSE);
    if (!m_List.HasTotalsRow()) return;
    // only the money is summed: the numbers of the totals row stay empty
    const int totals = m_List.GetItemCount() - 1;
    // The table index is the list column here. Columns 0, 2, 10 and 11 are VT_I4 and get blanked,
    // since a sum of invoice or bundle numbers means nothing; the amounts in 6 and 7 stay.
    for (int c = 0; c < (int)(sizeof kTrackingInvoiceColumns / sizeof *kTrackingInvoiceColumns); ++c)
        if (kTrackingInvoiceColumns[c].type == VT_I4) m_List.SetItemText(totals, c, "");
}

// Built from the rows still on the list, so those removed by OnCikart are left out. Rows 17 and 21
// give " AND F.FATURA_ID IN (17,21)" for the column F.FATURA_ID. The staff list yields no ids and
// ends in the condition that matches nothing.
CString CFaturaTakip::ListedInvoicesCondition(const char* column) {
    CString ids;
    if (m_bInvoiceList) {
        // The totals row is the last one and is no invoice.
        const int rows = m_List.GetItemCount() - (m_List.HasTotalsRow() ? 1 : 0);
        for (int row = 0; row < rows; ++row) {
            int id = 0;
            m_List.GetItemValue(row, kTcFaturaId, id);
            if (id < 1) continue;
            if (!ids.IsEmpty()) ids += ",";
            ids += SqlInt(id);
        }
    }
    // an empty list is no statement: nothing is listed, so nothing matches
    if (ids.IsEmpty()) return " AND 1 = 0";
    return CString(" AND ") + column + " IN (" + ids + ")";
}

// --- the rows

void CFaturaTakip::OpenSelected(const char* action) {
    // A staff list or a missing selection gives row -1, which leaves the invoice at 0 and ends in
    // the message below.
    const int row = m_bInvoiceList ? m_List.GetSelectedItem() : -1;
    int invoice = 0;
    if (row >= 0) m_List.GetItemValue(row, kTcFaturaId, invoice);
    if (invoice < 1) {
        AfxMessageBox("Fatura Seçiniz");
        return;
    }
    CString kind;
    m_List.GetItemValue(row, kTcMusteriTip, kind);
    CFaturaKesBilgi request;
    request.FATURA_ID = invoice;
    // The kind is a single character in the request; an empty cell becomes the null character,
    // since kind[0] needs a non-empty string.
    request.CARI_MUSTERI_TIP = kind.IsEmpty() ? '\0' : kind[0];
    request.BALYA_ID = 0;
    // The callers differ only in this text: empty for the detail button and the double click, a
    // command word for the other two buttons.
    request.ISLEM = action;
    // The request is a local, so its address is good only until this function returns.
    CFnkDll::FaturaKes(&request);
}

void CFaturaTakip::OnFaturaDetay() { OpenSelected(""); }

void CFaturaTakip::OnFaturaYaz() { OpenSelected("YAZDIR"); }

void CFaturaTakip::OnIcmalYaz() { OpenSelected("ICMALYAZDIR"); }

void CFaturaTakip::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    // A double click on the empty area reports item -1 and is ignored. The row opened is the
    // selected one, not iItem.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnFaturaDetay();
}

void CFaturaTakip::OnEldenFaturaDetay() {
    const int row = m_bInvoiceList ? m_List.GetSelectedItem() : -1;
    int invoice = 0;
    if (row >= 0) m_List.GetItemValue(row, kTcFaturaId, invoice);
    if (invoice < 1) return;
    {
        // The block destroys the dialog and then resources before the row is refreshed. Declaring
        // resources first makes it outlive the dialog.
        LibraryResources resources;
        CFaturaElden dlg(this, Session());
        dlg.m_nFaturaId = invoice;
        dlg.DoModal();
    }
    CString only;
    // Starts with AND and uses the alias F, like the conditions of InvoiceSql. The row is
    // refreshed however the dialog was closed, as its result is not looked at.
    only.Format(" AND F.FATURA_ID = %d", invoice);
    m_List.RefreshItem(row, only);
}

void CFaturaTakip::OnDoktorDetay() {
    const int row = m_bInvoiceList ? m_List.GetSelectedItem() : -1;
    int invoice = 0;
    if (row >= 0) m_List.GetItemValue(row, kTcFaturaId, invoice);
    if (invoice < 1) return;
    CString customer, unit;
    // Read by field name rather than position. The unit is filled only for staff invoices; the
    // select gives an empty text for the other kinds.
    m_List.GetItemValue(row, CString("MUSTERI_ADI"), customer);
    m_List.GetItemValue(row, CString("BIRIM_ADI"), unit);
    LibraryResources resources;
    CFaturaDoktorDetay dlg(this);
    dlg.m_nFaturaId = invoice;
    dlg.m_strTitle = customer + " - " + unit;
    dlg.DoModal();
}

// Takes the selected rows off the list only; the database is not touched.
void CFaturaTakip::OnCikart() {
    const BOOL totals = m_List.HasTotalsRow();
    const int rows = m_List.GetItemCount() - (totals ? 1 : 0);
    // From the bottom up, because a deletion moves the later rows: with 2 and 5 selected, removing
    // 2 first would turn 5 into 4.
    for (int row = rows - 1; row >= 0; --row)
        if (m_List.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) m_List.DeleteItem(row);
    // the totals row adds up what is left
    if (totals) ShowTotals();
}

// The list is not refreshed afterwards; new invoices show at the next OnGoster.
void CFaturaTakip::OnTopluFatura() {
    LibraryResources resources;
    CFaturaOlusturDlg dlg(this);
    dlg.DoModal();
}

void CFaturaTakip::OnManuelFatura() {
    LibraryResources resources;
    CEldenFaturaManuel dlg(this, Session());
    dlg.DoModal();
}

void CFaturaTakip::OnKapat() {
    // Closing the document destroys its frame and with it this view, so nothing may use the object
    // after this call.
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

// Setting the text sends EN_CHANGE before the call returns. Without the flag OnChangeKurum would
// take it for typing and open the search again.
void CFaturaTakip::SetKurumText(const CString& text) {
    m_bWritingKurum = TRUE;
    SetDlgItemText(IDC_FTK_KURUM, text);
    m_bWritingKurum = FALSE;
}

// Typing opens the search, and its outcome replaces what was typed: the chosen name with its id,
// or an empty field with id 0. Text and id thus stay in step, which matters because InvoiceSql
// filters by the id alone.
void CFaturaTakip::OnChangeKurum() {
    if (m_bWritingKurum) return;
    CKurum kurum;
    if (kurum.Search()) {
        m_nKurumId = kurum.KURUM_ID;
        SetKurumText(kurum.KURUM_ADI);
    } else {
        m_nKurumId = 0;
        SetKurumText("");
    }
}

void CFaturaTakip::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Decided by control type, not by id: an owner-drawn list view on this form is drawn by
    // m_List, other controls by the base class.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_LISTVIEW) {
        m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CFaturaTakip::OnPrintStart(CPrinterDC&) {}

void CFaturaTakip::OnPrintPage(CPrinterDC&) {}
