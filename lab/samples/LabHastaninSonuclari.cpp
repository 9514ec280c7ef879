/*
 * Fills a list with one patient's approved results and draws the trend of one test's values.
 * LoadResults runs a query ordered by tube, test, sub-parameter and reference line, then compares
 * each record with the one before to add tube headers, test headers, value rows and continuation
 * rows. MarkHighLow reads a finished value row back from the list and leaves a flag in HLAYAR,
 * which GetCellImage turns into a picture. Hidden cells such as ORNEKITEMID carry the keys that
 * the double click and ShowTrendChart need. Both queries share m_Ado, so each replaces the other's
 * records.
 */
#include "LabHastaninSonuclari.h"
#include "LabOrnekTakipMikrobiyoloji.h"
#include "data/DllVelkor.h"
#include "data/SqlLiteral.h"
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

CLabHastaninSonuclari* CLabHastaninSonuclari::s_pOpen = nullptr;

BEGIN_MESSAGE_MAP(CLabHastaninSonuclari, CFDialog)
ON_NOTIFY(NM_DBLCLK, IDC_LHS_LISTE, OnDblClkList)
ON_WM_DESTROY()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
// A column of width 0 is not visible but still holds data: LoadResults writes to it by field name,
// and LhsText or LhsInt read it back. Moving ONAY or HL changes their index, which kLhsOkColumn
// and kLhsHlColumn repeat as plain numbers.
const struct {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
} kLhsColumns[] = {
    {"TETKIKADI", "Tetkik Adı", LVCFMT_RIGHT, 190, VT_BSTR},
    {"ONAY", "OK", LVCFMT_CENTER, 30, VT_BSTR},
    {"BULGU", "Bulgu", LVCFMT_RIGHT, 60, VT_BSTR},
    {"HL", "DY", LVCFMT_LEFT, 30, VT_BSTR},
    {"BULGUTEXT", "Bulgu Text", LVCFMT_LEFT, 200, VT_BSTR},
    {"NORMAL_TEXT", "Normal Text", LVCFMT_CENTER, 80, VT_BSTR},
    {"XBULGUTEXT", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"XBULGU", "", LVCFMT_RIGHT, 0, VT_BSTR},
    {"BIRIM", "Birim", LVCFMT_LEFT, 60, VT_BSTR},
    {"MINIMUM", "Min", LVCFMT_RIGHT, 60, VT_BSTR},
    {"MAXIMUM", "Max", LVCFMT_RIGHT, 60, VT_BSTR},
    {"ONAYTARIH", "Tarih", LVCFMT_LEFT, 80, VT_DATE},
    {"ACIKLAMA", "Açıklama", LVCFMT_LEFT, 0, VT_BSTR},
    {"RERUN", "Rerun", LVCFMT_RIGHT, 0, VT_BSTR},
    {"CIHAZ", "Cihaz", LVCFMT_LEFT, 0, VT_BSTR},
    {"ESKI_BULGU", "Önceki Bulgu", LVCFMT_LEFT, 0, VT_BSTR},
    {"ESKI_BULGU_TEXT", "Önceki Bulgu Text", LVCFMT_LEFT, 0, VT_BSTR},
    {"ONAYLAYAN", "Onaylayan", LVCFMT_RIGHT, 0, VT_BSTR},
    {"SONUC_TARIH", "Sonuç Tarihi", LVCFMT_RIGHT, 0, VT_DATE},
    {"ISTEM_TARIH", "İstem Tarihi", LVCFMT_RIGHT, 0, VT_DATE},
    {"HLAYAR", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"ORNEKITEMID", "", LVCFMT_LEFT, 0, VT_I4},
    {"ALT_GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"KAYIT", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"HIZMET_ID", "HizmetID", LVCFMT_LEFT, 0, VT_I4},
    {"USTGRUP", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"KULTUR", "", LVCFMT_LEFT, 0, VT_BSTR},
    {"ORNEK_ID", "", LVCFMT_LEFT, 0, VT_I4},
    {"TUP_ID", "", LVCFMT_LEFT, 0, VT_I4},
};
const int kLhsHlColumn = 3, kLhsOkColumn = 1;
// Picture numbers are positions in m_ImageList and follow the order in which OnInitDialog adds the
// bitmaps.
const int kLhsDown = 0, kLhsUp = 1, kLhsApproved = 2;

CString LhsText(CFListCtrl& list, int row, const char* field) {
    CString v;
    list.GetItemValue(row, CString(field), v);
    return v;
}
int LhsInt(CFListCtrl& list, int row, const char* field) {
    int v = 0;
    list.GetItemValue(row, CString(field), v);
    return v;
}
CString LhsPoint(CString text) {
    text.Replace(",", ".");
    return text;
}
}  // namespace

CLabHastaninSonuclari::CLabHastaninSonuclari(CWnd* pParent) : CFDialog(IDD, pParent) {}

CLabHastaninSonuclari::~CLabHastaninSonuclari() {
    // Cleared only when it still points here, so the end of an older dialog does not take the
    // pointer away from a newer one.
    if (s_pOpen == this) s_pOpen = nullptr;
}

void CLabHastaninSonuclari::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LHS_LISTE, m_List);
}

// Copies the accepted characters into part and stops at the first other one, so strtod never sees
// an exponent or a unit. "12,5 mg" becomes "12.5 mg", part becomes "12.5" and the result is 12.5;
// "1e5" gives 1. For ">100", "-" or an empty text no digit is collected, so the result is 0 and
// *found is false, which is how a caller tells it from a real 0.
double CLabHastaninSonuclari::LeadingNumber(CString text, bool* found) {
    text.Replace(",", ".");
    text.TrimLeft();
    // sign, digits and one decimal point; nothing else is read
    std::string part;
    const char* p = text.GetString();
    if (*p == '-' || *p == '+') part += *p++;
    bool digits = false, point = false;
    for (; *p; ++p) {
        if (*p >= '0' && *p <= '9') digits = true;
        else if (*p == '.' && !point) point = true;
        else break;
        part += *p;
    }
    if (found) *found = digits;
    return digits ? std::strtod(part.c_str(), nullptr) : 0;
}

BOOL CLabHastaninSonuclari::OnInitDialog() {
    CFDialog::OnInitDialog();
    // Set before the list is given its callback and its rows, because GetCellImage finds the
    // dialog only through this pointer.
    s_pOpen = this;
    m_ImageList.Create(16, 16, ILC_COLOR8 | ILC_MASK, 3, 1);
    for (UINT id : {IDB_LAB_ASAGI, IDB_LAB_YUKARI, IDB_LAB_ONAYLI}) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(id)) m_ImageList.Add(&bitmap, RGB(255, 255, 255));
    }
    m_List.m_pfnCellImage = GetCellImage;
    for (const auto& c : kLhsColumns) m_List.AddColumn(c.field, c.heading, "", c.format, c.width, c.type, 0);
    LoadResults();
    return TRUE;
}

BOOL CLabHastaninSonuclari::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnOK();
        // TRUE marks the key as handled, so the list or a focused button does not receive it as
        // well.
        return TRUE;
    }
    return CFDialog::PreTranslateMessage(pMsg);
}

void CLabHastaninSonuclari::OnDestroy() {
    if (s_pOpen == this) s_pOpen = nullptr;
    CFDialog::OnDestroy();
}

void CLabHastaninSonuclari::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LHS_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The list calls this through a plain function pointer, so it is static and gets the dialog from
// s_pOpen. FALSE means no picture and leaves the output arguments untouched.
BOOL CLabHastaninSonuclari::GetCellImage(int row, int column, CImageList** list, int* image, int* align, CWnd*) {
    CLabHastaninSonuclari* d = s_pOpen;
    if (!d || row < 0 || row >= d->m_List.GetItemCount()) return FALSE;
    int picture = -1;
    if (column == kLhsHlColumn) {
        const CString flag = LhsText(d->m_List, row, "HLAYAR");
        picture = flag == "H" ? kLhsUp : flag == "L" ? kLhsDown : -1;
    } else if (column == kLhsOkColumn && !LhsText(d->m_List, row, "ONAYLAYAN").IsEmpty() &&
               LhsText(d->m_List, row, "HLAYAR") != "Y") {
        picture = kLhsApproved;
    }
    if (picture < 0 || picture >= d->m_ImageList.GetImageCount()) return FALSE;
    *list = &d->m_ImageList;
    *image = picture;
    *align = 0;
    return TRUE;
}

// Take a first tube holding a test with two sub-parameters. The first record adds the tube row,
// the test row and a value row; the second adds just its own value row, because tube and test are
// unchanged. If that second sub-parameter has three text reference lines, the two records after it
// add continuation rows.
void CLabHastaninSonuclari::LoadResults() {
    CString sql;
    sql.Format("SELECT TUPADI, ADI, ALT_ADI, BIRIM, BULGU, MINIMUM, MAXIMUM, TEXT_BULGU, ESKI_BULGU, ESKI_BULGU_TEXT, "
               "NORMAL_TEXT, SONUC_TARIH, ISTEM_TARIH, KULTUR, ORNEK_ID, TUP_ID, TEXT, ORNEKITEMID, ALT_GRUP_ID, KOD_ID, "
               "ONAY_TARIHI, ONAY_USER, CIHAZ_ADI FROM LAB_ORNEKLERI_VIEW (NOLOCK) "
               "WHERE HASTA_ID = %s AND ONAY_TARIHI IS NOT NULL",
               SqlInt(HASTA_ID).GetString());
    if (KOD_ID > 0) sql += " AND KOD_ID = " + SqlInt(KOD_ID);
    if (ALT_GRUP_ID > 0) sql += " AND ALT_GRUP_ID = " + SqlInt(ALT_GRUP_ID);
    // the sample and the reference line's number keep one value's lines together and in order
    sql += " ORDER BY TUPSIRA, HIZMETSIRA, ADI, ALTGRUPSIRA, ONAY_TARIHI, ORNEK_ID, REFERANS_SIRA";
    // Emptied before the query runs, so a failed Refresh leaves an empty list and not the rows of
    // an earlier load.
    m_List.DeleteAllItems();
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    CString prevTube, prevTest;
    // alt starts each record at 0, so prevAlt begins at -1 and cannot match a first record without
    // a sub-parameter.
    int prevKod = 0, prevAlt = -1, prevOrnek = 0;
    // Primed from the first record because step 2 compares samples: with 0 here, a first test with
    // sub-parameters would get no header row.
    if (m_Ado.RowCount() > 0) m_Ado.GetValue("ORNEK_ID", prevOrnek);
    const int nameCol = m_List.FindColumn("TETKIKADI");
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
        CString tube, test, sub, text, user;
        int kod = 0, alt = 0, ornek = 0, item = 0, tup = 0;
        m_Ado.GetValue("TUPADI", tube);
        m_Ado.GetValue("ADI", test);
        m_Ado.GetValue("ALT_ADI", sub);
        m_Ado.GetValue("TEXT", text);
        m_Ado.GetValue("KOD_ID", kod);
        m_Ado.GetValue("ALT_GRUP_ID", alt);
        m_Ado.GetValue("ORNEK_ID", ornek);
        m_Ado.GetValue("ORNEKITEMID", item);
        m_Ado.GetValue("TUP_ID", tup);
        m_Ado.GetValue("ONAY_USER", user);
        COleDateTime approved, requested, resulted;
        m_Ado.GetValue("ONAY_TARIHI", approved);
        m_Ado.GetValue("ISTEM_TARIH", requested);
        m_Ado.GetValue("SONUC_TARIH", resulted);
        CString cihaz;
        m_Ado.GetValue("CIHAZ_ADI", cihaz);
        // 1.
        if (i == 0 || tube != prevTube) {
            // i == 0 is tested apart because an empty first tube name would equal the initial
            // prevTube and get no header.
            const int row = m_List.InsertItem(m_List.GetItemCount(), tube);
            m_List.SetItemColor(row, 12);
            m_List.DisableItem(row);
            // "Y" marks a header: GetCellImage gives such a row no picture and ShowTrendChart
            // refuses it. MarkHighLow is not called for it here, so the mark stays.
            m_List.SetItemText(row, CString("HLAYAR"), "Y");
            prevTube = tube;
        }
        // 2.
        if (!sub.IsEmpty() && test != prevTest && ornek == prevOrnek) {
            const int row = m_List.InsertItem(m_List.GetItemCount(), test);
            m_List.SetCellColor(row, nameCol, 21);
            m_List.DisableItem(row);
            m_List.SetItemText(row, CString("HLAYAR"), "Y");
            m_List.SetItemText(row, CString("ONAYLAYAN"), user);
            m_List.SetItemText(row, CString("ONAYTARIH"), approved);
            m_List.SetItemText(row, CString("ORNEKITEMID"), item);
            m_List.SetItemText(row, CString("HIZMET_ID"), kod);
            m_List.SetItemText(row, CString("USTGRUP"), "E");
            m_List.SetItemText(row, CString("CIHAZ"), cihaz);
            m_List.SetItemText(row, CString("ISTEM_TARIH"), requested);
        }
        prevTest = test;
        // 3. A further reference line of the same value continues it; the
        // sub-parameter is compared too, so a sibling's text reference is a value of its own.
        CString minimum, maximum;
        m_Ado.GetValue("MINIMUM", minimum);
        m_Ado.GetValue("MAXIMUM", maximum);
        // Needs a text reference: without one, a repeated test and sub-parameter is shown as a
        // value row. The row gets no ORNEKITEMID, HIZMET_ID or KULTUR, so neither the double click
        // nor the chart acts on it. The continue skips the updates of prevKod, prevAlt and
        // prevOrnek, which already hold the same numbers.
        if (!text.IsEmpty() && kod == prevKod && alt == prevAlt && ornek == prevOrnek) {
            const int row = m_List.InsertItem(m_List.GetItemCount(), "");
            m_List.SetCellColor(row, nameCol, 21);
            m_List.SetCellEdge(row, nameCol, 4);
            m_List.DisableItem(row);
            m_List.SetItemText(row, CString("HLAYAR"), "");
            m_List.SetItemText(row, CString("MINIMUM"), minimum);
            m_List.SetItemText(row, CString("MAXIMUM"), maximum);
            m_List.SetItemText(row, CString("ACIKLAMA"), text);
            continue;
        }
        prevKod = kod;
        prevAlt = alt;
        prevOrnek = ornek;
        CString bulgu, textBulgu, kultur, eski, eskiText, normal, birim;
        m_Ado.GetValue("BULGU", bulgu);
        m_Ado.GetValue("TEXT_BULGU", textBulgu);
        m_Ado.GetValue("KULTUR", kultur);
        m_Ado.GetValue("ESKI_BULGU", eski);
        m_Ado.GetValue("ESKI_BULGU_TEXT", eskiText);
        m_Ado.GetValue("NORMAL_TEXT", normal);
        m_Ado.GetValue("BIRIM", birim);
        // The indent shows the level: two spaces for a test of its own, eight for a sub-parameter
        // under its test.
        const int row = m_List.InsertItem(m_List.GetItemCount(), sub.IsEmpty() ? "  " + test : "        " + sub);
        m_List.SetCellColor(row, nameCol, sub.IsEmpty() ? 21 : 14);
        if (!text.IsEmpty()) m_List.SetCellEdge(row, nameCol, 4);
        m_List.SetItemText(row, CString("BULGU"), LhsPoint(bulgu));
        m_List.SetItemText(row, CString("BULGUTEXT"), textBulgu);
        m_List.SetItemText(row, CString("XBULGUTEXT"), textBulgu);
        m_List.SetItemText(row, CString("XBULGU"), bulgu);
        m_List.SetItemText(row, CString("KULTUR"), kultur);
        m_List.SetItemText(row, CString("ESKI_BULGU"), eski);
        m_List.SetItemText(row, CString("ESKI_BULGU_TEXT"), eskiText);
        m_List.SetItemText(row, CString("ORNEK_ID"), ornek);
        m_List.SetItemText(row, CString("TUP_ID"), tup);
        m_List.SetItemText(row, CString("NORMAL_TEXT"), normal);
        m_List.SetItemText(row, CString("BIRIM"), birim);
        m_List.SetItemText(row, CString("MINIMUM"), minimum);
        m_List.SetItemText(row, CString("MAXIMUM"), maximum);
        m_List.SetItemText(row, CString("ORNEKITEMID"), item);
        m_List.SetItemText(row, CString("ALT_GRUP_ID"), alt);
        m_List.SetItemText(row, CString("HIZMET_ID"), kod);
        m_List.SetItemText(row, CString("KAYIT"), "E");
        m_List.SetItemText(row, CString("ONAYLAYAN"), user);
        m_List.SetItemText(row, CString("ONAYTARIH"), approved);
        if (sub.IsEmpty()) {
            m_List.SetItemText(row, CString("CIHAZ"), cihaz);
            m_List.SetItemText(row, CString("ISTEM_TARIH"), requested);
            m_List.SetItemText(row, CString("SONUC_TARIH"), resulted);
        }
        m_List.SetItemText(row, CString("ACIKLAMA"), text);
        if (!user.IsEmpty()) m_List.DisableItem(row);
        // Comes last because MarkHighLow reads BULGU, MINIMUM, MAXIMUM and ACIKLAMA from the cells
        // written above.
        MarkHighLow(row);
    }
}

// Compares the result with its range only when there is no text reference and the result and both
// limits are filled in. Result "5,4" with limits "3,5" and "5,1" is read as 5.4 against 3.5 and
// 5.1 and gets "H"; a result of "3,5" equals the limit and gets no flag.
void CLabHastaninSonuclari::MarkHighLow(int row) {
    const CString reference = LhsText(m_List, row, "ACIKLAMA");
    const CString bulgu = LhsPoint(LhsText(m_List, row, "BULGU"));
    const CString minimum = LhsText(m_List, row, "MINIMUM"), maximum = LhsText(m_List, row, "MAXIMUM");
    CString flag;
    if (reference.IsEmpty() && !bulgu.IsEmpty() && !minimum.IsEmpty() && !maximum.IsEmpty()) {
        bool isValue = false, hasMin = false, hasMax = false;
        const double value = LeadingNumber(bulgu, &isValue);
        // hasMin and hasMax keep a limit without a number out of the comparison: a maximum of "-"
        // reads as 0 and would otherwise mark a result of 5 as high.
        const double low = LeadingNumber(minimum, &hasMin), high = LeadingNumber(maximum, &hasMax);
        // a result that is no number is neither high nor low
        if (isValue && hasMax && value > high) flag = "H";
        else if (isValue && hasMin && value < low) flag = "L";
        m_List.SetItemText(row, CString("BULGU"), bulgu);
    }
    m_List.SetItemText(row, CString("HLAYAR"), flag);
}

void CLabHastaninSonuclari::OnDblClkList(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_List.GetSelectedItem();
    if (row < 0 || LhsText(m_List, row, "KULTUR") != "E" || LhsInt(m_List, row, "ORNEKITEMID") <= 0) return;
    CLabOrnekTakipMikrobiyoloji culture(nullptr);
    culture.ORNEK_ID = LhsInt(m_List, row, "ORNEK_ID");
    culture.TUP_ID = LhsInt(m_List, row, "TUP_ID");
    culture.DoModal();
}

// Runs from OnCancel, so returning early leaves the dialog open. It reads the test's approved
// values over all of the patient's samples and reduces them to what the chart can hold.
void CLabHastaninSonuclari::ShowTrendChart() {
    // 1. (a header row, tube or test, has no value of its own)
    const int row = m_List.GetSelectedItem();
    if (row < 0 || LhsInt(m_List, row, "HIZMET_ID") <= 0 || LhsInt(m_List, row, "ORNEKITEMID") <= 0 ||
        LhsText(m_List, row, "HLAYAR") == "Y")
        return;
    const int test = LhsInt(m_List, row, "HIZMET_ID"), sub = LhsInt(m_List, row, "ALT_GRUP_ID");
    // 2.
    CString sql;
    // A test with sub-parameters has its values in LAB_ORNEKLERI_ALTGRUP, others in
    // LAB_ORNEKLERI_ITEM; the left join keeps both kinds and the CASE picks the value from the
    // side that has it.
    sql.Format("SELECT LOI.ONAY_TARIHI, BULGU = CASE WHEN LOA.ALT_GRUP_ID IS NULL THEN LOI.BULGU ELSE LOA.BULGU END, "
               "ADI = CASE WHEN ISNULL(H.KISA_ADI, '') = '' THEN H.ADI ELSE H.KISA_ADI END, ALT_ADI = LHA.ADI "
               "FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_ITEM LOI (NOLOCK) ON LOI.ORNEK_ID = LO.ORNEK_ID AND LOI.BIRIM_KOD = LO.BIRIM_KOD "
               "LEFT OUTER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = ISNULL(LOI.TUP_ID, LO.TUP_ID) "
               "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = LOI.HIZMET_ID "
               "LEFT OUTER JOIN LAB_ORNEKLERI_ALTGRUP LOA (NOLOCK) ON LOA.ORNEK_ID = LOI.ORNEK_ID "
               "AND LOA.BIRIM_KOD = LOI.BIRIM_KOD AND LOA.HIZMET_ID = LOI.HIZMET_ID "
               "AND (LOA.AKTIF IS NULL OR LOA.AKTIF = 'E') "
               "LEFT OUTER JOIN LAB_HASHIZ_ALTGRUP LHA (NOLOCK) ON LHA.ALT_GRUP_ID = LOA.ALT_GRUP_ID "
               "LEFT OUTER JOIN CIHAZLAR C (NOLOCK) ON C.CIHAZ_ID = LOI.CIHAZ_ID "
               "WHERE LO.HASTA_ID = %s AND LOI.ONAY_TARIHI IS NOT NULL AND LOI.HIZMET_ID = %s",
               SqlInt(HASTA_ID).GetString(), SqlInt(test).GetString());
    // This condition on the left-joined table also drops records that have no sub-parameter, since
    // NULL never equals the number.
    if (sub > 0) sql += " AND LOA.ALT_GRUP_ID = " + SqlInt(sub);
    sql += " ORDER BY LT.ADI, H.ADI, LT.SIRA, LOI.SIRANO, LHA.SIRA, LOI.ONAY_TARIHI";
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    // 3.
    struct Point {
        COleDateTime when;
        double value;
    };
    std::vector<Point> points;
    CString name, subName;
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
        Point p;
        CString bulgu;
        m_Ado.GetValue("ONAY_TARIHI", p.when);
        m_Ado.GetValue("BULGU", bulgu);
        p.value = LeadingNumber(bulgu);
        if (i == 0) {
            m_Ado.GetValue("ADI", name);
            m_Ado.GetValue("ALT_ADI", subName);
        }
        points.push_back(p);
    }
    // The chart's table holds 1000 points: past that the newest are kept, in their order.
    if (points.size() > (size_t)CChart::kMaxRows) {
        // order holds indexes into points, sorted newest first; the first kMaxRows of them are
        // flagged in keep, and the copy then walks points from the start, so the query's order
        // survives. With 1003 points and a limit of 1000, the three oldest are left out.
        std::vector<size_t> order(points.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return points[a].when > points[b].when; });
        std::vector<bool> keep(points.size(), false);
        for (size_t i = 0; i < (size_t)CChart::kMaxRows; ++i) keep[order[i]] = true;
        std::vector<Point> kept;
        for (size_t i = 0; i < points.size(); ++i)
            if (keep[i]) kept.push_back(points[i]);
        points.swap(kept);
    }
    m_pChart.reset(new CChart);
    m_pChart->m_strTitle.Format("%s Tetkik Sonuç Grafiği ", (subName.IsEmpty() ? name : subName).GetString());
    m_pChart->m_nRowCount = (int)points.size();
    m_pChart->m_nColumnCount = 1;
    m_pChart->m_ColumnLabels.Add("Tetkik Sonucu");
    for (size_t i = 0; i < points.size(); ++i) {
        m_pChart->m_Values[i][0] = points[i].value;
        m_pChart->m_RowLabels.Add(points[i].when.Format("%d.%m.%Y"));
    }
    // 4.
    CDllVelkor::Chart(m_pChart->Clone());
}
