#pragma once
// The second base of windows that paint themselves in a window class of
// their own: it holds the class's name and registers the class.
#include "platform/base/String.h"

class CWndUtil {
public:
    virtual ~CWndUtil() = default;
    // Registers the class once per module instance (when it is not yet
    // known); a failed registration raises the resource exception.
    virtual BOOL RegisterWindowClass();

protected:
    CString m_strClassName;
};
