#pragma once
// The e-mail form's record: what VelkorDll's "EMAIL" form shows (sender,
// recipient, subject, message and the attached files) and keeps while it runs.
#include "platform/base/AfxBase.h"

class CEmail : public CObject {
public:
    CEmail() {}
    ~CEmail() override {}

    CString m_strGonderen;  // "Gönderen"
    CString m_strKime;      // "Kime"
    CString m_strKonu;      // "Konu"
    CString m_strMesaj;     // "Mesaj"
    // Full paths of the files to attach, as the system writes them.
    CStringList m_Dosyalar;
    int m_nFlag = 0;

    // Opens VelkorDll's form "EMAIL" on this record; TRUE when it ends with OK.
    BOOL Show();
};
