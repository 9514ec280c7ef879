#pragma once
// The kinds of laboratory error by the phase they arise in, pre-analytic,
// analytic and post-analytic: three lists, each with its new-record row,
// name and buttons. Kinds are deleted by a flag, never removed.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabHataAnalizTanimlama : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_HATA_ANALIZ_TANIMLAMA };
    explicit CLabHataAnalizTanimlama(CWnd* pParent = nullptr);

    // One phase's list, name edit and buttons.
    struct Phase {
        const char* code;  // ANALIZ
        int list, name, save, remove;
    };
    static const Phase kPhases[3];

    CFListCtrl m_Lists[3];
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCommandRange(UINT nID);
    void OnSelectionChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void Load(int phase);
    void Save(int phase);
    void Delete(int phase);
};
