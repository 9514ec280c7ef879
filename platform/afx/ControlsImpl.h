#pragma once
// Inside the window layer only: what the control families share, and the
// widget maker of each family, which the control factory calls.
#include "platform/afx/WndImpl.h"
#include <QString>
#include <algorithm>
#include <cstring>

class QLineEdit;
class QPushButton;
class QComboBox;
class QPainter;
class QPoint;
class QRect;

namespace mexor_afx {
// Item data, kept on list box, combo and tree items.
inline constexpr int kDataRole = Qt::UserRole;
// The height the owner gave a variable owner-drawn combo item.
inline constexpr int kItemHeightRole = Qt::UserRole + 2;

template <class T>
T* W(const CWnd* w) {
    return qobject_cast<T*>(w->GetWidget());
}
// Copies s with its terminator to buf (when given); returns its length.
inline int CopyOut(const CString& s, LPTSTR buf) {
    if (buf) memcpy(buf, s.GetString(), (size_t)s.GetLength() + 1);
    return s.GetLength();
}

// The first item after `after` (wrapping round, -1 starts at the top) whose
// text begins with s, or with `exact` equals it, ignoring case; -1 when none.
// List and combo boxes search alike.
template <class TextAt>
int FindItemText(int count, int after, const QString& s, bool exact, TextAt textAt) {
    for (int k = 1; k <= count; ++k) {
        int i = ((after + k) % count + count) % count;
        QString t = textAt(i);
        if (exact ? QString::compare(t, s, Qt::CaseInsensitive) == 0 : t.startsWith(s, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

// A static's text as shown: "&x" underlines x, "&&" is "&" (not with SS_NOPREFIX).
QString StaticText(const char* text, DWORD style);
// Windows line ends to Qt's.
QString FromCrLf(const char* text);
// Folds typed text to upper or lower case, the Turkish way (i and I).
void CaseFold(QLineEdit* e, bool upper);

// One control class, as its row of ControlClasses.def says.
struct ControlClass {
    struct Focus {
        enum Kind { None, Command, Notify } kind;  // WM_COMMAND codes, or NM_SETFOCUS/NM_KILLFOCUS
        UINT in, out;
        DWORD style;  // needed in the control's style for the notices; 0: always
    };
    struct Clicks {
        enum Kind { None, Command, Rows, Items } kind;  // STN_-like commands; NM_CLICK of rows or items
        UINT click, doubleClick;
        DWORD style;
    };
    const char* name;
    const char* aliases;
    QWidget* (*make)(DWORD style, const char* text, QWidget* parent);
    CWnd* (*wrap)();
    void (*setText)(QWidget* w, const char* text, DWORD style);
    CString (*getText)(const QWidget* w);
    bool (*owns)(const QWidget* w);
    UINT (*dlgCode)(DWORD style);
    Focus focus;
    Clicks clicks;
};
// The row of a class by any spelling of its name ("" is "AfxWnd"); null for
// a class no row names.
const ControlClass* FindControlClass(const CString& name);
// Every row, for the tests.
const ControlClass* ControlClassesBegin();
const ControlClass* ControlClassesEnd();
// The row of a window of the layer (by its record's class).
const ControlClass* ControlClassOf(const WndRecord* r);

// The text of any window of the layer, as its class shows it.
void SetWidgetText(QWidget* w, const char* text);
CString GetWidgetText(const QWidget* w);
// WM_GETDLGCODE's answer for a window of the layer.
UINT DialogCodeOf(const WndRecord* r);

// The columns of the rows: widget makers, text get and set, owners of widgets
// the layer did not make.
QWidget* MakeEdit(DWORD style, const char* text, QWidget* parent);
QWidget* MakeButton(DWORD style, const char* text, QWidget* parent);
QWidget* MakeStatic(DWORD style, const char* text, QWidget* parent);
QWidget* MakeCombo(DWORD style, const char* text, QWidget* parent);
QWidget* MakeListBox(DWORD style, const char* text, QWidget* parent);
QWidget* MakeListView(DWORD style, const char* text, QWidget* parent);
QWidget* MakeHeader(DWORD style, const char* text, QWidget* parent);
QWidget* MakeTree(DWORD style, const char* text, QWidget* parent);
QWidget* MakeTab(DWORD style, const char* text, QWidget* parent);
QWidget* MakeDateTime(DWORD style, const char* text, QWidget* parent);
QWidget* MakeProgress(DWORD style, const char* text, QWidget* parent);
QWidget* MakeSpin(DWORD style, const char* text, QWidget* parent);
// The SB_ code of a scroll bar's action (QAbstractSlider::SliderAction); -1 for none.
int ScrollCodeOf(int action);
QWidget* MakeScrollBar(DWORD style, const char* text, QWidget* parent);
// A size box takes the system's scroll-bar size in the corner of the
// rectangle it was given that its style names; other widgets stay.
void PlaceSizeBox(QWidget* w, DWORD style);
QWidget* MakeToolTip(DWORD style, const char* text, QWidget* parent);
QWidget* MakePlain(DWORD style, const char* text, QWidget* parent);
QWidget* MakeRichEdit(DWORD style, const char* text, QWidget* parent);
QWidget* MakeChart(DWORD style, const char* text, QWidget* parent);
QWidget* MakeHtmlView(DWORD style, const char* text, QWidget* parent);
QWidget* MakeInternetTransfer(DWORD style, const char* text, QWidget* parent);

void SetEditText(QWidget* w, const char* text, DWORD style);
CString GetEditText(const QWidget* w);
void SetRichEditText(QWidget* w, const char* text, DWORD style);
CString GetRichEditText(const QWidget* w);
void SetButtonText(QWidget* w, const char* text, DWORD style);
CString GetButtonText(const QWidget* w);
void SetLabelText(QWidget* w, const char* text, DWORD style);
CString GetLabelText(const QWidget* w);
void SetComboText(QWidget* w, const char* text, DWORD style);
CString GetComboText(const QWidget* w);
void SetDateTimeText(QWidget* w, const char* text, DWORD style);
CString GetDateTimeText(const QWidget* w);
// The window title: the text of the classes that show none.
void SetTitleText(QWidget* w, const char* text, DWORD style);
CString GetTitleText(const QWidget* w);

bool IsEditWidget(const QWidget* w);
bool IsButtonWidget(const QWidget* w);
bool IsRichEditWidget(const QWidget* w);
// The EM_ messages and clipboard messages of a rich edit control (RichEditCtrl.cpp).
LRESULT RichEditMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
bool IsLabelWidget(const QWidget* w);
bool IsComboWidget(const QWidget* w);
bool IsListBoxWidget(const QWidget* w);
bool IsHeaderWidget(const QWidget* w);
bool IsDateTimeWidget(const QWidget* w);
bool IsProgressWidget(const QWidget* w);
bool IsChartWidget(const QWidget* w);
bool IsHtmlViewWidget(const QWidget* w);
bool IsScrollBarWidget(const QWidget* w);

UINT ButtonDlgCode(DWORD style);

// Owner draw (OwnerDraw.cpp). The widgets of push buttons and combo boxes:
// they draw through WM_DRAWITEM while their style asks for it (BS_OWNERDRAW,
// CBS_OWNERDRAWFIXED/VARIABLE), else as Qt does; report views
// (LVS_OWNERDRAWFIXED, ReportView.h) ask through the same two requests.
QPushButton* NewPushButton(const QString& text, QWidget* parent);
// A simple combo (CBS_SIMPLE) shows its list always, below its edit, within
// its own rectangle.
QComboBox* NewComboBox(QWidget* parent, bool simple = false);
// The height a combo of this style takes of its template's: a drop-down
// combo's holds the list it drops down too.
inline int ComboWindowHeight(DWORD style, int height, int editHeight) {
    return (style & 3) == CBS_SIMPLE ? height : std::min(height, editHeight);
}
// One WM_DRAWITEM to the control's owner: the context draws through painter
// (on `surface`, the widget being painted), clipped to the item; `offset`
// turns the control's client coordinates, which rc is in, into the painter's.
void DrawItemByOwner(QWidget* control, QWidget* surface, QPainter* painter, UINT type, UINT item, UINT state,
                     const QRect& rc, ULONG_PTR data, const QPoint& offset);
// One WM_MEASUREITEM to the control's owner; the height it leaves.
UINT MeasureItemByOwner(QWidget* control, UINT type, UINT item, int width, int height, ULONG_PTR data);
// An owner-drawn combo without CBS_HASSTRINGS keeps no texts: an added
// "string" is the item's data.
bool ComboKeepsNoStrings(DWORD style);
// After an item was inserted: a variable owner-drawn item is measured now.
void ComboItemInserted(QComboBox* c, int index);
int ComboItemHeight(QComboBox* c, int index);
int SetComboItemHeight(QComboBox* c, int index, int height);

// The drop-down list of a combo box, a window of class "ComboLBox"
// (ComboBoxCtrl.cpp): whether a widget is one, its window (made on first
// need), and the LB_ messages it answers.
bool IsComboListWidget(const QWidget* w);
HWND ComboListWindow(QComboBox* c);
LRESULT ComboListMessage(QWidget* w, UINT message, WPARAM wParam, LPARAM lParam);

// Automatic radio buttons of a dialog, exclusive within each WS_GROUP group.
void GroupRadios(QWidget* dialog);
}  // namespace mexor_afx
