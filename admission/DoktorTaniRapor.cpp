#include "DoktorTaniRapor.h"
#include "data/DllVelkor.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "data/TaniSec.h"
#include "platform/system/MessageBox.h"
#include "shell/MEXORApp.h"
#include <vector>

struct CDoktorTaniRapor::Column {
    const char* field;
    const char* heading;
    int width;
    int type;
    int format = LVCFMT_LEFT;
};

namespace {
// The lines counted: given, not cancelled, of the two examination services
// these statistics count, with their file.
const char kTaniRaporLines[] =
    " FROM HASTA_FORM_ITEM I (NOLOCK)"
    " INNER JOIN HASTA_FORM F (NOLOCK) ON F.FORM_ID = I.FORM_ID AND F.BIRIM_KOD = I.BIRIM_KOD";
const char kTaniRaporDoctor[] = " INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = I.UYGULAYAN_DOKTOR_ID";
const char kTaniRaporPatient[] = " INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = F.HASTA_ID";
}  // namespace

struct CDoktorTaniRapor::Report {
    int radio;
    const char* select;
    const char* joins;
    const char* groupBy;
    const char* orderBy;
    // the diagnosis row must be of the line's own unit
    bool sameUnit;
    std::vector<Column> columns;
};

namespace {
// In the order they run when checked.
const std::vector<CDoktorTaniRapor::Report>& TaniReports() {
    static const std::vector<CDoktorTaniRapor::Report> kReports = {
        {IDC_DTR_DOKTOR_BAZINDA, "SELECT P.ADI + ' ' + P.SOYADI AS PERSONEL, COUNT(*) AS ADET", kTaniRaporDoctor,
         " GROUP BY P.ADI + ' ' + P.SOYADI", " ORDER BY P.ADI + ' ' + P.SOYADI", false,
         {{"PERSONEL", "Doktor", 200, VT_BSTR}, {"ADET", "Hasta Sayısı", 100, VT_I4, LVCFMT_RIGHT}}},
        {IDC_DTR_HASTA_BAZINDA,
         "SELECT F.TARIH, P.ADI + ' ' + P.SOYADI AS DOKTOR, H.TC_NO, H.ADI + ' ' + H.SOYADI AS ADI, H.ADRES, H.TEL, "
         "H.BABA_ADI, H.DOGUM_TARIHI",
         " INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = F.HASTA_ID"
         " INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = I.UYGULAYAN_DOKTOR_ID",
         "", " ORDER BY F.TARIH", false,
         {{"TARIH", "Tarih", 80, VT_DATE},
          {"DOKTOR", "Doktoru", 100, VT_BSTR},
          {"TC_NO", "Tc", 100, VT_BSTR},
          {"ADI", "Hasta", 180, VT_BSTR},
          {"ADRES", "Adresi", 200, VT_BSTR},
          {"TEL", "Telefon", 80, VT_BSTR},
          {"BABA_ADI", "Baba Adı", 100, VT_BSTR},
          {"DOGUM_TARIHI", "Doğum Tarihi", 100, VT_DATE}}},
        {IDC_DTR_SO_BAZINDA, "SELECT SO.BIRIM_ADI, COUNT(*) AS ADET",
         " INNER JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = F.BIRIM_KOD", " GROUP BY SO.BIRIM_ADI",
         " ORDER BY SO.BIRIM_ADI", true,
         {{"BIRIM_ADI", "Sağlık Ocağı", 200, VT_BSTR}, {"ADET", "Hasta Sayısı", 100, VT_I4, LVCFMT_RIGHT}}},
        {IDC_DTR_YAS_CINSIYET,
         "SELECT DATEDIFF(YEAR, H.DOGUM_TARIHI, I.TARIH) AS YAS, "
         "CASE WHEN H.CINSIYET = 'E' THEN 'Erkek' ELSE 'Kadın' END AS CINSIYET, COUNT(*) AS SAYI",
         kTaniRaporPatient,
         " GROUP BY DATEDIFF(YEAR, H.DOGUM_TARIHI, I.TARIH), CASE WHEN H.CINSIYET = 'E' THEN 'Erkek' ELSE 'Kadın' END",
         " ORDER BY DATEDIFF(YEAR, H.DOGUM_TARIHI, I.TARIH), CASE WHEN H.CINSIYET = 'E' THEN 'Erkek' ELSE 'Kadın' END",
         false,
         {{"YAS", "Yaş", 80, VT_I4}, {"CINSIYET", "Cinsiyet", 80, VT_BSTR}, {"SAYI", "Sayı", 100, VT_I4, LVCFMT_RIGHT}}},
    };
    return kReports;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDoktorTaniRapor, CDialog)
ON_BN_CLICKED(IDC_DTR_TANI_EKLE, OnTaniEkle)
ON_BN_CLICKED(IDC_DTR_TANI_SIL, OnTaniSil)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDoktorTaniRapor::CDoktorTaniRapor(CWnd* pParent) : CDialog(IDD, pParent), m_pSession(&TheMexorApp().m_Session) {
    m_Tarih1 = m_Tarih2 = CDllVelkor::GetCurrentDateTime();
}

void CDoktorTaniRapor::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DTR_SAGLIK_OCAGI, m_cmbSaglikOcagi);
    DDX_Control(pDX, IDC_DTR_TANILAR, m_lstTanilar);
    DDX_Control(pDX, IDC_DTR_SONUC, m_List);
    DDX_DateTimeCtrl(pDX, IDC_DTR_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_DTR_TARIH2, m_Tarih2);
}

BOOL CDoktorTaniRapor::OnInitDialog() {
    CDialog::OnInitDialog();
    m_lstTanilar.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstTanilar.AddColumn("KOD", "Kod", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_lstTanilar.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    m_lstTanilar.SetGridLines(4);
    m_List.SetGridLines(4);
    for (const Report& r : TaniReports())
        if (r.radio == IDC_DTR_SO_BAZINDA) AddColumns(r);
    m_cmbSaglikOcagi.FillHealthCentres(&m_Ado, m_pSession->BIRIM_KOD);
    CheckDlgButton(IDC_DTR_SO_BAZINDA, BST_CHECKED);
    return TRUE;
}

void CDoktorTaniRapor::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_DTR_TANILAR) return m_lstTanilar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_DTR_SONUC) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CDoktorTaniRapor::AddColumns(const Report& report) {
    for (const Column& c : report.columns)
        m_List.AddColumn(c.field, c.heading, "", c.format, c.width, c.type, 0);
}

void CDoktorTaniRapor::OnTaniEkle() {
    CTaniSec tani;
    if (!SelectDiagnosis(&tani) || tani.TESHIS_ID <= 0) return;
    const int row = m_lstTanilar.InsertItem(m_lstTanilar.GetItemCount(), tani.TESHIS_ID);
    m_lstTanilar.SetItemText(row, 1, tani.KOD);
    m_lstTanilar.SetItemText(row, 2, tani.ADI);
}

void CDoktorTaniRapor::OnTaniSil() {
    for (int row = m_lstTanilar.GetItemCount() - 1; row >= 0; --row)
        if (m_lstTanilar.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) m_lstTanilar.DeleteItem(row);
}

CString CDoktorTaniRapor::ChosenUnit() {
    CString text;
    m_cmbSaglikOcagi.GetWindowText(text);
    // a drop-down combo: the user may have typed or emptied its text
    const int at = text.IsEmpty() ? -1 : m_cmbSaglikOcagi.FindStringExact(-1, text);
    m_cmbSaglikOcagi.SetCurSel(at);
    return at >= 0 ? m_cmbSaglikOcagi.GetSelectedDataText() : CString();
}

CString CDoktorTaniRapor::ReportSql(const Report& report, const CString& ids, const CString& birimKod) const {
    CString sql;
    sql.Format("%s%s%s WHERE I.HIZMET_VERILDI = 1 AND I.IPTAL_FLG <> 'E' AND I.HIZMET_ID IN (32851, 32852)"
               " AND I.TARIH >= %s AND I.TARIH <= %s"
               " AND EXISTS (SELECT * FROM DOKTOR_TANI DT (NOLOCK) WHERE DT.FORM_ID = I.FORM_ID"
               " AND DT.ITEM_ID = I.ITEM_ID AND DT.TESHIS_ID IN (%s)%s)",
               report.select, kTaniRaporLines, report.joins, SqlDayStart(m_Tarih1).GetString(),
               SqlDayEnd(m_Tarih2).GetString(), ids.GetString(), report.sameUnit ? " AND DT.BIRIM_KOD = I.BIRIM_KOD" : "");
    if (!birimKod.IsEmpty()) sql += " AND F.BIRIM_KOD = " + SqlText(birimKod);
    return sql + report.groupBy + report.orderBy;
}

void CDoktorTaniRapor::OnOK() {
    // 1.
    UpdateData(TRUE);
    if (m_lstTanilar.GetItemCount() == 0) {
        AfxMessageBox("Tanı Girmediniz");
        return;
    }
    const CString birimKod = ChosenUnit();
    CIntArray teshisIds;
    for (int row = 0; row < m_lstTanilar.GetItemCount(); ++row) {
        int id = 0;
        m_lstTanilar.GetItemValue(row, 0, id);
        teshisIds.Add(id);
    }
    const CString ids = JoinIds(teshisIds);
    // 2.
    m_List.ResetColumns();
    for (const Report& r : TaniReports()) {
        if (!IsDlgButtonChecked(r.radio)) continue;
        AddColumns(r);
        m_List.Refresh(ReportSql(r, ids, birimKod), &m_Ado, TRUE);
    }
}
