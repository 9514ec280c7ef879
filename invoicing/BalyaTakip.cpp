/*
 * Runs a dialog that lists bundles by filter and lets the user invoice, print or delete the
 * selected ones. OnGoster turns the filters into conditions behind one fixed query and loads the
 * list. The other handlers read bundle and invoice numbers back from the list's cells, so they act
 * on what was last shown. Invoicing and printing go through a request record passed to
 * CFnkDll::FaturaKes, while deletion runs its own transaction and checks the bundle's state again
 * in the database.
 */
#include "invoicing/BalyaTakip.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/FaturaKesBilgi.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "invoicing/FaturaTarih.h"
#include "registration/Forms.h"

namespace {
// The list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct TakipColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// The order here fixes each column's index, because OnInitDialog adds them by position.
// PERSONEL_ID has width 0: it is there for CustomerKind to read, not for the user.
const TakipColumn kTakipColumns[] = {
    {"BALYA_ID", "Balya No", LVCFMT_LEFT, 80, VT_I4},
    {"KURUM_ADI", "Müşteri", LVCFMT_LEFT, 215, VT_BSTR},
    {"FATURA_ID", "Fatua No", LVCFMT_RIGHT, 80, VT_I4},
    {"TARIH", "Tarih", LVCFMT_RIGHT, 80, VT_DATE},
    {"FORM_SAY", "Form Sayısı", LVCFMT_RIGHT, 100, VT_I4},
    {"MAX_FORM", "Max Form Sayısı", LVCFMT_RIGHT, 100, VT_I4},
    {"USERNAME", "Kullanıcı", LVCFMT_LEFT, 120, VT_BSTR},
    {"PERSONEL_ID", "", LVCFMT_LEFT, 0, VT_I4},
};
// Must stay in step with kTakipColumns. A column inserted there without its entry here makes
// GetItemValue read the neighbouring cell, for example an institution name instead of an invoice
// number.
enum TakipColumnIndex { kTkBalyaId, kTkKurumAdi, kTkFaturaId, kTkTarih, kTkFormSay, kTkMaxForm, kTkUsername, kTkPersonelId };

// The customer is the doctor of a doctor's bundle, else the bundle's institution.
const char kTakipSql[] =
    "SELECT B.BALYA_ID, KURUM_ADI = CASE WHEN ISNULL(B.PERSONEL_ID, 0) > 0 THEN P.ADI + ' ' + P.SOYADI "
    "ELSE K.KURUM_ADI END, B.FATURA_ID, B.TARIH, B.FORM_SAY, B.MAX_FORM, B.USERNAME, B.PERSONEL_ID "
    "FROM BALYA B (NOLOCK) "
    "LEFT OUTER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = B.KURUM_ID "
    "LEFT OUTER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = B.PERSONEL_ID "
    "WHERE 1 = 1 ";

const char kNoInvoice[] = "Faturası Kesilmemiş";
const char kInvoiced[] = "Faturası Kesilmiş";
}  // namespace

BEGIN_MESSAGE_MAP(CBalyaTakip, CDialog)
    ON_BN_CLICKED(IDC_BTK_GOSTER, OnGoster)
    ON_BN_CLICKED(IDC_BTK_FATURA_OLUSTUR, OnFaturaOlustur)
    ON_BN_CLICKED(IDC_BTK_FATURA_YAZDIR, OnFaturaYazdir)
    ON_BN_CLICKED(IDC_BTK_ICMAL_YAZDIR, OnIcmalYazdir)
    ON_BN_CLICKED(IDC_BTK_FATURA_DETAY, OnFaturaDetay)
    ON_BN_CLICKED(IDC_BTK_BALYA_SIL, OnBalyaSil)
    ON_BN_CLICKED(IDC_BTK_TARIH_KONTROL, OnTarihKontrol)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CBalyaTakip::CBalyaTakip(CWnd* pParent) : CDialog(IDD, pParent) {}

void CBalyaTakip::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTK_LISTE, m_List);
    DDX_Control(pDX, IDC_BTK_ANA_KURUM, m_AnaKurum);
    DDX_Control(pDX, IDC_BTK_KULLANICI, m_Kullanici);
    DDX_Text(pDX, IDC_BTK_BALYA_NO, m_nBalyaNo);
    DDX_Check(pDX, IDC_BTK_FATURALI, m_bFaturali);
    DDX_Check(pDX, IDC_BTK_FATURASIZ, m_bFaturasiz);
    DDX_Check(pDX, IDC_BTK_EKSIK, m_bEksik);
    DDX_Check(pDX, IDC_BTK_BITMIS, m_bBitmis);
    DDX_Check(pDX, IDC_BTK_TARIH_KONTROL, m_bTarihKontrol);
    DDX_DateTimeCtrl(pDX, IDC_BTK_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_BTK_TARIH2, m_Tarih2);
}

BOOL CBalyaTakip::OnInitDialog() {
    // the current month of the server's clock
    const COleDateTime now = CDllVelkor::GetCurrentDateTime();
    // The dates are set before the base call, whose data exchange writes them to the pickers. In a
    // February of 29 days the period runs from the 1st to the 29th.
    m_Tarih1.SetDate(now.GetYear(), now.GetMonth(), 1);
    m_Tarih2.SetDate(now.GetYear(), now.GetMonth(), DaysInMonth(now));
    CDialog::OnInitDialog();
    // The columns can only be added after the base call, since DDX_Control attaches m_List to its
    // window there.
    for (int i = 0; i < (int)(sizeof kTakipColumns / sizeof *kTakipColumns); ++i) {
        const TakipColumn& c = kTakipColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
    m_AnaKurum.FillLookupSet(&m_Ado, "ANAKURUM");
    // No selection means no condition in OnGoster, so the screen opens unfiltered by main
    // institution, and likewise by user below.
    m_AnaKurum.SetCurSel(-1);
    m_Kullanici.FillLookupSet(&m_Ado, "USER");
    m_Kullanici.SetCurSel(-1);
    OnTarihKontrol();
    return TRUE;
}

// Enter runs the query instead of closing the dialog, because the base OnOK is not called.
void CBalyaTakip::OnOK() { OnGoster(); }

void CBalyaTakip::OnTarihKontrol() {
    // Reads the box itself, since m_bTarihKontrol only follows it at the next UpdateData(TRUE).
    const BOOL on = IsDlgButtonChecked(IDC_BTK_TARIH_KONTROL) == BST_CHECKED;
    GetDlgItem(IDC_BTK_TARIH1)->EnableWindow(on);
    GetDlgItem(IDC_BTK_TARIH2)->EnableWindow(on);
}

void CBalyaTakip::OnGoster() {
    if (!UpdateData(TRUE)) return;
    // The query ends in WHERE 1 = 1, so each filter can be appended with AND whether or not
    // another came before it.
    CString sql = kTakipSql;
    if (m_nBalyaNo > 0) sql += " AND B.BALYA_ID = " + SqlInt(m_nBalyaNo);
    // Both boxes ticked or both clear means no condition. With only m_bEksik set, a bundle of 30
    // files with a maximum of 50 is listed and one of 50 with 50 is not.
    if (m_bEksik != m_bBitmis)
        sql += m_bEksik ? " AND ISNULL(B.MAX_FORM, 0) > ISNULL(B.FORM_SAY, 0)"
                        : " AND ISNULL(B.MAX_FORM, 0) = ISNULL(B.FORM_SAY, 0)";
    if (m_bFaturali != m_bFaturasiz)
        sql += m_bFaturali ? " AND ISNULL(B.FATURA_ID, 0) > 0" : " AND ISNULL(B.FATURA_ID, 0) = 0";
    // the period's last day whole: up to the next day's start
    if (m_bTarihKontrol)
        sql += " AND B.TARIH >= " + SqlDayStart(m_Tarih1) + " AND B.TARIH < " +
               SqlDayStart(m_Tarih2 + COleDateTimeSpan(1, 0, 0, 0));
    if (m_Kullanici.GetCurSel() >= 0) sql += " AND B.USERNAME = " + SqlText(m_Kullanici.GetSelectedText());
    // The main institution comes from the outer-joined K, so this condition also drops bundles
    // that have no institution row.
    if (m_AnaKurum.GetCurSel() >= 0) sql += " AND K.ANA_KURUM_ID = " + SqlInt(m_AnaKurum.GetSelectedId());
    m_List.Refresh(sql, &m_Ado, TRUE);
}

// Gives 'P' for a bundle with a doctor and 'K' otherwise, by the same test that picks the
// customer's name in kTakipSql.
char CBalyaTakip::CustomerKind(int row) {
    int personel = 0;
    m_List.GetItemValue(row, kTkPersonelId, personel);
    return personel > 0 ? 'P' : 'K';
}

void CBalyaTakip::OnFaturaOlustur() {
    // Asked once, before the loop: every bundle selected gets the same date and MUDURLUK_ID.
    CFaturaTarih date(this);
    if (date.DoModal() != IDOK) return;
    for (int row; (row = m_List.GetSelectedItem()) >= 0;) {
        int bundle = 0, invoice = 0;
        m_List.GetItemValue(row, kTkBalyaId, bundle);
        m_List.GetItemValue(row, kTkFaturaId, invoice);
        if (invoice <= 0) {
            CFaturaKesBilgi request;
            request.FATURA_ID = 0;
            request.CARI_MUSTERI_TIP = CustomerKind(row);
            request.BALYA_ID = bundle;
            request.ISLEM = "KAYDET";
            request.MUDURLUK_ID = date.m_nMudurlukId;
            request.TARIH = date.m_Tarih;
            CFnkDll::FaturaKes(&request);
        }
        // Deselecting is what moves the loop on, so it must also happen for a row skipped because
        // it already has an invoice. Otherwise GetSelectedItem would keep returning that row.
        m_List.SetItemState(row, 0, LVIS_SELECTED);
    }
    // Reads the list again so that the rows show their current invoice numbers.
    OnGoster();
}

void CBalyaTakip::PrintSelected(const char* action) {
    for (int row; (row = m_List.GetSelectedItem()) >= 0;) {
        int invoice = 0;
        m_List.GetItemValue(row, kTkFaturaId, invoice);
        // Stops at the first row without an invoice. Rows before it have already been sent and
        // deselected; this one and those after it stay selected.
        if (invoice <= 0) {
            AfxMessageBox(kNoInvoice);
            return;
        }
        CFaturaKesBilgi request;
        request.FATURA_ID = invoice;
        request.CARI_MUSTERI_TIP = CustomerKind(row);
        request.ISLEM = action;
        CFnkDll::FaturaKes(&request);
        m_List.SetItemState(row, 0, LVIS_SELECTED);
    }
}

void CBalyaTakip::OnFaturaYazdir() { PrintSelected("YAZDIR"); }

void CBalyaTakip::OnIcmalYazdir() { PrintSelected("ICMALYAZDIR"); }

void CBalyaTakip::OnFaturaDetay() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    int invoice = 0;
    m_List.GetItemValue(row, kTkFaturaId, invoice);
    if (invoice <= 0) {
        AfxMessageBox(kNoInvoice);
        return;
    }
    CFaturaKesBilgi request;
    request.FATURA_ID = invoice;
    request.CARI_MUSTERI_TIP = CustomerKind(row);
    CFnkDll::FaturaKes(&request);
}

// TRUE tells OnBalyaSil that the bundle is gone and its row may be removed.
BOOL CBalyaTakip::DeleteBundle(int bundle) {
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    // Both statements take only a bundle still without invoice: another
    // workstation may have invoiced it since the list was read. Together
    // they leave no file out of a bundle that stays.
    CString sql;
    // Must run before the DELETE: its EXISTS needs the bundle's row, and without it the files
    // would keep the number of a deleted bundle.
    sql.Format("UPDATE HASTA_FORM SET BALYA_ID = 0 WHERE BALYA_ID = %d AND EXISTS (SELECT 1 FROM BALYA B "
               "WHERE B.BALYA_ID = %d AND ISNULL(B.FATURA_ID, 0) = 0)",
               bundle, bundle);
    if (!exec.Execute(sql)) return FALSE;
    sql.Format("DELETE FROM BALYA WHERE BALYA_ID = %d AND ISNULL(FATURA_ID, 0) = 0", bundle);
    if (!exec.Execute(sql)) return FALSE;
    // The count is that of the DELETE. One means the bundle was still there without an invoice;
    // zero means it was invoiced or deleted meanwhile, so the release of the files is undone and
    // the bundle read again to tell which.
    if (m_Ado.GetRecordsAffected() == 1) return exec.CommitTrans();
    exec.RollbackTrans();
    sql.Format("SELECT FATURA_ID = ISNULL(FATURA_ID, 0) FROM BALYA (NOLOCK) WHERE BALYA_ID = %d", bundle);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return FALSE;
    if (m_Ado.RowCount() < 1) {
        // deleted meanwhile: nothing left to do
        return TRUE;
    }
    AfxMessageBox(kInvoiced);
    return FALSE;
}

void CBalyaTakip::OnBalyaSil() {
    for (int row; (row = m_List.GetSelectedItem()) >= 0;) {
        int bundle = 0, invoice = 0;
        m_List.GetItemValue(row, kTkBalyaId, bundle);
        m_List.GetItemValue(row, kTkFaturaId, invoice);
        // Tests only the value the list holds; DeleteBundle repeats the test against the database.
        if (invoice > 0) {
            AfxMessageBox(kInvoiced);
            return;
        }
        if (!DeleteBundle(bundle)) return;
        // Removing the row also removes its selection, which lets the loop reach the next one.
        m_List.DeleteItem(row);
    }
}

void CBalyaTakip::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Owner-drawn list views are painted by m_List; other controls go to the base class.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_LISTVIEW) {
        m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

BOOL FormBalyaTakip(void*) {
    CBalyaTakip dlg;
    dlg.DoModal();
    return TRUE;
}
