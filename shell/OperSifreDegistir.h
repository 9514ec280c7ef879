#pragma once
// The password change of a user name (any, not only the logged-in user's):
// the current password must open one of the name's rows, and the new one
// goes into every row of the name, in every unit.
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "resource.h"

class COperSifreDegistir : public CDialog {
public:
    enum { IDD = IDD_OPER_SIFRE_DEGISTIR };
    explicit COperSifreDegistir(CWnd* pParent = nullptr);

    CString m_strKullaniciAdi;  // 1149
    CString m_strSifre;         // 1150
    CString m_strYeniSifre;     // 1151
    CString m_strYeniSifre2;    // 1152
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Whether the typed current password opens a row of the typed name.
    BOOL CurrentPasswordOpens();
};
