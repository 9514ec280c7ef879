// The window half of drawing: paint events as WM_ERASEBKGND and WM_PAINT,
// the paint and client contexts, invalidation, and the colour requests of
// controls (WM_CTLCOLORxxx) whose answers the controls draw with.
#include "WndImpl.h"
#include "platform/afx/ControlsImpl.h"
#include "platform/gdi/GdiImpl.h"
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QVariant>

using mexor_afx::Rec;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
// The paints running on the user-interface thread, innermost last.
struct PaintFrame {
    // Compared by address in FrameOf and not dereferenced there, so a frame may outlast its widget
    // until DeliverPaint pops it.
    QWidget* widget;
    // The event's region, kept because CPaintDC is built deep inside a handler where the
    // QPaintEvent is out of reach. It becomes that context's clip and rcPaint.
    QRegion region;
    bool erased;
};
// A stack, because a handler may force another window to paint before its own paint has ended.
// DeliverPaint pushes and pops in pairs.
std::vector<PaintFrame> g_paints;

// These keys name dynamic properties on the widget itself, so the state dies with the widget and
// needs no cleanup. This one is set by InvalidateRect and used up by the next DeliverPaint.
const char* const kNoErase = "mexorNoErase";            // the pending paint erases nothing
// Grows in InvalidateRect, shrinks by each painted region in DeliverPaint, and tells UpdateWindow
// what to repaint at once.
const char* const kPending = "mexorPending";            // QRegion the program invalidated
const char* const kClientDrawing = "mexorClientDrawing";  // QImage drawn through client contexts
const char* const kOwnPalette = "mexorOwnPalette";      // the palette before any colour answer
const char* const kOwnFill = "mexorOwnFill";

// Searches from the innermost paint outwards. The pointer leads into g_paints and holds only until
// the next push or pop, so use it at once and do not store it.
const PaintFrame* FrameOf(const QWidget* w) {
    for (auto it = g_paints.rbegin(); it != g_paints.rend(); ++it)
        if (it->widget == w) return &*it;
    return nullptr;
}

// An unset property converts to an empty region, so callers can add to or subtract from the result
// without a check.
QRegion Pending(const QWidget* w) { return w->property(kPending).value<QRegion>(); }

// The control whose viewport a widget is (the rows of a list box, a multi-line edit's page).
WndRecord* ViewportOwner(QWidget* w) {
    // Having a scroll area as parent is not enough: scroll bars and corner widgets live in one
    // too, hence the comparison with viewport().
    QWidget* p = w ? w->parentWidget() : nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(p);
    return area && area->viewport() == w ? RecOf(area) : nullptr;
}

QWidget* ViewportOf(QWidget* w) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    return area ? area->viewport() : nullptr;
}

// The colour request a control makes, by its class and state; 0 for none.
UINT ColorMessageOf(const WndRecord* r) {
    const mexor_afx::ControlClass* c = mexor_afx::ControlClassOf(r);
    if (!c || !r->widget) return 0;
    CString name = c->name;
    if (name == "Edit") {
        bool readOnly = (r->style & ES_READONLY) != 0;
        // The Qt widget's present state overrides the style bit, which may be older than the last
        // change to read-only.
        if (auto* l = qobject_cast<QLineEdit*>(r->widget.data())) readOnly = l->isReadOnly();
        if (auto* p = qobject_cast<QPlainTextEdit*>(r->widget.data())) readOnly = p->isReadOnly();
        // a read-only or disabled edit asks as a static does
        return readOnly || !r->widget->isEnabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }
    if (name == "Static") return WM_CTLCOLORSTATIC;
    if (name == "Button") {
        // Push, default and owner-drawn buttons ask as buttons. Check boxes, radio buttons and
        // group boxes fall to the static request, since their text stands on the parent's ground.
        DWORD type = r->style & BS_TYPEMASK;
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW ? WM_CTLCOLORBTN
                                                                                          : WM_CTLCOLORSTATIC;
    }
    if (name == "ListBox" || name == "ComboLBox") return WM_CTLCOLORLISTBOX;
    if (name == "ScrollBar") return WM_CTLCOLORSCROLLBAR;
    if (name == "#32770") return WM_CTLCOLORDLG;
    return 0;
}

// Does nothing unless an answer was applied earlier. Clearing both properties afterwards lets the
// next answer save the palette of that time instead of a stale one.
void RestoreOwnColors(QWidget* w) {
    QVariant own = w->property(kOwnPalette);
    if (!own.isValid()) return;
    w->setPalette(own.value<QPalette>());
    w->setAutoFillBackground(w->property(kOwnFill).toBool());
    w->setProperty(kOwnPalette, QVariant());
    w->setProperty(kOwnFill, QVariant());
}

void AskColors(WndRecord* r) {
    UINT msg = ColorMessageOf(r);
    if (!msg) return;
    // A dialog is asked for its own ground, while a control's request goes to its notify target.
    CWnd* answering = msg == WM_CTLCOLORDLG ? r->owner : mexor_afx::NotifyTarget(r);
    mexor_afx::RequestControlColors(r->owner, msg, answering);
}

// Opens its own painter, so it must run inside the paint event and after the handlers' painters
// have ended. The property is read again because a handler may have dropped the drawing meanwhile.
void DrawClientDrawing(QWidget* w, const QRegion& region) {
    QVariant v = w->property(kClientDrawing);
    if (!v.isValid()) return;
    QPainter p(w);
    p.setClipRegion(region);
    p.drawImage(0, 0, v.value<QImage>());
}

void Forget(QWidget* w, const QRect* area) {
    if (!area) {
        w->setProperty(kClientDrawing, QVariant());
        return;
    }
    QVariant v = w->property(kClientDrawing);
    if (!v.isValid()) return;
    // QImage shares its pixels until written to, so painting changes a private copy. The result
    // reaches the widget only through the setProperty at the end.
    QImage img = v.value<QImage>();
    QPainter p(&img);
    // Clear mode zeroes the pixels whatever the brush. With the default mode a transparent fill
    // would leave the old drawing as it was.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(*area, Qt::transparent);
    p.end();
    w->setProperty(kClientDrawing, QVariant::fromValue(img));
}
}  // namespace

namespace mexor_afx {
void RequestControlColors(CWnd* control, UINT message, CWnd* answering) {
    WndRecord* r = control ? Rec(control->m_hWnd) : nullptr;
    if (!r || !r->widget || r->owner != control) return;
    // The messages below run program code that may destroy the window. The guarded pointer and the
    // saved handle allow a check afterwards without touching a dead record.
    QPointer<QWidget> w = r->widget;
    HWND self = r->hwnd;
    UINT reflected = WM_REFLECT_BASE + WM_CTLCOLOR;
    bool parentAnswers = answering && HasMessageHandler(answering, message);
    // When the control answers for itself, as a dialog does, it already gets the plain message, so
    // no reflected one follows.
    bool selfAnswers = answering != control && HasMessageHandler(control, reflected);
    if (!parentAnswers && !selfAnswers) {
        RestoreOwnColors(w);
        return;
    }
    // the context the answer sets its colours in, as fresh as a window's
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    if (CFont* f = CFont::FromHandle(r->font)) dc.SelectObject(f);
    HBRUSH brush = nullptr;
    if (parentAnswers) brush = (HBRUSH)answering->SendMessage(message, (WPARAM)dc.GetSafeHdc(), (LPARAM)self);
    // The control has its say only if the parent gave no brush and the window survived the
    // parent's handler. The last argument is the CTLCOLOR_ number: WM_CTLCOLORSTATIC 0x0138 less
    // WM_CTLCOLORMSGBOX 0x0132 gives 6, CTLCOLOR_STATIC.
    if (!brush && selfAnswers && ::IsWindow(self) && Rec(self)->owner == control)
        brush = (HBRUSH)control->SendMessage(reflected, (WPARAM)dc.GetSafeHdc(), message - WM_CTLCOLORMSGBOX);
    if (!w || !::IsWindow(self)) return;
    // A null brush means no answer, so colours set in the context without a brush are dropped and
    // an earlier answer is undone.
    if (!brush) {
        RestoreOwnColors(w);
        return;
    }
    // Saved on the first answer only. A second save would record the colours already applied as
    // the widget's own, and RestoreOwnColors could not get back.
    if (!w->property(kOwnPalette).isValid()) {
        w->setProperty(kOwnPalette, QVariant::fromValue(w->palette()));
        w->setProperty(kOwnFill, w->autoFillBackground());
    }
    QBrush face = mexor_gdi::BrushOf(CBrush::FromHandle(brush), dc.Impl());
    QColor text = mexor_gdi::QC(dc.GetTextColor());
    // text cells take the background colour unless the text is drawn transparent
    QBrush textGround = dc.GetBkMode() == OPAQUE ? QBrush(mexor_gdi::QC(dc.GetBkColor())) : face;
    ApplyControlColors(w, text, textGround, face);
}

// Returns true when the paint was handled here and false when the widget should get the event as
// usual. Colours are asked first, so that even a control painted wholly by Qt draws with the
// current answer.
bool DeliverPaint(QObject* obj, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    WndRecord* r = RecOf(w);
    if (WndRecord* colored = r ? r : ViewportOwner(w); colored && colored->owner && colored->widget) {
        AskColors(colored);
        // Looked up again, because a colour handler may have destroyed the window and its record.
        r = RecOf(w);
    }
    if (!r || !r->owner || !r->widget) return false;
    HWND self = r->hwnd;
    CWnd* owner = r->owner;
    bool paints = HasMessageHandler(owner, WM_PAINT);
    bool erases = HasMessageHandler(owner, WM_ERASEBKGND);
    bool drawn = w->property(kClientDrawing).isValid();
    // a window of a registered class paints only through its handlers, on its class's ground
    bool own = IsRegisteredClassWindow(r) || w->property(kOwnPaint).toBool();
    bool eraseWanted = !w->property(kNoErase).toBool();
    // The no-erase mark covers one paint and is removed as it is read, or later paints would skip
    // the erase too.
    if (!eraseWanted) w->setProperty(kNoErase, QVariant());
    auto* pe = static_cast<QPaintEvent*>(e);
    QRegion region = pe->region();
    if (w->property(kPending).isValid()) {
        // Only the painted part leaves the record. With 100x100 pending and an event for the left
        // 50 columns, the right half stays pending.
        QRegion left = Pending(w) - region;
        w->setProperty(kPending, left.isEmpty() ? QVariant() : QVariant::fromValue(left));
    }
    if (!paints && !erases && !drawn && !own) return false;
    QPointer<QWidget> guard(w);
    // Pushed before any handler runs, since a CPaintDC finds its region through this frame.
    g_paints.push_back(PaintFrame{w, region, false});
    if ((paints || erases || own) && eraseWanted) {
        // The painter lives in this block alone. Qt allows one active painter per widget, and the
        // CPaintDC of a WM_PAINT handler opens its own next.
        QPainter p(w);
        p.setClipRegion(region);
        CDC dc;
        mexor_gdi::BeginOnPainter(&dc, &p);
        g_paints.back().erased = DispatchQtEvent(owner, WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0, nullptr, nullptr) != 0;
        dc.DeleteDC();
    }
    // The erase handler may have destroyed the window, so both widget and handle are tested before
    // WM_PAINT goes out.
    if (guard && ::IsWindow(self)) {
        if (paints) DispatchQtEvent(Rec(self)->owner, WM_PAINT, 0, 0, w, e);
        else if (!own) PassEventToWidget(w, e);
    }
    g_paints.pop_back();
    // Comes last, so that drawing made through client contexts lies over the fresh paint instead
    // of under it.
    if (guard && drawn) DrawClientDrawing(w, region);
    return true;
}
}  // namespace mexor_afx

// ---------------------------------------------------------------------------
// Contexts of a window

struct CPaintDC::Surface {
    QPointer<QWidget> widget;
    QImage image;  // outside a paint: where the drawing goes
    // Declared after the image so that it is destroyed first: a painter must end before the image
    // it paints on goes away.
    std::unique_ptr<QPainter> painter;
};

CPaintDC::CPaintDC(CWnd* pWnd) : m_surface(new Surface) {
    m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    m_surface->widget = w;
    // Qt permits painting on a widget only during its paint event, so both the frame and the
    // widget's own state must agree. Otherwise the drawing goes to an image that is freed with the
    // context.
    const PaintFrame* f = w ? FrameOf(w) : nullptr;
    if (f && w->testAttribute(Qt::WA_WState_InPaintEvent)) {
        m_surface->painter = std::make_unique<QPainter>(w);
        m_surface->painter->setClipRegion(f->region);
        QRect b = f->region.boundingRect();
        // QRect's right and bottom are the last pixels inside, while a RECT ends one past them. A
        // region covering columns 0 to 99 gives right 100.
        m_ps.rcPaint = {b.left(), b.top(), b.right() + 1, b.bottom() + 1};
        m_ps.fErase = f->erased;
    } else {
        QSize size = w ? w->size() : QSize(1, 1);
        m_surface->image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_surface->painter = std::make_unique<QPainter>(&m_surface->image);
    }
    mexor_gdi::BeginOnPainter(this, m_surface->painter.get());
    m_ps.hdc = GetSafeHdc();
}

CPaintDC::~CPaintDC() {
    // The context draws through the painter in the surface, so it must let go before the surface
    // is deleted.
    DeleteDC();
    delete m_surface;
}

CClientDC::CClientDC(CWnd* pWnd) : m_surface(new CPaintDC::Surface) {
    m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    m_surface->widget = w;
    QSize size = w ? w->size() : QSize(1, 1);
    // Drawing is collected on a transparent image because the widget cannot be painted on here.
    // The alpha channel later tells drawn pixels from untouched ones, and the 1x1 minimum keeps
    // the image valid for an empty window.
    m_surface->image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_surface->image.fill(Qt::transparent);
    m_surface->painter = std::make_unique<QPainter>(&m_surface->image);
    mexor_gdi::BeginOnPainter(this, m_surface->painter.get());
    if (CFont* f = pWnd ? pWnd->GetFont() : nullptr) SelectObject(f);
}

CClientDC::~CClientDC() {
    DeleteDC();
    m_surface->painter.reset();
    QWidget* w = m_surface->widget;
    const QImage& img = m_surface->image;
    bool drew = false;
    // Looks for one pixel that is not fully transparent. A context used just to measure text
    // leaves none, and so causes no repaint.
    for (int y = 0; y < img.height() && !drew; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x])) {
                drew = true;
                break;
            }
    }
    if (w && drew) {
        QVariant v = w->property(kClientDrawing);
        QImage all = v.isValid() ? v.value<QImage>() : QImage(img.size(), QImage::Format_ARGB32_Premultiplied);
        if (!v.isValid()) all.fill(Qt::transparent);
        QPainter p(&all);
        // Laid over what earlier contexts drew, so several short-lived contexts add up to one
        // picture.
        p.drawImage(0, 0, img);
        p.end();
        w->setProperty(kClientDrawing, QVariant::fromValue(all));
        // A plain update, not InvalidateRect, which would forget the drawing just stored.
        // DeliverPaint then shows it.
        w->update();
    }
    delete m_surface;
}

// ---------------------------------------------------------------------------
// Invalidation

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT r, BOOL bErase) {
    MEXOR_UI_CALL(InvalidateRect(r, bErase));
    QWidget* w = GetWidget();
    if (!w) return;
    // Turns edges into position and size: left 10, top 10, right 30, bottom 20 becomes 20x10 at
    // (10, 10).
    QRect area = r ? QRect(r->left, r->top, r->right - r->left, r->bottom - r->top) : w->rect();
    // one invalidation that erases makes the whole paint erase, as on Windows
    if (!bErase && !w->property(kPending).isValid()) w->setProperty(kNoErase, true);
    // Works in either order: a later erasing call removes the mark, and a later non-erasing call
    // finds kPending set and adds none. So kPending must be extended only after both tests.
    if (bErase) w->setProperty(kNoErase, QVariant());
    w->setProperty(kPending, QVariant::fromValue(Pending(w) + area));
    // Invalid areas lose what client contexts drew there, as the program is expected to draw it
    // again. A null rectangle drops the whole drawing.
    Forget(w, r ? &area : nullptr);
    w->update(area);
    // a scrolling control's client area is mostly its viewport (a list's rows)
    if (QWidget* vp = ViewportOf(w)) vp->update(area.translated(-vp->pos()));
}

void CWnd::UpdateWindow() {
    MEXOR_UI_CALL(UpdateWindow());
    QWidget* w = GetWidget();
    if (!w || !w->isVisible()) return;
    QRegion pending = Pending(w);
    // Unlike update(), repaint() delivers the paint before it returns, which callers of
    // UpdateWindow count on. A hidden window returned earlier and keeps its pending region.
    if (!pending.isEmpty()) w->repaint(pending);
    w->setProperty(kPending, QVariant());
    // and what the widgets themselves marked for painting (a new text, say)
    QCoreApplication::sendPostedEvents(w->window(), QEvent::UpdateRequest);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn*, UINT flags) {
    MEXOR_UI_CALL(RedrawWindow(lpRectUpdate, nullptr, flags));
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    // RDW_NOERASE wins when both erase flags are given. The order of the three steps matters:
    // RDW_INVALIDATE with RDW_UPDATENOW marks the area first and has it painted before the call
    // returns.
    if (flags & RDW_INVALIDATE) InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) && !(flags & RDW_NOERASE));
    if (flags & RDW_VALIDATE) w->setProperty(kPending, QVariant());
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow();
    return TRUE;
}
