#pragma once
// A screen of a library that this version does not have yet: a dialog that
// names it and has only "Kapat", so its caller goes on as after a cancelled
// screen.
#include "platform/afx/Dialog.h"
#include "controls/resource.h"

class CPendingScreenDlg : public CDialog {
public:
    enum { IDD = IDD_PENDING_SCREEN };
    explicit CPendingScreenDlg(LPCTSTR screenName, CWnd* pParent = nullptr);

    // The text the dialog shows for the screen.
    static CString TextFor(LPCTSTR screenName);

    CString m_strScreen;

protected:
    BOOL OnInitDialog() override;
};
