/*
 * Turns the criteria on the form into one SELECT, shows its rows in a list and opens the result
 * dialog on the row picked. Search reads the controls and has BuildSearch compose the statement;
 * that call also sets m_nTupId, m_strBaseSql and m_bByOrnekNo, which Search and RefreshRow use
 * afterwards. OpenDetail and PrintResult both go through SelectedFile and OpenResults, which reads
 * the row again once the dialog closes. RefreshRow therefore needs a search to have run before it.
 * All queries and statements of the view share the one m_Ado.
 */
#include "LabOrnekTakipView.h"
#include "LabOrnekTakipGenel.h"
#include "LabOrnekleriTeslimAlma.h"
#include "SampleRows.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "data/WindowHelpers.h"
#include "shell/MEXORApp.h"
#include "shell/MesajListesi.h"
#include "shell/PratikTetkikGruplari.h"
#include <climits>

IMPLEMENT_DYNCREATE(CLabOrnekTakipView, CFormView)

namespace {
const char kLotvUnknownBarcode[] = "Barkod No Sistemde Kayıtlı Değil";
const char kLotvNotApproved[] = "Henüz Onaylı Olmadığı İçin Detayını Göremezsiniz";
const char kLotvPrintMode[] = "YAZDIR";
// The session's BIRIM_KOD is compared with this code. Any other unit sees its own samples alone,
// opens details of approved files only and gets the result dialog read-only.
const char kLotvCentralUnit[] = "000";

// The file's state codes.
enum { kLotvNoResult = 0, kLotvIncomplete = 3, kLotvComplete = 21, kLotvApproved = 22 };

// The select of the search, its three state-dependent columns still marked.
const char kLotvBaseSql[] =
    "SELECT DISTINCT HASTA = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, ''), "
    "YAS = DATEDIFF(MONTH, H.DOGUM_TARIHI, HF.TARIH) / 12, ID = #ID#, MERKEZ_TESLIM_TARIHI = #HALKTESLIM#, "
    "H.TEL, H.TC_NO, H.DOGUM_TARIHI, CINSIYET = CASE WHEN H.CINSIYET = 'E' THEN 'Erkek' ELSE 'Kadın' END, "
    "DOKTOR = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, ''), ASM = SO.BIRIM_ADI, HF.TARIH, RENK = #RENK#, "
    "HF.HASTA_ID, HF.FORM_ID, HF.BIRIM_KOD "
    "FROM LAB_ORNEKLERI LO (NOLOCK) "
    "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = LO.FORM_ID AND HF.BIRIM_KOD = LO.BIRIM_KOD "
    "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
    "LEFT OUTER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = HF.DOKTOR_ID "
    "LEFT OUTER JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = HF.BIRIM_KOD "
    "WHERE 1 = 1";

// A column of the file's first sample among the tubes a condition names.
CString LotvFirstSampleColumn(const char* column, const CString& tubes) {
    // The subselect is tied to the outer row by HF, so its value depends on the file and not on
    // the joined sample. With column "ID" and tubes "= 5" it gives the ID of the file's tube 5
    // sample with the lowest ORNEK_ID, or NULL when the file has none.
    CString sql;
    sql.Format("(SELECT TOP 1 L2.%s FROM LAB_ORNEKLERI L2 (NOLOCK) WHERE L2.FORM_ID = HF.FORM_ID "
               "AND L2.BIRIM_KOD = HF.BIRIM_KOD AND L2.TUP_ID %s ORDER BY L2.ORNEK_ID)",
               column, tubes.GetString());
    return sql;
}

// A typed name as the Turkish-insensitive literal pattern of the names it
// begins: the pattern characters typed stand for themselves.
CString LotvNamePrefix(const CString& typed) {
    CString escaped;
    for (int i = 0; i < typed.GetLength(); ++i) {
        const char c = typed[i];
        // In a LIKE pattern a character in brackets stands for itself: "a_b" becomes "a[_]b". This
        // has to come before the closing "%" is added, which must stay a wildcard.
        if (c == '%' || c == '_' || c == '[') escaped.AppendFormat("[%c]", c);
        else escaped += c;
    }
    // The text is quoted as a literal first, and MakeTurkishLikePattern then works on that literal
    // in place.
    CString literal = SqlText(escaped + "%");
    MakeTurkishLikePattern(literal);
    return literal;
}

// A number criterion: its value when it names a row (positive, within the
// int columns); 0 otherwise, so a number too long for them names nothing.
int LotvKeyNumber(const CString& text) {
    // The number is read as 64 bits and checked before the cast, so 4294967297 gives 0 and does
    // not wrap to 1.
    const long long n = lab_samples::ReadNumber(text);
    return n > 0 && lab_samples::FitsInt(n) ? (int)n : 0;
}

// Takes the day from one picker and the hour and minute from the other; the second is the
// caller's. With 0 and 59, a period from 08:30 to 17:15 runs from 08:30:00 to 17:15:59, so the
// last minute counts in full.
COleDateTime LotvAt(const COleDateTime& day, const COleDateTime& time, int second) {
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(), second);
}

// The ages are typed in years and compared in months: 18 gives "216". The product is made in 64
// bits so that a very large entry cannot overflow int.
CString LotvMonths(int years) {
    CString text;
    text.Format("%lld", 12LL * years);
    return text;
}

// The value starts at 0, so a cell that GetItemValue leaves unset reads as 0, which SelectedFile
// refuses as a file number.
int LotvCellInt(CFListCtrl& list, int row, const char* field) {
    int value = 0;
    list.GetItemValue(row, CString(field), value);
    return value;
}
}  // namespace

BEGIN_MESSAGE_MAP(CLabOrnekTakipView, CFormView)
ON_WM_SIZE()
ON_WM_SIZING()
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_LOTV_ARA, OnAra)
ON_BN_CLICKED(IDC_LOTV_TEMIZLE, OnTemizle)
ON_BN_CLICKED(IDC_LOTV_DETAY, OnDetay)
ON_BN_CLICKED(IDC_LOTV_YAZDIR, OnYazdir)
ON_BN_CLICKED(IDC_LOTV_KAPAT, OnKapat)
ON_BN_CLICKED(IDC_LOTV_TESLIM_ALMA, OnOrnekTeslimAlma)
ON_BN_CLICKED(IDC_LOTV_TOPLU_MESAJ, OnTopluMesaj)
ON_BN_CLICKED(IDC_LOTV_TEST_SEC, OnTestSec)
ON_EN_SETFOCUS(IDC_LOTV_FORM_NO, OnFormNoFocus)
ON_NOTIFY(NM_DBLCLK, IDC_LOTV_LISTE, OnListDblClk)
END_MESSAGE_MAP()

CLabOrnekTakipView::CLabOrnekTakipView() : CFormView(IDD), m_ControlMap(*this) {
    // today, from 00:00 to 23:59:59
    COleDateTime today;
    // The day is asked of the server, so the default period does not hang on the workstation's
    // clock.
    GetServerDate(today);
    m_BasTarih = m_BitTarih = COleDateTime(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
    m_BasSaat = COleDateTime(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
    m_BitSaat = COleDateTime(today.GetYear(), today.GetMonth(), today.GetDay(), 23, 59, 59);
}

void CLabOrnekTakipView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOTV_LISTE, m_List);
    DDX_Control(pDX, IDC_LOTV_NUMUNE, m_cmbNumune);
    DDX_Control(pDX, IDC_LOTV_ASM, m_cmbAsm);
    DDX_Control(pDX, IDC_LOTV_CINSIYET, m_cmbCinsiyet);
    DDX_Text(pDX, IDC_LOTV_ORNEK_NO, m_strOrnekNo);
    DDX_Text(pDX, IDC_LOTV_MANUEL_BARKOD, m_strManuelBarkod);
    DDX_Text(pDX, IDC_LOTV_HASTA_NO, m_strHastaNo);
    DDX_Text(pDX, IDC_LOTV_FORM_NO, m_strFormNo);
    DDX_Text(pDX, IDC_LOTV_ADI, m_strAdi);
    DDX_Text(pDX, IDC_LOTV_SOYADI, m_strSoyadi);
    DDX_Text(pDX, IDC_LOTV_TC_NO, m_strTcNo);
    DDX_Text(pDX, IDC_LOTV_TEST, m_strTest);
    DDX_DateTimeCtrl(pDX, IDC_LOTV_BAS_TARIH, m_BasTarih);
    DDX_DateTimeCtrl(pDX, IDC_LOTV_BAS_SAAT, m_BasSaat);
    DDX_DateTimeCtrl(pDX, IDC_LOTV_BIT_TARIH, m_BitTarih);
    DDX_DateTimeCtrl(pDX, IDC_LOTV_BIT_SAAT, m_BitSaat);
    DDX_Text(pDX, IDC_LOTV_YAS_BAS, m_nYasBas);
    DDX_Text(pDX, IDC_LOTV_YAS_BIT, m_nYasBit);
    DDX_Check(pDX, IDC_LOTV_SADECE_TALESEMI, m_bSadeceTalesemi);
}

// Sets up the list and the choices once the controls exist. No search is run here, so m_strBaseSql
// stays empty until the user starts one.
void CLabOrnekTakipView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    // 1.
    m_List.SetGridLines(BF_RIGHT);
    m_List.m_nDateMode = 1;
    m_bReadOnly = TheMexorApp().m_Session.BIRIM_KOD != kLotvCentralUnit;
    SetColumns();
    CheckDlgButton(IDC_LOTV_TUM_ORNEKLER, BST_CHECKED);
    // The codes are values of the RENK column. The state buttons of the search filter on 0, 3, 21
    // and 22; 1 and 23 have a legend entry alone.
    const struct {
        int code;
        const char* meaning;
    } legend[] = {{0, "Sonuç Yok"},   {1, "Panik Değer Var"}, {3, "Sonuç Eksik"},
                  {21, "Sonuç Tamam"}, {22, "Onaylanmış"},      {23, "Yazdırıldı"}};
    for (const auto& l : legend) m_List.AddColorLegend(l.code, l.meaning);
    // 2.
    m_cmbAsm.FillHealthCentres(&m_Ado, CString());
    m_cmbNumune.FillFromSql(
        &m_Ado, "SELECT TUP_ID, ADI FROM LAB_TUPLERI (NOLOCK) WHERE ISNULL(IPTAL_FLG, '') <> 'E' ORDER BY ADI", TRUE);
    // Inserted after the fill so that it stands above the tubes. Its item data 0 becomes m_nTupId
    // 0, which BuildSearch takes as no tube chosen.
    m_cmbNumune.InsertString(0, "Tümü");
    m_cmbNumune.SetItemData(0, 0);
    m_cmbNumune.SetCurSel(0);
    m_cmbCinsiyet.AddItem("E", "E:Erkek");
    m_cmbCinsiyet.AddItem("K", "K:Kadın");
}

// The field names must match the column names of kLotvBaseSql. The order matters too: Search shows
// and hides ID and MERKEZ_TESLIM_TARIHI by their positions 0 and 1. BIRIM_KOD and RENK have width
// 0 because they are there for SelectedFile to read, not for the user.
void CLabOrnekTakipView::SetColumns() {
    const struct {
        const char* field;
        const char* heading;
        int format, width, type;
    } columns[] = {
        {"ID", "ID", LVCFMT_RIGHT, 80, VT_I4},
        {"MERKEZ_TESLIM_TARIHI", "Merkez Teslim Tarihi", LVCFMT_LEFT, 115, VT_DATE},
        {"TARIH", "Hasta Kabul Tarihi", LVCFMT_LEFT, 115, VT_DATE},
        {"HASTA", "Hasta", LVCFMT_LEFT, 130, VT_BSTR},
        {"DOKTOR", "Doktor", LVCFMT_LEFT, 100, VT_BSTR},
        {"ASM", "ASM", LVCFMT_LEFT, 100, VT_BSTR},
        {"DOGUM_TARIHI", "Doğum Tarihi", LVCFMT_RIGHT, 80, VT_DATE},
        {"TEL", "Telefon", LVCFMT_LEFT, 100, VT_BSTR},
        {"CINSIYET", "Cinsiyet", LVCFMT_LEFT, 80, VT_BSTR},
        {"TC_NO", "Tc No", LVCFMT_RIGHT, 80, VT_BSTR},
        {"FORM_ID", "Form No", LVCFMT_RIGHT, 65, VT_I4},
        {"HASTA_ID", "Hasta No", LVCFMT_RIGHT, 65, VT_I4},
        {"BIRIM_KOD", "", LVCFMT_LEFT, 0, VT_BSTR},
        {"RENK", "", LVCFMT_LEFT, 0, VT_I4},
    };
    int i = 0;
    for (const auto& c : columns) m_List.AddColumn(i++, c.field, c.heading, c.format, c.width, c.type, 0, 0);
}

void CLabOrnekTakipView::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    // 3. A form view of this layer shows no scroll bars of its own, so the
    // first size has no scroll sizes to clear.
    if (m_ControlMap.OnHostSize()) CControlMap::FitFrameToView(*this);
}

void CLabOrnekTakipView::OnSizing(UINT nSide, LPRECT pRect) {
    CFormView::OnSizing(nSide, pRect);
    CControlMap::KeepMinimumSize(nSide, pRect);
}

BOOL CLabOrnekTakipView::PreTranslateMessage(MSG* pMsg) {
    // Escape presses "Kapat" while it is enabled
    if (HandleKeyAsCommand(this, pMsg, VK_ESCAPE, IDC_LOTV_KAPAT)) return TRUE;
    // Enter searches and still reaches the control it was typed in
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) Search();
    return CFormView::PreTranslateMessage(pMsg);
}

void CLabOrnekTakipView::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The list paints its own rows, so its draw requests go to it and not to the base class, which
    // gets those of the other controls.
    if (nIDCtl == IDC_LOTV_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabOrnekTakipView::OnAra() { Search(); }

// Builds the statement in three parts: the select with its state columns filled in, the
// conditions, and the order. A number criterion replaces the period, person and state conditions,
// while the unit, health centre, tube and test conditions apply in both cases. The members must
// already hold the screen's values, so Search calls UpdateData first.
BOOL CLabOrnekTakipView::BuildSearch(CString& sql) {
    // 1.
    const COleDateTime from = LotvAt(m_BasTarih, m_BasSaat, 0), to = LotvAt(m_BitTarih, m_BitSaat, 59);
    m_nTupId = m_cmbNumune.GetCurSel() >= 0 ? m_cmbNumune.GetSelectedId() : 0;
    // 2.
    CString renk = "[dbo].[LAB_ORNEK_DURUMU] (HF.FORM_ID,HF.BIRIM_KOD) ", id = "0", halkTeslim = "NULL";
    CString tubeCondition, tubeState;
    // The thalassaemia box comes before the chosen tube here: its own state function and its two
    // tubes decide the colour and the sample columns.
    if (m_bSadeceTalesemi) {
        renk = "[dbo].[LAB_ORNEK_DURUMU_TALESEMI] (HF.FORM_ID,HF.BIRIM_KOD) ";
        CString tubes;
        tubes.Format("IN (%d,%d)", kTalesemiTup1, kTalesemiTup2);
        id = LotvFirstSampleColumn("ID", tubes);
        halkTeslim = LotvFirstSampleColumn("MERKEZ_TESLIM_TARIHI", tubes);
        tubeCondition.Format(" AND LO.TUP_ID IN (%d,%d) ", kTalesemiTup1, kTalesemiTup2);
    } else if (m_nTupId > 0) {
        renk.Format("[dbo].[LAB_ORNEK_DURUMU_TUP] (HF.FORM_ID,HF.BIRIM_KOD,%d) ", m_nTupId);
        const CString tubes = "= " + SqlInt(m_nTupId);
        id = LotvFirstSampleColumn("ID", tubes);
        halkTeslim = LotvFirstSampleColumn("MERKEZ_TESLIM_TARIHI", tubes);
    }
    // 3.
    m_strBaseSql = kLotvBaseSql;
    // The markers are filled with expressions that depend on the file alone, so a file with three
    // matching samples gives three equal rows, which DISTINCT folds into one. Selecting LO.ID
    // directly would give a row per sample.
    m_strBaseSql.Replace("#RENK#", renk);
    m_strBaseSql.Replace("#ID#", id);
    m_strBaseSql.Replace("#HALKTESLIM#", halkTeslim);
    // 4.1
    CString where;
    const CString& unit = TheMexorApp().m_Session.BIRIM_KOD;
    // Added before the criteria are looked at, so it also holds for a search by number: a health
    // centre that enters another unit's sample number finds nothing.
    if (unit != kLotvCentralUnit) where += " AND LO.BIRIM_KOD = " + SqlText(unit);
    // 4.2: the first number given names the rows alone
    m_bByOrnekNo = FALSE;
    // Each is 0 when its field names no row, and the chain below then passes on to the next. With
    // both a sample number and a file number given, the sample number is used and the other
    // ignored.
    const int ornekNo = LotvKeyNumber(m_strOrnekNo), formNo = LotvKeyNumber(m_strFormNo),
              hastaNo = LotvKeyNumber(m_strHastaNo);
    // Any text in this field decides the search, even when it is not a usable number; it then ends
    // in the message below and does not fall through to the other criteria.
    if (!m_strManuelBarkod.Trim().IsEmpty()) {
        const long long barkod = lab_samples::ReadNumber(m_strManuelBarkod);
        int ornekId = 0;
        CString birimKod;
        // A barcode outside the int range skips the query and leaves ornekId at 0, so it gets the
        // same message as one that is not in the table.
        if (barkod > 0 && lab_samples::FitsInt(barkod)) {
            CString lookUp;
            lookUp.Format("SELECT TOP 1 ORNEK_ID, BIRIM_KOD FROM LAB_ORNEKLERI_BARKOD (NOLOCK) WHERE BARKOD_NO = %s",
                          SqlInt((int)barkod).GetString());
            m_Ado.SetSQL(lookUp);
            if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
                m_Ado.GetValue("ORNEK_ID", ornekId);
                m_Ado.GetValue("BIRIM_KOD", birimKod);
            }
        }
        if (ornekId <= 0) {
            AfxMessageBox(kLotvUnknownBarcode);
            return FALSE;
        }
        where += " AND LO.ORNEK_ID = " + SqlInt(ornekId) + " AND LO.BIRIM_KOD = " + SqlText(birimKod);
    } else if (ornekNo > 0) {
        where += " AND LO.ID = " + SqlInt(ornekNo);
        // Tells Search to open the results at once if the sample is found.
        m_bByOrnekNo = TRUE;
    } else if (formNo > 0) {
        where += " AND HF.FORM_ID = " + SqlInt(formNo);
    } else if (hastaNo > 0) {
        where += " AND LO.HASTA_ID = " + SqlInt(hastaNo);
    } else {
        // 4.3
        where += " AND LO.TESLIM_TARIH >= " + SqlDateTime(from) + " AND LO.TESLIM_TARIH <= " + SqlDateTime(to);
        // GetCurSel is negative while nothing is chosen, so the code is asked for only when there
        // is a selection.
        const CString sex = m_cmbCinsiyet.GetCurSel() >= 0 ? m_cmbCinsiyet.GetSelectedCode() : CString();
        if (!sex.IsEmpty()) where += " AND H.CINSIYET = " + SqlText(sex);
        // Trim changes the string it is called on, so a copy is trimmed and the member keeps what
        // was typed.
        CString tc = m_strTcNo;
        if (!tc.Trim().IsEmpty()) where += " AND H.TC_NO = " + SqlText(tc);
        // An age of 0 sets no bound. The age tested is the one at the sample's receipt, whereas
        // the YAS column counts up to the file's date. DATEDIFF counts month boundaries, so 31
        // January to 1 February is already one month.
        if (m_nYasBas > 0)
            where += " AND DATEDIFF(MONTH, H.DOGUM_TARIHI, LO.TESLIM_TARIH) >= " + LotvMonths(m_nYasBas);
        if (m_nYasBit > 0)
            where += " AND DATEDIFF(MONTH, H.DOGUM_TARIHI, LO.TESLIM_TARIH) <= " + LotvMonths(m_nYasBit);
        CString adi = m_strAdi, soyadi = m_strSoyadi;
        if (!adi.Trim().IsEmpty()) where += " AND H.ADI LIKE " + LotvNamePrefix(adi);
        if (!soyadi.Trim().IsEmpty()) where += " AND H.SOYADI LIKE " + LotvNamePrefix(soyadi);
        // with a tube chosen, its state stands for the file's
        CString state = "[dbo].[LAB_ORNEK_DURUMU] (HF.FORM_ID,HF.BIRIM_KOD)";
        // Without a chosen tube, "waiting for approval" is asked of each sample's own tube. A file
        // with one complete tube is thus found even while its other tubes are unfinished; the
        // other three states are asked of the whole file.
        CString waiting = "[dbo].[LAB_ORNEK_DURUMU_TUP] (HF.FORM_ID,HF.BIRIM_KOD,LO.TUP_ID)";
        if (m_nTupId > 0) {
            state.Format("[dbo].[LAB_ORNEK_DURUMU_TUP] (HF.FORM_ID,HF.BIRIM_KOD,%d)", m_nTupId);
            waiting = state;
        }
        // At most one state condition is added. With "IDC_LOTV_TUM_ORNEKLER" checked none of the
        // four applies, and files in every state are found.
        if (IsDlgButtonChecked(IDC_LOTV_ONAYLANMIS))
            where.AppendFormat(" AND %s = %d", state.GetString(), kLotvApproved);
        else if (IsDlgButtonChecked(IDC_LOTV_BEKLEMEDE))
            where.AppendFormat(" AND %s = %d", state.GetString(), kLotvNoResult);
        else if (IsDlgButtonChecked(IDC_LOTV_ONAY_BEKLIYOR))
            where.AppendFormat(" AND %s = %d", waiting.GetString(), kLotvComplete);
        else if (IsDlgButtonChecked(IDC_LOTV_CALISILIYOR))
            where.AppendFormat(" AND %s = %d", state.GetString(), kLotvIncomplete);
    }
    // 4.4
    const CString asm_ = m_cmbAsm.GetCurSel() >= 0 ? m_cmbAsm.GetSelectedDataText() : CString();
    if (!asm_.IsEmpty()) where += " AND HF.BIRIM_KOD = " + SqlText(asm_);
    if (m_nTupId > 0) where += " AND LO.TUP_ID = " + SqlInt(m_nTupId);
    where += tubeCondition;
    if (!m_strTest.Trim().IsEmpty()) {
        // The list goes into the IN clause below without quoting, so this check has to come first.
        // The text is tested for emptiness again because the check is allowed to change it.
        if (!ValidateNumberList(m_strTest)) return FALSE;
        // digits and commas only, after the check
        if (!m_strTest.IsEmpty())
            where += " AND EXISTS (SELECT 1 FROM LAB_ORNEKLERI_ITEM LOI (NOLOCK) WHERE LOI.ORNEK_ID = LO.ORNEK_ID "
                     "AND LOI.BIRIM_KOD = LO.BIRIM_KOD AND LOI.HIZMET_ID IN (" + m_strTest + "))";
    }
    // 4.5
    sql = m_strBaseSql + where + " ORDER BY HF.TARIH ";
    // The order is put on sql alone. m_strBaseSql ends at "WHERE 1 = 1", so RefreshRow can add its
    // own conditions with AND.
    return TRUE;
}

void CLabOrnekTakipView::Search() {
    // 1.
    if (!UpdateData(TRUE)) return;
    CString sql;
    if (!BuildSearch(sql)) return;
    // 2. the sample's columns only where one tube kind is looked at
    const BOOL showSample = m_bSadeceTalesemi || m_nTupId > 0;
    // The shown widths repeat those in SetColumns and must be changed together with them.
    m_List.SetColumnWidth(0, showSample ? 80 : 0);
    m_List.SetColumnWidth(1, showSample ? 115 : 0);
    // 6.
    m_List.Refresh(sql, &m_Ado, TRUE);
    m_List.RecalcTotals(FALSE);
    // 7.
    if (m_bByOrnekNo && m_List.GetItemCount() == 2) {
        // Index -1 addresses all rows, which clears any earlier selection. The first row is then
        // selected because OpenDetail takes its file from the selection.
        m_List.SetItemState(-1, 0, LVIS_SELECTED);
        m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        OpenDetail();
    }
}

void CLabOrnekTakipView::OnTemizle() {
    // CheckDlgButton does not clear the other radio buttons of a group, so each is unchecked
    // before the default is set.
    for (int radio : {IDC_LOTV_TUM_ORNEKLER, IDC_LOTV_BEKLEMEDE, IDC_LOTV_CALISILIYOR, IDC_LOTV_ONAY_BEKLIYOR,
                      IDC_LOTV_ONAYLANMIS})
        CheckDlgButton(radio, BST_UNCHECKED);
    CheckDlgButton(IDC_LOTV_TUM_ORNEKLER, BST_CHECKED);
    // only these: the other criteria keep what the user set
    const struct {
        int id;
        CString* member;
    } cleared[] = {{IDC_LOTV_ADI, &m_strAdi},         {IDC_LOTV_SOYADI, &m_strSoyadi},
                   {IDC_LOTV_ORNEK_NO, &m_strOrnekNo}, {IDC_LOTV_HASTA_NO, &m_strHastaNo},
                   {IDC_LOTV_FORM_NO, &m_strFormNo},   {IDC_LOTV_TEST, &m_strTest}};
    // Member and control are emptied together, one field at a time. UpdateData(FALSE) would write
    // every member back and overwrite entries the user has typed but not yet searched with.
    for (const auto& c : cleared) {
        c.member->Empty();
        SetDlgItemText(c.id, "");
    }
}

BOOL CLabOrnekTakipView::SelectedFile(int& row, int& formId, CString& birimKod, int& renk) {
    row = m_List.GetSelectedItem();
    if (row < 0) return FALSE;
    // The totals row can be selected like any other but stands for no file.
    if (CFListCtrl::CItem* item = m_List.GetRowItem(row))
        if (item->m_bTotals) return FALSE;
    formId = LotvCellInt(m_List, row, "FORM_ID");
    m_List.GetItemValue(row, CString("BIRIM_KOD"), birimKod);
    renk = LotvCellInt(m_List, row, "RENK");
    return formId > 0;
}

void CLabOrnekTakipView::OpenResults(int row, int formId, const CString& birimKod, const char* mode) {
    CLabOrnekTakipGenel dlg;
    dlg.BIRIM_KOD = birimKod;
    dlg.FORM_ID = formId;
    dlg.m_nTupId = m_cmbNumune.GetCurSel() >= 0 ? m_cmbNumune.GetSelectedId() : 0;
    dlg.m_pOrnekList = &m_List;
    dlg.m_strMod = mode;
    // Both paths: a health centre's user only views the central laboratory's results.
    dlg.m_bReadOnly = m_bReadOnly;
    // The dialog is modal, so the list it points to outlives it. The results may have been changed
    // in it, so the row is read again whatever it returns.
    dlg.DoModal();
    RefreshRow(row, formId, birimKod);
}

void CLabOrnekTakipView::OpenDetail() {
    // 1.
    int row = -1, formId = 0, renk = 0;
    CString birimKod;
    if (!SelectedFile(row, formId, birimKod, renk)) return;
    // 2.
    if (TheMexorApp().m_Session.BIRIM_KOD != kLotvCentralUnit && renk != kLotvApproved) {
        AfxMessageBox(kLotvNotApproved);
        return;
    }
    // 3., 4.
    OpenResults(row, formId, birimKod, "");
}

void CLabOrnekTakipView::PrintResult() {
    int row = -1, formId = 0, renk = 0;
    CString birimKod;
    if (!SelectedFile(row, formId, birimKod, renk)) return;
    OpenResults(row, formId, birimKod, kLotvPrintMode);
}

void CLabOrnekTakipView::RefreshRow(int row, int formId, const CString& birimKod) {
    // There is nothing to read with before the first search, and the row must still lie within the
    // list.
    if (m_strBaseSql.IsEmpty() || row < 0 || row >= m_List.GetItemCount()) return;
    // The last search's select keeps the same state function and sample columns, so the row's
    // colour means the same as its neighbours'. The file number and unit together name the file,
    // and DISTINCT again leaves one row.
    m_List.SetSql(m_strBaseSql, &m_Ado);
    CString condition;
    condition.Format(" AND HF.FORM_ID = %s AND HF.BIRIM_KOD = %s", SqlInt(formId).GetString(),
                     SqlText(birimKod).GetString());
    m_List.RefreshItem(row, condition);
}

// Takes one sample after another: the dialog comes back after each receipt until the user cancels
// it or a statement fails. A new dialog object each time starts with an empty number.
void CLabOrnekTakipView::ReceiveByNumber() {
    for (;;) {
        // 1.
        CLabOrnekleriTeslimAlma receipt;
        if (receipt.DoModal() != IDOK) return;
        // 2. The dialog took only a number that names a sample.
        const long long number = lab_samples::ReadNumber(receipt.m_strBarkod);
        if (number <= 0 || !lab_samples::FitsInt(number)) return;
        CString typed, sql;
        // The number as it was read is sent, not the text as typed, though the procedure gets it
        // as a quoted text.
        typed.Format("%d", (int)number);
        sql.Format("exec [dbo].[LabOrnekTakip.NumuneTeslimAlma] %s", SqlText(typed).GetString());
        // 3. A failure is reported (and logged) by the statement runner.
        CExecSql exec(&m_Ado);
        if (!exec.Execute(sql)) return;
    }
}

void CLabOrnekTakipView::OnDetay() { OpenDetail(); }
void CLabOrnekTakipView::OnYazdir() { PrintResult(); }
void CLabOrnekTakipView::OnOrnekTeslimAlma() { ReceiveByNumber(); }

void CLabOrnekTakipView::OnKapat() {
    // Closing the document also destroys its frame and this view, so nothing may touch the view
    // after this call.
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

void CLabOrnekTakipView::OnTopluMesaj() {
    CMesajListesi messages;
    messages.DoModal();
}

void CLabOrnekTakipView::OnTestSec() {
    CPratikTetkikGruplari picker;
    if (picker.DoModal() != IDOK) return;
    m_strTest = CPratikTetkikGruplari::TakeTickedServices();
    // The control must show the new list as well, because the next Search reads the member back
    // from it.
    SetDlgItemText(IDC_LOTV_TEST, m_strTest);
}

void CLabOrnekTakipView::OnFormNoFocus() {
    // Selects the whole text, so that the next number typed or scanned replaces the old one.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_LOTV_FORM_NO))) edit->SetSel(0, -1);
}

void CLabOrnekTakipView::OnListDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // Works on the selection, so a double click with no file selected, or on the totals row, opens
    // nothing.
    OpenDetail();
}
