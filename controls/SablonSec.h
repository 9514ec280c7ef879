#pragma once
// Text templates of the logged-in user, per template type (table
// SABLON_ACIKLAMA): saved under a name the user types, chosen again through
// VelkorDll's template list.
#include "platform/base/AfxBase.h"

class CAdoCtrl;

class CSablonSec : public CObject {
public:
    // Such an object can only choose templates.
    CSablonSec() {}
    // The query object is not owned; templates are saved on its connection.
    explicit CSablonSec(CAdoCtrl* pAdo) : m_pAdo(pAdo) {}
    virtual ~CSablonSec() {}

    // Asks for the template's name ("Aciklama"); nothing is saved when the
    // user cancels. A failed insert is reported by the statement builder.
    void SaveTemplate(LPCTSTR type, LPCTSTR text);
    // The chosen template's text into out and TRUE; FALSE with out untouched.
    BOOL SelectTemplate(LPCTSTR type, CString* out);

    CAdoCtrl* m_pAdo = nullptr;
};
