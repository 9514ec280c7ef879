#pragma once
// The list pick: what MexorDLL's form "ListeSecimDlg" reads (the list's kind,
// an id, a caption and an extra filter) and the id it writes back on OK. One
// definition for MexorDLL, ZEZA and the main program.
#include "platform/base/AfxBase.h"

class CListeSecim : public CObject {
public:
    CListeSecim() {}
    ~CListeSecim() override {}

    int m_nKind = 0;  // which list, and so its columns
    int m_nId = 0;
    CString m_strCaption;
    int m_nChosenId = 0;  // out
    CString m_strFilter;  // extra filter text of the list's query

    // Opens "ListeSecimDlg" on this record; TRUE on OK, the chosen id filled.
    BOOL Select();
};
