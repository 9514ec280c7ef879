// Tool tips and CToolTipCtrl. A tool tip control keeps its tools (a window,
// or a rectangle of a window's client area, with the text) and answers the
// tool windows' tip requests itself: over a tool's rectangle its text shows,
// elsewhere in that window none. Qt times and draws the tip.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QAbstractScrollArea>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <vector>

using mexor_afx::Q;
using mexor_afx::RecOf;

namespace {
struct Tool {
    QPointer<QWidget> window;
    UINT_PTR id = 0;
    bool hasRect = false;
    QRect rect;  // in the window's client coordinates
    QString text;
};

class TipWindow : public QWidget {
public:
    explicit TipWindow(QWidget* parent) : QWidget(parent) { hide(); }

    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;

    Tool* Find(QWidget* window, UINT_PTR id) {
        for (Tool& t : tools)
            if (t.window == window && t.id == id) return &t;
        return nullptr;
    }
    // The tip requests of the window (and of the viewport it shows its contents in) come here.
    void Watch(QWidget* w) {
        w->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) area->viewport()->installEventFilter(this);
        if (Style() & TTS_ALWAYSTIP) w->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    void HideIfFrom(QWidget* window, const QPoint* at = nullptr) {
        if (!m_shown || m_shown != window || !QToolTip::isVisible()) return;
        if (at && m_shownRect.contains(*at)) return;
        QToolTip::hideText();
        m_shown = nullptr;
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return false;
        auto* w = static_cast<QWidget*>(obj);
        QWidget* window = Has(w) ? w : Has(w->parentWidget()) ? w->parentWidget() : nullptr;
        if (!window) return false;
        auto* he = static_cast<QHelpEvent*>(e);
        QPoint at = window->mapFromGlobal(he->globalPos());
        const Tool* hit = nullptr;
        const Tool* whole = nullptr;
        for (const Tool& t : tools) {
            if (t.window != window) continue;
            if (!t.hasRect) whole = whole ? whole : &t;
            else if (!hit && t.rect.contains(at)) hit = &t;
        }
        if (!hit) hit = whole;
        if (!active || !hit || hit->text.isEmpty()) {
            QToolTip::hideText();
            m_shown = nullptr;
            return true;
        }
        QRect r = hit->hasRect ? hit->rect : window->rect();
        QToolTip::showText(he->globalPos(), Shown(hit->text), w, QRect(w->mapFrom(window, r.topLeft()), r.size()));
        m_shown = window;
        m_shownRect = r;
        return true;
    }

private:
    DWORD Style() const {
        mexor_afx::WndRecord* r = RecOf(this);
        return r ? r->style : 0;
    }
    bool Has(const QWidget* w) const {
        return w && std::any_of(tools.begin(), tools.end(), [w](const Tool& t) { return t.window == w; });
    }
    // The text as the tip shows it: without TTS_NOPREFIX an "&" marks nothing
    // ("&&" is one); with a maximum width, broken between words to fit it.
    QString Shown(const QString& text) const {
        QString s = text;
        if (!(Style() & TTS_NOPREFIX)) {
            QString plain;
            for (int i = 0; i < s.size(); ++i) {
                if (s[i] == '&' && i + 1 < s.size()) ++i;
                else if (s[i] == '&') continue;
                plain += s[i];
            }
            s = plain;
        }
        if (maxWidth <= 0) return s;
        QFontMetrics fm(QToolTip::font());
        QString out, line;
        for (const QString& word : s.split(' ')) {
            QString next = line.isEmpty() ? word : line + ' ' + word;
            if (!line.isEmpty() && fm.horizontalAdvance(next) > maxWidth) {
                out += line + '\n';
                line = word;
            } else {
                line = next;
            }
        }
        return out + line;
    }
    QPointer<QWidget> m_shown;  // the window whose tip shows
    QRect m_shownRect;
};

TipWindow* Tips(const CWnd* w) { return dynamic_cast<TipWindow*>(w->GetWidget()); }
}  // namespace

namespace mexor_afx {
// A tool tip control's widget holds the tools; Qt shows the tips, so it stays hidden.
QWidget* MakeToolTip(DWORD, const char*, QWidget* parent) { return new TipWindow(parent); }
}  // namespace mexor_afx

// --- CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
    return CWnd::Create("tooltips_class32", nullptr, (dwStyle | WS_CHILD) & ~WS_VISIBLE, CRect(0, 0, 0, 0), pParentWnd, 0);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
    MEXOR_UI_CALL(AddTool(pWnd, text, rect, id));
    TipWindow* tips = Tips(this);
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!tips || !w) return FALSE;
    Tool* t = tips->Find(w, id);
    if (!t) {
        tips->tools.push_back(Tool());
        t = &tips->tools.back();
        t->window = w;
        t->id = id;
        tips->Watch(w);
    }
    t->hasRect = rect != nullptr;
    t->rect = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : QRect();
    t->text = Q(text);
    return TRUE;
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR id) {
    MEXOR_UI_CALL(DelTool(pWnd, id));
    TipWindow* tips = Tips(this);
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!tips || !w) return;
    auto& v = tips->tools;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Tool& t) { return t.window == w && t.id == id; }), v.end());
    tips->HideIfFrom(w);
}
void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* pWnd, UINT_PTR id) {
    MEXOR_UI_CALL(UpdateTipText(text, pWnd, id));
    TipWindow* tips = Tips(this);
    Tool* t = tips && pWnd ? tips->Find(pWnd->GetWidget(), id) : nullptr;
    if (t) t->text = Q(text);
    else AddTool(pWnd, text, nullptr, id);
}
void CToolTipCtrl::Activate(BOOL b) {
    MEXOR_UI_CALL(Activate(b));
    TipWindow* tips = Tips(this);
    if (!tips) return;
    tips->active = b != FALSE;
    if (!b)
        for (const Tool& t : tips->tools) tips->HideIfFrom(t.window);
}
// The control follows the mouse over its tools itself; what a relayed message
// adds: a click in a tool window takes its tip away, and so does a move out of
// the tool the tip is about.
void CToolTipCtrl::RelayEvent(LPMSG msg) {
    MEXOR_UI_CALL(RelayEvent(msg));
    TipWindow* tips = Tips(this);
    CWnd* w = msg ? CWnd::FromHandlePermanent(msg->hwnd) : nullptr;
    if (!tips || !w || !w->GetWidget()) return;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: tips->HideIfFrom(w->GetWidget()); break;
    case WM_MOUSEMOVE: {
        QPoint at((short)LOWORD(msg->lParam), (short)HIWORD(msg->lParam));
        tips->HideIfFrom(w->GetWidget(), &at);
        break;
    }
    default: break;
    }
}
int CToolTipCtrl::SetMaxTipWidth(int width) {
    MEXOR_UI_CALL(SetMaxTipWidth(width));
    TipWindow* tips = Tips(this);
    if (!tips) return -1;
    return std::exchange(tips->maxWidth, width);
}
