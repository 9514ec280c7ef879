#pragma once
// The bacteria groups of microbiology, with the microorganisms of each and
// the antibiotics its panel tests; a page of the laboratory parameters.
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "controls/FTabPageDlg.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabParamBakteriGrup : public CFTabPageDlg {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_PARAM_BAKTERI_GRUP };
    CLabParamBakteriGrup();

    CFListCtrl m_Gruplar;
    CFListCtrl m_Mikroorganizmalar;
    CFListCtrl m_Antibiyotikler;
    CFComboBox m_cmbAntibiyotik;
    // The dialog's connection, once the page is open.
    CAdoCtrl* m_pAdo = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnGrupKaydet();
    void OnGrupSil();
    void OnMikroKaydet();
    void OnMikroSil();
    void OnAntibiyotikEkle();
    void OnAntibiyotikSil();
    void OnAntibiyotikTanim();
    void OnGrupChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMikroChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    CAdoCtrl m_OwnAdo;  // outside the dialog
    // The selected row's id in that column; -1 without a selected row.
    static int SelectedId(CFListCtrl& list, const char* column, int* row = nullptr);
    void LoadGroups();
    void LoadMicroorganisms(int group);
    void LoadAntibiotics(int group);
    // The antibiotics not yet in the group's panel, read anew.
    void FillChoice(int group);
    int Count(const CString& sql);
};
