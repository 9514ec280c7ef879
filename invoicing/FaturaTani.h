#pragma once
// The diagnosis choice ("Tanılar"): every diagnosis of TESHISLER (TIP 0) by
// name, found as the user types a code or a name, narrowed to the names that
// hold a text, and the chosen one written into the caller's record. The
// diagnoses are read once into a table the caller keeps for the whole run,
// so later openings ask the database nothing.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "invoicing/resource.h"

class CTable;
class CTaniSec;

class CFaturaTani : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FATURA_TANI };
    // record: written on OK only; diagnoses: the run's table, filled here
    // when it is not loaded yet. Neither is owned.
    CFaturaTani(CTaniSec* record, CTable* diagnoses, CWnd* pParent = nullptr);

    CFListCtrl m_List;
    CAdoCtrl m_Ado;

    // The statement the table is loaded with.
    static const char* const kDiagnosesSql;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // "Seç", Enter and a double click: the selected row, if any.
    void OnOK() override;
    void OnChangeKodu();
    void OnChangeAdi();
    // "F1 - Ara": the names that hold the text of "Adı".
    void OnAra();
    // "F2 - Tümü"
    void OnTumu();
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void SortByName();
    CTaniSec* m_pRecord;
    CTable* m_pDiagnoses;
};
