/*
 * Enters an invoice by hand: its header, the persons on it and their service lines. The header has
 * to be saved first, as m_nFaturaId is 0 until then and persons are refused; m_nFormId is 0 while
 * a new person is typed and holds the form number while a listed one is edited. Whatever adds or
 * removes lines of a kept invoice goes through RecalcInvoice, which sums them and writes the
 * totals. m_nFilling and m_bChoosing keep the control handlers quiet while code fills fields or a
 * selection window is open.
 */
#include "invoicing/FaturaElden.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/Kurum.h"
#include "data/ListeSecim.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "data/TaniSec.h"
#include "data/WindowHelpers.h"
#include "invoicing/EldenFaturaDetay.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/InvoicingSettings.h"
#include "platform/base/Atoi.h"
#include <vector>

namespace {
// The person list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct PersonColumn {
    // Has to equal a column name of kPersonsOfInvoice; ShowPerson also looks its values up by
    // these names.
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// SIRA arrives as 0 and is numbered by RenumberAndCount. The hidden TESHIS_ID carries the
// diagnosis id back to ShowPerson.
const PersonColumn kPersonColumns[] = {
    {"SIRA", "Sıra", LVCFMT_RIGHT, 70, VT_I4},
    {"FORM_ID", "Form No", LVCFMT_LEFT, 80, VT_I4},
    {"SICILNO", "Sicil No", LVCFMT_LEFT, 100, VT_BSTR},
    {"TCNO", "Tc No", LVCFMT_LEFT, 100, VT_BSTR},
    {"HASTA_ADI", "H.Adı", LVCFMT_LEFT, 100, VT_BSTR},
    {"HASTA_SOYADI", "H.Soyadı", LVCFMT_LEFT, 100, VT_BSTR},
    {"TARIH", "Vizit Tarihi", LVCFMT_LEFT, 80, VT_DATE},
    {"PROTOKOLNO", "Protokol No", LVCFMT_LEFT, 100, VT_BSTR},
    {"TANI", "Tanı", LVCFMT_LEFT, 100, VT_BSTR},
    {"TESHIS_ID", "", LVCFMT_LEFT, 0, VT_I4},
};
// Positions of the first two entries above. Moving those without changing this would make
// RowOfPerson compare the wrong column.
enum PersonColumnIndex { kPersonColSira, kPersonColFormId };

// The persons of invoice %d: those with a line of it. A single person is
// read again with " AND H.FORM_ID = n" after it.
const char kPersonsOfInvoice[] =
    "SELECT SIRA = 0, H.FORM_ID, H.SICILNO, H.TCNO, HASTA_ADI = H.ADI, HASTA_SOYADI = H.SOYADI, H.TARIH, "
    "H.PROTOKOLNO, TANI = T.TESHIS_ADI, H.TESHIS_ID "
    "FROM HASTA_DIGER H (NOLOCK) LEFT OUTER JOIN TESHISLER T (NOLOCK) ON T.TESHIS_ID = H.TESHIS_ID "
    "WHERE H.FORM_ID IN (SELECT I.FORM_ID FROM FATURA_ITEM I (NOLOCK) WHERE I.FATURA_ID = %d "
    "AND I.BIRIM_KOD = '000') ";

const char kEldenMudurluklar[] = "SELECT ID, ADI FROM MUDURLUK (NOLOCK) ORDER BY ID";
const char kEldenTevkifatlar[] = "SELECT ID, ADI FROM FATURA_KDV_TEVKIFATI (NOLOCK) ORDER BY ID";

const char kSaveInvoiceFirst[] = "Önçe Faturayı Kaydediniz";

CString PersonCondition(int formId) {
    CString condition;
    condition.Format(" AND H.FORM_ID = %d ", formId);
    return condition;
}
}  // namespace

BEGIN_MESSAGE_MAP(CFaturaElden, CFDialog)
    ON_EN_CHANGE(IDC_ELDEN_KURUM, OnChangeKurum)
    ON_BN_CLICKED(IDC_ELDEN_FATURA_KAYDET, OnFaturaKaydet)
    ON_BN_CLICKED(IDC_ELDEN_YENI_FATURA, OnYeniFatura)
    ON_BN_CLICKED(IDC_ELDEN_FATURA_IPTAL, OnFaturaIptal)
    ON_BN_CLICKED(IDC_ELDEN_KAYDET, OnKaydet)
    ON_BN_CLICKED(IDC_ELDEN_YENI_HASTA, OnYeniHasta)
    ON_BN_CLICKED(IDC_ELDEN_HIZMET_DETAY, OnHizmetDetay)
    ON_BN_CLICKED(IDC_ELDEN_TANI_GIR, OnTaniGir)
    ON_BN_CLICKED(IDC_ELDEN_KISI_SIL, OnKisiSil)
    ON_EN_KILLFOCUS(IDC_ELDEN_SICIL_NO, OnKillfocusSicilNo)
    ON_CBN_KILLFOCUS(IDC_ELDEN_ISLEM, OnKillfocusIslem)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ELDEN_LISTE, OnPersonChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_ELDEN_LISTE, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFaturaElden::CFaturaElden(CWnd* pParent, const CSessionContext* session)
    : CFDialog(IDD, pParent), m_pSession(session) {}

CFaturaElden::~CFaturaElden() = default;

// Only the controls with an object of their own are bound. The plain fields are read and written
// by id, through Text and SetText.
void CFaturaElden::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ELDEN_MUDURLUK, m_Mudurluk);
    DDX_Control(pDX, IDC_ELDEN_TEVKIFAT, m_Tevkifat);
    DDX_Control(pDX, IDC_ELDEN_TARIH, m_Tarih);
    DDX_Control(pDX, IDC_ELDEN_VIZIT_TARIHI, m_VizitTarihi);
    DDX_Control(pDX, IDC_ELDEN_ISLEM, m_Islem);
    DDX_Control(pDX, IDC_ELDEN_LISTE, m_List);
}

// Setting a field's text sends its change message at once, and for the institution that would open
// the search. The count stops the handler; being a count and not a flag, it also holds when a
// caller has already raised it.
void CFaturaElden::SetText(int id, const CString& text) {
    ++m_nFilling;
    SetDlgItemText(id, text);
    --m_nFilling;
}

CString CFaturaElden::Text(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

// Fills the combos before LoadInvoice, which selects entries in them by id. An m_nFaturaId above 0
// opens that invoice, and 0 starts a new one; an invoice that cannot be loaded closes the dialog.
BOOL CFaturaElden::OnInitDialog() {
    ++m_nFilling;
    CFDialog::OnInitDialog();
    m_Mudurluk.FillFromSql(&m_Ado, kEldenMudurluklar, TRUE);
    m_Tevkifat.FillFromSql(&m_Ado, kEldenTevkifatlar, TRUE);
    // No entry is chosen to begin with. The code that saves reads this state as id 0, and
    // OnFaturaKaydet insists on an office.
    m_Mudurluk.SetCurSel(-1);
    m_Tevkifat.SetCurSel(-1);
    // OnKaydet uses the position of the chosen entry as an index into its services array, so both
    // must keep the same order.
    for (const char* islem : {"Muayene", "Sevk", "Diş Muayenesi"}) m_Islem.AddString(islem);
    m_Islem.SetCurSel(-1);
    SetDlgItemText(IDC_ELDEN_ISLEM_ADET, "1");
    for (int i = 0; i < (int)(sizeof kPersonColumns / sizeof *kPersonColumns); ++i) {
        const PersonColumn& c = kPersonColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
    SetDlgItemText(IDC_ELDEN_KULLANICI, m_pSession ? m_pSession->UserName : CString());
    SetDlgItemText(IDC_ELDEN_FORM_NO, "0");
    --m_nFilling;
    if (m_nFaturaId > 0 && !LoadInvoice()) {
        AfxMessageBox("Fatura Bilgilerine Ulaşılamadı");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowInvoiceNumber();
    ListPersons();
    return TRUE;
}

// Accepts only an invoice of an institution that was entered by hand; for others it returns FALSE,
// as for a failed query. The texts go in through SetText, so filling in the institution does not
// open its search.
BOOL CFaturaElden::LoadInvoice() {
    CString sql;
    sql.Format("SELECT F.CARI_MUSTERI_ID, K.KURUM_ADI, F.TARIH, F.USERNAME, F.KDV_ORANI, F.MUDURLUK_ID, "
               "F.KDV_TEVKIFATI_ID FROM FATURA F (NOLOCK) "
               "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = F.CARI_MUSTERI_ID "
               "WHERE F.FATURA_ID = %d AND F.CARI_MUSTERI_TIP = 'K' AND F.ELDEN_FATURA = 'E'",
               m_nFaturaId);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return FALSE;
    CString name, user;
    COleDateTime date;
    int rate = 0, office = 0, kind = 0;
    m_Ado.GetValue("CARI_MUSTERI_ID", m_nKurumId);
    m_Ado.GetValue("KURUM_ADI", name);
    m_Ado.GetValue("TARIH", date);
    m_Ado.GetValue("USERNAME", user);
    m_Ado.GetValue("KDV_ORANI", rate);
    m_Ado.GetValue("MUDURLUK_ID", office);
    m_Ado.GetValue("KDV_TEVKIFATI_ID", kind);
    SetText(IDC_ELDEN_KURUM, name);
    SetText(IDC_ELDEN_KULLANICI, user);
    CString rateText;
    rateText.Format("%d", rate);
    SetText(IDC_ELDEN_KDV, rateText);
    m_Tarih.SetDateTime(date);
    m_Mudurluk.SelectById(office);
    m_Tevkifat.SelectById(kind);
    return TRUE;
}

void CFaturaElden::ShowInvoiceNumber() {
    CString number;
    number.Format("%d", m_nFaturaId);
    SetText(IDC_ELDEN_FATURA_NO, m_nFaturaId > 0 ? number : CString());
}

// Fills the list again from the database, or leaves it empty when there is no invoice. The count
// is raised meanwhile, so selection messages from the refill do not load a person into the fields.
void CFaturaElden::ListPersons() {
    ++m_nFilling;
    m_List.DeleteAllItems();
    if (m_nFaturaId > 0) {
        CString sql;
        sql.Format(kPersonsOfInvoice, m_nFaturaId);
        m_List.Refresh(sql + " ORDER BY H.FORM_ID", &m_Ado, TRUE);
        // single persons are read again without the order
        m_List.SetSql(sql, &m_Ado);
    }
    --m_nFilling;
    RenumberAndCount();
}

// Counts in the database, not in the list, and gives 0 without an invoice or when the query fails.
// A person with several lines counts once.
int CFaturaElden::PersonCount() {
    if (m_nFaturaId < 1) return 0;
    CString sql;
    sql.Format("SELECT COUNT(DISTINCT FORM_ID) FROM FATURA_ITEM (NOLOCK) WHERE FATURA_ID = %d", m_nFaturaId);
    m_Ado.SetSQL(sql);
    int count = 0;
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, count);
    return count;
}

// Called after each change of the list, since a deleted or added row shifts the numbers of the
// others: row 0 shows 1.
void CFaturaElden::RenumberAndCount() {
    for (int row = 0; row < m_List.GetItemCount(); ++row) m_List.SetItemText(row, kPersonColSira, row + 1);
    CString count;
    count.Format("Toplam = %d", PersonCount());
    SetText(IDC_ELDEN_TOPLAM, count);
}

// Gives -1 when the form is not listed, which callers test before they touch the row.
int CFaturaElden::RowOfPerson(int formId) {
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        int id = 0;
        m_List.GetItemValue(row, kPersonColFormId, id);
        if (id == formId) return row;
    }
    return -1;
}

// --- the header

void CFaturaElden::OnChangeKurum() {
    if (m_nFilling || m_bChoosing) return;
    m_bChoosing = TRUE;
    CKurum kurum;
    if (kurum.Search()) {
        m_nKurumId = kurum.KURUM_ID;
        SetText(IDC_ELDEN_KURUM, kurum.KURUM_ADI);
    } else {
        m_nKurumId = 0;
        SetText(IDC_ELDEN_KURUM, "");
    }
    m_bChoosing = FALSE;
}

// The first save inserts the invoice with all totals at zero, as it has no lines yet, and keeps
// the new id. Later saves go through RecalcInvoice, which writes the office, date, rate and
// withholding along with the totals.
void CFaturaElden::OnFaturaKaydet() {
    if (m_nKurumId < 1) {
        AfxMessageBox("kurum seçiniz");
        return;
    }
    const int office = m_Mudurluk.GetCurSel() >= 0 ? m_Mudurluk.GetSelectedId() : 0;
    if (office < 1) {
        AfxMessageBox("Müdürlük Belirtiniz");
        return;
    }
    if (m_nFaturaId < 1) {
        int rate = 0;
        if (!ReadRate(rate)) return;
        CExecSql exec(&m_Ado);
        const COleCurrency zero(0, 0);
        exec.SetValue("CARI_MUSTERI_TIP", "K");
        exec.SetValue("CARI_MUSTERI_ID", m_nKurumId);
        exec.SetValue("TARIH", &m_Tarih);
        exec.SetValue("FAT_TUTAR", zero);
        exec.SetValue("FAT_KDV", zero);
        exec.SetValue("FAT_KDV_TEVKIFATI", zero);
        exec.SetValue("FAT_GENEL_TOPLAM", zero);
        exec.SetValue("USERNAME", m_pSession ? m_pSession->UserName : CString());
        exec.SetValue("BALYA_ID", 0);
        exec.SetValue("ELDEN_FATURA", "E");
        exec.SetValue("MUDURLUK_ID", office);
        exec.SetValue("KDV_TEVKIFATI_ID", m_Tevkifat.GetCurSel() >= 0 ? m_Tevkifat.GetSelectedId() : 0);
        exec.SetValue("KDV_ORANI", rate);
        int id = 0;
        if (!exec.ExecuteAddNew("FATURA", &id) || id < 1) return;
        m_nFaturaId = id;
    } else if (!RecalcInvoice(TRUE)) {
        return;
    }
    ShowInvoiceNumber();
    ListPersons();
}

// Changes rate only when it returns TRUE. One leading minus is allowed, so "-5" is tested as "5";
// an empty field passes the test as well. Otherwise the user gets a message and the focus goes
// back to the field.
BOOL CFaturaElden::ReadRate(int& rate) {
    CString text = Text(IDC_ELDEN_KDV);
    text.Trim();
    CString digits = text.Left(1) == "-" ? text.Mid(1) : text;
    if (!text.IsEmpty() && !IsDigits(digits)) {
        AfxMessageBox("Lütfen bir tam sayı girin.");
        GotoDlgCtrl(GetDlgItem(IDC_ELDEN_KDV));
        return FALSE;
    }
    rate = SaturatingAtoi(text);
    return TRUE;
}

// Computes the totals anew from the lines in the database instead of adding to the old ones, so it
// can follow any insert or delete. It opens no transaction: callers that change lines run it
// inside theirs, and a FALSE tells them to undo that change.
BOOL CFaturaElden::RecalcInvoice(BOOL withKind) {
    if (m_nFaturaId < 1) return FALSE;
    int rate = 0;
    if (!ReadRate(rate)) return FALSE;
    CString sql;
    sql.Format("SELECT NET = SUM(TUTAR) FROM FATURA_ITEM (NOLOCK) WHERE FATURA_ID = %d", m_nFaturaId);
    m_Ado.SetSQL(sql);
    if (!m_Ado.RefreshKeepingTransaction()) return FALSE;
    COleCurrency net(0, 0);
    // SUM over no lines gives one row holding NULL, not zero rows. The net then stays 0, as after
    // the last person is deleted.
    if (m_Ado.RowCount() > 0 && !m_Ado.IsFieldNull("NET")) m_Ado.GetValue("NET", net);
    const int kind = m_Tevkifat.GetCurSel() >= 0 ? m_Tevkifat.GetSelectedId() : 0;
    COleCurrency share;
    const COleCurrency* withheld = nullptr;
    if (!ReadWithholdingShare(m_Ado, kind, rate, share, withheld)) return FALSE;
    const InvoiceTotals t = ComputeInvoiceTotals(net, rate, withheld);
    CExecSql exec(&m_Ado);
    exec.SetValue("MUDURLUK_ID", m_Mudurluk.GetCurSel() >= 0 ? m_Mudurluk.GetSelectedId() : 0);
    exec.SetValue("FAT_TUTAR", t.net);
    exec.SetValue("KDV_ORANI", rate);
    exec.SetValue("FAT_KDV", t.vat);
    exec.SetValue("FAT_KDV_TEVKIFATI", t.withholding);
    exec.SetValue("FAT_GENEL_TOPLAM", t.grand);
    exec.SetValue("TARIH", &m_Tarih);
    // The withholding kind is stored only when the header itself is being saved.
    if (withKind) exec.SetValue("KDV_TEVKIFATI_ID", kind);
    exec.SetWhere("FATURA_ID", m_nFaturaId);
    return exec.ExecuteUpdate("FATURA");
}

// --- the lines

BOOL CFaturaElden::AddService(int hizmetId, int miktar) {
    if (miktar <= 0) {
        AfxMessageBox("Miktar Giriniz");
        return FALSE;
    }
    if (m_nFaturaId < 1) {
        AfxMessageBox(kSaveInvoiceFirst);
        return FALSE;
    }
    if (m_nFormId < 1) return FALSE;
    CExecSql exec(&m_Ado);
    // Whoever opened the transaction ends it. Inside a caller's transaction this method neither
    // commits nor rolls back, so the caller has to undo its work on FALSE.
    const bool own = !m_Ado.m_bTransaction;
    if (own && !exec.BeginTrans()) return FALSE;
    auto fail = [&]() {
        if (own) exec.RollbackIfOpen();
        return FALSE;
    };
    CString sql;
    // Reads price and visit date in one row. The visit is a subquery, so a missing person gives an
    // empty date, and only a missing service gives no row.
    sql.Format("SELECT H.FIYATI, VIZIT = (SELECT D.TARIH FROM HASTA_DIGER D (NOLOCK) WHERE D.FORM_ID = %d) "
               "FROM HIZMETLER H (NOLOCK) WHERE H.KOD_ID = %d",
               m_nFormId, hizmetId);
    m_Ado.SetSQL(sql);
    if (!m_Ado.RefreshKeepingTransaction()) return fail();
    if (m_Ado.RowCount() < 1) {
        // Rolled back before the message, so that no transaction stays open while the box waits
        // for the user.
        if (own) exec.RollbackIfOpen();
        AfxMessageBox("Hizmet Bulunamadı.Giriş Yapamazsınız");
        return FALSE;
    }
    COleCurrency price(0, 0);
    COleDateTime visit;
    m_Ado.GetValue("FIYATI", price);
    m_Ado.GetValue("VIZIT", visit);
    exec.SetValue("FATURA_ID", m_nFaturaId);
    exec.SetValue("FORM_ID", m_nFormId);
    // The dialog's other statements find these lines by this unit code: the person list, the count
    // after the detail window and the delete.
    exec.SetValue("BIRIM_KOD", "000");
    exec.SetValue("ITEM_ID", hizmetId);
    exec.SetValue("HIZMET_ID", hizmetId);
    exec.SetValue("SERVIS_ID", 0);
    exec.SetValue("MIKTAR", miktar);
    if (visit.GetStatus() == COleDateTime::valid) exec.SetValue("TARIH", visit);
    else exec.SetValue("TARIH", "NULL");
    exec.SetValue("UYGULAYAN_DOKTOR_ID", 0);
    exec.SetValue("ISTEYEN_DOKTOR_ID", 0);
    // to the kuruş, as every line of an invoice, so the lines add up to its net
    exec.SetValue("TUTAR", RoundCurrencyToKurus(price * miktar));
    if (!exec.ExecuteInsert("FATURA_ITEM")) return fail();
    // After the insert and in the same transaction, so the sum includes the new line and the two
    // are kept or dropped together.
    if (!RecalcInvoice()) return fail();
    if (own && !exec.CommitTrans()) return FALSE;
    return TRUE;
}

// --- the persons

void CFaturaElden::ClearPerson() {
    for (int id : {IDC_ELDEN_SICIL_NO, IDC_ELDEN_TC_NO, IDC_ELDEN_ADI, IDC_ELDEN_SOYADI, IDC_ELDEN_PROTOKOL_NO,
                   IDC_ELDEN_TANI})
        SetText(id, "");
    SetText(IDC_ELDEN_FORM_NO, "0");
    m_nFormId = 0;
    m_nTeshisId = 0;
}

// Takes the person from the list row without a query. With m_nFormId set, the next save updates
// this person instead of adding one.
void CFaturaElden::ShowPerson(int row) {
    CString text;
    COleDateTime visit;
    m_List.GetItemValue(row, CString("FORM_ID"), m_nFormId);
    text.Format("%d", m_nFormId);
    SetText(IDC_ELDEN_FORM_NO, text);
    const struct {
        const char* field;
        int control;
    } kShown[] = {{"HASTA_ADI", IDC_ELDEN_ADI},   {"HASTA_SOYADI", IDC_ELDEN_SOYADI}, {"SICILNO", IDC_ELDEN_SICIL_NO},
                  {"TCNO", IDC_ELDEN_TC_NO},      {"PROTOKOLNO", IDC_ELDEN_PROTOKOL_NO}, {"TANI", IDC_ELDEN_TANI}};
    for (const auto& s : kShown) {
        m_List.GetItemValue(row, CString(s.field), text);
        SetText(s.control, text);
    }
    m_List.GetItemValue(row, CString("TESHIS_ID"), m_nTeshisId);
    m_List.GetItemValue(row, CString("TARIH"), visit);
    m_VizitTarihi.SetDateTime(visit);
}

void CFaturaElden::OnPersonChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Acts only when a row goes from unselected to selected. Focus changes and the deselection of
    // the old row send the same message and are passed over.
    if (m_nFilling || change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    ShowPerson(change->iItem);
}

// Saves the person in the fields. A listed one is only updated, and the totals stay, since no line
// changes. A new one is inserted together with its first line, the service of the chosen
// operation. Afterwards the user may open the detail window.
void CFaturaElden::OnKaydet() {
    if (m_nFaturaId < 1) {
        AfxMessageBox(kSaveInvoiceFirst);
        return;
    }
    // Read once at the start, because m_nFormId changes during the save.
    const BOOL isNew = m_nFormId < 1;
    if (isNew && m_Islem.GetCurSel() < 0) {
        AfxMessageBox("İşlem Seçiniz");
        return;
    }
    const struct {
        int control;
        const char* refusal;
    } kRequired[] = {{IDC_ELDEN_SICIL_NO, "Sicil No giriniz"},
                     {IDC_ELDEN_ADI, "adını giriniz"},
                     {IDC_ELDEN_SOYADI, "soyadını giriniz"},
                     {IDC_ELDEN_PROTOKOL_NO, "protokol numarasını giriniz giriniz"}};
    for (const auto& r : kRequired) {
        CString text = Text(r.control);
        text.Trim();
        if (text.IsEmpty()) {
            AfxMessageBox(r.refusal);
            return;
        }
    }
    CExecSql exec(&m_Ado);
    // every statement empties the pairs: they are set right before theirs
    auto setValues = [&]() {
        exec.SetValue("TCNO", Text(IDC_ELDEN_TC_NO));
        exec.SetValue("SICILNO", Text(IDC_ELDEN_SICIL_NO));
        exec.SetValue("ADI", Text(IDC_ELDEN_ADI));
        exec.SetValue("SOYADI", Text(IDC_ELDEN_SOYADI));
        exec.SetValue("TARIH", &m_VizitTarihi);
        exec.SetValue("PROTOKOLNO", Text(IDC_ELDEN_PROTOKOL_NO));
        exec.SetValue("TESHIS_ID", m_nTeshisId);
    };
    if (!isNew) {
        setValues();
        exec.SetWhere("FORM_ID", m_nFormId);
        if (!exec.ExecuteUpdate("HASTA_DIGER")) return;
        const int row = RowOfPerson(m_nFormId);
        if (row >= 0) m_List.RefreshItem(row, PersonCondition(m_nFormId));
    } else {
        // The person, the first line and the totals go together: a person
        // whose line failed would be kept without ever being listed.
        if (!exec.BeginTrans()) return;
        setValues();
        int formId = 0;
        if (!exec.ExecuteAddNew("HASTA_DIGER", &formId) || formId < 1) {
            exec.RollbackIfOpen();
            return;
        }
        // In the order of the operation combo. A code that is not found among the services makes
        // AddService fail, and the person is rolled back with it.
        const int services[] = {m_pSession ? m_pSession->MUAYENE_KODID : 0, m_pSession ? m_pSession->SEVK_KODID : 0,
                                m_pSession ? m_pSession->DIS_KODID : 0};
        // AddService takes the person from this member, so it is set before the call. Each failure
        // below sets it back to 0; otherwise a second try would update a person who was rolled
        // back.
        m_nFormId = formId;
        if (!AddService(services[m_Islem.GetCurSel()], 1)) {
            exec.RollbackIfOpen();
            m_nFormId = 0;
            return;
        }
        if (!exec.CommitTrans()) {
            m_nFormId = 0;
            return;
        }
        ++m_nFilling;
        m_List.AppendQuery(PersonCondition(formId));
        --m_nFilling;
        const int row = RowOfPerson(formId);
        if (row >= 0) {
            // An index of -1 addresses all rows, so the old selection goes first. The count is
            // lowered again by now, so selecting the new row runs OnPersonChanged and loads the
            // saved person.
            m_List.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
            m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_List.EnsureVisible(row, FALSE);
        }
    }
    RenumberAndCount();
    if (AfxMessageBox("Sarf İçin Hayır Tuşuna Basınız", MB_YESNO | MB_ICONQUESTION) == IDNO) OnHizmetDetay();
    const int persons = m_List.GetItemCount();
    // The numbers are tested for equality, so a notice comes once, at exactly 500 or 100, and not
    // with 101. When one is shown, ClearPerson is not called and the fields stay as they are.
    if (m_nKurumId == mexor_invoicing::SettingInt(mexor_invoicing::kEldenFatura500KurumId) && persons == 500)
        AfxMessageBox("500 Adet Emekli Sandığı Girdiniz");
    else if (persons == 100)
        AfxMessageBox("100 Adet Giriş Oldu Lütfen Yeni Fatura dan Devam Ediniz");
    else
        ClearPerson();
}

// Opens the service lines of the current person and, however that window is closed, computes the
// totals again. A person left without lines is no longer on the invoice, so the row goes from the
// list; the HASTA_DIGER record stays.
void CFaturaElden::OnHizmetDetay() {
    if (m_nFormId < 1 || m_nFaturaId < 1) return;
    CEldenFaturaDetay detail(this);
    detail.DoModal();
    if (!RecalcInvoice()) return;
    CString sql;
    sql.Format("SELECT COUNT(*) FROM FATURA_ITEM (NOLOCK) WHERE FATURA_ID = %d AND FORM_ID = %d AND BIRIM_KOD = '000'",
               m_nFaturaId, m_nFormId);
    m_Ado.SetSQL(sql);
    int lines = 0;
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, lines);
    if (lines == 0) {
        const int row = RowOfPerson(m_nFormId);
        if (row >= 0) m_List.DeleteItem(row);
    }
    ClearPerson();
    RenumberAndCount();
}

void CFaturaElden::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    // Double-clicking the empty area gives -1. On a row, the first click has already selected it
    // and so set m_nFormId.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0) OnHizmetDetay();
}

// Opening the selection takes the focus from the fields, so m_bChoosing holds back their handlers
// meanwhile. Giving it up keeps the diagnosis already there.
BOOL CFaturaElden::ChooseDiagnosis() {
    CTaniSec tani;
    m_bChoosing = TRUE;
    const BOOL chosen = SelectDiagnosis(&tani);
    m_bChoosing = FALSE;
    if (!chosen) return FALSE;
    m_nTeshisId = tani.TESHIS_ID;
    SetText(IDC_ELDEN_TANI, tani.ADI);
    return TRUE;
}

void CFaturaElden::OnTaniGir() { ChooseDiagnosis(); }

// Leaving the operation field goes straight on to the diagnosis, but only for a new person; a
// listed one keeps theirs.
void CFaturaElden::OnKillfocusIslem() {
    if (m_nFilling || m_bChoosing || m_nFormId > 0) return;
    ChooseDiagnosis();
}

// Fills in the name from earlier entries with the same number. No match leaves the typed name
// alone, one is taken at once, and several are offered for choice.
void CFaturaElden::OnKillfocusSicilNo() {
    if (m_nFilling || m_bChoosing) return;
    CString number = Text(IDC_ELDEN_SICIL_NO);
    number.Trim();
    if (number.IsEmpty()) return;
    const CString sql = "SELECT DISTINCT ADI, SOYADI FROM HASTA_DIGER (NOLOCK) WHERE SICILNO = " + SqlText(number) +
                        " ORDER BY ADI, SOYADI";
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    std::vector<std::pair<CString, CString>> names;
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
        std::pair<CString, CString> name;
        m_Ado.GetValue("ADI", name.first);
        m_Ado.GetValue("SOYADI", name.second);
        names.push_back(name);
    }
    if (names.empty()) return;
    size_t chosen = 0;
    if (names.size() > 1) {
        CListeSecim choice;
        choice.m_nKind = 8;
        choice.m_strCaption = "Seçim";
        // The window runs the same query, and its answer is used as an index into names. Both must
        // therefore keep the same order, which the ORDER BY gives them.
        choice.m_strFilter = sql;
        m_bChoosing = TRUE;
        const BOOL ok = choice.Select();
        m_bChoosing = FALSE;
        if (!ok || choice.m_nChosenId < 0 || (size_t)choice.m_nChosenId >= names.size()) return;
        chosen = (size_t)choice.m_nChosenId;
    }
    SetText(IDC_ELDEN_ADI, names[chosen].first);
    SetText(IDC_ELDEN_SOYADI, names[chosen].second);
}

// Takes the selected persons off the invoice by deleting their lines; their HASTA_DIGER records
// stay. The list is not touched until the commit succeeds, so it still matches the database when
// something fails.
void CFaturaElden::OnKisiSil() {
    if (m_nFaturaId < 1) return;
    std::vector<int> rows;
    for (int row = m_List.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_List.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    if (rows.empty()) return;
    if (AfxMessageBox("Silmek İstediğinizden Emin misiniz?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    for (int row : rows) {
        int formId = 0;
        m_List.GetItemValue(row, kPersonColFormId, formId);
        CString sql;
        sql.Format("DELETE FROM FATURA_ITEM WHERE FATURA_ID = %d AND FORM_ID = %d AND BIRIM_KOD = '000'", m_nFaturaId,
                   formId);
        if (!exec.Execute(sql)) return;
    }
    // every total again, the VAT and withholding with the net
    if (!RecalcInvoice()) {
        exec.RollbackIfOpen();
        return;
    }
    if (!exec.CommitTrans()) return;
    ++m_nFilling;
    // From the last row up, because each delete moves the rows below it. With rows 2 and 5
    // selected, deleting 2 first would turn 5 into 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_List.DeleteItem(*it);
    --m_nFilling;
    ClearPerson();
    RenumberAndCount();
}

// Deletes the invoice outright instead of marking it. The lines go before the invoice they belong
// to, both in one transaction, and then the dialog is set up for a new one.
void CFaturaElden::OnFaturaIptal() {
    if (m_nFaturaId < 1) return;
    if (AfxMessageBox("Faturayı İptal Etmek İstediğinizden Emin misiniz?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    CString sql;
    sql.Format("DELETE FROM FATURA_ITEM WHERE FATURA_ID = %d", m_nFaturaId);
    if (!exec.Execute(sql)) return;
    sql.Format("DELETE FROM FATURA WHERE FATURA_ID = %d", m_nFaturaId);
    if (!exec.Execute(sql)) return;
    if (!exec.CommitTrans()) return;
    OnYeniFatura();
}

// Touches only the screen; the new invoice is inserted at the next OnFaturaKaydet. The id is
// cleared before the last two calls, which read it to empty the number and the list. Office,
// withholding, rate and date stay for the next invoice.
void CFaturaElden::OnYeniFatura() {
    SetText(IDC_ELDEN_KURUM, "");
    m_nKurumId = 0;
    SetText(IDC_ELDEN_KULLANICI, "");
    ClearPerson();
    m_nFaturaId = 0;
    ShowInvoiceNumber();
    ListPersons();
}

void CFaturaElden::OnYeniHasta() {
    ClearPerson();
    ++m_nFilling;
    // OnPersonChanged answers only to a row becoming selected, so without this a click on the same
    // row would not load that person again.
    m_List.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    --m_nFilling;
    GotoDlgCtrl(GetDlgItem(IDC_ELDEN_TC_NO));
}

// F1 starts a new person. Enter moves to the next field, as Tab does, and on a button presses it,
// so it never reaches the dialog's default button from a field.
BOOL CFaturaElden::PreTranslateMessage(MSG* pMsg) {
    if (HandleKeyAsCommand(this, pMsg, VK_F1, IDC_ELDEN_YENI_HASTA)) return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        // a drop-down's open list takes Enter itself
        if (focus && IsChild(focus)) {
            const CString kind = GetWindowClassName(focus);
            if (kind == "Button") {
                if (focus->IsWindowEnabled())
                    SendMessage(WM_COMMAND, MAKEWPARAM(focus->GetDlgCtrlID(), BN_CLICKED), (LPARAM)focus->GetSafeHwnd());
                // Enter on a disabled button is swallowed as well and does not move on.
                return TRUE;
            }
            CWnd* next = GetNextDlgTabItem(focus);
            if (next) {
                next->SetFocus();
                // SetFocus alone does not mark the text. Marking it here lets typing replace the
                // old value, as after Tab.
                if (kind == "Edit" && GetWindowClassName(next) == "Edit") static_cast<CEdit*>(next)->SetSel(0, -1);
            }
            return TRUE;
        }
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

// The list draws its own rows, but Windows sends the request to this dialog as its parent.
void CFaturaElden::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_ELDEN_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
