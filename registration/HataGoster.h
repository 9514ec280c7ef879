#pragma once
// MexorDLL's error window: the message and the detail as given, in system
// colours, and one button "Çık". While the library's show-errors switch is 0
// it only keeps the two texts as the last error and closes unseen.
#include "platform/afx/Dialog.h"
#include "resource.h"

class CHataGoster : public CDialog {
public:
    enum { IDD = IDD_HATA_GOSTER };
    CHataGoster(CString message, CString detail, CWnd* pParent = nullptr);

    CString m_strDetay;
    CString m_strMesaj;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
