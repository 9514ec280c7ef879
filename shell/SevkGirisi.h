#pragma once
// The referral number of a file, typed by the accrual screen's user: OK only
// with a number above 0, which the caller then splits into file and unit.
#include "platform/afx/Dialog.h"
#include "resource.h"

class CSevkGirisi : public CDialog {
public:
    enum { IDD = IDD_SEVK_GIRISI };
    explicit CSevkGirisi(CWnd* pParent = nullptr);

    int m_nSevkNo = 0;  // 1003; above 0 after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
