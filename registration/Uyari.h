#pragma once
// MexorDLL's own warning window: the text in white bold letters on red, the
// buttons locked for the first second. VelkorDll has the coloured kind.
#include "platform/afx/Dialog.h"
#include "controls/FStatic.h"
#include "controls/WarningLock.h"
#include "resource.h"

class CUyari : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_UYARI };
    explicit CUyari(CWnd* pParent = nullptr);

    CFStatic m_Text;
    CString m_strUyari;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnTamam();

private:
    CWarningLock m_Lock;
};

// MexorDLL's FormCagir under "Uyari": the message text in; TRUE on "Tamam".
BOOL FormUyari(void* arg);
