/*
 * Drives the program's windows from a test as a user would and records what they show. A TestHost
 * installs hooks for modal dialogs, popup menus and beeps, which reach it through one global
 * pointer, and puts message boxes under scripted answers; its destructor undoes this. Answers,
 * dialog handlers and menu choices must be queued before the action that needs them, because modal
 * code asks for them while that action is still running. Mouse buttons and moves enter where Qt
 * takes them from the window system, while keys, wheel and tip requests are sent straight to a
 * widget. Work that windows post is carried out by pumping the event loop.
 */
#include "platform/afx/TestHost.h"
#include "platform/system/System.h"
#include "WndImpl.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/afx/ReportView.h"
#include <chrono>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <cstring>

// Qt's entry for mouse input from the window system (exported by Qt GUI).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace mexor_test {
namespace {
// The hooks are plain functions without a context, so they find their host here. While it is null
// they do nothing, and MenuHook answers 0.
TestHost* g_host = nullptr;

// Local classes carry a '*' in front of their names; the rest compare as text.
CString PlainTypeName(const char* n) { return CString(n && *n == '*' ? n + 1 : n); }

void ModalHook(CDialog* dlg) {
    if (g_host) g_host->HandleModal(*dlg);
}

void BeepHook(bool message, UINT type, DWORD frequency, DWORD duration) {
    if (g_host) g_host->RecordBeep({message, type, frequency, duration});
}

UINT MenuHook(const CMenu& menu) { return g_host ? g_host->ChooseFromMenu(menu) : 0; }

// The focused widget; before the window system has activated the window,
// the one that will have the focus when it does.
QWidget* FocusTarget() {
    // The order matters: the focus widget if it may take input, then the running modal dialog,
    // then Qt's own modal widget, then the active window.
    QWidget* modal = mexor_afx::ModalTop();
    // a window the running modal dialog disables takes no keys
    if (QWidget* w = QApplication::focusWidget())
        if (!mexor_afx::InputDisabled(w)) return w;
    QWidget* top = modal;
    if (!top) top = QApplication::activeModalWidget();
    if (!top) top = QApplication::activeWindow();
    if (!top) return nullptr;
    // A window remembers which child has its focus even while inactive. Without such a child the
    // window itself gets the keys.
    return top->focusWidget() ? top->focusWidget() : top;
}
}  // namespace

// The application must exist before the rest. Boxes left from earlier are cleared before scripting
// starts, and g_host is set last, so the hooks stay idle until the host is ready.
TestHost::TestHost() {
    mexor_afx::EnsureApp();
    mexor_msgbox::Clear();
    mexor_msgbox::SetScripted(true);
    mexor_afx::SetModalHook(&ModalHook);
    mexor_afx::SetMenuHook(&MenuHook);
    mexor_afx::SetBeepHook(&BeepHook);
    g_host = this;
}

// g_host goes first, so a hook called during the teardown finds no host. Held keys are released
// too, and the final Pump carries out pending deletions so that they do not reach into the next
// test.
TestHost::~TestHost() {
    g_host = nullptr;
    mexor_afx::SetBeepHook(nullptr);
    mexor_afx::SetModalHook(nullptr);
    mexor_afx::SetMenuHook(nullptr);
    mexor_msgbox::SetScripted(false);
    mexor_msgbox::Clear();
    mexor_keys::ClearForTest();
    Pump();
}

TestHost* TestHost::Current() { return g_host; }

void TestHost::QueueAnswer(int id) { mexor_msgbox::QueueAnswer(id); }
std::vector<mexor_msgbox::Shown> TestHost::Boxes() const { return mexor_msgbox::Taken(); }
std::vector<CString> TestHost::BoxTexts() const { return mexor_msgbox::Texts(); }

// An empty type name marks a handler that is matched by template id.
void TestHost::OnModal(UINT templateId, Handler handler) { m_handlers.push_back({templateId, CString(), std::move(handler)}); }
void TestHost::OnModalClass(const char* typeName, Handler handler) {
    m_handlers.push_back({0, PlainTypeName(typeName), std::move(handler)});
}

// Handlers are tried in the order they were queued and each serves one dialog. Two queued for the
// same dialog thus serve its first and its second opening.
void TestHost::HandleModal(CDialog& dlg) {
    ++m_modalCount;
    // typeid of the reference gives the class of the actual object, not CDialog. The text depends
    // on the compiler, so OnModalClass expects a name made by typeid as well.
    CString type = PlainTypeName(typeid(dlg).name());
    Handler handler;
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        // A handler with a type name is compared by class alone, even if an id would fit. An id of
        // 0 matches no dialog.
        bool byClass = !it->typeName.IsEmpty() && it->typeName == type;
        bool byId = it->typeName.IsEmpty() && it->templateId && it->templateId == dlg.GetTemplateId();
        if (byClass || byId) {
            // Taken out of the queue before it runs, because the handler may open further dialogs,
            // which search and change the same queue.
            handler = std::move(it->handler);
            m_handlers.erase(it);
            break;
        }
    }
    // The later steps keep the handle and not the reference, since the dialog object may be gone
    // when they run.
    HWND h = dlg.m_hWnd;
    CString caption;
    dlg.GetWindowText(caption);
    CString what;
    what.Format("%s %u %s", type.GetString(), dlg.GetTemplateId(), caption.GetString());
    if (!handler) {
        m_unexpected.push_back(what);
        // Nobody would end a dialog that the test did not expect, and its modal loop would hold
        // the test. It is noted by class, template id and caption, then cancelled.
        dlg.EndDialog(IDCANCEL);
        return;
    }
    // The handler runs inside the dialog's modal loop, as the user would act.
    QPointer<QObject> guard(dlg.GetWidget());
    // The dialog's widget is the timer's context, so the call is dropped if the widget goes first.
    // The zero delay makes the handler wait for the event loop.
    QTimer::singleShot(0, dlg.GetWidget(), [this, h, handler, what, guard]() {
        CDialog* d = dynamic_cast<CDialog*>(CWnd::FromHandle(h));
        if (!d) return;
        handler(*d);
        // still open once the posted work is done: the handler forgot to end it
        QTimer::singleShot(0, [this, h, what]() {
            auto* still = dynamic_cast<CDialog*>(CWnd::FromHandle(h));
            if (still && still->IsModalRunning()) {
                m_leftOpen.push_back(what);
                still->EndDialog(IDCANCEL);
            }
        });
    });
}

// Records the menu twice: the texts without separators, and the whole list with separators and
// enabled state. Then it answers with the next queued choice.
UINT TestHost::ChooseFromMenu(const CMenu& menu) {
    std::vector<CString> texts;
    std::vector<MenuItemShown> shown;
    for (const CMenu::Item& i : menu.Items()) {
        bool separator = i.flags & MF_SEPARATOR;
        if (!separator) texts.push_back(i.text);
        shown.push_back({separator ? CString() : i.text, !(i.flags & (MF_GRAYED | MF_DISABLED)), separator});
    }
    m_menus.push_back(texts);
    m_shownMenus.push_back(shown);
    // Without a queued choice the menu is answered with 0, as if it had been dismissed.
    if (m_menuChoices.empty()) return 0;
    MenuChoice choice = m_menuChoices.front();
    m_menuChoices.erase(m_menuChoices.begin());
    // A choice by id is returned as it stands, without looking whether the menu contains it.
    if (!choice.byText) return choice.id;
    // the first item of that text, as the eye finds it; the menu refuses a grayed one
    for (const CMenu::Item& i : menu.Items())
        if (!(i.flags & MF_SEPARATOR) && i.text == choice.text) return (UINT)i.id;
    return 0;
}

// click() does nothing on a disabled button, as with a real user. A missing control or one that is
// no button is passed over silently.
void TestHost::Press(CWnd& dlg, int id) {
    CWnd* c = dlg.GetDlgItem(id);
    if (!c) return;
    if (auto* b = qobject_cast<QAbstractButton*>(c->GetWidget())) b->click();
}

void TestHost::SetText(CWnd& dlg, int id, const char* text) {
    if (CWnd* c = dlg.GetDlgItem(id)) c->SetWindowText(text);
}

void TestHost::Choose(CWnd& dlg, int id, int index) {
    CWnd* c = dlg.GetDlgItem(id);
    if (!c) return;
    if (auto* combo = qobject_cast<QComboBox*>(c->GetWidget())) {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal Qt keeps for a user's choice, so it
        // is emitted by hand, even when the index stays the same.
        emit combo->activated(index);
    } else if (auto* list = qobject_cast<QListWidget*>(c->GetWidget())) {
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

void TestHost::Check(CWnd& dlg, int id, bool on) {
    CWnd* c = dlg.GetDlgItem(id);
    auto* b = c ? qobject_cast<QAbstractButton*>(c->GetWidget()) : nullptr;
    // Clicked and not set with setChecked, so that the clicked signal goes out as for a user. A
    // button already in the wanted state is left alone and its handler does not run.
    if (b && b->isChecked() != on) b->click();
}

// Sends one key, down and up, to the focused widget. Return, Escape, Tab, Space and Backspace
// carry their character; letters and digits carry a key code without text, so Type is the one for
// entering text.
void TestHost::KeyPress(int vk) {
    QWidget* w = FocusTarget();
    if (!w) return;
    Qt::Key key = Qt::Key_unknown;
    QString text;
    switch (vk) {
    case VK_RETURN: key = Qt::Key_Return; text = "\r"; break;
    case VK_ESCAPE: key = Qt::Key_Escape; text = QChar(0x1B); break;
    case VK_TAB: key = Qt::Key_Tab; text = "\t"; break;
    case VK_UP: key = Qt::Key_Up; break;
    case VK_DOWN: key = Qt::Key_Down; break;
    case VK_LEFT: key = Qt::Key_Left; break;
    case VK_RIGHT: key = Qt::Key_Right; break;
    case VK_SPACE: key = Qt::Key_Space; text = " "; break;
    case VK_DELETE: key = Qt::Key_Delete; break;
    case VK_BACK: key = Qt::Key_Backspace; text = QChar(8); break;
    case VK_PRIOR: key = Qt::Key_PageUp; break;
    case VK_NEXT: key = Qt::Key_PageDown; break;
    case VK_HOME: key = Qt::Key_Home; break;
    case VK_END: key = Qt::Key_End; break;
    default:
        // Function keys are consecutive in both numberings: VK_F1 + 4 gives Key_F5. Letters and
        // digits have the same codes in both and are cast directly.
        if (vk >= VK_F1 && vk <= VK_F12) key = Qt::Key(Qt::Key_F1 + (vk - VK_F1));
        else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) key = Qt::Key(vk);
        break;
    }
    Qt::KeyboardModifiers mods;
    // GetKeyState is negative while a key is down.
    if (GetKeyState(VK_SHIFT) < 0) mods |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0) mods |= Qt::ControlModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    // The press may have closed a dialog or moved the focus, so the release goes to whoever has
    // the focus now, and w is not used again.
    if (QWidget* again = FocusTarget()) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(again, &release);
    }
}

// Each byte is a cp1254 character and is sent as a key press with its text, without a release. The
// target is looked up anew for each one, since a typed character may move the focus.
void TestHost::Type(const char* text) {
    for (const char* p = text; p && *p; ++p) {
        QWidget* w = FocusTarget();
        if (!w) return;
        QChar ch((char16_t)cp1254::ToUnicode((unsigned char)*p));
        Qt::Key key = Qt::Key_unknown;
        // Only A to Z get a key code, so "a" arrives as Key_A, while "ş" stays Key_unknown and is
        // carried by its text alone.
        if (ch.toUpper().unicode() >= 'A' && ch.toUpper().unicode() <= 'Z') key = Qt::Key(ch.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

namespace {
// The mouse as the window system reports it to Qt (the entry Qt's own test
// library drives windows through).
Qt::MouseButtons g_buttons;
// The timestamp given to Qt, which tells a double click by the time between two presses. It moves
// forward just in Later(), so events sent without that call count as simultaneous.
int g_mouseTime = 1000;

Qt::MouseButton QtButton(TestHost::Button b) {
    return b == TestHost::Button::Right ? Qt::RightButton : b == TestHost::Button::Middle ? Qt::MiddleButton : Qt::LeftButton;
}
Qt::KeyboardModifiers HeldKeys() {
    Qt::KeyboardModifiers mods;
    if (GetKeyState(VK_SHIFT) < 0) mods |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0) mods |= Qt::ControlModifier;
    return mods;
}
// The window's top-level window and the point there; false when it shows nothing.
bool WhereOnScreen(CWnd& wnd, CPoint at, QWindow*& window, QPointF& local, QPointF& global) {
    QWidget* w = wnd.GetWidget();
    if (!w || !w->isVisible()) return false;
    QWidget* top = w->window();
    // There is no handle until the top-level window has a native window, and Qt's mouse entry
    // needs one.
    window = top->windowHandle();
    if (!window) return false;
    // The point is given in the widget's own coordinates; Qt wants it in the top-level window's
    // and on the screen.
    QPoint p = w->mapTo(top, QPoint(at.x, at.y));
    local = p;
    global = top->mapToGlobal(p);
    return true;
}
void MouseEvent(CWnd& wnd, CPoint at, Qt::MouseButton button, QEvent::Type type) {
    QWindow* window;
    QPointF local, global;
    if (!WhereOnScreen(wnd, at, window, local, global)) return;
    // Qt expects the buttons as they are after the event: a press includes its own button, a
    // release no longer does.
    g_buttons.setFlag(button, type == QEvent::MouseButtonPress);
    qt_handleMouseEvent(window, local, global, g_buttons, button, type, HeldKeys(), g_mouseTime);
    // Handles what the event has set off before the caller sends the next one.
    QCoreApplication::processEvents();
}
// The mouse moved with the buttons held as they are.
void MoveEvent(CWnd& wnd, CPoint at) {
    QWindow* window;
    QPointF local, global;
    if (!WhereOnScreen(wnd, at, window, local, global)) return;
    qt_handleMouseEvent(window, local, global, g_buttons, Qt::NoButton, QEvent::MouseMove, HeldKeys(), g_mouseTime);
    QCoreApplication::processEvents();
}
// A press, moves in steps and the release, as a hand drags.
void Drag(CWnd& wnd, CPoint from, CPoint to) {
    MouseEvent(wnd, from, Qt::LeftButton, QEvent::MouseButtonPress);
    // Multiplying before dividing makes the last step land exactly on the target: from 0 to 100
    // the moves go to 25, 50, 75 and 100.
    for (int i = 1; i <= 4; ++i) MoveEvent(wnd, CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
    MouseEvent(wnd, to, Qt::LeftButton, QEvent::MouseButtonRelease);
}
// The point at num/den across the heading of a column, in the list's coordinates.
CPoint HeadingPoint(const mexor_afx::ReportView* v, int logical, int num, int den) {
    QHeaderView* h = v->Header();
    // For a section 80 wide that starts at 100, 3/4 gives x 160, and 1/1 gives 180, its right end.
    QPoint p(h->sectionViewportPosition(logical) + h->sectionSize(logical) * num / den, h->height() / 2);
    p = h->viewport()->mapTo(const_cast<mexor_afx::ReportView*>(v), p);
    return CPoint(p.x(), p.y());
}
// The next press comes too late to make a double click with the last.
void Later() { g_mouseTime += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1; }
}  // namespace

void TestHost::MouseMove(CWnd& wnd, CPoint at) { MoveEvent(wnd, at); }
void TestHost::MouseDown(CWnd& wnd, CPoint at, Button b) {
    MouseEvent(wnd, at, QtButton(b), QEvent::MouseButtonPress);
}
// Ends with Later(), so a following Click is a new single click. DoubleClick avoids this function
// between its presses for that reason.
void TestHost::MouseUp(CWnd& wnd, CPoint at, Button b) {
    MouseEvent(wnd, at, QtButton(b), QEvent::MouseButtonRelease);
    Later();
}
void TestHost::Click(CWnd& wnd, CPoint at, Button b) {
    MouseDown(wnd, at, b);
    MouseUp(wnd, at, b);
}
void TestHost::DoubleClick(CWnd& wnd, CPoint at, Button b) {
    Qt::MouseButton qb = QtButton(b);
    // The first click may close the window and take the CWnd with it, so wnd is used again only
    // while its widget lives. The four events share one timestamp, which makes Qt report the
    // second press as a double click.
    QPointer<QWidget> alive = wnd.GetWidget();
    MouseEvent(wnd, at, qb, QEvent::MouseButtonPress);
    if (alive) MouseEvent(wnd, at, qb, QEvent::MouseButtonRelease);
    if (alive) MouseEvent(wnd, at, qb, QEvent::MouseButtonPress);
    if (alive) MouseEvent(wnd, at, qb, QEvent::MouseButtonRelease);
    Later();
}
// Both orders are positions as shown on the screen, not column numbers. For a target heading 80
// wide at x 200, a drag to the right ends at 260 and one to the left at 220, each past the middle
// at 240.
void TestHost::DragHeader(CListCtrl& list, int fromOrder, int toOrder) {
    const mexor_afx::ReportView* v = mexor_afx::ReportOf(list.GetWidget());
    if (!v || !v->isVisible()) return;
    // The header gives -1 for a position it does not have.
    int from = v->Header()->logicalIndex(fromOrder), to = v->Header()->logicalIndex(toOrder);
    if (from < 0 || to < 0) return;
    // a heading takes another's place once dragged past that one's middle
    Drag(list, HeadingPoint(v, from, 1, 2), HeadingPoint(v, to, toOrder > fromOrder ? 3 : 1, 4));
    Later();
}
void TestHost::DragColumnEdge(CListCtrl& list, int order, int dx) {
    const mexor_afx::ReportView* v = mexor_afx::ReportOf(list.GetWidget());
    if (!v || !v->isVisible()) return;
    int col = v->Header()->logicalIndex(order);
    if (col < 0) return;
    CPoint edge = HeadingPoint(v, col, 1, 1);
    // The point at 1/1 already belongs to the next heading, so the grip is one pixel further in:
    // 179 for a section from 100 to 180.
    edge.x -= 1;
    Drag(list, edge, CPoint(edge.x + dx, edge.y));
    Later();
}
CString TestHost::TipAt(CWnd& wnd, CPoint at) {
    QWidget* w = wnd.GetWidget();
    if (!w || !w->isVisible()) return CString();
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    // A scroll area receives its tip events at the viewport, so the point is converted to that
    // widget's coordinates through the screen.
    QWidget* target = area ? area->viewport() : w;
    QPoint global = w->mapToGlobal(QPoint(at.x, at.y));
    QHelpEvent e(QEvent::ToolTip, target->mapFromGlobal(global), global);
    QApplication::sendEvent(target, &e);
    CString shown = QToolTip::isVisible() ? CString(cp1254::FromUtf8(QToolTip::text().toStdString()).c_str()) : CString();
    // a tip fades out: wait until it has gone, so the next point starts clean
    QToolTip::hideText();
    // Bounded to 200 rounds, about a second of sleeping, so a tip that will not go cannot hang the
    // test.
    for (int i = 0; i < 200 && QToolTip::isVisible(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return shown;
}
void TestHost::Wheel(CWnd& wnd, CPoint at, int notches) {
    QWidget* w = wnd.GetWidget();
    if (!w || !w->isVisible()) return;
    QPoint global = w->mapToGlobal(QPoint(at.x, at.y));
    // childAt gives the innermost child at the point, or null where the window itself lies open.
    QWidget* target = w->childAt(QPoint(at.x, at.y)) ? w->childAt(QPoint(at.x, at.y)) : w;
    // A window that the running modal dialog disables gets no wheel.
    if (mexor_afx::InputDisabled(target)) return;
    // as the window system's wheel: what a widget leaves goes on to its parents
    for (QPointer<QWidget> t = target; t;) {
        // Positive notches turn the wheel away from the user: 2 gives an angle of 240, -1 gives
        // -120.
        QWheelEvent e(t->mapFromGlobal(global), global, QPoint(), QPoint(0, notches * WHEEL_DELTA), g_buttons, HeldKeys(),
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(t, &e);
        // A handler may destroy its widget, so t is tested first. The walk ends at a top-level
        // window and does not go on to the window that owns it.
        if (!t || e.isAccepted() || t->isWindow()) break;
        t = t->parentWidget();
    }
    QCoreApplication::processEvents();
}

// Returns a copy made under the lock, so the caller can read it while further beeps are recorded.
std::vector<TestHost::Sound> TestHost::Beeps() const {
    std::lock_guard<std::mutex> g(m_beepLock);
    return m_beeps;
}
void TestHost::ClearBeeps() {
    std::lock_guard<std::mutex> g(m_beepLock);
    m_beeps.clear();
}
void TestHost::RecordBeep(const Sound& s) {
    std::lock_guard<std::mutex> g(m_beepLock);
    m_beeps.push_back(s);
}

bool TestHost::FireTimer(CWnd& wnd, UINT_PTR id) { return mexor_afx::FireTimer(wnd.m_hWnd, id); }

// Sends WM_MOVING before the move, as a real drag does. The handler may change the rectangle
// through the pointer, and the window goes where the changed one says.
void TestHost::DragWindow(CWnd& wnd, int dx, int dy) {
    CRect frame;
    wnd.GetWindowRect(&frame);
    frame.OffsetRect(dx, dy);
    // Copied beforehand because wnd itself may be gone after the message.
    HWND self = wnd.m_hWnd;
    wnd.SendMessage(WM_MOVING, 0, (LPARAM)(LPRECT)&frame);
    if (!::IsWindow(self)) return;
    wnd.MoveWindow(frame.left, frame.top, frame.Width(), frame.Height());
}
// Returns the frame in screen coordinates as WM_SIZING left it, so a test can check the limits the
// window sets.
CRect TestHost::DragEdge(CWnd& wnd, UINT edge, int dx, int dy) {
    CRect frame;
    wnd.GetWindowRect(&frame);
    // A corner moves two sides: WMSZ_BOTTOMRIGHT with dx 10 and dy 5 adds 10 to right and 5 to
    // bottom, while left and top stay.
    const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    if (left) frame.left += dx;
    if (right) frame.right += dx;
    if (top) frame.top += dy;
    if (bottom) frame.bottom += dy;
    HWND self = wnd.m_hWnd;
    wnd.SendMessage(WM_SIZING, edge, (LPARAM)(LPRECT)&frame);
    if (!::IsWindow(self)) return frame;
    // Converted in a copy, so the returned frame keeps its screen coordinates.
    CRect placed = frame;
    // a child window is placed in its parent's client coordinates
    QWidget* w = wnd.GetWidget();
    if (CWnd* parent = w && !w->isWindow() ? wnd.GetParent() : nullptr) parent->ScreenToClient(&placed);
    wnd.MoveWindow(placed.left, placed.top, placed.Width(), placed.Height());
    return frame;
}
// A key set down stays down until it is set up again or the host is destroyed.
void TestHost::SetKey(int vk, bool down) { mexor_keys::SetForTest(vk, down); }

namespace {
QMenuBar* BarOf(CWnd& frame) {
    auto* main = qobject_cast<QMainWindow*>(frame.GetWidget());
    // menuWidget() only looks. QMainWindow::menuBar() would create an empty bar for a frame that
    // has none.
    return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
}

std::vector<TestHost::MenuBarItem> ItemsOf(QWidget* menu) {
    std::vector<TestHost::MenuBarItem> out;
    // Emitted before the actions are read, because handlers of this signal may fill the menu or
    // change what is enabled. Submenus get the same through the recursion.
    if (auto* m = qobject_cast<QMenu*>(menu)) Q_EMIT m->aboutToShow();
    for (QAction* a : menu->actions()) {
        TestHost::MenuBarItem item{CString(), a->isSeparator(), a->isEnabled(), {}};
        if (!a->isSeparator()) item.text = mexor_afx::FromQ(a->text());
        if (a->menu()) item.items = ItemsOf(a->menu());
        out.push_back(std::move(item));
    }
    return out;
}

QAction* PopupAction(QMenuBar* bar, const char* popup) {
    if (!bar) return nullptr;
    const QString wanted = mexor_afx::Q(popup);
    for (QAction* a : bar->actions())
        if (a->menu() && a->text() == wanted) return a;
    return nullptr;
}
}  // namespace

std::vector<TestHost::MenuBarItem> TestHost::MenuBar(CWnd& frame) {
    QMenuBar* bar = BarOf(frame);
    return bar ? ItemsOf(bar) : std::vector<MenuBarItem>();
}

// Chooses an item directly under the popup without showing the menu; submenus are not searched.
// Texts must match exactly, marks included.
bool TestHost::ChooseFromMenuBar(CWnd& frame, const char* popup, const char* item) {
    QAction* p = PopupAction(BarOf(frame), popup);
    QMenu* menu = p ? p->menu() : nullptr;
    if (!menu) return false;
    Q_EMIT menu->aboutToShow();
    const QString wanted = mexor_afx::Q(item);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu() || a->text() != wanted) continue;
        // The first item with the text decides: if it is disabled the result is false, even if
        // another with the same text follows.
        if (!a->isEnabled()) return false;
        a->trigger();
        return true;
    }
    return false;
}

// Any Qt popup counts, so the open list of a combo box gives true as well.
bool TestHost::MenuOpen() { return QApplication::activePopupWidget() != nullptr; }

// Without the hook popup menus open for real, and queued menu choices are not used. Passing false
// puts the hook back.
void TestHost::ShowRealMenus(bool on) { mexor_afx::SetMenuHook(on ? nullptr : &MenuHook); }

// Call this before opening the menu, since a real one holds its caller until it closes. The timer
// goes on firing in the menu's own loop; if nothing opens within ms, act is dropped.
void TestHost::WhenMenuOpens(std::function<void()> act, int ms) {
    auto* poll = new QTimer(qApp);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, until] {
        const bool open = MenuOpen();
        if (!open && std::chrono::steady_clock::now() < until) return;
        // Stopped before act runs, because act may run an event loop of its own in which the timer
        // would fire again.
        poll->stop();
        poll->deleteLater();
        if (open) act();
    });
    poll->start(10);
}

// Returns -1 alike for a window without a record, an unknown timer and one that is not running.
int TestHost::TimerInterval(CWnd& wnd, UINT_PTR id) {
    mexor_afx::WndRecord* r = mexor_afx::Rec(wnd.m_hWnd);
    if (!r) return -1;
    auto it = r->timers.find(id);
    if (it == r->timers.end() || !it->second || !it->second->isActive()) return -1;
    return it->second->interval();
}

CPoint TestHost::MenuBarPoint(CWnd& frame, const char* popup) {
    QMenuBar* bar = BarOf(frame);
    QAction* p = PopupAction(bar, popup);
    QWidget* client = frame.GetWidget();
    if (!p || !client) return CPoint(-1, -1);
    // A popup was found, so bar cannot be null here. The point is in the frame's client
    // coordinates, as Click and MouseDown take it.
    const QPoint at = client->mapFromGlobal(bar->mapToGlobal(bar->actionGeometry(p).center()));
    return CPoint(at.x(), at.y());
}

void TestHost::Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        // processEvents alone can leave objects waiting after deleteLater, so their deletion is
        // asked for explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The condition is tested before the first round, so one that already holds returns true at once.
// The time is checked between rounds, so a slow round can overrun ms.
bool TestHost::PumpUntil(const std::function<bool()>& done, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Pump(1);
    }
    return true;
}

namespace {
QPixmap Grab(CWnd& wnd) {
    QWidget* w = wnd.GetWidget();
    if (!w) return QPixmap();
    // A hidden top-level window is shown without appearing on the screen, so that it is laid out
    // before the grab. It stays in that shown state afterwards.
    if (!w->isVisible() && w->isWindow()) {
        w->setAttribute(Qt::WA_DontShowOnScreen, true);
        w->show();
    }
    return w->grab();
}
}  // namespace

bool TestHost::SavePng(CWnd& wnd, const char* path) {
    if (!path) return false;
    QPixmap p = Grab(wnd);
    // Tests name their picture's folder; a fresh machine has none of them yet.
    QString file = QString::fromLocal8Bit(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    return !p.isNull() && p.save(file, "PNG");
}

COLORREF TestHost::PixelAt(CWnd& wnd, int x, int y) {
    QImage image = Grab(wnd).toImage();
    // RGB leaves the top byte 0, so no real colour equals this value for a point outside the
    // picture.
    if (!image.valid(x, y)) return 0xFFFFFFFFu;
    QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool TestHost::Picture(CWnd& wnd, CBitmap& bitmap) {
    QPixmap p = Grab(wnd);
    if (p.isNull()) return false;
    // The old content is released only once a new picture exists; after a failed grab the bitmap
    // is unchanged.
    bitmap.DeleteObject();
    if (!bitmap.CreateBitmap(p.width(), p.height(), 1, 32, nullptr)) return false;
    // Converted to 32 bits per pixel to agree with the depth the bitmap was created with.
    bitmap.Impl()->image = p.toImage().convertToFormat(QImage::Format_RGB32);
    return true;
}
}  // namespace mexor_test
