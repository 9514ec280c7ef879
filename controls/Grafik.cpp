/*
 * Draws a grouped bar graph at fixed coordinates and can reduce a graph to its totals. DrawGrafik
 * goes over the series twice: first for the largest value and the point count, which fix the scale
 * and the group width, then to draw bars, labels and legend. A summary is an ordinary graph with
 * one series, so the same routine draws it.
 */
#include "controls/Grafik.h"
#include "controls/PrinterDC.h"
#include "data/GlobalHelpers.h"
#include "platform/gdi/Gdi.h"
#include <algorithm>
#include <memory>

namespace {
const int kSeriesColors[] = {1, 3, 8, 5, 6, 2, 12, 4, 7, 10};
const int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
const int kLeft = 100, kRight = 800, kTop = 60, kBase = 410, kPlotHeight = 350;
const COLORREF kBackground = RGB(196, 196, 128);

// The stored DWORD is read as signed: 0xFFFFFFFF counts as -1.
int Value(const CSeri& s, int p) { return (int)s.m_Values[p]; }

void Centred(CDC* dc, const CString& text, CRect box) { dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE); }

CString Number(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}
}  // namespace

// The table ascends, so the last step that fits is the largest. For max 47, 47 / 6 is 7 and the
// step is 5.
int GrafikStep(int max) {
    int step = 1;
    for (int s : kSteps)
        if (s <= max / 6) step = s;
    return step;
}

void DrawGrafik(CDC* dc, CGrafik* graph, const RECT& client) {
    // 1.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    // 2. and 3.
    if (!graph) return;
    int points = 0, max = 0, series = 0;
    for (POSITION p = graph->m_Series.GetHeadPosition(); p; ++series) {
        CSeri* s = graph->m_Series.GetNext(p);
        points = std::max(points, (int)s->m_Values.GetSize());
        for (int i = 0; i < s->m_Values.GetSize(); ++i) max = std::max(max, Value(*s, i));
    }
    // Also keeps zero out of the divisions by points and series below, and returns before a font
    // is selected that would need restoring.
    if (series == 0 || points == 0) return;
    // 4.
    std::unique_ptr<CFont> font(CreateKindFont(dc, 10, 6));
    CFont* oldFont = dc->SelectObject(font.get());
    // 5.
    const int step = GrafikStep(max);
    // The next multiple above max, so the highest bar stays under the top line and top is at least
    // 1. Max 47 with step 5 gives 50; max 50 gives 55.
    const int top = (max / step + 1) * step;
    // 6.
    dc->FillSolidRect(&client, kBackground);
    dc->FillSolidRect(CRect(kLeft, kTop, kRight, kBase), kBackground);
    // 7.
    const CSize title = dc->GetTextExtent(graph->m_strTitle);
    dc->TextOut(kLeft + (kRight - kLeft - title.cx) / 2, 20, graph->m_strTitle);
    // 8.
    dc->MoveTo(95, kBase);
    dc->LineTo(kRight, kBase);
    dc->MoveTo(kLeft, kBase);
    dc->LineTo(kLeft, kTop);
    // 9.
    for (int g = 1;; ++g) {
        // Multiplied before dividing to keep the precision. With step 5 and top 50 the first line
        // is at 410 - 35 = 375 and the tenth at 60; the eleventh, at 25, ends the loop.
        const int y = kBase - g * step * kPlotHeight / top;
        if (y < kTop) break;
        dc->MoveTo(95, y);
        dc->LineTo(kRight, y);
        CRect label(70, y - 10, kLeft - 2, y + 10);
        dc->DrawText(Number(g * step), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (g == 1) {
            CRect zero(70, 400, kLeft - 2, 420);
            dc->DrawText(Number(0), &zero, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // 10.
    const int width = (kRight - kLeft) / points;
    // Sets the margin on both sides of a group as a fraction of its width. Five points in two
    // series give width 140, margin 140 / 5 = 28 and bars of (140 - 56) / 2 = 42, so the first
    // group's bars span 128-170 and 170-212.
    const int divisor = points == 1 || series == 1 ? 3 : series == 2 ? 5 : series == 3 ? 7 : 10;
    // 11.
    int s = 0;
    for (POSITION pos = graph->m_Series.GetHeadPosition(); pos; ++s) {
        CSeri* seri = graph->m_Series.GetNext(pos);
        // Colours repeat from the eleventh series on.
        const COLORREF color = ColorCodeToRgb(kSeriesColors[s % 10]);
        const int count = (int)seri->m_Values.GetSize();
        for (int p = 0; p < count; ++p) {
            const int left = kLeft + p * width, right = left + width;
            // 1. and 2.
            const int margin = width / divisor;
            const int bar = (width - 2 * margin) / series;
            const int barLeft = left + margin + s * bar, barRight = barLeft + bar;
            int barTop = kBase - Value(*seri, p) * kPlotHeight / top;
            // Zero, negative and very small values still get a bar 3 units high.
            if (barTop >= kBase) barTop = 407;
            dc->FillSolidRect(CRect(barLeft, barTop, barRight, kBase), color);
            // 3.
            if (p < count - 1) {
                dc->MoveTo(right, kBase);
                dc->LineTo(right, 415);
            }
            // 4.
            Centred(dc, Number(Value(*seri, p)), CRect(barLeft - 10, barTop - 20, barRight + 10, barTop));
            // 5.
            if (series == 1 && p < seri->m_PointLabels.GetSize()) {
                // Up to seven points a group is at least 100 wide and its label is written level;
                // from eight on it is 87 or less and the label is turned.
                if (points <= 7) {
                    Centred(dc, seri->m_PointLabels[p], CRect(left, kBase, right, 440));
                } else {
                    LOGFONT lf;
                    dc->GetCurrentFont()->GetLogFont(&lf);
                    // In tenths of a degree counter-clockwise: 270 degrees makes the text run
                    // downwards. Its height then extends to the left of the start point, hence
                    // barRight as x.
                    lf.lfEscapement = lf.lfOrientation = 2700;
                    CFont turned;
                    turned.CreateFontIndirect(&lf);
                    CFont* previous = dc->SelectObject(&turned);
                    dc->TextOut(barRight, 420, seri->m_PointLabels[p]);
                    // The turned font must be out of the context before it is destroyed at the end
                    // of this block.
                    dc->SelectObject(previous);
                }
            }
        }
        // 6.
        if (s < graph->m_GroupLabels.GetSize())
            Centred(dc, graph->m_GroupLabels[s], CRect(kLeft + s * width, 420, kLeft + s * width + width, 470));
        const int y = 60 + 30 * s;
        dc->FillSolidRect(CRect(810, y, 850, y + 25), color);
        CRect name(860, y, 1150, y + 25);
        dc->DrawText(seri->m_strName, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // Has to happen before the unique_ptr deletes the graph's font on return.
    dc->SelectObject(oldFont);
}

// Series names become point labels, which DrawGrafik prints under the bars because the summary has
// a single series. An empty series gives a bar for 0.
CGrafik* SummarizeGrafik(const CGrafik& graph) {
    auto* totals = new CSeri;
    totals->m_strName = graph.m_strSummarySeriesName;
    for (POSITION p = graph.m_Series.GetHeadPosition(); p;) {
        CSeri* s = graph.m_Series.GetNext(p);
        DWORD sum = 0;  // 32 bits, as the values are
        // Unsigned wrap-around still adds signed values correctly: 0xFFFFFFFF + 3 gives 2, as -1 +
        // 3 does.
        for (int i = 0; i < s->m_Values.GetSize(); ++i) sum += s->m_Values[i];
        totals->m_Values.Add(sum);
        totals->m_PointLabels.Add(s->m_strName);
    }
    auto* summary = new CGrafik;
    summary->m_strTitle = graph.m_strSummaryTitle;
    // From here the summary owns the totals and deletes them in its destructor.
    summary->m_Series.AddTail(totals);
    return summary;
}
