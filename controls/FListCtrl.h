#pragma once
// The report list of every screen: an owner-drawn report view whose columns
// are typed and whose cells keep a typed value beside the text shown. It
// fills itself from a query or an in-memory table; the result columns RENK
// (row colour code) and KIRMIZICIZGI (red strike-through) steer the rows.
//
// The model (values, markers, rows) is in FListCtrl.cpp, drawing and bands in
// FListCtrlDraw.cpp, sorting, keys, mouse, menu and editors in
// FListCtrlInteraction.cpp, row and cell attributes in FListCtrlAttributes.cpp,
// fills in FListCtrlFill.cpp and the outputs in FListCtrlOutput.cpp.
#include "controls/FMenu.h"
#include "controls/FStatic.h"
#include "platform/afx/Controls.h"
#include "platform/base/Currency.h"
#include "platform/base/DateTime.h"
#include "platform/base/Variant.h"
#include "platform/gdi/Gdi.h"
#include <cstdint>
#include <memory>

class CAdoCtrl;
class CTable;
class CEditPara;
class CDateTimeEdit;
class CFComboBox;
class CFListCtrl;

// Column and cell types are VARIANT type numbers: VT_NULL, VT_I2, VT_I4, VT_R4,
// VT_R8, VT_CY, VT_DATE, VT_BSTR and VT_ARRAY | VT_UI1 for a picture.

// Sent, not posted, to the list's parent.
#define WM_FLIST_COMMAND (WM_USER + 4)      // wParam the command id, lParam the list: an owner's menu item
#define WM_FLIST_CELLCHANGED (WM_USER + 5)  // wParam row, lParam column: second of the pair
#define WM_FLIST_CHANGED (WM_USER + 6)      // wParam the list, lParam 0: first of the pair

// The picture of one cell: TRUE to draw *image of *list in it; *align 0
// centred, -1 at the cell's left edge, 1 at its right edge.
typedef BOOL (*FListCellImageProc)(int row, int column, CImageList** list, int* image, int* align, CWnd* parent);
// Called when the context menu opens; items it adds come back to the parent
// as WM_FLIST_COMMAND. parent is the list's parent window.
typedef void (*FListMenuProc)(CFMenu* menu, CWnd* parent);

// A colour-legend entry: what a row colour means.
class CRenkItem : public CObject {
public:
    CRenkItem() {}
    CRenkItem(int color, CString meaning) : m_nColor(color), m_strMeaning(meaning) {}
    int m_nColor = 0;
    CString m_strMeaning;
};

class CFListCtrl : public CListCtrl {
    DECLARE_MESSAGE_MAP()
public:
    // A cell record: attributes, and the cell's typed value.
    class CSubItem : public CObject {
    public:
        CSubItem() {}
        virtual ~CSubItem();
        CString m_strIdColumn;
        CString m_strToolTip;
        int m_nColumn = 0;
        int m_nEdge = 0;         // 0: the list's edges
        int m_nBkColor = 0;      // 0: none
        int m_nTextColor = -1;   // -1: none
        int m_nEditable = -1;    // -1: the row's flag
        int m_nType = 0;         // type of the stored value; 0: the column's
        int m_nTag = 0;
        int m_bChanged = 0;
        int m_bBold = 0;
        void* m_pValue = nullptr;  // allocated by type; see FListCtrl.cpp
        int m_nValueSize = 0;      // bytes of a picture cell
        int m_bCheckVisible = 1;
    };

    // A row record, the row's item data.
    class CItem : public CObject {
    public:
        CItem() {}
        virtual ~CItem();
        // A list has one record per row: they come from a pool of records.
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size);
        int m_bTotals = 0;
        int m_nHeight = 0;
        int m_bNewRecord = 0;
        int m_bChanged = 0;
        CString m_strIdColumn;
        int m_nColor = 0;
        int m_nRedLine = 0;
        int m_bEditable = 1;
        int m_bBold = 0;
        // The row's cells. Their values live in the list's cell store under
        // the row's slot; a cell gets a CSubItem record (owned by the store)
        // only when it gets an attribute or GetSubItem asks for it.
        class CCells {
            friend class CFListCtrl;
            unsigned m_nSlot = ~0u;
        };
        CCells m_SubItems;
    };

    // An editor registration: row -1 is every row.
    class CSubControl : public CObject {
    public:
        int m_nRow = -1;
        int m_nColumn = 0;
        CString m_strType;
        CString m_strParam;
    };

    // A heading band over a run of columns.
    class CBaslikCtrl : public CObject {
    public:
        CBaslikCtrl() {}
        virtual ~CBaslikCtrl() {}
        CFStatic m_Static;
        RECT m_rect{0, 0, 0, 0};  // in the parent's client coordinates, before horizontal scrolling
        int m_nFirstCol = 0;
        int m_nLastCol = 0;
    };

    CFListCtrl();
    ~CFListCtrl() override;

    // --- columns
    int AddColumn(int nCol, CString field, CString heading, int format, int width, int type, int kind, int color);
    int AddColumn(CString field, CString heading, CString ignored, int format, int width, int type, int kind);
    int InsertColumn(int nCol, CString heading, int format, int width, int type);
    void CreateColumnsFromRecordset(CAdoCtrl* query);
    int FindColumn(CString field);
    int GetLastColumnIndex();
    int GetColumnType(int col, int row);
    BOOL IsCheckColumn(int col);
    void ResetColumns();

    // --- rows: cell 0's value and text
    int InsertItem(int row, int value);
    int InsertItem(int row, short value);
    int InsertItem(int row, float value);
    int InsertItem(int row, double value);
    int InsertItem(int row, COleCurrency value);
    int InsertItem(int row, COleDateTime value);
    int InsertItem(int row, const char* value);
    int InsertItem(int row, CString value);
    int InsertItem(int row, VARIANT value);

    // --- cell values with their text
    void SetItemText(int row, int col, int value);
    void SetItemText(int row, int col, short value);
    void SetItemText(int row, int col, float value);
    void SetItemText(int row, int col, double value);
    void SetItemText(int row, int col, COleCurrency value);
    void SetItemText(int row, int col, COleDateTime value);
    void SetItemText(int row, int col, const char* value);
    void SetItemText(int row, int col, CString value);
    void SetItemText(int row, int col, VARIANT value);
    void SetItemText(int row, CString field, CString value);
    void SetItemText(int row, CString field, short value);
    void SetItemText(int row, CString field, int value);  // "RENK" also colours the row
    void SetItemText(int row, CString field, float value);
    void SetItemText(int row, CString field, double value);
    void SetItemText(int row, CString field, const char* value);
    void SetItemText(int row, CString field, COleCurrency value);
    void SetItemText(int row, CString field, COleDateTime value);

    // --- cell values without display
    void SetCellValue(int row, int col, short value);
    void SetCellValue(int row, int col, int value);
    void SetCellValue(int row, int col, float value);
    void SetCellValue(int row, int col, double value);
    void SetCellValue(int row, int col, const char* value);
    void SetCellValue(int row, int col, CString value);
    void SetCellValue(int row, int col, COleCurrency value);
    void SetCellValue(int row, int col, COleDateTime value);
    void SetCellImage(int row, int col, VARIANT value);
    // The cell record, made (with the row record) when missing; null for a
    // row or column that does not exist.
    CSubItem* GetSubItem(int row, int col);
    // The row record, made for a row that has values; null when the row has neither.
    CItem* GetRowItem(int row);

    // --- reading values
    int GetItemValue(int row, int col, int& value);
    void GetItemValue(int row, int col, float& value);
    void GetItemValue(int row, int col, double& value);
    void GetItemValue(int row, int col, CString& value);
    void GetItemValue(int row, int col, COleCurrency& value);
    void GetItemValue(int row, int col, COleDateTime& value);
    void GetItemValue(int row, int col, CEditPara* edit);
    int GetItemValue(int row, CString field, int& value);
    void GetItemValue(int row, CString field, float& value);
    void GetItemValue(int row, CString field, double& value);
    void GetItemValue(int row, CString field, CString& value);
    void GetItemValue(int row, CString field, COleCurrency& value);
    void GetItemValue(int row, CString field, COleDateTime& value);
    void GetItemValue(int row, CString field, CEditPara* edit);
    void GetItemValue(int row, CString field, CDateTimeEdit* edit);
    void GetItemValue(int row, CString field, CFComboBox* combo);

    // --- deleting
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    // --- drawing and bands
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    // A row whose owner leaves the drawing to the list (a screen that does not
    // forward it, a drop-down on a plain window) is drawn all the same.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { OnDrawItem(GetDlgCtrlID(), lpDrawItemStruct); }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void SetColorsForCode(CDC* pDC, int bkCode, int textCode);
    void AddBand(int firstCol, int lastCol, CString caption);
    void AddBand(CString firstField, CString lastField, CString caption);
    void LayoutBands();
    void DestroyBands();
    void ShowAll(int nCmdShow);

    // --- sorting and finding
    void SortColumn(int col, int direction, BOOL bHighlight);
    void SortAndFind(int col, CString text);
    int HitTestColumn(int x);
    int GetClickedColumn(NMITEMACTIVATE* notice);

    // --- editors
    void AddSubControl(int col, CString type, CString param);
    void AddSubControl(CString field, CString type, CString param);
    void AddSubControl(int row, int col, CString type, CString param);
    void AddSubControl(int row, CString field, CString type, CString param);
    void OpenEditor(int row, int col);
    BOOL HasEditor(int row, int col, CString type);
    CString GetEditorType(int col);
    BOOL HasRichEditor();
    void RemoveSubControls();
    // The registration of a cell: the first whose row is -1 or the cell's
    // and whose column is the cell's; null when none.
    CSubControl* FindSubControl(int row, int col);

    // --- other interaction
    int GetSelectedItem();
    void StartRedrawTimer();

    // --- row attributes
    void SetItemColor(int row, int color);
    void EnableItem(int row);
    CItem* DisableItem(int row);
    void SetItemBold(int row, int col);
    void SetItemHeight(int row, int value);
    void SetItemIdColumn(int row, CString name);
    void SetItemChanged(int row, int col, int flag);
    CItem* ClearItemChanged(int row);
    int IsItemChanged(int row);
    int GetItemColor(int row);

    // --- cell attributes
    void SetCellColor(int row, int col, int bkColor);
    void SetCellColors(int row, int col, int bkColor, int textColor);
    void SetCellEdge(int row, int col, int edges);
    void SetCellTag(int row, int col, int tag);
    int SetCellTag(int row, CString field, int tag);
    void EnableCell(int row, int col);
    void DisableCell(int row, int col);
    void SetCheckVisible(int row, int col, int show);
    void SetCellIdColumn(int row, int col, CString name);
    void SetCellToolTip(int row, int col, CString text);
    int GetCellBkColor(int row, int col);
    int GetCellTextColor(int row, int col);
    int GetCellEdge(int row, int col);
    int GetCellTag(int row, int col);
    int GetCellTag(int row, CString field);
    int IsCellEditable(int row, int col);
    int IsCellBold(int row, int col);
    int IsCellChanged(int row, int col);
    int IsCheckVisible(int row, int col);
    CString GetIdColumnName(int row, int col);
    BOOL HasTotalsRow();

    // --- summary rows and legend
    void AddSummaryRow(BOOL bTotals, BOOL bAtTop);
    void RecalcTotals(BOOL bSumIntegers);
    void AddColorLegend(int color, CString meaning);

    // --- list settings
    void SetGridLines(int edges);
    void SetRowSpacing(int pixels);
    void SetFontSize(int points);
    void SetBkImage(CString file);

    // --- filling
    void SetSql(CString sql, CAdoCtrl* query);
    BOOL Refresh(CString sql, CAdoCtrl* query, BOOL bClear, int nItem = -1, int nFirst = 0);
    BOOL Refresh();
    void AppendQuery(CString extra);
    BOOL RefreshItem(int row, CString extra);
    BOOL Refresh(CString sql, CAdoCtrl* query, CString ignored);
    BOOL RefreshFromXml(CString file, CAdoCtrl* query);
    void Refresh(CTable* table, CString column, CString text, BOOL bClear);
    void Refresh(CTable* table, CString column, int value, BOOL bClear);
    void FilterRows(CTable* table, CString column, CString text, BOOL bContains);

    // --- outputs
    void Print();
    void SendByEmail();
    void SendToExcel();
    void SendToWord();
    void CopyToClipboard();
    int PrintPageHeading(class CPrinterDC* dc, RECT* band);

    // --- message handlers
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    void OnDrawChildItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHeaderEndTrack(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMenuCommand(UINT nID);
    // The list control asks for the shown text of a cell whose text the list
    // makes again from its value (LVN_GETDISPINFO, reflected).
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);

    // --- members, set directly by screens where said
    CWnd* m_pEditor = nullptr;                  // the open in-cell editor
    FListCellImageProc m_pfnCellImage = nullptr;
    FListMenuProc m_pfnMenu = nullptr;
    CString m_strPrintTitle1, m_strPrintTitle2;
    CFMenu m_Menu;
    CFont* m_pFont = nullptr;   // owned
    CFont* m_pFont2 = nullptr;  // owned
    int m_nRowSpacing = 0;
    int m_bPrintLandscape = 0;
    int m_bShowSelection = 1;
    int m_bCheckEdit = 0;
    int m_nClickRow = -1, m_nClickCol = -1;
    CString m_strBkImage;
    int m_nTipCol = -1, m_nTipRow = -1;
    CToolTipCtrl* m_pToolTip = nullptr;  // owned
    CTypedPtrList<CPtrList, CBaslikCtrl*> m_Bands;          // owned
    CTypedPtrList<CPtrList, CSubControl*> m_SubControls;    // owned
    CDWordArray ColonTips;          // value type of each column
    CDWordArray m_CheckColumns;     // indexes of the check-box columns
    CDWordArray m_ColumnKinds;
    CDWordArray m_ColumnColors;     // background colour code per column, 0 none
    CDWordArray m_MultiLineColumns; // indexes of the multi-line text columns
    int m_nSortDir = 1;
    int m_nEdgeFlags = 12;          // right and bottom
    int m_nScreenCharWidth = 0, m_nScreenCharHeight = 0;
    CString m_strSql;
    CStringArray m_PrintHeadings;
    CStringArray m_FieldNames;
    CAdoCtrl* m_pAdo = nullptr;     // not owned
    CTypedPtrList<CPtrList, CRenkItem*> m_Legend;  // owned
    int m_nSortColumn = -1;
    CDWordArray m_AltRowColors;
    int m_nDateMode = 0;
    int m_bHeaderSort = 1;

private:
    // --- the cell store (FListCtrl.cpp), for the list's own parts
    // A cell's stored value read in place, without making its record: sorting,
    // totals and drawing read every cell. pText (nTextLength bytes, not
    // terminated) and pBytes stay valid until the cell or its row changes.
    struct CCellValue {
        int nType = 0;  // stored type; 0 when the cell has no value
        int nInt = 0;
        double dValue = 0;  // VT_R4 and VT_R8
        COleCurrency cyValue;
        COleDateTime dtValue;
        const char* pText = "";
        int nTextLength = 0;
        const BYTE* pBytes = nullptr;
        int nBytes = 0;
    };
    // The value of a row's cell by the row's slot in the cell store (~0u: none).
    BOOL PeekCell(unsigned slot, int col, CCellValue& out) const;
    // A row's slot: the list control's item data is 0 for a row without
    // values, a record, or (most rows of a fill) the slot itself, tagged in
    // the low bit: a row gets its record only when something asks for it.
    unsigned RowSlot(int row) const;
    static unsigned SlotOfData(DWORD_PTR data) {
        if (!data) return ~0u;
        if (data & 1) return (unsigned)(data >> 1);
        return reinterpret_cast<const CItem*>(data)->m_SubItems.m_nSlot;
    }
    unsigned MakeRowSlot(int row);
    // The cell's record when it has one; never makes one.
    CSubItem* FindSubItem(int row, int col);
    // The cell's record when the cell has a record or a value (a record is made
    // for the value); null for a cell with neither.
    CSubItem* ExistingSubItem(int row, int col);
    // The row record, made and attached when the row has none; null for a row
    // that does not exist.
    CItem* MakeRowItem(int row);
    void FreeRowData(DWORD_PTR data);
    void CloseEditor();
    // --- sorting (FListCtrlInteraction.cpp)
    void SortRows(int col, BOOL bKeepLastRow);
    // The list control's comparison while SortRows runs: two rows by their item data.
    static int CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    struct CCellStore;
    struct CStoredValue;
    void StoreValue(int row, int col, const CStoredValue& value);
    int InsertRow(int row, const CString& text, const CStoredValue& value);
    void SetCell(int row, int col, const CString& text, const CStoredValue& value);
    // A value whose shown text the list makes again, in `form`, whenever the
    // list control asks: the text is kept once, as the value (FListCtrl.cpp).
    int InsertShown(int row, const CStoredValue& value, uint8_t form);
    void SetShown(int row, int col, const CStoredValue& value, uint8_t form);
    CString ShownText(unsigned slot, int col) const;
    static CString FormatShown(uint8_t form, const CCellValue& value);
    // The list control keeps the cell's shown text from now on.
    void KeepShownText(int row, int col);
    uint8_t RealForm(int col) const;
    BOOL ReadValue(int row, int col, CCellValue& out);
    BOOL IsColumnIndex(int col) const { return col >= 0 && col < (int)ColonTips.GetSize(); }
    CString FormatReal(double value, int col) const;
    CString FormatDate(const COleDateTime& value) const;
    std::unique_ptr<CCellStore> m_pStore;
};
