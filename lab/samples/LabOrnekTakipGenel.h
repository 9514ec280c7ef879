#pragma once
// The general result entry and approval of one patient file, still to come:
// it takes the file, the list it was opened from, the tube filter and the
// mode as its caller sets them and names itself with them, so its caller goes
// on as after the dialog had closed (in the mode "YAZDIR" it prints the
// file's results and closes).
#include "controls/PendingScreenDlg.h"

class CFListCtrl;

class CLabOrnekTakipGenel : public CPendingScreenDlg {
public:
    explicit CLabOrnekTakipGenel(CWnd* pParent = nullptr);

    // The file.
    int FORM_ID = 0;
    CString BIRIM_KOD;
    CFListCtrl* m_pOrnekList = nullptr;  // the caller's list, or none
    CString m_strTupFiltre;              // empty: every tube
    CString m_strMod;                    // empty, or "YAZDIR"
    int m_nTupId = 0;                    // 0 every tube, a TUP_ID, -1 awaiting approval
    BOOL m_bReadOnly = FALSE;            // views the results only

protected:
    BOOL OnInitDialog() override;
};
