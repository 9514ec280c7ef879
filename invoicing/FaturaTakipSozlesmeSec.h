#pragma once
// "Sözleşme Seç": one of the customer names handed in, from a sorted
// drop-down list; after OK the chosen name.
#include "invoicing/resource.h"
#include "platform/afx/Dialog.h"
#include <vector>

class CFaturaTakipSozlesmeSec : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FATURA_TAKIP_SOZLESME_SEC };
    explicit CFaturaTakipSozlesmeSec(CWnd* pParent = nullptr);

    std::vector<CString> m_Names;  // in
    CString m_strChosen;           // out

protected:
    BOOL OnInitDialog() override;
    // "Seç"
    void OnOK() override;
};
