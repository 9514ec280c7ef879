// The invoice dialog: opening, the files and customer of a new invoice, its
// lines and totals, the save and the cancel (the prints are in
// FaturaDlgPrint.cpp).
#include "invoicing/FaturaDlg.h"
#include "controls/PrinterDC.h"
#include "data/ExecSql.h"
#include "data/FaturaKesBilgi.h"
#include "data/GlobalHelpers.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "data/WindowHelpers.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/InvoicingSettings.h"
#include <climits>
#include <cstdlib>
#include <set>
#include <string>

namespace {
// The list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct InvoiceColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// The order must match both the selects that fill the list (kLineColumns and the one in
// LoadInvoice) and InvoiceColumnIndex, because cells are read back by position. Only KOD_TEXT, ADI
// and TUTAR are visible; the columns of width 0 carry the values SaveInvoice writes to
// FATURA_ITEM.
const InvoiceColumn kInvoiceColumns[] = {
    {"ITEM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"BIRIM_KOD", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"FORM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"HIZMET_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ISTEYEN_DOKTOR_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"KOD_TEXT", "Kodu", LVCFMT_LEFT, 80, VT_BSTR},
    {"ADI", "Adı", LVCFMT_LEFT, 250, VT_BSTR},
    {"TUTAR", "Fiyatı", LVCFMT_RIGHT, 100, VT_CY},
    {"UYGULAYAN_DOKTOR_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"TARIH", "", LVCFMT_LEFT, 0, VT_DATE},
    {"SERVIS_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"MIKTAR", "", LVCFMT_LEFT, 0, VT_I4},
    {"KURUM_ID", "", LVCFMT_LEFT, 0, VT_I4},
};
// Positions in kInvoiceColumns, from kColItemId = 0 through kColTutar = 7 to kColKurumId = 12. A
// column added in the middle has to go to the same place here, in the table above and in both line
// selects, or amounts and ids are read from the wrong cells.
enum InvoiceColumnIndex {
    kColItemId, kColBirimKod, kColFormId, kColHizmetId, kColIsteyen, kColKodText, kColAdi, kColTutar,
    kColUygulayan, kColTarih, kColServisId, kColMiktar, kColKurumId
};

// The line query's columns, as the list takes them; I is the service line,
// F its file, H its service.
const char kLineColumns[] =
    "SELECT I.ITEM_ID, I.BIRIM_KOD, I.FORM_ID, I.HIZMET_ID, I.ISTEYEN_DOKTOR_ID, H.KOD_TEXT, H.ADI, TUTAR = %s, "
    "I.UYGULAYAN_DOKTOR_ID, I.TARIH, I.SERVIS_ID, I.MIKTAR, F.KURUM_ID "
    "FROM HASTA_FORM F (NOLOCK) "
    "INNER JOIN HASTA_FORM_ITEM I (NOLOCK) ON I.FORM_ID = F.FORM_ID AND I.BIRIM_KOD = F.BIRIM_KOD "
    "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID ";
// Keeps the lines of a file together. SaveInvoice numbers the rows in this order and LoadInvoice
// sorts by the stored ID, so a saved invoice lists its lines as they stood before the save.
const char kLineOrder[] = " ORDER BY I.FORM_ID, I.BIRIM_KOD, I.ITEM_ID";

// The lines of an invoice go in a few hundred to a statement, as one select
// of their values each, numbered in list order so that their identities
// follow it.
const char kItemInsert[] =
    " INSERT INTO FATURA_ITEM (FATURA_ID, KURUM_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, SERVIS_ID, MIKTAR, TARIH, "
    "UYGULAYAN_DOKTOR_ID, ISTEYEN_DOKTOR_ID, TUTAR) SELECT X.FATURA_ID, X.KURUM_ID, X.FORM_ID, X.BIRIM_KOD, "
    "X.ITEM_ID, X.HIZMET_ID, X.SERVIS_ID, X.MIKTAR, X.TARIH, X.UYGULAYAN_DOKTOR_ID, X.ISTEYEN_DOKTOR_ID, X.TUTAR "
    "FROM (";
const char kItemInsertEnd[] = ") AS X ORDER BY X.SIRA";
// The first select of a statement names the columns, since a UNION ALL takes its column names from
// there; kItemInsert refers to them as X.FATURA_ID and so on. kItemRow gives values by position
// only. Both take the same thirteen arguments in the same order, so one Format call serves either.
const char kItemFirstRow[] =
    "SELECT SIRA = %d, FATURA_ID = %s, KURUM_ID = %s, FORM_ID = %s, BIRIM_KOD = %s, ITEM_ID = %s, HIZMET_ID = %s, "
    "SERVIS_ID = %s, MIKTAR = %s, TARIH = %s, UYGULAYAN_DOKTOR_ID = %s, ISTEYEN_DOKTOR_ID = %s, TUTAR = %s";
const char kItemRow[] = " UNION ALL SELECT %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s";
// the engine's limit of selects in one compound select is 500
const int kItemsPerInsert = 250;

const char kMudurlukSql[] = "SELECT ID, ADI FROM MUDURLUK (NOLOCK) ORDER BY ID";
const char kTevkifatSql[] = "SELECT ID, ADI FROM FATURA_KDV_TEVKIFATI (NOLOCK) ORDER BY ID";

COleCurrency Zero() { return COleCurrency(0, 0); }

// The set has already dropped repeats, so a file given twice adds one entry. An empty set gives an
// empty text, and IN () is not valid SQL: LoadBundle therefore returns before any condition is
// built when there are no files.
CString Joined(const std::set<CString>& values) {
    CString out;
    for (const CString& v : values) out += (out.IsEmpty() ? "" : ", ") + v;
    return out;
}
}  // namespace

// "Kaydet" has no entry here because it arrives through the virtual OnOK.
BEGIN_MESSAGE_MAP(CFaturaDlg, CFDialog)
    ON_BN_CLICKED(IDC_FAT_IPTAL, OnCancelInvoice)
    ON_BN_CLICKED(IDC_FAT_YAZDIR, OnPrint)
    ON_BN_CLICKED(IDC_FAT_ICMAL_YAZDIR, OnPrintSummary)
    ON_BN_CLICKED(IDC_FAT_ICMAL_LISTESI, OnPrintSummaryList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFaturaDlg::CFaturaDlg(CWnd* pParent, const CSessionContext* session)
    : CFDialog(IDD, pParent), m_pSession(session) {
    // the workstation's clock, not the server's
    m_dtTarih = COleDateTime::GetCurrentTime();
    m_Toplam = m_Kdv = m_Tevkifat = m_GenelToplam = Zero();
}

CFaturaDlg::~CFaturaDlg() = default;

// UpdateData(TRUE) replaces these members with what the controls hold. A member set in code has to
// be shown with UpdateData(FALSE) before the next UpdateData(TRUE), or the new value is lost. The
// customer's id and kind are not exchanged and live only in their members.
void CFaturaDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FAT_LISTE, m_List);
    DDX_Control(pDX, IDC_FAT_MUDURLUK, m_Mudurluk);
    DDX_Control(pDX, IDC_FAT_TEVKIFAT_TURU, m_TevkifatTuru);
    DDX_Text(pDX, IDC_FAT_FATURA_NO, m_nFaturaNo);
    DDX_Text(pDX, IDC_FAT_BALYA_NO, m_nBalyaNo);
    DDX_DateTimeCtrl(pDX, IDC_FAT_TARIH, m_dtTarih);
    DDX_Text(pDX, IDC_FAT_MUSTERI, m_strMusteri);
    DDX_Text(pDX, IDC_FAT_ADRES, m_strAdres);
    DDX_Text(pDX, IDC_FAT_VERGI_DAIRESI, m_strVergiDairesi);
    DDX_Text(pDX, IDC_FAT_VERGI_NO, m_strVergiNo);
    DDX_Text(pDX, IDC_FAT_KDV_ORANI, m_nKdvOrani);
    DDX_Check(pDX, IDC_FAT_HASTA_BILGILERI, m_bHastaBilgileri);
    DDX_Para(pDX, IDC_FAT_TOPLAM, m_Toplam, 2);
    DDX_Para(pDX, IDC_FAT_KDV, m_Kdv, 2);
    DDX_Para(pDX, IDC_FAT_TEVKIFAT, m_Tevkifat, 2);
    DDX_Para(pDX, IDC_FAT_GENEL_TOPLAM, m_GenelToplam, 2);
    DDX_Text(pDX, IDC_FAT_KULLANICI, m_strKullanici);
}

// Sets up the list and the combos, then loads a saved invoice or prepares a new one, as the
// request's FATURA_ID tells. A request that names an action in ISLEM has it carried out here, and
// the dialog ends without being shown.
BOOL CFaturaDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    for (int i = 0; i < (int)(sizeof kInvoiceColumns / sizeof *kInvoiceColumns); ++i) {
        const InvoiceColumn& c = kInvoiceColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
    m_Mudurluk.FillFromSql(&m_Ado, kMudurlukSql, TRUE);
    m_TevkifatTuru.FillFromSql(&m_Ado, kTevkifatSql, TRUE);
    // Nothing is chosen at the start. While the withholding kind has no selection, SaveInvoice
    // stores 0 for it.
    m_Mudurluk.SetCurSel(-1);
    m_TevkifatTuru.SetCurSel(-1);
    // The loading, the save and the cancel all read the request record through this pointer, so
    // the dialog cannot go on without it.
    if (!m_pBilgi) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // A saved invoice is read back as stored; a new one is built from the request's files or
    // bundle. "Kaydet" is disabled before the load because OnOK takes the enabled button to mean
    // "not saved yet".
    if (m_pBilgi->FATURA_ID > 0) {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        if (!LoadInvoice()) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        ShowState(TRUE);
    } else {
        m_Mudurluk.SelectById(m_pBilgi->MUDURLUK_ID);
        if (!LoadBundle()) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        ShowState(FALSE);
    }
    // Any other text in ISLEM leaves the dialog open for the user.
    const CString action = m_pBilgi->ISLEM;
    if (action == "YAZDIR") {
        OnPrint();
        EndDialog(IDOK);
    } else if (action == "ICMALYAZDIR") {
        OnPrintSummary();
        EndDialog(IDOK);
    } else if (action == "KAYDET") {
        // The request's date has to reach the control first: OnOK calls LoadBundle, which begins
        // with UpdateData(TRUE) and would otherwise read the workstation's date back over it. The
        // dialog then ends with IDOK in every case; the request's FATURA_ID, written only after a
        // successful save, is what shows the caller the result.
        m_dtTarih = m_pBilgi->TARIH;
        UpdateData(FALSE);
        OnOK();
        EndDialog(IDOK);
    }
    return TRUE;
}

// Saving and the print and cancel buttons exclude each other. The state of the IDOK button is also
// the flag OnOK tests, so it must be right after each load, save and cancel. The summary list's
// button is not switched here.
void CFaturaDlg::ShowState(BOOL saved) {
    GetDlgItem(IDOK)->EnableWindow(!saved);
    for (int id : {IDC_FAT_YAZDIR, IDC_FAT_IPTAL, IDC_FAT_ICMAL_YAZDIR}) GetDlgItem(id)->EnableWindow(saved);
}

// Splits each key from the right: "1234567ABC" has 10 characters, so the first 7 are the file id
// 1234567 and the last 3 the unit "ABC". The first bad key ends the work with FALSE, and the files
// collected so far are then not to be used.
BOOL CFaturaDlg::ParseKeys(std::vector<FileKey>& files) const {
    files.clear();
    const CStringArray& keys = m_pBilgi->FORM_KEYS;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        // the file id's digits and the three-character unit: values, never SQL text
        const CString& key = keys[i];
        const int n = key.GetLength();
        // Three characters of unit and one to ten digits of id; INT_MAX has ten digits, so a
        // longer id could not fit.
        if (n < 4 || n > 13) return FALSE;
        const CString digits = key.Left(n - 3);
        FileKey f;
        f.unit = key.Right(3);
        if (!IsDigits(digits)) return FALSE;
        // Refuses control characters, the space and DEL in the unit. The cast matters where char
        // is signed: a letter above 0x7F would otherwise be negative and fail the first test.
        for (int c = 0; c < 3; ++c)
            if ((unsigned char)f.unit[c] < 0x21 || f.unit[c] == 0x7F) return FALSE;
        // Ten digits can still exceed an int, so the number is read as long long and compared
        // first: 2147483647 passes, 2147483648 is refused.
        const long long id = atoll(digits);
        if (id > INT_MAX) return FALSE;
        f.formId = (int)id;
        files.push_back(f);
    }
    return TRUE;
}

// The files of F (HASTA_FORM): the unit and id lists find them through the
// key; the pair of both picks the files themselves.
CString CFaturaDlg::FilesCondition(const std::vector<FileKey>& files) {
    // For files 12/ABC and 7/XYZ the unit and id lists alone would also let in 12/XYZ and 7/ABC;
    // the joined texts 12ABC and 7XYZ leave only the two that were asked for. An id has at most
    // ten digits here, so VARCHAR(12) does not cut it.
    std::set<CString> units, ids, pairs;
    for (const FileKey& f : files) {
        units.insert(SqlText(f.unit));
        ids.insert(SqlInt(f.formId));
        pairs.insert(SqlText(SqlInt(f.formId) + f.unit));
    }
    return " F.BIRIM_KOD IN (" + Joined(units) + ") AND F.FORM_ID IN (" + Joined(ids) +
           ") AND CONVERT(VARCHAR(12), F.FORM_ID) + F.BIRIM_KOD IN (" + Joined(pairs) + ") ";
}

// Finds the one customer of the invoice with a query chosen by kind, and fills the customer
// members from it. No row and more than one row are both refused with a message.
BOOL CFaturaDlg::LoadCustomer(const std::vector<FileKey>& files) {
    const CFaturaKesBilgi& r = *m_pBilgi;
    const char kind = r.CARI_MUSTERI_TIP;
    CString sql;
    if (kind == 'K') {
        // the upper institution of the files' institutions, or of the bundle's own
        const char kUpper[] =
            "SELECT DISTINCT U.KURUM_ID, U.KURUM_ADI, U.VERGI_DAIRESI, U.VERGI_NO, U.ADRES, U.ANA_KURUM_ID "
            "FROM %s INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = %s "
            "INNER JOIN ANLASMALI_KURUM U (NOLOCK) ON U.KURUM_ID = ISNULL(K.UST_KURUM_ID, K.KURUM_ID) WHERE %s";
        // An institution without an UST_KURUM_ID stands for itself. DISTINCT works on the upper
        // institution, so files of institutions 5 and 6 that both have UST_KURUM_ID 2 give one row
        // and can share an invoice, while different upper institutions give two rows and are
        // refused below.
        if (r.BALYA_ID >= 1)
            sql.Format(kUpper, "BALYA B (NOLOCK)", "B.KURUM_ID", (LPCTSTR)(" B.BALYA_ID = " + SqlInt(r.BALYA_ID)));
        else
            sql.Format(kUpper, "HASTA_FORM F (NOLOCK)", "F.KURUM_ID", (LPCTSTR)FilesCondition(files));
    } else if (kind == 'P') {
        // The doctor comes from the bundle's PERSONEL_ID, not from the files. The left join keeps
        // a doctor whose unit is not found.
        sql.Format("SELECT P.PERSONEL_ID, ADI = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') + '  - ' + "
                   "ISNULL(P.DIPLOMA_NO, ''), S.BIRIM_ADI "
                   "FROM BALYA B (NOLOCK) INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = B.PERSONEL_ID "
                   "LEFT JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = P.BIRIM_KOD WHERE B.BALYA_ID = %d",
                   r.BALYA_ID);
    } else {
        // Several files of the same patient collapse to one row through DISTINCT; files of two
        // patients give two.
        sql = "SELECT DISTINCT H.HASTA_ID, ADI = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, '') + "
              "CONVERT(VARCHAR(12), H.HASTA_ID), H.ADRES "
              "FROM HASTA_FORM F (NOLOCK) INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = F.HASTA_ID WHERE " +
              FilesCondition(files);
    }
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return FALSE;
    if (m_Ado.RowCount() < 1) {
        AfxMessageBox("Dosya Bilgilerine Ulaşılamadı");
        return FALSE;
    }
    // An invoice carries a single CARI_MUSTERI_ID, so files that lead to different customers
    // cannot go on it together.
    if (m_Ado.RowCount() > 1) {
        AfxMessageBox(kind == 'K'   ? "Dosyalarda Birden Fazla Kurum Var"
                      : kind == 'P' ? "Dosyalarda Birden Fazla Personel Var"
                                    : "Dosyalarda Birden Fazla Hasta Var");
        return FALSE;
    }
    if (kind == 'K') {
        int anaKurum = 0;
        m_Ado.GetValue("KURUM_ID", m_nMusteriId);
        m_Ado.GetValue("KURUM_ADI", m_strMusteri);
        m_Ado.GetValue("VERGI_DAIRESI", m_strVergiDairesi);
        m_Ado.GetValue("VERGI_NO", m_strVergiNo);
        m_Ado.GetValue("ADRES", m_strAdres);
        m_Ado.GetValue("ANA_KURUM_ID", anaKurum);
        // This query replaces the result set in m_Ado, so every field of the institution has to be
        // read before it. When it finds no name, the institution's own stays.
        if (r.BALYA_ID >= 1) {
            // the name the main institution is invoiced under for the bundle's contract
            sql.Format("SELECT TOP 1 D.ADI FROM DONER_KURUM_ADI D (NOLOCK) INNER JOIN BALYA B (NOLOCK) "
                       "ON B.SOZLESME_ID = D.SOZLESME_ID WHERE B.BALYA_ID = %d AND D.ANA_KURUM_ID = %d "
                       "ORDER BY D.IDENTYID",
                       r.BALYA_ID, anaKurum);
            m_Ado.SetSQL(sql);
            if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue("ADI", m_strMusteri);
        }
    } else if (kind == 'P') {
        // The unit's name takes the place of the address, and the tax fields are cleared so that
        // nothing from an earlier load stays in them.
        m_Ado.GetValue("PERSONEL_ID", m_nMusteriId);
        m_Ado.GetValue("ADI", m_strMusteri);
        m_Ado.GetValue("BIRIM_ADI", m_strAdres);
        m_strVergiDairesi.Empty();
        m_strVergiNo.Empty();
    } else {
        // The tax office and number are not touched for a patient: what the dialog held before
        // remains.
        m_Ado.GetValue("HASTA_ID", m_nMusteriId);
        m_Ado.GetValue("ADI", m_strMusteri);
        m_Ado.GetValue("ADRES", m_strAdres);
    }
    return TRUE;
}

// The service lines of the files as the kind invoices them; every amount to
// the kuruş here, so the lines, the net and the stored header agree.
CString CFaturaDlg::LinesSql(const std::vector<FileKey>& files) const {
    const CFaturaKesBilgi& r = *m_pBilgi;
    // A bundle is selected by its number, which saves listing its files. This serves the
    // institution and doctor kinds; the patient kind below goes by the file keys even when there
    // is a bundle.
    const CString files_ = r.BALYA_ID >= 1 ? " F.BALYA_ID = " + SqlInt(r.BALYA_ID) + " " : FilesCondition(files);
    CString sql;
    switch (r.CARI_MUSTERI_TIP) {
    case 'K':
        // The price is looked up for the main institution of the file's institution, times the
        // quantity. Cancelled lines and services whose FIYATI is not above zero are left out. A
        // service marked DOKTORA_FATURA_EDILSIN counts only once it has an ONAY_TARIH; a NULL mark
        // is read as not marked.
        sql.Format(kLineColumns, "ROUND(I.MIKTAR * dbo.FIYATBUL_2(K.ANA_KURUM_ID, I.HIZMET_ID), 2)");
        sql += "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = I.SERVIS_ID "
               "LEFT JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = F.KURUM_ID "
               "WHERE I.IPTAL_FLG = 'H' AND H.FIYATI > 0 "
               "AND (ISNULL(H.DOKTORA_FATURA_EDILSIN, 0) <> 1 OR I.ONAY_TARIH IS NOT NULL) AND " +
               files_;
        break;
    case 'P': {
        // Doctors are priced at the institution named in the settings, whatever institution the
        // file belongs to. Only services marked DOKTORA_FATURA_EDILSIN and approved by an
        // ONAY_TARIH are taken, without the code excluded below.
        const CString price = "ROUND(I.MIKTAR * dbo.FIYATBUL_2(" +
                              SqlInt(mexor_invoicing::SettingInt(mexor_invoicing::kFaturaDoktorAnaKurumId)) +
                              ", I.HIZMET_ID), 2)";
        sql.Format(kLineColumns, (LPCTSTR)price);
        sql += "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = I.SERVIS_ID "
               "WHERE I.IPTAL_FLG = 'H' AND H.DOKTORA_FATURA_EDILSIN = 1 AND I.ONAY_TARIH IS NOT NULL "
               "AND ISNULL(H.KOD_TEXT, '') <> '902290' AND " +
               files_;
        break;
    }
    default:
        // The patient pays the amount stored on the line less its discount, with no price lookup
        // and no multiplying by quantity: 100.00 with a discount of 15.50 gives 84.50. A NULL
        // discount counts as 0. Lines discounted to nothing and lines that already have a
        // HASTA_FATURA_ID are left out.
        sql.Format(kLineColumns, "ROUND(I.HASTA_TUTAR - ISNULL(I.HASTA_INDIRIM, 0), 2)");
        sql += "WHERE ISNULL(I.HASTA_FATURA_ID, 0) = 0 AND I.IPTAL_FLG = 'H' "
               "AND I.HASTA_TUTAR - ISNULL(I.HASTA_INDIRIM, 0) > 0 AND " +
               FilesCondition(files);
        break;
    }
    return sql + kLineOrder;
}

// Builds the unsaved invoice from the request: files, customer, priced lines, totals, in that
// order, each step using the one before. It runs when the dialog opens, again in OnOK just before
// the save, and after a cancel.
BOOL CFaturaDlg::LoadBundle() {
    // Takes in what the user typed, above all the VAT rate that ShowTotals needs; the
    // UpdateData(FALSE) at the end would otherwise put the old values back.
    UpdateData(TRUE);
    CFaturaKesBilgi& r = *m_pBilgi;
    const char kind = r.CARI_MUSTERI_TIP;
    // a kind the invoices do not know names no customer to invoice
    if (kind != 'K' && kind != 'P' && kind != 'H') return FALSE;
    if (r.BALYA_ID >= 1) {
        // For a bundle the files are read afresh and the keys in the request replaced. A bundle
        // that has got an invoice in the meantime returns no rows and is refused here; SaveInvoice
        // checks once more inside its transaction.
        r.FORM_KEYS.RemoveAll();
        CString sql;
        sql.Format("SELECT F.FORM_ID, F.BIRIM_KOD FROM HASTA_FORM F (NOLOCK) "
                   "INNER JOIN BALYA B (NOLOCK) ON B.BALYA_ID = F.BALYA_ID "
                   "WHERE ISNULL(B.FATURA_ID, 0) = 0 AND F.BALYA_ID = %d ORDER BY F.FORM_ID, F.BIRIM_KOD",
                   r.BALYA_ID);
        m_Ado.SetSQL(sql);
        if (!m_Ado.Refresh()) return FALSE;
        if (m_Ado.RowCount() < 1) {
            AfxMessageBox("Balyada Form Bulunamadı");
            return FALSE;
        }
        for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
            int formId = 0;
            CString unit, key;
            m_Ado.GetValue(0, formId);
            m_Ado.GetValue(1, unit);
            // The same form ParseKeys takes apart: file id 12 and unit "ABC" become "12ABC".
            key.Format("%d%s", formId, (LPCTSTR)unit);
            r.FORM_KEYS.Add(key);
        }
    }
    std::vector<FileKey> files;
    if (!ParseKeys(files)) {
        AfxMessageBox("Dosya Bilgilerine Ulaşılamadı");
        return FALSE;
    }
    if (files.empty()) return FALSE;
    if (!LoadCustomer(files)) return FALSE;
    m_strMusteriTip = CString(kind);

    m_List.DeleteAllItems();
    // The list's query runs on the same m_Ado as the customer's, so LoadCustomer must have
    // finished reading its row by now.
    m_List.Refresh(LinesSql(files), &m_Ado, TRUE);
    // Adds up the list, so it has to follow the refresh.
    ShowTotals();
    m_nBalyaNo = r.BALYA_ID;
    m_strKullanici = m_pSession ? m_pSession->UserName : CString();
    UpdateData(FALSE);
    return TRUE;
}

// The totals of the listed lines at the dialog's rate and withholding kind.
void CFaturaDlg::ShowTotals() {
    // The net is the sum of the listed amounts, which the query has already rounded, and not a
    // rounding of their sum. Only the four total members are set; the caller shows them with
    // UpdateData(FALSE).
    COleCurrency net = Zero();
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        COleCurrency amount = Zero();
        m_List.GetItemValue(row, kColTutar, amount);
        net += amount;
    }
    COleCurrency share;
    bool withheld = false;
    const int kindId = m_TevkifatTuru.GetSelectedId();
    // A withholding is a share of the VAT, so it is looked up only when both a kind and a rate of
    // at least 1 are given. If the kind has no row or its ORAN cannot be converted, the totals are
    // computed without a share.
    if (kindId >= 1 && m_nKdvOrani >= 1) {
        CString sql;
        sql.Format("SELECT ORAN FROM FATURA_KDV_TEVKIFATI (NOLOCK) WHERE ID = %d", kindId);
        m_Ado.SetSQL(sql);
        if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
            COleVariant oran;
            m_Ado.GetValue(0, &oran);
            withheld = ExactTenThousandths(oran, share);
        }
    }
    const InvoiceTotals t = ComputeInvoiceTotals(net, m_nKdvOrani, withheld ? &share : nullptr);
    m_Toplam = t.net;
    m_Kdv = t.vat;
    m_Tevkifat = t.withholding;
    m_GenelToplam = t.grand;
}

// Loads and prices everything again before saving, so that the invoice holds the files and prices
// of this moment and not those of when the dialog was opened. The base class's OnOK is not called:
// the dialog stays open after the save, ready to print or cancel.
void CFaturaDlg::OnOK() {
    // a saved invoice is not saved twice (Enter on the dialog)
    if (!GetDlgItem(IDOK)->IsWindowEnabled()) return;
    if (!LoadBundle()) return;
    UpdateData(TRUE);
    // the totals as shown, from the lines just priced
    ShowTotals();
    UpdateData(FALSE);
    // Nothing has been written yet at this check and the next, so a refusal leaves the database as
    // it was.
    if (m_GenelToplam == Zero()) {
        AfxMessageBox("Faturanın Toplamı Sıfır Olduğu İçin Kaydedemezsiniz");
        return;
    }
    if (m_Mudurluk.GetSelectedId() <= 0) {
        AfxMessageBox("Müdürlük Seçiniz");
        return;
    }
    if (!SaveInvoice()) return;
    // Hands the number to the caller; OnCancelInvoice also takes the invoice to cancel from here.
    m_pBilgi->FATURA_ID = m_nFaturaNo;
    ShowState(TRUE);
    UpdateData(FALSE);
}

// Header, lines and the bundle's mark go in one transaction, so that no invoice is stored with
// part of its lines. The header goes first because the lines need the identity it is given.
BOOL CFaturaDlg::SaveInvoice() {
    const CFaturaKesBilgi& r = *m_pBilgi;
    // A request without a bundle is stored with BALYA_ID 0 and skips the marking at the end.
    const int bundle = r.BALYA_ID > 0 ? r.BALYA_ID : 0;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    exec.SetValue("CARI_MUSTERI_TIP", m_strMusteriTip);
    exec.SetValue("CARI_MUSTERI_ID", m_nMusteriId);
    exec.SetValue("TARIH", m_dtTarih);
    exec.SetValue("FAT_TUTAR", m_Toplam);
    exec.SetValue("FAT_KDV", m_Kdv);
    exec.SetValue("FAT_GENEL_TOPLAM", m_GenelToplam);
    exec.SetValue("USERNAME", m_pSession ? m_pSession->UserName : CString());
    exec.SetValue("BALYA_ID", bundle);
    exec.SetValue("MUDURLUK_ID", m_Mudurluk.GetSelectedId());
    exec.SetValue("KDV_TEVKIFATI_ID", m_TevkifatTuru.GetCurSel() >= 0 ? m_TevkifatTuru.GetSelectedId() : 0);
    exec.SetValue("KDV_ORANI", m_nKdvOrani);
    exec.SetValue("FAT_KDV_TEVKIFATI", m_Tevkifat);
    int id = 0;
    if (!exec.ExecuteAddNew("FATURA", &id)) return FALSE;
    // the lines in list order, many to a statement
    CString values;
    int inStatement = 0;
    // Sends the collected rows and starts a new statement. With nothing waiting it succeeds at
    // once, which covers a line count that is an exact multiple: 600 lines go as 250, 250 and 100,
    // while 500 go as two statements and leave the last call nothing to do.
    auto flush = [&]() -> BOOL {
        if (!inStatement) return TRUE;
        const CString sql = kItemInsert + values + kItemInsertEnd;
        values.Empty();
        inStatement = 0;
        return exec.Execute(sql);
    };
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        int itemId = 0, formId = 0, hizmetId = 0, isteyen = 0, uygulayan = 0, servisId = 0, miktar = 0, kurumId = 0;
        CString unit;
        COleCurrency amount = Zero();
        COleDateTime when;
        m_List.GetItemValue(row, kColItemId, itemId);
        m_List.GetItemValue(row, kColBirimKod, unit);
        m_List.GetItemValue(row, kColFormId, formId);
        m_List.GetItemValue(row, kColHizmetId, hizmetId);
        m_List.GetItemValue(row, kColIsteyen, isteyen);
        m_List.GetItemValue(row, kColTutar, amount);
        m_List.GetItemValue(row, kColUygulayan, uygulayan);
        m_List.GetItemValue(row, kColTarih, when);
        m_List.GetItemValue(row, kColServisId, servisId);
        m_List.GetItemValue(row, kColMiktar, miktar);
        m_List.GetItemValue(row, kColKurumId, kurumId);
        CString one;
        // inStatement is 0 for the first row after each flush, which picks the select that names
        // the columns. SIRA is the row's number in the whole list, so it runs on across
        // statements: the second begins at 250. A line without a valid date gets NULL.
        one.Format(inStatement ? kItemRow : kItemFirstRow, row, (LPCTSTR)SqlInt(id), (LPCTSTR)SqlInt(kurumId),
                   (LPCTSTR)SqlInt(formId), (LPCTSTR)SqlText(unit), (LPCTSTR)SqlInt(itemId), (LPCTSTR)SqlInt(hizmetId),
                   (LPCTSTR)SqlInt(servisId), (LPCTSTR)SqlInt(miktar),
                   (LPCTSTR)(when.GetStatus() == COleDateTime::valid ? SqlDateTime(when) : CString("NULL")),
                   (LPCTSTR)SqlInt(uygulayan), (LPCTSTR)SqlInt(isteyen), (LPCTSTR)SqlMoney(amount));
        values += one;
        if (++inStatement == kItemsPerInsert && !flush()) return FALSE;
    }
    if (!flush()) return FALSE;
    if (bundle > 0) {
        // only a bundle still without an invoice: another workstation may
        // have invoiced it since its files were read
        CString sql;
        sql.Format("UPDATE BALYA SET FATURA_ID = %d WHERE BALYA_ID = %d AND ISNULL(FATURA_ID, 0) = 0", id, bundle);
        if (!exec.Execute(sql)) return FALSE;
        // The count belongs to the last statement, so it must be read right after the UPDATE. Zero
        // rows mean the bundle already has another invoice; the header and lines just inserted are
        // then rolled back.
        if (m_Ado.GetRecordsAffected() != 1) {
            exec.RollbackTrans();
            AfxMessageBox("Balyada Form Bulunamadı");
            return FALSE;
        }
    }
    if (!exec.CommitTrans()) return FALSE;
    // Set only after the commit, so a failed save leaves the dialog without a number.
    m_nFaturaNo = id;
    return TRUE;
}

BOOL CFaturaDlg::LoadInvoiceHeader() {
    const int id = m_pBilgi->FATURA_ID;
    CString sql;
    // CARI_MUSTERI_ID points to a different table for each kind, so the kind is part of each join:
    // without it, id 17 would bring a patient, a doctor and an institution at once. The left joins
    // keep the header when the customer is not found. Several DONER_KURUM_ADI rows would repeat
    // the header; the order puts the lowest IDENTYID first, the name LoadCustomer also picks.
    sql.Format(
        "SELECT F.FATURA_ID, F.TARIH, F.CARI_MUSTERI_TIP, F.CARI_MUSTERI_ID, F.CARI_MUSTERI_ADI, F.FAT_TUTAR, "
        "F.FAT_KDV, F.FAT_KDV_TEVKIFATI, F.FAT_GENEL_TOPLAM, F.KDV_ORANI, F.KDV_TEVKIFATI_ID, F.MUDURLUK_ID, "
        "F.USERNAME, F.BALYA_ID, IPTAL_FLG = ISNULL(F.IPTAL_FLG, 'H'), ELDEN_FATURA = ISNULL(F.ELDEN_FATURA, 'H'), "
        "HASTA_ADI = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, '') + CONVERT(VARCHAR(12), H.HASTA_ID), "
        "HASTA_ADRES = H.ADRES, "
        "DOKTOR_ADI = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') + '  - ' + ISNULL(P.DIPLOMA_NO, ''), "
        "K.KURUM_ADI, KURUM_ADRES = K.ADRES, K.VERGI_DAIRESI, K.VERGI_NO, DONER_ADI = D.ADI "
        "FROM FATURA F (NOLOCK) "
        "LEFT JOIN HASTA H (NOLOCK) ON F.CARI_MUSTERI_TIP = 'H' AND H.HASTA_ID = F.CARI_MUSTERI_ID "
        "LEFT JOIN PERSONEL P (NOLOCK) ON F.CARI_MUSTERI_TIP = 'P' AND P.PERSONEL_ID = F.CARI_MUSTERI_ID "
        "LEFT JOIN ANLASMALI_KURUM K (NOLOCK) ON F.CARI_MUSTERI_TIP = 'K' AND K.KURUM_ID = F.CARI_MUSTERI_ID "
        "LEFT JOIN BALYA B (NOLOCK) ON B.FATURA_ID = F.FATURA_ID "
        "LEFT JOIN DONER_KURUM_ADI D (NOLOCK) ON D.ANA_KURUM_ID = K.ANA_KURUM_ID AND D.SOZLESME_ID = B.SOZLESME_ID "
        "WHERE F.FATURA_ID = %d ORDER BY D.IDENTYID",
        id);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) {
        AfxMessageBox("Fatura Bilgisine Ulaşılamadı");
        return FALSE;
    }
    CString kind, handName, patient, doctor, institution, doner;
    m_Ado.GetValue("CARI_MUSTERI_TIP", kind);
    m_Ado.GetValue("CARI_MUSTERI_ID", m_nMusteriId);
    m_Ado.GetValue("CARI_MUSTERI_ADI", handName);
    m_Ado.GetValue("ELDEN_FATURA", m_strEldenFatura);
    m_Ado.GetValue("IPTAL_FLG", m_strIptalFlg);
    m_Ado.GetValue("HASTA_ADI", patient);
    m_Ado.GetValue("DOKTOR_ADI", doctor);
    m_Ado.GetValue("KURUM_ADI", institution);
    m_Ado.GetValue("DONER_ADI", doner);
    m_strMusteriTip = kind.Left(1);
    // IsHandWritten looks at m_strEldenFatura, which therefore has to be read before this. A name
    // entered by hand comes first, then the name for the kind; an institution appears under its
    // contract's name when there is one.
    if (IsHandWritten() && !handName.IsEmpty()) m_strMusteri = handName;
    else if (m_strMusteriTip == "H") m_strMusteri = patient;
    else if (m_strMusteriTip == "P") m_strMusteri = doctor;
    else m_strMusteri = doner.IsEmpty() ? institution : doner;
    m_Ado.GetValue(m_strMusteriTip == "H" ? "HASTA_ADRES" : "KURUM_ADRES", m_strAdres);
    m_Ado.GetValue("VERGI_DAIRESI", m_strVergiDairesi);
    m_Ado.GetValue("VERGI_NO", m_strVergiNo);
    m_Ado.GetValue("KDV_ORANI", m_nKdvOrani);
    int tevkifatId = 0, mudurlukId = 0;
    m_Ado.GetValue("KDV_TEVKIFATI_ID", tevkifatId);
    // The totals are shown as stored and not computed again, so later changes of prices or
    // withholding shares do not alter a saved invoice.
    m_Ado.GetValue("FAT_TUTAR", m_Toplam);
    m_Ado.GetValue("FAT_KDV_TEVKIFATI", m_Tevkifat);
    m_Ado.GetValue("FAT_KDV", m_Kdv);
    m_Ado.GetValue("MUDURLUK_ID", mudurlukId);
    m_Ado.GetValue("FAT_GENEL_TOPLAM", m_GenelToplam);
    m_Ado.GetValue("BALYA_ID", m_nBalyaNo);
    m_Ado.GetValue("TARIH", m_dtTarih);
    m_Ado.GetValue("USERNAME", m_strKullanici);
    m_TevkifatTuru.SelectById(tevkifatId);
    m_Mudurluk.SelectById(mudurlukId);
    return TRUE;
}

BOOL CFaturaDlg::LoadInvoice() {
    if (!LoadInvoiceHeader()) return FALSE;
    CString sql;
    // The same thirteen columns as kLineColumns, but with the amounts saved in FATURA_ITEM. The
    // left join keeps a line whose service is no longer in HIZMETLER, so the list still adds up to
    // the header.
    sql.Format("SELECT I.ITEM_ID, I.BIRIM_KOD, I.FORM_ID, I.HIZMET_ID, I.ISTEYEN_DOKTOR_ID, H.KOD_TEXT, H.ADI, "
               "I.TUTAR, I.UYGULAYAN_DOKTOR_ID, I.TARIH, I.SERVIS_ID, I.MIKTAR, I.KURUM_ID "
               "FROM FATURA_ITEM I (NOLOCK) LEFT JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
               "WHERE I.FATURA_ID = %d ORDER BY I.ID",
               m_pBilgi->FATURA_ID);
    m_List.DeleteAllItems();
    m_List.Refresh(sql, &m_Ado, TRUE);
    // Rebuilds the request's files from the saved lines, so that LoadBundle can prepare them again
    // after a cancel. A file with three lines gets its key three times; the sets in FilesCondition
    // drop the repeats.
    m_pBilgi->FORM_KEYS.RemoveAll();
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        int formId = 0;
        CString unit, key;
        m_List.GetItemValue(row, kColFormId, formId);
        m_List.GetItemValue(row, kColBirimKod, unit);
        key.Format("%d%s", formId, (LPCTSTR)unit);
        m_pBilgi->FORM_KEYS.Add(key);
    }
    m_nFaturaNo = m_pBilgi->FATURA_ID;
    // The request takes over the invoice's own kind and bundle, whatever the creator had put
    // there, because LoadBundle goes by them after a cancel. An invoice without a kind counts as
    // an institution's.
    m_pBilgi->CARI_MUSTERI_TIP = m_strMusteriTip.IsEmpty() ? 'K' : m_strMusteriTip[0];
    m_pBilgi->BALYA_ID = m_nBalyaNo;
    UpdateData(FALSE);
    return TRUE;
}

// Deletes the invoice and its lines and frees the bundle in one transaction, then turns the dialog
// back into that of an unsaved invoice over the same files.
void CFaturaDlg::OnCancelInvoice() {
    UpdateData(TRUE);
    const int id = m_pBilgi->FATURA_ID;
    if (id < 1) return;
    if (AfxMessageBox("İptal Etmek İstediğinizden Emin misiniz", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    CString sql;
    sql.Format("DELETE FROM FATURA WHERE FATURA_ID = %d", id);
    if (!exec.Execute(sql)) return;
    sql.Format("DELETE FROM FATURA_ITEM WHERE FATURA_ID = %d", id);
    if (!exec.Execute(sql)) return;
    // 0 is what LoadBundle and SaveInvoice read as "not invoiced", so the bundle can be invoiced
    // again. Without this step the reload below would find no files in it.
    if (m_nBalyaNo > 0 && !IsHandWritten()) {
        sql.Format("UPDATE BALYA SET FATURA_ID = 0 WHERE BALYA_ID = %d", m_nBalyaNo);
        if (!exec.Execute(sql)) return;
    }
    if (!exec.CommitTrans()) return;
    // Cleared only after the commit. With FATURA_ID at 0 the caller sees no invoice, and a second
    // cancel ends at the test above.
    m_nFaturaNo = 0;
    m_pBilgi->FATURA_ID = 0;
    ShowState(FALSE);
    UpdateData(FALSE);
    // A hand-written invoice is not prepared again from files, so the dialog closes here.
    if (IsHandWritten()) {
        EndDialog(IDCANCEL);
        return;
    }
    LoadBundle();
}

// Windows sends the drawing of an owner-drawn list to its parent, so the dialog passes it on to
// m_List. Only the control type is tested: a second owner-drawn list view on this dialog would be
// drawn by m_List too.
void CFaturaDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_LISTVIEW) {
        m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// Empty here, so a print runs unchanged unless a derived dialog overrides them.
void CFaturaDlg::OnPrintStart(CPrinterDC&) {}
void CFaturaDlg::OnPrintPage(CPrinterDC&) {}
