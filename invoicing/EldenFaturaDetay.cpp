/*
 * Lets the user add and delete service lines for one person of the owner's invoice, keeping no
 * invoice data of its own. A typed code is looked up into m_nHizmetId, which closing with OK
 * passes to the owner's AddService with the quantity. Routine services and deletions run in a
 * transaction on the owner's connection, so the owner's calls made meanwhile belong to it. The
 * list mirrors the database: it is read again after routine additions, and rows leave it only once
 * their deletion is committed.
 */
#include "invoicing/EldenFaturaDetay.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "data/WindowHelpers.h"
#include "invoicing/FaturaElden.h"
#include "invoicing/InvoicingSettings.h"
#include "platform/base/Atoi.h"
#include <vector>

namespace {
struct LineColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// ID, the line itself, is what "Satır Sil" deletes by: two lines of one
// service share their ITEM_ID.
const LineColumn kLineColumnsOfPerson[] = {
    {"ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ITEM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"HIZMET_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"KOD_TEXT", "Kodu", LVCFMT_LEFT, 80, VT_BSTR},
    {"ADI", "Adı", LVCFMT_LEFT, 250, VT_BSTR},
    {"MIKTAR", "Miktar", LVCFMT_RIGHT, 70, VT_I4},
    {"TUTAR", "Tutar", LVCFMT_RIGHT, 100, VT_CY},
};
// Position of ID in the table above; OnInitDialog adds the columns in table order, so moving that
// entry means changing this index too.
enum { kLineColId };

// A quantity typed as a whole number, a minus allowed; anything else is 0.
int TypedQuantity(CString text) {
    text.Trim();
    // Only the part behind a minus is tested, but the signed text is converted: " -3 " gives -3,
    // while "2,5" fails the test and gives 0.
    const CString digits = text.Left(1) == "-" ? text.Mid(1) : text;
    return IsDigits(digits) ? SaturatingAtoi(text) : 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(CEldenFaturaDetay, CFDialog)
    ON_EN_CHANGE(IDC_EFD_HIZMET_KODU, OnChangeHizmetKodu)
    ON_BN_CLICKED(IDC_EFD_RUTIN_EKLE, OnRutinEkle)
    ON_BN_CLICKED(IDC_EFD_SATIR_SIL, OnSatirSil)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CEldenFaturaDetay::CEldenFaturaDetay(CFaturaElden* owner) : CFDialog(IDD, owner), m_pOwner(owner) {}

void CEldenFaturaDetay::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EFD_LISTE, m_List);
}

BOOL CEldenFaturaDetay::OnInitDialog() {
    CFDialog::OnInitDialog();
    for (int i = 0; i < (int)(sizeof kLineColumnsOfPerson / sizeof *kLineColumnsOfPerson); ++i) {
        const LineColumn& c = kLineColumnsOfPerson[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
    SetDlgItemText(IDC_EFD_MIKTAR, "1");
    ListLines();
    return TRUE;
}

void CEldenFaturaDetay::ListLines() {
    CString sql;
    // The inner join leaves out a line whose service is not in HIZMETLER. Invoice, person and
    // BIRIM_KOD '000' are the same limits that OnSatirSil deletes by.
    sql.Format("SELECT I.ID, I.ITEM_ID, I.HIZMET_ID, H.KOD_TEXT, H.ADI, I.MIKTAR, I.TUTAR "
               "FROM FATURA_ITEM I (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
               "WHERE I.FATURA_ID = %d AND I.FORM_ID = %d AND I.BIRIM_KOD = '000' ORDER BY I.ID",
               m_pOwner->m_nFaturaId, m_pOwner->m_nFormId);
    m_List.Refresh(sql, &m_pOwner->m_Ado, TRUE);
}

void CEldenFaturaDetay::OnChangeHizmetKodu() {
    CString code;
    GetDlgItemText(IDC_EFD_HIZMET_KODU, code);
    // Cleared before the lookup, so that a code changed to an unknown one cannot leave the
    // previous service for OnOK to add.
    m_nHizmetId = 0;
    CString name;
    // Codes of up to five characters are not looked up; they just empty the shown name.
    if (code.GetLength() > 5) {
        CAdoCtrl& query = m_pOwner->m_Ado;
        query.SetSQL("SELECT KOD_ID, ADI FROM HIZMETLER (NOLOCK) WHERE IPTAL_FLG = 'H' AND KOD_TEXT = " +
                     SqlText(code));
        if (query.Refresh() && query.RowCount() > 0) {
            query.GetValue("KOD_ID", m_nHizmetId);
            query.GetValue("ADI", name);
        }
    }
    SetDlgItemText(IDC_EFD_HIZMET_ADI, name);
    if (m_nHizmetId > 0) FocusAndSelectAll(this, IDC_EFD_MIKTAR);
}

void CEldenFaturaDetay::OnOK() {
    if (m_nHizmetId > 0) {
        // what was found and counted is kept, not dropped as the dialog closes
        CString quantity;
        GetDlgItemText(IDC_EFD_MIKTAR, quantity);
        // A failed addition keeps the dialog open with the input still in it.
        if (!m_pOwner->AddService(m_nHizmetId, TypedQuantity(quantity))) return;
    }
    EndDialog(IDOK);
}

void CEldenFaturaDetay::OnRutinEkle() {
    // all of the routine services or none of them
    CExecSql exec(&m_pOwner->m_Ado);
    if (!exec.BeginTrans()) return;
    for (int id : mexor_invoicing::SettingIds(mexor_invoicing::kEldenFaturaRutinHizmetler)) {
        if (!m_pOwner->AddService(id, 1)) {
            exec.RollbackIfOpen();
            // Read again after the rollback, so the list shows what the database holds and none of
            // the services undone.
            ListLines();
            return;
        }
    }
    exec.CommitTrans();
    ListLines();
}

void CEldenFaturaDetay::OnSatirSil() {
    std::vector<int> rows;
    for (int row = m_List.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_List.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    if (rows.empty()) return;
    CExecSql exec(&m_pOwner->m_Ado);
    if (!exec.BeginTrans()) return;
    for (int row : rows) {
        int id = 0;
        m_List.GetItemValue(row, kLineColId, id);
        CString sql;
        sql.Format("DELETE FROM FATURA_ITEM WHERE ID = %d AND FATURA_ID = %d AND FORM_ID = %d AND BIRIM_KOD = '000'", id,
                   m_pOwner->m_nFaturaId, m_pOwner->m_nFormId);
        if (!exec.Execute(sql)) return;
    }
    // The totals are computed after the deletions and before the commit, so lines and totals
    // change together or not at all.
    if (!m_pOwner->RecalcInvoice()) {
        exec.RollbackIfOpen();
        return;
    }
    if (!exec.CommitTrans()) return;
    // From the last row to the first, because deleting a row moves up those below it: with rows 1
    // and 3 chosen, deleting 1 first would turn 3 into 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_List.DeleteItem(*it);
}

BOOL CEldenFaturaDetay::PreTranslateMessage(MSG* pMsg) {
    // F2 acts as the routine services button and goes no further once handled.
    if (HandleKeyAsCommand(this, pMsg, VK_F2, IDC_EFD_RUTIN_EKLE)) return TRUE;
    return CFDialog::PreTranslateMessage(pMsg);
}

// Windows sends the drawing request of an owner-drawn control to its parent, so the dialog has to
// hand the list's own requests on to it.
void CEldenFaturaDetay::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_EFD_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
