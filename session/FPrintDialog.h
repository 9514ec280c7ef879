#pragma once
// The print-choice dialog of the printouts: the printer, the copies, and
// whether the pages go to the on-screen preview instead. The same source is
// built into MexorDLL with MEXOR_PRINTDIALOG_MEXORDLL: the context keeps its
// copy count there.
#include "platform/afx/PrintDialog.h"
#include "resource.h"

class CFPrintDialog : public CPrintDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_FPRINT_DIALOG };
    explicit CFPrintDialog(BOOL bPrintSetupOnly,
                           DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS |
                                           PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                           CWnd* pParentWnd = nullptr);

    int m_bPreview = 0;  // "Ön İzlemeye Al" ended the dialog

protected:
    BOOL OnInitDialog() override;
    void OnSelchangePrinter();
    void OnOnizlemeyeAl();
};
