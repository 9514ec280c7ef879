#pragma once
// The analyser console ("ONLINECIHAZ"): one driver per active analyser,
// listed with its link state and counters; Start and Stop open and close a
// driver's link, "Tüp Gönder" hands a sample number to the analysers that
// take one, and the message list shows every driver's traffic. It receives
// the serial readers' notices and owns its drivers until its window goes.
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "platform/afx/Controls.h"
#include "platform/afx/FormView.h"
#include "resource.h"

class COnline;

class CLabOnlineCihazlari : public CFormView {
    DECLARE_DYNCREATE(CLabOnlineCihazlari)
public:
    enum { IDD = IDD_LAB_ONLINE_CIHAZLARI };
    // At most this many active analysers are examined, each with its edit.
    static const int kSlots = 20;
    static const int kReceiveEdits[kSlots];

    CLabOnlineCihazlari();

    CFListCtrl m_lstCihazlar;  // 1152
    CListCtrl m_lstMesajlar;   // 1009
    CAdoCtrl m_Ado;

    // The driver of a device-list row; null for none. The row's hidden first
    // cell keeps the driver's address in the list's 64-bit (currency) value:
    // an int cell cannot hold a pointer on 64-bit Linux.
    COnline* DriverOfRow(int row);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnStart();
    void OnStop();
    void OnTupGonder();
    void OnCik();
    LRESULT OnSerialData(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void AddDriverRow(COnline* driver);
    int SelectedRow();
};
