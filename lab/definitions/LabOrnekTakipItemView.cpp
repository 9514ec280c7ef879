/*
 * Searches the tests of laboratory samples and shows them either one row per test or counted per
 * test. OnAra reads the filters, sets the columns for the kind of list chosen, and has
 * BuildListQuery or BuildGroupedQuery make the statement; both take their WHERE part from
 * Conditions after CheckLists has passed the id lists. Details, printing and sending to an outside
 * institution then work on the selected rows, finding ids by column name. m_bGrupluListe remembers
 * which kind is on screen, and the shared m_Ado serves one query at a time.
 */
#include "LabOrnekTakipItemView.h"
#include "controls/CheckList.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/Kurum.h"
#include "data/SqlLiteral.h"
#include "lab/samples/LabOrnekTakipGenel.h"
#include "platform/base/Atoi.h"
#include "shell/MEXORApp.h"
#include "shell/PratikTetkikGruplari.h"
#include <mutex>

IMPLEMENT_DYNCREATE(CLabOrnekTakipItemView, CFormView)

CLabOrnekTakipItemView* CLabOrnekTakipItemView::s_pView = nullptr;

namespace {
const char kTrackingChooseTests[] = "Dış Kuruma Gönderileçek Testleri Seçiniz";
const char kTrackingSendCancelled[] = "Dış Kuruma Gönderilme İPTAL Edildi";
const char kTrackingSent[] = "Dış Kuruma Gönderildi";
const char kTrackingNoGroupedPrint[] = "Gruplu Seçildiğinde Yazdıramazsınız";
const char kTrackingPrintMode[] = "YAZDIR";

// Fills of the list of every such view take turns.
std::mutex g_TrackingFill;

// The test's short name when it has one, else its name.
const char kTestName[] = "CASE WHEN ISNULL(H.KISA_ADI, '') <> '' THEN H.KISA_ADI ELSE H.ADI END";
// The doctor is outer joined and may be missing. Without the CASE such a row would show a single
// space, left over from joining two empty names.
const char kDoctorName[] = "CASE WHEN P.PERSONEL_ID IS NULL THEN '' ELSE ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') END";
// A test's state: 1 approved, 2 with a result, 3 neither.
const char kTestStateCode[] =
    "CASE WHEN ISNULL(LOI.ONAY_USER, '') <> '' THEN 1 WHEN LOI.SONUC_TARIH IS NOT NULL THEN 2 ELSE 3 END";
// A result or text result left empty (TEXT_BULGU is a long text column).
const char kNoResult[] = "ISNULL(LOI.BULGU, '') = '' AND ISNULL(CAST(LOI.TEXT_BULGU AS VARCHAR(8000)), '') = ''";

// The joins both searches share: the test of a sample with its test, tube
// and patient, and the requester, unit, institution and analyser if any.
const char kTrackingJoins[] =
    "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = LOI.HIZMET_ID "
    "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LOI.TUP_ID "
    "INNER JOIN HASTA HH (NOLOCK) ON HH.HASTA_ID = LO.HASTA_ID "
    "LEFT OUTER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = LO.ISTEYEN_DOKTOR_ID "
    "LEFT OUTER JOIN SERVIS SS (NOLOCK) ON SS.SERVIS_ID = LO.ISTEYEN_SERVIS_ID "
    "LEFT OUTER JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = LO.KURUM_ID "
    "LEFT OUTER JOIN CIHAZLAR C (NOLOCK) ON C.CIHAZ_ID = LOI.CIHAZ_ID ";
// The summary's: the same, the test named after the count and no doctor's
// name (the conditions read neither).
const char kGroupedJoins[] =
    "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LOI.TUP_ID "
    "INNER JOIN HASTA HH (NOLOCK) ON HH.HASTA_ID = LO.HASTA_ID "
    "LEFT OUTER JOIN SERVIS SS (NOLOCK) ON SS.SERVIS_ID = LO.ISTEYEN_SERVIS_ID "
    "LEFT OUTER JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = LO.KURUM_ID "
    "LEFT OUTER JOIN CIHAZLAR C (NOLOCK) ON C.CIHAZ_ID = LOI.CIHAZ_ID ";

// A result below or above its panic limits, every limit given being a
// number; for "OK" (a test with sub-parameters) a sub-parameter so.
CString PanicCondition() {
    // The test's own result. Each limit that is filled in must read as a number, and one of the
    // two is enough. With limits 3.5 and 5.1 a result of 5.8 matches by the second comparison,
    // while 4.2 matches neither.
    CString own =
        "(ISNULL(LOI.PANIK_MIN, '') <> '' OR ISNULL(LOI.PANIK_MAX, '') <> '') AND ISNULL(LOI.BULGU, '') <> '' "
        "AND dbo.CastFLOAT(LOI.BULGU) IS NOT NULL "
        "AND (ISNULL(LOI.PANIK_MIN, '') = '' OR dbo.CastFLOAT(LOI.PANIK_MIN) IS NOT NULL) "
        "AND (ISNULL(LOI.PANIK_MAX, '') = '' OR dbo.CastFLOAT(LOI.PANIK_MAX) IS NOT NULL) "
        "AND (dbo.CastFLOAT(LOI.BULGU) < dbo.CastFLOAT(LOI.PANIK_MIN) "
        "OR dbo.CastFLOAT(LOI.BULGU) > dbo.CastFLOAT(LOI.PANIK_MAX))";
    // The same comparison over the sub-parameters of the test, tied by sample, BIRIM_KOD and test.
    // It asks for at least one numeric limit rather than for both filled limits to be numeric, and
    // one sub-parameter outside its limits is enough.
    CString sub =
        "EXISTS (SELECT 1 FROM LAB_ORNEKLERI_ALTGRUP LOA (NOLOCK) WHERE LOA.ORNEK_ID = LOI.ORNEK_ID "
        "AND LOA.BIRIM_KOD = LOI.BIRIM_KOD AND LOA.HIZMET_ID = LOI.HIZMET_ID "
        "AND (ISNULL(LOA.PANIK_MIN, '') <> '' OR ISNULL(LOA.PANIK_MAX, '') <> '') "
        "AND (dbo.CastFLOAT(LOA.PANIK_MIN) IS NOT NULL OR dbo.CastFLOAT(LOA.PANIK_MAX) IS NOT NULL) "
        "AND ISNULL(LOA.BULGU, '') <> '' AND dbo.CastFLOAT(LOA.BULGU) IS NOT NULL "
        "AND (dbo.CastFLOAT(LOA.BULGU) < dbo.CastFLOAT(LOA.PANIK_MIN) "
        "OR dbo.CastFLOAT(LOA.BULGU) > dbo.CastFLOAT(LOA.PANIK_MAX)))";
    // The leading AND lets the text be appended to a WHERE that already has a condition. The value
    // OK decides which half applies, so a test is judged by its own result or by its
    // sub-parameters, not by both.
    return " AND ((ISNULL(LOI.BULGU, '') <> 'OK' AND " + own + ") OR (LOI.BULGU = 'OK' AND " + sub + "))";
}

// A typed name as the literal pattern of the names it begins: the pattern
// characters stand for themselves.
CString NamePrefix(const CString& typed) {
    // In a LIKE pattern a character within brackets stands for itself. Typing A_B gives the
    // pattern A[_]B%, which finds names beginning with A_B and not those with another letter in
    // the middle.
    CString pattern;
    for (int i = 0; i < typed.GetLength(); ++i) {
        const char c = typed[i];
        if (c == '%' || c == '_' || c == '[') pattern.AppendFormat("[%c]", c);
        else pattern += c;
    }
    return SqlText(pattern + "%");
}

// A list's cell by field name; 0 or empty where the list has no such column.
int CellInt(CFListCtrl& list, int row, const char* field) {
    // The field is looked up first because the view shows three different sets of columns. Callers
    // rely on the 0: a list without FORM_ID or ORNEK_ID then counts as having no usable row.
    int value = 0;
    if (list.FindColumn(field) >= 0) list.GetItemValue(row, CString(field), value);
    return value;
}
CString CellText(CFListCtrl& list, int row, const char* field) {
    CString value;
    if (list.FindColumn(field) >= 0) list.GetItemValue(row, CString(field), value);
    return value;
}

// The high/low picture of column 4 of a list row.
BOOL HighLowPicture(int row, int column, CImageList** images, int* image, int* align, CWnd*) {
    // The list calls this as a plain function without a view of its own, so the view comes from
    // s_pView. The picture goes into the column m_nHLColumn names, while its choice depends on the
    // text of the HL column beside it. FALSE means no picture, as for a grouped list or a result
    // that is neither H nor L.
    CLabOrnekTakipItemView* view = CLabOrnekTakipItemView::s_pView;
    if (!view || view->m_bGrupluListe || column != view->m_nHLColumn) return FALSE;
    const CString hl = CellText(view->m_List, row, "HL");
    if (hl == "H") *image = 1;
    else if (hl == "L") *image = 0;
    else return FALSE;
    *images = &view->m_ImageList;
    *align = 0;
    return TRUE;
}

// The two pictures, a downward and an upward triangle, on white.
void MakeTriangles(CImageList& images) {
    images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap strip;
    strip.CreateCompatibleBitmap(&dc, 32, 16);
    CBitmap* old = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 32, 16, RGB(255, 255, 255));
    // The strip holds two 16 by 16 pictures side by side. The first triangle keeps to x 2 to 14
    // and becomes index 0, the second to x 18 to 30 and becomes index 1; HighLowPicture uses these
    // indexes for L and H.
    const POINT down[] = {{2, 4}, {14, 4}, {8, 12}};
    const POINT up[] = {{18, 12}, {30, 12}, {24, 4}};
    CBrush blue(RGB(0, 0, 255)), red(RGB(255, 0, 0));
    CPen bluePen(PS_SOLID, 1, RGB(0, 0, 255)), redPen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&blue);
    CPen* oldPen = dc.SelectObject(&bluePen);
    dc.Polygon(down, 3);
    dc.SelectObject(&red);
    dc.SelectObject(&redPen);
    dc.Polygon(up, 3);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    // The strip must be out of the device context before it is handed to the image list.
    dc.SelectObject(old);
    images.Add(&strip, RGB(255, 255, 255));
}

COleDateTime At(const COleDateTime& day, const COleDateTime& time, int second) {
    // Joins the day of one field with the hour and minute of another. The second is given by the
    // caller so that a range can begin at 0 and end at 59, covering its last minute.
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(), second);
}
}  // namespace

BEGIN_MESSAGE_MAP(CLabOrnekTakipItemView, CFormView)
ON_WM_SIZE()
ON_WM_SIZING()
ON_WM_TIMER()
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_LOTI_ARA, OnAra)
ON_BN_CLICKED(IDC_LOTI_TEMIZLE, OnTemizle)
ON_BN_CLICKED(IDC_LOTI_DETAY, OnDetay)
ON_BN_CLICKED(IDC_LOTI_YAZDIR, OnYazdir)
ON_BN_CLICKED(IDC_LOTI_KAPAT, OnKapat)
ON_BN_CLICKED(IDC_LOTI_DIS_GONDER, OnDisKurumaGonder)
ON_BN_CLICKED(IDC_LOTI_KURUM_SEC, OnKurumSec)
ON_BN_CLICKED(IDC_LOTI_SERVIS_SEC, OnServisSec)
ON_BN_CLICKED(IDC_LOTI_TUP_SEC, OnTupSec)
ON_BN_CLICKED(IDC_LOTI_CIHAZ_SEC, OnCihazSec)
ON_BN_CLICKED(IDC_LOTI_TEST_SEC, OnTestSec)
ON_EN_CHANGE(IDC_LOTI_DIS_KURUM, OnDisKurumChange)
ON_EN_SETFOCUS(IDC_LOTI_FORM_NO, OnFormNoFocus)
ON_NOTIFY(NM_DBLCLK, IDC_LOTI_LISTE, OnListDblClk)
END_MESSAGE_MAP()

CLabOrnekTakipItemView::CLabOrnekTakipItemView() : CFormView(IDD), m_ControlMap(*this) {
    // 1.
    COleDateTime today;
    GetServerDate(today);
    m_BasTarih = m_BitTarih = COleDateTime(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
    m_BasSaat = COleDateTime(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
    m_BitSaat = COleDateTime(today.GetYear(), today.GetMonth(), today.GetDay(), 23, 59, 59);
}

CLabOrnekTakipItemView::~CLabOrnekTakipItemView() {
    // A newer view may have taken over s_pView in the meantime, so it is cleared only if it still
    // points here. Otherwise the pictures of that other list would vanish.
    if (s_pView == this) s_pView = nullptr;
}

void CLabOrnekTakipItemView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOTI_LISTE, m_List);
    DDX_Control(pDX, IDC_LOTI_DOKTOR, m_Doktor);
    DDX_Control(pDX, IDC_LOTI_ORNEK_NO, m_edOrnekNo);
    DDX_Control(pDX, IDC_LOTI_HASTA_NO, m_edHastaNo);
    DDX_Control(pDX, IDC_LOTI_FORM_NO, m_edFormNo);
    DDX_Control(pDX, IDC_LOTI_ISLEM_NO, m_edIslemNo);
    DDX_Text(pDX, IDC_LOTI_ORNEK_NO, m_strOrnekNo);
    DDX_Text(pDX, IDC_LOTI_HASTA_NO, m_strHastaNo);
    DDX_Text(pDX, IDC_LOTI_FORM_NO, m_strFormNo);
    DDX_Text(pDX, IDC_LOTI_ISLEM_NO, m_nIslemNo);
    DDX_Text(pDX, IDC_LOTI_ADI, m_strAdi);
    DDX_Text(pDX, IDC_LOTI_SOYADI, m_strSoyadi);
    DDX_DateTimeCtrl(pDX, IDC_LOTI_BAS_TARIH, m_BasTarih);
    DDX_DateTimeCtrl(pDX, IDC_LOTI_BAS_SAAT, m_BasSaat);
    DDX_DateTimeCtrl(pDX, IDC_LOTI_BIT_TARIH, m_BitTarih);
    DDX_DateTimeCtrl(pDX, IDC_LOTI_BIT_SAAT, m_BitSaat);
    DDX_Text(pDX, IDC_LOTI_KURUM, m_strKurum);
    DDX_Text(pDX, IDC_LOTI_SERVIS, m_strServis);
    DDX_Text(pDX, IDC_LOTI_TUP, m_strTup);
    DDX_Text(pDX, IDC_LOTI_CIHAZ, m_strCihaz);
    DDX_Text(pDX, IDC_LOTI_TEST, m_strTest);
    // DDX_Radio stores the position of the checked button within its group, counted from
    // IDC_LOTI_TUMU. The constants tested in Conditions must therefore follow the order of the
    // buttons.
    DDX_Radio(pDX, IDC_LOTI_TUMU, m_nDurum);
    DDX_Check(pDX, IDC_LOTI_PANIK, m_bPanik);
    DDX_Check(pDX, IDC_LOTI_DIS_GONDERILMIS, m_bDisGonderilmis);
    DDX_Check(pDX, IDC_LOTI_GRUPLU, m_bGruplu);
}

void CLabOrnekTakipItemView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    // 2.
    m_List.m_nDateMode = 1;
    // Set before the picture callback is installed below, which needs it to find this view. With
    // several views open, the one initialised last supplies the pictures.
    s_pView = this;
    // OnInitialUpdate can run more than once for a view, and the image list may be created only
    // once.
    if (!m_ImageList.GetSafeHandle()) MakeTriangles(m_ImageList);
    m_List.m_pfnCellImage = HighLowPicture;
    SetProvisionalColumns();
    // The base class has already moved the members into the controls, so the button is checked by
    // hand on the next line to agree with this value.
    m_nDurum = kTumu;
    CheckRadioButton(IDC_LOTI_TUMU, IDC_LOTI_YAZDIRILMAMIS, IDC_LOTI_TUMU);
    SetTimer(kCenterTimer, 100);
}

void CLabOrnekTakipItemView::OnTimer(UINT_PTR nIDEvent) {
    // 3.
    if (nIDEvent != kCenterTimer) return;
    // A window timer repeats until it is killed. Without this the view would be centred again
    // every 100 ms and could not be moved.
    KillTimer(kCenterTimer);
    CenterWindow();
}

void CLabOrnekTakipItemView::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    // A form view of this layer shows no scroll bars of its own, so the
    // first size has no scroll sizes to clear.
    if (m_ControlMap.OnHostSize()) CControlMap::FitFrameToView(*this);
}

void CLabOrnekTakipItemView::OnSizing(UINT nSide, LPRECT pRect) {
    CFormView::OnSizing(nSide, pRect);
    CControlMap::KeepMinimumSize(nSide, pRect);
}

BOOL CLabOrnekTakipItemView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // Closing the document normally destroys this view too, so nothing of it may be used after
        // the call. Returning TRUE at once also keeps the key from being passed on to a window
        // that is gone.
        OnKapat();
        return TRUE;
    }
    // Enter searches and still reaches the control it was typed in
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) OnAra();
    return CFormView::PreTranslateMessage(pMsg);
}

void CLabOrnekTakipItemView::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LOTI_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The columns shown until the first search. They have no FORM_ID, so SelectedFile finds nothing to
// open or print in this state.
void CLabOrnekTakipItemView::SetProvisionalColumns() {
    m_List.ResetColumns();
    const struct {
        const char* field;
        const char* heading;
        int format, width, type;
    } columns[] = {
        {"KABUL_TARIHI", "Tarih", LVCFMT_LEFT, 120, VT_DATE},
        {"ORNEK_ID", "Örnek No", LVCFMT_LEFT, 80, VT_I4},
        {"HASTA", "Hasta", LVCFMT_LEFT, 130, VT_BSTR},
        {"ADI", "Tetkik", LVCFMT_LEFT, 100, VT_BSTR},
        {"HLSEKIL", "HL", LVCFMT_LEFT, 30, VT_BSTR},
        {"BULGU", "Bulgu", LVCFMT_RIGHT, 80, VT_BSTR},
        {"TEXT_BULGU", "Bulgu Text", LVCFMT_LEFT, 100, VT_BSTR},
        {"NORMAL_TEXT", "Normal Text", LVCFMT_LEFT, 100, VT_BSTR},
        {"BIRIM", "Birim", LVCFMT_LEFT, 70, VT_BSTR},
        {"MINIMUM", "Min", LVCFMT_RIGHT, 70, VT_BSTR},
        {"MAXIMUM", "Max", LVCFMT_RIGHT, 70, VT_BSTR},
        {"RERUN", "Rerun", LVCFMT_LEFT, 70, VT_I4},
        {"PANIK_MIN", "Panik Min", LVCFMT_RIGHT, 70, VT_BSTR},
        {"PANIK_MAX", "Panik Max", LVCFMT_RIGHT, 70, VT_BSTR},
        {"CIHAZ", "Cihaz", LVCFMT_LEFT, 100, VT_BSTR},
        {"DOKTOR", "Doktor", LVCFMT_LEFT, 100, VT_BSTR},
        {"TC_NO", "Hasta Tc No", LVCFMT_LEFT, 100, VT_BSTR},
        {"DOGUM_TARIHI", "Hasta Doğum Tarihi", LVCFMT_LEFT, 100, VT_DATE},
        {"HASTA_YASI", "Hasta Yaşı", LVCFMT_RIGHT, 80, VT_I4},
        {"ISYEYENSERVIS", "Servis", LVCFMT_LEFT, 100, VT_BSTR},
        {"HASTA_ID", "Hasta No", LVCFMT_RIGHT, 70, VT_I4},
        {"SERVISTEL", "Servis Tel", LVCFMT_LEFT, 100, VT_BSTR},
        {"SUT_FIYATI", "Sut Fiyatı", LVCFMT_RIGHT, 100, VT_CY},
        {"DIS_KURUM_ADI", "Gönderilen Dış Kurum", LVCFMT_LEFT, 200, VT_BSTR},
        {"RENK", "", LVCFMT_LEFT, 0, VT_I4},
        {"HL", "HL", LVCFMT_RIGHT, 80, VT_BSTR},
        {"ORNEKITEMID", "", LVCFMT_LEFT, 0, VT_I4},
    };
    int i = 0;
    for (const auto& c : columns) m_List.AddColumn(i++, c.field, c.heading, c.format, c.width, c.type, 0, 0);
}

// The field names must match those BuildListQuery selects. Columns of width 0 carry data for the
// code: HL chooses the picture, ORNEKITEMID names the row to send out, and FORM_ID and BIRIM_KOD
// open the details. HLSEKIL is selected as empty text, so its cell shows the picture alone. The
// columns are added to a list that OnAra has just reset.
void CLabOrnekTakipItemView::SetListColumns() {
    const struct {
        const char* field;
        const char* heading;
        int format, width, type;
    } columns[] = {
        {"KABUL_TARIHI", "Tarih", LVCFMT_LEFT, 120, VT_DATE},
        {"NUMUNE_ID", "Örnek No", LVCFMT_LEFT, 80, VT_I4},
        {"HASTA", "Hasta", LVCFMT_LEFT, 130, VT_BSTR},
        {"ADI", "Tetkik", LVCFMT_LEFT, 100, VT_BSTR},
        {"HLSEKIL", "HL", LVCFMT_LEFT, 30, VT_BSTR},
        {"HL", "HL", LVCFMT_LEFT, 0, VT_BSTR},
        {"BULGU", "Bulgu", LVCFMT_RIGHT, 80, VT_BSTR},
        {"TEXT_BULGU", "Bulgu Text", LVCFMT_LEFT, 100, VT_BSTR},
        {"NORMAL_TEXT", "Normal Text", LVCFMT_LEFT, 100, VT_BSTR},
        {"BIRIM", "Birim", LVCFMT_LEFT, 70, VT_BSTR},
        {"MINIMUM", "Min", LVCFMT_RIGHT, 70, VT_BSTR},
        {"MAXIMUM", "Max", LVCFMT_RIGHT, 70, VT_BSTR},
        {"PANIK_MIN", "Panik Min", LVCFMT_RIGHT, 70, VT_BSTR},
        {"PANIK_MAX", "Panik Max", LVCFMT_RIGHT, 70, VT_BSTR},
        {"RERUN", "Rerun", LVCFMT_LEFT, 70, VT_I4},
        {"CIHAZ", "Cihaz", LVCFMT_LEFT, 100, VT_BSTR},
        {"DOKTOR", "Doktor", LVCFMT_LEFT, 100, VT_BSTR},
        {"TC_NO", "Hasta Tc No", LVCFMT_LEFT, 100, VT_BSTR},
        {"DOGUM_TARIHI", "Doğum Tarihi", LVCFMT_LEFT, 100, VT_DATE},
        {"HASTA_YASI", "Hasta Yaşı", LVCFMT_RIGHT, 80, VT_I4},
        {"ISYEYENSERVIS", "Servis", LVCFMT_LEFT, 100, VT_BSTR},
        {"HASTA_ID", "Hasta No", LVCFMT_RIGHT, 70, VT_I4},
        {"ORNEK_ID", "Örnek No", LVCFMT_LEFT, 80, VT_I4},
        {"SERVISTEL", "Servis Tel", LVCFMT_LEFT, 100, VT_BSTR},
        {"SUT_FIYATI", "Sut Fiyatı", LVCFMT_RIGHT, 100, VT_CY},
        {"DIS_KURUM_ADI", "Gönderilen Dış Kurum", LVCFMT_LEFT, 200, VT_BSTR},
        {"RENK", "", LVCFMT_LEFT, 0, VT_I4},
        {"ORNEKITEMID", "", LVCFMT_LEFT, 0, VT_I4},
        {"FORM_ID", "", LVCFMT_LEFT, 0, VT_I4},
        {"BIRIM_KOD", "", LVCFMT_LEFT, 0, VT_BSTR},
    };
    int i = 0;
    for (const auto& c : columns) m_List.AddColumn(i++, c.field, c.heading, c.format, c.width, c.type, 0, 0);
    // The position of HLSEKIL in the table above, counted from 0. Putting a column before it means
    // changing this number as well.
    m_nHLColumn = 4;
}

// ONAYLANDI, SONUCTAMAM and SONUCYOK are also the state texts returned by BuildGroupedQuery.
// FillGrouped uses each text as the column to write to, so the two must be renamed together.
void CLabOrnekTakipItemView::SetGroupedColumns() {
    m_List.AddColumn(0, "KOD_TEXT", "Kodu", LVCFMT_LEFT, 80, VT_BSTR, 0, 0);
    m_List.AddColumn(1, "ADI", "Adı", LVCFMT_LEFT, 260, VT_BSTR, 0, 0);
    m_List.AddColumn(2, "ONAYLANDI", "Onaylanmış", LVCFMT_RIGHT, 80, VT_I4, 0, 0);
    m_List.AddColumn(3, "RERUN", "Rerun", LVCFMT_RIGHT, 60, VT_I4, 0, 0);
    m_List.AddColumn(4, "SONUCTAMAM", "Onaylanmamış", LVCFMT_RIGHT, 90, VT_I4, 0, 0);
    m_List.AddColumn(5, "SONUCYOK", "Çalışılmamış", LVCFMT_RIGHT, 80, VT_I4, 0, 0);
    m_List.AddColumn(6, "TOPLAM", "Toplam", LVCFMT_RIGHT, 80, VT_I4, 0, 0);
}

// Gives 0 when the parameter row can't be read. It runs a query of its own on m_Ado, so it has to
// be called before the main statement is loaded there, as BuildListQuery does.
int CLabOrnekTakipItemView::ActivePriceList() {
    m_Ado.SetSQL("SELECT TOP 1 AKTIF_BUT_FIYAT_LISTESI_ID FROM PARAMETRELER (NOLOCK)");
    int list = 0;
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue("AKTIF_BUT_FIYAT_LISTESI_ID", list);
    return list;
}

// Must pass before Conditions is used, because the id lists are put into the statement without
// quotes. An empty list means no filter and is not checked. The first list that fails stops the
// search.
BOOL CLabOrnekTakipItemView::CheckLists() {
    // the tube list is trimmed first
    m_strTup.Trim();
    for (CString* list : {&m_strServis, &m_strTup, &m_strCihaz, &m_strTest, &m_strKurum})
        if (!list->IsEmpty() && !ValidateNumberList(*list)) return FALSE;
    return TRUE;
}

CString CLabOrnekTakipItemView::Conditions(BOOL grouped) {
    // Starts with a condition that is always true so that each filter can be added with AND. The
    // first number above 0 wins, in the order sample, form, patient, and then dates, names,
    // doctor, state and panic are left out. The id lists at the end still apply, so a sample
    // number together with a tube list shows only the tests in those tubes.
    CString where = " WHERE 1 = 1";
    const int ornek = SaturatingAtoi(m_strOrnekNo), form = SaturatingAtoi(m_strFormNo),
              hasta = SaturatingAtoi(m_strHastaNo);
    // 1. to 3.: a number the user has names the rows alone
    if (ornek > 0) {
        where += (grouped ? " AND LO.ORNEK_ID = " : " AND LOM.ID = ") + SqlInt(ornek);
    } else if (form > 0) {
        where += " AND LO.FORM_ID = " + SqlInt(form);
    } else if (hasta > 0) {
        where += " AND LO.HASTA_ID = " + SqlInt(hasta);
    } else {
        // 4.
        where += " AND LO.KABUL_TARIHI BETWEEN " + SqlDateTime(At(m_BasTarih, m_BasSaat, 0)) + " AND " +
                 SqlDateTime(At(m_BitTarih, m_BitSaat, 59));
        // The unit is outer joined, so samples without one appear while this is empty and drop out
        // as soon as groups are chosen. The doctor filter below works alike for samples without a
        // doctor.
        if (!m_strServis.IsEmpty()) where += " AND SS.SERVIS_GRUP_ID IN (" + m_strServis + ")";
        // This filter, the one for a single institution and m_nIslemNo are skipped for the
        // summary, which counts tests whether or not they were sent out.
        if (!grouped && m_bDisGonderilmis) where += " AND ISNULL(LOI.DIS_KURUM_ID, 0) > 0";
        if (!grouped && m_nDisKurumId > 0) where += " AND LOI.DIS_KURUM_ID = " + SqlInt(m_nDisKurumId);
        if (!m_strAdi.IsEmpty()) where += " AND HH.ADI LIKE " + NamePrefix(m_strAdi);
        if (!m_strSoyadi.IsEmpty()) where += " AND HH.SOYADI LIKE " + NamePrefix(m_strSoyadi);
        if (m_Doktor.m_nPersonelId > 0) where += " AND ISNULL(LO.ISTEYEN_DOKTOR_ID, 0) = " + SqlInt(m_Doktor.m_nPersonelId);
        // Approval is read from ONAY_TARIHI. A result counts as present when either the short or
        // the long text has content, so kOnaylanmamis means a result without approval. A print
        // mark that is null counts as not printed, and kYazdirilmamis asks for approval as well,
        // so tests still in work do not appear there.
        switch (m_nDurum) {
        case kOnaylanmis: where += " AND LOI.ONAY_TARIHI IS NOT NULL"; break;
        case kCalisilmamis: where += CString(" AND ") + kNoResult; break;
        case kOnaylanmamis: where += CString(" AND NOT (") + kNoResult + ") AND LOI.ONAY_TARIHI IS NULL"; break;
        case kYazdirilmis: where += " AND LO.YAZDIRILDI = 'E'"; break;
        case kYazdirilmamis: where += " AND ISNULL(LO.YAZDIRILDI, 'H') = 'H' AND LOI.ONAY_TARIHI IS NOT NULL"; break;
        default: break;
        }
        if (m_bPanik) where += PanicCondition();
    }
    // 5.
    if (!grouped && m_nIslemNo > 0) where += " AND LOI.ITEM_ID = " + SqlInt(m_nIslemNo);
    // the lists hold digits and commas only (CheckLists)
    if (!m_strTup.IsEmpty()) where += " AND LOI.TUP_ID IN (" + m_strTup + ")";
    // Naming analysers, or parent institutions below, drops the rows that have none, since a null
    // from the outer join is in no list. The tube and test lists compare columns of the test row
    // itself.
    if (!m_strCihaz.IsEmpty()) where += " AND C.CIHAZ_ID IN (" + m_strCihaz + ")";
    if (!m_strTest.IsEmpty()) where += " AND LOI.HIZMET_ID IN (" + m_strTest + ")";
    if (!m_strKurum.IsEmpty()) where += " AND AK.ANA_KURUM_ID IN (" + m_strKurum + ")";
    return where;
}

BOOL CLabOrnekTakipItemView::BuildListQuery(CString& sql) {
    if (!CheckLists()) return FALSE;
    // One row per test. Decimal points are shown as commas. The age is counted in month steps
    // divided by 12 without remainder, so 359 months give 29 and 360 give 30; the day of the month
    // plays no part. RENK takes the first case that holds: printed comes before approved, and
    // approved before having a result. The joins to test, tube, patient and sample number are
    // inner ones, so a row lacking any of these is left out.
    sql.Format("SELECT LO.KABUL_TARIHI, LOI.NUMUNE_ID, HASTA = ISNULL(HH.ADI, '') + ' ' + ISNULL(HH.SOYADI, ''), "
               "ADI = %s, HLSEKIL = '', LOI.HL, BULGU = REPLACE(LOI.BULGU, '.', ','), LOI.TEXT_BULGU, "
               "LOI.NORMAL_TEXT, LOI.BIRIM, MINIMUM = REPLACE(LOI.MINIMUM, '.', ','), "
               "MAXIMUM = REPLACE(LOI.MAXIMUM, '.', ','), PANIK_MIN = REPLACE(LOI.PANIK_MIN, '.', ','), "
               "PANIK_MAX = REPLACE(LOI.PANIK_MAX, '.', ','), RERUN = LOI.ISLEME_SAYISI, "
               "CIHAZ = ISNULL(C.CIHAZ_ADI, ''), DOKTOR = %s, HH.TC_NO, HH.DOGUM_TARIHI, "
               "HASTA_YASI = DATEDIFF(MONTH, HH.DOGUM_TARIHI, LO.KABUL_TARIHI) / 12, ISYEYENSERVIS = SS.SERVIS_ADI, "
               "LO.HASTA_ID, LO.ORNEK_ID, SERVISTEL = SS.TELEFON, "
               "SUT_FIYATI = ISNULL(LOI.MIKTAR, 1) * dbo.FUNC_HIZMET_FIYAT_LISTE_ITEM(%s, LOI.HIZMET_ID, 0, 1), "
               "DIS_KURUM_ADI = AK2.KURUM_ADI, RENK = CASE WHEN LO.YAZDIRILDI = 'E' THEN 23 "
               "WHEN ISNULL(LOI.ONAY_USER, '') <> '' THEN 22 WHEN LOI.SONUC_TARIH IS NOT NULL THEN 3 ELSE 0 END, "
               "LOI.ORNEKITEMID, LO.FORM_ID, LO.BIRIM_KOD "
               "FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_ITEM LOI (NOLOCK) ON LOI.ORNEK_ID = LO.ORNEK_ID AND LOI.BIRIM_KOD = LO.BIRIM_KOD "
               "INNER JOIN LAB_ORNEKLERI_NUMUNE LOM (NOLOCK) ON LOM.ORNEK_ID = LO.ORNEK_ID AND LOM.ID = LOI.NUMUNE_ID "
               "%s"
               "LEFT OUTER JOIN ANLASMALI_KURUM AK2 (NOLOCK) ON AK2.KURUM_ID = LOI.DIS_KURUM_ID",
               kTestName, kDoctorName, SqlInt(ActivePriceList()).GetString(), kTrackingJoins);
    sql += Conditions(FALSE) + " ORDER BY LO.KABUL_TARIHI, LOI.SIRANO";
    return TRUE;
}

BOOL CLabOrnekTakipItemView::BuildGroupedQuery(CString& sql) {
    // The inner query counts by test and state code, and repeats the whole CASE in its GROUP BY
    // because SQL Server does not accept a column alias there. The outer one turns the codes into
    // column names for FillGrouped. Its order by name and then KOD_ID keeps the up to three rows
    // of a test together, which FillGrouped depends on.
    if (!CheckLists()) return FALSE;
    // Counted per test and state code first, named afterwards: grouping a
    // month's rows by a text of the state costs several times as much.
    sql.Format("SELECT H.KOD_ID, H.KOD_TEXT, ADI = %s, "
               "DURUM = CASE G.DURUMKOD WHEN 1 THEN 'ONAYLANDI' WHEN 2 THEN 'SONUCTAMAM' ELSE 'SONUCYOK' END, "
               "SAYI = G.SAYI, RERUN = G.RERUN FROM (SELECT HIZMET_ID = LOI.HIZMET_ID, DURUMKOD = %s, "
               "SAYI = COUNT(*), RERUN = SUM(ISNULL(LOI.ISLEME_SAYISI, 0)) "
               "FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_ITEM LOI (NOLOCK) ON LOI.ORNEK_ID = LO.ORNEK_ID AND LOI.BIRIM_KOD = LO.BIRIM_KOD "
               "%s",
               kTestName, kTestStateCode, kGroupedJoins);
    // a test's states stay together whatever other test has its name
    sql += Conditions(TRUE) + CString(" GROUP BY LOI.HIZMET_ID, ") + kTestStateCode +
           ") G INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = G.HIZMET_ID ORDER BY ADI, H.KOD_ID, G.DURUMKOD";
    return TRUE;
}

void CLabOrnekTakipItemView::OnAra() {
    // 1.
    if (!UpdateData(TRUE)) return;
    // The rows go before the columns they were filled for. A search that stops further down, for
    // instance on a refused id list, leaves an empty list with the new headings.
    m_List.DeleteAllItems();
    m_List.ResetColumns();
    // 2. and 4. in the statement builders
    CString sql;
    // 3.
    if (m_bGruplu) {
        // The box m_bGruplu may be changed again after the search, so the kind of list on screen
        // is kept apart. OnDetay, OnYazdir and the picture callback go by this flag and not by the
        // box.
        m_bGrupluListe = TRUE;
        SetGroupedColumns();
        if (!BuildGroupedQuery(sql)) return;
        // FillGrouped takes the lock itself. It must not be taken here as well, because std::mutex
        // can't be locked twice by the same thread.
        FillGrouped(sql);
        return;
    }
    m_bGrupluListe = FALSE;
    SetListColumns();
    if (!BuildListQuery(sql)) return;
    // 6.
    std::lock_guard<std::mutex> turn(g_TrackingFill);
    m_List.Refresh(sql, &m_Ado, TRUE);
    m_List.RecalcTotals(FALSE);
}

// Turns up to three result rows per test, one for each state, into one list row. A change of
// KOD_ID starts a new row and closes the one before by writing its total; the last total is
// written after the loop. An empty result leaves row at -1, so nothing is written but the totals
// are still recalculated.
void CLabOrnekTakipItemView::FillGrouped(const CString& sql) {
    std::lock_guard<std::mutex> turn(g_TrackingFill);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    int row = -1, test = 0, total = 0;
    for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
        int id = 0, count = 0, reruns = 0;
        CString code, name, state;
        m_Ado.GetValue("KOD_ID", id);
        m_Ado.GetValue("KOD_TEXT", code);
        m_Ado.GetValue("ADI", name);
        m_Ado.GetValue("DURUM", state);
        m_Ado.GetValue("SAYI", count);
        m_Ado.GetValue("RERUN", reruns);
        // Compares the id and not the name, so two tests that share a name get a row each.
        if (row < 0 || id != test) {
            if (row >= 0) m_List.SetItemText(row, CString("TOPLAM"), total);
            row = m_List.InsertItem(m_List.GetItemCount(), code);
            m_List.SetItemText(row, CString("ADI"), name);
            // The query returns no row for a state that has no tests, so the counts start at 0
            // instead of staying blank.
            for (const char* field : {"ONAYLANDI", "RERUN", "SONUCTAMAM", "SONUCYOK", "TOPLAM"})
                m_List.SetItemText(row, CString(field), 0);
            test = id;
            total = 0;
        }
        // The state text is itself the name of the column to fill.
        m_List.SetItemText(row, state, count);
        if (state == "ONAYLANDI" && reruns > 0) m_List.SetItemText(row, CString("RERUN"), reruns);
        // The total takes in reruns besides the tests. With 5 approved tests that had 2 reruns and
        // 3 unapproved ones without any, it goes from 0 to 7 and then to 10.
        total += count + reruns;
    }
    if (row >= 0) m_List.SetItemText(row, CString("TOPLAM"), total);
    // 5.
    m_List.RecalcTotals(TRUE);
}

void CLabOrnekTakipItemView::OnTemizle() {
    // Empties the typed texts and id lists only. Dates, doctor, state, ticks and m_nIslemNo are
    // not reset, and the call below shows the exchanged ones as their members hold them. The list
    // keeps its rows.
    for (CString* text : {&m_strAdi, &m_strSoyadi, &m_strOrnekNo, &m_strHastaNo, &m_strFormNo, &m_strTup, &m_strServis,
                          &m_strCihaz, &m_strKurum, &m_strTest})
        text->Empty();
    UpdateData(FALSE);
}

void CLabOrnekTakipItemView::OnKapat() {
    if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

void CLabOrnekTakipItemView::OnListDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnDetay();
}

// Gives the selected row and the two values the details dialog is opened with. FALSE means no
// selection or no form id above 0; the outputs may be partly filled by then, so use them only
// after TRUE.
BOOL CLabOrnekTakipItemView::SelectedFile(int& row, int& formId, CString& birimKod) {
    row = m_List.GetSelectedItem();
    if (row < 0) return FALSE;
    formId = CellInt(m_List, row, "FORM_ID");
    birimKod = CellText(m_List, row, "BIRIM_KOD");
    return formId > 0;
}

void CLabOrnekTakipItemView::OnDetay() {
    int row = -1, formId = 0;
    CString birimKod;
    // A summary row stands for many samples and has no single form to open, so a double click
    // there does nothing.
    if (m_bGrupluListe || !SelectedFile(row, formId, birimKod)) return;
    CLabOrnekTakipGenel dlg;
    dlg.FORM_ID = formId;
    dlg.BIRIM_KOD = birimKod;
    dlg.m_pOrnekList = &m_List;
    dlg.DoModal();
}

void CLabOrnekTakipItemView::OnYazdir() {
    if (m_bGrupluListe) {
        AfxMessageBox(kTrackingNoGroupedPrint);
        return;
    }
    int row = -1, formId = 0;
    CString birimKod;
    if (!SelectedFile(row, formId, birimKod)) return;
    CLabOrnekTakipGenel dlg;
    dlg.FORM_ID = formId;
    dlg.BIRIM_KOD = birimKod;
    // The dialog works with a pointer to this list, which is valid because the view stays alive
    // while the dialog is modal.
    dlg.m_pOrnekList = &m_List;
    dlg.m_strMod = kTrackingPrintMode;
    dlg.DoModal();
    // Runs however the dialog was closed, so the row is read again even if nothing was printed.
    RefreshPrintedRow(row, formId, birimKod);
}

void CLabOrnekTakipItemView::RefreshPrintedRow(int row, int formId, const CString& birimKod) {
    // The sample-level query: one row per delivered sample.
    CString sql;
    // RENK is decided by the first case that holds, and the order matters. The case for a sample
    // without tests stands before the one asking that no test is unapproved, which such a sample
    // would also satisfy. After that come all tests with results and then at least one with a
    // result. A sample without a delivery date returns no row.
    sql.Format("SELECT ISYEYENSERVIS = SS.SERVIS_ADI, SERVISTEL = SS.TELEFON, "
               "KURUM_ADI = ISNULL(AK.KURUM_ADI, 'ÖZEL HASTA'), LO.FORM_ID, LO.TESLIM_TARIH, LO.HASTA_ID, "
               "LO.ORNEK_ID, HASTA = ISNULL(HH.ADI, '') + ' ' + ISNULL(HH.SOYADI, '') + ' [' + "
               "CAST(LO.HASTA_ID AS VARCHAR(12)) + ']', DOKTOR = %s, HH.DOGUM_TARIHI, "
               "RENK = CASE WHEN LO.YAZDIRILDI = 'E' THEN 8 "
               "WHEN NOT EXISTS (SELECT 1 FROM LAB_ORNEKLERI_ITEM I (NOLOCK) WHERE I.ORNEK_ID = LO.ORNEK_ID "
               "AND I.BIRIM_KOD = LO.BIRIM_KOD) THEN 10 "
               "WHEN NOT EXISTS (SELECT 1 FROM LAB_ORNEKLERI_ITEM I (NOLOCK) WHERE I.ORNEK_ID = LO.ORNEK_ID "
               "AND I.BIRIM_KOD = LO.BIRIM_KOD AND I.ONAY_TARIHI IS NULL) THEN 22 "
               "WHEN NOT EXISTS (SELECT 1 FROM LAB_ORNEKLERI_ITEM I (NOLOCK) WHERE I.ORNEK_ID = LO.ORNEK_ID "
               "AND I.BIRIM_KOD = LO.BIRIM_KOD AND I.SONUC_TARIH IS NULL) THEN 1 "
               "WHEN EXISTS (SELECT 1 FROM LAB_ORNEKLERI_ITEM I (NOLOCK) WHERE I.ORNEK_ID = LO.ORNEK_ID "
               "AND I.BIRIM_KOD = LO.BIRIM_KOD AND I.SONUC_TARIH IS NOT NULL) THEN 3 ELSE 0 END "
               "FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN HASTA HH (NOLOCK) ON HH.HASTA_ID = LO.HASTA_ID "
               "LEFT OUTER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = LO.ISTEYEN_DOKTOR_ID "
               "LEFT OUTER JOIN SERVIS SS (NOLOCK) ON SS.SERVIS_ID = LO.ISTEYEN_SERVIS_ID "
               "LEFT OUTER JOIN ANLASMALI_KURUM AK (NOLOCK) ON AK.KURUM_ID = LO.KURUM_ID "
               "WHERE LO.TESLIM_TARIH IS NOT NULL",
               kDoctorName);
    m_List.SetSql(sql, &m_Ado);
    CString condition;
    condition.Format(" AND LO.FORM_ID = %s AND LO.BIRIM_KOD = %s", SqlInt(formId).GetString(),
                     SqlText(birimKod).GetString());
    m_Ado.SetSQL(sql + condition);
    // Only a single match can be written into one list row, so a form with no or several delivered
    // samples leaves the row as it was. The row number dates from before the dialog, which had
    // access to the list, and is checked against the present length.
    if (!m_Ado.Refresh() || m_Ado.RowCount() != 1 || row >= m_List.GetItemCount()) return;
    // the columns the query returns; the others keep their text
    for (int column = 0; column < (int)m_List.m_FieldNames.GetSize(); ++column) {
        const CString field = m_List.m_FieldNames[column];
        const int at = m_Ado.ColumnIndex(field);
        if (at < 0) continue;
        // The colour is written as an integer by field name and skips the null handling below; the
        // query's CASE gives a number in every case.
        if (field == "RENK") {
            int colour = 0;
            m_Ado.GetValue(at, colour);
            m_List.SetItemText(row, field, colour);
            continue;
        }
        COleVariant value;
        m_Ado.GetValue(at, &value);
        // A null is replaced by an empty value of the column's type: 0 for numbers and money,
        // empty text for the rest. A date has no such value, so a date marked as null is written
        // directly and the loop goes on.
        if (value.vt == VT_NULL) {
            switch ((int)m_List.ColonTips[column]) {
            case VT_I4: value = COleVariant(0); break;
            case VT_CY: value = COleVariant(COleCurrency(0, 0)); break;
            case VT_DATE: {
                COleDateTime none;
                none.SetStatus(COleDateTime::null);
                m_List.SetItemText(row, column, none);
                continue;
            }
            default: value = COleVariant(""); break;
            }
        }
        m_List.SetItemText(row, column, value);
    }
}

void CLabOrnekTakipItemView::OnDisKurumaGonder() {
    // 1.
    if (m_List.GetNextItem(-1, LVNI_SELECTED) < 0) {
        AfxMessageBox(kTrackingChooseTests);
        return;
    }
    // 2.
    CKurum kurum;
    // Leaving the search without a choice ends here, before any row is changed.
    if (!kurum.Search()) return;
    // 3.
    CExecSql exec(&m_Ado);
    // Looks for the first selected row anew each time. A row is deselected once it is stored,
    // which is what brings the loop to its end. If an update fails, the rows already done stay
    // stored and deselected, while the failed one and those after it keep their selection, so the
    // user can go on from there.
    for (int row; (row = m_List.GetNextItem(-1, LVNI_SELECTED)) >= 0;) {
        const int ornek = CellInt(m_List, row, "ORNEK_ID"), item = CellInt(m_List, row, "ORNEKITEMID");
        // The summary has no ORNEK_ID column, so CellInt gives 0 and nothing is sent from it.
        if (ornek < 1) return;
        exec.SetValue("DIS_KURUM_ID", kurum.KURUM_ID);
        exec.SetValue("DIS_KURUM_GONDEREN_USERNAME", TheMexorApp().m_Session.UserName);
        exec.SetValue("DIS_KURUMA_GONDERME_TARIHI", "GETDATE()", TRUE);
        exec.SetWhere("ORNEK_ID", ornek);
        exec.SetWhere("ORNEKITEMID", item);
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM")) return;
        // A choice with KURUM_ID below 1 takes the sending back. It goes through the same update,
        // but the name cell is emptied and the closing message says cancelled.
        m_List.SetItemText(row, CString("DIS_KURUM_ADI"), kurum.KURUM_ID < 1 ? CString() : kurum.KURUM_ADI);
        m_List.SetItemState(row, 0, LVIS_SELECTED);
    }
    // 4.
    AfxMessageBox(kurum.KURUM_ID < 1 ? kTrackingSendCancelled : kTrackingSent);
}

// Lets the user tick entries and stores their ids in the given filter. The controls are read
// first, since the UpdateData at the end writes all fields back and would undo what was typed
// meanwhile. The choice replaces the former list and does not add to it; cancelling leaves it
// unchanged. The statement has to return ID, ACIKLAMA and SECIM, and the queries below give SECIM
// as 0, so earlier choices are not carried over.
void CLabOrnekTakipItemView::PickIds(const char* sql, CString& into) {
    if (!UpdateData(TRUE)) return;
    CCheckList list;
    list.m_strSql = sql;
    if (!list.Show()) return;
    CIntArray ids;
    for (INT_PTR i = 0; i < list.m_Ids.GetSize(); ++i) ids.Add((int)list.m_Ids[i]);
    into = JoinIds(ids);
    UpdateData(FALSE);
}

void CLabOrnekTakipItemView::OnKurumSec() {
    // Offers parent institutions, since Conditions compares this list with ANA_KURUM_ID and not
    // with the institution of the sample itself.
    PickIds("SELECT ID = ANA_KURUM_ID, ACIKLAMA = ANA_KURUM_ADI, SECIM = 0 FROM ANLASMALI_ANA_KURUM (NOLOCK) "
            "ORDER BY ANA_KURUM_ADI",
            m_strKurum);
}

void CLabOrnekTakipItemView::OnServisSec() {
    // The ids are those of unit groups, matching SERVIS_GRUP_ID in Conditions, so one tick covers
    // all units of the group.
    PickIds("SELECT ID = GRUP_SERVIS_ID, ACIKLAMA = GRUP_ADI, SECIM = 0 FROM SERVIS_GRUP (NOLOCK) WHERE HIZMET_ID > 0 "
            "ORDER BY GRUP_ADI",
            m_strServis);
}

void CLabOrnekTakipItemView::OnTupSec() {
    PickIds("SELECT ID = TUP_ID, ACIKLAMA = ADI, SECIM = 0 FROM LAB_TUPLERI (NOLOCK) WHERE ISNULL(IPTAL_FLG, 'H') = 'H' "
            "ORDER BY ADI",
            m_strTup);
}

void CLabOrnekTakipItemView::OnCihazSec() {
    PickIds("SELECT ID = CIHAZ_ID, ACIKLAMA = CIHAZ_ADI, SECIM = 0 FROM CIHAZLAR (NOLOCK) ORDER BY CIHAZ_ADI",
            m_strCihaz);
}

void CLabOrnekTakipItemView::OnTestSec() {
    if (!UpdateData(TRUE)) return;
    CPratikTetkikGruplari picker;
    if (picker.DoModal() != IDOK) return;
    // Taken only after OK, so cancelling keeps the former tests. The list is compared with
    // HIZMET_ID and goes through CheckLists like the others.
    m_strTest = CPratikTetkikGruplari::TakeTickedServices();
    UpdateData(FALSE);
}

// Setting the text makes the edit box send its change notice while the call is still running. The
// flag is up for just that time, so OnDisKurumChange can tell this from typing and does not open
// the search again.
void CLabOrnekTakipItemView::ShowDisKurum(const CString& name) {
    m_bShowingDisKurum = TRUE;
    SetDlgItemText(IDC_LOTI_DIS_KURUM, name);
    m_bShowingDisKurum = FALSE;
}

void CLabOrnekTakipItemView::OnDisKurumChange() {
    // only what the user types opens the search
    if (m_bShowingDisKurum) return;
    CKurum kurum;
    // The first character typed already opens the search, and the name chosen there replaces it.
    // Without a choice both the id and the text are cleared, so the box doesn't show a text that
    // filters nothing.
    if (kurum.Search()) {
        m_nDisKurumId = kurum.KURUM_ID;
        ShowDisKurum(kurum.KURUM_ADI);
        return;
    }
    m_nDisKurumId = 0;
    ShowDisKurum(CString());
}

// Selects the whole number, so that typing replaces the old one.
void CLabOrnekTakipItemView::OnFormNoFocus() { m_edFormNo.SetSel(0, -1); }
