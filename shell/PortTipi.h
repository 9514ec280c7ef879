#pragma once
// The label printer's port ("COM1", "LPT" or a Windows printer on "USB") and
// its language (PPLA or PPLB), kept in section "CSerialPort" of MexorDLL's
// profile, where the label port and the label makers read them.
#include "platform/afx/Dialog.h"
#include "resource.h"

class CPortTipi : public CDialog {
public:
    enum { IDD = IDD_PORT_TIPI };
    explicit CPortTipi(CWnd* pParent = nullptr);

    static const char kSection[];

    CString m_strYazici;  // 1267
    int m_bPPLA = 0;      // 1274
    int m_bPPLB = 0;      // 1275

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnYaziciSec();
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsChecked(int id);
};
