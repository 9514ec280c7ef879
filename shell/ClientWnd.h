#pragma once
// The area of the main window's child frames: white, with the site's logo
// ("C:\MEXOR\TEMP\LOGO.EMF") drawn at the width of 80 average characters
// while no screen covers it.
#include "platform/afx/Wnd.h"
#include "platform/gdi/Printer.h"

class CClientWnd : public CWnd {
public:
    CClientWnd() = default;
    ~CClientWnd() override;

    static const char kLogoFile[];
    // The rectangle the logo is played into for a character width w and
    // the picture's bounds; empty for bounds that have no width.
    static CRect LogoRect(int w, const RECTL& bounds);

    // Loaded at the first erase that finds the file, then kept.
    HENHMETAFILE m_hLogo = nullptr;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
