#include "session/WndUtil.h"
#include "platform/afx/ModuleState.h"
#include "platform/afx/WndClass.h"
#include "platform/base/Exception.h"

BOOL CWndUtil::RegisterWindowClass() {
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS wc;
    if (::GetClassInfo(instance, m_strClassName, &wc)) return TRUE;
    wc = WNDCLASS();
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.hIcon = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = m_strClassName;
    if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
    return TRUE;
}
