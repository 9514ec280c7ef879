#include "FaturaSorgulama.h"
#include "data/FnkDll.h"
#include "data/SqlLiteral.h"
#include "platform/system/MessageBox.h"

namespace {
struct FaturaColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
const FaturaColumn kFaturaColumns[] = {
    {"SGK", "KURUM", LVCFMT_LEFT, 100, VT_BSTR},
    {"KOD_TEXT", "Kod", LVCFMT_LEFT, 100, VT_BSTR},
    {"ADI", "Adı", LVCFMT_LEFT, 150, VT_BSTR},
    {"MIKTAR", "Miktar", LVCFMT_RIGHT, 80, VT_I4},
    {"BIRIMFIYAT", "Birim Fiyat", LVCFMT_RIGHT, 100, VT_CY},
    {"TUTAR", "Toplam", LVCFMT_RIGHT, 100, VT_CY},
};

// The item a drop-down combo's text names, -1 when it names none (the user
// typed or emptied it); the combo is left selecting just that.
int FaturaComboChoice(CFComboBox& combo) {
    CString text;
    combo.GetWindowText(text);
    const int at = text.IsEmpty() ? -1 : combo.FindStringExact(-1, text);
    combo.SetCurSel(at);
    return at;
}
}  // namespace

BEGIN_MESSAGE_MAP(CFaturaSorgulama, CDialog)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFaturaSorgulama::CFaturaSorgulama(CWnd* pParent) : CDialog(IDD, pParent) {
    m_Tarih1 = m_Tarih2 = CFnkDll::GetCurrentDateTime();
}

void CFaturaSorgulama::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FS_MUDURLUK, m_cmbMudurluk);
    DDX_Control(pDX, IDC_FS_KURUM, m_cmbKurum);
    DDX_Control(pDX, IDC_FS_LIST, m_List);
    DDX_Control(pDX, IDC_FS_ILCE, m_cmbIlce);
    DDX_DateTimeCtrl(pDX, IDC_FS_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_FS_TARIH2, m_Tarih2);
}

BOOL CFaturaSorgulama::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const FaturaColumn& c : kFaturaColumns) m_List.AddColumn(c.field, c.heading, "", c.format, c.width, c.type, 0);
    m_cmbKurum.FillLookupSet(&m_Ado, "ANAKURUM");
    // the districts of the province of the site's general parameters
    int ilId = 0;
    m_Ado.SetSQL("SELECT TOP 1 IL_ID FROM PARAMETRELER (NOLOCK)");
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue("IL_ID", ilId);
    CString sql;
    sql.Format("SELECT ILCE_ID, ADI FROM ILCELER (NOLOCK) WHERE IL_ID = %d ORDER BY ADI", ilId);
    m_cmbIlce.FillFromSql(&m_Ado, sql);
    m_cmbMudurluk.FillFromSql(&m_Ado, "SELECT ID, ADI FROM MUDURLUK (NOLOCK) ORDER BY ID");
    return TRUE;
}

void CFaturaSorgulama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FS_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CFaturaSorgulama::OnOK() {
    // 1.
    UpdateData(TRUE);
    const int mudurlukId = m_cmbMudurluk.GetSelectedId();
    if (mudurlukId <= 0) {
        AfxMessageBox("Müdürlük Belirtiniz");
        return;
    }
    const int ilceId = FaturaComboChoice(m_cmbIlce) >= 0 ? m_cmbIlce.GetSelectedId() : 0;
    const int anaKurumId = FaturaComboChoice(m_cmbKurum) >= 0 ? m_cmbKurum.GetSelectedId() : 0;
    // 2. and 3. An item of quantity 0 has no unit price: NULLIF keeps its
    // division from failing the whole statement.
    CString sql;
    sql.Format("SELECT AK.ANA_KURUM_ADI AS SGK, HZ.KOD_TEXT, HZ.ADI, SUM(FI.MIKTAR) AS MIKTAR, "
               "SUM(FI.TUTAR) / NULLIF(SUM(FI.MIKTAR), 0) AS BIRIMFIYAT, SUM(FI.TUTAR) AS TUTAR "
               "FROM FATURA FA (NOLOCK) "
               "INNER JOIN FATURA_ITEM FI (NOLOCK) ON FI.FATURA_ID = FA.FATURA_ID "
               "INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = FI.HIZMET_ID "
               "INNER JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = FI.BIRIM_KOD "
               "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = FA.CARI_MUSTERI_ID "
               "INNER JOIN ANLASMALI_ANA_KURUM AK (NOLOCK) ON AK.ANA_KURUM_ID = K.ANA_KURUM_ID "
               "WHERE FA.IPTAL_FLG = 'H' AND FA.MUDURLUK_ID = %d AND FA.TARIH >= %s AND FA.TARIH <= %s",
               mudurlukId, SqlDayStart(m_Tarih1).GetString(), SqlDayEnd(m_Tarih2).GetString());
    if (ilceId > 0) sql += " AND SO.ILCE_ID = " + SqlInt(ilceId);
    if (anaKurumId > 0) sql += " AND AK.ANA_KURUM_ID = " + SqlInt(anaKurumId);
    // 4.
    sql += " GROUP BY AK.ANA_KURUM_ADI, HZ.KOD_TEXT, HZ.ADI, FI.TUTAR / NULLIF(FI.MIKTAR, 0)";
    // 5.
    m_List.Refresh(sql, &m_Ado, TRUE);
    m_List.m_strPrintTitle1 = m_cmbMudurluk.GetCurrentText();
    m_List.m_strPrintTitle2 = m_cmbIlce.GetCurrentText();
    // the headings are made from the captions at the next print
    m_List.m_PrintHeadings.RemoveAll();
    m_List.RecalcTotals(TRUE);
}
