#pragma once
// A payment dialog whose fields are the system's edits, attached as screens
// attach them (DDX_Control), and the keys and clicks of a user typing there.
#include "controls/EditFloat.h"
#include "controls/EditPara.h"
#include "controls/FEdit.h"
#include "controls/FStatic.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/ResourceScript.h"
#include "platform/afx/TestHost.h"
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstdlib>

namespace edit_fixture {
enum { IDC_TUTAR = 1001, IDC_MIKTAR = 1002, IDC_NOT = 1003, IDC_BAKIYE = 1004 };

inline const DialogTemplate& PaymentTemplate() {
    static const ResourceTable table = ReadResourceScriptText(R"(
300 DIALOGEX 0, 0, 220, 90
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Tahsilat"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Tutar :",-1,7,9,40,8
    EDITTEXT        1001,50,7,100,12,ES_RIGHT | ES_AUTOHSCROLL
    LTEXT           "Miktar :",-1,7,25,40,8
    EDITTEXT        1002,50,23,100,12,ES_RIGHT | ES_AUTOHSCROLL
    LTEXT           "Not :",-1,7,41,40,8
    EDITTEXT        1003,50,39,160,12,ES_AUTOHSCROLL
    LTEXT           "",1004,160,7,50,12,SS_NOTIFY
    DEFPUSHBUTTON   "Tamam",IDOK,50,70,50,14
    PUSHBUTTON      "Vazgeç",IDCANCEL,105,70,50,14
END
)",
                                                              "payment.rc");
    return table.dialogs.at(0);
}

class CPaymentDlg : public CDialog {
public:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TUTAR, m_Tutar);
        DDX_Control(pDX, IDC_MIKTAR, m_Miktar);
        DDX_Control(pDX, IDC_NOT, m_Not);
        DDX_Control(pDX, IDC_BAKIYE, m_Bakiye);
    }
    // The clicks of statics that reach the dialog: the static and lParam.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_FSTATIC_CLICKED) return CDialog::WindowProc(message, wParam, lParam);
        clicked.push_back((CFStatic*)wParam);
        clickParams.push_back(lParam);
        return 0;
    }
    CEditPara m_Tutar;
    CEditFloat m_Miktar;
    CFEdit m_Not;
    CFStatic m_Bakiye;
    std::vector<CFStatic*> clicked;
    std::vector<LPARAM> clickParams;
};

// Keys as a keyboard gives them: the key code with the character it types.
// In a script, '\b' is Backspace, '\x7f' Delete, '<' and '>' the arrows
// left and right, '^' Home and '$' End; any other character is typed.
inline void PressKeys(const char* script) {
    for (const char* p = script; *p; ++p) {
        switch (*p) {
        case '\b': mexor_test::TestHost::KeyPress(VK_BACK); continue;
        case '\x7f': mexor_test::TestHost::KeyPress(VK_DELETE); continue;
        case '<': mexor_test::TestHost::KeyPress(VK_LEFT); continue;
        case '>': mexor_test::TestHost::KeyPress(VK_RIGHT); continue;
        default: break;
        }
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        char c = *p;
        if (c == '^' || c == '$') {
            QKeyEvent press(QEvent::KeyPress, c == '^' ? Qt::Key_Home : Qt::Key_End, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            continue;
        }
        Qt::Key key = c >= '0' && c <= '9'   ? Qt::Key(Qt::Key_0 + (c - '0'))
                      : c >= 'a' && c <= 'z' ? Qt::Key(Qt::Key_A + (c - 'a'))
                      : c == ','             ? Qt::Key_Comma
                      : c == '.'             ? Qt::Key_Period
                      : c == '-'             ? Qt::Key_Minus
                      : c == ' '             ? Qt::Key_Space
                                             : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(w, &release);
    }
}

// A left click in the middle of a window, as the user's mouse makes it.
inline void ClickOn(CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(&client);
    mexor_test::TestHost::Click(wnd, client.CenterPoint());
}

// A window's picture, kept as a PNG under /tmp/edits for looking at.
inline QImage Picture(CWnd& wnd, const char* name) {
    mexor_test::TestHost::Pump();
    QImage img = wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.save(QString("/tmp/edits/%1.png").arg(name));
    return img;
}
inline COLORREF PixelAt(const QImage& img, int x, int y) {
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
inline int CountOf(const QImage& img, COLORREF c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += PixelAt(img, x, y) == c;
    return n;
}
// Within tol of the colour in every channel (smoothed text).
inline bool IsNear(COLORREF p, COLORREF c, int tol) {
    return std::abs(GetRValue(p) - GetRValue(c)) <= tol && std::abs(GetGValue(p) - GetGValue(c)) <= tol &&
           std::abs(GetBValue(p) - GetBValue(c)) <= tol;
}
inline int CountNear(const QImage& img, COLORREF c, int tol) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += IsNear(PixelAt(img, x, y), c, tol);
    return n;
}
inline double ShareOf(const QImage& img, COLORREF c) { return double(CountOf(img, c)) / (img.width() * img.height()); }

inline CString TextOf(const CWnd& wnd) {
    CString text;
    wnd.GetWindowText(text);
    return text;
}

// The payment dialog open and shown, its fields attached.
class PaymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.CreateIndirect(&PaymentTemplate()));
        dlg.ShowWindow(SW_SHOW);
        dlg.SetActiveWindow();
        mexor_test::TestHost::Pump();
    }
    void TearDown() override {
        mexor_keys::ClearForTest();
        dlg.DestroyWindow();
        mexor_test::TestHost::Pump();
    }
    mexor_test::TestHost host;
    CPaymentDlg dlg;
};
}  // namespace edit_fixture
