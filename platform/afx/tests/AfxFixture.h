/*
 * Builds one small dialog template in memory and offers a test fixture that shows it, so window
 * tests need no resource script. Control fills in a single control, DenemeTemplate assembles the
 * dialog from such controls, and ShownDialogTest creates its dialog from MakeTemplate before each
 * test and destroys it afterwards. Tests that need other controls add to the returned template
 * before the dialog is created.
 */
#pragma once
// A small dialog for the window-layer tests: two edits, OK, Cancel and a
// third button, laid out as a resource script would give them.
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

enum { IDD_DENEME = 900, IDC_AD = 101, IDC_YAS = 102, IDC_HESAPLA = 103 };

inline DialogControlTemplate Control(const char* kind, const char* cls, const char* text, int id, int x, int y,
                                     int cx, int cy, DWORD style) {
    DialogControlTemplate c;
    c.kind = kind;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    // Each control is made a visible child whatever the caller passes, so a hidden one needs its
    // style changed afterwards.
    c.style = style | WS_CHILD | WS_VISIBLE;
    return c;
}

// WS_VISIBLE is not among the fixed styles: a modeless dialog made from this needs it in
// extraStyle or a ShowWindow call.
inline DialogTemplate DenemeTemplate(DWORD extraStyle = 0) {
    DialogTemplate t;
    t.id = IDD_DENEME;
    t.name = "IDD_DENEME";
    t.cx = 180;
    t.cy = 70;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | extraStyle;
    t.caption = "Hasta Bilgisi";
    t.fontName = "MS Sans Serif";
    t.fontSize = 8;
    t.controls.push_back(Control("LTEXT", "Static", "Adı :", -1, 7, 9, 40, 8, SS_LEFT));
    t.controls.push_back(Control("EDITTEXT", "Edit", "", IDC_AD, 50, 7, 120, 12, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER));
    t.controls.push_back(Control("LTEXT", "Static", "Yaşı :", -1, 7, 25, 40, 8, SS_LEFT));
    t.controls.push_back(Control("EDITTEXT", "Edit", "", IDC_YAS, 50, 23, 40, 12, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER));
    t.controls.push_back(Control("DEFPUSHBUTTON", "Button", "Tamam", IDOK, 7, 50, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON));
    t.controls.push_back(Control("PUSHBUTTON", "Button", "İptal", IDCANCEL, 62, 50, 50, 14, WS_TABSTOP));
    t.controls.push_back(Control("PUSHBUTTON", "Button", "Hesapla", IDC_HESAPLA, 120, 50, 50, 14, WS_TABSTOP));
    return t;
}

// Tests on the dialog shown modeless and active, destroyed after each test.
template <class Dialog = CDialog>
class ShownDialogTest : public ::testing::Test {
protected:
    virtual DialogTemplate MakeTemplate() { return DenemeTemplate(); }
    void SetUp() override {
        tmpl = MakeTemplate();
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
        dlg.ShowWindow(SW_SHOW);
        // Keyboard and focus tests need an active window, and the pump lets the show and
        // activation events finish before the test body starts.
        dlg.SetActiveWindow();
        mexor_test::TestHost::Pump();
    }
    void TearDown() override {
        dlg.DestroyWindow();
        mexor_test::TestHost::Pump();
    }
    DialogTemplate tmpl;
    Dialog dlg;
};
