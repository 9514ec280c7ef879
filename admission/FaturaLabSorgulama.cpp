#include "FaturaLabSorgulama.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CFaturaLabSorgulama, CDialogEx)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFaturaLabSorgulama::CFaturaLabSorgulama(CWnd* pParent) : CDialogEx(IDD, pParent) {
    m_Tarih1 = m_Tarih2 = COleDateTime::GetCurrentTime();
}

void CFaturaLabSorgulama::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_DateTimeCtrl(pDX, IDC_FLS_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_FLS_TARIH2, m_Tarih2);
    DDX_Control(pDX, IDC_FLS_LIST, m_List);
}

void CFaturaLabSorgulama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLS_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CFaturaLabSorgulama::OnOK() {
    // 1.
    UpdateData(TRUE);
    // 2. and 3. The directorate's laboratory (2) invoicing doctors; the ELISA
    // services are those of the types 11 and 15.
    CString sql;
    sql.Format("SELECT SO.BIRIM_ADI, P.ADI + ' ' + P.SOYADI AS DOKTOR, "
               "SUM(CASE WHEN HZ.TUR_ID IN (11, 15) THEN FI.MIKTAR ELSE 0 END) AS ELISA_MIKTAR, "
               "SUM(CASE WHEN HZ.TUR_ID IN (11, 15) THEN FI.TUTAR ELSE 0 END) AS ELISA_TOPLAM, "
               "SUM(FI.MIKTAR) AS TOPLAM_MIKTAR, SUM(FI.TUTAR) AS TOPLAM_TUTAR "
               "FROM FATURA FA (NOLOCK) "
               "INNER JOIN FATURA_ITEM FI (NOLOCK) ON FI.FATURA_ID = FA.FATURA_ID "
               "INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = FI.HIZMET_ID "
               "INNER JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = FI.BIRIM_KOD "
               "INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = FA.CARI_MUSTERI_ID "
               "WHERE FA.IPTAL_FLG = 'H' AND FA.MUDURLUK_ID = 2 AND FA.CARI_MUSTERI_TIP = 'P' "
               "AND FA.TARIH >= %s AND FA.TARIH <= %s "
               "GROUP BY SO.BIRIM_ADI, P.ADI + ' ' + P.SOYADI ORDER BY P.ADI + ' ' + P.SOYADI",
               SqlDayStart(m_Tarih1).GetString(), SqlDayEnd(m_Tarih2).GetString());
    // 4.
    m_List.Refresh(sql, &m_Ado, TRUE);
    m_List.RecalcTotals(TRUE);
    m_List.m_strPrintTitle1 = m_Tarih1.Format("%d.%m.%Y") + " - " + m_Tarih2.Format("%d.%m.%Y") + " Tarihleri Arası";
    m_List.m_PrintHeadings.RemoveAll();
}
