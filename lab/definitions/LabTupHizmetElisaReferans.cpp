#include "LabTupHizmetElisaReferans.h"
#include "LabFields.h"
#include "LabSql.h"
#include "platform/base/Atoi.h"

using lab_sql::SetTyped;

namespace {
const char kElisaMinNotBelowMax[] = "Min değeri Max Değerinden Küçük Olmalı";
const char kElisaNoResult[] = "Sonuç Değerini Giriniz";
const char kElisaSelectRow[] = "Satır Seçiniz";
const char kElisaDeleteQuestion[] = "Satır Silmek İstediğinizden Emin misiniz";
}  // namespace

BEGIN_MESSAGE_MAP(CLabTupHizmetElisaReferans, CFDialog)
ON_BN_CLICKED(IDC_LER_SIL, OnSil)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabTupHizmetElisaReferans::CLabTupHizmetElisaReferans(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabTupHizmetElisaReferans::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LER_LISTE, m_List);
    DDX_Control(pDX, IDC_LER_MIN, m_Min);
    DDX_Control(pDX, IDC_LER_MAX, m_Max);
    DDX_Control(pDX, IDC_LER_MIN_DAHIL, m_cmbMinDahil);
    DDX_Control(pDX, IDC_LER_MAX_DAHIL, m_cmbMaxDahil);
}

BOOL CLabTupHizmetElisaReferans::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_Min.SetDecimals(2);
    m_Max.SetDecimals(2);
    m_cmbMinDahil.SelectByCode(CString("0"));
    m_cmbMaxDahil.SelectByCode(CString("0"));
    m_List.AddColumn(0, "ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(1, "FORMUL", "Formül", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_List.AddColumn(2, "SONUC", "Sonuç", LVCFMT_LEFT, 150, VT_BSTR, 0, 0);
    // in ID order, the order the result forms apply the rules in
    CString sql;
    sql.Format("SELECT ID, FORMUL = CONVERT(VARCHAR(10), MIN) + ' ' + CASE WHEN MIN_DAHIL = 1 THEN ' <=' ELSE ' <' "
               "END + '    Bulgu    ' + CASE WHEN MAX_DAHIL = 1 THEN ' <=' ELSE ' <' END + CONVERT(VARCHAR(10), MAX) "
               "+ ' ', SONUC FROM LAB_ELISA_POZITIF_NEGATIF (NOLOCK) WHERE HIZMET_ID = %s ORDER BY ID",
               SqlInt(m_nHizmetId).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

void CLabTupHizmetElisaReferans::OnOK() {
    // 1.
    const double min = m_Min.GetValue(), max = m_Max.GetValue();
    const CString result = lab_fields::Text(*this, IDC_LER_SONUC);
    // 2. (the bounds as the fields show them, two decimals)
    if (!(min < max)) {
        AfxMessageBox(kElisaMinNotBelowMax);
        return;
    }
    // 3.
    if (CString(result).Trim().IsEmpty()) {
        AfxMessageBox(kElisaNoResult);
        return;
    }
    // 4.
    CExecSql exec(&m_Ado);
    exec.SetValue("MAX", max);
    exec.SetValue("MIN", min);
    exec.SetValue("MIN_DAHIL", SaturatingAtoi(m_cmbMinDahil.GetSelectedCode()));
    exec.SetValue("MAX_DAHIL", SaturatingAtoi(m_cmbMaxDahil.GetSelectedCode()));
    SetTyped(exec, "SONUC", result);
    exec.SetValue("HIZMET_ID", m_nHizmetId);
    // 5.
    if (exec.ExecuteInsert("LAB_ELISA_POZITIF_NEGATIF")) m_List.Refresh();
}

void CLabTupHizmetElisaReferans::OnSil() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kElisaSelectRow);
        return;
    }
    if (AfxMessageBox(kElisaDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    CExecSql exec(&m_Ado);
    if (exec.Execute("DELETE FROM LAB_ELISA_POZITIF_NEGATIF WHERE ID = " + SqlInt(id))) m_List.DeleteItem(row);
}

void CLabTupHizmetElisaReferans::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LER_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
