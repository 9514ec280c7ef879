/*
 * Builds dialogs and form views from templates as Qt widgets, moves data between controls and
 * variables, and tracks which windows modal dialogs disable. Build makes the window, its font and
 * base units, then BuildTemplateControls adds the controls; form views share that last step.
 * WM_INITDIALOG follows, and its default handler loads the controls through UpdateData. DoModal
 * runs a nested event loop until EndDialog stops it, while a ModalScope entry in the shared list
 * g_modal keeps the owner disabled. A failed exchange throws, UpdateData turns that into FALSE,
 * and OnOK then leaves the dialog open.
 */
#include "platform/afx/Dialog.h"
#include "platform/base/CodePage.h"
#include "platform/afx/ControlClasses.h"
#include "platform/afx/ControlsImpl.h"
#include "platform/system/System.h"
#include "platform/afx/Resources.h"
#include "platform/afx/WinApp.h"
#include "WndImpl.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <strings.h>
#include <cmath>

using mexor_afx::Rec;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;


// ---------------------------------------------------------------------------
// Data exchange

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
    // The id is stored before the lookup, because Fail and DDV_MaxChars find the control through
    // it.
    m_idLastControl = nIDC;
    CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    // Fail throws, so this method does not return null and the exchange functions use its result
    // without a check.
    if (!c) Fail();
    return c;
}

// Ends the exchange by throwing. When saving, it first puts the focus on the last prepared
// control, so the user lands on the field that was refused.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_pDlgWnd)
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            c->SetFocus();
            // The text is selected only if the control reports DLGC_HASSETSEL, so typing replaces
            // the refused entry.
            if (auto* e = dynamic_cast<CEdit*>(c); e && (c->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL))
                e->SetSel(0, -1);
        }
    throw CUserException();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    MEXOR_UI_CALL(UpdateData(bSaveAndValidate));
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        // Variables exchanged before the failing one already hold their new values; nothing is
        // rolled back.
        return FALSE;
    }
    return TRUE;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        c->GetWindowText(value);
    else
        c->SetWindowText(value);
}

namespace {
// Takes the text only if all of it is one number. "12a" stops at the a and fails, and blanks
// around the number are trimmed first because a trailing one would fail the same way.
bool ParseLong(const CString& text, long long& out) {
    CString s = text;
    s.Trim();
    if (s.IsEmpty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an older error would otherwise make
    // a good number fail.
    errno = 0;
    out = strtoll(s, &end, 10);
    return errno == 0 && end && *end == '\0';
}
bool ParseDouble(const CString& text, double& out) {
    CString s = text;
    s.Trim();
    if (s.IsEmpty()) return false;
    char* end = nullptr;
    errno = 0;
    out = strtod(s, &end);
    // strtod also reads words such as "inf" and "nan" without an error, so finiteness is tested
    // separately.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
// Reads into a long long and checks the bounds before narrowing. For UINT, -1 is refused as below
// 0, where a direct cast would give 4294967295. The format must match T, since the value goes
// through variable arguments.
template <class T>
void DdxInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, const char* fmt) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString s;
        c->GetWindowText(s);
        long long v;
        if (!ParseLong(s, v) || v < lo || v > hi) {
            AfxMessageBox("Lütfen bir tamsayı girin.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        // Reached only with a number in range: Fail throws, so a refused entry leaves the variable
        // as it was.
        value = (T)v;
    } else {
        CString s;
        s.Format(fmt, value);
        c->SetWindowText(s);
    }
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { DdxInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, "%d"); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { DdxInteger(pDX, nIDC, value, 0, UINT32_MAX, "%u"); }
// The bounds are those of the 32-bit long of Windows, also where long has 64 bits here.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { DdxInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, "%ld"); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    CWnd* c = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString s;
        c->GetWindowText(s);
        double v;
        if (!ParseDouble(s, v)) {
            AfxMessageBox("Lütfen bir sayı girin.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = v;
    } else {
        CString s;
        // Fifteen digits keep decimal entries as typed: 0.1 shows as 0.1, where seventeen digits
        // would give 0.10000000000000001.
        s.Format("%.15g", value);
        c->SetWindowText(s);
    }
}
// Goes through the double version in both directions. When a save is refused the exception leaves
// before the assignment, so the float keeps its value.
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    double d = value;
    DDX_Text(pDX, nIDC, d);
    value = (float)d;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = mexor_afx::GetButtonCheck(c->GetWidget());
    else
        mexor_afx::SetButtonCheck(c->GetWidget(), value);
}

// The value is the position of the checked radio within its group: with the second of three
// checked it is 1, and with none it is -1. Loading -1 matches no position and unchecks them all.
// nIDC must name the first radio.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    CWnd* first = pDX->PrepareCtrl(nIDC);
    // the group: this radio and the radios after it up to the next WS_GROUP
    std::vector<CWnd*> group;
    for (CWnd* w = first; w; w = w->GetWindow(GW_HWNDNEXT)) {
        // The first radio normally carries WS_GROUP itself, so it is exempt from the test;
        // otherwise the group would end before it began.
        if (w != first && (w->GetStyle() & WS_GROUP)) break;
        // Other controls standing between the radios are passed over and do not shift the
        // positions.
        if (qobject_cast<QRadioButton*>(w->GetWidget())) group.push_back(w);
    }
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (mexor_afx::GetButtonCheck(group[i]->GetWidget())) value = (int)i;
    } else {
        for (size_t i = 0; i < group.size(); ++i)
            mexor_afx::SetButtonCheck(group[i]->GetWidget(), (int)i == value ? 1 : 0);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // An object already attached stays as it is. The first exchange makes the connection, and
    // later calls of UpdateData pass through here without effect.
    if (rControl.m_hWnd) return;
    CWnd* c = pDX->PrepareCtrl(nIDC);
    rControl.SubclassWindow(c->m_hWnd);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    // The cast is unchecked, so nIDC has to name a combo box; the same holds for the list box and
    // date picker functions below.
    auto* c = static_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    auto* c = static_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        c->GetWindowText(value);
    } else if (c->SelectString(-1, value) == CB_ERR) {
        c->SetWindowText(value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    auto* l = static_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
    auto* d = static_cast<CDateTimeCtrl*>(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate)
        d->GetTime(value);
    else
        d->SetTime(value);
}

// Has to follow the exchange of the same control directly, since it works on the last prepared id.
// When saving it refuses text that is too long; when loading it limits what a line edit accepts.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString s;
        s.Format("Bu alana en fazla %d karakter girebilirsiniz.", nChars);
        AfxMessageBox(s, MB_ICONEXCLAMATION);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate) {
        if (CWnd* c = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))
            if (auto* e = qobject_cast<QLineEdit*>(c->GetWidget())) e->setMaxLength(nChars);
    }
}

void AfxEnableControlContainer(void*) {}

// ---------------------------------------------------------------------------
// Modality

namespace {
// The modal windows running on the user-interface thread, innermost last,
// each with the top-level window it disables.
struct ModalRun {
    unsigned id;
    QPointer<QWidget> window;
    HWND disabled;
};
std::vector<ModalRun> g_modal;
unsigned g_nextRun = 0;

// The top-level window of a layer window, as its object.
CWnd* TopLevelOf(CWnd* w) {
    QWidget* widget = w ? w->GetWidget() : nullptr;
    WndRecord* r = widget ? RecOf(widget->window()) : nullptr;
    return r ? r->owner : nullptr;
}

bool IsModalWindow(const QWidget* w) {
    for (const ModalRun& m : g_modal)
        if (m.window == w) return true;
    return false;
}

// The top-level window of the layer that takes w's input: a popup of a
// control (a combo box's list) counts as the window of the control; null
// for a modal window of its own (a message box).
WndRecord* TopRecord(const QWidget* w) {
    // Climbs from each window to the window of its parent until one has a record. A combo box's
    // list has none, so the search goes on to the dialog holding the combo box.
    for (QWidget* top = w ? w->window() : nullptr; top; top = top->parentWidget() ? top->parentWidget()->window() : nullptr) {
        if (WndRecord* r = RecOf(top)) return r;
        if (IsModalWindow(top)) return nullptr;
    }
    return nullptr;
}
}  // namespace

namespace mexor_afx {
// The owner carries a count, not a flag. If two modal runs disable the same window, the end of one
// takes the count from 2 to 1 and the window stays disabled.
ModalScope::ModalScope(QWidget* window, HWND owner) : m_id(++g_nextRun) {
    g_modal.push_back({m_id, window, owner});
    if (WndRecord* r = Rec(owner)) ++r->modalDisabled;
}

ModalScope::~ModalScope() {
    for (auto it = g_modal.begin(); it != g_modal.end(); ++it) {
        if (it->id != m_id) continue;
        // The record is looked up again because the owner may have been destroyed during the run;
        // then there is no count to lower.
        if (WndRecord* r = Rec(it->disabled)) --r->modalDisabled;
        g_modal.erase(it);
        break;
    }
}

// Picks the window a new modal dialog should disable: the parent's top-level window, else the
// active one, else the program's main window. Null if none of them exists.
CWnd* ModalOwner(CWnd* parent) {
    CWnd* top = TopLevelOf(parent);
    if (!top) top = TopLevelOf(CWnd::GetActiveWindow());
    if (!top) {
        CWinApp* program = AfxGetAppModuleState()->m_pCurrentWinApp;
        top = TopLevelOf(program ? program->m_pMainWnd : nullptr);
    }
    // a window that is already disabled by a modal dialog hands over to it
    for (bool moved = top != nullptr; moved;) {
        moved = false;
        for (auto it = g_modal.rbegin(); it != g_modal.rend(); ++it) {
            WndRecord* over = it->disabled == top->m_hWnd ? RecOf(it->window) : nullptr;
            if (over && over->owner && over->owner != top) {
                top = over->owner;
                moved = true;
                break;
            }
        }
    }
    return top;
}

// Runs whose window is already destroyed are passed over, so the result is the innermost modal
// window still alive.
QWidget* ModalTop() {
    for (auto it = g_modal.rbegin(); it != g_modal.rend(); ++it)
        if (it->window) return it->window;
    return nullptr;
}

bool InputDisabled(const QWidget* w) {
    if (g_modal.empty()) return false;
    WndRecord* r = TopRecord(w);
    return r && r->modalDisabled > 0;
}

// Finds the window that has to be dealt with before w can take input. With A disabled by B and B
// by C, the call for A recurses through B and gives C. Null means that nothing blocks w.
QWidget* ModalBlocking(const QWidget* w) {
    WndRecord* top = TopRecord(w);
    if (!top || !top->modalDisabled) return nullptr;
    for (auto it = g_modal.rbegin(); it != g_modal.rend(); ++it) {
        if (it->disabled != top->hwnd || !it->window) continue;
        // the innermost one over that one
        QWidget* further = ModalBlocking(it->window);
        return further ? further : it->window.data();
    }
    return nullptr;
}
}  // namespace mexor_afx

// ---------------------------------------------------------------------------
// CDialog

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd), m_strTemplateName(lpszTemplateName) {
    // The pointer refers to the dialog's own copy, so the caller's string need not outlive the
    // constructor.
    m_lpszTemplateName = m_strTemplateName;
}
CDialog::~CDialog() {
    if (m_loop) static_cast<QEventLoop*>(m_loop)->exit();
}

// A template given directly comes before a name, and a name before a number. With none of them the
// result is null, which Build refuses.
const DialogTemplate* CDialog::FindTemplate() const {
    if (m_pIndirect) return m_pIndirect;
    if (!m_strTemplateName.IsEmpty()) return AfxFindDialogTemplate(m_strTemplateName.GetString(), AfxGetResourceHandle());
    if (m_nIDHelp) return AfxFindDialogTemplate(m_nIDHelp, AfxGetResourceHandle());
    return nullptr;
}

UINT CDialog::GetTemplateId() const { return m_pTemplate ? (UINT)m_pTemplate->id : m_nIDHelp; }

namespace {
// A template made in code may name only the statement: its class and the
// style the statement implies.
void ControlClassOf(const DialogControlTemplate& c, CString& cls, DWORD& style) {
    cls = c.className;
    style = c.style;
    // A class the template names itself wins, and its style is then left as given.
    if (!cls.IsEmpty()) return;
    const control_classes::Statement* st = control_classes::FindStatement(c.kind.GetString());
    if (!st) return;
    cls = st->className;
    DWORD typeMask = cls == "Static" ? SS_TYPEMASK : cls == "Button" ? BS_TYPEMASK : 0;
    // The type bits are filled in only when they are all zero. Zero is also the value of SS_LEFT
    // and BS_PUSHBUTTON, so a type of 0 counts as not given, while any other type is kept.
    if (typeMask && (style & typeMask) == 0) style |= st->style & typeMask;
}

// The base units of a dialog font. The faces the screens were laid out with
// have Windows' units at 8 points, 6 x 13 pixels at 96 per inch, whatever
// face draws them here, so dialogs keep their proportions; other fonts take
// the average width of the letters and the line height of their own.
void DialogBaseUnits(const char* face, int pointSize, const QFontMetrics& fm, int& baseX, int& baseY) {
    static const char* const kDialogFaces[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                               "Microsoft Sans Serif"};
    if (pointSize == 8)
        for (const char* f : kDialogFaces)
            if (strcasecmp(face, f) == 0) {
                baseX = 6;
                baseY = 13;
                return;
            }
    // Averages the 52 letters with rounding: an advance of 364 gives 364 / 26 = 14, then (14 + 1)
    // / 2 = 7 pixels.
    baseX = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    baseY = fm.height();
}

// The dialog and line a control of a template was written at, for faults.
// For the terminal: the dialog's name in the locale's encoding, the script's path as it is.
std::string PlaceOf(const DialogTemplate* t, const DialogControlTemplate& c) {
    std::string dialog = !t->name.IsEmpty() ? cp1254::ToLocale(t->name.str()) : std::to_string(t->id);
    std::string at = t->script.IsEmpty() ? std::string() : t->script.str() + ": ";
    return at + "dialog " + dialog + ", line " + std::to_string(c.line);
}
}  // namespace

namespace {
// The template's controls as children of the host's widget, in the dialog
// units of the base given; the first default push button becomes the host's
// default. False, with the class named, for a control of no known class.
template <class Px, class Py>
bool BuildTemplateControls(const DialogTemplate* t, QWidget* w, HWND host, Px px, Py py, const QFontMetrics& fm) {
    for (const DialogControlTemplate& c : t->controls) {
        CString cls;
        DWORD style;
        ControlClassOf(c, cls, style);
        QWidget* cw = mexor_afx::CreateControlWidget(cls, style | WS_CHILD, c.exStyle, c.text, w);
        if (!cw) {
            // the script reader refuses such classes; a template made otherwise fails here, named
            fprintf(stderr, "unknown control class '%s' in %s\n", cp1254::ToLocale(cls.str()).c_str(),
                    PlaceOf(t, c).c_str());
            return false;
        }
        int height = py(c.cy);
        // cy holds the drop-down too
        if (cls.CompareNoCase("ComboBox") == 0) height = mexor_afx::ComboWindowHeight(style, height, fm.height() + 8);
        cw->setGeometry(px(c.x), py(c.y), px(c.cx), height);
        mexor_afx::PlaceSizeBox(cw, style);
        CWnd* wrapper = mexor_afx::NewWrapperFor(cls);
        // Attaching gives the wrapper its handle, so the record can be looked up only after this.
        // The record then takes over the wrapper and deletes it.
        wrapper->AttachWidget(cw, cls, (UINT)c.id, style | WS_CHILD, c.exStyle, false);
        WndRecord* r = Rec(wrapper->m_hWnd);
        r->wrapper.reset(wrapper);
        r->font = Rec(host)->font;
        // list items the script gives are added as the dialog opens, in order
        for (const CString& item : c.initItems) {
            if (auto* combo = dynamic_cast<CComboBox*>(wrapper)) combo->AddString(item);
            else if (auto* list = dynamic_cast<CListBox*>(wrapper)) list->AddString(item);
        }
        if (style & WS_DISABLED) cw->setEnabled(false);
        if (!(style & WS_VISIBLE)) cw->hide();
        // The first default button wins: once the host's id is set, later ones do not replace it.
        if ((mexor_afx::DialogCodeOf(r) & DLGC_DEFPUSHBUTTON) && !Rec(host)->defId)
            Rec(host)->defId = c.id;
    }
    // Grouping waits until all the controls exist, as it works on the whole parent widget.
    mexor_afx::GroupRadios(w);
    return true;
}
}  // namespace

// Makes the window and its controls but neither shows it nor sends WM_INITDIALOG; the callers do
// both. It refuses a missing template, a dialog that already has a window, and a child dialog
// without a parent widget.
bool CDialog::Build(const DialogTemplate* t, CWnd* parent, bool modal) {
    mexor_afx::EnsureApp();
    if (!t || m_hWnd) return false;
    // A modal dialog becomes a top-level window even if its template has WS_CHILD.
    bool child = (t->style & WS_CHILD) && !modal;
    QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
    if (child && !parentWidget) return false;
    // A child goes into the parent widget itself; any other dialog belongs to the top-level window
    // around that widget.
    QWidget* top = parentWidget && !child ? parentWidget->window() : parentWidget;
    // With no parent given, the dialog is placed over the innermost modal window, if one is
    // running.
    if (!top && !child) top = mexor_afx::ModalTop();
    Qt::WindowFlags kind = child ? Qt::Widget : Qt::Dialog;
    // a pop-up with no caption, border or frame style has no frame at all
    if (!child && !(t->style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | DS_MODALFRAME)))
        kind |= Qt::FramelessWindowHint;
    auto* w = new QWidget(top, kind);
    QFont font = mexor_afx::MapFont(t->fontName.IsEmpty() ? "MS Sans Serif" : t->fontName.GetString(),
                                    t->fontSize > 0 ? t->fontSize : 8);
    w->setFont(font);
    QFontMetrics fm(font);
    // The base units have to be set before the first size is computed, since px and py read them
    // from the dialog.
    DialogBaseUnits(t->fontName.IsEmpty() ? "MS Sans Serif" : t->fontName.GetString(), t->fontSize > 0 ? t->fontSize : 8,
                    fm, m_baseX, m_baseY);
    // Four horizontal units make one base width and eight vertical units one base height, rounded
    // to the nearest pixel. At 6 x 13, a width of 48 gives 72 pixels and a height of 14 gives
    // 22.75, so 23.
    auto px = [this](int units) { return MulDiv(units, m_baseX, 4); };
    auto py = [this](int units) { return MulDiv(units, m_baseY, 8); };
    w->resize(px(t->cx), py(t->cy));
    // The template's position is used for child dialogs; DoModal centres its window over the owner
    // instead.
    if (child) w->move(px(t->x), py(t->y));
    w->setWindowTitle(mexor_afx::Q(t->caption));
    m_pTemplate = t;
    AttachWidget(w, "#32770", (UINT)t->id, t->style, t->exStyle, true);
    // the dialog's font is its controls' font (WM_GETFONT), as the dialog manager sets it
    {
        WndRecord* dr = Rec(m_hWnd);
        // The record owns the font object, so the handle stored below stays good as long as the
        // record does. CreatePointFont counts in tenths of a point, so 8 points are passed as 80.
        dr->templateFont = std::make_unique<CFont>();
        dr->templateFont->CreatePointFont((t->fontSize > 0 ? t->fontSize : 8) * 10,
                                          t->fontName.IsEmpty() ? "MS Sans Serif" : t->fontName.GetString());
        dr->font = dr->templateFont->GetSafeHandle();
    }
    if (!child && parent) Rec(m_hWnd)->ownerWnd = parent->m_hWnd;
    if (!child && !parent) Rec(m_hWnd)->unowned = true;
    if (!BuildTemplateControls(t, w, m_hWnd, px, py, fm)) {
        DestroyWindow();
        return false;
    }
    if (t->style & WS_DISABLED) w->setEnabled(false);
    return true;
}

// Uses the base units Build has set, so the window has to exist first. At 6 x 13, left 4 becomes 6
// and top 8 becomes 13.
void CDialog::MapDialogRect(LPRECT r) const {
    if (!r) return;
    r->left = MulDiv(r->left, m_baseX, 4);
    r->right = MulDiv(r->right, m_baseX, 4);
    r->top = MulDiv(r->top, m_baseY, 8);
    r->bottom = MulDiv(r->bottom, m_baseY, 8);
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd) {
    // Only the pointer is kept, so the template must stay alive until the dialog is done with it.
    m_pIndirect = pTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return pTemplate != nullptr;
}

// Returns the value given to EndDialog, or -1 if the dialog could not be built, already has a
// window, or is called off the user-interface thread.
INT_PTR CDialog::DoModal() {
    if (!mexor_afx::IsUiThread() || m_hWnd) return -1;
    const DialogTemplate* t = FindTemplate();
    CWnd* owner = mexor_afx::ModalOwner(m_pParentWnd);
    if (!Build(t, owner, true)) return -1;
    QPointer<QWidget> w = GetWidget();
    // Handlers may destroy the window while it runs. The saved handle and the QPointer can still
    // be tested afterwards.
    HWND self = m_hWnd;
    m_ended = false;
    // what a dialog destroyed without EndDialog answers, as a failed DoModal does
    m_nModalResult = -1;
    {
        // the owner is disabled before the dialog starts and enabled again before it goes
        mexor_afx::ModalScope modal(w, owner ? owner->m_hWnd : nullptr);
        // Centring comes before WM_INITDIALOG, so a handler that moves the window has the last
        // word.
        CenterWindow(owner);
        AFX_MAINTAIN_STATE state(mexor_afx::StateOf(self));
        BOOL focusDefault = (BOOL)SendMessage(WM_INITDIALOG, 0, 0);
        // A handler that ends or destroys the dialog during initialisation skips both the showing
        // and the loop.
        if (!m_ended && ::IsWindow(self)) {
            auto show = [this, w, focusDefault] {
                // This can run later from the timer, when the dialog may have ended or gone in the
                // meantime, so both are tested again.
                if (!w || m_ended) return;
                w->show();
                // A handler that returned FALSE has set the focus itself, and it is left there.
                if (focusDefault)
                    if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
            };
            // A dialog that hid itself while it initialised is shown when its
            // loop first goes idle, as the system's modal loop shows it.
            if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()) QTimer::singleShot(0, w, show);
            else show();
            QEventLoop loop;
            m_loop = &loop;
            if (WndRecord* r = Rec(self)) r->modalLoop = &loop;
            if (mexor_afx::ModalHook hook = mexor_afx::GetModalHook()) hook(this);
            // a scripted test with no host to answer: cancelled, as an unanswered box is
            else if (mexor_msgbox::IsScripted()) EndDialog(IDCANCEL);
            // The hook may already have ended the dialog. exec clears an earlier exit, so starting
            // it then would leave a loop that nothing stops.
            if (!m_ended && ::IsWindow(self)) loop.exec(QEventLoop::DialogExec);
            // The loop is a local object, so the pointer is cleared before it goes and a later
            // EndDialog cannot reach it.
            m_loop = nullptr;
        }
    }
    if (::IsWindow(self)) DestroyWindow();
    m_pTemplate = nullptr;
    return m_nModalResult;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The result becomes the answer to WM_INITDIALOG and decides whether the first control gets
    // the focus.
    if (message == WM_INITDIALOG) return OnInitDialog();
    if (message == WM_CLOSE) {
        // the close box cancels, as Esc does
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// Stores the result and stops the modal loop; DoModal then destroys the window. With no loop
// running, as during WM_INITDIALOG or in a modeless dialog, the window is hidden but not
// destroyed.
void CDialog::EndDialog(int nResult) {
    MEXOR_UI_CALL(EndDialog(nResult));
    m_nModalResult = nResult;
    m_ended = true;
    if (m_loop) {
        static_cast<QEventLoop*>(m_loop)->exit();
    } else if (QWidget* w = GetWidget()) {
        w->hide();
    }
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    // The name is cleared because FindTemplate prefers it to the number, and one left from before
    // would win.
    m_strTemplateName.Empty();
    m_lpszTemplateName = nullptr;
    return CreateIndirect(FindTemplate(), pParentWnd);
}
BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_strTemplateName = lpszTemplateName;
    m_lpszTemplateName = m_strTemplateName;
    return CreateIndirect(FindTemplate(), pParentWnd);
}
BOOL CDialog::CreateIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd) {
    MEXOR_UI_CALL_HWND(nullptr, CreateIndirect(pTemplate, pParentWnd));
    if (pParentWnd) m_pParentWnd = pParentWnd;
    if (!Build(pTemplate, m_pParentWnd, false)) return FALSE;
    HWND self = m_hWnd;
    BOOL focusDefault = (BOOL)SendMessage(WM_INITDIALOG, 0, 0);
    // The handler may have destroyed the window, and then there is nothing left to show.
    if (!::IsWindow(self)) return FALSE;
    // Without WS_VISIBLE in the template the dialog stays hidden until the caller shows it. A
    // child dialog that is shown does not take the focus from its surroundings.
    if (pTemplate->style & WS_VISIBLE) {
        GetWidget()->show();
        if (focusDefault && !(pTemplate->style & WS_CHILD))
            if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    // Loads the controls and makes the DDX_Control connections. An override that uses either has
    // to call this first.
    UpdateData(FALSE);
    return TRUE;
}
void CDialog::OnOK() {
    // If a field is refused, the dialog stays open with the focus where Fail put it.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // menu commands nobody in the dialog takes go on to the application
    if (nCode != (int)CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) return FALSE;
    CCmdTarget* app = AfxGetModuleState()->m_pCurrentWinApp;
    return app && app != this ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) { return IsDialogMessage(pMsg); }

// Handles Tab, Enter and Esc for the dialog before the focused window sees them. TRUE means the
// message is used up; FALSE lets it go on to the window.
BOOL CDialog::IsDialogMessage(MSG* pMsg) {
    if (!pMsg || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_CHAR)) return FALSE;
    QWidget* self = GetWidget();
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    QWidget* tw = target ? target->GetWidget() : nullptr;
    // Keys for windows outside this dialog are not its concern.
    if (!self || !tw || (tw != self && !self->isAncestorOf(tw))) return FALSE;
    // A window that answers WM_GETDLGCODE (a window of a registered class
    // answers 0 without a handler) keeps the keys it asks for; Tab it does
    // not keep moves the focus before the window sees it.
    WndRecord* tr = RecOf(tw);
    if (tw != self && (mexor_afx::HasMessageHandler(target, WM_GETDLGCODE) || mexor_afx::IsRegisteredClassWindow(tr))) {
        UINT code = (UINT)target->SendMessage(WM_GETDLGCODE, pMsg->wParam, (LPARAM)pMsg);
        if (code & DLGC_WANTALLKEYS) return FALSE;
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
            if (code & DLGC_WANTTAB) return FALSE;
            if (GetKeyState(VK_SHIFT) < 0) PrevDlgCtrl();
            else NextDlgCtrl();
            return TRUE;
        }
    }
    // An edit that keeps Enter types its line break.
    auto keepsReturn = [](QWidget* w) {
        auto* plain = qobject_cast<QPlainTextEdit*>(w);
        WndRecord* r = plain ? RecOf(plain) : nullptr;
        return r && (r->style & ES_WANTRETURN);
    };
    // Enter and Esc are acted on at key-down, so the characters that follow are swallowed here. An
    // edit that keeps Enter still gets its '\r'.
    if (pMsg->message == WM_CHAR) return (pMsg->wParam == '\r' && !keepsReturn(tw)) || pMsg->wParam == 0x1B;
    bool ctrlOrAlt = (GetKeyState(VK_CONTROL) < 0) || (GetKeyState(VK_MENU) < 0);
    if (pMsg->wParam == VK_ESCAPE && !ctrlOrAlt) {
        if (auto* combo = qobject_cast<QComboBox*>(tw->parentWidget() ? tw : tw))
            if (combo->view() && combo->view()->isVisible()) return FALSE;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
    if (pMsg->wParam == VK_RETURN && !ctrlOrAlt) {
        if (keepsReturn(tw)) return FALSE;
        // a focused push button takes Enter itself
        if (auto* b = qobject_cast<QPushButton*>(tw)) {
            // A disabled button still uses up the key, so Enter does not fall through to the
            // default button.
            if (b->isEnabled()) b->click();
            return TRUE;
        }
        // The low word is the id. If it is 0, or no control has that id, Enter counts as IDOK.
        UINT id = LOWORD(GetDefID());
        CWnd* def = id ? GetDlgItem((int)id) : nullptr;
        if (def) {
            // A disabled default button is not run, and Enter does not turn into IDOK in its
            // place.
            if (def->IsWindowEnabled()) SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)def->m_hWnd);
        } else {
            SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        return TRUE;
    }
    return FALSE;
}

void CDialog::NextDlgCtrl() const {
    MEXOR_UI_CALL(NextDlgCtrl());
    if (CWnd* n = GetNextDlgTabItem(CWnd::GetFocus())) n->SetFocus();
}
void CDialog::PrevDlgCtrl() const {
    MEXOR_UI_CALL(PrevDlgCtrl());
    if (CWnd* n = GetNextDlgTabItem(CWnd::GetFocus(), TRUE)) n->SetFocus();
}
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    MEXOR_UI_CALL(GotoDlgCtrl(pWndCtrl));
    if (!pWndCtrl) return;
    pWndCtrl->SetFocus();
    // In a line edit the whole text is selected, so typing replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(pWndCtrl->GetWidget())) e->selectAll();
}
void CDialog::SetDefID(UINT nID) {
    MEXOR_UI_CALL(SetDefID(nID));
    WndRecord* r = Rec(m_hWnd);
    if (!r) return;
    // The old button loses its mark before the id is overwritten, since the id is what finds it.
    // The new id is stored even if no control has it.
    if (CWnd* old = r->defId ? GetDlgItem(r->defId) : nullptr)
        if (auto* b = qobject_cast<QPushButton*>(old->GetWidget())) b->setDefault(false);
    r->defId = (int)nID;
    if (CWnd* now = GetDlgItem((int)nID))
        if (auto* b = qobject_cast<QPushButton*>(now->GetWidget())) b->setDefault(true);
}
DWORD CDialog::GetDefID() const {
    WndRecord* r = Rec(m_hWnd);
    // The high word tells an existing default from none: id 1 gives 0x534B0001, and no default
    // gives 0.
    return r && r->defId ? MAKELONG(r->defId, 0x534B) : 0;  // DC_HASDEFID in the high word
}

// --- form views

#include "platform/afx/FormView.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

BOOL CFormView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, void* pContext) {
    // The template is looked up first, so no view window is made when it is missing.
    const DialogTemplate* t = AfxFindDialogTemplate(m_nIDTemplate, AfxGetResourceHandle());
    if (!t || !CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    const char* face = t->fontName.IsEmpty() ? "MS Sans Serif" : t->fontName.GetString();
    const int points = t->fontSize > 0 ? t->fontSize : 8;
    QWidget* w = GetWidget();
    QFont font = mexor_afx::MapFont(face, points);
    w->setFont(font);
    QFontMetrics fm(font);
    DialogBaseUnits(face, points, fm, m_baseX, m_baseY);
    WndRecord* r = Rec(m_hWnd);
    // The view's record gets the font before the controls are built, as they take theirs from it.
    r->templateFont = std::make_unique<CFont>();
    r->templateFont->CreatePointFont(points * 10, face);
    r->font = r->templateFont->GetSafeHandle();
    auto px = [this](int units) { return MulDiv(units, m_baseX, 4); };
    auto py = [this](int units) { return MulDiv(units, m_baseY, 8); };
    // The form's size in pixels by the same units as the controls: 200 x 100 units at 6 x 13 give
    // 300 x 163, the height rounded up from 162.5.
    m_sizeForm = CSize(px(t->cx), py(t->cy));
    return BuildTemplateControls(t, w, m_hWnd, px, py, fm) ? TRUE : FALSE;
}

void CFormView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // A form view gets no WM_INITDIALOG here, so this is where its controls first receive their
    // data.
    UpdateData(FALSE);
}
