#pragma once
// The quick test groups' editor: the groups, and each group's services with
// the department that performs them and the short name the picker shows.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class COperPratikTetkikGrup : public CFDialog {
public:
    enum { IDD = IDD_OPER_PRATIK_TETKIK_GRUP };
    explicit COperPratikTetkikGrup(CWnd* pParent = nullptr);

    CFListCtrl m_Gruplar;  // 1009
    CFListCtrl m_Itemler;  // 1001
    CAdoCtrl m_Ado;
    // The service and department ">..." chose, for the next "Ekle".
    int m_nHizmetId = 0;
    int m_nServisId = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGrupEkle();
    void OnGrupSil();
    void OnHizmetSec();
    void OnItemEkle();
    void OnItemSil();
    void OnOnizleme();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void LoadGroups();
    int SelectedGroupId();
};
