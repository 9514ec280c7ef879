#pragma once
// The laboratory error notifications of a period, pending, resolved or both;
// a chosen one opens in the analysis form.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/FormView.h"
#include "resource.h"

class CLabHataBildirimView : public CFormView {
    DECLARE_DYNCREATE(CLabHataBildirimView)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_HATA_BILDIRIM };
    CLabHataBildirimView();

    COleDateTime m_TarihBas, m_TarihBit;
    int m_bBeklemede = 0, m_bSonuclandi = 0;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnGoster();
    void OnDetay();
    void OnKapat();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);

private:
    BOOL m_bFirstSize = TRUE;
};
