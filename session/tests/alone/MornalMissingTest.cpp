// From a folder without libMornal.so: every call of the rich-text library's
// binder says it could not be loaded, and leaves the caller's window alone.
#include "data/DllVelkor.h"
#include "platform/system/System.h"
#include <gtest/gtest.h>

TEST(MornalMissing, IsReportedOnEveryCall) {
    mexor_msgbox::SetScripted(true);
    mexor_msgbox::Clear();
    int here = 0;
    CWnd* wnd = reinterpret_cast<CWnd*>(&here);
    EXPECT_EQ(CDllVelkor::MornalFormCagir("X", nullptr), 0);
    CDllVelkor::GetRichEditWnd(&wnd);
    EXPECT_EQ(wnd, reinterpret_cast<CWnd*>(&here));
    EXPECT_EQ(g_hMornalDll.load(), nullptr);
    EXPECT_EQ(mexor_msgbox::Texts(), (std::vector<CString>{"Mornal.dll Yüklenemedi", "Mornal.dll Yüklenemedi"}));
    mexor_msgbox::SetScripted(false);
}
