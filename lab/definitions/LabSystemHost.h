#pragma once
// How one analyser is reached: a serial port with its settings or a TCP
// address and port, its log file and the computer it is attached to, and the
// one-line summary of the link the analyser console shows.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CLabSystemHost : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_LAB_SYSTEM_HOST };
    explicit CLabSystemHost(CWnd* pParent = nullptr);

    // COM_PARITY of each row of "Parity:", whose order differs from the codes.
    static const int kParityCodes[5];

    int m_nCihazId = 0;  // set by the caller
    CEdit m_edLog;
    CEdit m_edBilgisayar;
    CComboBox m_cmbPort, m_cmbBaud, m_cmbDataBit, m_cmbParity, m_cmbStopBit;
    CButton m_chkDtr, m_chkRts, m_chkXon;
    CEdit m_edIp, m_edTcpPort;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet": the screen stays open.
    void OnOK() override;
    void OnLogSec();
    void OnLinkKind();

private:
    bool Serial() const;
    void EnableGroups();
};
