#pragma once
// Dialogs built from templates (resource scripts), modal and modeless, and
// the data exchange between a dialog's members and its controls.
#include "platform/afx/Controls.h"
#include "platform/afx/DialogTemplate.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    // The control the exchange is about; a missing control fails the exchange.
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }
    // Ends the exchange: the last control gets the focus, UpdateData returns FALSE.
    [[noreturn]] void Fail();
};

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct CUserException {};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modal: -1 when the template cannot be found or the dialog not built.
    virtual INT_PTR DoModal();
    BOOL InitModalIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    // Modeless (and child dialogs such as tab pages, WS_CHILD in the template).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    // Dialog units to pixels with this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;

    // What the dialog was built from (for the test host and tools).
    UINT GetTemplateId() const;
    const DialogTemplate* GetTemplate() const { return m_pTemplate; }
    bool IsModalRunning() const { return m_loop != nullptr && !m_ended; }
    int GetModalResult() const { return m_nModalResult; }

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    // The dialog's keyboard: Enter presses the default button, Escape cancels.
    BOOL IsDialogMessage(MSG* pMsg);

private:
    const DialogTemplate* FindTemplate() const;
    bool Build(const DialogTemplate* t, CWnd* parent, bool modal);
    const DialogTemplate* m_pTemplate = nullptr;
    const DialogTemplate* m_pIndirect = nullptr;
    CString m_strTemplateName;
    int m_nModalResult = -1;
    bool m_ended = false;
    void* m_loop = nullptr;
    int m_baseX = 6, m_baseY = 13;
};

// The extended dialog of newer screens: the same here.
class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
    CDialogEx() = default;
};

void AfxEnableControlContainer(void* = nullptr);
