#pragma once
// The one-line text entry: the caller's question is the caption, the answer
// comes back without the blanks at its ends and is never empty.
#include "controls/FDialog.h"
#include "resource.h"

class CAciklamaDlg : public CFDialog {
public:
    enum { IDD = IDD_ACIKLAMA };
    explicit CAciklamaDlg(CWnd* pParent = nullptr);

    CString m_strAciklama;
    CString m_strCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
