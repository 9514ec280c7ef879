#pragma once
// The installation's general parameters, the single row of PARAMETRELER that
// the login copies into the session: the three examination services with
// their departments, the message server, the directorate, the province, the
// health centre of the main machine and the accrual officer.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CGenelParametreler : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_GENEL_PARAMETRELER };
    explicit CGenelParametreler(CWnd* pParent = nullptr);

    // One examination kind: its service and department, with their names.
    struct Muayene {
        int KODID = 0;
        int SERVISID = 0;
        CString m_strHizmet;
        CString m_strServis;
    };
    Muayene m_Muayene, m_Dis, m_Sevk;
    CString m_strSocketServer;
    int m_nServer = -1;  // radio index: 0 "Online", 1 "Offline", -1 neither
    CString m_strMexor;
    CString m_strTahakkukMemuru;
    CString m_strTahakkukGorevi;
    CString m_strSiralamaSekli;
    int m_bBebekIzlem = 0;
    int m_bKadinIzlem = 0;
    CFComboBox m_Il;
    CFComboBox m_SaglikOcagi;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "Kaydet": the screen stays open.
    void OnOK() override;
    void OnChangeMuayene();
    void OnChangeDis();
    void OnChangeSevk();

private:
    // The service choice for a typed service field.
    void ChooseService(Muayene& kind);
    // The names into the service fields without starting a choice.
    void ShowServices();
    bool m_bShowing = false;
};

// MexorDLL's FormCagir under "GenelParametreler": the dialog's result.
BOOL FormGenelParametreler(void* arg);
