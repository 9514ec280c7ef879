#pragma once
// The one base of the system's dialogs.
#include "platform/afx/Dialog.h"

class CFDialog : public CDialogEx {
public:
    CFDialog() {}
    explicit CFDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialogEx(nIDTemplate, pParentWnd) {}
    explicit CFDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) : CDialogEx(lpszTemplateName, pParentWnd) {}
};
