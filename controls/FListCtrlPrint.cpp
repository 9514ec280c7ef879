// The report list on the page printer and in an e-mailed printout: the rows
// as the user sees them (header order, hidden columns left out, the texts
// shown), under a heading repeated on every page.
#include "controls/FListCtrl.h"
#include "controls/FListCtrlOutput.h"
#include "controls/PrinterDC.h"
#include "data/DllVelkor.h"
#include "data/GlobalHelpers.h"
#include <algorithm>
#include <vector>

namespace {
const int kPrintPoints = 8;
const int kArialKind = 6;

// One header column as printed: its index, right edge on screen, alignment.
struct PrintColumn {
    int index;
    int right;  // screen pixels
    int format;
    CString title;
};

// The shown columns with their right edges on screen and their alignment.
std::vector<PrintColumn> VisibleColumns(CFListCtrl& list) {
    std::vector<PrintColumn> out;
    CHeaderCtrl* header = list.GetHeaderCtrl();
    for (int col : FListShownColumns(list)) {
        CRect item;
        header->GetItemRect(col, &item);
        HDITEM hd;
        hd.mask = HDI_FORMAT;
        header->GetItem(col, &hd);
        out.push_back({col, item.right, hd.fmt, FListHeadingText(header, col)});
    }
    return out;
}

// The printed layout's measures, in printer units.
struct Layout {
    int cw = 1, ch = 1, k = 1;
    int inset() const { return cw / 3; }
    int rowHeight() const { return (int)(1.4 * ch); }
    int cellHeight() const { return (int)(ch * 0.4 + ch); }
    int lineHeight() const { return (int)(1.5 * ch); }
};

// The average character width of the font the rows are drawn with on screen;
// measured now for a list that was never drawn (no division by zero), and kept
// as drawing a row keeps it, so that a long printout measures it once.
int ScreenCharWidth(CFListCtrl& list) {
    if (list.m_nScreenCharWidth > 0) return list.m_nScreenCharWidth;
    CClientDC dc(&list);
    CFont* old = dc.SelectObject(reinterpret_cast<CFont*>(::GetStockObject(DEFAULT_GUI_FONT)));
    TEXTMETRIC tm;
    const int width = dc.GetTextMetrics(&tm) ? tm.tmAveCharWidth : 0;
    dc.SelectObject(old);
    if (width > 0) list.m_nScreenCharWidth = width;
    return std::max(1, width);
}

Layout Measure(CFListCtrl& list, CPrinterDC* dc) {
    Layout l;
    l.cw = std::max(1, dc->m_nCharWidth);
    l.ch = std::max(1, dc->m_nCharHeight);
    l.k = std::max(1, l.cw / ScreenCharWidth(list));
    return l;
}

void Line(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// The three lines that close a page's table: its bottom, its left and its right.
void CloseTable(CDC* dc, const Layout& l, const RECT& band, int right, int y) {
    Line(dc, l.cw, y, right, y);
    Line(dc, l.cw, band.bottom, l.cw, y);
    Line(dc, right, band.bottom, right, y);
}

UINT CellFormat(int headerFormat) {
    const UINT base = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if ((headerFormat & HDF_JUSTIFYMASK) == HDF_RIGHT) return base | DT_RIGHT;
    if ((headerFormat & HDF_JUSTIFYMASK) == HDF_CENTER) return base | DT_CENTER;
    return base | DT_LEFT;
}

int PrintHeading(CFListCtrl* list, CPrinterDC* dc, RECT* bandOut) {
    CDC* pdc = dc ? dc->m_pDC : nullptr;
    if (!pdc) return -1;
    const Layout l = Measure(*list, dc);
    const UINT titleFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // 1.
    CRect title(l.cw, 2 * l.ch, dc->m_nPageWidth, 3 * l.ch);
    dc->SetBold();
    pdc->DrawText(CDllVelkor::GetGlobalValue("HASTANE_ADI"), &title, titleFormat);
    // 2.
    if (list->m_PrintHeadings.IsEmpty()) {
        if (!list->m_strPrintTitle1.IsEmpty()) list->m_PrintHeadings.Add(list->m_strPrintTitle1);
        if (!list->m_strPrintTitle2.IsEmpty()) list->m_PrintHeadings.Add(list->m_strPrintTitle2);
    }
    // 3.
    int y = title.bottom;
    for (int i = 0; i < (int)list->m_PrintHeadings.GetSize(); ++i) {
        CRect line(l.cw, y, dc->m_nPageWidth, y + l.lineHeight());
        pdc->DrawText(list->m_PrintHeadings[i], &line, titleFormat);
        y = line.bottom;
    }
    dc->SetNormal();
    // 4.
    const std::vector<PrintColumn> columns = VisibleColumns(*list);
    const int lastRight = columns.empty() ? l.cw : columns.back().right * l.k;
    CRect band(l.cw, y, std::min(dc->m_nPageWidth, lastRight), y + l.lineHeight());
    // the band's fill leaves its colour as the text background: texts stay transparent from here
    pdc->SetBkMode(TRANSPARENT);
    pdc->FillSolidRect(&band, ColorCodeToRgb(11));
    // 5.
    int last = -1, left = l.cw;
    for (size_t i = 0; i < columns.size(); ++i) {
        const PrintColumn& c = columns[i];
        const bool cut = c.right * l.k > dc->m_nPageWidth;
        CRect cell(left, band.top, std::min(dc->m_nPageWidth, c.right * l.k), band.bottom);
        CRect text = cell;
        text.left += l.inset();
        pdc->DrawText(c.title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pdc->DrawEdge(&cell, EDGE_SUNKEN, BF_BOTTOM | BF_RIGHT);
        if (i == 0) Line(pdc, cell.left, cell.top, cell.left, cell.bottom);
        Line(pdc, cell.left, cell.top, cell.right, cell.top);
        Line(pdc, cell.left, cell.bottom, cell.right, cell.bottom);
        Line(pdc, cell.right, cell.top, cell.right, cell.bottom);
        last = c.index;
        left = cell.right;
        if (cut) break;
    }
    // 6.
    if (bandOut) *bandOut = band;
    return last;
}

// The rows under the heading, page after page; `bottomMargin` is where a page
// ends before its printable height.
void PrintRows(CFListCtrl* list, CPrinterDC* dc, CFont* font, int bottomMargin) {
    dc->StartPage();
    dc->SelectFont(font);
    RECT band;
    PrintHeading(list, dc, &band);
    const Layout l = Measure(*list, dc);
    const std::vector<PrintColumn> columns = VisibleColumns(*list);
    const int rows = list->GetItemCount();
    int y = band.bottom, right = l.cw;
    for (int row = 0; row < rows; ++row) {
        CDC* pdc = dc->m_pDC;
        int left = l.cw;
        // the columns this page prints: up to the first one the page width cuts
        size_t count = 0;
        while (count < columns.size() && (count == 0 || columns[count - 1].right * l.k <= dc->m_nPageWidth)) ++count;
        const bool roomBelow = row < rows - 1 && dc->m_nPageHeight > y + l.rowHeight();
        for (size_t i = 0; i < count; ++i) {
            const PrintColumn& c = columns[i];
            CRect cell(left, y, std::min(dc->m_nPageWidth, c.right * l.k), y + l.cellHeight());
            CRect text = cell;
            const UINT format = CellFormat(c.format);
            if (format & DT_RIGHT) text.right -= l.inset();
            else if (!(format & DT_CENTER)) text.left += l.inset();
            pdc->DrawText(list->CListCtrl::GetItemText(row, c.index), &text, format);
            const bool lastColumn = i + 1 == count;
            if (roomBelow) pdc->DrawEdge(&cell, EDGE_SUNKEN, lastColumn ? BF_BOTTOM : (BF_BOTTOM | BF_RIGHT));
            else if (!lastColumn) pdc->DrawEdge(&cell, EDGE_SUNKEN, BF_RIGHT);
            left = cell.right;
        }
        right = left;
        y += l.rowHeight();
        if (y >= dc->m_nPageHeight - bottomMargin && row < rows - 1) {
            CloseTable(pdc, l, band, right, y);
            dc->EndPage();
            dc->StartPage();
            dc->SelectFont(font);
            PrintHeading(list, dc, &band);
            y = band.bottom;
        }
    }
    CloseTable(dc->m_pDC, l, band, right, y);
    dc->EndPage();
}

void PrintList(CFListCtrl* list) {
    // 1.
    if (list->GetItemCount() == 0) {
        AfxMessageBox("Yazdırılacak Satır Yok");
        return;
    }
    // 2. the context deletes itself when its document ends
    auto* dc = new CPrinterDC;
    dc->m_bPreview = 0;
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    // 3.
    if (list->m_PrintHeadings.IsEmpty()) {
        CString line;
        line.Format("Tarih       : %s", CDllVelkor::GetCurrentDateTime().Format("%d.%m.%Y %H:%M").GetString());
        list->m_PrintHeadings.Add(line);
        line.Format("Kullanıcı : %s", CDllVelkor::GetUsername().GetString());
        list->m_PrintHeadings.Add(line);
    }
    // 4.-7.
    dc->m_bFooter = 1;
    PrintRows(list, dc, dc->CreateFont(kPrintPoints, kArialKind), 48);  // the context owns its fonts
    dc->EndDoc();
}

void EmailList(CFListCtrl* list) {
    if (list->GetItemCount() == 0) return;
    auto* dc = new CPrinterDC;
    dc->m_bPreview = 0;
    dc->m_bEmail = 1;
    dc->m_bLandscape = list->m_bPrintLandscape;
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    PrintRows(list, dc, dc->CreateFont(kPrintPoints, kArialKind), 0);
    // saves the pages and opens the e-mail form with them
    dc->EndDoc();
}
}  // namespace

FListOutputs DefaultFListOutputs() {
    FListOutputs outputs;
    outputs.print = PrintList;
    outputs.sendByEmail = EmailList;
    outputs.sendToWord = FListSendToWord;
    outputs.printPageHeading = PrintHeading;
    return outputs;
}
