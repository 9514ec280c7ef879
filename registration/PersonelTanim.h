#pragma once
// The common part of the personnel code-table screens (branches, duties,
// leave types, health houses, titles): the table's rows in a list that ends
// with the new-record row, the selected row's name in an edit, and a save
// that inserts for the new-record row (or no row) and updates otherwise. The
// screen stays open after saving.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CExecSql;

// One code table as its screen shows it.
struct PersonelKodTablosu {
    const char* table;
    const char* idColumn;
    const char* nameColumn;
    const char* heading;
    int width;
    const char* listSql;       // every row
    const char* rowCondition;  // appended to listSql to read one row: "%d" is the id
    int sortColumn;            // the list's order
};

class CPersonelTanim : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    CPersonelTanim(UINT nIDTemplate, const PersonelKodTablosu& table, CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CString m_strAdi;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", Enter too.
    void OnOK() override;
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    // The id of the row; 0 for the new-record row and for no row.
    int RowId(int row);
    // A screen's columns after the id and the name.
    virtual void AddMoreColumns() {}
    // A screen's edits for the selected row (row -1: emptied).
    virtual void ShowMore(int row) { (void)row; }
    // A screen's values of the save.
    virtual void SetMoreValues(CExecSql& exec) { (void)exec; }

    const PersonelKodTablosu& m_Table;
};
