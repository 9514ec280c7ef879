// The rich edit control's text on a page printer, page after page.
#include "controls/MyRichEditCtrl.h"
#include "data/WindowHelpers.h"
#include "platform/afx/PrintDialog.h"
#include <cstdlib>
#include <memory>

BOOL CMyRichEditCtrl::Print(BOOL bAsk) {
    // 1. the printer: the dialog's choice, or the default one
    CString device, port, driver;
    DEVMODE* settings = nullptr;
    if (bAsk) {
        CPrintDialog dialog(FALSE);
        if (dialog.DoModal() != IDOK) return FALSE;
        device = dialog.GetDeviceName();
        driver = dialog.GetDriverName();
        settings = dialog.DetachDevMode();
    } else {
        void* defaults = nullptr;
        if (!GetDefaultPrinter(device, port, driver, defaults)) return FALSE;
        settings = static_cast<DEVMODE*>(defaults);
    }
    std::unique_ptr<DEVMODE, decltype(&free)> keep(settings, &free);
    CDC dc;
    if (device.IsEmpty() || !dc.CreateDC(driver, device, nullptr, settings)) return FALSE;
    // 2. the page in twips, in whole inches
    const int perInchX = dc.GetDeviceCaps(LOGPIXELSX), perInchY = dc.GetDeviceCaps(LOGPIXELSY);
    if (perInchX <= 0 || perInchY <= 0) return FALSE;
    const RECT page = {0, 0, dc.GetDeviceCaps(HORZRES) / perInchX * 1440, dc.GetDeviceCaps(VERTRES) / perInchY * 1440};
    // 3.
    if (dc.StartDoc("MyRtf") <= 0) return FALSE;
    const long length = GetTextLength();
    FORMATRANGE range{};
    range.hdc = range.hdcTarget = dc.GetSafeHdc();
    range.rcPage = page;
    long next = 0;
    do {
        dc.StartPage();
        range.rc = page;
        range.chrg = {next, -1};
        next = FormatRange(&range, TRUE);
        dc.EndPage();
    } while (next < length);
    // 4.
    FormatRange(nullptr, FALSE);
    const BOOL printed = dc.EndDoc() > 0;
    dc.DeleteDC();
    return printed;
}
