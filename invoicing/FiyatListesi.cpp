/*
 * Shows and edits the amounts of one main institution at a time. Choosing an institution loads its
 * rows, a change in the service box opens the service choice, and OnOK inserts a row from the
 * institution, m_nHizmetId and the amount. m_bFilling separates the user's typing from text the
 * dialog writes itself. FIYAT_LISTESI.KURUM_ID holds the main institution's id here, for reading,
 * inserting and deleting alike.
 */
#include "invoicing/FiyatListesi.h"
#include "data/ExecSql.h"
#include "data/Hizmet.h"

namespace {
enum PriceColumn { kPriceColKurumId, kPriceColKodId, kPriceColAdi, kPriceColTutar };

const char kPriceAnaKurumlar[] =
    "SELECT ANA_KURUM_ID, ANA_KURUM_ADI FROM ANLASMALI_ANA_KURUM (NOLOCK) ORDER BY ANA_KURUM_ADI";
// The inner join also drops a price whose service is not in HIZMETLER.
const char kPriceRows[] =
    "SELECT F.KURUM_ID, H.KOD_ID, H.ADI, F.KURUM_TUTAR FROM FIYAT_LISTESI F (NOLOCK) "
    "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = F.HIZMET_ID WHERE F.KURUM_ID = %d";
}  // namespace

BEGIN_MESSAGE_MAP(CFiyatListesi, CFDialog)
    ON_BN_CLICKED(IDC_FL_SIL, OnSil)
    ON_CBN_SELCHANGE(IDC_FL_ANA_KURUM, OnSelchangeAnaKurum)
    ON_EN_CHANGE(IDC_FL_HIZMET, OnChangeHizmet)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFiyatListesi::CFiyatListesi(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CFiyatListesi::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FL_ANA_KURUM, m_AnaKurum);
    DDX_Control(pDX, IDC_FL_LISTE, m_List);
    DDX_Control(pDX, IDC_FL_TUTAR, m_Tutar);
    DDX_Text(pDX, IDC_FL_HIZMET, m_strHizmet);
}

BOOL CFiyatListesi::OnInitDialog() {
    // Set before the base call, whose data exchange can write the service box and raise EN_CHANGE;
    // OnChangeHizmet would otherwise open the service choice during start-up.
    m_bFilling = TRUE;
    CFDialog::OnInitDialog();
    // read at every opening: a main institution added since is offered
    m_AnaKurum.FillFromSql(&m_Ado, kPriceAnaKurumlar, TRUE);
    m_AnaKurum.SetCurSel(-1);
    m_List.AddColumn(kPriceColKurumId, "KURUM_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(kPriceColKodId, "KOD_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(kPriceColAdi, "ADI", "Adı", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_List.AddColumn(kPriceColTutar, "KURUM_TUTAR", "Tutar", LVCFMT_RIGHT, 100, VT_CY, 0, 0);
    m_bFilling = FALSE;
    return TRUE;
}

void CFiyatListesi::OnSelchangeAnaKurum() {
    const int anaKurum = m_AnaKurum.GetCurSel() >= 0 ? m_AnaKurum.GetSelectedId() : 0;
    // No institution means an empty list, so rows of an earlier choice do not linger.
    if (anaKurum <= 0) {
        m_List.DeleteAllItems();
        return;
    }
    CString sql;
    sql.Format(kPriceRows, anaKurum);
    m_List.Refresh(sql, &m_Ado, TRUE);
}

void CFiyatListesi::OnChangeHizmet() {
    if (m_bFilling) return;
    UpdateData(TRUE);
    CHizmet service(&m_Ado);
    if (!service.SelectService()) {
        // the typed text stays; no service is kept for it
        m_nHizmetId = 0;
        return;
    }
    m_nHizmetId = service.HIZMET_ID;
    m_strHizmet = service.ADI;
    // Writing the name back raises EN_CHANGE before UpdateData returns, so the flag must be up
    // first or the choice would open again.
    m_bFilling = TRUE;
    UpdateData(FALSE);
    m_bFilling = FALSE;
}

void CFiyatListesi::OnOK() {
    if (!UpdateData(TRUE)) return;
    const int anaKurum = m_AnaKurum.GetCurSel() >= 0 ? m_AnaKurum.GetSelectedId() : 0;
    if (anaKurum <= 0) {
        AfxMessageBox("Ana Kurum Seçiniz");
        return;
    }
    // The test is on the id, not on the text: a typed name alone is not enough to add a price.
    if (m_nHizmetId <= 0) {
        AfxMessageBox("Hizmet Seçiniz");
        return;
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("KURUM_ID", anaKurum);
    exec.SetValue("KURUM_TUTAR", &m_Tutar);
    exec.SetValue("HIZMET_ID", m_nHizmetId);
    exec.SetValue("SOZLESME_ID", 0);
    if (!exec.ExecuteInsert("FIYAT_LISTESI")) return;
    m_List.Refresh();
}

// Works from the ids in the selected row's two hidden columns, not from the combo box. If the
// delete fails, the list is left as it was.
void CFiyatListesi::OnSil() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    int kurumId = 0, hizmetId = 0;
    m_List.GetItemValue(row, kPriceColKurumId, kurumId);
    m_List.GetItemValue(row, kPriceColKodId, hizmetId);
    CString sql;
    sql.Format("DELETE FROM FIYAT_LISTESI WHERE HIZMET_ID = %d AND KURUM_ID = %d", hizmetId, kurumId);
    CExecSql exec(&m_Ado);
    if (!exec.Execute(sql)) return;
    // every row of the pair went, so none of them stays on the list
    for (int r = m_List.GetItemCount() - 1; r >= 0; --r) {
        // The walk goes from the last row up because DeleteItem moves later rows down by one:
        // going forward, deleting row 2 would put row 3 in its place and the loop would skip it.
        int k = 0, h = 0;
        m_List.GetItemValue(r, kPriceColKurumId, k);
        m_List.GetItemValue(r, kPriceColKodId, h);
        if (k == kurumId && h == hizmetId) m_List.DeleteItem(r);
    }
}

void CFiyatListesi::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FL_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
