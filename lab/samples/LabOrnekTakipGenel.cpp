/*
 * Runs the dialog that shows one laboratory form, found by FORM_ID and BIRIM_KOD, and lets its
 * results be edited and saved. LoadPatientInfo fills the particulars and the tabs and settles
 * which tube is wanted; LoadResults then reads that choice and turns the database rows into grid
 * rows, so the two run in this order. The grid's hidden columns carry the keys, the old values and
 * the row kinds that SaveRow, the menu and the buttons work from. The queries go through the one
 * m_Ado object, so a new query replaces the previous result set and its values must be copied out
 * first. The grid's menu and picture callbacks have no object of their own and find the dialog
 * through s_pOpen.
 */
#include "LabOrnekTakipGenel.h"
#include "LabGenelSecim.h"
#include "LabHastaninSonuclari.h"
#include "LabHizliTextGirisTanimlama.h"
#include "LabNumuneRedYeni.h"
#include "LabOrnekTakipMikrobiyoloji.h"
#include "LabPanikBildirim.h"
#include "LabTalesemiDurumu.h"
#include "admission/DoktorBilgilendirme.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"
#include <cstdio>
#include <utility>
#include <vector>

// IDOK and IDCANCEL have no entry because MFC sends them to the virtual OnOK and OnCancel. The two
// WM_FLIST messages come from the grid: one after a cell has changed, the other when a menu item
// is chosen.
BEGIN_MESSAGE_MAP(CLabOrnekTakipGenel, CFDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_DRAWITEM()
ON_NOTIFY(TCN_SELCHANGE, IDC_LOG_TAB, OnTabChange)
ON_NOTIFY(NM_DBLCLK, IDC_LOG_GRID, OnGridDblClk)
ON_MESSAGE(WM_FLIST_CELLCHANGED, OnCellChanged)
ON_MESSAGE(WM_FLIST_COMMAND, OnGridCommand)
ON_BN_CLICKED(IDC_LOG_YAZDIR, OnPrint)
ON_BN_CLICKED(IDC_LOG_ONAYLA, OnApproveAll)
ON_BN_CLICKED(IDC_LOG_ONAY_KALDIR, OnUnapproveAll)
ON_BN_CLICKED(IDC_LOG_ONCEKI, PreviousFile)
ON_BN_CLICKED(IDC_LOG_SONRAKI, NextFile)
ON_BN_CLICKED(IDC_LOG_TUM_SONUCLARI, OnAllResults)
ON_BN_CLICKED(IDC_LOG_TETKIK_SONUCU, OnTestResults)
ON_BN_CLICKED(IDC_LOG_TETKIK_SIL, OnDeleteTest)
ON_BN_CLICKED(IDC_LOG_TETKIK_EKLE, OnAddTest)
ON_BN_CLICKED(IDC_LOG_DOKTOR_BILGILENDIRME, OnDoctorNote)
ON_BN_CLICKED(IDC_LOG_NUMUNE_RED, OnRejection)
ON_BN_CLICKED(IDC_LOG_TALESEMI_DURUMU, OnThalassaemia)
ON_BN_CLICKED(IDC_LOG_PANIK_BILDIRIM, OnPanicNotice)
END_MESSAGE_MAP()

namespace {
const char kLogNotFound[] = "Örnek Bilgilerine Ulaşılamadı";
// The tube's name goes into the first %s and the rejection reason into the second; LoadResults
// passes them in this order.
const char kLogRejected[] = "%s Tüpü Red Edilmiş.\nRed Nedeni:%s";
const char kLogNotTaken[] = "Numune Alındısı Yapılmamış";
const char kLogNotReceived[] = "Teslim Alındısı Yapılmamış";
const char kLogThalassaemia[] = "Talesemi Durumu: ";
const char kLogThalassaemiaUnset[] = "Talesemi Durumu Belirtilmemiş";
const char kLogNegative[] = "DİKKAT EKSİ DEĞER KAYDEDİYORSUNUZ";
const char kLogSelectRow[] = "Satırı Seçiniz";
const char kLogClosed[] = "Şimdilik Kapalı";
const char kLogNoThalassaemiaTube[] = "Hasta Dosyasında Talesemi Tupu Olmadığı İçin Bu Ekranı Açamazsınız";
const char kLogEarlierDate[] = "Önceki Sonuç Tarihi: ";
const char kLogMenuDelete[] = "Seçili Tetkiki Sil";
const char kLogMenuPrint[] = "Seçili Tetkikleri Yazdır";
const char kLogMenuQuickTexts[] = "Hızlı Veri Giriş Tanımlama";
// Section and entry under which the window state is kept between openings: "E" for maximised, "H"
// for anything else. OnSize writes it and OnInitDialog reads it.
const char kLogProfileSection[] = "LABSONUC";
const char kLogProfileEntry[] = "MAX";
// When m_strMod holds this text, the dialog loads, prints and closes during OnInitDialog.
const char kLogPrintMode[] = "YAZDIR";
const char kLogDateFormat[] = "%d.%m.%Y %H:%M:%S";
// Tube types of the thalassaemia screening.
const int kLogThalassaemiaTubes[] = {175, 173};
// Colour codes of the palette.
enum {
    // These are codes handed to the lists' colour methods, not RGB values.
    kLogRed = 1, kLogPurple = 2, kLogOrange = 3, kLogDarkGreen = 5, kLogWhite = 9, kLogBlack = 10,
    kLogTubeColor = 11, kLogNameColor = 13, kLogInfoHeading = 21
};

// One grid column. The field name is also the key by which CellText, CellInt and FindColumn reach
// the cell, so renaming a field here means renaming it wherever it is read or written as text.
struct LogColumn {
    const char* field;
    const char* heading;
    int align;  // LVCFMT_*
    int width;
    int type;   // VT_*
};
const int kLogL = LVCFMT_LEFT, kLogR = LVCFMT_RIGHT, kLogC = LVCFMT_CENTER;
// The order of the entries is the order of the columns. TETKIKADI must stay first, because
// LoadResults colours column 0 as the name cell. Columns of width 0 are working data: ids for the
// WHERE clauses, the loaded values for comparison (XBULGU, XBULGUTEXT) and row marks such as KAYIT
// and TUPBASLIK. Removing one because nobody sees it would break saving or the headings.
const LogColumn kLogColumns[] = {
    {"TETKIKADI", "Tetkik Adı", kLogR, 140, VT_BSTR},
    {"ONAY", "OK", kLogC, 30, VT_BSTR},
    {"BULGU", "Bulgu", kLogR, 110, VT_BSTR},
    {"HL", "DY", kLogL, 30, VT_BSTR},
    {"RERUN", "R", kLogC, 0, VT_BSTR},
    {"BULGUTEXT", "Bulgu Text", kLogL, 120, VT_BSTR},
    {"ONCEKI_BULGU1", "Eski Sonuç 1", kLogR, 80, VT_BSTR},
    {"ONCEKI_BULGU2", "Eski Sonuç 2", kLogR, 80, VT_BSTR},
    {"NORMAL_TEXT", "Normal Text", kLogL, 0, VT_BSTR},
    {"XBULGUTEXT", "", kLogL, 0, VT_BSTR},
    {"XBULGU", "", kLogR, 0, VT_BSTR},
    {"BIRIM", "Birim", kLogL, 60, VT_BSTR},
    {"MINIMUM", "Min", kLogR, 60, VT_BSTR},
    {"MAXIMUM", "Max", kLogR, 60, VT_BSTR},
    {"ACIKLAMA", "Açıklama", kLogL, 90, VT_BSTR},
    {"CIHAZ_ACIKLAMA", "Hata Kodu", kLogL, 60, VT_BSTR},
    {"PANIK_MIN", "Panik Min", kLogR, 70, VT_BSTR},
    {"PANIK_MAX", "Panik Max", kLogR, 70, VT_BSTR},
    {"CIHAZ", "Cihaz", kLogL, 120, VT_BSTR},
    {"ESKI_BULGU", "Önceki Bulgu", kLogL, 80, VT_BSTR},
    {"ESKI_BULGU_TEXT", "Önceki Bulgu Text", kLogL, 150, VT_BSTR},
    {"ONAYLAYAN", "Onaylayan", kLogL, 100, VT_BSTR},
    {"ONAYTARIH", "Onaylama Tarihi", kLogR, 110, VT_DATE},
    {"SANAL_SONUC_TARIHI", "", kLogR, 0, VT_DATE},
    {"SONUC_TARIH", "Sonuç Tarihi", kLogR, 110, VT_DATE},
    {"ISTEM_TARIH", "İstem Tarihi", kLogR, 110, VT_DATE},
    {"UPDATE_USER", "Değiştiren Kullanıcı", kLogR, 100, VT_BSTR},
    {"UPDATE_TIME", "Değiştirme Tarihi", kLogR, 110, VT_DATE},
    {"UPDATE_HOST", "Değiştiren Bilgisayar", kLogR, 100, VT_BSTR},
    {"HLAYAR", "", kLogL, 100, VT_BSTR},
    {"PANIK", "", kLogL, 100, VT_BSTR},
    {"ORNEKITEMID", "", kLogL, 0, VT_I4},
    {"ALT_GRUP_ID", "", kLogL, 0, VT_I4},
    {"KAYIT", "", kLogL, 0, VT_BSTR},
    {"HIZMET_ID", "HizmetID", kLogL, 0, VT_I4},
    {"USTGRUP", "", kLogL, 0, VT_BSTR},
    {"FORMITEMID", "", kLogL, 0, VT_I4},
    {"KULTUR", "", kLogL, 0, VT_BSTR},
    {"TUP_ID", "", kLogL, 0, VT_I4},
    // a second KULTUR column: a name finds the first
    {"KULTUR", "", kLogL, 0, VT_BSTR},
    {"SECIMLI_OLSUN", "", kLogL, 0, VT_I4},
    {"SECIM_ACIKLAMA_ID", "", kLogL, 0, VT_I4},
    {"RERUNDEGER", "", kLogC, 0, VT_BSTR},
    {"ALINDI_TARIH", "", kLogC, 0, VT_DATE},
    {"TESLIM_TARIH", "", kLogC, 0, VT_DATE},
    {"HIZLI_GIRIS_TEXT_ID", "", kLogC, 0, VT_I4},
    {"KOD_TEXT", "Kodu", kLogC, 100, VT_BSTR},
    {"ONCEKI_ONAY_TARIHI1", "", kLogC, 0, VT_BSTR},
    {"ONCEKI_ONAY_TARIHI2", "", kLogC, 0, VT_BSTR},
    {"ONCEKI_ONAY_TARIHI", "", kLogR, 0, VT_DATE},
    {"TUPBASLIK", "", kLogC, 0, VT_I4},
    {"ORNEK_ID", "", kLogC, 100, VT_I4},
};

// The information list has no menu items of its own.
void LogNoMenuItems(CFMenu*, CWnd*) {}

// Replaces each comma, so "12,5" becomes "12.5"; text without a comma comes back unchanged.
CString LogCommaToDot(CString text) {
    text.Replace(",", ".");
    return text;
}

// The earlier results' element: BULGU and ONAY_TARIHI of the n-th row (from 1).
void LogEarlierResult(const CString& xml, int n, CString& bulgu, CString& date) {
    // Cleared first, so that a missing n-th row leaves both results empty, which the caller takes
    // as "no earlier result".
    bulgu.Empty();
    date.Empty();
    int pos = 0;
    // Steps from one "<row" to the next. For n = 2 the first pass finds the first element and
    // moves 4 characters past its start, so that the second pass cannot find the same one again.
    // On the last pass pos stays on the start of the element wanted.
    for (int k = 1; k <= n; ++k) {
        pos = xml.Find("<row", pos);
        if (pos < 0) return;
        if (k < n) pos += 4;
    }
    // An element without its closing "/>" is read to the end of the text. The cut keeps the
    // attribute searches below from running on into the next row.
    int end = xml.Find("/>", pos);
    if (end < 0) end = xml.GetLength();
    const CString element = xml.Mid(pos, end - pos);
    // The blank before the attribute name belongs to the search: without it a longer name that
    // ends in BULGU would match as well.
    bulgu = GetTagText(element, " BULGU=\"", "\"");
    // What the system's decoder leaves of an attribute's escapes, "&amp;" last
    // so that a stored "&lt;" stays as it was.
    for (const auto& e : {std::pair<const char*, const char*>{"&quot;", "\""}, {"&#xD;", "\r"}, {"&#xA;", "\n"},
                          {"&#x9;", "\t"}, {"&amp;", "&"}})
        bulgu.Replace(e.first, e.second);
    // With six numbers found, "2024-03-05T14:07:09" becomes "05.03.2024 14:07:09"; a fraction of a
    // second after them is ignored, as the pattern has ended by then. Text that does not yield all
    // six is handed back as it stands.
    const CString iso = GetTagText(element, " ONAY_TARIHI=\"", "\"");
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // FOR XML writes dates as yyyy-mm-ddThh:mm:ss
    if (sscanf(iso.GetString(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &sec) == 6)
        date = COleDateTime(y, mo, d, h, mi, sec).Format(kLogDateFormat);
    else
        date = iso;
}
}  // namespace

// The grid calls BuildGridMenu and GridCellImage as plain function pointers, without an object, so
// they reach the dialog through this pointer. It holds one dialog, the one initialised last, and
// each dialog clears it only while it still points to itself.
CLabOrnekTakipGenel* CLabOrnekTakipGenel::s_pOpen = nullptr;

// DoDataExchange pairs these ids with m_Buttons by position, so a new button needs an entry here,
// a larger size in the declaration and a matching element in m_Buttons.
const int CLabOrnekTakipGenel::kButtonIds[15] = {
    IDOK, IDC_LOG_YAZDIR, IDC_LOG_ONAYLA, IDC_LOG_ONAY_KALDIR, IDC_LOG_ONCEKI, IDC_LOG_SONRAKI, IDC_LOG_TUM_SONUCLARI,
    IDC_LOG_TETKIK_SONUCU, IDC_LOG_TETKIK_SIL, IDC_LOG_TETKIK_EKLE, IDC_LOG_TALESEMI_DURUMU, IDC_LOG_NUMUNE_RED,
    IDC_LOG_DOKTOR_BILGILENDIRME, IDC_LOG_PANIK_BILDIRIM, IDCANCEL};

CLabOrnekTakipGenel::CLabOrnekTakipGenel(CWnd* pParent)
    : CFDialog(IDD, pParent), m_strPsaTotal("903220"), m_strPsaFree("903280"), m_ControlMap(*this) {
    // A default COleDateTime counts as valid and means 30 December 1899. The null status marks the
    // form date as not known until LoadPatientInfo has read it.
    m_dtFormTarihi.SetStatus(COleDateTime::null);
}

CLabOrnekTakipGenel::~CLabOrnekTakipGenel() {
    // The test leaves the pointer alone when another dialog has registered itself in the meantime.
    if (s_pOpen == this) s_pOpen = nullptr;
}

void CLabOrnekTakipGenel::DoDataExchange(CDataExchange* pDX) {
    // The first exchange runs inside the base class's OnInitDialog and attaches the controls to
    // their windows. The lists and the tab control can therefore be used only after that call.
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOG_GRID, m_Grid);
    DDX_Control(pDX, IDC_LOG_BILGI, m_Info);
    DDX_Control(pDX, IDC_LOG_TAB, m_Tab);
    for (int i = 0; i < (int)(sizeof kButtonIds / sizeof kButtonIds[0]); ++i)
        DDX_Control(pDX, kButtonIds[i], m_Buttons[i]);
}

// Reads a cell by its column's field name, not by its index, so the callers do not depend on the
// column order.
CString CLabOrnekTakipGenel::CellText(int row, const char* field) {
    CString v;
    m_Grid.GetItemValue(row, CString(field), v);
    return v;
}

int CLabOrnekTakipGenel::CellInt(int row, const char* field) {
    // Starts at 0, which the callers read as "no id": ids are tested with > 0 or >= 1 before they
    // are used.
    int v = 0;
    m_Grid.GetItemValue(row, CString(field), v);
    return v;
}

// The order matters: the controls must be attached before the columns are built, the columns must
// exist before rows are loaded, and the tabs must be filled before LoadResults looks at the
// selected one.
BOOL CLabOrnekTakipGenel::OnInitDialog() {
    CFDialog::OnInitDialog();
    // Set before BuildGrid installs the callbacks, which return without doing anything while there
    // is no open dialog.
    s_pOpen = this;
    BuildGrid();
    m_Info.AddColumn("BASLIK", "Başlık", "", LVCFMT_RIGHT, 80, VT_BSTR, 0);
    m_Info.AddColumn("ACIKLAMA", "Açıklama", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    m_Info.m_pfnMenu = LogNoMenuItems;
    m_ImageList.Create(16, 16, ILC_COLOR8 | ILC_MASK, 3, 1);
    // The order gives the image indexes: IDB_LAB_ASAGI is 0, IDB_LAB_YUKARI 1 and IDB_LAB_ONAYLI
    // 2. GridCellImage picks by index through the kPicture constants, so both have to change
    // together. White is the transparent colour.
    for (UINT id : {IDB_LAB_ASAGI, IDB_LAB_YUKARI, IDB_LAB_ONAYLI}) {
        // The image list takes a copy of the bitmap, so the object may go at the end of each pass.
        CBitmap bitmap;
        if (bitmap.LoadBitmap(id)) m_ImageList.Add(&bitmap, RGB(255, 255, 255));
    }
    // The layout: everything at the top keeps its size and its distance to
    // the top and the right edge; the grid grows with the window.
    AddControl(IDC_LOG_GENEL_BILGILERI, 2, 1, 1, 2, 0);
    for (int id : {IDOK, IDC_LOG_YAZDIR, IDC_LOG_ONAYLA, IDC_LOG_GIZLI3, IDC_LOG_GIZLI4, IDC_LOG_ONAY_KALDIR,
                   IDC_LOG_ONCEKI, IDC_LOG_SONRAKI, IDCANCEL, IDC_LOG_TUM_SONUCLARI, IDC_LOG_GIZLI2, IDC_LOG_GIZLI5,
                   IDC_LOG_TETKIK_SONUCU, IDC_LOG_TETKIK_SIL, IDC_LOG_TETKIK_EKLE, IDC_LOG_TALESEMI_DURUMU,
                   IDC_LOG_GIZLI7, IDC_LOG_DOKTOR_BILGILENDIRME, IDC_LOG_NUMUNE_RED, IDC_LOG_PANIK_BILDIRIM,
                   IDC_LOG_GIZLI6, IDC_LOG_BILGI})
        AddControl(id, 2, 1, 1, 2, 0);
    AddControl(IDC_LOG_GRID, 1, IDC_LOG_GENEL_BILGILERI, 1, 1, 0);
    InitLayout();
    ApplyReadOnly();
    // Must come before LoadResults: it fills m_TabTubes, selects the tab and resets m_nTupId to
    // kTabAll when the form has no tab for the tube asked for.
    LoadPatientInfo();
    LoadResults();
    // Data is loaded as for a normal opening, because the printout needs it. Ending the dialog
    // inside OnInitDialog closes it before it is shown, and m_bInitialized stays unset, so no
    // window state is written.
    if (m_strMod == kLogPrintMode) {
        PrintResults(FALSE);
        EndDialog(IDOK);
        return TRUE;
    }
    if (CWinApp* app = AfxGetApp())
        if (app->GetProfileString(kLogProfileSection, kLogProfileEntry, "") == "E") ShowWindow(SW_MAXIMIZE);
    // Set only after the window may have been maximised: the size messages up to here come from
    // setting up the dialog and must not overwrite the stored state.
    m_bInitialized = TRUE;
    return TRUE;
}

void CLabOrnekTakipGenel::BuildGrid() {
    // Columns and cell editors are removed first, so that building starts from an empty grid and
    // the indexes stored below match the new columns.
    m_Grid.ResetColumns();
    m_Grid.RemoveSubControls();
    for (const LogColumn& c : kLogColumns) {
        const int col = m_Grid.AddColumn(c.field, c.heading, "", c.align, c.width, c.type, 0);
        const CString field(c.field);
        // Only the columns addressed by number are remembered. The others are looked up by field
        // name when they are needed.
        if (field == "ONAY") m_nColOnay = col;
        else if (field == "BULGU") m_nColBulgu = col;
        else if (field == "HL") m_nColHL = col;
        else if (field == "RERUN") m_nColRerun = col;
        else if (field == "BULGUTEXT") m_nColBulguText = col;
        else if (field == "MINIMUM") m_nColMinimum = col;
        else if (field == "MAXIMUM") m_nColMaximum = col;
        else if (field == "BIRIM") m_nColBirim = col;
        else if (field == "SECIM_ACIKLAMA_ID") m_nColSecimAciklamaId = col;
    }
    m_Grid.m_nDateMode = 1;  // "%d.%m.%Y %H:%M:%S"
    m_Grid.SetRowSpacing(4);
    // Two equal entries, so odd and even rows have the same background.
    m_Grid.m_AltRowColors.RemoveAll();
    m_Grid.m_AltRowColors.Add(kLogWhite);
    m_Grid.m_AltRowColors.Add(kLogWhite);
    m_Grid.m_pfnMenu = BuildGridMenu;
    m_Grid.m_pfnCellImage = GridCellImage;
    // A health-centre user reads the central laboratory's results only.
    if (!m_bReadOnly) {
        // These five columns are the ones a user can type into. Without the editors the cells are
        // display only, which is how the read-only mode keeps the grid from being changed.
        m_Grid.AddSubControl(m_nColBulgu, "EditTextAuto", "");
        m_Grid.AddSubControl(m_nColBulguText, "EditTextAuto", "");
        m_Grid.AddSubControl(m_nColMinimum, "EditText", "");
        m_Grid.AddSubControl(m_nColMaximum, "EditText", "");
        m_Grid.AddSubControl(m_nColBirim, "EditText", "");
    }
}

// Disables the four buttons that change data. The flag is tested again in OnOK, SaveRow and
// OnGridCommand, because the delete command can also be reached from the grid's menu, which does
// not pass through these buttons.
void CLabOrnekTakipGenel::ApplyReadOnly() {
    for (int id : {IDOK, IDC_LOG_ONAYLA, IDC_LOG_ONAY_KALDIR, IDC_LOG_TETKIK_SIL})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!m_bReadOnly);
}

void CLabOrnekTakipGenel::OnDestroy() {
    // Cleared before the windows are torn down, so that a callback from the grid during that time
    // finds no dialog and returns.
    if (s_pOpen == this) s_pOpen = nullptr;
    CFDialog::OnDestroy();
}

void CLabOrnekTakipGenel::OnSize(UINT nType, int cx, int cy) {
    CFDialog::OnSize(nType, cx, cy);
    // the map places controls only once it has recorded them (its size grip
    // comes with the record)
    if (!m_ControlMap.m_SizeGrip.m_hWnd) return;
    if (GetWindow(GW_CHILD)) ApplyLayout(FALSE);
    // Size messages before the end of OnInitDialog still arrange the controls but are not stored
    // as the user's choice.
    if (!m_bInitialized) return;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kLogProfileSection, kLogProfileEntry, nType == SIZE_MAXIMIZED ? "E" : "H");
}

// Windows sends the drawing request of an owner-drawn list to its parent, so the dialog passes it
// on to the list concerned. Other controls go to the base class.
void CLabOrnekTakipGenel::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LOG_GRID) return m_Grid.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LOG_BILGI) return m_Info.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// ---- particulars and tabs ------------------------------------------------------------

void CLabOrnekTakipGenel::LoadPatientInfo() {
    // 1.
    CString sql;
    // The form is found by number and unit together. The doctor and the health centre are outer
    // joins, so a form without either still gives its row, with empty texts in their place.
    sql.Format("SELECT H.ADI, H.SOYADI, YAS = DATEDIFF(YEAR, H.DOGUM_TARIHI, HF.TARIH), H.TEL, H.TC_NO, "
               "H.DOGUM_TARIHI, CINSIYET = CASE WHEN H.CINSIYET = 'E' THEN 'Erkek' ELSE 'Kadın' END, "
               "DOKTOR = CASE WHEN P.PERSONEL_ID IS NULL THEN '' ELSE ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') END, "
               "SAGLIK_OCAGI = ISNULL(SO.BIRIM_ADI, ''), HF.TARIH, H.HASTA_ID, HF.TANI, HF.ON_TANI "
               "FROM HASTA_FORM HF (NOLOCK) "
               "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = HF.HASTA_ID "
               "LEFT OUTER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = HF.DOKTOR_ID "
               "LEFT OUTER JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = HF.BIRIM_KOD "
               "WHERE HF.FORM_ID = %s AND HF.BIRIM_KOD = %s",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    // Without a form row the message is shown and the particulars, the tabs and the tube choice
    // stay as they were.
    if (m_Ado.RowCount() < 1) {
        AfxMessageBox(kLogNotFound);
        return;
    }
    CString tel, tcNo, tani, onTani;
    COleDateTime birth;
    m_Ado.GetValue("ADI", m_strAdi);
    m_Ado.GetValue("SOYADI", m_strSoyadi);
    m_Ado.GetValue("TEL", tel);
    m_Ado.GetValue("TC_NO", tcNo);
    m_Ado.GetValue("DOGUM_TARIHI", birth);
    m_Ado.GetValue("CINSIYET", m_strCinsiyet);
    m_Ado.GetValue("DOKTOR", m_strDoktor);
    m_Ado.GetValue("SAGLIK_OCAGI", m_strSaglikOcagi);
    m_Ado.GetValue("TARIH", m_dtFormTarihi);
    m_Ado.GetValue("HASTA_ID", HASTA_ID);
    m_Ado.GetValue("TANI", tani);
    m_Ado.GetValue("ON_TANI", onTani);
    const bool hasBirth = birth.GetStatus() == COleDateTime::valid;
    const bool hasDate = m_dtFormTarihi.GetStatus() == COleDateTime::valid;
    // The age is counted up to the form's date, not to today, so an old form shows the age at
    // which the sample was ordered. If either date is missing the age stays empty.
    m_strYas = hasBirth && hasDate ? AgeYearsMonthsDays(birth, m_dtFormTarihi) : CString();

    // 2.
    m_Info.DeleteAllItems();
    // Both helpers append at the end of the list, so the order of the calls below is the order on
    // the screen. A heading is a row with an empty second column and its own colour.
    auto heading = [this](const char* text) {
        const int row = m_Info.InsertItem(m_Info.GetItemCount(), CString(text));
        m_Info.SetItemText(row, 1, CString());
        m_Info.SetItemColor(row, kLogInfoHeading);
    };
    auto value = [this](const char* title, const CString& text) {
        const int row = m_Info.InsertItem(m_Info.GetItemCount(), CString(title));
        m_Info.SetItemText(row, 1, text);
    };
    CString hastaNo, formNo;
    hastaNo.Format("%d", HASTA_ID);
    formNo.Format("%d", FORM_ID);
    heading("Hasta Bilgileri");
    value("Tc No", tcNo);
    value("Adı", m_strAdi);
    value("Soyadı", m_strSoyadi);
    value("Yaşı", m_strYas);
    value("Doğum Tarihi", hasBirth ? birth.Format("%d.%m.%Y") : CString());
    value("Cinsiyet", m_strCinsiyet);
    value("Telefon", tel);
    value("Hasta No", hastaNo);
    heading("Tanı Bilgisi");
    value("Ön Tanı", onTani);
    value("Tanı", tani);
    heading("Örnek Bilgileri");
    value("Doktoru", m_strDoktor);
    value("Kabul Tarihi", hasDate ? m_dtFormTarihi.Format(kLogDateFormat) : CString());
    value("Form No", formNo);

    // 3.
    m_Tab.DeleteAllItems();
    // m_TabTubes runs parallel to the tabs: element i holds the tube of tab i, and the first two
    // hold the constants for "all" and "awaiting approval". Each InsertItem needs its Add, or the
    // filter would use another tab's tube.
    m_TabTubes.RemoveAll();
    m_Tab.InsertItem(0, "<< Tümü >>");
    m_TabTubes.Add(kTabAll);
    m_Tab.InsertItem(1, "<< Onay Bekleyenler >>");
    m_TabTubes.Add(kTabAwaitingApproval);

    // 4.
    sql.Format("SELECT LT.ADI, LO.TUP_ID, LO.ALINDI_TARIH, LO.ALINDI_USER, LO.MERKEZ_TESLIM_TARIHI, "
               "LO.MERKEZ_TESLIM_KULLANICI FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
               "WHERE LO.FORM_ID = %s AND LO.BIRIM_KOD = %s ORDER BY LT.SIRA, LO.ORNEK_ID",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    // The query replaces the patient's row in m_Ado; everything needed from it has been copied to
    // members and locals above.
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    struct Tube {
        CString name;
        int id;
    };
    // The tubes are collected first, because whether tube tabs are wanted depends on how many
    // there are, and that is known only after the loop.
    std::vector<Tube> tubes;
    const long count = m_Ado.RowCount();
    m_Ado.MoveFirst();
    for (long n = 0; n < count; ++n, m_Ado.MoveNext()) {
        Tube t;
        COleDateTime taken, received;
        CString takenBy, receivedBy;
        m_Ado.GetValue("ADI", t.name);
        m_Ado.GetValue("TUP_ID", t.id);
        m_Ado.GetValue("ALINDI_TARIH", taken);
        m_Ado.GetValue("ALINDI_USER", takenBy);
        m_Ado.GetValue("MERKEZ_TESLIM_TARIHI", received);
        m_Ado.GetValue("MERKEZ_TESLIM_KULLANICI", receivedBy);
        tubes.push_back(t);
        // A date without a valid status becomes an empty cell.
        auto dateText = [](const COleDateTime& d) {
            return d.GetStatus() == COleDateTime::valid ? d.Format(kLogDateFormat) : CString();
        };
        const int row = m_Info.InsertItem(m_Info.GetItemCount(), t.name);
        m_Info.SetItemText(row, 1, CString());
        m_Info.SetItemColor(row, kLogInfoHeading);
        value("  Alındı Tarihi", dateText(taken));
        value("  Alındı Yapan", takenBy);
        value("  Merkez Kabul Tarihi", dateText(received));
        value("  Merkez Kabul Eden", receivedBy);
    }
    // Here -1 means that no tab has been settled yet. The awaiting-approval choice goes straight
    // to tab 1.
    int selected = m_nTupId == kTabAwaitingApproval ? 1 : -1;
    // A single tube gets no tab of its own, since "all" would show the same rows. With tubes 12
    // and 30 the new tabs are 2 and 3, and a wanted tube 30 selects tab 3.
    if (tubes.size() > 1) {
        for (size_t i = 0; i < tubes.size(); ++i) {
            const int tab = m_Tab.InsertItem(m_Tab.GetItemCount(), tubes[i].name);
            m_TabTubes.Add(tubes[i].id);
            // The test on selected keeps the first match when the form has the same tube type
            // twice.
            if (m_nTupId > 0 && tubes[i].id == m_nTupId && selected < 0) selected = tab;
        }
    }
    // A wanted tube without a tab falls back to "all"; otherwise LoadResults would go on to filter
    // by it.
    if (selected < 0 && m_nTupId != kTabAwaitingApproval) m_nTupId = kTabAll;
    // Setting the tab by code sends no TCN_SELCHANGE, so OnTabChange does not run and the caller
    // has to call LoadResults itself.
    m_Tab.SetCurSel(selected < 0 ? 0 : selected);
}

void CLabOrnekTakipGenel::OnTabChange(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const int tab = m_Tab.GetCurSel();
    // Tab 0, no tab and an index outside the table all mean "all tubes".
    m_nTupId = tab > 0 && tab < m_TabTubes.GetSize() ? m_TabTubes[tab] : kTabAll;
    LoadResults();
}

// ---- the grid ------------------------------------------------------------------------

void CLabOrnekTakipGenel::LoadResults() {
    // 1.
    m_Grid.DeleteAllItems();
    CString sql;
    // The earlier results: the two latest approved before this row's approval
    // (or now) of the same patient, test and sub-parameter. One rejection
    // reason per tube, the latest: a tube rejected twice would list its rows twice.
    sql.Format("SELECT LOV.*, RED_NEDENI = (SELECT TOP 1 R.RED_NEDENI FROM LAB_NUMUNE_RED R (NOLOCK) "
               "WHERE R.FORM_ID = LOV.FORM_ID AND R.BIRIM_KOD = LOV.BIRIM_KOD AND R.TUP_ID = LOV.TUP_ID "
               "ORDER BY R.ID DESC), "
               "ONCEKI_SONUC = (SELECT TOP 2 L2.BULGU, L2.ONAY_TARIHI FROM LAB_ORNEKLERI_VIEW L2 (NOLOCK) "
               "WHERE L2.HASTA_ID = LOV.HASTA_ID AND L2.KOD_ID = LOV.KOD_ID AND L2.ALT_GRUP_ID = LOV.ALT_GRUP_ID "
               "AND L2.REFERANS_SIRA <= 1 AND L2.ONAY_TARIHI < ISNULL(LOV.ONAY_TARIHI, GETDATE()) "
               "ORDER BY L2.ONAY_TARIHI DESC FOR XML RAW) "
               "FROM LAB_ORNEKLERI_VIEW LOV (NOLOCK) WHERE LOV.FORM_ID = %s AND LOV.BIRIM_KOD = %s",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    // 2.
    int tab = m_Tab.GetCurSel();
    if (m_nTupId == kTabAwaitingApproval && m_Tab.GetItemCount() > 1) {
        tab = 1;
        m_Tab.SetCurSel(1);
    }
    CString condition;
    // Tabs 0 and 1 are not tubes, so the tube condition starts at tab 2.
    if (tab >= 2 && tab < m_TabTubes.GetSize()) {
        condition.Format(" AND LOV.TUP_ID = %s", SqlInt(m_TabTubes[tab]).GetString());
        sql += condition;
    }
    // The database function gets form, unit and tube but no test, so the rows of one tube come or
    // drop out together.
    if (tab == 1 || m_nTupId == kTabAwaitingApproval)
        sql += " AND [dbo].[LAB_ORNEK_DURUMU_TUP](LOV.FORM_ID, LOV.BIRIM_KOD, LOV.TUP_ID) = 21";
    // A tube in m_nTupId is a request for one load and is then reset. After a click on the tab of
    // tube 30 both conditions name tube 30; on a later reload m_nTupId is kTabAll and the selected
    // tab alone keeps the filter.
    if (m_nTupId > 0) {
        condition.Format(" AND LOV.TUP_ID = %s", SqlInt(m_nTupId).GetString());
        sql += condition;
        m_nTupId = kTabAll;
    }
    // A view row without a sub-parameter has none (NULL): it is kept.
    sql += " AND ISNULL(LOV.ALT_ADI, '') <> '.'";
    // Ties of the orders keep a tube's, a test's and a sub-parameter's rows together.
    sql += " ORDER BY LOV.TUPSIRA, LOV.ORNEK_ID, LOV.HIZMETSIRA, LOV.KOD_ID, LOV.ALTGRUPSIRA, "
           "LOV.ALT_GRUP_ID, LOV.REFERANS_SIRA";
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;

    // 3.
    CString warnings, prevTube, prevAdi, prevAlt;
    // The prev values remember the last record, so that a change of tube, test or sub-parameter
    // can be seen. This works only because the query keeps rows that belong together next to each
    // other. -1 stands for "no test yet".
    int prevKod = -1;
    // Forces a heading for the first record even if its tube name is empty and so equal to the
    // empty prevTube.
    bool first = true;
    // Grid row of the heading whose tests are being added, -1 before the first. CloseTubeHeading
    // needs it once the tube's rows are complete.
    int tubeRow = -1;
    const long count = m_Ado.RowCount();
    // These three write by field name, so they go on working when columns are moved in
    // kLogColumns.
    auto setDate = [this](int row, const char* field, const COleDateTime& value) {
        m_Grid.SetItemText(row, m_Grid.FindColumn(field), value);
    };
    auto setText = [this](int row, const char* field, const CString& value) {
        m_Grid.SetItemText(row, m_Grid.FindColumn(field), value);
    };
    auto setInt = [this](int row, const char* field, int value) {
        m_Grid.SetItemText(row, m_Grid.FindColumn(field), value);
    };
    // Builds the repeat marker from the flag and the count. With one run counted and the flag "E"
    // it reads "2.R" in purple; without the flag the same count reads "1R" in green; with neither
    // it stays empty. RERUNDEGER keeps the flag itself.
    auto setRerun = [this, &setText](int row, const CString& rerun, int times) {
        CString marker;
        if (rerun == "E") {
            marker.Format("%d.R", times + 1);
            m_Grid.SetCellColors(row, m_nColRerun, kLogPurple, kLogWhite);
        } else if (times >= 1) {
            marker.Format("%dR", times);
            m_Grid.SetCellColors(row, m_nColRerun, kLogDarkGreen, kLogWhite);
        }
        m_Grid.SetItemText(row, m_nColRerun, marker);
        setText(row, "RERUNDEGER", rerun);
    };
    m_Ado.MoveFirst();
    for (long n = 0; n < count; ++n, m_Ado.MoveNext()) {
        // Declared inside the loop, so each record starts with empty texts and zeros and takes
        // nothing over from the one before.
        CString tupAdi, adi, altAdi, birim, bulgu, minimum, maximum, rerun, kodText, onceki, redNedeni, talesemi;
        CString panikMin, panikMax, textBulgu, eskiBulguText, eskiBulgu, normalText, text, cihazAciklama, onayUser;
        CString cihazAdi, kultur, updateUser, updateHost;
        int numuneId = 0, islemeSayisi = 0, hizliGiris = 0, ornekId = 0, secimli = 0, secimAciklama = 0;
        int ornekItemId = 0, altGrupId = 0, kodId = 0, formItemId = 0, tupId = 0;
        COleDateTime alindi, teslim, sonuc, istem, onay, updateTime;
        m_Ado.GetValue("TUPADI", tupAdi);
        m_Ado.GetValue("ADI", adi);
        m_Ado.GetValue("ALT_ADI", altAdi);
        m_Ado.GetValue("BIRIM", birim);
        m_Ado.GetValue("BULGU", bulgu);
        m_Ado.GetValue("MINIMUM", minimum);
        m_Ado.GetValue("MAXIMUM", maximum);
        m_Ado.GetValue("NUMUNE_ID", numuneId);
        m_Ado.GetValue("ALINDI_TARIH", alindi);
        m_Ado.GetValue("TESLIM_TARIH", teslim);
        m_Ado.GetValue("RERUN", rerun);
        m_Ado.GetValue("ISLEME_SAYISI", islemeSayisi);
        m_Ado.GetValue("HIZLI_GIRIS_TEXT_ID", hizliGiris);
        m_Ado.GetValue("KOD_TEXT", kodText);
        m_Ado.GetValue("ORNEK_ID", ornekId);
        m_Ado.GetValue("ONCEKI_SONUC", onceki);
        m_Ado.GetValue("RED_NEDENI", redNedeni);
        m_Ado.GetValue("TALESEMI_DURUMU", talesemi);
        m_Ado.GetValue("PANIK_MIN", panikMin);
        m_Ado.GetValue("PANIK_MAX", panikMax);
        m_Ado.GetValue("TEXT_BULGU", textBulgu);
        m_Ado.GetValue("ESKI_BULGU_TEXT", eskiBulguText);
        m_Ado.GetValue("ESKI_BULGU", eskiBulgu);
        m_Ado.GetValue("NORMAL_TEXT", normalText);
        m_Ado.GetValue("SONUC_TARIH", sonuc);
        m_Ado.GetValue("ISTEM_TARIH", istem);
        m_Ado.GetValue("SECIMLI_OLSUN", secimli);
        m_Ado.GetValue("SECIM_ACIKLAMA_ID", secimAciklama);
        m_Ado.GetValue("TEXT", text);
        m_Ado.GetValue("ORNEKITEMID", ornekItemId);
        m_Ado.GetValue("ALT_GRUP_ID", altGrupId);
        m_Ado.GetValue("KOD_ID", kodId);
        m_Ado.GetValue("CIHAZ_ACIKLAMA", cihazAciklama);
        m_Ado.GetValue("ONAY_TARIHI", onay);
        m_Ado.GetValue("ONAY_USER", onayUser);
        m_Ado.GetValue("CIHAZ_ADI", cihazAdi);
        m_Ado.GetValue("FORMITEMID", formItemId);
        m_Ado.GetValue("TUP_ID", tupId);
        m_Ado.GetValue("KULTUR", kultur);
        m_Ado.GetValue("UPDATE_USER", updateUser);
        m_Ado.GetValue("UPDATE_HOST", updateHost);
        m_Ado.GetValue("UPDATE_TIME", updateTime);
        // A sub-parameter name of blanks only must count as none, because the tests on altAdi
        // below decide whether a row belongs under a heading.
        altAdi.TrimRight();

        // 4. the tube's heading
        if (first || tupAdi != prevTube) {
            // The previous tube's rows are complete at this point, so its heading can be settled
            // before the next one is added.
            if (tubeRow >= 0) CloseTubeHeading(tubeRow);
            tubeRow = m_Grid.InsertItem(m_Grid.GetItemCount(), tupAdi);
            m_Grid.DisableItem(tubeRow);
            // Marks the row as a tube heading; CloseTubeHeading stops at the next row with this
            // mark.
            setInt(tubeRow, "TUPBASLIK", 1);
            // Headings carry "Y" here. GridCellImage draws arrows for "H" and "L" only, so they
            // stay without a picture.
            setText(tubeRow, "HLAYAR", "Y");
            setInt(tubeRow, "TUP_ID", tupId);
            setInt(tubeRow, "ORNEK_ID", ornekId);
            setText(tubeRow, "KULTUR", kultur);
            CString barkod;
            barkod.Format("Barkod:%d", numuneId);
            m_Grid.SetItemText(tubeRow, m_nColBulgu, barkod);
            setDate(tubeRow, "ALINDI_TARIH", alindi);
            setDate(tubeRow, "TESLIM_TARIH", teslim);
            // Stands inside the heading step, so the message comes once per heading and not once
            // per test. It appears again at each reload.
            if (!redNedeni.IsEmpty()) {
                CString message;
                message.Format(kLogRejected, tupAdi.GetString(), redNedeni.GetString());
                AfxMessageBox(message);
            }
            // The first missing step decides the text and the colour: a sample not taken is red,
            // one taken but not received is orange, and only with both dates does the heading get
            // the normal colour.
            if (alindi.GetStatus() != COleDateTime::valid) {
                m_Grid.SetItemText(tubeRow, m_nColBulguText, CString(kLogNotTaken));
                m_Grid.SetItemColor(tubeRow, kLogRed);
            } else if (teslim.GetStatus() != COleDateTime::valid) {
                m_Grid.SetItemText(tubeRow, m_nColBulguText, CString(kLogNotReceived));
                m_Grid.SetItemColor(tubeRow, kLogOrange);
            } else {
                m_Grid.SetItemColor(tubeRow, kLogTubeColor);
                // Applies only to the tube types in kLogThalassaemiaTubes. An unset state also
                // turns the heading black; a known one is added to the text and leaves the colour
                // alone.
                for (int thalassaemia : kLogThalassaemiaTubes) {
                    if (tupId != thalassaemia) continue;
                    if (talesemi.IsEmpty()) {
                        m_Grid.SetItemText(tubeRow, m_nColBulguText, CString(kLogThalassaemiaUnset));
                        m_Grid.SetItemColor(tubeRow, kLogBlack);
                    } else {
                        m_Grid.SetItemText(tubeRow, m_nColBulguText, kLogThalassaemia + talesemi);
                    }
                }
            }
            prevTube = tupAdi;
            // Reset with each tube, so that a test which also occurs in the next tube gets its own
            // heading there and is not taken for a repeat.
            prevAdi.Empty();
            prevAlt.Empty();
            prevKod = -1;
            first = false;
        }

        // 5. a test with sub-parameters: its heading
        if (!altAdi.IsEmpty() && adi != prevAdi) {
            // Added when the test's name changes, so three sub-parameters of one test give one
            // heading and three result rows below it. The heading gets no KAYIT mark, and SaveRow
            // therefore passes over it.
            const int row = m_Grid.InsertItem(m_Grid.GetItemCount(), adi);
            m_Grid.SetCellColor(row, 0, kLogNameColor);
            m_Grid.DisableItem(row);
            setText(row, "HLAYAR", "Y");
            // The approving user is needed on the heading too: it has a HIZMET_ID, and
            // CloseTubeHeading would otherwise take it for an unapproved test.
            setText(row, "ONAYLAYAN", onayUser);
            setDate(row, "ONAYTARIH", onay);
            setInt(row, "ORNEKITEMID", ornekItemId);
            setInt(row, "HIZMET_ID", kodId);
            setText(row, "USTGRUP", "E");
            setText(row, "CIHAZ", cihazAdi);
            setDate(row, "ISTEM_TARIH", istem);
            setInt(row, "FORMITEMID", formItemId);
            setInt(row, "ORNEK_ID", ornekId);
            setInt(row, "TUP_ID", tupId);
            setDate(row, "ALINDI_TARIH", alindi);
            setDate(row, "TESLIM_TARIH", teslim);
            setText(row, "KOD_TEXT", kodText);
            setRerun(row, rerun, islemeSayisi);
        }

        // 6. a further reference text of the same test or sub-parameter
        const bool repeats = kodId == prevKod && altAdi == prevAlt;
        // Updated only after repeats has been worked out; the other way round each record would
        // match itself.
        prevAdi = adi;
        prevKod = kodId;
        prevAlt = altAdi;
        if (!text.IsEmpty() && repeats) {
            // A further reference text becomes a locked row with an empty name. For a test with
            // three reference texts the first record gives the result row and the other two give
            // rows of this kind. Without a KAYIT mark SaveRow leaves them alone.
            const int row = m_Grid.InsertItem(m_Grid.GetItemCount(), CString());
            m_Grid.SetCellColor(row, 0, kLogNameColor);
            setDate(row, "ALINDI_TARIH", alindi);
            setDate(row, "TESLIM_TARIH", teslim);
            m_Grid.SetItemText(row, m_nColMinimum, minimum);
            m_Grid.SetItemText(row, m_nColMaximum, maximum);
            setInt(row, "HIZMET_ID", kodId);
            setText(row, "PANIK_MIN", panikMin);
            setText(row, "PANIK_MAX", panikMax);
            setText(row, "ACIKLAMA", text);
            setInt(row, "SECIMLI_OLSUN", secimli);
            m_Grid.SetItemText(row, m_nColSecimAciklamaId, secimAciklama);
            setInt(row, "ORNEK_ID", ornekId);
            setInt(row, "TUP_ID", tupId);
            setText(row, "KULTUR", kultur);
            setDate(row, "ISTEM_TARIH", istem);
            setText(row, "HLAYAR", "");
            m_Grid.DisableItem(row);
            continue;
        }

        // 7. a result
        CString name;
        // Eight blanks set a sub-parameter under its test's heading; a test that is a row of its
        // own gets two.
        if (!altAdi.IsEmpty()) name = "        " + altAdi;
        else name = "  " + adi;
        const int row = m_Grid.InsertItem(m_Grid.GetItemCount(), name);
        m_Grid.SetCellColor(row, 0, kLogNameColor);
        setDate(row, "ALINDI_TARIH", alindi);
        setDate(row, "TESLIM_TARIH", teslim);
        setInt(row, "ORNEK_ID", ornekId);
        if (!text.IsEmpty()) m_Grid.SetCellEdge(row, 0, 4);
        const CString shown = LogCommaToDot(bulgu);
        m_Grid.SetItemText(row, m_nColBulgu, shown);
        m_Grid.SetItemText(row, m_nColBulguText, textBulgu);
        CString decoded = onceki;
        DecodeHtmlEntities(decoded);
        // The query sorts by approval date, latest first, so k = 1 is the most recent earlier
        // result. With fewer than two of them the remaining cells stay empty.
        for (int k = 1; k <= 2; ++k) {
            CString earlier, date;
            LogEarlierResult(decoded, k, earlier, date);
            const int col = m_Grid.FindColumn(k == 1 ? "ONCEKI_BULGU1" : "ONCEKI_BULGU2");
            m_Grid.SetItemText(row, col, earlier);
            m_Grid.SetItemText(row, m_Grid.FindColumn(k == 1 ? "ONCEKI_ONAY_TARIHI1" : "ONCEKI_ONAY_TARIHI2"),
                               COleDateTime(0.0));
            // The approval date is shown as the tooltip of the earlier result's cell; an empty
            // date means there is none to show.
            if (!date.IsEmpty()) m_Grid.SetCellToolTip(row, col, kLogEarlierDate + date);
        }
        // The comparison copy gets the same dotted text as the BULGU cell. With the raw "5,2"
        // here, SaveRow would find "5.2" different and record a change nobody made.
        setText(row, "XBULGU", shown);
        setText(row, "XBULGUTEXT", textBulgu);
        setText(row, "CIHAZ_ACIKLAMA", cihazAciklama);
        setText(row, "ESKI_BULGU", eskiBulgu);
        setText(row, "ESKI_BULGU_TEXT", eskiBulguText);
        setInt(row, "SECIMLI_OLSUN", secimli);
        setText(row, "NORMAL_TEXT", normalText);
        setInt(row, "HIZLI_GIRIS_TEXT_ID", hizliGiris);
        // For a test with sub-parameters the marker already stands on its heading, so it is not
        // repeated on each line.
        if (altAdi.IsEmpty()) setRerun(row, rerun, islemeSayisi);
        m_Grid.SetItemText(row, m_nColBirim, birim);
        m_Grid.SetItemText(row, m_nColMinimum, LogCommaToDot(minimum));
        m_Grid.SetItemText(row, m_nColMaximum, LogCommaToDot(maximum));
        setInt(row, "ORNEKITEMID", ornekItemId);
        setInt(row, "ALT_GRUP_ID", altGrupId);
        setInt(row, "HIZMET_ID", kodId);
        // Only result rows get this mark, and SaveRow accepts no row without it.
        setText(row, "KAYIT", "E");
        setText(row, "ONAYLAYAN", onayUser);
        setDate(row, "ONAYTARIH", onay);
        setInt(row, "FORMITEMID", formItemId);
        setText(row, "PANIK_MIN", panikMin);
        setText(row, "PANIK_MAX", panikMax);
        setText(row, "UPDATE_USER", updateUser);
        setDate(row, "UPDATE_TIME", updateTime);
        setText(row, "UPDATE_HOST", updateHost);
        setText(row, "KOD_TEXT", kodText);
        if (altAdi.IsEmpty()) {
            setText(row, "CIHAZ", cihazAdi);
            setDate(row, "ISTEM_TARIH", istem);
            setDate(row, "SONUC_TARIH", sonuc);
        }
        // An approved result is locked until its approval is taken back; for a read-only user each
        // result is locked.
        if (!onayUser.IsEmpty() || m_bReadOnly) m_Grid.DisableItem(row);
        setText(row, "ACIKLAMA", text);
        setText(row, "KULTUR", kultur);
        setInt(row, "TUP_ID", tupId);
        m_Grid.SetItemText(row, m_nColSecimAciklamaId, secimAciklama);
        // A result picked from a list cannot be typed. It is set by a double-click, which opens
        // CLabGenelSecim.
        if (secimli > 0) m_Grid.DisableItem(row);
        setDate(row, "ISTEM_TARIH", istem);
        // the row check, and the derived results of an unapproved row
        warnings += CheckRow(row, -1);
    }
    // 9.
    if (tubeRow >= 0) CloseTubeHeading(tubeRow);
    // 10.
    if (!warnings.IsEmpty()) CDllVelkor::FormCagir("Uyari", &warnings);
}

// Clears the heading's note once the tube is fully approved. It walks down from the heading to the
// next tube heading or the end of the grid, and the first row with a HIZMET_ID but no approving
// user ends it with the note left in place. It must therefore run after the tube's rows have been
// added.
void CLabOrnekTakipGenel::CloseTubeHeading(int tubeRow) {
    for (int row = tubeRow + 1; row < m_Grid.GetItemCount(); ++row) {
        if (CellInt(row, "TUPBASLIK") == 1) break;
        if (CellText(row, "ONAYLAYAN").IsEmpty() && CellInt(row, "HIZMET_ID") > 0) return;
    }
    m_Grid.SetItemText(tubeRow, m_nColBulguText, CString());
    m_Grid.SetCellColor(tubeRow, m_nColBulguText, -1);
}

// Called by the grid for a cell and returns FALSE when the cell has no picture. It is static, so
// it works on s_pOpen, and it checks the row against the current count before reading it.
BOOL CLabOrnekTakipGenel::GridCellImage(int row, int column, CImageList** list, int* image, int* align, CWnd*) {
    CLabOrnekTakipGenel* d = s_pOpen;
    if (!d || row < 0 || row >= d->m_Grid.GetItemCount()) return FALSE;
    int picture = -1;
    if (column == d->m_nColHL) {
        // The arrow stands in the HL column but is chosen from the hidden HLAYAR column, the same
        // value that SaveRow writes to the database field HL.
        const CString flag = d->CellText(row, "HLAYAR");
        picture = flag == "H" ? kPictureHigh : flag == "L" ? kPictureLow : -1;
    } else if (column == d->m_nColOnay && !d->CellText(row, "ONAYLAYAN").IsEmpty()) {
        picture = kPictureApproved;
    }
    // Also catches a picture that is not in the image list, for example because its bitmap could
    // not be loaded.
    if (picture < 0 || picture >= d->m_ImageList.GetImageCount()) return FALSE;
    *list = &d->m_ImageList;
    *image = picture;
    *align = 0;
    return TRUE;
}

// ---- saving --------------------------------------------------------------------------

void CLabOrnekTakipGenel::OnOK() {
    // The base class's OnOK is not called, so saving leaves the dialog open.
    if (m_bReadOnly) return;
    // SaveRow decides for itself which rows need saving, and a row that is refused or fails does
    // not stop the ones after it.
    for (int row = 0; row < m_Grid.GetItemCount(); ++row) SaveRow(row);
}

BOOL CLabOrnekTakipGenel::SaveRow(int nRow) {
    // Lets through only result rows that are unapproved and marked as changed. FALSE therefore
    // means either that there was nothing to save or that saving failed.
    if (m_bReadOnly || CellText(nRow, "KAYIT") != "E" || !CellText(nRow, "ONAYLAYAN").IsEmpty() ||
        !m_Grid.IsItemChanged(nRow))
        return FALSE;
    // 1.
    CString bulgu = CellText(nRow, "BULGU");
    bulgu.Trim();
    // Looks at the first character after trimming: "-3" is refused, "1-3" is not. The refused row
    // keeps its changed mark, so the message returns at the next save.
    if (bulgu.Left(1) == "-") {
        AfxMessageBox(kLogNegative);
        return FALSE;
    }
    // 2.
    const CString text = CellText(nRow, "BULGUTEXT");
    const CString oldBulgu = CellText(nRow, "XBULGU"), oldText = CellText(nRow, "XBULGUTEXT");
    // Compared with the values as loaded or last saved. A row changed only in its limits or unit
    // is still written, but without a new user, time and old value.
    const bool resultChanged = bulgu != oldBulgu, textChanged = text != oldText;
    const int secim = CellInt(nRow, "SECIM_ACIKLAMA_ID");
    const int altGrupId = CellInt(nRow, "ALT_GRUP_ID");
    const int ornekId = CellInt(nRow, "ORNEK_ID"), ornekItemId = CellInt(nRow, "ORNEKITEMID");
    const CString user = TheMexorApp().m_Session.UserName;
    CExecSql exec(&m_Ado);
    // The values are passed as ready SQL: literals made by SqlText and SqlInt, or expressions such
    // as GETDATE(). Text must go through SqlText, or a quotation mark in it would end the literal.
    exec.SetValue("TEXT_BULGU", text.IsEmpty() ? CString("NULL") : SqlText(text), TRUE);
    exec.SetValue("MINIMUM", SqlText(CellText(nRow, "MINIMUM")), TRUE);
    exec.SetValue("MAXIMUM", SqlText(CellText(nRow, "MAXIMUM")), TRUE);
    exec.SetValue("BIRIM", SqlText(CellText(nRow, "BIRIM")), TRUE);
    exec.SetValue("HL", SqlText(CellText(nRow, "HLAYAR")), TRUE);
    exec.SetValue("PANIK", SqlText(CellText(nRow, "PANIK")), TRUE);
    // 0 means that no choice was made and is stored as NULL.
    exec.SetValue("SECIM_ACIKLAMA_ID", secim < 1 ? CString("NULL") : SqlInt(secim), TRUE);
    if (resultChanged || textChanged) {
        exec.SetValue("UPDATE_USER", SqlText(user), TRUE);
        exec.SetValue("UPDATE_TIME", "GETDATE()", TRUE);
        exec.SetValue("UPDATE_HOST", "HOST_NAME()", TRUE);
    }
    // Keeps the value being replaced, one step back only: after 5.1, 5.4 and 5.9 saved in turn,
    // ESKI_BULGU holds 5.4.
    if (resultChanged) exec.SetValue("ESKI_BULGU", SqlText(oldBulgu), TRUE);
    if (textChanged) exec.SetValue("ESKI_BULGU_TEXT", SqlText(oldText), TRUE);
    CString where;
    // A sub-parameter has its own row in LAB_ORNEKLERI_ALTGRUP, and its test's row in
    // LAB_ORNEKLERI_ITEM is brought up to date after it. Any other test is stored in
    // LAB_ORNEKLERI_ITEM alone.
    if (altGrupId > 0) {
        // 3.
        exec.SetValue("BULGU", bulgu.IsEmpty() ? CString("NULL") : SqlText(bulgu), TRUE);
        where.Format("WHERE ORNEK_ID = %s AND BIRIM_KOD = %s AND HIZMET_ID = %s AND ALT_GRUP_ID = %s",
                     SqlInt(ornekId).GetString(), SqlText(BIRIM_KOD).GetString(),
                     SqlInt(CellInt(nRow, "HIZMET_ID")).GetString(), SqlInt(altGrupId).GetString());
        // A failure here or in the statements below returns before the grid is touched. The row
        // stays marked as changed with its old comparison values, so the next save runs all the
        // statements again.
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ALTGRUP", where)) return FALSE;
        // Shared by the two updates of the test's row. It starts with a blank because it is
        // appended directly to their text.
        CString itemWhere;
        itemWhere.Format(" WHERE ORNEK_ID = %s AND ORNEKITEMID = %s AND BIRIM_KOD = %s", SqlInt(ornekId).GetString(),
                         SqlInt(ornekItemId).GetString(), SqlText(BIRIM_KOD).GetString());
        // The test itself has no value, so "OK" shows that at least one sub-parameter has a
        // result. Emptying a sub-parameter does not take it back.
        if (!bulgu.IsEmpty() || !text.IsEmpty()) {
            if (!exec.Execute("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = 'OK', SONUC_TARIH = GETDATE()" + itemWhere))
                return FALSE;
        }
        // The test takes the first non-empty PANIK among its sub-parameters in the order of
        // ALT_GRUP_ID, or an empty text if there is none. If only groups 2 and 3 have one, that of
        // group 2 counts. It has to run after the update above, so that the value just saved takes
        // part.
        CString panik;
        panik.Format("UPDATE LAB_ORNEKLERI_ITEM SET PANIK = ISNULL((SELECT TOP 1 A.PANIK FROM LAB_ORNEKLERI_ALTGRUP A "
                     "WHERE A.BIRIM_KOD = %s AND A.ORNEK_ID = %s AND A.HIZMET_ID = %s AND ISNULL(A.PANIK, '') <> '' "
                     "ORDER BY A.ALT_GRUP_ID), '')",
                     SqlText(BIRIM_KOD).GetString(), SqlInt(ornekId).GetString(),
                     SqlInt(CellInt(nRow, "HIZMET_ID")).GetString());
        if (!exec.Execute(panik + itemWhere)) return FALSE;
    } else {
        // 4.
        const bool empty = bulgu.IsEmpty() && text.IsEmpty();
        // A row with neither a value nor a text loses its result date. Otherwise the date moves
        // only when one of the two has changed, so correcting a limit does not make the result
        // look newer.
        if (empty) exec.SetValue("SONUC_TARIH", "NULL", TRUE);
        else if (resultChanged || textChanged) exec.SetValue("SONUC_TARIH", "GETDATE()", TRUE);
        if (resultChanged) exec.SetValue("BULGU", bulgu.IsEmpty() ? CString("NULL") : SqlText(bulgu), TRUE);
        where.Format("WHERE ORNEK_ID = %s AND BIRIM_KOD = %s AND ORNEKITEMID = %s", SqlInt(ornekId).GetString(),
                     SqlText(BIRIM_KOD).GetString(), SqlInt(ornekItemId).GetString());
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM", where)) return FALSE;
        // Brings the cell in line with what was stored. The time is asked for separately and not
        // read back from the row, so it can differ slightly from the stored one.
        COleDateTime now;
        if (empty) {
            now.SetStatus(COleDateTime::null);
            m_Grid.SetItemText(nRow, m_Grid.FindColumn("SONUC_TARIH"), now);
        } else if (resultChanged || textChanged) {
            GetServerDate(now);
            m_Grid.SetItemText(nRow, m_Grid.FindColumn("SONUC_TARIH"), now);
        }
    }
    // the grid as saved
    m_Grid.SetItemText(nRow, m_nColBulgu, bulgu);
    if (resultChanged || textChanged) {
        COleDateTime now;
        GetServerDate(now);
        // Only the copy shown in the grid is changed to capitals; the database was given the user
        // name as the session holds it.
        CString upperUser = user, host = GetComputerNameUpper();
        ToUpperTurkish(upperUser);
        m_Grid.SetItemText(nRow, m_Grid.FindColumn("UPDATE_USER"), upperUser);
        m_Grid.SetItemText(nRow, m_Grid.FindColumn("UPDATE_TIME"), now);
        m_Grid.SetItemText(nRow, m_Grid.FindColumn("UPDATE_HOST"), host);
    }
    // The saved value becomes the new comparison value. Without this a second save would still see
    // a change and would store the wrong previous result.
    if (resultChanged) {
        m_Grid.SetItemText(nRow, m_Grid.FindColumn("ESKI_BULGU"), oldBulgu);
        m_Grid.SetItemText(nRow, m_Grid.FindColumn("XBULGU"), bulgu);
    }
    if (textChanged) {
        m_Grid.SetItemText(nRow, m_Grid.FindColumn("ESKI_BULGU_TEXT"), oldText);
        m_Grid.SetItemText(nRow, m_Grid.FindColumn("XBULGUTEXT"), text);
    }
    // Reached only when all statements have succeeded; until the next edit SaveRow skips the row.
    m_Grid.ClearItemChanged(nRow);
    return TRUE;
}

LRESULT CLabOrnekTakipGenel::OnCellChanged(WPARAM wParam, LPARAM lParam) {
    // The message carries the row in wParam and the column in lParam.
    const int row = (int)wParam, col = (int)lParam;
    // Only the result and its two limits lead to a new check; a changed text or unit does not.
    if (col != m_nColBulgu && col != m_nColMinimum && col != m_nColMaximum) return 0;
    const CString warning = CheckRow(row, col);
    if (!warning.IsEmpty()) CDllVelkor::FormCagir("Uyari", const_cast<CString*>(&warning));
    return 0;
}

// ---- double-click, menu and buttons --------------------------------------------------------

void CLabOrnekTakipGenel::OnGridDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_Grid.GetSelectedItem();
    if (row < 0) return;
    const int col = m_Grid.GetClickedColumn(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR));
    // The approval handling has the first say: when it reports the double-click as handled, no
    // dialog is opened.
    if (OnApprovalDblClk(row, col)) return;
    const int ornekItemId = CellInt(row, "ORNEKITEMID");
    // A tube heading carries the KULTUR flag as well but has no ORNEKITEMID, so the second test
    // keeps the microbiology dialog from opening on it. This branch stands before the read-only
    // test, so the dialog opens for approved rows and read-only users too. The grid is reloaded
    // however the dialog was closed.
    if (CellText(row, "KULTUR") == "E" && ornekItemId > 0) {
        CLabOrnekTakipMikrobiyoloji dlg(this);
        dlg.ORNEK_ID = CellInt(row, "ORNEK_ID");
        dlg.TUP_ID = CellInt(row, "TUP_ID");
        dlg.FORM_ID = FORM_ID;
        dlg.DoModal();
        LoadResults();
        return;
    }
    // A choice is offered only for an unapproved row of a test that has a list to choose from.
    if (m_bReadOnly || !CellText(row, "ONAYLAYAN").IsEmpty() || CellInt(row, "SECIMLI_OLSUN") <= 0) return;
    CLabGenelSecim dlg(this);
    dlg.HIZMET_ID = CellInt(row, "HIZMET_ID");
    dlg.ALT_GRUP_ID = CellInt(row, "ALT_GRUP_ID");
    if (dlg.DoModal() != IDOK) return;
    m_Grid.SetItemText(row, m_nColBulguText, dlg.m_strAdi);
    m_Grid.SetItemText(row, m_nColSecimAciklamaId, dlg.m_nId);
    // the choice is saved with the row, as a typed text would be
    m_Grid.SetItemChanged(row, m_nColBulguText, 1);
}

void CLabOrnekTakipGenel::BuildGridMenu(CFMenu* menu, CWnd*) {
    CLabOrnekTakipGenel* d = s_pOpen;
    if (!d || !menu) return;
    const int row = d->m_Grid.GetSelectedItem();
    // Headings of tubes and rows of further reference texts have no FORMITEMID, so they give 0 and
    // get the menu without the history.
    const int formItemId = row >= 0 ? d->CellInt(row, "FORMITEMID") : 0;
    if (formItemId >= 1) {
        const int altGrupId = d->CellInt(row, "ALT_GRUP_ID");
        CString sql;
        // A sub-parameter and a whole test keep their earlier device results in different tables;
        // the first needs the ALT_GRUP_ID as a second key.
        if (altGrupId > 0)
            sql.Format("SELECT TARIH, BULGU FROM LAB_ORNEKLERI_ALTGRUP_HISTORY (NOLOCK) WHERE FORM_ITEM_ID = %s "
                       "AND ALT_GRUP_ID = %s ORDER BY TARIH",
                       SqlInt(formItemId).GetString(), SqlInt(altGrupId).GetString());
        else
            sql.Format("SELECT TARIH, BULGU FROM LAB_ORNEKLERI_ITEM_HISTORY (NOLOCK) WHERE FORM_ITEM_ID = %s "
                       "ORDER BY TARIH",
                       SqlInt(formItemId).GetString());
        // The shared query object may be used here because LoadResults has already copied its rows
        // into the grid.
        CAdoCtrl& q = d->m_Ado;
        q.SetSQL(sql);
        if (q.Refresh() && q.RowCount() > 0) {
            // The history lines are there to be read: OnGridCommand compares the chosen text with
            // the three commands below, and these lines match none of them.
            menu->AddItem("Cihaz Sonucu:");
            const long count = q.RowCount();
            q.MoveFirst();
            for (long n = 0; n < count; ++n, q.MoveNext()) {
                COleDateTime when;
                CString bulgu, item;
                q.GetValue("TARIH", when);
                q.GetValue("BULGU", bulgu);
                item.Format("Bulgu:%s Tarih:%s", bulgu.GetString(),
                            when.GetStatus() == COleDateTime::valid ? when.Format(kLogDateFormat).GetString() : "");
                menu->AddItem(item);
            }
            menu->AddSeparator();
        }
    }
    menu->AddItem(kLogMenuDelete);
    menu->AddItem(kLogMenuPrint);
    menu->AddItem(kLogMenuQuickTexts);
}

LRESULT CLabOrnekTakipGenel::OnGridCommand(WPARAM wParam, LPARAM lParam) {
    // Checks which list sent the command, as the information list belongs to the same dialog.
    if ((CFListCtrl*)lParam != &m_Grid) return 0;
    // The command is recognised by its text, so BuildGridMenu and this method must use the same
    // constants.
    const CString text = m_Grid.m_Menu.GetItemText((UINT)wParam);
    if (text == kLogMenuDelete) {
        if (!m_bReadOnly) DeleteTestRow();
    } else if (text == kLogMenuPrint) {
        PrintResults(TRUE);
    } else if (text == kLogMenuQuickTexts) {
        OnQuickTexts();
    }
    return 0;
}

void CLabOrnekTakipGenel::OnQuickTexts() {
    const int row = m_Grid.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kLogSelectRow);
        return;
    }
    CLabHizliTextGirisTanimlama dlg(this);
    dlg.HIZMET_ID = CellInt(row, "HIZMET_ID");
    dlg.ALT_GRUP_ID = CellInt(row, "ALT_GRUP_ID");
    if (dlg.DoModal() != IDOK) return;
    // Puts the new id into the row, so that the grid has it without a reload.
    m_Grid.SetItemText(row, m_Grid.FindColumn("HIZLI_GIRIS_TEXT_ID"), dlg.m_nTextId);
}

// Moves the selection in the caller's list by step rows and shows the form found there. It does
// nothing without a list, without a selected row or beyond either end.
void CLabOrnekTakipGenel::MoveInList(int step) {
    if (!m_pOrnekList) return;
    CFListCtrl& list = *m_pOrnekList;
    const int row = list.GetSelectedItem();
    if (row < 0) return;
    // Remembers the current tab's tube, so that the next form opens on the same one. If that form
    // has no tab for it, LoadPatientInfo falls back to "all".
    const int tab = m_Tab.GetCurSel();
    m_nTupId = tab >= 0 && tab < m_TabTubes.GetSize() ? m_TabTubes[tab] : kTabAll;
    const int next = row + step;
    if (next < 0 || next >= list.GetItemCount()) return;
    // The old row is deselected first, so that only the new row is selected and the next step
    // starts from there.
    list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(next, FALSE);
    // Unit and form number change together, as the queries look a form up by both.
    list.GetItemValue(next, CString("BIRIM_KOD"), BIRIM_KOD);
    list.GetItemValue(next, CString("FORM_ID"), FORM_ID);
    LoadPatientInfo();
    LoadResults();
}

void CLabOrnekTakipGenel::OnAllResults() {
    CLabHastaninSonuclari dlg(this);
    // Only the patient is passed on; KOD_ID is left alone, which is what sets this apart from
    // OnTestResults.
    dlg.HASTA_ID = HASTA_ID;
    dlg.DoModal();
}

void CLabOrnekTakipGenel::OnTestResults() {
    const int row = m_Grid.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kLogSelectRow);
        return;
    }
    CLabHastaninSonuclari dlg(this);
    dlg.HASTA_ID = HASTA_ID;
    // Narrows the list to the selected test. ALT_GRUP_ID is 0 when the row is not a sub-parameter.
    dlg.KOD_ID = CellInt(row, "HIZMET_ID");
    dlg.ALT_GRUP_ID = CellInt(row, "ALT_GRUP_ID");
    dlg.DoModal();
}

// Shows a message and adds nothing.
void CLabOrnekTakipGenel::OnAddTest() { AfxMessageBox(kLogClosed); }

void CLabOrnekTakipGenel::OnDoctorNote() {
    CDoktorBilgilendirme dlg(this);
    dlg.FORM_ID = FORM_ID;
    dlg.BIRIM_KOD = BIRIM_KOD;
    dlg.DoModal();
}

void CLabOrnekTakipGenel::OnRejection() {
    CLabNumuneRedYeni dlg(this);
    dlg.FORM_ID = FORM_ID;
    dlg.BIRIM_KOD = BIRIM_KOD;
    // The grid is not reloaded here; a rejection entered in the dialog reaches it with the next
    // LoadResults.
    dlg.DoModal();
}

void CLabOrnekTakipGenel::OnPanicNotice() {
    CLabPanikBildirim dlg(this);
    dlg.FORM_ID = FORM_ID;
    dlg.BIRIM_KOD = BIRIM_KOD;
    dlg.DoModal();
}

void CLabOrnekTakipGenel::OnThalassaemia() {
    CString sql;
    // Finds the form's tubes of the two thalassaemia types. The order by ORNEK_ID makes the choice
    // below definite: with samples 501 and 502 it is 501 that is shown and updated.
    sql.Format("SELECT ORNEK_ID, TALESEMI_DURUMU FROM LAB_ORNEKLERI (NOLOCK) WHERE FORM_ID = %s AND BIRIM_KOD = %s "
               "AND TUP_ID IN (%d, %d) ORDER BY ORNEK_ID",
               SqlInt(FORM_ID).GetString(), SqlText(BIRIM_KOD).GetString(), kLogThalassaemiaTubes[0],
               kLogThalassaemiaTubes[1]);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    if (m_Ado.RowCount() < 1) {
        AfxMessageBox(kLogNoThalassaemiaTube);
        return;
    }
    int ornekId = 0;
    CLabTalesemiDurumu dlg(this);
    // Both values are read before the dialog opens, so the update does not depend on what m_Ado
    // holds afterwards.
    m_Ado.GetValue("ORNEK_ID", ornekId);
    m_Ado.GetValue("TALESEMI_DURUMU", dlg.m_strDurum);
    // Cancelling leaves the stored state as it was.
    if (dlg.DoModal() != IDOK) return;
    sql.Format("UPDATE LAB_ORNEKLERI SET TALESEMI_DURUMU = %s WHERE ORNEK_ID = %s AND BIRIM_KOD = %s",
               SqlText(dlg.m_strDurum).GetString(), SqlInt(ornekId).GetString(), SqlText(BIRIM_KOD).GetString());
    CExecSql exec(&m_Ado);
    exec.Execute(sql);
}
