/*
 * Reads one invoice with a single grouped query, shows the result in a list and prints that list.
 * All the reading is done once in OnInitDialog, so the invoice id has to be set before the dialog
 * runs, while the title is not used until OnOK prints. The dialog writes nothing to the database.
 */
#include "invoicing/FaturaDoktorDetay.h"
#include "data/SqlLiteral.h"

namespace {
// Used as column positions when the columns are added and when cells are read or emptied, so the
// order here is the order on screen.
enum DoktorDetayColumn { kDdKurum, kDdKod, kDdAdi, kDdMiktar, kDdBirimFiyat, kDdTutar };

// Only the lines of a valid invoice that match a patient file; a group whose
// quantities add up to 0 has no unit price.
const char kDetaySql[] =
    "SELECT KURUM = ISNULL(AK.ANA_KURUM_ADI, 'SGK'), H.KOD_TEXT, H.ADI, MIKTAR = SUM(FI.MIKTAR), "
    "BIRIMFIYAT = CASE WHEN ISNULL(SUM(FI.MIKTAR), 0) = 0 THEN NULL ELSE SUM(FI.TUTAR) / SUM(FI.MIKTAR) END, "
    "TUTAR = SUM(FI.TUTAR) "
    "FROM FATURA_ITEM FI (NOLOCK) "
    "INNER JOIN FATURA F (NOLOCK) ON F.FATURA_ID = FI.FATURA_ID AND F.IPTAL_FLG = 'H' "
    "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = FI.FORM_ID AND HF.BIRIM_KOD = FI.BIRIM_KOD "
    "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = HF.BIRIM_KOD "
    "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = FI.HIZMET_ID "
    "LEFT OUTER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = HF.KURUM_ID "
    "LEFT OUTER JOIN ANLASMALI_ANA_KURUM AK (NOLOCK) ON AK.ANA_KURUM_ID = K.ANA_KURUM_ID "
    "WHERE FI.FATURA_ID = %s "
    "GROUP BY AK.ANA_KURUM_ADI, FI.HIZMET_ID, H.KOD_TEXT, H.ADI "
    "ORDER BY AK.ANA_KURUM_ADI, H.KOD_TEXT";
}  // namespace

BEGIN_MESSAGE_MAP(CFaturaDoktorDetay, CFDialog)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFaturaDoktorDetay::CFaturaDoktorDetay(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CFaturaDoktorDetay::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FDD_LISTE, m_List);
}

// The columns come first, since the query's fields are matched to them by name, then the rows,
// then the empty prices, and last the totals row.
BOOL CFaturaDoktorDetay::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_List.AddColumn(kDdKurum, "KURUM", "Kurum", LVCFMT_LEFT, 100, VT_BSTR, 0, 0);
    m_List.AddColumn(kDdKod, "KOD_TEXT", "Kod", LVCFMT_LEFT, 100, VT_BSTR, 0, 0);
    m_List.AddColumn(kDdAdi, "ADI", "Adı", LVCFMT_LEFT, 150, VT_BSTR, 0, 0);
    m_List.AddColumn(kDdMiktar, "MIKTAR", "Miktar", LVCFMT_RIGHT, 80, VT_I4, 0, 0);
    m_List.AddColumn(kDdBirimFiyat, "BIRIMFIYAT", "Birim Fiyat", LVCFMT_RIGHT, 100, VT_CY, 0, 0);
    m_List.AddColumn(kDdTutar, "TUTAR", "Toplam", LVCFMT_RIGHT, 100, VT_CY, 0, 0);
    CString sql;
    sql.Format(kDetaySql, SqlInt(m_nFaturaId).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        int quantity = 0;
        m_List.GetItemValue(row, kDdMiktar, quantity);
        // no quantity, no unit price: the cell is left empty, not 0,00
        if (quantity == 0) m_List.SetItemText(row, kDdBirimFiyat, "");
    }
    m_List.RecalcTotals(FALSE);
    return TRUE;
}

// Prints, then closes the dialog itself without calling the base OnOK.
void CFaturaDoktorDetay::OnOK() {
    m_List.m_strPrintTitle1 = m_strTitle;
    // the title heads the page: the list's own date and user lines give way to it
    m_List.m_PrintHeadings.RemoveAll();
    if (!m_strTitle.IsEmpty()) m_List.m_PrintHeadings.Add(m_strTitle);
    m_List.Print();
    EndDialog(IDOK);
}

// Windows sends the draw request of an owner-drawn list to its parent, so it is handed on to the
// list here.
void CFaturaDoktorDetay::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_LISTVIEW) {
        m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
