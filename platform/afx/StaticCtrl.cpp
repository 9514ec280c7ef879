// Static controls: texts, frames, pictures and owner-drawn areas, and CStatic.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QLabel>
#include <QPainter>

using mexor_afx::Q;
using mexor_afx::W;

namespace {
// SS_OWNERDRAW: every paint asks the owner to draw the whole control
// (WM_DRAWITEM, ODT_STATIC) on the control's own context.
class OwnerDrawnStatic : public QLabel {
public:
    explicit OwnerDrawnStatic(QWidget* parent) : QLabel(parent) {}

protected:
    // QLabel's own painting is not called, so text set on this label is kept but appears just
    // where the owner draws it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        mexor_afx::DrawItemByOwner(this, this, &p, ODT_STATIC, 0, isEnabled() ? 0 : ODS_DISABLED, rect(), 0,
                                   QPoint());
    }
};
}  // namespace

namespace mexor_afx {
// Windows statics show "&x" as an underlined x and "&&" as "&".
QString StaticText(const char* text, DWORD style) {
    QString s = Q(text);
    if (style & SS_NOPREFIX) return s;
    QString out;
    // A mark is dropped and the character after it copied unread, so "&Save && Exit" becomes "Save
    // & Exit". An "&" at the very end has nothing to mark and stays.
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

QWidget* MakeStatic(DWORD style, const char* text, QWidget* parent) {
    // The type is one value in the low bits, not a set of flags, so it must be masked out before
    // it is compared.
    DWORD type = style & SS_TYPEMASK;
    auto* l = type == SS_OWNERDRAW ? new OwnerDrawnStatic(parent) : new QLabel(parent);
    switch (type) {
    case SS_ETCHEDHORZ: l->setFrameShape(QFrame::HLine); l->setFrameShadow(QFrame::Sunken); break;
    case SS_ETCHEDVERT: l->setFrameShape(QFrame::VLine); l->setFrameShadow(QFrame::Sunken); break;
    case SS_ETCHEDFRAME:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: l->setFrameShape(QFrame::Box); break;
    default: break;
    }
    // Comes after the switch on purpose: a sunken edge replaces the frame shape chosen there.
    if (style & SS_SUNKEN) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    Qt::Alignment a = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    a |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    l->setAlignment(a);
    // Other types, such as SS_LEFTNOWORDWRAP, keep their text unwrapped.
    l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    // The picture types start empty and get their content from CStatic::SetPicture.
    if (type != SS_ICON && type != SS_BITMAP) l->setText(StaticText(text, style));
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}
bool IsLabelWidget(const QWidget* w) { return qobject_cast<const QLabel*>(w); }
// The style must be the control's own, since SS_NOPREFIX in it decides whether "&" is a mark or
// plain text.
void SetLabelText(QWidget* w, const char* text, DWORD style) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(StaticText(text, style));
    else SetTitleText(w, text, style);
}
// For a label this is the text after StaticText has taken the marks out: one set as "&Name" reads
// back as "Name".
CString GetLabelText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return FromQ(l->text());
    return GetTitleText(w);
}
}  // namespace mexor_afx

// --- CStatic

BOOL CStatic::Create(LPCTSTR text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Static", text, dwStyle, rect, pParentWnd, nID);
}
// A QLabel holds either text or a pixmap, so the picture takes the place of a text. A control
// whose widget is no label is left unchanged.
void CStatic::SetPicture(const QPixmap& picture) {
    MEXOR_UI_CALL(SetPicture(picture));
    if (auto* l = W<QLabel>(this)) l->setPixmap(picture);
}
