#include "controls/FChartStatic.h"
#include "controls/PrinterDC.h"
#include "data/GlobalHelpers.h"
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
const int kStrip = 30;         // the labels' strip, device pixels
const int kBottomGap = 7;      // the value area stops this far above the bottom
const int kMaxPoints = 1000;   // the polyline's limit
const double kHalfSecond = 0.5 / 86400.0;

// The pens: logical width and colour code.
struct PenStyle {
    int width;
    int code;
};
const PenStyle kPens[5] = {{10, 5}, {10, 1}, {10, 3}, {1000, 10}, {10, 10}};

// The control's own anisotropic mapping: logical x from 0 at the strip's
// edge to the width units at the right, logical y from 0 at the bottom up to
// the height units. Texts keep their upright glyphs, as the window system's do.
struct Mapping {
    int width, height;  // client
    int xUnits, yUnits;
    int X(int lx) const { return kStrip + (int)((long long)lx * (width - kStrip) / xUnits); }
    int Y(int ly) const { return height - (int)((long long)ly * (height - kBottomGap) / yUnits); }
    // A logical length along x, and along y, in device pixels (at least 1).
    int LengthX(int l) const { return std::max(1, (int)((long long)l * (width - kStrip) / xUnits)); }
    int LengthY(int l) const { return (int)((long long)l * (height - kBottomGap) / yUnits); }
};
}  // namespace

BEGIN_MESSAGE_MAP(CFChartStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CFChartStatic::CFChartStatic() : m_Start(2010, 10, 1, 0, 0, 0), m_End(2010, 10, 2, 0, 0, 0) {
    CPen* pens[5] = {&m_Pen1, &m_Pen2, &m_Pen3, &m_Pen4, &m_Pen5};
    for (int i = 0; i < 5; ++i) pens[i]->CreatePen(PS_SOLID, kPens[i].width, ColorCodeToRgb(kPens[i].code));
    UpdateHours();
}

CFChartStatic::~CFChartStatic() { RemoveAllValues(); }

void CFChartStatic::UpdateHours() {
    double days = (DATE)m_End - (DATE)m_Start;
    days += days < 0 ? -kHalfSecond : kHalfSecond;
    m_dHours = (int)(days * 24);
    m_nWidthUnits = (int)m_dHours * 75;
}

void CFChartStatic::AddValue(int hour, double value, CString label) {
    const double low = atof(m_strBandLow), high = atof(m_strBandHigh);
    const double middle = (low + high) / 2, half = high - middle;
    auto* v = new CValue;
    v->x = m_dHours != 0 ? (int)(m_nWidthUnits * hour / m_dHours) : 0;
    const double span = (m_nRowsBelow + m_nRowsAbove) * half;
    v->y = span != 0 ? (int)((value - (middle - m_nRowsBelow * half)) * m_nHeightUnits / span) : 0;
    v->label = label;
    m_Values.AddTail(v);
}

void CFChartStatic::RemoveAllValues() {
    while (!m_Values.IsEmpty()) delete m_Values.RemoveHead();
}

void CFChartStatic::OnPaint() {
    CPaintDC dc(this);
    UpdateHours();
    CRect client;
    GetClientRect(&client);
    // 1.
    dc.FillSolidRect(CRect(kStrip, 0, client.right, client.bottom), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(0, 0, kStrip, client.bottom), RGB(0, 100, 255));
    // 2.
    dc.SetBkMode(TRANSPARENT);
    std::unique_ptr<CFont> title(CreateKindFont(&dc, 9, 6));
    LOGFONT lf;
    title->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&bold);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(40, 10, m_strTitle);
    if (m_nWidthUnits <= 0 || m_nHeightUnits <= 0 || client.Height() <= kBottomGap) {
        dc.SelectObject(oldFont);
        return;
    }
    // 3.
    const Mapping map{client.Width(), client.Height(), m_nWidthUnits, m_nHeightUnits};
    // 4. the labels' font of 80 "points", its height in the chart's logical units
    std::unique_ptr<CFont> labelKind(CreateKindFont(&dc, 80, 6));
    labelKind->GetLogFont(&lf);
    lf.lfHeight = -std::max(1, map.LengthY(std::abs(lf.lfHeight)));
    CFont labels;
    labels.CreateFontIndirect(&lf);
    dc.SelectObject(&labels);
    dc.SetTextColor(RGB(255, 255, 255));
    const UINT oldAlign = dc.SetTextAlign(TA_RIGHT | TA_TOP);
    // 5. and 6.
    const int rows = m_nRowsBelow + m_nRowsAbove;
    const int step = rows > 0 ? m_nHeightUnits / rows : 0;
    const double low = atof(m_strBandLow), high = atof(m_strBandHigh);
    const double middle = (low + high) / 2, half = high - middle;
    CPen* oldPen = nullptr;
    for (int i = 1; i < rows; ++i) {
        const int distance = std::abs(i - m_nRowsBelow);
        const PenStyle& style = kPens[distance <= 1 ? 0 : distance == 2 ? 2 : 1];
        CPen pen(PS_SOLID, map.LengthX(style.width), ColorCodeToRgb(style.code));
        CPen* previous = dc.SelectObject(&pen);
        if (!oldPen) oldPen = previous;
        dc.MoveTo(map.X(0), map.Y(i * step));
        dc.LineTo(map.X(m_nWidthUnits), map.Y(i * step));
        dc.SelectObject(previous);
        CString text;
        text.Format("%.1f", middle + (i - m_nRowsBelow) * half);
        if (text.Find(".0") >= 0) text = text.Left(text.GetLength() - 2);
        dc.TextOut(map.X(-50), map.Y(i * step + 80), text);
    }
    dc.SetTextAlign(oldAlign);
    // 7.
    const int seriesWidth = (m_nHeightUnits / (client.Height() - kBottomGap)) * 2;
    CPen series(PS_SOLID, map.LengthX(seriesWidth), RGB(0, 0, 0));
    CPen* previous = dc.SelectObject(&series);
    std::vector<POINT> points;
    for (POSITION p = m_Values.GetHeadPosition(); p && (int)points.size() < kMaxPoints;) {
        CValue* v = m_Values.GetNext(p);
        points.push_back({map.X(v->x), map.Y(v->y)});
    }
    if (!points.empty()) dc.Polyline(points.data(), (int)points.size());
    dc.SelectObject(previous);
    dc.SelectObject(oldFont);
}
