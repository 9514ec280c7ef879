#pragma once
// The quick test-group picker: one group at a time as check boxes made at
// run time from two hidden templates, the ticks kept in the application's
// shared item table, where the caller reads them.
//
// Caller's contract: construct with no parent and run DoModal; on IDOK every
// row of TheMexorApp().m_HizliTetkikItemTable whose column 5 is 1 is chosen
// (column 3 the service, column 2 its department), and the caller sets that
// column back to 0 for each row it takes. Any other result chooses nothing.
// Opening the picker always starts with every row's column 5 at 0.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "controls/FStatic.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CPratikTetkikGruplari : public CFDialog {
public:
    enum { IDD = IDD_PRATIK_TETKIK_GRUPLARI };
    // The shared item table's columns.
    enum { kGrupId = 0, kServisAdi = 1, kServisId = 2, kHizmetId = 3, kKisaAdi = 4, kCheckDurum = 5 };
    enum { kFirstCheckId = 20001, kFirstHeadingId = 2001, kFirstSelectedHeadingId = 10001, kMaxLineTop = 495 };

    explicit CPratikTetkikGruplari(CWnd* pParent = nullptr);
    ~CPratikTetkikGruplari() override;

    // Both shared tables, read once per process (a table marked not loaded
    // is read again).
    static void LoadTables(CAdoCtrl* query);
    // The services (HIZMET_ID) of the ticked rows, joined with commas, the
    // rows' ticks cleared as the contract asks.
    static CString TakeTickedServices();

    CFListCtrl m_Gruplar;  // 1008
    CButton m_Sablon;      // 1070, the check boxes' template
    CFStatic m_Baslik;     // 1071, the headings' template
    // Made by the builds; owned, destroyed and deleted when rebuilt and with the window.
    CTypedPtrArray<CPtrArray, CButton*> m_CheckBoxes;
    CTypedPtrArray<CPtrArray, CFStatic*> m_Headings;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTumSecilenleriGoster();
    void OnTumunuSec();
    void OnDestroy();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // Each made check box's state into column 5 of its row.
    void StoreStates();
    void DestroyControls();
    // The check boxes of the rows of that group (allTicked: of every row
    // ticked in any group), with a heading per department.
    void Build(int groupId, bool allTicked);
};
