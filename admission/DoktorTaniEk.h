#pragma once
// The notice of a notifiable disease: the doctor picks the case type among
// those the disease allows and checks the patient's phone and address.
#include "controls/FStatic.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class CDoktorTaniEk : public CDialog {
public:
    enum { IDD = IDD_DOKTOR_TANI_EK };
    explicit CDoktorTaniEk(CWnd* pParent = nullptr);

    CFStatic m_stcHastalik;    // 1065: the disease, white on red
    CString m_strAdres;        // 1019
    CString m_strTel;          // 1070
    CString m_strHastalikAdi;
    // In: the letters of the allowed case types; out: the chosen one.
    CString m_strTip;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
