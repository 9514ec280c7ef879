#pragma once
// A screen of a library that this version does not have yet: a dialog that
// names it and has only "Kapat", so its caller goes on as after a cancelled
// screen.
#include "platform/afx/Dialog.h"
#include "controls/resource.h"

class CPendingScreenDlg : public CDialog {
public:
    enum { IDD = IDD_PENDING_SCREEN };
    // className: the class the screen will be, named beside its caption.
    explicit CPendingScreenDlg(LPCTSTR screenName, CWnd* pParent = nullptr, LPCTSTR className = nullptr);

    // The text the dialog shows for the screen.
    static CString TextFor(LPCTSTR screenName, LPCTSTR className = nullptr);

    CString m_strScreen;
    CString m_strClass;

protected:
    BOOL OnInitDialog() override;
};
