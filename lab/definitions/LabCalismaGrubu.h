#pragma once
// The laboratory's working groups (benches), each with its responsible
// staff member; the tubes belong to them.
#include "controls/EditSecim.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabCalismaGrubu : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_CALISMA_GRUBU };
    explicit CLabCalismaGrubu(CWnd* pParent = nullptr);

    CFListCtrl m_List;
    // The staff choice: MexorDLL's "PersonelSec" (the selection screen
    // "PERSONEL" chooses nothing).
    CEditPersonel m_edPersonel;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet", and Enter: the screen stays open.
    void OnOK() override;
    void OnSil();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
