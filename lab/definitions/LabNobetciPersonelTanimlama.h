#pragma once
// The laboratory's on-duty staff: the duties that begin in one month, stepped
// month by month; a duty added for a staff member from a start to an end.
#include "controls/EditSecim.h"
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabNobetciPersonelTanimlama : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_NOBETCI_PERSONEL };
    explicit CLabNobetciPersonelTanimlama(CWnd* pParent = nullptr);

    int m_nYil = 0, m_nAy = 0;  // the month shown
    COleDateTime m_BasTarih, m_BasSaat, m_BitTarih, m_BitSaat;
    CEditPersonel m_Personel;
    CFListCtrl m_List;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Ekle", and Enter: the dialog stays open.
    void OnOK() override;
    void OnOncekiAy();
    void OnSonrakiAy();
    void OnSil();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    void LoadMonth();
};
