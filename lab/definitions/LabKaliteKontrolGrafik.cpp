/*
 * Three lists feed one another: OnYenile loads the materials with results in the working range, a
 * chosen material loads its series with their targets and counts, and a chosen series loads its
 * results and asks for the chart. The handlers only invalidate the chart; DrawChart then reads the
 * results again with ResultsSql, the query that also fills the result list, and remakes
 * m_Bulgular. FollowMouse looks for a tip in the squares that drawing left behind, so it depends
 * on the last paint. Queries and drawing use the date members, which TakeDates copies from the
 * pickers at the start of each load.
 */
#include "LabKaliteKontrolGrafik.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {
const char kChartSameDay[] = "Kontrol Grafiği Aralığı Aynı Gün Olmamalı";
const char kChartSelectResult[] = "Satır Seçiniz";
// Bound in pixels, either side of 0, for the point coordinates that PointX and PointY return.
const int kChartMaxCoordinate = 32000;
// The one tool ID under which FollowMouse adds and deletes the tip, whichever point it belongs to.
const UINT_PTR kChartPointTool = 1;

// Limits the value while it is still a double, because converting an out-of-range double to int is
// undefined. Infinities from an extreme result end at the bound of their sign; NaN would pass
// through the comparisons unreliably, so it is taken out first and becomes 0.
int ChartClamped(double v) {
    if (std::isnan(v)) return 0;
    return (int)std::max<double>(-kChartMaxCoordinate, std::min<double>(kChartMaxCoordinate, v));
}

struct ChartSdLine {
    const char* label;
    int times;  // m + times * s
};
// Ordered from the top of the chart down: entry k - 1 is the line drawn at k * r, and its multiple
// is 4 - k. PointY and PointColor rely on the same layout, so the order and the count cannot
// change alone.
const ChartSdLine kChartSdLines[7] = {{"+SD3", 3}, {"+SD2", 2}, {"+SD1", 1}, {"Mean", 0}, {"-SD1", -1}, {"-SD2", -2}, {"-SD3", -3}};

// The target of a series: its MEAN or SD, by the test and sub-group columns of the series' query.
CString ChartSeriesTarget(const char* column, int cihazId, const char* test, const char* subGroup, const CString& lot,
                     const CString& level) {
    // test and subGroup are pasted in as SQL, a column of the outer query or the literal 0, so
    // they must never carry typed text; lot and level go through SqlText. TOP 1 keeps the subquery
    // to a single value, since a second row would make the whole statement fail. A series without
    // a target gets NULL.
    CString sql;
    sql.Format("(SELECT TOP 1 R.%s FROM LAB_CIHAZ_KALITE_KONTROL_REFERANS R (NOLOCK) WHERE R.CIHAZ_ID = %s "
               "AND R.HIZMET_ID = %s AND R.ALT_GRUP_ID = %s AND R.LOTNO = %s AND ISNULL(R.SEVIYE, '') = %s)",
               column, SqlInt(cihazId).GetString(), test, subGroup, SqlText(lot).GetString(),
               SqlText(level).GetString());
    return sql;
}
}  // namespace

BEGIN_MESSAGE_MAP(CLabKaliteKontrolGrafik, CDialog)
ON_BN_CLICKED(IDC_LKG_YENILE, OnYenile)
ON_BN_CLICKED(IDC_LKG_GRAFIGI_YENILE, OnGrafigiYenile)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LKG_MALZEME_LISTE, OnMalzemeChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LKG_SERI_LISTE, OnSeriChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LKG_SONUC_LISTE, OnSonucChanged)
ON_BN_CLICKED(IDC_LKG_DOF_KAYDET, OnDofKaydet)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabKaliteKontrolGrafik::CLabKaliteKontrolGrafik(CWnd* pParent) : CDialog(IDD, pParent) {
    // both ranges from the server's time when the screen is made
    COleDateTime now;
    GetServerDate(now);
    m_Calisma1 = m_Calisma2 = m_Grafik2 = now;
    // The chart range starts 15 days back, which WholeDays counts as 15, well above the one day
    // DrawChart needs for points.
    m_Grafik1 = now - COleDateTimeSpan(15, 0, 0, 0);
}

CLabKaliteKontrolGrafik::~CLabKaliteKontrolGrafik() { ClearBulgular(); }

// The list holds plain pointers and does not delete what they point to, so each record is taken
// off and deleted here. DrawChart calls this before it reads the results anew, the destructor for
// the last set.
void CLabKaliteKontrolGrafik::ClearBulgular() {
    while (!m_Bulgular.IsEmpty()) delete m_Bulgular.RemoveHead();
}

void CLabKaliteKontrolGrafik::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LKG_CALISMA_TARIH1, m_CalismaTarih1);
    DDX_Control(pDX, IDC_LKG_CALISMA_TARIH2, m_CalismaTarih2);
    DDX_Control(pDX, IDC_LKG_GRAFIK_TARIH1, m_GrafikTarih1);
    DDX_Control(pDX, IDC_LKG_GRAFIK_TARIH2, m_GrafikTarih2);
    DDX_Control(pDX, IDC_LKG_MALZEME_LISTE, m_Malzeme);
    DDX_Control(pDX, IDC_LKG_SERI_LISTE, m_Seri);
    DDX_Control(pDX, IDC_LKG_SONUC_LISTE, m_Sonuc);
    DDX_Control(pDX, IDC_LKG_GRAFIK, m_Grafik);
    DDX_Control(pDX, IDC_LKG_DOF, m_edDof);
}

// ---- arithmetic

double CLabKaliteKontrolGrafik::ReadNumber(CString text) {
    // The text is a copy, so trimming and the comma change leave the caller's string alone. strtod
    // reads as far as the number goes: "5,2 mg" gives 5.2, while "abc" moves the end pointer
    // nowhere and gives 0.
    text.Trim();
    text.Replace(',', '.');
    if (text.IsEmpty()) return 0;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.GetString(), &end);
    if (end == text.GetString() || std::isnan(v)) return 0;
    // a value beyond a double stays the largest one of its sign
    if (std::isinf(v)) return v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

// A date is held as a fraction of days, so a difference of exactly one day can come out a hair
// short; rounding to seconds first keeps it a day. For example 86399.8 seconds become 86400 and
// count as 1, 47 hours count as 1, and 23 hours backwards count as 0.
long CLabKaliteKontrolGrafik::WholeDays(const COleDateTime& from, const COleDateTime& to) {
    double seconds = (to - from).GetTotalSeconds();
    seconds = seconds >= 0 ? std::floor(seconds + 0.5) : -std::floor(-seconds + 0.5);
    return (long)std::trunc(seconds / 86400.0);
}

// Places a value on a scale whose top, y = 0, is the mean plus 4 SD and where one SD is r pixels.
// With m = 100, s = 5 and r = 50, M is 120 and T is 1200; a result of 110 gives 1200 - 1100 = 100,
// the +SD2 line at 2 * r, and the mean itself gives 200, or 4 * r. Higher results get smaller y. s
// is a divisor here and must be above 0.
int CLabKaliteKontrolGrafik::PointY(double v, double m, double s, int r) {
    const double M = m + 4 * s;
    // a mean of -4 SD puts the chart's top at 0: the same place without the division
    if (std::fabs(M) <= 1e-12 * (std::fabs(m) + 4 * std::fabs(s))) return ChartClamped(-std::trunc(r * v / s));
    // T is the distance in pixels from the top of the chart down to the value 0, so T * v / M is
    // how far v rises above that zero.
    const double T = std::trunc(r * M / s);
    return ChartClamped(T - std::trunc(T * v / M));
}

// Spreads the days over the plot between its two 30-pixel margins, a day's point standing at the
// end of its share. With w = 660 and D = 15 a day is 40 pixels wide: d = 0 gives 70 and d = 14
// gives 630, the right edge. A date before the range start gives a negative d and lands further
// left.
int CLabKaliteKontrolGrafik::PointX(long d, long D, int w) {
    // Keeps the division below from a zero or negative span; the left edge of the plot stands in.
    if (D < 1) return 30;
    // The product is taken in 64 bits, as a long day count times the width could overflow 32.
    const long long x = 30 + ((long long)(d + 1) * (w - 60)) / D;
    return ChartClamped((double)x);
}

// Judges by the pixel row, not by the value, so a point's colour agrees with the lines it is drawn
// between. The later, narrower test overrides the wider one. With r = 50, y = 100 gives 5, y = 60
// gives 3 and y = 40, above the +SD3 line, gives 1; the limits themselves belong to the better
// band.
int CLabKaliteKontrolGrafik::PointColor(int y, int r) {
    int color = 1;
    if (r <= y && y <= 7 * r) color = 3;
    if (2 * r <= y && y <= 6 * r) color = 5;
    return color;
}

CString CLabKaliteKontrolGrafik::TipText(const CBulgu& b) {
    CString tip;
    tip.Format("Bulgu:%s %s\nTarih:%s", b.m_strBulgu.GetString(), b.m_strBirim.GetString(),
               b.m_Tarih.Format("%d.%m.%Y :%H:%M").GetString());
    // The last line appears only for a result that has a corrective action text.
    if (!b.m_strDof.IsEmpty()) tip += "\nDÖF:" + b.m_strDof;
    return tip;
}

// ---- opening and the lists

BOOL CLabKaliteKontrolGrafik::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members to their windows;
    // everything below needs those windows.
    CDialog::OnInitDialog();
    // 1.
    SetWindowText("Levey Jennings (LJ)");
    // The pickers must hold the constructor's ranges before OnYenile runs below, because TakeDates
    // reads them back from the pickers.
    m_CalismaTarih1.SetTime(m_Calisma1);
    m_CalismaTarih2.SetTime(m_Calisma2);
    m_GrafikTarih1.SetTime(m_Grafik1);
    m_GrafikTarih2.SetTime(m_Grafik2);
    // Columns of width 0 are out of sight but carry the keys, which the handlers read back by
    // column name to build the next query.
    m_Malzeme.AddColumn("CIHAZ_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Malzeme.AddColumn("CIHAZ_ADI", "Cihaz Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_Malzeme.AddColumn("LOTNO", "Lot No", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_Malzeme.AddColumn("SEVIYE", "Seviye", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_Seri.AddColumn("CIHAZ_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Seri.AddColumn("HIZMET_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Seri.AddColumn("ALT_GRUP_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Seri.AddColumn("LOTNO", "Lot No", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_Seri.AddColumn("SEVIYE", "Seviye", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_Seri.AddColumn("TEST", "Test", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_Seri.AddColumn("MEAN", "Mean", "", LVCFMT_RIGHT, 50, VT_BSTR, 0);
    m_Seri.AddColumn("SD", "SD", "", LVCFMT_RIGHT, 50, VT_BSTR, 0);
    m_Seri.AddColumn("SAYI", "Adet", "", LVCFMT_RIGHT, 50, VT_I4, 0);
    m_Sonuc.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Sonuc.AddColumn("TARIH", "Tarih", "", LVCFMT_LEFT, 115, VT_DATE, 0);
    m_Sonuc.AddColumn("BULGU", "Bulgu", "", LVCFMT_RIGHT, 85, VT_BSTR, 0);
    m_Sonuc.AddColumn("BIRIM", "Birim", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_Sonuc.AddColumn("DOF", "Düzenleyici Önleyici Faaliyet", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
    m_Sonuc.AddColumn("DOF_TARIH", "DÖF Tarih", "", LVCFMT_LEFT, 80, VT_DATE, 0);
    m_Sonuc.AddColumn("DOF_USERNAME", "DÖF Kullanıcı", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_Sonuc.m_nDateMode = 1;
    CClientDC dc(this);
    const int perInch = dc.GetDeviceCaps(LOGPIXELSY);
    // A negative height asks for the character height without the internal leading. MulDiv turns
    // points into pixels: 14 points at 96 per inch are 19 pixels, and the 10 points of the labels
    // are 13.
    m_TitleFont.CreateFont(-MulDiv(14, perInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, TURKISH_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    m_LabelFont.CreateFont(-MulDiv(10, perInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, TURKISH_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    m_Pen.CreatePen(PS_SOLID, 1, ColorCodeToRgb(10));
    m_ToolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX);
    // Setting a maximum width is also what lets a tip have several lines; without it the line
    // breaks from TipText would not be honoured.
    m_ToolTip.SetMaxTipWidth(800);
    m_ToolTip.Activate(TRUE);
    // 2.
    OnYenile();
    ShowWindow(SW_MAXIMIZE);
    return TRUE;
}

// The drawing reads these members and not the pickers, so moving a picker leaves the chart as it
// is until the next load.
void CLabKaliteKontrolGrafik::TakeDates() {
    m_CalismaTarih1.GetTime(m_Calisma1);
    m_CalismaTarih2.GetTime(m_Calisma2);
    m_GrafikTarih1.GetTime(m_Grafik1);
    m_GrafikTarih2.GetTime(m_Grafik2);
}

void CLabKaliteKontrolGrafik::OnYenile() {
    // 1. to 3.
    TakeDates();
    // ISNULL folds a missing batch or level into an empty one, so both count as one material under
    // DISTINCT. The later queries compare in the same way, which lets an empty value from the list
    // find its rows again.
    const CString sql = "SELECT DISTINCT C.CIHAZ_ADI, K.CIHAZ_ID, LOTNO = ISNULL(K.LOTNO, ''), "
                        "SEVIYE = ISNULL(K.SEVIYE, '') FROM LAB_CIHAZ_KALITE_KONTROL K (NOLOCK) "
                        "INNER JOIN CIHAZLAR C (NOLOCK) ON C.CIHAZ_ID = K.CIHAZ_ID WHERE K.TARIH BETWEEN " +
                        SqlDayStart(m_Calisma1) + " AND " + SqlDayEnd(m_Calisma2) +
                        " ORDER BY C.CIHAZ_ADI, LOTNO, SEVIYE";
    // The series and results belong to the material chosen before, so they go before the new
    // materials come in.
    m_Seri.DeleteAllItems();
    m_Sonuc.DeleteAllItems();
    m_Malzeme.Refresh(sql, &m_Ado, TRUE);
    m_Grafik.Invalidate();
}

void CLabKaliteKontrolGrafik::OnMalzemeChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The list also notifies about focus changes and about the row losing the selection. Only the
    // step from unselected to selected loads the series, so moving from one row to another runs
    // the query once.
    if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const int row = m_Malzeme.GetSelectedItem();
    if (row < 0) return;
    // 1.
    TakeDates();
    int cihazId = 0;
    CString name, lot, level;
    m_Malzeme.GetItemValue(row, CString("CIHAZ_ID"), cihazId);
    m_Malzeme.GetItemValue(row, CString("CIHAZ_ADI"), name);
    m_Malzeme.GetItemValue(row, CString("LOTNO"), lot);
    m_Malzeme.GetItemValue(row, CString("SEVIYE"), level);
    const CString analyser = SqlInt(cihazId);
    // A condition fragment for the result table under the alias K, shared by the counting
    // subqueries of both branches; it starts with AND and must follow another condition.
    const CString inRange = " AND ISNULL(K.LOTNO, '') = " + SqlText(lot) + " AND ISNULL(K.SEVIYE, '') = " +
                            SqlText(level) + " AND K.TARIH BETWEEN " + SqlDayStart(m_Grafik1) + " AND " +
                            SqlDayEnd(m_Grafik2);
    CString sql;
    // The analyser's name picks the kind of series. This branch lists the active sub-groups, with
    // a count of 0 where there are no results; the other lists whole tests, gives them sub-group 0
    // and drops those without results.
    if (name.Find("SWELAP") >= 0) {
        // 2. the analyser's active sub-groups
        const CString mean = ChartSeriesTarget("MEAN", cihazId, "C.HIZMET_ID", "C.ALT_GRUP_ID", lot, level);
        const CString sd = ChartSeriesTarget("SD", cihazId, "C.HIZMET_ID", "C.ALT_GRUP_ID", lot, level);
        sql.Format("SELECT C.CIHAZ_ID, C.HIZMET_ID, C.ALT_GRUP_ID, LOTNO = %s, SEVIYE = %s, TEST = LA.ADI, "
                   "MEAN = %s, SD = %s, SAYI = (SELECT COUNT(*) FROM LAB_CIHAZ_KALITE_KONTROL K (NOLOCK) "
                   "WHERE K.CIHAZ_ID = %s AND K.ALT_GRUP_ID = C.ALT_GRUP_ID %s) "
                   "FROM CIHAZ_TETKIK_ALT_GRUP C (NOLOCK) INNER JOIN LAB_HASHIZ_ALTGRUP LA (NOLOCK) "
                   "ON LA.ALT_GRUP_ID = C.ALT_GRUP_ID AND LA.HIZMET_KOD_ID = C.HIZMET_ID "
                   "WHERE C.CIHAZ_ID = %s AND C.AKTIF = 'E' ORDER BY LA.SIRA, LA.ADI",
                   SqlText(lot).GetString(), SqlText(level).GetString(), mean.GetString(), sd.GetString(),
                   analyser.GetString(), inRange.GetString(), analyser.GetString());
    } else {
        // 3. the analyser's tests that have results in the chart range
        const CString mean = ChartSeriesTarget("MEAN", cihazId, "CT.HIZMET_ID", "0", lot, level);
        const CString sd = ChartSeriesTarget("SD", cihazId, "CT.HIZMET_ID", "0", lot, level);
        // The count is made in an inner query because a WHERE clause cannot refer to a column
        // alias of its own SELECT; the outer one can then filter on SAYI.
        sql.Format("SELECT * FROM (SELECT CT.CIHAZ_ID, CT.HIZMET_ID, ALT_GRUP_ID = 0, LOTNO = %s, SEVIYE = %s, "
                   "TEST = CASE WHEN ISNULL(H.KISA_ADI, '') <> '' THEN H.KISA_ADI ELSE H.ADI END, MEAN = %s, SD = %s, "
                   "SAYI = (SELECT COUNT(*) FROM LAB_CIHAZ_KALITE_KONTROL K (NOLOCK) WHERE K.CIHAZ_ID = %s "
                   "AND K.HIZMET_ID = CT.HIZMET_ID %s) "
                   "FROM CIHAZ_TETKIK CT (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = CT.HIZMET_ID "
                   "WHERE CT.CIHAZ_ID = %s) S WHERE S.SAYI > 0 ORDER BY S.TEST",
                   SqlText(lot).GetString(), SqlText(level).GetString(), mean.GetString(), sd.GetString(),
                   analyser.GetString(), inRange.GetString(), analyser.GetString());
    }
    // 4.
    m_Sonuc.DeleteAllItems();
    m_Seri.Refresh(sql, &m_Ado, TRUE);
    m_Grafik.Invalidate();
}

// Takes the whole key from the series row, so the results belong to the series even if another
// material has been selected since. The row must be a valid index. ID breaks ties between equal
// times, giving the chart's line a fixed order.
CString CLabKaliteKontrolGrafik::ResultsSql(int row) {
    int cihazId = 0, test = 0, subGroup = 0;
    CString lot, level;
    m_Seri.GetItemValue(row, CString("CIHAZ_ID"), cihazId);
    m_Seri.GetItemValue(row, CString("HIZMET_ID"), test);
    m_Seri.GetItemValue(row, CString("ALT_GRUP_ID"), subGroup);
    m_Seri.GetItemValue(row, CString("LOTNO"), lot);
    m_Seri.GetItemValue(row, CString("SEVIYE"), level);
    // one row per result, with the unit of the test's first live department
    CString sql;
    sql.Format("SELECT K.ID, K.TARIH, K.BULGU, BIRIM = (SELECT TOP 1 SH.BIRIM FROM SERVIS_HIZMET SH (NOLOCK) "
               "WHERE SH.HIZMET_ID = K.HIZMET_ID AND SH.IPTAL_FLG = 'H' ORDER BY SH.SERVIS_ID), "
               "K.DOF, K.DOF_TARIH, K.DOF_USERNAME FROM LAB_CIHAZ_KALITE_KONTROL K (NOLOCK) "
               "WHERE K.CIHAZ_ID = %s AND ISNULL(K.LOTNO, '') = %s AND ISNULL(K.SEVIYE, '') = %s AND K.HIZMET_ID = %s "
               "AND K.ALT_GRUP_ID = %s AND K.TARIH BETWEEN %s AND %s ORDER BY K.TARIH, K.ID",
               SqlInt(cihazId).GetString(), SqlText(lot).GetString(), SqlText(level).GetString(),
               SqlInt(test).GetString(), SqlInt(subGroup).GetString(), SqlDayStart(m_Grafik1).GetString(),
               SqlDayEnd(m_Grafik2).GetString());
    return sql;
}

void CLabKaliteKontrolGrafik::RequestChart() {
    // 1.
    TakeDates();
    // 2.
    const int row = m_Seri.GetSelectedItem();
    // Nothing is queried without a series; the repaint leaves just the background.
    if (row < 0) {
        m_Grafik.Invalidate();
        return;
    }
    // 3.
    m_Sonuc.Refresh(ResultsSql(row), &m_Ado, TRUE);
    CString mean, sd;
    m_Seri.GetItemValue(row, CString("MEAN"), mean);
    m_Seri.GetItemValue(row, CString("SD"), sd);
    // The message is held back where DrawChart would draw no points in any case: with either
    // target blank, or with an SD that does not read above 0.
    mean.Trim();
    sd.Trim();
    // told once for the request, not at every paint
    if (!mean.IsEmpty() && !sd.IsEmpty() && ReadNumber(sd) > 0 && WholeDays(m_Grafik1, m_Grafik2) < 1)
        AfxMessageBox(kChartSameDay);
    // The result list must be filled by now, because the drawing colours its rows.
    m_Grafik.Invalidate();
}

void CLabKaliteKontrolGrafik::OnSeriChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    const bool chosen = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
    // Passes on a newly selected row, and also the state in which no row is left selected, so that
    // the chart of a deselected series is wiped.
    if (chosen || m_Seri.GetSelectedItem() < 0) RequestChart();
}

void CLabKaliteKontrolGrafik::OnGrafigiYenile() { RequestChart(); }

void CLabKaliteKontrolGrafik::OnSonucChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Only a newly selected result replaces the text in the edit box; other changes to the list
    // leave what is being typed alone.
    if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    CString dof;
    m_Sonuc.GetItemValue(change->iItem, CString("DOF"), dof);
    m_edDof.SetWindowText(dof);
}

void CLabKaliteKontrolGrafik::OnDofKaydet() {
    // 1.
    CString text;
    m_edDof.GetWindowText(text);
    // 2.
    const int row = m_Sonuc.GetSelectedItem();
    // The text belongs to a stored result, so without a selected row there is nothing to save it
    // to. An empty text is accepted and clears the entry.
    if (row < 0) {
        AfxMessageBox(kChartSelectResult);
        return;
    }
    // 3.
    m_Sonuc.SetItemText(row, CString("DOF"), text);
    // 4. who wrote it and when
    int id = 0;
    m_Sonuc.GetItemValue(row, CString("ID"), id);
    CExecSql exec(&m_Ado);
    exec.SetValue("DOF", SqlText(text), TRUE);
    exec.SetValue("DOF_USERNAME", TheMexorApp().m_Session.UserName);
    // Given as an SQL expression, so the time comes from the server's clock and not from the
    // workstation's.
    exec.SetValue("DOF_TARIH", "GETDATE()", TRUE);
    exec.SetWhere("ID", id);
    exec.ExecuteUpdate("LAB_CIHAZ_KALITE_KONTROL");
}

// ---- the chart

void CLabKaliteKontrolGrafik::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Windows sends the drawing request of every owner-drawn control to the dialog; the control ID
    // tells whose it is. Requests not matched here go to the base class.
    if (nIDCtl == IDC_LKG_GRAFIK) return DrawChart(CDC::FromHandle(lpDrawItemStruct->hDC));
    if (nIDCtl == IDC_LKG_MALZEME_LISTE) return m_Malzeme.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LKG_SERI_LISTE) return m_Seri.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LKG_SONUC_LISTE) return m_Sonuc.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabKaliteKontrolGrafik::DrawChart(CDC* dc) {
    CRect client;
    m_Grafik.GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // 1.
    dc->FillSolidRect(0, 0, w, h, ColorCodeToRgb(11));
    // The plot leaves 30 pixels on either side, on the left for the line labels and on the right
    // for their values. PointX uses the same margins.
    dc->FillSolidRect(30, 0, w - 60, h, ColorCodeToRgb(9));
    dc->SetTextColor(RGB(255, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    // 2.
    const int series = m_Seri.GetSelectedItem();
    if (series < 0) return;
    CString meanText, sdText, test;
    m_Seri.GetItemValue(series, CString("MEAN"), meanText);
    m_Seri.GetItemValue(series, CString("SD"), sdText);
    m_Seri.GetItemValue(series, CString("TEST"), test);
    meanText.Trim();
    sdText.Trim();
    // A blank target is not the same as 0: without both texts not even the title is drawn.
    if (meanText.IsEmpty() || sdText.IsEmpty()) return;
    // 3.
    const double m = ReadNumber(meanText), s = ReadNumber(sdText);
    // Eight bands of r pixels hold seven lines, the mean at 4 * r and one SD per band. A height of
    // 400 gives r = 50 and lines from 50 to 350; the remainder of the division stays empty at the
    // bottom.
    const int r = h / 8;
    // 4.
    CFont* oldFont = dc->SelectObject(&m_TitleFont);
    CString title;
    title.Format("%s - %s Tarihleri Arasındaki %s LJ Grafiği", m_Grafik1.Format("%d.%m.%Y").GetString(),
                 m_Grafik2.Format("%d.%m.%Y").GetString(), test.GetString());
    dc->TextOut(40, 20, title);
    // an SD of 0 or below has no scale: the title only
    if (!(s > 0)) {
        // The device context was lent for this call, so each way out selects its former objects
        // again.
        dc->SelectObject(oldFont);
        return;
    }
    // 5.
    dc->SelectObject(&m_LabelFont);
    CPen* oldPen = dc->SelectObject(&m_Pen);
    // With a mean of 100 and an SD of 5 the values run from 115.00 at k = 1 through 100.00 at k =
    // 4 to 85.00 at k = 7. The texts start 6 pixels higher to sit level with their line.
    for (int k = 1; k <= 7; ++k) {
        dc->MoveTo(30, k * r);
        dc->LineTo(w - 30, k * r);
        dc->TextOut(0, k * r - 6, CString(kChartSdLines[k - 1].label));
        CString value;
        value.Format("%.2f", m + kChartSdLines[k - 1].times * s);
        dc->TextOut(w - 28, k * r - 6, value);
    }
    // 6.
    ClearBulgular();
    // The same query as the result list, so the IDs read here can be found among its rows below.
    m_Ado.SetSQL(ResultsSql(series));
    if (m_Ado.Refresh())
        for (long i = 0, n = m_Ado.RowCount(); i < n; ++i, m_Ado.MoveNext()) {
            auto* b = new CBulgu;
            m_Ado.GetValue("ID", b->m_nId);
            m_Ado.GetValue("TARIH", b->m_Tarih);
            m_Ado.GetValue("BULGU", b->m_strBulgu);
            m_Ado.GetValue("BIRIM", b->m_strBirim);
            m_Ado.GetValue("DOF", b->m_strDof);
            m_Bulgular.AddTail(b);
        }
    // 7.
    const long D = WholeDays(m_Grafik1, m_Grafik2);
    // A range of less than a day has no horizontal scale, so the title and the SD lines stand
    // without points.
    if (D < 1) {
        dc->SelectObject(oldPen);
        dc->SelectObject(oldFont);
        return;
    }
    // 8. and 9.
    std::map<int, int> rowOfId;
    // Maps each result ID to its list row once, sparing a search of the whole list for every
    // point.
    for (int row = 0; row < m_Sonuc.GetItemCount(); ++row) {
        int id = 0;
        m_Sonuc.GetItemValue(row, CString("ID"), id);
        rowOfId.emplace(id, row);
    }
    std::vector<POINT> line;
    for (POSITION pos = m_Bulgular.GetHeadPosition(); pos;) {
        CBulgu* b = m_Bulgular.GetNext(pos);
        const double v = ReadNumber(b->m_strBulgu);
        // The order matters: the square and the colour are both derived from the coordinates set
        // here.
        b->m_nY = PointY(v, m, s, r);
        b->m_nX = PointX(WholeDays(m_Grafik1, b->m_Tarih), D, w);
        // Ten pixels a side around the point; FollowMouse tests the mouse against this same
        // square.
        b->m_Rect.SetRect(b->m_nX - 5, b->m_nY - 5, b->m_nX + 5, b->m_nY + 5);
        b->m_nRenk = PointColor(b->m_nY, r);
        dc->FillSolidRect(&b->m_Rect, ColorCodeToRgb(b->m_nRenk));
        auto at = rowOfId.find(b->m_nId);
        // This runs at every paint, so a list row is touched only when its colour really changes.
        if (at != rowOfId.end() && m_Sonuc.GetItemColor(at->second) != b->m_nRenk)
            m_Sonuc.SetItemColor(at->second, b->m_nRenk);
        line.push_back(POINT{b->m_nX, b->m_nY});
    }
    // 10.
    if (line.size() > 1) dc->Polyline(line.data(), (int)line.size());
    // Restored after the line through the points, which is drawn with the same pen as the SD
    // lines.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
}

// ---- the tip and the keys

void CLabKaliteKontrolGrafik::FollowMouse(const MSG* pMsg) {
    CWnd* from = CWnd::FromHandle(pMsg->hwnd);
    if (!from || !m_ToolTip.GetSafeHwnd()) return;
    // 1.
    CPoint at((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
    // The message may come from any control and carries that window's coordinates, so the point
    // goes through the screen into the dialog's own. The casts to short keep positions left of or
    // above the window negative.
    from->ClientToScreen(&at);
    ScreenToClient(&at);
    CRect chart;
    m_Grafik.GetWindowRect(&chart);
    ScreenToClient(&chart);
    const CBulgu* hit = nullptr;
    // The search stops at the first hit: where squares overlap, the earliest result in date order
    // gives the tip.
    if (chart.PtInRect(at))
        for (POSITION pos = m_Bulgular.GetHeadPosition(); pos && !hit;) {
            const CBulgu* b = m_Bulgular.GetNext(pos);
            CRect square = b->m_Rect;
            // The stored square counts from the chart's corner. With the chart at 200, 80 in the
            // dialog, a square starting at 65, 95 is tested at 265, 175.
            square.OffsetRect(chart.left, chart.top);
            if (square.PtInRect(at)) hit = b;
        }
    // 2. a tip showing keeps its text over any point
    if (hit) {
        if (!m_bTipShown) m_strTip = TipText(*hit);
        m_ToolTip.AddTool(&m_Grafik, m_strTip, &hit->m_Rect, kChartPointTool);
        m_bTipShown = true;
        return;
    }
    // 3.
    if (m_bTipShown) {
        // Deleted once when the mouse leaves the points; the flag keeps later moves over empty
        // ground from deleting it again, and lets the next point set a new text.
        m_ToolTip.DelTool(&m_Grafik, kChartPointTool);
        m_bTipShown = false;
    }
}

BOOL CLabKaliteKontrolGrafik::PreTranslateMessage(MSG* pMsg) {
    // Runs before the relay below, so the tooltip control gets the mouse move with the tool for
    // that point already in place.
    if (pMsg->message == WM_MOUSEMOVE) FollowMouse(pMsg);
    if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(pMsg);
    // the materials are loaded again, and the key still goes to its control
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) OnYenile();
    return CDialog::PreTranslateMessage(pMsg);
}
