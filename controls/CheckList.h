#pragma once
// The argument of VelkorDll's multiple-choice form "CheckList": the statement
// whose rows are offered (columns ID, SECIM as the check, ACIKLAMA as the
// text) and the ids of the rows the user checked.
#include "platform/base/AfxBase.h"

class CCheckList : public CObject {
public:
    CCheckList() {}
    virtual ~CCheckList() {}

    // Opens the form with this object; TRUE when it ended with OK, the checked
    // ids then appended to m_Ids.
    BOOL Show();

    CString m_strSql;
    CDWordArray m_Ids;
};
