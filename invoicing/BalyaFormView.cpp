// The institutions' bundle screen: the candidate query and its filters, the
// bundling rules, and the work on the selected rows.
#include "invoicing/BalyaFormView.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/FaturaKesBilgi.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/Hasta.h"
#include "data/Hizmet.h"
#include "data/Kurum.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "invoicing/InvoicingSettings.h"
#include "platform/afx/DocView.h"
#include "registration/MexorDLLApp.h"
#include <cstdlib>

IMPLEMENT_DYNCREATE(CBalyaFormView, CFormView)

namespace {
using namespace mexor_invoicing;

// The list's columns, in order: field, heading, alignment, width (0 hidden), type.
struct BalyaColumn {
    // Rows are read by this name, so it has to equal a column or alias that both queries below
    // yield.
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
};
// FORM_ID and BIRIM_KOD together name a file. The hidden KURUM_MAX_FORM, SOZLESME_ID, ANA_KURUM_ID
// and DOKTOR_ID are there for AddFile, which hands them to BundleRules.
const BalyaColumn kBalyaColumns[] = {
    {"KURUM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"HASTA_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"BIRIM_KOD", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"BTARIH", "", LVCFMT_LEFT, 0, VT_DATE},
    {"FORM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"BIRIM_ADI", "Sağlık Ocağı", LVCFMT_LEFT, 120, VT_BSTR},
    {"FTARIH", "Tarih", LVCFMT_RIGHT, 70, VT_DATE},
    {"PROVIZYON_NO", "Provizyon", LVCFMT_LEFT, 70, VT_BSTR},
    {"KURUM_ADI", "Kurum", LVCFMT_LEFT, 250, VT_BSTR},
    {"HASTA", "Hasta", LVCFMT_LEFT, 150, VT_BSTR},
    {"BALYA_ID", "Balya No", LVCFMT_RIGHT, 70, VT_I4},
    {"FATURA_ID", "Fatura No", LVCFMT_RIGHT, 70, VT_I4},
    {"USERNAME", "Kullanıcı", LVCFMT_LEFT, 100, VT_BSTR},
    {"KURUM_MAX_FORM", "", LVCFMT_LEFT, 0, VT_I4},
    {"MAX_FORM", "", LVCFMT_LEFT, 0, VT_I4},
    {"SOZLESME_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ANA_KURUM_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"TOPLAM", "Toplam", LVCFMT_RIGHT, 100, VT_CY},
    {"DOKTOR_ID", "", LVCFMT_LEFT, 0, VT_I4},
};

// The files with their institution (its upper one when it has one) and main
// institution (likewise), the name the bundle's contract is invoiced under,
// else the contract's, else the institution's, and the institution's sum of
// the file's lines.
const char kInstitutionQuery[] =
    "SELECT %s KURUM_ID = ISNULL(K.UST_KURUM_ID, K.KURUM_ID), HF.HASTA_ID, HF.BIRIM_KOD, BTARIH = B.TARIH, "
    "HF.FORM_ID, S.BIRIM_ADI, FTARIH = HF.TARIH, HF.PROVIZYON_NO, "
    "KURUM_ADI = ISNULL((SELECT TOP 1 D.ADI FROM DONER_KURUM_ADI D (NOLOCK) WHERE D.SOZLESME_ID = B.SOZLESME_ID "
    "ORDER BY D.IDENTYID), ISNULL(SZ.SOZLESME_ADI, K.KURUM_ADI)), "
    "HASTA = H.ADI + ' ' + H.SOYADI, B.BALYA_ID, B.FATURA_ID, B.USERNAME, "
    "KURUM_MAX_FORM = CASE WHEN ISNULL(K.MAX_FORM, 0) <> 0 THEN K.MAX_FORM ELSE ISNULL(AK.MAX_FORM, 0) END, "
    "B.MAX_FORM, SZ.SOZLESME_ID, ANA_KURUM_ID = ISNULL(AK.UST_ANA_KURUM_ID, K.ANA_KURUM_ID), "
    "TOPLAM = (SELECT SUM(I.KURUM_TUTAR) FROM HASTA_FORM_ITEM I (NOLOCK) "
    "WHERE I.FORM_ID = HF.FORM_ID AND I.BIRIM_KOD = HF.BIRIM_KOD), HF.DOKTOR_ID "
    "FROM HASTA_FORM HF %s "
    "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
    "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = HF.KURUM_ID "
    "INNER JOIN ANLASMALI_ANA_KURUM AK (NOLOCK) ON AK.ANA_KURUM_ID = K.ANA_KURUM_ID "
    "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = HF.BIRIM_KOD "
    "LEFT OUTER JOIN BALYA B %s ON B.BALYA_ID = HF.BALYA_ID "
    "LEFT OUTER JOIN SOZLESME SZ (NOLOCK) ON SZ.SOZLESME_ID = HF.SOZLESME_ID "
    "WHERE 1 = 1 ";
// The files of patients without social security.
const char kUninsuredQuery[] =
    "SELECT %s KURUM_ID = 0, HF.HASTA_ID, HF.BIRIM_KOD, BTARIH = B.TARIH, HF.FORM_ID, S.BIRIM_ADI, "
    "FTARIH = HF.TARIH, HF.PROVIZYON_NO, KURUM_ADI = 'Sosyal Güvencesi Olmayanlar', "
    "HASTA = H.ADI + ' ' + H.SOYADI, B.BALYA_ID, B.FATURA_ID, B.USERNAME, KURUM_MAX_FORM = 0, B.MAX_FORM, "
    "SOZLESME_ID = 0, ANA_KURUM_ID = 0, "
    "TOPLAM = (SELECT SUM(I.KURUM_TUTAR) FROM HASTA_FORM_ITEM I (NOLOCK) "
    "WHERE I.FORM_ID = HF.FORM_ID AND I.BIRIM_KOD = HF.BIRIM_KOD), HF.DOKTOR_ID "
    "FROM HASTA_FORM HF %s "
    "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
    "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = HF.BIRIM_KOD "
    "LEFT OUTER JOIN BALYA B %s ON B.BALYA_ID = HF.BALYA_ID "
    "WHERE ISNULL(HF.KURUM_ID, 0) = 0 ";
// Kept apart from the queries because the conditions have to go between WHERE and ORDER BY.
const char kOrder[] = " ORDER BY HF.BALYA_ID, HF.BALYA_TARIH";

const char kNoLock[] = "(NOLOCK)";
// IndexHint("IDX_TARIH") gives WITH (NOLOCK, INDEX(IDX_TARIH)). The server rejects a statement
// that names an index the table does not have, so these names are tied to the database.
CString IndexHint(const char* index) { return CString("WITH (NOLOCK, INDEX(") + index + "))"; }

// The lines of the file F that count as active: not cancelled, of a service
// that exists, and (other) than the left-out one.
CString LinesOfFile(const char* extra) {
    // Refers to HF of the surrounding statement, so it works only as a subquery there. The extra
    // text goes inside the subquery and has to begin with AND.
    return CString("SELECT 1 FROM HASTA_FORM_ITEM I (NOLOCK) INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = I.HIZMET_ID "
                   "WHERE I.FORM_ID = HF.FORM_ID AND I.BIRIM_KOD = HF.BIRIM_KOD AND I.IPTAL_FLG = 'H'") +
           extra;
}
CString ActiveLineCount() {
    // Counts without joining the services, unlike LinesOfFile: a line whose service no longer
    // exists is counted here but not found there.
    return "(SELECT COUNT(*) FROM HASTA_FORM_ITEM I (NOLOCK) WHERE I.FORM_ID = HF.FORM_ID "
           "AND I.BIRIM_KOD = HF.BIRIM_KOD AND I.IPTAL_FLG = 'H')";
}

// 3 and 7 become "3, 7". No values give an empty text, which would make IN () invalid, so callers
// have to pass at least one.
CString Ints(const std::vector<int>& values) {
    CString out;
    for (int v : values) out += (out.IsEmpty() ? "" : ", ") + SqlInt(v);
    return out;
}

// The period from the first day's start up to the start of the day after
// the second: the second day is listed whole.
CString Period(const char* column, const COleDateTime& from, const COleDateTime& to) {
    // From 1 March to 3 March the test is on or after 1 March 00:00 and before 4 March 00:00, so a
    // file of 3 March at 23:59 is in.
    return CString(" AND ") + column + " >= " + SqlDayStart(from) + " AND " + column + " < " +
           SqlDayStart(to + COleDateTimeSpan(1, 0, 0, 0));
}

// The bundle an institution's file goes into, by the site's rules.
struct InstitutionBundle {
    int kurum = 0;
    int sozlesme = 0;
    // Zero or less means that no limit is known, and AddFile then refuses the file.
    int maxForm = 0;
    CString moveTo;  // the unit a doctor's file moves to; empty: it stays
};

// Works out the bundle from the row's values and the settings alone and writes nothing, so AddFile
// can still refuse before it opens a transaction.
InstitutionBundle BundleRules(int anaKurum, int doktor, int sozlesme, int kurum, int kurumMaxForm,
                              const CString& unit) {
    InstitutionBundle b;
    b.kurum = kurum;
    // an empty (or unreadable) setting takes the row's own value
    if (!SettingNumber(kBalyaMaxForm, b.maxForm)) b.maxForm = kurumMaxForm;
    // A contract given by the settings takes the place of the file's own, so files of different
    // contracts can then share a bundle.
    if (!SettingNumber(kBalyaSozlesmeId, b.sozlesme)) b.sozlesme = sozlesme;
    // the mapping and the move apply only when both of their settings are there
    int fromMain = 0, toKurum = 0;
    // Changes only the institution the bundle is made for; the file keeps its own KURUM_ID.
    if (SettingNumber(kBalyaEslemeAnaKurumId, fromMain) && SettingNumber(kBalyaEslemeKurumId, toKurum) &&
        anaKurum == fromMain)
        b.kurum = toKurum;
    int mover = 0;
    CString target = SettingText(kBalyaTasimaBirimKod);
    target.Trim();
    // The unit has to be three characters, the length OnKontrolEt cuts from a scanned number. For
    // the set doctor and target 034, a file of unit 012 moves, while one already in 034 leaves
    // moveTo empty.
    if (SettingNumber(kBalyaTasimaDoktorId, mover) && target.GetLength() == 3 && doktor == mover && unit != target)
        b.moveTo = target;
    return b;
}

// Both parts are needed, since the unit belongs to the file's key. The text opens the WHERE, so
// callers add their conditions with AND.
CString FileKeyWhere(int formId, const CString& unit) {
    return " WHERE FORM_ID = " + SqlInt(formId) + " AND BIRIM_KOD = " + SqlText(unit);
}
}  // namespace

BEGIN_MESSAGE_MAP(CBalyaFormView, CFormView)
    ON_BN_CLICKED(IDC_BLY_GOSTER, OnGoster)
    ON_BN_CLICKED(IDC_BLY_BALYAYA_EKLE, OnBalyayaEkle)
    ON_BN_CLICKED(IDC_BLY_BALYADAN_CIKART, OnBalyadanCikart)
    ON_BN_CLICKED(IDC_BLY_FATURA_OLUSTUR, OnFaturaOlustur)
    ON_BN_CLICKED(IDC_BLY_FATURA_DETAY, OnFaturaDetay)
    ON_BN_CLICKED(IDC_BLY_KONTROL_ET, OnKontrolEt)
    ON_BN_CLICKED(IDC_BLY_KURUM_DEGISTIR, OnKurumDegistir)
    ON_BN_CLICKED(IDC_BLY_FIYAT_DUZENLE, OnFiyatDuzenle)
    ON_BN_CLICKED(IDC_BLY_HASTA_BILGISI, OnHastaBilgisi)
    ON_BN_CLICKED(IDC_BLY_FORM_DETAY, OnFormDetay)
    ON_BN_CLICKED(IDC_BLY_TEMIZLE, OnTemizle)
    ON_BN_CLICKED(IDC_BLY_CIK, OnCik)
    ON_BN_CLICKED(IDC_BLY_PROVIZYON_AL, OnProvizyonAl)
    ON_BN_CLICKED(IDC_BLY_BALYA_TARIH_KONTROL, OnBalyaTarihKontrol)
    ON_BN_CLICKED(IDC_BLY_FORM_TARIH_KONTROL, OnFormTarihKontrol)
    ON_EN_CHANGE(IDC_BLY_KURUM, OnChangeKurum)
    ON_EN_SETFOCUS(IDC_BLY_FORM_NO, OnSetFocusFormNo)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CBalyaFormView::CBalyaFormView() : CBalyaFormView(IDD) {}

// Lets a derived screen bring its own dialog template while the handlers and the data exchange
// stay the same.
CBalyaFormView::CBalyaFormView(UINT nIDTemplate) : CFormView(nIDTemplate) {
    // no command time-out: the candidate query may read a long period
    m_Ado.SetCommandTimeout(0);
}

CBalyaFormView::~CBalyaFormView() = default;

void CBalyaFormView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BLY_LISTE, m_List);
    DDX_Control(pDX, IDC_BLY_DOKTOR, m_Doktor);
    DDX_Control(pDX, IDC_BLY_SAGLIK_OCAGI, m_SaglikOcagi);
    DDX_Control(pDX, IDC_BLY_KULLANICI, m_Kullanici);
    // A derived screen's template may lack these two combos, and binding a missing control would
    // fail.
    if (GetDlgItem(IDC_BLY_ANA_KURUM)) DDX_Control(pDX, IDC_BLY_ANA_KURUM, m_AnaKurum);
    if (GetDlgItem(IDC_BLY_SOZLESME)) DDX_Control(pDX, IDC_BLY_SOZLESME, m_Sozlesme);
    DDX_Text(pDX, IDC_BLY_FATURA_NO, m_nFaturaNo);
    DDX_Text(pDX, IDC_BLY_BALYA_NO, m_nBalyaNo);
    DDX_Text(pDX, IDC_BLY_TOPLAM_SATIR, m_nToplamSatir);
    DDX_Check(pDX, IDC_BLY_BALYA_TARIH_KONTROL, m_bBalyaTarih);
    DDX_Check(pDX, IDC_BLY_FORM_TARIH_KONTROL, m_bFormTarih);
    DDX_DateTimeCtrl(pDX, IDC_BLY_BALYA_TARIH1, m_BalyaTarih1);
    DDX_DateTimeCtrl(pDX, IDC_BLY_BALYA_TARIH2, m_BalyaTarih2);
    DDX_DateTimeCtrl(pDX, IDC_BLY_FORM_TARIH1, m_FormTarih1);
    DDX_DateTimeCtrl(pDX, IDC_BLY_FORM_TARIH2, m_FormTarih2);
    DDX_Check(pDX, IDC_BLY_BALYALI, m_bBalyali);
    DDX_Check(pDX, IDC_BLY_BALYASIZ, m_bBalyasiz);
    DDX_Check(pDX, IDC_BLY_FATURALI, m_bFaturali);
    DDX_Check(pDX, IDC_BLY_FATURASIZ, m_bFaturasiz);
    DDX_Check(pDX, IDC_BLY_SADECE_MUAYENE, m_bSadeceMuayene);
    DDX_Check(pDX, IDC_BLY_MUAYENE_VE_DIGER, m_bMuayeneVeDiger);
    DDX_Check(pDX, IDC_BLY_SOSYAL_GUVENCESIZ, m_bSosyalGuvencesiz);
    DDX_Text(pDX, IDC_BLY_FORM_NO, m_nFormNo);
    // Holds the index of the chosen button in its group; at 1, OnKontrolEt also puts the scanned
    // file into a bundle.
    DDX_Radio(pDX, IDC_BLY_SADECE_KONTROL, m_nKontrolModu);
}

void CBalyaFormView::OnInitialUpdate() {
    // both periods from yesterday's start to tomorrow, by the server's clock
    COleDateTime now = CDllVelkor::GetCurrentDateTime();
    COleDateTime today;
    // Built from the date parts alone, which drops the time of day.
    today.SetDate(now.GetYear(), now.GetMonth(), now.GetDay());
    // On 10 March both periods run from 9 to 11 March. They are set before the base call below,
    // because that call shows the members on the screen and binds the controls used after it.
    m_BalyaTarih1 = m_FormTarih1 = today - COleDateTimeSpan(1, 0, 0, 0);
    m_BalyaTarih2 = m_FormTarih2 = today + COleDateTimeSpan(1, 0, 0, 0);
    CFormView::OnInitialUpdate();
    AddColumns();
    FillFilters();
    OnBalyaTarihKontrol();
    // Without this call the file date fields keep the state the template gives them until their
    // box is clicked.
    if (FileDatesStartDisabled()) OnFormTarihKontrol();
    ShowTotals();
}

void CBalyaFormView::AddColumns() {
    for (int i = 0; i < (int)(sizeof kBalyaColumns / sizeof *kBalyaColumns); ++i) {
        const BalyaColumn& c = kBalyaColumns[i];
        m_List.AddColumn(i, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    }
}

void CBalyaFormView::FillFilters() {
    m_AnaKurum.FillLookupSet(&m_Ado, "ANAKURUM");
    m_AnaKurum.SetCurSel(-1);
    // ContractConditions uses the selected text, not this id, so the names read here have to match
    // those that FindContractFilter looks up.
    m_Sozlesme.FillFromSql(&m_Ado, "SELECT IDENTYID, ADI FROM DONER_KURUM_ADI (NOLOCK) WHERE ISNULL(IPTAL, 'H') <> 'E'",
                           TRUE);
    m_Sozlesme.SetCurSel(-1);
    m_Doktor.FillFromSql(&m_Ado,
                         "SELECT PERSONEL_ID, ADI + ' ' + SOYADI FROM PERSONEL (NOLOCK) WHERE GOREV_DISINDA = 'H'", TRUE);
    m_Doktor.SetCurSel(-1);
    // No SetCurSel(-1) follows here: the combo keeps whatever selection its filling leaves, and
    // FilterConditions uses it when there is one.
    m_SaglikOcagi.FillHealthCentres(&m_Ado, "");
    m_Kullanici.FillLookupSet(&m_Ado, "USER");
    m_Kullanici.SetCurSel(-1);
}

const CSessionContext* CBalyaFormView::Session() const {
    // the host's session, through MexorDLL's application object
    auto* app = static_cast<CMexorDLLApp*>(CFnkDll::AfxGetAppDll());
    // Null while there is no application object or no session has been handed over, so callers
    // test it and fall back to an empty name or 0.
    return app ? app->m_pSession : nullptr;
}

CString CBalyaFormView::UserName() const {
    const CSessionContext* session = Session();
    return session ? session->UserName : CString();
}

BOOL CBalyaFormView::PreTranslateMessage(MSG* pMsg) {
    // Enter starts the scan whichever control of the view has the focus. With no form number typed
    // OnKontrolEt ends early, and the message still goes on to the base.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) OnKontrolEt();
    return CFormView::PreTranslateMessage(pMsg);
}

void CBalyaFormView::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_LISTVIEW) {
        m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CBalyaFormView::OnBalyaTarihKontrol() {
    // Reads the box itself, since m_bBalyaTarih follows only at the next UpdateData(TRUE).
    const BOOL on = IsDlgButtonChecked(IDC_BLY_BALYA_TARIH_KONTROL) == BST_CHECKED;
    GetDlgItem(IDC_BLY_BALYA_TARIH1)->EnableWindow(on);
    GetDlgItem(IDC_BLY_BALYA_TARIH2)->EnableWindow(on);
}

void CBalyaFormView::OnFormTarihKontrol() {
    const BOOL on = IsDlgButtonChecked(IDC_BLY_FORM_TARIH_KONTROL) == BST_CHECKED;
    GetDlgItem(IDC_BLY_FORM_TARIH1)->EnableWindow(on);
    GetDlgItem(IDC_BLY_FORM_TARIH2)->EnableWindow(on);
}

void CBalyaFormView::OnSetFocusFormNo() {
    // Selects the whole number, so the next one typed replaces it.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_BLY_FORM_NO))) edit->SetSel(0, -1);
}

// Setting the text of an edit control sends EN_CHANGE at once. The flag makes OnChangeKurum ignore
// it; otherwise writing the found name would open the search again.
void CBalyaFormView::SetKurumText(const CString& text) {
    m_bWritingKurum = TRUE;
    SetDlgItemText(IDC_BLY_KURUM, text);
    m_bWritingKurum = FALSE;
}

void CBalyaFormView::OnChangeKurum() {
    if (m_bWritingKurum) return;
    CKurum kurum;
    // A change typed by the user opens the institution search; the typed text itself is no filter.
    // Without a choice both the id and the text are cleared, so the screen does not name an
    // institution that is not being filtered on.
    if (kurum.Search()) {
        m_nKurumId = kurum.KURUM_ID;
        SetKurumText(kurum.KURUM_ADI);
    } else {
        m_nKurumId = 0;
        SetKurumText("");
    }
}

// --- the candidate query

CString CBalyaFormView::CandidateQuery(int top, const CString& fileHint, const CString& bundleHint) const {
    CString topText;
    if (top > 0) topText.Format("TOP %d", top);
    CString sql;
    // Both queries take TOP text, file hint and bundle hint in this order and yield the same
    // column names, so the list and the row readers work with either. The table aliases differ:
    // the uninsured one has no K, AK or SZ.
    sql.Format(m_bSosyalGuvencesiz ? kUninsuredQuery : kInstitutionQuery, topText.GetString(),
               (fileHint.IsEmpty() ? CString(kNoLock) : fileHint).GetString(),
               (bundleHint.IsEmpty() ? CString(kNoLock) : bundleHint).GetString());
    return sql;
}

CString CBalyaFormView::MainInstitutionConditions() {
    const int anaKurum = m_AnaKurum.GetCurSel() >= 0 ? m_AnaKurum.GetSelectedId() : 0;
    if (anaKurum <= 0) return CString();
    // the files without social security have no main institution
    return m_bSosyalGuvencesiz ? CString(" AND 1 = 0") : " AND K.ANA_KURUM_ID = " + SqlInt(anaKurum);
}

CString CBalyaFormView::InstitutionConditions() const {
    CString where;
    // Together with the uninsured query this gives no rows, since that one takes only files whose
    // KURUM_ID is null or 0.
    if (m_nKurumId > 0) where += " AND HF.KURUM_ID = " + SqlInt(m_nKurumId);
    return where;
}

CString CBalyaFormView::ContractConditions() {
    if (m_Sozlesme.GetCurSel() < 0) return CString();
    // the site's table, read as numbers: no text of the setting reaches the statement
    const ContractFilter filter = FindContractFilter(m_Sozlesme.GetSelectedText());
    // The uninsured query has no K or AK, so its constant main institution 0 is compared instead.
    // With a filter for main institution 4 that reads 0 = 4 and lists nothing.
    CString where = CString(" AND ") + (m_bSosyalGuvencesiz ? "0" : "ISNULL(AK.UST_ANA_KURUM_ID, K.ANA_KURUM_ID)") +
                    " = " + SqlInt(filter.mainInstitution);
    // An empty contract list means that any contract will do; writing it out would give an invalid
    // IN ().
    if (!filter.contracts.empty()) where += " AND ISNULL(HF.SOZLESME_ID, 0) IN (" + Ints(filter.contracts) + ")";
    if (filter.institution != 0) where += " AND HF.KURUM_ID = " + SqlInt(filter.institution);
    // Above 0 the file must have an active line of the session's DIS_KODID service, below 0 it
    // must have none, and 0 does not ask. Without a session the service id is 0.
    if (filter.dental != 0) {
        const CSessionContext* s = Session();
        where += CString(filter.dental > 0 ? " AND EXISTS (" : " AND NOT EXISTS (") +
                 LinesOfFile((" AND I.HIZMET_ID = " + SqlInt(s ? s->DIS_KODID : 0)).GetString()) + ")";
    }
    return where;
}

CString CBalyaFormView::ActiveLineCondition() const {
    // With 15 left out, a file whose single active line is service 15 is not listed, while one
    // that also has service 20 is. With 0 one active line of any existing service is enough.
    const int excluded = ExcludedService();
    return " AND EXISTS (" +
           LinesOfFile(excluded > 0 ? (" AND I.HIZMET_ID <> " + SqlInt(excluded)).GetString() : "") + ")";
}

// Returns the conditions and sets the index hint that suits them, so it has to run before the
// query text is built. With both a bundle and an invoice number typed, only the bundle number
// counts.
CString CBalyaFormView::FilterConditions(CString& fileHint, CString& bundleHint) {
    // 1. one bundle, nothing else
    if (m_nBalyaNo > 0) {
        fileHint = IndexHint("IDX_BALYA_ID");
        bundleHint = IndexHint("PK_BALYA");
        // Returns before the other filters, including the one on active lines, so the bundle shows
        // complete.
        return " AND HF.BALYA_ID = " + SqlInt(m_nBalyaNo);
    }
    // 2. one invoice's bundle, nothing else
    if (m_nFaturaNo > 0) {
        bundleHint = IndexHint("IDX_FATURA");
        return " AND B.FATURA_ID = " + SqlInt(m_nFaturaNo);
    }
    // 3. the chain
    CString where;
    if (m_Doktor.GetCurSel() >= 0) where += " AND HF.DOKTOR_ID = " + SqlInt(m_Doktor.GetSelectedId());
    if (m_SaglikOcagi.GetCurSel() >= 0)
        where += " AND HF.BIRIM_KOD = " + SqlText(m_SaglikOcagi.GetSelectedDataText());
    where += MainInstitutionConditions();
    // A file without a bundle has no B row, so this condition drops it, as does the bundle period
    // below.
    if (m_Kullanici.GetCurSel() >= 0) where += " AND B.USERNAME = " + SqlText(m_Kullanici.GetSelectedText());
    // Both boxes ticked or both empty mean the same, no filter. ISNULL turns the missing bundle of
    // the outer join into 0, so unbundled files can be asked for.
    if (m_bBalyali != m_bBalyasiz) where += m_bBalyali ? " AND ISNULL(B.BALYA_ID, 0) > 0" : " AND ISNULL(B.BALYA_ID, 0) = 0";
    if (m_bFaturali != m_bFaturasiz)
        where += m_bFaturali ? " AND ISNULL(B.FATURA_ID, 0) > 0" : " AND ISNULL(B.FATURA_ID, 0) = 0";
    if (m_bFormTarih) {
        // Set only together with a condition on HF.TARIH; the bundle period does the same for
        // BALYA.
        fileHint = IndexHint("IDX_TARIH_BIRIM");
        where += Period("HF.TARIH", m_FormTarih1, m_FormTarih2);
    }
    if (m_bBalyaTarih) {
        bundleHint = IndexHint("IDX_TARIH");
        where += Period("B.TARIH", m_BalyaTarih1, m_BalyaTarih2);
    }
    where += InstitutionConditions();
    where += ActiveLineCondition();
    where += ContractConditions();
    // Again, equal boxes ask for nothing.
    if (m_bSadeceMuayene != m_bMuayeneVeDiger) {
        // The first box wants exactly one active line, marked HIZMET_VERILDI and of one of the
        // session's three services; the other wants more than one active line of whatever service.
        // A file with two lines can pass only the second.
        if (m_bSadeceMuayene) {
            const CSessionContext* s = Session();
            const std::vector<int> kinds = {s ? s->MUAYENE_KODID : 0, s ? s->DIS_KODID : 0, s ? s->SEVK_KODID : 0};
            where += " AND " + ActiveLineCount() + " = 1 AND EXISTS (" +
                     LinesOfFile((" AND I.HIZMET_VERILDI = 1 AND I.HIZMET_ID IN (" + Ints(kinds) + ")").GetString()) +
                     ")";
        } else {
            where += " AND " + ActiveLineCount() + " > 1";
        }
    }
    return where;
}

void CBalyaFormView::OnGoster() {
    if (!UpdateData(TRUE)) return;
    CString fileHint, bundleHint;
    // Comes before CandidateQuery because it fills the two hints that go into the query's FROM
    // part.
    const CString conditions = FilterConditions(fileHint, bundleHint);
    // The order is fixed: the query ends inside its WHERE, the conditions continue it with AND,
    // and the sort closes it. A row limit of 0 reads all.
    const CString sql = CandidateQuery(m_nToplamSatir, fileHint, bundleHint) + conditions + kOrder;
    m_List.DeleteAllItems();
    m_List.Refresh(sql, &m_Ado, TRUE);
    ShowTotals();
}

CString CBalyaFormView::FileQuery(int formId, const CString& unit, BOOL asListed) const {
    // No limit and no index hint, as the key names one file. The choice of uninsured files still
    // decides which query is used, so a file of the other kind is not found.
    CString sql = CandidateQuery(0, CString(), CString()) + " AND HF.FORM_ID = " + SqlInt(formId) +
                  " AND HF.BIRIM_KOD = " + SqlText(unit);
    // The scan asks for this so that it accepts the same files as the list; RereadRow does not, so
    // a listed file can still be read after its last active line is gone.
    if (asListed) sql += ActiveLineCondition();
    return sql;
}

void CBalyaFormView::ShowCount() {
    CString count;
    count.Format("Toplam = %d", m_List.GetItemCount());
    SetDlgItemText(IDC_BLY_SATIR_SAYISI, count);
}

void CBalyaFormView::ShowTotals() {
    ShowCount();
    COleCurrency total(0, 0);
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        // Made new for each row: a file without lines has a null sum and adds 0, not the amount of
        // the row before.
        COleCurrency amount(0, 0);
        m_List.GetItemValue(row, CString("TOPLAM"), amount);
        total += amount;
    }
    CString text;
    FormatMoneyText(total, text);
    SetDlgItemText(IDC_BLY_TOPLAM, text);
}

int CBalyaFormView::RowInt(int row, const char* field) {
    // The 0 stands for a cell without a value, which the callers' tests take as no bundle or no
    // invoice.
    int value = 0;
    m_List.GetItemValue(row, CString(field), value);
    return value;
}

CString CBalyaFormView::RowText(int row, const char* field) {
    CString value;
    m_List.GetItemValue(row, CString(field), value);
    return value;
}

// A copy taken before the work begins, in ascending order. The handlers deselect and reread rows
// while they loop, which would disturb a walk over the live selection.
std::vector<int> CBalyaFormView::SelectedRows() {
    std::vector<int> rows;
    for (POSITION p = m_List.GetFirstSelectedItemPosition(); p;) rows.push_back(m_List.GetNextSelectedItem(p));
    return rows;
}

BOOL CBalyaFormView::RereadRow(int row) {
    // Reads the file by its key into the same row, so the positions held by a running loop stay
    // right.
    return m_List.Refresh(FileQuery(RowInt(row, "FORM_ID"), RowText(row, "BIRIM_KOD"), FALSE), &m_Ado, FALSE, row, 0);
}

// --- bundling

BOOL CBalyaFormView::PutIntoBundle(CExecSql& exec, int formId, const CString& unit, int bundle) {
    // a file another user bundled since the list was read stays where it is
    CString sql = "UPDATE HASTA_FORM SET BALYA_ID = " + SqlInt(bundle) + ", BALYA_TARIH = GETDATE()" +
                  FileKeyWhere(formId, unit) + " AND ISNULL(BALYA_ID, 0) = 0";
    if (!exec.Execute(sql)) return FALSE;
    // No changed row means that the file already has a bundle. The rollback also takes back what
    // AddFile did before, such as a bundle just made or the move to another unit.
    if (m_Ado.GetRecordsAffected() != 1) {
        exec.RollbackTrans();
        if (SaysAlreadyBundled()) AfxMessageBox("Balyaya Eklenmiş");
        return FALSE;
    }
    // and a bundle invoiced meanwhile takes no more files
    sql = "UPDATE BALYA SET FORM_SAY = FORM_SAY + 1 WHERE BALYA_ID = " + SqlInt(bundle) +
          " AND ISNULL(FATURA_ID, 0) = 0";
    if (!exec.Execute(sql)) return FALSE;
    // The condition sits in the update itself, so the invoice test and the count are one step.
    // When it fails, the file's new BALYA_ID is undone too.
    if (m_Ado.GetRecordsAffected() != 1) {
        exec.RollbackTrans();
        AfxMessageBox("Faturası Kesilmiş");
        return FALSE;
    }
    // The transaction is still open here; the caller has to commit it.
    return TRUE;
}

BOOL CBalyaFormView::AddFile(int row) {
    // 1.
    if (RowInt(row, "BALYA_ID") >= 1) {
        AfxMessageBox("Balyaya Eklenmiş");
        return FALSE;
    }
    if (RowInt(row, "FATURA_ID") >= 1) {
        AfxMessageBox("Faturası Kesilmiş");
        return FALSE;
    }
    // 2.
    const int formId = RowInt(row, "FORM_ID");
    // Not const: a move to another unit changes the key under which the file is found further
    // down.
    CString unit = RowText(row, "BIRIM_KOD");
    const InstitutionBundle b = BundleRules(RowInt(row, "ANA_KURUM_ID"), RowInt(row, "DOKTOR_ID"),
                                            RowInt(row, "SOZLESME_ID"), RowInt(row, "KURUM_ID"),
                                            RowInt(row, "KURUM_MAX_FORM"), unit);
    // 4. before anything is written: nothing to undo
    if (b.maxForm <= 0) {
        CString text;
        text.Format("%s İçin Maximum Form Sayısı Belirtilmemiş", RowText(row, "KURUM_ADI").GetString());
        AfxMessageBox(text);
        return FALSE;
    }
    // The move, the bundle, the file and its count: all or nothing.
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    // 3.
    if (!b.moveTo.IsEmpty()) {
        CString sql = "UPDATE HASTA_FORM SET BIRIM_KOD = " + SqlText(b.moveTo) + FileKeyWhere(formId, unit) +
                      " AND ISNULL(BALYA_ID, 0) = 0";
        if (!exec.Execute(sql)) return FALSE;
        // The list may be older than the table, so the condition on BALYA_ID asks again whether
        // the file is still free before it is moved.
        if (m_Ado.GetRecordsAffected() != 1) {
            exec.RollbackTrans();
            AfxMessageBox("Balyaya Eklenmiş");
            return FALSE;
        }
        // The lines carry the unit in their key as well and would lose their file if they stayed
        // behind. The WHERE needs the old unit, so this comes before unit is changed.
        sql = "UPDATE HASTA_FORM_ITEM SET BIRIM_KOD = " + SqlText(b.moveTo) + FileKeyWhere(formId, unit);
        if (!exec.Execute(sql)) return FALSE;
        // PutIntoBundle has to look for the file under its new unit; under the old one it would
        // change no row.
        unit = b.moveTo;
    }
    // 5. the user's open bundle of the institution and contract
    CString sql;
    // A bundle is open while MAX_FORM > FORM_SAY: with a limit of 50 and 49 files it takes one
    // more, and the file after that needs another bundle. The limit compared is the one stored in
    // the bundle when it was made.
    sql.Format("SELECT TOP 1 BALYA_ID FROM BALYA WITH (UPDLOCK, HOLDLOCK, INDEX(IDX_KURUM)) WHERE USERNAME = %s "
               "AND KURUM_ID = %d AND SOZLESME_ID = %d AND ISNULL(FATURA_ID, 0) = 0 AND MAX_FORM > FORM_SAY "
               "ORDER BY BALYA_ID",
               SqlText(UserName()).GetString(), b.kurum, b.sozlesme);
    m_Ado.SetSQL(sql);
    // Read inside the transaction, so its locks hold until the end: two additions under the same
    // user name cannot both find no bundle, nor both take the last place.
    if (!m_Ado.RefreshKeepingTransaction()) return FALSE;
    int bundle = 0;
    if (m_Ado.RowCount() > 0) m_Ado.GetValue(0, bundle);
    // 6.
    if (bundle < 1) {
        // Stored with the values the search above uses, so the next file of this kind finds the
        // bundle. FORM_SAY starts at 0 because PutIntoBundle adds the file.
        exec.SetValue("KURUM_ID", b.kurum);
        exec.SetValue("SOZLESME_ID", b.sozlesme);
        exec.SetValue("MAX_FORM", b.maxForm);
        exec.SetValue("FORM_SAY", 0);
        exec.SetValue("USERNAME", UserName());
        if (!exec.ExecuteAddNew("BALYA", &bundle)) return FALSE;
    }
    // 7.
    if (!PutIntoBundle(exec, formId, unit, bundle)) return FALSE;
    if (!exec.CommitTrans()) return FALSE;
    // 8. the row names the file by its key from now on
    if (!b.moveTo.IsEmpty()) {
        m_List.SetItemText(row, CString("BIRIM_KOD"), unit);
        m_Ado.SetSQL("SELECT BIRIM_ADI FROM SAGLIK_OCAKLARI (NOLOCK) WHERE BIRIM_KOD = " + SqlText(unit));
        CString name;
        // The commit has already happened, so a failed lookup costs only the unit's name, which
        // then shows empty.
        if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, name);
        m_List.SetItemText(row, CString("BIRIM_ADI"), name);
    }
    // The list changes only after the commit. A second try on this row then stops at the first
    // check of AddFile.
    m_List.SetItemText(row, CString("BALYA_ID"), bundle);
    m_List.EnsureVisible(row, FALSE);
    return TRUE;
}

void CBalyaFormView::OnBalyayaEkle() {
    // Each file has its own transaction and the result is not looked at, so a refused file does
    // not hold up the others.
    for (int row : SelectedRows()) AddFile(row);
}

void CBalyaFormView::OnBalyadanCikart() {
    for (int row : SelectedRows()) {
        // 1.
        const int bundle = RowInt(row, "BALYA_ID");
        // Rows without a bundle are passed over without a message, so a mixed selection can be
        // handled in one go.
        if (bundle <= 0) continue;
        if (RowInt(row, "FATURA_ID") >= 1) {
            AfxMessageBox("Faturası Kesilmiş");
            continue;
        }
        const int formId = RowInt(row, "FORM_ID");
        const CString unit = RowText(row, "BIRIM_KOD");
        // The file, its count and an emptied bundle: all or nothing.
        CExecSql exec(&m_Ado);
        // One transaction for each file. A database failure ends the whole loop, but files already
        // committed stay out of their bundles.
        if (!exec.BeginTrans()) return;
        // 2.
        m_Ado.SetSQL("SELECT FORM_SAY, FATURA_ID = ISNULL(FATURA_ID, 0) FROM BALYA WITH (UPDLOCK, HOLDLOCK) "
                     "WHERE BALYA_ID = " +
                     SqlInt(bundle));
        // The update lock keeps other users from changing the bundle between this read and the
        // commit, so the count can decide below whether the bundle is deleted.
        if (!m_Ado.RefreshKeepingTransaction()) return;
        int count = 0, invoice = 0;
        // If the bundle no longer exists, both values stay 0 and the EXISTS below keeps the file's
        // row unchanged.
        if (m_Ado.RowCount() > 0) {
            m_Ado.GetValue(0, count);
            m_Ado.GetValue(1, invoice);
        }
        // 3. only a file still in that bundle, and the bundle still without invoice
        CString sql = "UPDATE HASTA_FORM SET BALYA_ID = 0" + FileKeyWhere(formId, unit) +
                      " AND BALYA_ID = " + SqlInt(bundle) + " AND EXISTS (SELECT 1 FROM BALYA B (NOLOCK) "
                      "WHERE B.BALYA_ID = " + SqlInt(bundle) + " AND ISNULL(B.FATURA_ID, 0) = 0)";
        if (!exec.Execute(sql)) return;
        if (m_Ado.GetRecordsAffected() != 1) {
            exec.RollbackTrans();
            // Says so only when the invoice is the reason. Otherwise the file has left this bundle
            // in the meantime, and the row read again shows where it stands.
            if (invoice >= 1) AfxMessageBox("Faturası Kesilmiş");
            RereadRow(row);
            continue;
        }
        sql = "UPDATE BALYA SET FORM_SAY = FORM_SAY - 1 WHERE BALYA_ID = " + SqlInt(bundle);
        if (!exec.Execute(sql)) return;
        // count was read before the subtraction. At 3 the bundle stays with 2 files; at 1 this was
        // the last file, and the empty bundle is deleted.
        if (count <= 1) {
            sql = "DELETE FROM BALYA WHERE BALYA_ID = " + SqlInt(bundle);
            if (!exec.Execute(sql)) return;
        }
        if (!exec.CommitTrans()) return;
        // 4.
        RereadRow(row);
    }
}

// --- the scan

void CBalyaFormView::OnKontrolEt() {
    if (!UpdateData(TRUE)) return;
    // 1.
    if (m_nFormNo <= 0) return;
    CString digits;
    digits.Format("%d", m_nFormNo);
    // Three digits are the unit, so a number needs a fourth to hold a form id as well.
    if (digits.GetLength() < 4) {
        AfxMessageBox("Hatalı Form Numarası");
        return;
    }
    const CString unit = digits.Right(3);
    // 12345012 splits into form 12345 and unit 012. The unit is kept as text, since as a number it
    // would lose its leading zero and no longer match BIRIM_KOD.
    const int formId = atoi(digits.Left(digits.GetLength() - 3));
    // 2.
    for (int row = m_List.GetItemCount() - 1; row >= 0; --row)
        if (RowInt(row, "FORM_ID") == formId && RowText(row, "BIRIM_KOD") == unit) m_List.DeleteItem(row);
    // 3.
    const int before = m_List.GetItemCount();
    m_List.Refresh(FileQuery(formId, unit, TRUE), &m_Ado, FALSE, -1, 0);
    // Any earlier row of the same file was deleted before the count was taken, so a larger count
    // can only come from the file just read. The steps below take it to be row 0.
    const BOOL found = m_List.GetItemCount() > before;
    if (found) {
        // Index -1 addresses all rows: the old selection goes, and the found file alone is
        // selected.
        m_List.SetItemState(-1, 0, LVIS_SELECTED);
        m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.EnsureVisible(0, FALSE);
    }
    GetDlgItem(IDC_BLY_FORM_NO)->SetFocus();
    // Called directly because the field may have had the focus already, in which case no focus
    // message comes. Done before the messages, found or not, so the next number can be typed at
    // once.
    OnSetFocusFormNo();
    // 4.
    if (!found) {
        AfxMessageBox("Form Bulunamadı");
        return;
    }
    ShowCount();
    // 5.
    if (m_nKontrolModu != 1) return;
    // Only when scanning also adds: an invoiced file is taken off the list again, whereas in the
    // other mode it stays visible.
    if (RowInt(0, "FATURA_ID") >= 1) {
        AfxMessageBox("Faturası Kesilmiş");
        m_List.DeleteItem(0);
        ShowCount();
        return;
    }
    // Applies the same rules and messages as adding from the selection, on the row just read from
    // the database.
    AddFile(0);
}

// --- other work on the rows

void CBalyaFormView::OnKurumDegistir() {
    // 1.
    CKurum kurum;
    // Asked once for all the selected rows; leaving the search changes nothing.
    if (!kurum.Search()) return;
    // 2.
    for (int row : SelectedRows()) {
        if (RowInt(row, "BALYA_ID") >= 1) {
            AfxMessageBox("Balyaya Eklenmiş Devam Edemezsiniz");
            // Handled and refused rows alike lose the selection, so after a stop on an error the
            // rows still selected are those not finished.
            m_List.SetItemState(row, 0, LVIS_SELECTED);
            continue;
        }
        const int formId = RowInt(row, "FORM_ID");
        const CString unit = RowText(row, "BIRIM_KOD");
        CExecSql exec(&m_Ado);
        if (!exec.BeginTrans()) return;
        // a file bundled since the list was read keeps its institution
        const CString sql = "UPDATE HASTA_FORM SET KURUM_ID = " + SqlInt(kurum.KURUM_ID) + ", SOZLESME_ID = " +
                            SqlInt(kurum.SOZLESME_ID) + ", PROVIZYON_NO = ''" + FileKeyWhere(formId, unit) +
                            " AND ISNULL(BALYA_ID, 0) = 0";
        if (!exec.Execute(sql)) return;
        if (m_Ado.GetRecordsAffected() != 1) {
            exec.RollbackTrans();
            AfxMessageBox("Balyaya Eklenmiş Devam Edemezsiniz");
            m_List.SetItemState(row, 0, LVIS_SELECTED);
            continue;
        }
        // Runs before the commit, so a derived screen's work on the file and the new institution
        // are kept or undone together.
        if (!AfterInstitutionChanged(formId, unit)) {
            exec.RollbackIfOpen();
            return;
        }
        if (!exec.CommitTrans()) return;
        // AddFile takes institution, contract and limit from the row, so these have to be current
        // before the file is bundled.
        RereadRow(row);
        m_List.SetItemState(row, 0, LVIS_SELECTED);
        m_List.EnsureVisible(row, FALSE);
    }
}

// No further work on this screen; TRUE lets the caller commit.
BOOL CBalyaFormView::AfterInstitutionChanged(int, const CString&) { return TRUE; }

void CBalyaFormView::OnFiyatDuzenle() {
    for (int row : SelectedRows()) {
        // Ends the loop at the first invoiced file; files before it keep their new prices. A
        // bundle without an invoice is no obstacle here.
        if (RowInt(row, "FATURA_ID") >= 1) {
            AfxMessageBox("Fatura Eklenmiş Devam Edemezsiniz");
            return;
        }
        // every line of the file priced again, or none
        CExecSql exec(&m_Ado);
        if (!exec.BeginTrans()) return;
        CHizmet hizmet(&m_Ado);
        hizmet.FORM_ID = RowInt(row, "FORM_ID");
        hizmet.BIRIM_KOD = RowText(row, "BIRIM_KOD");
        // Works on the same connection, so its changes belong to the transaction opened above.
        if (!hizmet.RecalculatePrice()) {
            exec.RollbackIfOpen();
            return;
        }
        if (!exec.CommitTrans()) return;
        RereadRow(row);
    }
}

void CBalyaFormView::OnFaturaOlustur() {
    // One row is enough, because the request names the whole bundle and not the file.
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    const int bundle = RowInt(row, "BALYA_ID");
    if (bundle <= 0) {
        AfxMessageBox("Balya Oluşturulmamış");
        return;
    }
    if (RowInt(row, "FATURA_ID") >= 1) {
        AfxMessageBox("Faturası Zaten Oluşturulmuş");
        return;
    }
    CFaturaKesBilgi request;
    // A request with a bundle and no invoice number; OnFaturaDetay sends the opposite, an invoice
    // number and no bundle.
    request.FATURA_ID = 0;
    request.CARI_MUSTERI_TIP = InvoiceKind();
    request.BALYA_ID = bundle;
    CFnkDll::FaturaKes(&request);
}

void CBalyaFormView::OnFaturaDetay() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    if (RowInt(row, "BALYA_ID") <= 0) {
        AfxMessageBox("Balya Oluşturulmamış");
        return;
    }
    const int invoice = RowInt(row, "FATURA_ID");
    if (invoice <= 0) {
        AfxMessageBox("Faturası Zaten Oluşturulmamış");
        return;
    }
    CFaturaKesBilgi request;
    request.FATURA_ID = invoice;
    request.CARI_MUSTERI_TIP = 'K';
    request.BALYA_ID = 0;
    // The request is passed by address and read again below: an invoice number no longer set,
    // together with a bundle number, marks the cancelled case.
    CFnkDll::FaturaKes(&request);
    // cancelled there: the bundle's rows show it
    if (request.FATURA_ID >= 1 || !RereadsAfterCancel() || request.BALYA_ID < 1) return;
    // The invoice belongs to the bundle, so all listed files of that bundle are read again, not
    // just the selected one.
    for (int r = 0; r < m_List.GetItemCount(); ++r)
        if (RowInt(r, "BALYA_ID") == request.BALYA_ID) RereadRow(r);
}

void CBalyaFormView::OnHastaBilgisi() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    CHasta hasta;
    // Set before the search so that it starts from the row's patient.
    hasta.HASTA_ID = RowInt(row, "HASTA_ID");
    hasta.Search();
}

void CBalyaFormView::OnFormDetay() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    CString key;
    // The form id followed by the unit, 12345 and 012 giving 12345012: the same shape as the
    // number OnKontrolEt takes apart.
    key.Format("%d%s", RowInt(row, "FORM_ID"), RowText(row, "BIRIM_KOD").GetString());
    // The pointer is into key, so it is valid only until this method returns.
    CFnkDll::FormCagir("HastaFormDetay", (void*)key.GetString());
}

void CBalyaFormView::OnTemizle() {
    const std::vector<int> rows = SelectedRows();
    // Deletes from the bottom up: with rows 2 and 5 selected, removing 2 first would shift the
    // other to 4. Only the list is cleared; the files are untouched.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) m_List.DeleteItem(*r);
}

void CBalyaFormView::OnCik() {
    // Closing the document destroys this view, so nothing may use its members after this call.
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

// The provision is not asked for from here.
void CBalyaFormView::OnProvizyonAl() {}
