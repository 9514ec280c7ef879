#pragma once
// A laboratory result form still to come: it takes the sample, the list it
// was opened from and the print-on-open flag as its opener sets them, and
// names its class, so its opener goes on as after the form had closed.
#include "controls/PendingScreenDlg.h"

class CFListCtrl;

class CPendingResultForm : public CPendingScreenDlg {
public:
    CPendingResultForm(LPCTSTR caption, LPCTSTR className, CWnd* pParent);

    // The sample.
    int ORNEK_ID = 0;
    CString BIRIM_KOD;
    CFListCtrl* m_pOrnekList = nullptr;  // the opener's sample list, or none
    int m_bYazdir = 0;                   // print the result page on opening, then close
};
