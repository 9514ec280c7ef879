#pragma once
// The combo box of every screen. Items carry an id as item data, or a code
// kept beside their text in m_Codes/m_Texts (matched by text, since a sorted
// combo reorders its items). Statement fills go through g_SqlLists, one
// cached result per statement text for the whole deliverable.
#include "platform/afx/Controls.h"
#include "data/Table.h"
#include <memory>
#include <vector>

class CAdoCtrl;

// One cache entry: the statement exactly as the caller passed it and its rows.
class CSqlList : public CObject {
public:
    CString m_strSql;
    CTable m_Table;
};

// The cache, searched in order and appended to; its entries live until the
// process ends.
class CSqlLists : public CTypedPtrArray<CPtrArray, CSqlList*> {
public:
    ~CSqlLists() override;
};
extern CSqlLists g_SqlLists;

class CFComboBox : public CComboBox {
public:
    CFComboBox();
    ~CFComboBox() override;

    // Filling; each but AddItem empties the combo and its arrays first.
    void FillFromSql(CAdoCtrl* ado, CString sql, BOOL reload = FALSE);
    void FillFromSqlCoded(CAdoCtrl* ado, CString sql, BOOL reload = FALSE);
    void FillLookupSet(CAdoCtrl* ado, CString key);
    void FillHealthCentres(CAdoCtrl* ado, CString unitCode);
    void FillReportKinds();
    void AddItem(CString code, CString text);
    void FillStockIssue(CAdoCtrl* ado);
    void FillStockGroup(CAdoCtrl* ado);
    void FillStockAll(CAdoCtrl* ado);
    void FillMovementTypes(CAdoCtrl* ado, CString direction);
    // Empties the combo and both arrays; the items' text objects go with them.
    virtual void ClearAll();
    void ResetContent();
    int DeleteString(UINT nIndex);

    // Reading and selecting; n < 0 stands for the current selection.
    int GetItemId(int n = -1);
    int GetSelectedId(int n = -1);
    CString GetSelectedCode(int n = -1);
    CString GetSelectedText();
    CString GetCurrentText();
    CString GetSelectedDataText();
    CString GetItemDataList();
    void SelectById(int id);
    void SelectByCode(CString code);
    void SelectByCode(int code);
    int SelectByText(CString text);
    // Whether every code is made of the digits 0-9 only (and is not empty).
    BOOL CodesAreDigits() const;

    int m_bMultiCheck = 0;
    CStringArray m_Codes;
    CStringArray m_Texts;

protected:
    void PreSubclassWindow() override;
    // Adds an item whose data is a text object the combo owns.
    int AddTextDataItem(const CString& text, const CString& dataText);
    // The text object an item's data points at; null for an id.
    const CString* DataText(int n) const;

private:
    void FillCached(CAdoCtrl* ado, const CString& sql, BOOL reload, bool coded);
    void FreeDataText(int n);
    std::vector<std::unique_ptr<CString>> m_DataTexts;
};
