#include "HastaKurumDlg.h"
#include "HastaKurumSozlesmeDlg.h"
#include "MexorDLLApp.h"
#include "data/Kurum.h"
#include "data/WindowHelpers.h"

namespace {
// The institution cache's columns, in its query's order.
enum { kAnaKurumId, kKurumId, kKurumAdi, kKurumKod, kSicilNo, kKarneNo, kYakinlikKodu, kTcNo, kEmekliSicilNo };
const char kKurumlarSql[] =
    "SELECT AK.ANA_KURUM_ID, AK.KURUM_ID, AK.KURUM_ADI, AK.KURUM_KOD, AAK.SICIL_NO, AAK.KARNE_NO, "
    "AAK.YAKINLIK_KODU, AAK.TC_NO, AAK.EMEKLI_SICIL_NO "
    "FROM ANLASMALI_KURUM AK (NOLOCK) INNER JOIN ANLASMALI_ANA_KURUM AAK (NOLOCK) ON AK.ANA_KURUM_ID = AAK.ANA_KURUM_ID "
    "WHERE ISNULL(AK.IPTAL_FLG, 'H') = 'H' ";
const char kAnaKurumlarSql[] = "SELECT ANA_KURUM_ADI, ANA_KURUM_ID FROM ANLASMALI_ANA_KURUM (NOLOCK) ";
}  // namespace

BEGIN_MESSAGE_MAP(CHastaKurumDlg, CFDialog)
    ON_BN_CLICKED(IDC_KURUM_KURUMSUZ, OnKurumsuz)
    ON_BN_CLICKED(IDC_KURUM_ARA, OnAra)
    ON_BN_CLICKED(IDC_KURUM_TUMU, OnTumu)
    ON_BN_CLICKED(IDC_KURUM_KODA_GORE, OnKodunaGoreSirala)
    ON_CBN_SELCHANGE(IDC_KURUM_ANA_KURUM, OnSelchangeAnaKurum)
    ON_CBN_DBLCLK(IDC_KURUM_LISTE, OnOK)
END_MESSAGE_MAP()

CHastaKurumDlg::CHastaKurumDlg(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CHastaKurumDlg::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KURUM_ANA_KURUM, m_AnaKurum);
    DDX_Control(pDX, IDC_KURUM_LISTE, m_Kurum);
}

BOOL CHastaKurumDlg::OnInitDialog() {
    CFDialog::OnInitDialog();
    CMexorDLLApp& app = theMexorApp();
    app.m_AnaKurumTable.Load(kAnaKurumlarSql, &m_Ado);
    app.m_AnaKurumTable.FillComboBox(&m_AnaKurum, 0);
    m_AnaKurum.SetCurSel(-1);
    app.m_KurumTable.Load(kKurumlarSql, &m_Ado);
    FillKurumlar(0, "");
    return TRUE;
}

void CHastaKurumDlg::FillKurumlar(int anaKurumId, const CString& text) {
    m_Kurum.ResetContent();
    CTable& kurumlar = theMexorApp().m_KurumTable;
    POSITION preselected = nullptr;
    for (POSITION pos = kurumlar.GetHeadPosition(); pos;) {
        POSITION row = pos;
        kurumlar.GetNext(pos);
        int group = 0, id = 0;
        CString name, code;
        kurumlar.GetItem(row, kAnaKurumId, group);
        if (anaKurumId != 0 && anaKurumId != group) continue;
        kurumlar.GetItem(row, kKurumAdi, name);
        // exact and case-sensitive, anywhere in the name
        if (!text.IsEmpty() && name.Find(text) < 0) continue;
        kurumlar.GetItem(row, kKurumId, id);
        kurumlar.GetItem(row, kKurumKod, code);
        CString item;
        if (m_nSortByCode) item.Format("%s [%s]", code.GetString(), name.GetString());
        else item.Format("%s [%s]", name.GetString(), code.GetString());
        m_Kurum.SetItemDataPtr(m_Kurum.AddString(item), row);
        if (KURUM_ID > 0 && KURUM_ID == id) preselected = row;
    }
    // chosen by its row once the sorted list stands
    for (int i = 0; preselected && i < m_Kurum.GetCount(); ++i)
        if (m_Kurum.GetItemDataPtr(i) == preselected) m_Kurum.SetCurSel(i);
    if (m_Kurum.GetCurSel() >= 0) OnOK();
}

void CHastaKurumDlg::OnOK() {
    const int item = m_Kurum.GetCurSel();
    if (item < 0) {
        AfxMessageBox("Anlaşmalı Kurum Seçiniz");
        return;
    }
    CTable& kurumlar = theMexorApp().m_KurumTable;
    POSITION row = static_cast<POSITION>(m_Kurum.GetItemDataPtr(item));
    int group = 0;
    kurumlar.GetItem(row, kAnaKurumId, group);
    CHastaKurumSozlesmeDlg contract(&m_Ado, group, this);
    if (contract.DoModal() != IDOK) return;
    SOZLESME_ADI = contract.SOZLESME_ADI;
    SOZLESME_ID = contract.SOZLESME_ID;
    TAHSIS_NO = contract.TAHSIS_NO;
    kurumlar.GetItem(row, kKurumId, KURUM_ID);
    kurumlar.GetItem(row, kKurumAdi, KURUM_ADI);
    kurumlar.GetItem(row, kSicilNo, SICIL_NO);
    kurumlar.GetItem(row, kKarneNo, KARNE_NO);
    kurumlar.GetItem(row, kYakinlikKodu, YAKINLIK_KODU);
    kurumlar.GetItem(row, kTcNo, TC_NO);
    kurumlar.GetItem(row, kEmekliSicilNo, EMEKLI_SICIL_NO);
    EndDialog(IDOK);
}

void CHastaKurumDlg::OnKurumsuz() {
    SOZLESME_ADI.Empty();
    KURUM_ADI.Empty();
    SOZLESME_ID = 0;
    KURUM_ID = 0;
    EndDialog(IDOK);
}

void CHastaKurumDlg::OnAra() {
    CString text;
    m_Kurum.GetWindowText(text);
    FillKurumlar(0, text);
}

void CHastaKurumDlg::OnTumu() { FillKurumlar(0, ""); }

void CHastaKurumDlg::OnSelchangeAnaKurum() { FillKurumlar((int)GetComboItemData(&m_AnaKurum), ""); }

void CHastaKurumDlg::OnKodunaGoreSirala() {
    m_nSortByCode = IsDlgButtonChecked(IDC_KURUM_KODA_GORE) == BST_CHECKED;
    SetDlgItemText(IDC_KURUM_KODA_GORE, m_nSortByCode ? "Adına Göre Sırala" : "Koduna Göre Sırala");
    FillKurumlar((int)GetComboItemData(&m_AnaKurum), "");
}

BOOL ChooseKurum(CKurum& kurum, int preselected) {
    CHastaKurumDlg dlg;
    dlg.KURUM_ID = preselected;
    if (dlg.DoModal() != IDOK) return FALSE;
    kurum.SOZLESME_ADI = dlg.SOZLESME_ADI;
    kurum.SOZLESME_ID = dlg.SOZLESME_ID;
    kurum.KURUM_ID = dlg.KURUM_ID;
    kurum.KURUM_ADI = dlg.KURUM_ADI;
    kurum.SICIL_NO = dlg.SICIL_NO;
    kurum.KARNE_NO = dlg.KARNE_NO;
    kurum.YAKINLIK_KODU = dlg.YAKINLIK_KODU;
    kurum.TAHSIS_NO = dlg.TAHSIS_NO;
    kurum.TC_NO = dlg.TC_NO;
    kurum.EMEKLI_SICIL_NO = dlg.EMEKLI_SICIL_NO;
    return TRUE;
}

// Nothing goes in: the form by name never preselects.
BOOL FormKurumArama(void* arg) { return ChooseKurum(*static_cast<CKurum*>(arg), 0); }
