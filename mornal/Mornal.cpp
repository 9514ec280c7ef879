// Mornal, the outside rich-text library, as far as the system uses it: a
// window holding the system's rich edit control, with the control's address
// in the window's user data and RTF in and out on WM_USER + 1 and + 2, and a
// form table with no forms.
#include "controls/MyRichEditCtrl.h"
#include "controls/RichEdit.h"
#include "platform/afx/WinApp.h"
#include <memory>

namespace {
// The rich-text window: the control fills it.
class CMornalRichWnd : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    void OnSize(UINT, int cx, int cy) {
        if (m_edit.m_hWnd) m_edit.MoveWindow(0, 0, cx, cy);
    }
    LRESULT OnSetRtf(WPARAM wParam, LPARAM) {
        if (wParam) m_edit.SetRtf(*(CString*)wParam);
        return 0;
    }
    LRESULT OnGetRtf(WPARAM wParam, LPARAM) {
        if (wParam) *(CString*)wParam = m_edit.GetRtf();
        return 0;
    }
    CMyRichEditCtrl m_edit;
};

BEGIN_MESSAGE_MAP(CMornalRichWnd, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_MORNAL_SETRTF, OnSetRtf)
    ON_MESSAGE(WM_MORNAL_GETRTF, OnGetRtf)
END_MESSAGE_MAP()

// Windows are made as children of a hidden window of the library's own until
// their user gives them a parent.
CWnd* Parking() {
    static std::unique_ptr<CWnd> parking;
    if (!parking || !parking->m_hWnd) {
        parking = std::make_unique<CWnd>();
        parking->CreateEx(0, "AfxWnd", "Mornal", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }
    return parking.get();
}
}  // namespace

MEXOR_EXPORT void GetRichEditWnd(CWnd** wnd) {
    AFX_EXPORT_STATE();
    if (!wnd) return;
    auto w = std::make_unique<CMornalRichWnd>();
    CRect r(0, 0, 100, 100);
    if (!w->CreateEx(0, "AfxWnd", "", WS_CHILD, r, Parking(), 0) ||
        !w->m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, r, w.get(), 1)) {
        *wnd = nullptr;
        return;
    }
    SetWindowLong(w->m_hWnd, GWLP_USERDATA, (LONG_PTR)static_cast<CRichEditCtrl*>(&w->m_edit));
    *wnd = w.release();
}

MEXOR_EXPORT int FormCagir(const char*, void*) {
    AFX_EXPORT_STATE();
    return 0;
}
