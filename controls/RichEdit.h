#pragma once
// The rich-text editor window of the outside library Mornal, placed over a
// control of a dialog; RTF goes in and out by the window's messages.
#include "platform/afx/RichEditCtrl.h"

// The window's user-data word, where Mornal keeps the control's address.
#ifndef GWLP_USERDATA
#define GWLP_USERDATA (-21)
#endif

// Messages Mornal's window answers: wParam is a CString*.
#define WM_MORNAL_SETRTF (WM_USER + 1)
#define WM_MORNAL_GETRTF (WM_USER + 2)

class CRichEdit : public CObject {
public:
    CRichEdit() {}
    ~CRichEdit() override {}

    // Mornal's window as a hidden child of parent, over parent's control controlId.
    void Attach(CWnd* parent, int controlId);
    void Show();
    void Hide();
    // The control inside the window (its user data); null without a window.
    CRichEditCtrl* GetRichEditCtrl();
    void SetRtf(CString* rtf);
    void GetRtf(CString& out);
    BOOL IsEmpty();
    // The window destroyed and its object deleted.
    void Destroy();

    CWnd* m_pWnd = nullptr;
    CString m_str;
};
