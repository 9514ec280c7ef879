#pragma once
// The e-mail form: the message a printout prepared, with its page files
// attached. "Gönder" checks the entries (no mail leaves the system); closing
// the form deletes the attached files.
#include "controls/FDialog.h"
#include "controls/FListCtrl.h"
#include "resource.h"

class CEmail;
class CVelkorDllApp;

class CEmailGonderme : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_EMAIL_GONDERME };
    explicit CEmailGonderme(CEmail* pEmail, CWnd* pParent = nullptr);

    CFListCtrl m_List;        // the attached files
    CString m_strGonderen;    // edit 9220
    CString m_strKime;        // edit 9221
    CString m_strKonu;        // edit 9222
    CString m_strMesaj;       // edit 9223
    CEmail* m_pEmail;         // the caller's record
    CVelkorDllApp* m_pApp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
};
