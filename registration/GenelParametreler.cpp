/*
 * Loads the PARAMETRELER row into the members and controls, and writes it back on OK. A change in
 * one of the three service fields opens a service choice instead of accepting the typed text, and
 * the chosen ids and names stay in the members until OK stores the ids. The queries run on the one
 * m_Ado, so values needed later are copied out before the next query starts.
 */
#include "GenelParametreler.h"
#include "data/ExecSql.h"
#include "data/Hizmet.h"

namespace {
// P.* brings the ids; the aliases MUA to SEVKS bring the names, since HIZMETLER and SERVIS are
// each joined three times and their own column names would clash. The left joins keep the row even
// when an id matches no service or department.
const char kReadSql[] =
    "SELECT P.*, MUA = MUA.ADI, DISA = DISA.ADI, SEVKA = SEVKA.ADI, "
    "MUS = MUS.SERVIS_ADI, DISS = DISS.SERVIS_ADI, SEVKS = SEVKS.SERVIS_ADI "
    "FROM PARAMETRELER P (NOLOCK) "
    "LEFT JOIN HIZMETLER MUA (NOLOCK) ON MUA.KOD_ID = P.MUAYENE_KODID "
    "LEFT JOIN HIZMETLER DISA (NOLOCK) ON DISA.KOD_ID = P.DIS_KODID "
    "LEFT JOIN HIZMETLER SEVKA (NOLOCK) ON SEVKA.KOD_ID = P.SEVK_KODID "
    "LEFT JOIN SERVIS MUS (NOLOCK) ON MUS.SERVIS_ID = P.MUAYENE_SERVISID "
    "LEFT JOIN SERVIS DISS (NOLOCK) ON DISS.SERVIS_ID = P.DIS_SERVISID "
    "LEFT JOIN SERVIS SEVKS (NOLOCK) ON SEVKS.SERVIS_ID = P.SEVK_SERVISID ";
const char kProvincesSql[] = "SELECT KOD_ID, ADI FROM ILLER (NOLOCK) ORDER BY ADI ";
const char* const kSiralamaSekilleri[] = {"Tüm Gün", "Yarım Gün"};
}  // namespace

BEGIN_MESSAGE_MAP(CGenelParametreler, CFDialog)
    ON_EN_CHANGE(IDC_PARAM_MUAYENE, OnChangeMuayene)
    ON_EN_CHANGE(IDC_PARAM_DIS, OnChangeDis)
    ON_EN_CHANGE(IDC_PARAM_SEVK, OnChangeSevk)
END_MESSAGE_MAP()

CGenelParametreler::CGenelParametreler(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CGenelParametreler::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAM_IL, m_Il);
    DDX_Control(pDX, IDC_PARAM_SAGLIK_OCAGI, m_SaglikOcagi);
    DDX_Text(pDX, IDC_PARAM_SERVER_IP, m_strSocketServer);
    DDX_Radio(pDX, IDC_PARAM_ONLINE, m_nServer);
    DDX_Text(pDX, IDC_PARAM_MUDURLUK, m_strMexor);
    DDX_Text(pDX, IDC_PARAM_TAHAKKUK_MEMURU, m_strTahakkukMemuru);
    DDX_Text(pDX, IDC_PARAM_TAHAKKUK_GOREVI, m_strTahakkukGorevi);
    DDX_CBString(pDX, IDC_PARAM_SIRA_SEKLI, m_strSiralamaSekli);
    DDX_Check(pDX, IDC_PARAM_BEBEK_IZLEM, m_bBebekIzlem);
    DDX_Check(pDX, IDC_PARAM_KADIN_IZLEM, m_bKadinIzlem);
}

BOOL CGenelParametreler::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The choices must be in the list before UpdateData(FALSE) below looks for the stored text
    // among them.
    if (CComboBox* order = static_cast<CComboBox*>(GetDlgItem(IDC_PARAM_SIRA_SEKLI)))
        for (const char* text : kSiralamaSekilleri) order->AddString(text);
    m_nServer = -1;  // neither, while there is no row
    m_Ado.SetSQL(kReadSql);
    const bool found = m_Ado.Refresh() && m_Ado.RowCount() > 0;
    // Both outlive the result they are read from: the lists are filled later through the same
    // m_Ado, and only then can the stored province and centre be selected.
    int il = 0;
    CString birimKod;
    if (found) {
        int server = 0;
        m_Ado.GetValue("MUAYENE_KODID", m_Muayene.KODID);
        m_Ado.GetValue("MUAYENE_SERVISID", m_Muayene.SERVISID);
        m_Ado.GetValue("MUA", m_Muayene.m_strHizmet);
        m_Ado.GetValue("MUS", m_Muayene.m_strServis);
        m_Ado.GetValue("DIS_KODID", m_Dis.KODID);
        m_Ado.GetValue("DIS_SERVISID", m_Dis.SERVISID);
        m_Ado.GetValue("DISA", m_Dis.m_strHizmet);
        m_Ado.GetValue("DISS", m_Dis.m_strServis);
        m_Ado.GetValue("SEVK_KODID", m_Sevk.KODID);
        m_Ado.GetValue("SEVK_SERVISID", m_Sevk.SERVISID);
        m_Ado.GetValue("SEVKA", m_Sevk.m_strHizmet);
        m_Ado.GetValue("SEVKS", m_Sevk.m_strServis);
        m_Ado.GetValue("SOCKETSERVER", m_strSocketServer);
        m_Ado.GetValue("SERVER", server);
        m_Ado.GetValue("MEXOR", m_strMexor);
        m_Ado.GetValue("IL_ID", il);
        m_Ado.GetValue("BIRIM_KOD", birimKod);
        m_Ado.GetValue("TAHAKKUK_MEMURU", m_strTahakkukMemuru);
        m_Ado.GetValue("TAHAKKUK_MEMUR_GOREVI", m_strTahakkukGorevi);
        m_Ado.GetValue("SIRALAMA_SEKLI", m_strSiralamaSekli);
        m_Ado.GetValue("BEBEK_IZLEM_ZORUNLU", m_bBebekIzlem);
        m_Ado.GetValue("KADIN_IZLEM_ZORUNLU", m_bKadinIzlem);
        // The column is a flag but the member is a radio index: SERVER 1 gives index 0, "Online",
        // and SERVER 0 gives index 1, "Offline". OnOK turns it back.
        m_nServer = server != 0 ? 0 : 1;
    }
    // An empty table is filled by the first save, which needs a centre to
    // choose: the two lists are offered either way.
    // as the table stands now, not as an earlier screen of the run read it
    m_Il.FillFromSql(&m_Ado, kProvincesSql, TRUE);
    if (found) m_Il.SelectById(il);
    m_SaglikOcagi.FillHealthCentres(&m_Ado, birimKod);
    UpdateData(FALSE);
    ShowServices();
    return TRUE;
}

void CGenelParametreler::ShowServices() {
    // Setting a field's text can raise EN_CHANGE before the call returns, which leads to
    // ChooseService; the flag has to cover all six calls.
    m_bShowing = true;
    SetDlgItemText(IDC_PARAM_MUAYENE, m_Muayene.m_strHizmet);
    SetDlgItemText(IDC_PARAM_MUAYENE_SERVIS, m_Muayene.m_strServis);
    SetDlgItemText(IDC_PARAM_DIS, m_Dis.m_strHizmet);
    SetDlgItemText(IDC_PARAM_DIS_SERVIS, m_Dis.m_strServis);
    SetDlgItemText(IDC_PARAM_SEVK, m_Sevk.m_strHizmet);
    SetDlgItemText(IDC_PARAM_SEVK_SERVIS, m_Sevk.m_strServis);
    m_bShowing = false;
}

// A new service line's choice on this screen's connection; a cancelled
// choice keeps the parameter and shows its names again.
void CGenelParametreler::ChooseService(Muayene& kind) {
    // Without this return, showing the chosen names would open the next choice by itself.
    if (m_bShowing) return;
    CHizmet hizmet(&m_Ado);
    if (hizmet.SelectService()) {
        // Ids and names change together: OnOK saves the ids, ShowServices displays the names.
        kind.KODID = hizmet.HIZMET_ID;
        kind.SERVISID = hizmet.SERVIS_ID;
        kind.m_strHizmet = hizmet.ADI;
        kind.m_strServis = hizmet.SERVIS_ADI;
    }
    ShowServices();
}

// The first character typed already lands here, so the field's own text is not read; ShowServices
// overwrites it with the name that belongs to the stored id.
void CGenelParametreler::OnChangeMuayene() { ChooseService(m_Muayene); }
void CGenelParametreler::OnChangeDis() { ChooseService(m_Dis); }
void CGenelParametreler::OnChangeSevk() { ChooseService(m_Sevk); }

void CGenelParametreler::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_SaglikOcagi.GetCurSel() < 0) {
        AfxMessageBox("Ana Makinanın Olduğu Sağlık Ocağı Seciniz");
        return;
    }
    // Counted at each save rather than remembered from opening: the first save on an empty table
    // inserts, and a second one from the same open screen must update.
    m_Ado.SetSQL("SELECT COUNT(*) AS SAYI FROM PARAMETRELER (NOLOCK)");
    // A failed count has to stop the save, because rows would stay 0 and an insert could add a
    // second row.
    if (!m_Ado.Refresh()) return;
    int rows = 0;
    m_Ado.GetValue("SAYI", rows);
    CExecSql exec(&m_Ado);
    // The province is optional, unlike the centre checked above: no selection is stored as 0.
    exec.SetValue("IL_ID", m_Il.GetCurSel() >= 0 ? m_Il.GetSelectedId() : 0);
    exec.SetValue("MUAYENE_KODID", m_Muayene.KODID);
    exec.SetValue("MUAYENE_SERVISID", m_Muayene.SERVISID);
    exec.SetValue("DIS_KODID", m_Dis.KODID);
    exec.SetValue("DIS_SERVISID", m_Dis.SERVISID);
    exec.SetValue("SEVK_KODID", m_Sevk.KODID);
    exec.SetValue("SEVK_SERVISID", m_Sevk.SERVISID);
    exec.SetValue("SIRALAMA_SEKLI", m_strSiralamaSekli);
    exec.SetValue("TAHAKKUK_MEMURU", m_strTahakkukMemuru);
    exec.SetValue("TAHAKKUK_MEMUR_GOREVI", m_strTahakkukGorevi);
    exec.SetValue("MEXOR", m_strMexor);
    exec.SetValue("SOCKETSERVER", m_strSocketServer);
    exec.SetValue("BIRIM_KOD", m_SaglikOcagi.GetSelectedDataText());
    exec.SetValue("BEBEK_IZLEM_ZORUNLU", m_bBebekIzlem ? 1 : 0);
    exec.SetValue("KADIN_IZLEM_ZORUNLU", m_bKadinIzlem ? 1 : 0);
    // Only index 0 stores 1. With neither button chosen, -1 is stored as 0, which the next opening
    // shows as "Offline".
    exec.SetValue("SERVER", m_nServer == 0 ? 1 : 0);
    // the table holds one row: every row is that row
    const BOOL done =
        rows == 0 ? exec.ExecuteInsert("PARAMETRELER") : exec.ExecuteUpdate("PARAMETRELER", " WHERE 1 = 1 ");
    if (done) AfxMessageBox("Kaydedildi");
}

BOOL FormGenelParametreler(void*) {
    CGenelParametreler dlg;
    return (BOOL)dlg.DoModal();
}
