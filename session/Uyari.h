#pragma once
// The warning: one text in large white letters on a red, blue or green
// ground, which the user must acknowledge. For its first second neither
// button works, so a key pressed in haste does not dismiss it unread.
#include "controls/FDialog.h"
#include "controls/FStatic.h"
#include "controls/WarningLock.h"
#include "resource.h"

class CUyari : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_UYARI };
    explicit CUyari(CWnd* pParent = nullptr);

    CFStatic m_Text;
    CString m_strUyari;
    int m_bMavi = 0;
    int m_bYesil = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnOkudum();

private:
    CWarningLock m_Lock;
};
