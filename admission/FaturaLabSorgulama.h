#pragma once
// The invoiced-laboratory query: the laboratory invoices of the directorate's
// laboratory to doctors in a period, per health centre and doctor, with the
// ELISA share; read only.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CFaturaLabSorgulama : public CDialogEx {
public:
    enum { IDD = IDD_FATURA_LAB_SORGULAMA };
    explicit CFaturaLabSorgulama(CWnd* pParent = nullptr);

    CAdoCtrl m_Ado;
    COleDateTime m_Tarih1;  // 1110
    COleDateTime m_Tarih2;  // 1111
    CFListCtrl m_List;      // 1008: its columns come from the query

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // "Göster"
    void OnOK() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
