// Window classes the program registers, the windows made of them, and the
// scroll bars a window has of its own (WS_HSCROLL, WS_VSCROLL).
#include "platform/afx/WndClass.h"
#include "WndImpl.h"
#include "platform/afx/ControlsImpl.h"
#include "platform/gdi/GdiImpl.h"
#include <QCursor>
#include <QMouseEvent>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <mutex>
#include <strings.h>

using mexor_afx::Rec;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
// One registered class. AfxRegisterClass points the name fields of wc at the strings kept here, so
// the caller's own buffers may go after registration.
struct ClassEntry {
    WNDCLASS wc;
    CString name, menuName;
    CBrush background;      // the class's own copy of its brush
    int sysColor = -1;      // or a system colour (hbrBackground was index + 1)
};

std::mutex g_classesLock;
// Held by pointer, so that growth of the vector moves no entry: windows and callers keep plain
// pointers to them and to their strings.
std::vector<std::unique_ptr<ClassEntry>> g_classes;

// The caller holds g_classesLock. Names compare without regard to case, and a class of the asking
// instance wins over a CS_GLOBALCLASS one of another instance, since the global pass runs only
// after the first found nothing.
const ClassEntry* FindLocked(HINSTANCE instance, const char* name, bool globalToo) {
    if (!name || !*name) return nullptr;
    for (const auto& c : g_classes)
        if (c->wc.hInstance == instance && strcasecmp(c->name, name) == 0) return c.get();
    if (globalToo)
        for (const auto& c : g_classes)
            if ((c->wc.style & CS_GLOBALCLASS) && strcasecmp(c->name, name) == 0) return c.get();
    return nullptr;
}
// Entries stay for the life of the process: what is found stays valid.
const ClassEntry* FindClass(HINSTANCE instance, const char* name, bool globalToo) {
    std::lock_guard<std::mutex> g(g_classesLock);
    return FindLocked(instance, name, globalToo);
}

// A cursor handle here is the number LoadCursor was given, so it can be switched on directly; what
// is not listed shows as the arrow.
Qt::CursorShape ShapeOf(HCURSOR c) {
    switch ((ULONG_PTR)c) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32649: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// What a window keeps of one of its bars, as Windows keeps it.
struct BarState {
    int min = 0, max = 100, pos = 0, trackPos = 0;
    UINT page = 0;
    bool disableNoScroll = false;
    // The last position that still shows a full page: for 0..100 with a page of 10 it is 100 - 9 =
    // 91. A page of 0 or 1 leaves max itself, and the result never falls below min.
    int LastPos() const { return std::max(min, max - std::max((int)page - 1, 0)); }
    // For 0..100 a page of 100 still scrolls (positions 0 and 1), a page of 101 covers the whole
    // range and does not. Without a page any range longer than one position scrolls.
    bool Scrolls() const { return page ? (int)page <= max - min : max > min; }
};

class ClassWindow;

// One of a window's own bars: it reports the user's actions to its window
// and moves only where the window then puts it.
class WindowBar : public QScrollBar {
public:
    WindowBar(Qt::Orientation o, ClassWindow* owner);
    BarState state;
    // Set by a user action, cleared at mouse release, so that SB_ENDSCROLL goes out only after
    // something was reported.
    bool acted = false;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Act(int action);
    void Send(int code, int pos);
    ClassWindow* m_owner;
};

class ClassWindow : public QWidget {
public:
    ClassWindow(const ClassEntry* c, DWORD style, QWidget* parent) : QWidget(parent), entry(c) {
        // Marks the widget for ClassWindowOf and ScrollBarsExtent, which cast to ClassWindow on
        // the strength of this property alone; no other kind of widget may carry it.
        setProperty("mexorClassWindow", true);
        if (style & WS_HSCROLL) m_h = new WindowBar(Qt::Horizontal, this);
        if (style & WS_VSCROLL) m_v = new WindowBar(Qt::Vertical, this);
        Layout();
    }
    WindowBar* Bar(int nBar) const { return nBar == SB_HORZ ? m_h : nBar == SB_VERT ? m_v : nullptr; }
    // The width is that of the vertical bar, the height that of the horizontal one, 0 for a bar
    // absent or hidden. isVisibleTo answers also while the window itself is not yet shown.
    QSize Extent() const {
        int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return QSize(m_v && m_v->isVisibleTo(this) ? e : 0, m_h && m_h->isVisibleTo(this) ? e : 0);
    }
    // Each bar is shortened by the other one's extent, so the corner stays free. With bars of 16
    // in a window of 200 x 100 the vertical one gets (184, 0, 16, 84), the horizontal one (0, 84,
    // 184, 16).
    void Layout() {
        QSize e = Extent();
        int full = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        if (m_v) m_v->setGeometry(width() - full, 0, full, height() - e.height());
        if (m_h) m_h->setGeometry(0, height() - full, width() - e.width(), full);
    }
    CWnd* Window() const {
        WndRecord* r = RecOf(this);
        return r ? r->owner : nullptr;
    }

protected:
    void resizeEvent(QResizeEvent*) override { Layout(); }
    // Tab stays with a window that asks for it (DLGC_WANTTAB, DLGC_WANTALLKEYS)
    bool focusNextPrevChild(bool next) override {
        // Returning false makes Qt deliver the Tab as an ordinary key press instead of moving the
        // focus. The question is put only while this window itself has the focus, not one of its
        // children.
        if (hasFocus())
            if (CWnd* w = Window(); w && (w->SendMessage(WM_GETDLGCODE, VK_TAB, 0) & (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
                return false;
        return QWidget::focusNextPrevChild(next);
    }

public:
    // Borrowed from g_classes; null for a window made by CreateScrollingWindow, which has bars but
    // no registered class.
    const ClassEntry* const entry;

private:
    WindowBar* m_h = nullptr;
    WindowBar* m_v = nullptr;
};

WindowBar::WindowBar(Qt::Orientation o, ClassWindow* owner) : QScrollBar(o, owner), m_owner(owner) {
    setProperty("mexorNonClient", true);
    setFocusPolicy(Qt::NoFocus);
    // Matches the defaults of BarState, so bar and state agree before the program's first
    // SetScrollInfo.
    setRange(0, 100);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Act(action); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { Send(SB_THUMBPOSITION, state.trackPos); });
}

// Runs inside Qt's actionTriggered, when the slider position has already changed but the value has
// not: Qt commits whatever slider position stands when this returns.
void WindowBar::Act(int action) {
    int code;
    switch (action) {
    case SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case SliderSingleStepSub: code = SB_LINEUP; break;
    case SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case SliderPageStepSub: code = SB_PAGEUP; break;
    case SliderToMinimum: code = SB_TOP; break;
    case SliderToMaximum: code = SB_BOTTOM; break;
    case SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    acted = true;
    if (code == SB_THUMBTRACK) {
        state.trackPos = sliderPosition();
    } else {
        // the window decides where the bar goes
        setSliderPosition(state.pos);
    }
    Send(code, code == SB_THUMBTRACK ? state.trackPos : state.pos);
}

// The message has only 16 bits for the position, so 70000 arrives as 4464. While the thumb is
// held, GetScrollInfo with SIF_TRACKPOS gives it in full.
void WindowBar::Send(int code, int pos) {
    if (CWnd* w = m_owner->Window())
        w->SendMessage(orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, (WORD)pos), 0);
}

void WindowBar::mouseReleaseEvent(QMouseEvent* e) {
    // The base class may send SB_THUMBPOSITION from within this call, and its handler may destroy
    // the window and this bar with it; the guarded pointer tells before a member is touched.
    // SB_ENDSCROLL thus comes last.
    QPointer<WindowBar> self(this);
    QScrollBar::mouseReleaseEvent(e);
    if (self && acted) {
        acted = false;
        Send(SB_ENDSCROLL, 0);
    }
}

// Shows the state on the bar; the bar goes and comes as there is something to scroll.
void ShowState(WindowBar* b, ClassWindow* w) {
    const BarState& s = b->state;
    // Changes made by the program must not come out as signals of the bar.
    QSignalBlocker quiet(b);
    // The range goes before the value, because Qt clamps a value to the range in force. Qt's
    // maximum is the last reachable position, not the end of the Windows range.
    b->setRange(s.min, s.LastPos());
    b->setPageStep(std::max((int)s.page, 1));
    b->setSingleStep(1);
    b->setValue(s.pos);
    bool scrolls = s.Scrolls();
    // Taken before setVisible, to tell below whether the bar came or went. Layout runs before that
    // message, so the handler finds both bars already in place.
    bool shown = b->isVisibleTo(w);
    b->setEnabled(scrolls);
    b->setVisible(scrolls || s.disableNoScroll);
    w->Layout();
    // the bar's coming or going changes the client area
    if (b->isVisibleTo(w) != shown) mexor_afx::SendClientSize(w);
}

ClassWindow* ClassWindowOf(QWidget* widget) {
    return widget && widget->property("mexorClassWindow").toBool() ? static_cast<ClassWindow*>(widget) : nullptr;
}
ClassWindow* ClassWindowOf(const CWnd* w) { return ClassWindowOf(w ? w->GetWidget() : nullptr); }
// The class a window of the layer was made of, null for the layer's own classes.
const ClassEntry* ClassOf(const WndRecord* r) {
    ClassWindow* w = r ? ClassWindowOf(r->widget.data()) : nullptr;
    return w ? w->entry : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------
// Registration

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandle(hWnd);
    // The qualified call skips virtual dispatch: an override of DefWindowProc in the window's C++
    // class is not entered.
    return w ? w->CWnd::DefWindowProc(message, wParam, lParam) : 0;
}

// Refuses an empty name, a window procedure other than DefWindowProc, the name of a built-in
// control class, and a name the same instance has already registered.
BOOL AfxRegisterClass(WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return FALSE;
    if (wc->lpfnWndProc && wc->lpfnWndProc != &::DefWindowProc) return FALSE;
    if (mexor_afx::FindControlClass(wc->lpszClassName)) return FALSE;
    HINSTANCE instance = wc->hInstance ? wc->hInstance : AfxGetInstanceHandle();
    auto e = std::make_unique<ClassEntry>();
    e->wc = *wc;
    e->wc.hInstance = instance;
    e->wc.lpfnWndProc = &::DefWindowProc;
    e->name = wc->lpszClassName;
    e->menuName = wc->lpszMenuName && (ULONG_PTR)wc->lpszMenuName > 0xFFFF ? CString(wc->lpszMenuName) : CString();
    ULONG_PTR brush = (ULONG_PTR)wc->hbrBackground;
    // Small values are a system colour index plus one, not a handle: 6 means colour 5. The plus
    // one keeps index 0 apart from "no brush". A real brush is copied, so painting does not depend
    // on the program keeping its own.
    if (brush && brush <= COLOR_HOTLIGHT + 1) {
        e->sysColor = (int)brush - 1;
    } else if (CBrush* b = CBrush::FromHandle(wc->hbrBackground)) {
        switch (b->Style()) {
        case BS_SOLID: e->background.CreateSolidBrush(b->Color()); break;
        case BS_HATCHED: e->background.CreateHatchBrush(b->Hatch(), b->Color()); break;
        case BS_PATTERN: e->background.CreatePatternBrush(const_cast<CBitmap*>(&b->Pattern())); break;
        default: break;
        }
    }
    // The check for a duplicate and the insertion share one lock, so two threads cannot both
    // register the same name.
    std::lock_guard<std::mutex> g(g_classesLock);
    if (FindLocked(instance, wc->lpszClassName, false)) return FALSE;
    // The strings live in the heap entry, which the move below does not relocate, so these
    // pointers stay good. A menu name of at most 0xFFFF is a resource number and is kept as it is.
    e->wc.lpszClassName = e->name;
    e->wc.lpszMenuName = e->menuName.IsEmpty() ? wc->lpszMenuName : e->menuName.GetString();
    g_classes.push_back(std::move(e));
    return TRUE;
}

// The name is built from the arguments, so equal arguments give the same class and a repeated call
// returns the one registered before.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    HINSTANCE instance = AfxGetInstanceHandle();
    CString name;
    name.Format("Afx:%p:%x:%p:%p:%p", (void*)instance, nClassStyle, (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    if (const ClassEntry* c = FindClass(instance, name, false)) return c->name;
    WNDCLASS wc;
    wc.style = nClassStyle;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    if (!AfxRegisterClass(&wc)) return nullptr;
    // Looked up again to return the entry's own string; the local name ends with this function.
    const ClassEntry* c = FindClass(instance, name, false);
    return c ? c->name.GetString() : nullptr;
}

// A null out only asks whether the class exists. The strings in the copy still belong to the entry
// and must not be freed.
BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR name, LPWNDCLASS out) {
    const ClassEntry* c = FindClass(hInstance ? hInstance : AfxGetInstanceHandle(), name, true);
    if (!c) return FALSE;
    if (out) *out = c->wc;
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR name) {
    switch ((ULONG_PTR)name) {
    case 32512:
    case 32513:
    case 32514:
    case 32649: return hInstance ? nullptr : (HCURSOR)name;
    default: return nullptr;
    }
}

namespace mexor_afx {
QWidget* CreateRegisteredClassWidget(const CString& className, DWORD style, QWidget* parent) {
    // Classes of the program's instance come first, then global ones; null tells the caller that
    // the name is not registered.
    const ClassEntry* c = FindClass(AfxGetInstanceHandle(), className, true);
    if (!c) return nullptr;
    auto* w = new ClassWindow(c, style, parent);
    w->setCursor(ShapeOf(c->wc.hCursor));
    // a window takes the focus when its program gives it; the dialog's Tab stops at WS_TABSTOP
    w->setFocusPolicy((style & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
    return w;
}

QWidget* CreateScrollingWindow(DWORD style, QWidget* parent) { return new ClassWindow(nullptr, style, parent); }

bool IsRegisteredClassWindow(const WndRecord* r) { return ClassOf(r) != nullptr; }

bool TakesDoubleClicks(const WndRecord* r) {
    const ClassEntry* c = ClassOf(r);
    // A window without a registered class takes double clicks; a registered one only if its class
    // has CS_DBLCLKS.
    return !c || (c->wc.style & CS_DBLCLKS);
}

QSize ScrollBarsExtent(const QWidget* w) {
    return w && w->property("mexorClassWindow").toBool() ? static_cast<const ClassWindow*>(w)->Extent() : QSize(0, 0);
}

bool IsNonClient(const QWidget* w) { return w && w->property("mexorNonClient").toBool(); }

LRESULT DefaultEraseBackground(CWnd* w, HDC hdc) {
    const ClassEntry* c = w ? ClassOf(Rec(w->m_hWnd)) : nullptr;
    CDC* dc = CDC::FromHandle(hdc);
    QWidget* widget = w ? w->GetWidget() : nullptr;
    // A window without a registered class that carries kOwnPaint has no brush to ask for, so it
    // gets the application workspace colour.
    if (!c && dc && widget && widget->property(kOwnPaint).toBool()) {
        CRect r;
        w->GetClientRect(&r);
        CBrush b(::GetSysColor(COLOR_APPWORKSPACE));
        dc->FillRect(&r, &b);
        return 1;
    }
    // With nothing to fill, a registered class answers 0, "not erased", as WM_ERASEBKGND defines
    // it; a window without one answers 1.
    if (!c || !dc || (c->sysColor < 0 && !c->background.GetSafeHandle())) return c ? 0 : 1;
    CRect r;
    w->GetClientRect(&r);
    if (c->sysColor >= 0) {
        CBrush b(::GetSysColor(c->sysColor));
        dc->FillRect(&r, &b);
    } else {
        dc->FillRect(&r, const_cast<CBrush*>(&c->background));
    }
    return 1;
}
}  // namespace mexor_afx

// ---------------------------------------------------------------------------
// A window's own scroll bars

int CWnd::SetScrollInfo(int nBar, LPSCROLLINFO si, BOOL) {
    MEXOR_UI_CALL(SetScrollInfo(nBar, si));
    ClassWindow* w = ClassWindowOf(this);
    WindowBar* b = w ? w->Bar(nBar) : nullptr;
    if (!b || !si) return 0;
    BarState& s = b->state;
    // Range, page and position are applied in this order because each is limited by those before
    // it. An end below the start is raised to the start.
    if (si->fMask & SIF_RANGE) {
        s.min = si->nMin;
        s.max = std::max(si->nMin, si->nMax);
    }
    if (si->fMask & SIF_PAGE) s.page = si->nPage;
    // A page is at most the whole range: 500 on 0..100 becomes 101, which then counts as nothing
    // to scroll.
    s.page = std::min<UINT>(s.page, (UINT)(s.max - s.min + 1));
    if (si->fMask & SIF_POS) s.pos = si->nPos;
    // Done even when only the range or page was given, since either can push the old position out:
    // 95 on 0..100 becomes 81 once the page is 20.
    s.pos = std::clamp(s.pos, s.min, s.LastPos());
    // Read afresh from each call: one without the flag, such as SetScrollPos, lets a bar with
    // nothing to scroll hide again.
    s.disableNoScroll = (si->fMask & SIF_DISABLENOSCROLL) != 0;
    ShowState(b, w);
    return s.pos;
}

namespace {
// The bars of a control that scrolls itself (a list view): its position in
// its own units (rows down, pixels across), the range's end taking the page in.
BOOL ControlScrollInfo(QWidget* widget, int nBar, LPSCROLLINFO si, UINT nMask) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QScrollBar* b = !area ? nullptr : nBar == SB_HORZ ? area->horizontalScrollBar() : nBar == SB_VERT ? area->verticalScrollBar() : nullptr;
    if (!b) return FALSE;
    if (nMask & SIF_RANGE) {
        si->nMin = b->minimum();
        // Turns Qt's last position into the Windows range end: a maximum of 90 with a page of 10
        // gives 99, from which 99 - 9 leads back to 90.
        si->nMax = b->maximum() + b->pageStep() - 1;
    }
    if (nMask & SIF_PAGE) si->nPage = (UINT)b->pageStep();
    if (nMask & SIF_POS) si->nPos = b->value();
    if (nMask & SIF_TRACKPOS) si->nTrackPos = b->sliderPosition();
    return TRUE;
}
}  // namespace

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO si, UINT nMask) const {
    MEXOR_UI_CALL(GetScrollInfo(nBar, si, nMask));
    ClassWindow* w = ClassWindowOf(this);
    WindowBar* b = w ? w->Bar(nBar) : nullptr;
    if (!si) return FALSE;
    // What is not a window with bars of its own may still be a control that scrolls itself. Which
    // fields are filled is decided by nMask, not by fMask in the structure.
    if (!b) return ControlScrollInfo(GetWidget(), nBar, si, nMask);
    const BarState& s = b->state;
    if (nMask & SIF_RANGE) {
        si->nMin = s.min;
        si->nMax = s.max;
    }
    if (nMask & SIF_PAGE) si->nPage = s.page;
    if (nMask & SIF_POS) si->nPos = s.pos;
    // The tracked position counts only while the thumb is held; otherwise it would be a leftover
    // of an earlier drag.
    if (nMask & SIF_TRACKPOS) si->nTrackPos = b->isSliderDown() ? s.trackPos : s.pos;
    return TRUE;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    SCROLLINFO si;
    if (!GetScrollInfo(nBar, &si, SIF_POS)) return 0;
    int old = si.nPos;
    // SetScrollInfo goes by fMask, unlike the read above. It also clamps the new position, so
    // GetScrollPos may afterwards give less than nPos.
    si.fMask = SIF_POS;
    si.nPos = nPos;
    SetScrollInfo(nBar, &si, bRedraw);
    return old;
}

int CWnd::GetScrollPos(int nBar) const {
    SCROLLINFO si;
    return GetScrollInfo(nBar, &si, SIF_POS) ? si.nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    SCROLLINFO si;
    // The page stays as it was, and the position is pulled into the new range if needed.
    si.fMask = SIF_RANGE;
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    SetScrollInfo(nBar, &si, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    SCROLLINFO si;
    bool ok = GetScrollInfo(nBar, &si, SIF_RANGE);
    // A bar that does not exist reads as 0..0, and either pointer may be null.
    if (lpMinPos) *lpMinPos = ok ? si.nMin : 0;
    if (lpMaxPos) *lpMaxPos = ok ? si.nMax : 0;
}
