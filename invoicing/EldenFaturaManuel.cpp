/*
 * Builds one invoice by hand: the header is saved first, and its FATURA_ID in m_nFaturaId is what
 * lines, totals, deletion and printing then depend on. A line is put together from the service,
 * quantity, price and person on the form, and goes to the database before the list shows it.
 * Saving the header, adding a line and deleting one each end in RecalcInvoice, which sums the
 * stored lines and writes the totals inside the transaction already open on m_Ado. Members that
 * were moved ahead of the commit, the invoice and person ids, are put back when it fails.
 */
#include "invoicing/EldenFaturaManuel.h"
#include "data/ExecSql.h"
#include "data/FaturaKesBilgi.h"
#include "data/GlobalHelpers.h"
#include "data/Hizmet.h"
#include "data/Kurum.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "invoicing/FaturaDlg.h"
#include "invoicing/InvoiceTotals.h"
#include "platform/base/Atoi.h"
#include <climits>

namespace {
struct ManuelColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// The field names must match the columns that kManuelLines returns. ID stays first, hidden by its
// width of 0, because OnIslemSil reads it from column 0.
const ManuelColumn kManuelColumns[] = {
    {"ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"KOD_TEXT", "Kodu", LVCFMT_LEFT, 80, VT_BSTR},
    {"ADI", "Adı", LVCFMT_LEFT, 250, VT_BSTR},
    {"TUTAR", "Fiyatı", LVCFMT_RIGHT, 100, VT_CY},
    {"ADI_SOYADI", "Adı Soyadı", LVCFMT_LEFT, 250, VT_BSTR},
    {"PROTOKOLNO", "Protokol No", LVCFMT_LEFT, 80, VT_BSTR},
};

// The outer join keeps lines without a person (FORM_ID 0), whose name and number then come back as
// NULL.
const char kManuelLines[] =
    "SELECT I.ID, H.KOD_TEXT, H.ADI, I.TUTAR, ADI_SOYADI = D.ADI + ' ' + D.SOYADI, D.PROTOKOLNO "
    "FROM FATURA_ITEM I (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
    "LEFT OUTER JOIN HASTA_DIGER D (NOLOCK) ON I.FORM_ID > 0 AND D.FORM_ID = I.FORM_ID "
    "WHERE I.FATURA_ID = %d ORDER BY I.ID";

const char kManuelSaveFirst[] = "Lütfen Önçe Faturayı Kaydediniz";

// The leading digits of a text as a whole number, saturated; 0 for none.
int ManuelLeadingNumber(const CString& text) {
    long long value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so the value is at most INT_MAX before the next step and the
        // long long cannot overflow however long the text is.
        if (value > INT_MAX) return INT_MAX;
    }
    return (int)value;
}
}  // namespace

BEGIN_MESSAGE_MAP(CEldenFaturaManuel, CFDialog)
    ON_BN_CLICKED(IDC_EFM_KURUM_SEC, OnKurumSec)
    ON_BN_CLICKED(IDC_EFM_FATURA_KAYDET, OnFaturaKaydet)
    ON_BN_CLICKED(IDC_EFM_HIZMET_SEC, OnHizmetSec)
    ON_EN_CHANGE(IDC_EFM_MIKTAR, OnChangeAmount)
    ON_EN_CHANGE(IDC_EFM_BIRIM_FIYAT, OnChangeAmount)
    ON_BN_CLICKED(IDC_EFM_HIZMET_KAYDET, OnHizmetKaydet)
    ON_BN_CLICKED(IDC_EFM_ISLEM_SIL, OnIslemSil)
    ON_BN_CLICKED(IDC_EFM_FATURA_IPTAL, OnFaturaIptal)
    ON_BN_CLICKED(IDC_EFM_FATURA_YAZDIR, OnFaturaYazdir)
    ON_BN_CLICKED(IDC_EFM_ICMAL_YAZDIR, OnIcmalYazdir)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CEldenFaturaManuel::CEldenFaturaManuel(CWnd* pParent, const CSessionContext* session)
    : CFDialog(IDD, pParent), m_pSession(session) {}

CEldenFaturaManuel::~CEldenFaturaManuel() = default;

void CEldenFaturaManuel::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EFM_MUDURLUK, m_Mudurluk);
    DDX_Control(pDX, IDC_EFM_TEVKIFAT, m_Tevkifat);
    DDX_Control(pDX, IDC_EFM_BIRIM_FIYAT, m_BirimFiyat);
    DDX_Control(pDX, IDC_EFM_TOPLAM_FIYAT, m_ToplamFiyat);
    DDX_Control(pDX, IDC_EFM_GENEL_TOPLAM, m_GenelToplam);
    DDX_Control(pDX, IDC_EFM_LISTE, m_List);
    // The date is the only value exchanged with a member; the texts are read from their controls
    // when needed. Handlers that store m_Tarih therefore call UpdateData(TRUE) first.
    DDX_DateTimeCtrl(pDX, IDC_EFM_TARIH, m_Tarih);
}

CString CEldenFaturaManuel::Text(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

BOOL CEldenFaturaManuel::OnInitDialog() {
    // the workstation's clock
    m_Tarih = COleDateTime::GetCurrentTime();
    // The first data exchange happens in here. It shows m_Tarih, so the date is set before, and it
    // attaches the controls, so combos, list and amounts are filled after.
    CFDialog::OnInitDialog();
    m_Mudurluk.FillFromSql(&m_Ado, "SELECT ID, ADI FROM MUDURLUK (NOLOCK) ORDER BY ID", TRUE);
    m_Mudurluk.SetCurSel(m_Mudurluk.GetCount() > 0 ? 0 : -1);
    m_Tevkifat.FillFromSql(&m_Ado, "SELECT ID, ADI FROM FATURA_KDV_TEVKIFATI (NOLOCK) ORDER BY ID", TRUE);
    // No withholding is chosen at first; without a selection both the header and RecalcInvoice use
    // kind 0.
    m_Tevkifat.SetCurSel(-1);
    for (int i = 0; i < (int)(sizeof kManuelColumns / sizeof *kManuelColumns); ++i) {
        const ManuelColumn& c = kManuelColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
    SetDlgItemText(IDC_EFM_KULLANICI, m_pSession ? m_pSession->UserName : CString());
    SetDlgItemText(IDC_EFM_MIKTAR, "1");
    m_BirimFiyat.SetCurrency(COleCurrency(0, 0));
    m_ToplamFiyat.SetCurrency(COleCurrency(0, 0));
    m_GenelToplam.SetCurrency(COleCurrency(0, 0));
    return TRUE;
}

// "18,5" gives 18 and "%18" gives 0. A leading blank would also give 0, which is why RecalcInvoice
// trims the text before the call.
int CEldenFaturaManuel::RateOfText(const CString& text) { return ManuelLeadingNumber(text); }

// A minus is not a digit, so "-2" counts as 0, while "3 x" counts as 3.
int CEldenFaturaManuel::Quantity() const {
    CString text = Text(IDC_EFM_MIKTAR);
    text.Trim();
    return ManuelLeadingNumber(text);
}

void CEldenFaturaManuel::ShowInvoice() {
    CString number;
    if (m_nFaturaId > 0) number.Format("%d", m_nFaturaId);
    SetDlgItemText(IDC_EFM_FATURA_NO, number);
}

void CEldenFaturaManuel::FillList() {
    m_List.DeleteAllItems();
    // The list is already empty at this point, so an invoice not yet saved shows no lines.
    if (m_nFaturaId < 1) return;
    CString sql;
    sql.Format(kManuelLines, m_nFaturaId);
    m_List.Refresh(sql, &m_Ado, TRUE);
}

// --- the header

void CEldenFaturaManuel::OnKurumSec() {
    CKurum kurum;
    if (kurum.Search()) {
        m_nKurumId = kurum.KURUM_ID;
        SetDlgItemText(IDC_EFM_KURUM, kurum.KURUM_ADI);
    } else {
        // A search ended without a choice also drops the institution picked before, so the invoice
        // then needs a typed name.
        m_nKurumId = 0;
        SetDlgItemText(IDC_EFM_KURUM, "");
    }
}

void CEldenFaturaManuel::OnFaturaKaydet() {
    if (!UpdateData(TRUE)) return;
    // The name is stored exactly as typed; the trimmed copy only serves to refuse one made of
    // blanks.
    CString name = Text(IDC_EFM_SAHIS), trimmed = name;
    trimmed.Trim();
    if (m_nKurumId < 1 && trimmed.IsEmpty()) {
        AfxMessageBox("Kurum seçiniz veya Şahis Adını Giriniz");
        return;
    }
    const int office = m_Mudurluk.GetCurSel() >= 0 ? m_Mudurluk.GetSelectedId() : 0;
    if (office < 1) {
        AfxMessageBox("Müdürlük Belirtiniz");
        return;
    }
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    const COleCurrency zero(0, 0);
    // An institution takes precedence over a typed name: its id is stored with type 'K', otherwise
    // 0 with 'H'.
    exec.SetValue("CARI_MUSTERI_ID", m_nKurumId > 0 ? m_nKurumId : 0);
    exec.SetValue("CARI_MUSTERI_TIP", m_nKurumId > 0 ? "K" : "H");
    exec.SetValue("CARI_MUSTERI_ADI", name);
    exec.SetValue("TARIH", m_Tarih);
    // The zeros are placeholders within the transaction; RecalcInvoice below replaces them with
    // the totals of the lines, which matters when a header that already has lines is saved again.
    exec.SetValue("FAT_TUTAR", zero);
    exec.SetValue("FAT_KDV", zero);
    exec.SetValue("FAT_KDV_TEVKIFATI", zero);
    exec.SetValue("FAT_GENEL_TOPLAM", zero);
    exec.SetValue("USERNAME", m_pSession ? m_pSession->UserName : CString());
    exec.SetValue("BALYA_ID", 0);
    exec.SetValue("ELDEN_FATURA", "E");
    exec.SetValue("MUDURLUK_ID", office);
    exec.SetValue("KDV_TEVKIFATI_ID", m_Tevkifat.GetCurSel() >= 0 ? m_Tevkifat.GetSelectedId() : 0);
    int id = m_nFaturaId;
    // The first save inserts the header and receives its id; later saves update that same row, so
    // changing the institution, date or office creates no second invoice.
    if (m_nFaturaId > 0) {
        exec.SetWhere("FATURA_ID", m_nFaturaId);
        if (!exec.ExecuteUpdate("FATURA")) return;
    } else if (!exec.ExecuteAddNew("FATURA", &id) || id < 1) {
        exec.RollbackIfOpen();
        return;
    }
    const int before = m_nFaturaId;
    // Set before the commit because RecalcInvoice works on this member and would return TRUE
    // without doing anything at 0. If a first save fails, the member goes back to 0 and the next
    // attempt inserts again.
    m_nFaturaId = id;
    // the header and its totals together: never a header with totals of 0 left over lines
    if (!RecalcInvoice() || !exec.CommitTrans()) {
        exec.RollbackIfOpen();
        m_nFaturaId = before;
        return;
    }
    ShowInvoice();
    FillList();
}

BOOL CEldenFaturaManuel::RecalcInvoice() {
    if (m_nFaturaId < 1) return TRUE;
    CString sql;
    sql.Format("SELECT NET = SUM(TUTAR) FROM FATURA_ITEM (NOLOCK) WHERE FATURA_ID = %d", m_nFaturaId);
    m_Ado.SetSQL(sql);
    // Callers hold a transaction open on this connection, so the sum includes lines they have just
    // inserted and leaves out those just deleted.
    if (!m_Ado.RefreshKeepingTransaction()) return FALSE;
    COleCurrency net(0, 0);
    // SUM over no lines gives NULL, which leaves the net at 0.
    if (m_Ado.RowCount() > 0 && !m_Ado.IsFieldNull("NET")) m_Ado.GetValue("NET", net);
    CString rateText = Text(IDC_EFM_KDV);
    rateText.Trim();
    int rate = RateOfText(rateText);
    long long product = 0;
    // a rate so large that the VAT would not fit an amount counts as none
    if (__builtin_mul_overflow(net.m_cur.int64, (long long)rate, &product)) rate = 0;
    const int kind = m_Tevkifat.GetCurSel() >= 0 ? m_Tevkifat.GetSelectedId() : 0;
    COleCurrency share;
    const COleCurrency* withheld = nullptr;
    if (!ReadWithholdingShare(m_Ado, kind, rate, share, withheld)) return FALSE;
    // the one totals helper: the stored grand total is net + VAT - withholding as shown
    const InvoiceTotals t = ComputeInvoiceTotals(net, rate, withheld);
    m_GenelToplam.SetCurrency(t.grand);
    CExecSql exec(&m_Ado);
    exec.SetValue("FAT_TUTAR", t.net);
    exec.SetValue("KDV_ORANI", rate);
    exec.SetValue("FAT_KDV", t.vat);
    exec.SetValue("FAT_KDV_TEVKIFATI", t.withholding);
    exec.SetValue("FAT_GENEL_TOPLAM", t.grand);
    exec.SetWhere("FATURA_ID", m_nFaturaId);
    return exec.ExecuteUpdate("FATURA");
}

// --- the lines

void CEldenFaturaManuel::OnHizmetSec() {
    CHizmet hizmet(&m_Ado);
    // Leaving the search without a choice keeps the service and price chosen before.
    if (!hizmet.SelectService()) return;
    m_nHizmetId = hizmet.HIZMET_ID;
    SetDlgItemText(IDC_EFM_HIZMET, hizmet.ADI);
    CString sql;
    sql.Format("SELECT FIYATI FROM HIZMETLER (NOLOCK) WHERE KOD_ID = %d", m_nHizmetId);
    m_Ado.SetSQL(sql);
    COleCurrency price(0, 0);
    // A missing or NULL price leaves 0, and the user can type one over it.
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0 && !m_Ado.IsFieldNull("FIYATI")) m_Ado.GetValue("FIYATI", price);
    m_BirimFiyat.SetCurrency(price);
    OnChangeAmount();
}

void CEldenFaturaManuel::OnChangeAmount() {
    // The edit notifications can arrive before the data exchange has attached the total's control;
    // there is nothing to show it in until then.
    if (!m_ToplamFiyat.GetSafeHwnd()) return;
    // currency times the count, exactly; a product that does not fit shows 0
    const COleCurrency price = m_BirimFiyat.GetCurrency();
    // Multiplied as whole ten-thousandths, without floating point: 12.50 is 125,000, times 3 gives
    // 375,000, which is 37.50.
    long long product = 0;
    COleCurrency total(0, 0);
    if (price.m_status == COleCurrency::valid &&
        !__builtin_mul_overflow(price.m_cur.int64, (long long)Quantity(), &product))
        total.m_cur.int64 = product;
    m_ToplamFiyat.SetCurrency(total);
}

// Decides which HASTA_DIGER row the next line belongs to and leaves its id in m_nFormId. Empty
// fields keep the current person, or 0 if there is none yet; fields equal to the stored current
// person reuse that row; anything else inserts a new one. Several lines entered in a row for the
// same person thus share one record, but an earlier person typed again after another gets a new
// one.
BOOL CEldenFaturaManuel::TakePerson() {
    const CString adi = Text(IDC_EFM_ADI), soyadi = Text(IDC_EFM_SOYADI), protokol = Text(IDC_EFM_PROTOKOL_NO);
    // no person typed: the line goes to the current person as it stands
    if (adi.IsEmpty() && soyadi.IsEmpty() && protokol.IsEmpty()) return TRUE;
    if (m_nFormId > 0) {
        CString sql;
        sql.Format("SELECT ADI, SOYADI, PROTOKOLNO FROM HASTA_DIGER (NOLOCK) WHERE FORM_ID = %d", m_nFormId);
        m_Ado.SetSQL(sql);
        // The query runs inside the transaction of OnHizmetKaydet, which has to stay open for the
        // line and totals that follow.
        if (!m_Ado.RefreshKeepingTransaction()) return FALSE;
        if (m_Ado.RowCount() > 0) {
            CString a, s, p;
            m_Ado.GetValue("ADI", a);
            m_Ado.GetValue("SOYADI", s);
            m_Ado.GetValue("PROTOKOLNO", p);
            // exactly as typed: the database's comparison would ignore case and trailing blanks
            if (a == adi && s == soyadi && p == protokol) return TRUE;
        }
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("ADI", adi);
    exec.SetValue("SOYADI", soyadi);
    exec.SetValue("SICILNO", protokol);
    exec.SetValue("PROTOKOLNO", protokol);
    exec.SetValue("TARIH", m_Tarih);
    int formId = 0;
    if (!exec.ExecuteAddNew("HASTA_DIGER", &formId) || formId < 1) return FALSE;
    // Set while the insert is still uncommitted, because the line needs the id; OnHizmetKaydet
    // restores the former value if a later step fails.
    m_nFormId = formId;
    return TRUE;
}

void CEldenFaturaManuel::OnHizmetKaydet() {
    if (m_nFaturaId < 1) {
        AfxMessageBox(kManuelSaveFirst);
        return;
    }
    if (m_nHizmetId < 1) {
        AfxMessageBox("Lütfen Hizmet Seçiniz");
        return;
    }
    if (!UpdateData(TRUE)) return;
    // Remembered for a failure: after a rollback m_nFormId would otherwise name a person whose row
    // no longer exists, and the next line would be attached to it.
    const int person = m_nFormId;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    // the person, the line and the totals stand or fall together
    auto fail = [&]() {
        exec.RollbackIfOpen();
        m_nFormId = person;
    };
    // Comes before the line's values, since FORM_ID is only known once the person has been found
    // or inserted.
    if (!TakePerson()) return fail();
    exec.SetValue("FATURA_ID", m_nFaturaId);
    exec.SetValue("BIRIM_KOD", "000");
    exec.SetValue("FORM_ID", m_nFormId);
    exec.SetValue("ITEM_ID", 0);
    exec.SetValue("HIZMET_ID", m_nHizmetId);
    exec.SetValue("SERVIS_ID", 0);
    exec.SetValue("ISTEYEN_DOKTOR_ID", 0);
    exec.SetValue("UYGULAYAN_DOKTOR_ID", 0);
    exec.SetValue("TARIH", m_Tarih);
    // TUTAR holds the amount of the whole line, not the unit price, and is rounded only after
    // multiplying: 1.3333 times 2 is 2.6666, stored as 2.67. RecalcInvoice then sums amounts
    // already rounded.
    exec.SetValue("TUTAR", RoundCurrencyToKurus(m_ToplamFiyat.GetCurrency()));
    exec.SetValue("MIKTAR", Quantity());
    if (!exec.ExecuteInsert("FATURA_ITEM")) return fail();
    // Must follow the insert, as the net is summed from the stored lines.
    if (!RecalcInvoice()) return fail();
    if (!exec.CommitTrans()) return fail();
    // Read from the database instead of adding a row by hand, so the new line carries the ID that
    // OnIslemSil deletes by.
    FillList();
}

void CEldenFaturaManuel::OnIslemSil() {
    if (m_nFaturaId < 1) {
        AfxMessageBox(kManuelSaveFirst);
        return;
    }
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    int id = 0;
    m_List.GetItemValue(row, 0, id);
    if (AfxMessageBox("Silmek İstediğinizden Emin misiniz?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    CString sql;
    sql.Format("DELETE FROM FATURA_ITEM WHERE FATURA_ID = %d AND ID = %d", m_nFaturaId, id);
    if (!exec.Execute(sql)) return;
    if (!RecalcInvoice()) {
        exec.RollbackIfOpen();
        return;
    }
    if (!exec.CommitTrans()) return;
    // Removed only after the commit; on an earlier return the list still shows the line.
    m_List.DeleteItem(row);
}

// Removes the invoice from the database instead of marking it: first its lines, then its header,
// in one transaction. Persons entered in HASTA_DIGER stay. The dialog closes afterwards because
// m_nFaturaId would name a deleted invoice.
void CEldenFaturaManuel::OnFaturaIptal() {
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
    AfxMessageBox("Fatura İptal Edildi");
    EndDialog(IDOK);
}

// --- the prints

void CEldenFaturaManuel::Print(const char* action) {
    if (m_nFaturaId < 1) return;
    CFaturaKesBilgi request;
    request.FATURA_ID = m_nFaturaId;
    request.CARI_MUSTERI_TIP = 'K';
    request.BALYA_ID = 0;
    request.ISLEM = action;
    CFaturaDlg dlg(this, m_pSession);
    // The dialog gets a pointer to the local request, which is valid because DoModal returns
    // before the request goes out of scope.
    dlg.m_pBilgi = &request;
    dlg.m_nFaturaNo = m_nFaturaId;
    dlg.DoModal();
}

// Both prints take the same path and differ only in the ISLEM word handed to the invoice dialog.
void CEldenFaturaManuel::OnFaturaYazdir() { Print("YAZDIR"); }

void CEldenFaturaManuel::OnIcmalYazdir() { Print("ICMALYAZDIR"); }

void CEldenFaturaManuel::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_EFM_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
