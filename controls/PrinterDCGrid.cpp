#include "controls/PrinterDCGrid.h"
#include "controls/PrinterDC.h"
#include "platform/system/MessageBox.h"
#include <algorithm>
#include <vector>

namespace {
const int kInteger = 3, kMoney = 6, kDateTime = 7, kText = 8;

template <class L>
void DeleteAll(L& list) {
    for (POSITION p = list.GetHeadPosition(); p;) delete list.GetNext(p);
    list.RemoveAll();
}
}  // namespace

void CGridField::Free() {
    switch (m_nType) {
    case kInteger: delete static_cast<int*>(m_pValue); break;
    case kMoney: delete static_cast<COleCurrency*>(m_pValue); break;
    case kDateTime: delete static_cast<COleDateTime*>(m_pValue); break;
    case kText: delete static_cast<CString*>(m_pValue); break;
    default: break;
    }
    m_pValue = nullptr;
}
CGridField::~CGridField() { Free(); }
CGridRow::~CGridRow() { DeleteAll(m_Fields); }

CPrinterDCGrid::~CPrinterDCGrid() {
    DeleteAll(m_Columns);
    DeleteAll(m_Rows);
    DeleteAll(m_Merged);
}

void CPrinterDCGrid::AddColumn(LPCTSTR name, int alignment, int width) {
    if (FindColumn(name) >= 0) {
        AfxMessageBox("Aynı Kolondan Zaten Eklemişsiniz");
        return;
    }
    auto* h = new CGridHeader;
    h->m_strName = name;
    h->m_nAlignment = alignment;
    h->m_nWidth = width;
    m_Columns.AddTail(h);
}

int CPrinterDCGrid::FindColumn(CString name) {
    int i = 0;
    for (POSITION p = m_Columns.GetHeadPosition(); p; ++i)
        if (m_Columns.GetNext(p)->m_strName == name) return i;
    return -1;
}

CGridRow* CPrinterDCGrid::RowAt(int row) {
    if (row < 0 || row >= (int)m_Rows.GetCount()) return nullptr;
    return m_Rows.GetAt(m_Rows.FindIndex(row));
}

int CPrinterDCGrid::AddRowWith(int type, void* value) {
    auto* row = new CGridRow;
    auto* f = new CGridField;
    f->m_nType = type;
    f->m_pValue = value;
    f->m_nColumn = 0;
    row->m_Fields.AddTail(f);
    m_Rows.AddTail(row);
    return (int)m_Rows.GetCount() - 1;
}
int CPrinterDCGrid::AddRow(int value) { return AddRowWith(kInteger, new int(value)); }
int CPrinterDCGrid::AddRow(CString value) { return AddRowWith(kText, new CString(value)); }
int CPrinterDCGrid::AddRow(COleCurrency value) { return AddRowWith(kMoney, new COleCurrency(value)); }
int CPrinterDCGrid::AddRow(COleDateTime value) { return AddRowWith(kDateTime, new COleDateTime(value)); }

void CPrinterDCGrid::Set(int row, const CString& columnName, int type, void* value) {
    CGridRow* r = RowAt(row);
    int column = FindColumn(columnName);
    CGridField probe;
    probe.m_nType = type;
    probe.m_pValue = value;
    if (!r || column < 0) return;  // the probe frees the value
    probe.m_pValue = nullptr;
    for (POSITION p = r->m_Fields.GetHeadPosition(); p;) {
        CGridField* f = r->m_Fields.GetNext(p);
        if (f->m_nColumn != column) continue;
        f->Free();
        f->m_nType = type;
        f->m_pValue = value;
        return;
    }
    auto* f = new CGridField;
    f->m_nType = type;
    f->m_pValue = value;
    f->m_nColumn = column;
    r->m_Fields.AddTail(f);
}
void CPrinterDCGrid::SetCell(int row, CString columnName, CString value) { Set(row, columnName, kText, new CString(value)); }
void CPrinterDCGrid::SetCell(int row, CString columnName, int value) { Set(row, columnName, kInteger, new int(value)); }
void CPrinterDCGrid::SetCell(int row, CString columnName, COleCurrency value) {
    Set(row, columnName, kMoney, new COleCurrency(value));
}
void CPrinterDCGrid::SetCell(int row, CString columnName, COleDateTime value) {
    Set(row, columnName, kDateTime, new COleDateTime(value));
}

void CPrinterDCGrid::Merge(int firstRow, int lastRow, int firstColumn, int lastColumn, CString text, BOOL turned) {
    auto* m = new CHucreBirlesme;
    m->m_nFirstRow = firstRow;
    m->m_nLastRow = lastRow;
    m->m_nFirstColumn = firstColumn;
    m->m_nLastColumn = lastColumn;
    m->m_strText = text;
    m->m_bTurned = turned ? 1 : 0;
    m_Merged.AddTail(m);
}
void CPrinterDCGrid::Merge(int row, int column, CString text, BOOL turned) { Merge(row, row, column, column, text, turned); }
void CPrinterDCGrid::Merge(int firstRow, int lastRow, CString firstColumnName, CString lastColumnName, CString text,
                           BOOL turned) {
    Merge(firstRow, lastRow, FindColumn(firstColumnName), FindColumn(lastColumnName), text, turned);
}
void CPrinterDCGrid::Merge(int firstRow, int lastRow, CString columnName, CString text, BOOL turned) {
    int column = FindColumn(columnName);
    Merge(firstRow, lastRow, column, column, text, turned);
}

void CPrinterDCGrid::Print(CPrinterDC* dc, int topRow, int leftColumn, int rowHeight) {
    if (!dc) return;
    // the left edge of every column, and the right edge of the last
    std::vector<int> edges{leftColumn};
    std::vector<int> alignments;
    for (POSITION p = m_Columns.GetHeadPosition(); p;) {
        CGridHeader* h = m_Columns.GetNext(p);
        edges.push_back(edges.back() + h->m_nWidth);
        alignments.push_back(h->m_nAlignment);
    }
    const int columns = (int)alignments.size();
    auto merged = [&](int i, int j) {
        for (POSITION p = m_Merged.GetHeadPosition(); p;) {
            CHucreBirlesme* m = m_Merged.GetNext(p);
            if (m->m_nFirstRow <= i && i <= m->m_nLastRow && m->m_nFirstColumn <= j && j <= m->m_nLastColumn)
                return true;
        }
        return false;
    };
    int i = 0;
    for (POSITION rp = m_Rows.GetHeadPosition(); rp; ++i) {
        CGridRow* row = m_Rows.GetNext(rp);
        float top = (float)(topRow + i * rowHeight), bottom = top + (float)rowHeight;
        for (int j = 0; j < columns; ++j) {
            CString text;
            for (POSITION fp = row->m_Fields.GetHeadPosition(); fp;) {
                CGridField* f = row->m_Fields.GetNext(fp);
                if (f->m_nColumn != j || !f->m_pValue) continue;
                switch (f->m_nType) {
                case kInteger: text.Format("%d", *static_cast<int*>(f->m_pValue)); break;
                case kDateTime: text = static_cast<COleDateTime*>(f->m_pValue)->Format("%d.%m.%Y"); break;
                case kText: text = *static_cast<CString*>(f->m_pValue); break;
                case kMoney: AfxMessageBox("Money Henüz Ayarlanmadı"); break;
                default: break;
                }
                break;
            }
            if (merged(i, j)) continue;
            float l = (float)edges[(size_t)j], r = (float)edges[(size_t)j + 1];
            switch (alignments[(size_t)j]) {
            case 1: dc->TextRightInBox(l, r, top, bottom, text, TRUE, TRUE, TRUE, TRUE); break;
            case 2: dc->TextCenterInBox(l, r, top, bottom, text, TRUE, TRUE, TRUE, TRUE); break;
            default: dc->TextLeftInBox(l, r, top, bottom, text, TRUE, TRUE, TRUE, TRUE); break;
            }
        }
    }
    if (columns == 0) return;
    for (POSITION p = m_Merged.GetHeadPosition(); p;) {
        CHucreBirlesme* m = m_Merged.GetNext(p);
        // an unknown column (-1) or one past the last is held to the grid's columns
        int first = std::clamp(m->m_nFirstColumn, 0, columns - 1), last = std::clamp(m->m_nLastColumn, 0, columns - 1);
        if (first > last) continue;
        float l = (float)edges[(size_t)first], r = (float)edges[(size_t)last + 1];
        float top = (float)(topRow + m->m_nFirstRow * rowHeight), bottom = (float)(topRow + (m->m_nLastRow + 1) * rowHeight);
        if (m->m_strText.IsEmpty()) {
            dc->DrawBox(l, r, top, bottom);
        } else if (m->m_bTurned) {
            dc->DrawBox(l, r, top, bottom);
            // turned downwards, centred across the box and between its top and bottom
            CSize e = dc->m_pDC ? dc->m_pDC->GetTextExtent(m->m_strText) : CSize();
            int centre = (int)((l + r) / 2 * dc->m_nCharWidth);
            int y0 = (int)(top * dc->m_nCharHeight), y1 = (int)(bottom * dc->m_nCharHeight);
            dc->RotateTextDown();
            dc->TextOutAt(centre + e.cy / 2, y0 + (y1 - y0 - e.cx) / 2, m->m_strText);
            dc->ResetTextRotation();
        } else {
            CStringArray lines;
            dc->WrapText((int)l, (int)r, m->m_strText, &lines);
            dc->TextLinesCenterFramed(l, r, top, bottom, &lines);
        }
    }
}
