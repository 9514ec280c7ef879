#pragma once
// A table built in memory (named columns, rows of typed cells, merged areas)
// and printed onto a page of a printing context as bordered cells. No page
// break: the caller places the grid so that it fits.
#include "platform/base/AfxBase.h"

class CPrinterDC;

class CGridHeader : public CObject {
public:
    ~CGridHeader() override {}
    CString m_strName;    // unique within the grid
    int m_nWidth = 0;     // character columns of the printing context
    int m_nAlignment = 0; // 0 left, 1 right, 2 centred
};

class CGridField : public CObject {
public:
    ~CGridField() override;
    void* m_pValue = nullptr;  // owned: an int, COleCurrency, COleDateTime or CString by m_nType
    int m_nType = 0;           // 3 integer, 6 money, 7 date-time, 8 text
    int m_nColumn = 0;         // the position of its column in the grid
    void Free();
};

class CGridRow : public CObject {
public:
    ~CGridRow() override;
    CTypedPtrList<CPtrList, CGridField*> m_Fields;  // in the order they were set
};

// A merged area, rows and columns by index, inclusive.
class CHucreBirlesme : public CObject {
public:
    ~CHucreBirlesme() override {}
    int m_nFirstRow = 0, m_nLastRow = 0, m_nFirstColumn = 0, m_nLastColumn = 0;
    CString m_strText;
    int m_bTurned = 0;
};

class CPrinterDCGrid : public CObject {
public:
    CPrinterDCGrid() {}
    ~CPrinterDCGrid() override;
    CPrinterDCGrid(const CPrinterDCGrid&) = delete;
    CPrinterDCGrid& operator=(const CPrinterDCGrid&) = delete;

    CTypedPtrList<CPtrList, CGridHeader*> m_Columns;
    CTypedPtrList<CPtrList, CGridRow*> m_Rows;
    CTypedPtrList<CPtrList, CHucreBirlesme*> m_Merged;

    // A second column of the same name: "Aynı Kolondan Zaten Eklemişsiniz", nothing added.
    void AddColumn(LPCTSTR name, int alignment, int width);
    // -1 when none (exact, case-sensitive).
    int FindColumn(CString name);
    // A new row with the value in column 0; its index.
    int AddRow(int value);
    int AddRow(CString value);
    int AddRow(COleCurrency value);
    int AddRow(COleDateTime value);
    // An unknown row or column changes nothing.
    void SetCell(int row, CString columnName, CString value);
    void SetCell(int row, CString columnName, int value);
    void SetCell(int row, CString columnName, COleCurrency value);
    void SetCell(int row, CString columnName, COleDateTime value);
    void Merge(int firstRow, int lastRow, int firstColumn, int lastColumn, CString text, BOOL turned);
    void Merge(int row, int column, CString text, BOOL turned);
    void Merge(int firstRow, int lastRow, CString firstColumnName, CString lastColumnName, CString text, BOOL turned);
    void Merge(int firstRow, int lastRow, CString columnName, CString text, BOOL turned);
    // Top-left corner at (leftColumn, topRow) of the context's cells; every row rowHeight rows high.
    void Print(CPrinterDC* dc, int topRow, int leftColumn, int rowHeight);

private:
    CGridRow* RowAt(int row);
    int AddRowWith(int type, void* value);
    void Set(int row, const CString& columnName, int type, void* value);
};
