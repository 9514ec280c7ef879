#include "LabHastaOrn.h"
#include "LabOrnekleriTeslimAlma.h"
#include "SampleRows.h"
#include "controls/LabelText.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/Hasta.h"
#include "data/SqlLiteral.h"
#include "data/Table.h"
#include "data/WindowHelpers.h"
#include "lab/definitions/ListeSecimDlg.h"
#include "shell/MEXORApp.h"

#include <climits>
#include <set>
#include <utility>

BEGIN_MESSAGE_MAP(CLabHastaOrn, CFDialog)
ON_BN_CLICKED(IDC_LHO_ORNEK_ALINDI, OnOrnekAlindi)
ON_BN_CLICKED(IDC_LHO_ETIKET, PrintTubeLabels)
ON_BN_CLICKED(IDC_LHO_TESLIM_ALINDI, OnTeslimAlindi)
ON_BN_CLICKED(IDC_LHO_PROTOKOL_ETIKETI, PrintVisitLabel)
ON_BN_CLICKED(IDC_LHO_YENI_HASTA, OnYeniHasta)
ON_BN_CLICKED(IDC_LHO_ICERIK, ShowTubeContents)
ON_BN_CLICKED(IDC_LHO_BARKOD, EnterBarcodes)
ON_BN_CLICKED(IDC_LHO_YENILE, OnYenile)
ON_BN_CLICKED(IDC_LHO_KAPAT, OnKapat)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LHO_BEKLEYEN_HASTALAR, IDC_LHO_TESLIM_HASTALAR, OnPatientMode)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LHO_BEKLEYEN_ORNEKLER, IDC_LHO_TUM_ORNEKLER, OnTubeMode)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LHO_HASTALAR, OnPatientChanged)
ON_NOTIFY(NM_DBLCLK, IDC_LHO_TUPLER, OnTubeDblClk)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kLhoChooseTube[] = "Lütfen Tüp Seçiniz";
const char kLhoChooseRow[] = "Lütfen Satır Seçiniz";
const char kLhoAlreadyTaken[] = "Zaten Alındısı Yapılmış. Devam Edemezsiniz";
const char kLhoNoCounter[] = "Müdürlükle Bağlantıya Geçilemedi. Hastayı Kabul Edemezsiniz";
const char kLhoTryAgain[] = "Lütfen Tekrar Deneyiniz";
const char kLhoNotTaken[] = "Seçili Tüpün Alındısı Yapılmamış";
const char kLhoNoRow[] = "Satır Seçiniz";
const char kLhoTakeFirst[] = "Lütfen Önçe Alındı Yapınız";
const char kLhoBadBarcode[] = "Barkod Numarası Hatalı";
const char kLhoUsedBarcode[] = "Bu Bakod Numarası Kullanılmış. Farklı Bir Numara Kullanınız";
const char kLhoChoosePatient[] = "Hasta Seçiniz";
const char kLhoLabelNotTaken[] = "Örneğin Alındısını Yapmalısınız";
const char kLhoTubePort[] = "port create edilemedi";
const char kLhoVisitPort[] = "Port Create Edilemedi";
const char kLhoNoExamination[] = "Hasta Dosyasına Muayene Eklenmemiş.";
// Pre-printed barcodes are numbered from here; lower numbers are sample numbers.
const int kLhoFirstBarcode = 900000;
// Row colours of the tube list.
const int kLhoPending = 0, kLhoTaken = 3, kLhoHandedOver = 5;

struct LhoColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
const LhoColumn kLhoTubeColumns[] = {
    {"TUP_ID", "TupID", LVCFMT_LEFT, 0, VT_I4},
    {"SERVIS_ID", "LaboratuarID", LVCFMT_LEFT, 0, VT_I4},
    {"ISTEYEN_SERVIS_ID", "IsteyenServisID", LVCFMT_LEFT, 0, VT_I4},
    {"ISTEYEN_DOKTOR_ID", "DoktorID", LVCFMT_LEFT, 0, VT_I4},
    {"ID", "ID", LVCFMT_RIGHT, 80, VT_I4},
    {"TARIH", "Tarih", LVCFMT_RIGHT, 80, VT_DATE},
    {"ADI", "Örnek Adı", LVCFMT_LEFT, 170, VT_BSTR},
    {"ORNEK_TIPI", "Örnek Tipi", LVCFMT_LEFT, 80, VT_BSTR},
    {"BARKOD_NO", "Barkod No", LVCFMT_LEFT, 80, VT_I4},
    {"METERYAL", "Materyal", LVCFMT_LEFT, 0, VT_BSTR},
    {"ALINDI_TARIH", "Alındı Tarih", LVCFMT_LEFT, 80, VT_DATE},
    {"TESLIM_TARIH", "Teslim Tarih", LVCFMT_LEFT, 80, VT_DATE},
    {"ORNEK_ID", "Örnek No", LVCFMT_LEFT, 0, VT_I4},
    {"DOKTOR", "Doktor", LVCFMT_LEFT, 100, VT_BSTR},
    {"SERVIS_ADI", "Laboratuar", LVCFMT_LEFT, 100, VT_BSTR},
    {"FORM_ID", "Protokol No", LVCFMT_RIGHT, 80, VT_I4},
    {"ETIKET", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"RENK", "", LVCFMT_LEFT, 0, VT_I4},
    {"BIRIM_KOD", "", LVCFMT_LEFT, 0, VT_BSTR},
};
const LhoColumn kLhoPatientColumns[] = {
    {"ADI", "Adı", LVCFMT_LEFT, 100, VT_BSTR},
    {"SOYADI", "Soyadı", LVCFMT_LEFT, 100, VT_BSTR},
    {"KURUM_ADI", "Kurum Adı", LVCFMT_LEFT, 100, VT_BSTR},
    {"HASTA_ID", "Hasta No", LVCFMT_LEFT, 100, VT_I4},
    {"FORM_ID", "Form No", LVCFMT_LEFT, 100, VT_I4},
    {"BIRIM_KOD", "Birim Kod", LVCFMT_LEFT, 60, VT_BSTR},
    {"BIRIM_ADI", "Sağlık Ocağı", LVCFMT_LEFT, 100, VT_BSTR},
};

COleDateTime LhoAt(const COleDateTime& day, const COleDateTime& time) {
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(),
                        time.GetSecond());
}

// A cell of a list row by its field.
int LhoInt(CFListCtrl& list, int row, const char* field) {
    int v = 0;
    list.GetItemValue(row, CString(field), v);
    return v;
}
CString LhoText(CFListCtrl& list, int row, const char* field) {
    CString v;
    list.GetItemValue(row, CString(field), v);
    return v;
}
}  // namespace

CLabHastaOrn::CLabHastaOrn(CWnd* pParent) : CFDialog(IDD, pParent) { m_pSession = &TheMexorApp().m_Session; }

CLabHastaOrn::~CLabHastaOrn() { FreeRequestedServices(); }

void CLabHastaOrn::FreeRequestedServices() {
    while (!m_OrnList.IsEmpty()) delete m_OrnList.RemoveHead();
}

void CLabHastaOrn::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LHO_TUPLER, m_lstTup);
    DDX_Control(pDX, IDC_LHO_HASTALAR, m_lstHasta);
    DDX_Control(pDX, IDC_LHO_TARIH1, m_ctlTarih1);
    DDX_Control(pDX, IDC_LHO_SAAT1, m_ctlSaat1);
    DDX_Control(pDX, IDC_LHO_TARIH2, m_ctlTarih2);
    DDX_Control(pDX, IDC_LHO_SAAT2, m_ctlSaat2);
    DDX_DateTimeCtrl(pDX, IDC_LHO_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_LHO_SAAT1, m_Saat1);
    DDX_DateTimeCtrl(pDX, IDC_LHO_TARIH2, m_Tarih2);
    DDX_DateTimeCtrl(pDX, IDC_LHO_SAAT2, m_Saat2);
    DDX_Text(pDX, IDC_LHO_HASTA, m_strHasta);
}

BOOL CLabHastaOrn::OnInitDialog() {
    // 4. (the values the first exchange shows)
    const COleDateTime now = CDllVelkor::GetCurrentDateTime();
    m_Tarih1 = COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    m_Saat1 = m_Tarih1;
    m_Tarih2 = COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 23, 59, 59);
    m_Saat2 = m_Tarih2;
    CFDialog::OnInitDialog();
    // 1.
    for (const LhoColumn& c : kLhoTubeColumns)
        m_lstTup.AddColumn(c.field, c.heading, "", c.format, c.width, c.type, 0);
    for (const LhoColumn& c : kLhoPatientColumns)
        m_lstHasta.AddColumn(c.field, c.heading, "", c.format, c.width, c.type, 0);
    m_lstTup.m_nDateMode = 1;
    CheckRadioButton(IDC_LHO_BEKLEYEN_ORNEKLER, IDC_LHO_TUM_ORNEKLER, IDC_LHO_BEKLEYEN_ORNEKLER);
    CheckRadioButton(IDC_LHO_BEKLEYEN_HASTALAR, IDC_LHO_TESLIM_HASTALAR, IDC_LHO_BEKLEYEN_HASTALAR);
    // 2.
    m_pAltGrupTable = &lab_samples::SubParameterTable(&m_Ado);
    // 3.
    m_SerialPort.m_hOwner = m_hWnd;
    m_SerialPort.m_nFlowFlags = SERIAL_FLOW_XONXOFF;
    // 5.
    LoadPatients();
    return TRUE;
}

BOOL CLabHastaOrn::DestroyWindow() {
    FreeRequestedServices();
    return CFDialog::DestroyWindow();
}

BOOL CLabHastaOrn::PreTranslateMessage(MSG* pMsg) {
    if (HandleKeyAsCommand(this, pMsg, VK_F3, IDC_LHO_YENI_HASTA) ||
        HandleKeyAsCommand(this, pMsg, VK_F4, IDC_LHO_ORNEK_ALINDI) ||
        HandleKeyAsCommand(this, pMsg, VK_F5, IDC_LHO_ETIKET))
        return TRUE;
    return CFDialog::PreTranslateMessage(pMsg);
}

void CLabHastaOrn::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LHO_TUPLER) return m_lstTup.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LHO_HASTALAR) return m_lstHasta.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabHastaOrn::ReadWindow() {
    m_ctlTarih1.GetTime(m_Tarih1);
    m_ctlSaat1.GetTime(m_Saat1);
    m_ctlTarih2.GetTime(m_Tarih2);
    m_ctlSaat2.GetTime(m_Saat2);
}

COleDateTime CLabHastaOrn::WindowStart() const { return LhoAt(m_Tarih1, m_Saat1); }
COleDateTime CLabHastaOrn::WindowEnd() const { return LhoAt(m_Tarih2, m_Saat2); }

// Every list of the screen shows a health centre's user that unit's visits
// and samples only, and a user of the directorate the tube types of his group.
CString CLabHastaOrn::RightsCondition(const char* unitColumn, const char* tubeColumn) const {
    CString condition;
    if (m_pSession->BIRIM_KOD != "000")
        condition.Format(" AND %s = %s ", unitColumn, SqlText(m_pSession->BIRIM_KOD).GetString());
    else
        condition.Format(" AND EXISTS (SELECT 1 FROM GRUP_LAB_YETKI2 GLY (NOLOCK) WHERE GLY.GRUP_ID = %s "
                         "AND GLY.TUP_ID = %s) ",
                         SqlInt(m_pSession->GRUP_ID).GetString(), tubeColumn);
    return condition;
}

// ---- the patient list ---------------------------------------------------------

void CLabHastaOrn::LoadPatients() {
    ReadWindow();
    const CString from = SqlDateTime(WindowStart()), to = SqlDateTime(WindowEnd());
    CString sql;
    const CString kurum = "KURUM_ADI = ISNULL(AK.KURUM_ADI, " + SqlText("ÖZEL HASTA") + ") ";
    if (m_nPatientMode == kPendingPatients) {
        sql.Format("SELECT DISTINCT H.ADI, HF.FORM_ID, HF.BIRIM_KOD, H.SOYADI, SO.BIRIM_ADI, H.HASTA_ID, %s"
                   "FROM HASTA_FORM_ITEM HFI (NOLOCK) "
                   "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = HFI.FORM_ID AND HF.BIRIM_KOD = HFI.BIRIM_KOD "
                   "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
                   "INNER JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.HIZMET_ID = HFI.HIZMET_ID AND SH.SERVIS_ID = HFI.SERVIS_ID "
                   "LEFT JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = HF.BIRIM_KOD "
                   "LEFT JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = HF.KURUM_ID "
                   "WHERE HFI.TARIH > %s AND HFI.TARIH < %s AND HFI.IPTAL_FLG = 'H' AND HFI.HIZMET_VERILDI = 0 "
                   "AND SH.TUP_ID > 0 %s"
                   "ORDER BY H.ADI, H.SOYADI",
                   kurum.GetString(), from.GetString(), to.GetString(),
                   RightsCondition("HF.BIRIM_KOD", "SH.TUP_ID").GetString());
    } else {
        const bool handedOver = m_nPatientMode == kHandedOverPatients;
        CString window;
        if (handedOver)
            window.Format("LO.TESLIM_TARIH > %s AND LO.TESLIM_TARIH < %s ", from.GetString(), to.GetString());
        else
            window.Format("LO.ALINDI_TARIH > %s AND LO.ALINDI_TARIH < %s AND LO.TESLIM_TARIH IS NULL ",
                          from.GetString(), to.GetString());
        // the taken-but-not-handed-over mode names no unit
        sql.Format("SELECT DISTINCT H.ADI, HF.FORM_ID, HF.BIRIM_KOD, H.SOYADI, %s, H.HASTA_ID, %s"
                   "FROM LAB_ORNEKLERI LO (NOLOCK) "
                   "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = LO.FORM_ID AND HF.BIRIM_KOD = LO.BIRIM_KOD "
                   "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
                   "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
                   "%s"
                   "LEFT JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = HF.KURUM_ID "
                   "WHERE %s%s"
                   "ORDER BY H.ADI, H.SOYADI",
                   handedOver ? "SO.BIRIM_ADI" : "BIRIM_ADI = ''", kurum.GetString(),
                   handedOver ? "INNER JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = LO.BIRIM_KOD " : "",
                   window.GetString(), RightsCondition("LO.BIRIM_KOD", "LO.TUP_ID").GetString());
    }
    m_lstHasta.Refresh(sql, &m_Ado, TRUE);
}

void CLabHastaOrn::OnYenile() {
    LoadPatients();
    if (m_lstHasta.GetItemCount() > 0)
        m_lstHasta.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CLabHastaOrn::OnPatientMode(UINT nID) {
    m_nPatientMode = nID == IDC_LHO_BEKLEYEN_HASTALAR ? kPendingPatients
                     : nID == IDC_LHO_TESLIM_HASTALAR ? kHandedOverPatients
                                                      : kTakenPatients;
    OnYenile();
}

void CLabHastaOrn::OnPatientChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const bool was = (change->uOldState & LVIS_SELECTED) != 0, is = (change->uNewState & LVIS_SELECTED) != 0;
    if (!is || was || change->iItem < 0) return;
    const int row = change->iItem;
    HASTA_ID = LhoInt(m_lstHasta, row, "HASTA_ID");
    m_strHasta.Format("%s %s (%d)", LhoText(m_lstHasta, row, "ADI").GetString(),
                      LhoText(m_lstHasta, row, "SOYADI").GetString(), HASTA_ID);
    SetDlgItemText(IDC_LHO_HASTA, m_strHasta);
    LoadTubes();
}

void CLabHastaOrn::OnYeniHasta() {
    CHasta hasta;
    if (!hasta.Search()) return;
    HASTA_ID = hasta.HASTA_ID;
    m_strHasta.Format("%s %s (%d)", hasta.ADI.GetString(), hasta.SOYADI.GetString(), hasta.HASTA_ID);
    SetDlgItemText(IDC_LHO_HASTA, m_strHasta);
    m_nTubeMode = kPendingTubes;
    CheckRadioButton(IDC_LHO_BEKLEYEN_ORNEKLER, IDC_LHO_TUM_ORNEKLER, IDC_LHO_BEKLEYEN_ORNEKLER);
    LoadTubes();
}

void CLabHastaOrn::OnKapat() { EndDialog(IDCANCEL); }

// ---- the tube list -------------------------------------------------------------

void CLabHastaOrn::OnTubeMode(UINT nID) {
    m_nTubeMode = (int)(nID - IDC_LHO_BEKLEYEN_ORNEKLER);
    LoadTubes();
}

void CLabHastaOrn::LoadTubes() {
    if (HASTA_ID <= 0) return;
    ReadWindow();
    switch (m_nTubeMode) {
    case kPendingTubes:
        LoadPendingTubes();
        break;
    case kTakenTubes:
    case kHandedOverTubes:
        m_lstTup.DeleteAllItems();
        AppendSamples(m_nTubeMode == kHandedOverTubes);
        break;
    default:
        LoadPendingTubes();
        AppendSamples(false);
        AppendSamples(true);
        break;
    }
}

void CLabHastaOrn::LoadPendingTubes() {
    // 1.
    FreeRequestedServices();
    m_lstTup.DeleteAllItems();
    // 2.
    CString sql;
    sql.Format("SELECT HFI.ITEM_ID, HFI.FORM_ID, HFI.SERVIS_ID, SH.TUP_ID, HFI.HIZMET_ID, LT.ADI, LT.METERYAL, "
               "S.SERVIS_ADI, LT.ORNEK_TIPI, HF.TARIH, DOKTOR = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, ''), "
               "HFI.ISTEYEN_DOKTOR_ID, LT.ETIKET, "
               "MIN = CASE WHEN H.CINSIYET = 'E' THEN SH.E_MIN ELSE SH.K_MIN END, "
               "MAX = CASE WHEN H.CINSIYET = 'E' THEN SH.E_MAX ELSE SH.K_MAX END, "
               "HFI.SIRANO, SH.BIRIM, SH.KISA_ADI, HFI.BIRIM_KOD "
               "FROM HASTA_FORM_ITEM HFI (NOLOCK) "
               "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = HFI.FORM_ID AND HF.BIRIM_KOD = HFI.BIRIM_KOD "
               "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
               "INNER JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.HIZMET_ID = HFI.HIZMET_ID AND SH.SERVIS_ID = HFI.SERVIS_ID "
               "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = SH.TUP_ID "
               "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = HFI.SERVIS_ID "
               "LEFT JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = HFI.ISTEYEN_DOKTOR_ID "
               "WHERE HF.HASTA_ID = %s AND HF.TARIH >= %s AND HF.TARIH <= %s AND HFI.IPTAL_FLG = 'H' "
               "AND HFI.HIZMET_VERILDI = 0 AND SH.TUP_ID > 0 %s"
               "ORDER BY HFI.FORM_ID, HFI.SERVIS_ID, SH.TUP_ID, HFI.HIZMET_ID, HFI.ITEM_ID",
               SqlInt(HASTA_ID).GetString(), SqlDateTime(WindowStart()).GetString(),
               SqlDateTime(WindowEnd()).GetString(), RightsCondition("HF.BIRIM_KOD", "SH.TUP_ID").GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    // 3.
    COrnHasta* last = nullptr;
    for (long n = 0, rows = m_Ado.RowCount(); n < rows; ++n, m_Ado.MoveNext()) {
        auto* e = new COrnHasta;
        m_Ado.GetValue("ITEM_ID", e->ITEM_ID);
        m_Ado.GetValue("FORM_ID", e->FORM_ID);
        m_Ado.GetValue("SERVIS_ID", e->SERVIS_ID);
        m_Ado.GetValue("TUP_ID", e->TUP_ID);
        m_Ado.GetValue("HIZMET_ID", e->HIZMET_ID);
        m_Ado.GetValue("ADI", e->ADI);
        m_Ado.GetValue("METERYAL", e->METERYAL);
        m_Ado.GetValue("SERVIS_ADI", e->SERVIS_ADI);
        m_Ado.GetValue("ORNEK_TIPI", e->ORNEK_TIPI);
        m_Ado.GetValue("TARIH", e->TARIH);
        m_Ado.GetValue("DOKTOR", e->DOKTOR);
        m_Ado.GetValue("ISTEYEN_DOKTOR_ID", e->ISTEYEN_DOKTOR_ID);
        m_Ado.GetValue("ETIKET", e->ETIKET);
        m_Ado.GetValue("MIN", e->MIN);
        m_Ado.GetValue("MAX", e->MAX);
        m_Ado.GetValue("SIRANO", e->SIRANO);
        m_Ado.GetValue("BIRIM", e->BIRIM);
        m_Ado.GetValue("KISA_ADI", e->KISA_ADI);
        m_Ado.GetValue("BIRIM_KOD", e->BIRIM_KOD);
        // a service line records no requesting department: the entry keeps 0
        if (last && last->FORM_ID == e->FORM_ID && last->TUP_ID == e->TUP_ID && last->SERVIS_ID == e->SERVIS_ID &&
            last->HIZMET_ID == e->HIZMET_ID) {
            delete e;
            continue;
        }
        m_OrnList.AddTail(e);
        last = e;
    }
    // 4.
    std::set<std::pair<int, int>> seen;
    for (POSITION pos = m_OrnList.GetHeadPosition(); pos;) {
        COrnHasta* e = m_OrnList.GetNext(pos);
        if (!seen.insert({e->FORM_ID, e->TUP_ID}).second) continue;
        const int row = m_lstTup.InsertItem(m_lstTup.GetItemCount(), e->TUP_ID);
        m_lstTup.SetItemText(row, CString("SERVIS_ID"), e->SERVIS_ID);
        m_lstTup.SetItemText(row, CString("ISTEYEN_SERVIS_ID"), e->ISTEYEN_SERVIS_ID);
        m_lstTup.SetItemText(row, CString("ISTEYEN_DOKTOR_ID"), e->ISTEYEN_DOKTOR_ID);
        m_lstTup.SetItemText(row, CString("FORM_ID"), e->FORM_ID);
        m_lstTup.SetItemText(row, CString("TARIH"), e->TARIH);
        m_lstTup.SetItemText(row, CString("ADI"), e->ADI);
        m_lstTup.SetItemText(row, CString("ORNEK_TIPI"), e->ORNEK_TIPI);
        m_lstTup.SetItemText(row, CString("METERYAL"), e->METERYAL);
        m_lstTup.SetItemText(row, CString("SERVIS_ADI"), e->SERVIS_ADI);
        m_lstTup.SetItemText(row, CString("DOKTOR"), e->DOKTOR);
        m_lstTup.SetItemText(row, CString("ETIKET"), e->ETIKET);
        m_lstTup.SetItemText(row, CString("BIRIM_KOD"), e->BIRIM_KOD);
        m_lstTup.SetItemText(row, CString("RENK"), kLhoPending);
        m_lstTup.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
}

void CLabHastaOrn::AppendSamples(bool handedOver) {
    CString visit;
    // the visit of the chosen patient's selected row only
    const int patientRow = m_lstHasta.GetSelectedItem();
    if (patientRow >= 0 && LhoInt(m_lstHasta, patientRow, "HASTA_ID") == HASTA_ID &&
        LhoInt(m_lstHasta, patientRow, "FORM_ID") > 0)
        visit.Format(" AND LO.FORM_ID = %s AND LO.BIRIM_KOD = %s ",
                     SqlInt(LhoInt(m_lstHasta, patientRow, "FORM_ID")).GetString(),
                     SqlText(LhoText(m_lstHasta, patientRow, "BIRIM_KOD")).GetString());
    CString sql;
    sql.Format("SELECT LO.TUP_ID, SERVIS_ID = LO.LABORATUAR_ID, LO.ISTEYEN_SERVIS_ID, LO.ISTEYEN_DOKTOR_ID, LO.FORM_ID, "
               "LO.BIRIM_KOD, HF.TARIH, LT.ADI, LT.ORNEK_TIPI, LT.METERYAL, S.SERVIS_ADI, LO.ALINDI_TARIH, "
               "LO.TESLIM_TARIH, LO.ID, LO.BARKOD_NO, LO.ORNEK_ID, "
               "DOKTOR = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, ''), LT.ETIKET, "
               "RENK = CASE WHEN LO.TESLIM_TARIH IS NOT NULL THEN %d WHEN LO.ALINDI_TARIH IS NOT NULL THEN %d "
               "ELSE %d END "
               "FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = LO.FORM_ID AND HF.BIRIM_KOD = LO.BIRIM_KOD "
               "LEFT JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
               "LEFT JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = LO.LABORATUAR_ID "
               "LEFT JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = LO.ISTEYEN_DOKTOR_ID "
               "WHERE LO.HASTA_ID = %s AND LO.TESLIM_TARIH IS %s %s%s"
               "ORDER BY LO.FORM_ID, LO.ORNEK_ID",
               kLhoHandedOver, kLhoTaken, kLhoPending, SqlInt(HASTA_ID).GetString(), handedOver ? "NOT NULL" : "NULL",
               visit.GetString(), RightsCondition("LO.BIRIM_KOD", "LO.TUP_ID").GetString());
    m_lstTup.Refresh(sql, &m_Ado, FALSE, -1, m_lstTup.GetItemCount());
}

int CLabHastaOrn::SelectedTubeAfter(int after) const {
    return m_lstTup.GetNextItem(after, LVNI_SELECTED);
}

// ---- taking and handing over -------------------------------------------------

void CLabHastaOrn::OnOrnekAlindi() {
    if (SelectedTubeAfter(-1) < 0) {
        AfxMessageBox(kLhoChooseTube);
        return;
    }
    TakeSamples(-1);
    // also after a refusal: the selected tubes taken so far go over
    if (SelectedTubeAfter(-1) < 0) {
        AfxMessageBox(kLhoChooseRow);
        return;
    }
    HandOver(-1);
}

void CLabHastaOrn::OnTeslimAlindi() {
    if (SelectedTubeAfter(-1) < 0) {
        AfxMessageBox(kLhoChooseRow);
        return;
    }
    HandOver(-1);
}

void CLabHastaOrn::TakeSamples(int after) {
    // 1., 8.
    for (int row = SelectedTubeAfter(after); row >= 0; row = SelectedTubeAfter(row))
        if (!TakeTube(row)) return;
}

BOOL CLabHastaOrn::TakeTube(int row) {
    // 2.
    const int tupId = LhoInt(m_lstTup, row, "TUP_ID"), formId = LhoInt(m_lstTup, row, "FORM_ID");
    const CString birimKod = LhoText(m_lstTup, row, "BIRIM_KOD");
    if (LhoInt(m_lstTup, row, "ORNEK_ID") > 0) {
        AfxMessageBox(kLhoAlreadyTaken);
        return FALSE;
    }
    std::vector<COrnHasta*> entries;
    for (POSITION pos = m_OrnList.GetHeadPosition(); pos;) {
        COrnHasta* e = m_OrnList.GetNext(pos);
        if (e->FORM_ID == formId && e->TUP_ID == tupId) entries.push_back(e);
    }
    // a row without a requested service has nothing to take
    if (entries.empty()) return TRUE;
    // 4.1, first half: the number is drawn before the transaction, on the
    // second connection, which the embedded engine would keep waiting while
    // the first holds its write lock; it stays used if the sample fails.
    int sampleNumber = 0;
    {
        CExecSql counter(&m_Ado2);
        counter.SetValue("IDNAME", "1");
        if (!counter.ExecuteAddNew("LAB_ORNEKLERI_ID", &sampleNumber) || sampleNumber <= 0) {
            AfxMessageBox(kLhoNoCounter);
            return FALSE;
        }
    }
    // 3.
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) {
        AfxMessageBox(kLhoTryAgain);
        return FALSE;
    }
    auto fail = [&](const char* message) {
        exec.RollbackIfOpen();
        AfxMessageBox(message);
        return FALSE;
    };
    int count = 0, ornekId = 0;
    // 4.
    for (COrnHasta* e : entries) {
        // 4.1
        if (ornekId == 0) {
            exec.SetValue("HASTA_ID", HASTA_ID);
            exec.SetValue("FORM_ID", e->FORM_ID);
            exec.SetValue("ISTEYEN_SERVIS_ID", e->ISTEYEN_SERVIS_ID);
            exec.SetValue("ISTEYEN_DOKTOR_ID", e->ISTEYEN_DOKTOR_ID);
            exec.SetValue("LABORATUAR_ID", e->SERVIS_ID);
            exec.SetValue("TUP_ID", e->TUP_ID);
            exec.SetValue("ALINDI_TARIH", "GETDATE()", TRUE);
            exec.SetValue("ALINDI_USER", m_pSession->UserName);
            exec.SetValue("BIRIM_KOD", birimKod);
            exec.SetValue("ID", sampleNumber);
            if (!exec.ExecuteAddNew("LAB_ORNEKLERI", &ornekId) || ornekId <= 0) return fail(kLhoTryAgain);
        }
        // 4.2
        exec.SetValue("ORNEK_ID", ornekId);
        exec.SetValue("HIZMET_ID", e->HIZMET_ID);
        exec.SetValue("ITEM_ID", e->ITEM_ID);
        exec.SetValue("MINIMUM", e->MIN);
        exec.SetValue("MAXIMUM", e->MAX);
        exec.SetValue("BIRIM", e->BIRIM);
        exec.SetValue("BIRIM_KOD", birimKod);
        if (!exec.ExecuteInsert("LAB_ORNEKLERI_ITEM")) return fail(kLhoTryAgain);
        // 4.3: only a line still not rendered is taken; none changed means
        // another workstation took this tube since the list was loaded
        CString mark;
        mark.Format("UPDATE HASTA_FORM_ITEM SET HIZMET_VERILDI = 1, ISLEM_TARIHI = GETDATE() "
                    "WHERE BIRIM_KOD = %s AND FORM_ID = %s AND ITEM_ID = %s AND HIZMET_VERILDI = 0",
                    SqlText(e->BIRIM_KOD).GetString(), SqlInt(e->FORM_ID).GetString(), SqlInt(e->ITEM_ID).GetString());
        if (!exec.Execute(mark)) return fail(kLhoTryAgain);
        if (m_Ado.GetRecordsAffected() < 1) return fail(kLhoAlreadyTaken);
        ++count;
        // 4.4
        if (!lab_samples::InsertSubParameters(exec, *m_pAltGrupTable, ornekId, e->HIZMET_ID, e->SERVIS_ID, birimKod))
            return fail(kLhoTryAgain);
    }
    // 5.
    if (count >= 1) {
        exec.SetValue("HIZMET_SAYISI", count);
        exec.SetWhere("ORNEK_ID", ornekId);
        exec.SetWhere("BIRIM_KOD", birimKod);
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI")) return fail(kLhoTryAgain);
    }
    // 6.
    if (!exec.CommitTrans()) return fail(kLhoTryAgain);
    // 7.
    m_lstTup.SetItemText(row, CString("ORNEK_ID"), ornekId);
    m_lstTup.SetItemText(row, CString("ID"), sampleNumber);
    m_lstTup.SetItemText(row, CString("ALINDI_TARIH"), CFnkDll::GetCurrentDateTime());
    m_lstTup.SetItemText(row, CString("RENK"), kLhoTaken);
    return TRUE;
}

void CLabHastaOrn::HandOver(int after) {
    // 1.
    for (int row = SelectedTubeAfter(after); row >= 0; row = SelectedTubeAfter(row)) {
        // 2.
        const int ornekId = LhoInt(m_lstTup, row, "ORNEK_ID");
        if (ornekId <= 0) {
            AfxMessageBox(kLhoNotTaken);
            return;
        }
        // 3.
        const COleDateTime now = CFnkDll::GetCurrentDateTime();
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI SET TESLIM_TARIH = %s, TESLIM_USER = %s WHERE ORNEK_ID = %s AND BIRIM_KOD = %s",
                   SqlDateTime(now).GetString(), SqlText(m_pSession->UserName).GetString(), SqlInt(ornekId).GetString(),
                   SqlText(LhoText(m_lstTup, row, "BIRIM_KOD")).GetString());
        CExecSql exec(&m_Ado);
        if (!exec.Execute(sql)) return;
        // 4.
        m_lstTup.SetItemText(row, CString("TESLIM_TARIH"), now);
        m_lstTup.SetItemText(row, CString("RENK"), kLhoHandedOver);
    }
}

// ---- barcodes and contents ----------------------------------------------------

void CLabHastaOrn::EnterBarcodes() {
    int row = m_lstTup.GetSelectedItem();
    for (;;) {
        // 1.
        if (row < 0) {
            AfxMessageBox(kLhoNoRow);
            return;
        }
        const int sampleNumber = LhoInt(m_lstTup, row, "ID");
        if (sampleNumber <= 0) {
            AfxMessageBox(kLhoTakeFirst);
            return;
        }
        // 2.
        CLabOrnekleriTeslimAlma input;
        input.m_strPreset = LhoText(m_lstTup, row, "ADI");
        if (input.DoModal() != IDOK) return;
        // 3. (a number beyond the column is no barcode either)
        const long long typed = lab_samples::ReadNumber(input.m_strBarkod);
        if (typed < kLhoFirstBarcode || !lab_samples::FitsInt(typed)) {
            AfxMessageBox(kLhoBadBarcode);
            return;
        }
        const int barkod = (int)typed;
        // 4.
        CString sql;
        sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI_BARKOD (NOLOCK) WHERE BARKOD_NO = %s", SqlInt(barkod).GetString());
        int used = 0;
        if (!m_Ado.ExecuteValue(sql, &used)) return;
        if (used > 0) {
            AfxMessageBox(kLhoUsedBarcode);
            return;
        }
        // 5. Both rows or neither: a number bound on the sample alone would be
        // found by no look-up, and the unique barcode keeps a second
        // workstation from binding the same number meanwhile.
        CExecSql exec(&m_Ado);
        if (!exec.BeginTrans()) return;
        sql.Format("UPDATE LAB_ORNEKLERI SET BARKOD_NO = %s WHERE ID = %s", SqlInt(barkod).GetString(),
                   SqlInt(sampleNumber).GetString());
        if (!exec.Execute(sql)) return;
        exec.SetValue("BIRIM_KOD", LhoText(m_lstTup, row, "BIRIM_KOD"));
        exec.SetValue("ORNEK_ID", LhoInt(m_lstTup, row, "ORNEK_ID"));
        exec.SetValue("BARKOD_NO", barkod);
        if (!exec.ExecuteInsert("LAB_ORNEKLERI_BARKOD")) return;
        if (!exec.CommitTrans()) return;
        // 6.
        m_lstTup.SetItemText(row, CString("BARKOD_NO"), barkod);
        const int next = row + 1;
        if (next >= m_lstTup.GetItemCount() || LhoInt(m_lstTup, next, "BARKOD_NO") > 0) return;
        m_lstTup.SetItemState(next, LVIS_SELECTED, LVIS_SELECTED);
        m_lstTup.SetItemState(row, 0, LVIS_SELECTED);
        row = next;
    }
}

void CLabHastaOrn::OnTubeDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    ShowTubeContents();
}

void CLabHastaOrn::ShowTubeContents() {
    const int row = m_lstTup.GetSelectedItem();
    if (row < 0) return;
    const int ornekId = LhoInt(m_lstTup, row, "ORNEK_ID");
    const CString birimKod = LhoText(m_lstTup, row, "BIRIM_KOD");
    CString sql;
    if (ornekId > 0) {
        sql.Format("SELECT H.KOD_TEXT, H.ADI, HFI.TARIH FROM LAB_ORNEKLERI_ITEM LOI (NOLOCK) "
                   "INNER JOIN LAB_ORNEKLERI LO (NOLOCK) ON LO.ORNEK_ID = LOI.ORNEK_ID AND LO.BIRIM_KOD = LOI.BIRIM_KOD "
                   "INNER JOIN HASTA_FORM_ITEM HFI (NOLOCK) ON HFI.ITEM_ID = LOI.ITEM_ID AND HFI.BIRIM_KOD = LOI.BIRIM_KOD "
                   "AND HFI.FORM_ID = LO.FORM_ID "
                   "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = HFI.HIZMET_ID "
                   "WHERE LOI.ORNEK_ID = %s AND LOI.BIRIM_KOD = %s",
                   SqlInt(ornekId).GetString(), SqlText(birimKod).GetString());
    } else {
        const int tupId = LhoInt(m_lstTup, row, "TUP_ID"), formId = LhoInt(m_lstTup, row, "FORM_ID");
        CIntArray items;
        for (POSITION pos = m_OrnList.GetHeadPosition(); pos;) {
            COrnHasta* e = m_OrnList.GetNext(pos);
            if (e->TUP_ID == tupId && e->FORM_ID == formId) items.Add(e->ITEM_ID);
        }
        // no item ids are 0: an empty tube lists nothing
        const CString list = items.GetSize() ? JoinIds(items) : CString("0");
        sql.Format("SELECT H.KOD_TEXT, H.ADI, HFI.TARIH FROM HASTA_FORM_ITEM HFI (NOLOCK) "
                   "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = HFI.FORM_ID AND HF.BIRIM_KOD = HFI.BIRIM_KOD "
                   "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = HFI.HIZMET_ID "
                   "WHERE HFI.BIRIM_KOD = %s AND HF.HASTA_ID = %s AND HFI.FORM_ID = %s AND HFI.IPTAL_FLG = 'H' "
                   "AND HFI.HIZMET_VERILDI = 0 AND HFI.ITEM_ID IN (%s)",
                   SqlText(birimKod).GetString(), SqlInt(HASTA_ID).GetString(), SqlInt(formId).GetString(),
                   list.GetString());
    }
    CListeSecimDlg dlg(CListeSecimDlg::kToLookAt, 0, "Tüpün İçindeki Hizmetler", this);
    dlg.m_strQuery = sql;
    dlg.DoModal();
}

// ---- labels ----------------------------------------------------------------------

void CLabHastaOrn::PrintTubeLabels() {
    CWinApp* dllApp = CFnkDll::GetDllApp();
    const CString language = dllApp ? dllApp->GetProfileString("CSerialPort", "BARKODTIP", "") : CString();
    for (int row = SelectedTubeAfter(-1); row >= 0; row = SelectedTubeAfter(-1)) {
        if (!WriteTubeLabel(row, language)) return;
        m_lstTup.SetItemState(row, 0, LVIS_SELECTED);
    }
}

BOOL CLabHastaOrn::WriteTubeLabel(int row, const CString& language) {
    // 1.
    if (HASTA_ID <= 0) {
        AfxMessageBox(kLhoChoosePatient);
        return FALSE;
    }
    if (LhoInt(m_lstTup, row, "ORNEK_ID") <= 0) {
        AfxMessageBox(kLhoLabelNotTaken);
        return FALSE;
    }
    // 2.
    const int sampleNumber = LhoInt(m_lstTup, row, "ID");
    const CString etiket = LhoText(m_lstTup, row, "ETIKET");
    CString unit = m_pSession->BIRIM_ADI;
    ToTitleCase(unit);
    CString patient = m_strHasta;
    // 3.
    if (!m_SerialPort.Open()) {
        AfxMessageBox(kLhoTubePort);
        return FALSE;
    }
    CString line;
    if (language == "PPLA") {
        // 4. DPL ends a record at CR and knows no quoting: each field is text only.
        TurkishToAscii(patient);
        CString stream = "<STX>c0000<CRLF><STX>f290<CRLF><STX>KW0246<CRLF><STX>KI70<CRLF><STX>V0<CRLF><STX>L<CRLF>"
                         "<STX>H15<CRLF><STX>PK<CRLF><STX>A2<CRLF><STX>D11<CRLF>";
        line.Format("121100000950012%s<CRLF>", DplFieldText(patient).GetString());
        stream += line;
        line.Format("121100000800012%s-%s<CRLF>", DplFieldText(etiket).GetString(), DplFieldText(unit).GetString());
        stream += line;
        line.Format("1A0203500300015%d<CRLF>", sampleNumber);
        stream += line;
        line.Format("122200000100012%d<CRLF>", sampleNumber);
        stream += line;
        stream += "^01<CRLF>Q0001<CRLF>E<CRLF>";
        m_SerialPort.Write(stream);
    } else {
        // 5.
        ToTitleCase(patient);
        m_SerialPort.Write("N\nq474\nQ196,24\nJF\nD12\nS2\nOD\n");
        CString number;
        number.Format("%d", sampleNumber);
        line.Format("B40,50,0,3,2,4,61,B,\"%s\"\n", number.GetString());
        m_SerialPort.Write(line);
        line.Format("A40,22,0,3,1,1,N,\"%s\"\n", Epl2FieldText(patient).GetString());
        m_SerialPort.Write(line);
        line.Format("A40,152,0,2,1,1,N,\"%s - %s\"\nP1,1\n", Epl2FieldText(etiket).GetString(),
                    Epl2FieldText(unit).GetString());
        m_SerialPort.Write(line);
    }
    // 6.
    m_SerialPort.Close();
    return TRUE;
}

void CLabHastaOrn::PrintVisitLabel() {
    if (m_lstTup.GetItemCount() == 0) return;
    int row = m_lstTup.GetSelectedItem();
    if (row < 0) row = 0;
    // 1.
    const CSessionContext& s = *m_pSession;
    CString sql;
    sql.Format("SELECT TOP 1 DOKTOR = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, ''), "
               "HASTA = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, ''), H.CINSIYET, HF.TARIH, H.HASTA_ID, H.SICIL_NO, "
               "H.TC_NO, H.BABA_ADI, AK.KURUM_ADI, H.DOGUM_TARIHI "
               "FROM HASTA_FORM HF (NOLOCK) "
               "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
               "LEFT OUTER JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = HF.KURUM_ID "
               "INNER JOIN HASTA_FORM_ITEM HFI (NOLOCK) ON HFI.FORM_ID = HF.FORM_ID AND HFI.BIRIM_KOD = HF.BIRIM_KOD "
               "INNER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = HFI.UYGULAYAN_DOKTOR_ID "
               "WHERE HF.FORM_ID = %s AND HF.BIRIM_KOD = %s AND HFI.IPTAL_FLG = 'H' AND HFI.HIZMET_ID IN (%d, %d, %d) "
               "ORDER BY HFI.ITEM_ID",
               SqlInt(LhoInt(m_lstTup, row, "FORM_ID")).GetString(),
               SqlText(LhoText(m_lstTup, row, "BIRIM_KOD")).GetString(), s.MUAYENE_KODID, s.SEVK_KODID, s.DIS_KODID);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    if (m_Ado.RowCount() < 1) {
        AfxMessageBox(kLhoNoExamination);
        return;
    }
    CString doktor, hasta, cinsiyet, sicil, tc, baba, kurum;
    COleDateTime tarih, dogum;
    int hastaId = 0;
    m_Ado.GetValue("DOKTOR", doktor);
    m_Ado.GetValue("HASTA", hasta);
    m_Ado.GetValue("CINSIYET", cinsiyet);
    m_Ado.GetValue("TARIH", tarih);
    m_Ado.GetValue("HASTA_ID", hastaId);
    m_Ado.GetValue("SICIL_NO", sicil);
    m_Ado.GetValue("TC_NO", tc);
    m_Ado.GetValue("BABA_ADI", baba);
    m_Ado.GetValue("KURUM_ADI", kurum);
    m_Ado.GetValue("DOGUM_TARIHI", dogum);
    // 2.
    if (!m_SerialPort.Open()) {
        AfxMessageBox(kLhoVisitPort);
        return;
    }
    // 3.
    CString text, line;
    m_SerialPort.Write("N\nq474\nQ196,24\nJF\nD12\nS2\nOD\n");
    text.Format("Dr.%s", doktor.GetString());
    ToTitleCase(text);
    line.Format("A20,12,0,2,1,1,R,\"%s\"\n", Epl2FieldText(text).GetString());
    m_SerialPort.Write(line);
    // the unit's name up to the words, which become " S.O"
    CString unit = s.BIRIM_ADI;
    ToUpperTurkish(unit);
    const int cut = unit.Find("SAĞLIK OCAĞI");
    unit = (cut >= 0 ? unit.Left(cut) : CString()) + " S.O";
    text.Format("%s (%d) %s", hasta.GetString(), hastaId, unit.GetString());
    ToTitleCase(text);
    line.Format("A18,36,0,2,1,1,N,\"%s\"\n", Epl2FieldText(text).GetString());
    m_SerialPort.Write(line);
    ToTitleCase(baba);
    const CString birth = dogum.GetStatus() == COleDateTime::valid ? dogum.Format("%d.%m.%Y") : CString();
    text.Format("Baba Adi:%s-D.Tar:%s", baba.GetString(), birth.GetString());
    line.Format("A18,62,0,2,1,1,N,\"%s\"\n", Epl2FieldText(text).GetString());
    m_SerialPort.Write(line);
    text.Format("Tc.No:%s-Sc.No:%s", tc.GetString(), sicil.GetString());
    ToTitleCase(text);
    line.Format("A16,90,0,2,1,1,N,\"%s\"\n", Epl2FieldText(text).GetString());
    m_SerialPort.Write(line);
    line.Format("A214,152,0,2,1,1,N,\"Dosya No: %d\"\n", LhoInt(m_lstTup, row, "FORM_ID"));
    m_SerialPort.Write(line);
    text = tarih.GetStatus() == COleDateTime::valid ? tarih.Format("%d.%m.%Y %H:%M") : CString();
    line.Format("A265,12,0,2,1,1,N,\"%s\"\n", Epl2FieldText(text).GetString());
    m_SerialPort.Write(line);
    kurum = kurum.Left(18);
    ToTitleCase(kurum);
    text.Format("Cins:%s - Kurum: %s", cinsiyet.GetString(), kurum.GetString());
    line.Format("A18,118,0,2,1,1,N,\"%s\"\nP1,1\n", Epl2FieldText(text).GetString());
    m_SerialPort.Write(line);
    // 4.
    m_SerialPort.Close();
}
