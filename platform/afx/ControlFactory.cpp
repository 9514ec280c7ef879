// The control factory: a widget and a wrapper for a window class, and the
// texts of controls.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
bool Is(const CString& cls, const char* name) { return cls.CompareNoCase(name) == 0; }
}  // namespace

namespace mexor_afx {
QWidget* CreateControlWidget(const CString& cls, DWORD style, DWORD, const char* text, QWidget* parent) {
    QWidget* w = nullptr;
    if (Is(cls, "Edit") || Is(cls, "RichEdit20A") || Is(cls, "RICHEDIT")) w = MakeEdit(style, text, parent);
    else if (Is(cls, "Button")) w = MakeButton(style, text, parent);
    else if (Is(cls, "Static")) w = MakeStatic(style, text, parent);
    else if (Is(cls, "ComboBox")) w = MakeCombo(style, parent);
    else if (Is(cls, "ListBox")) w = MakeListBox(style, parent);
    else if (Is(cls, "SysListView32")) w = MakeListView(style, parent);
    else if (Is(cls, "SysTreeView32")) w = MakeTree(style, parent);
    else if (Is(cls, "SysTabControl32")) w = MakeTab(style, parent);
    else if (Is(cls, "SysDateTimePick32")) w = MakeDateTime(style, parent);
    else if (Is(cls, "msctls_progress32")) w = MakeProgress(style, parent);
    else if (Is(cls, "msctls_updown32")) w = MakeSpin(style, parent);
    else if (Is(cls, "ScrollBar")) w = MakeScrollBar(style, parent);
    else if (Is(cls, "tooltips_class32") || Is(cls, "#32770") || Is(cls, "AfxWnd") || Is(cls, "")) w = new QWidget(parent);
    if (!w) return nullptr;
    bool focusable = !(Is(cls, "Static") || Is(cls, "tooltips_class32") ||
                       (Is(cls, "Button") && (style & BS_TYPEMASK) == BS_GROUPBOX));
    if (focusable && w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (Is(cls, "tooltips_class32")) w->hide();
    return w;
}

CWnd* NewWrapperFor(const CString& cls) {
    if (Is(cls, "Edit") || Is(cls, "RichEdit20A") || Is(cls, "RICHEDIT")) return new CEdit;
    if (Is(cls, "Button")) return new CButton;
    if (Is(cls, "Static")) return new CStatic;
    if (Is(cls, "ComboBox")) return new CComboBox;
    if (Is(cls, "ListBox")) return new CListBox;
    if (Is(cls, "SysListView32")) return new CListCtrl;
    if (Is(cls, "SysHeader32")) return new CHeaderCtrl;
    if (Is(cls, "SysTreeView32")) return new CTreeCtrl;
    if (Is(cls, "SysTabControl32")) return new CTabCtrl;
    if (Is(cls, "SysDateTimePick32")) return new CDateTimeCtrl;
    if (Is(cls, "msctls_progress32")) return new CProgressCtrl;
    if (Is(cls, "msctls_updown32")) return new CSpinButtonCtrl;
    if (Is(cls, "ScrollBar")) return new CScrollBar;
    if (Is(cls, "tooltips_class32")) return new CToolTipCtrl;
    return new CWnd;
}

CString ClassNameOfWidget(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return "Edit";
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)) return "Button";
    if (qobject_cast<const QLabel*>(w)) return "Static";
    if (qobject_cast<const QComboBox*>(w)) return "ComboBox";
    if (qobject_cast<const QListWidget*>(w)) return "ListBox";
    if (qobject_cast<const QHeaderView*>(w)) return "SysHeader32";
    if (qobject_cast<const QDateTimeEdit*>(w)) return "SysDateTimePick32";
    if (qobject_cast<const QScrollBar*>(w)) return "ScrollBar";
    if (qobject_cast<const QProgressBar*>(w)) return "msctls_progress32";
    return w && w->isWindow() ? "#32770" : "AfxWnd";
}

void SetWidgetText(QWidget* w, const char* text) {
    WndRecord* r = RecOf(w);
    DWORD style = r ? r->style : 0;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(Q(text));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(FromCrLf(text));
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(text));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(StaticText(text, 0));
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(StaticText(text, style));
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->lineEdit()) c->lineEdit()->setText(Q(text));
        else {
            Quiet q(c);
            int i = c->findText(Q(text), Qt::MatchFixedString);
            if (i >= 0) c->setCurrentIndex(i);
        }
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        QDateTime v = QDateTime::fromString(Q(text), d->displayFormat());
        if (v.isValid()) d->setDateTime(v);
    } else w->setWindowTitle(Q(text));
}

CString GetWidgetText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return FromQ(e->text());
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
        QString s = p->toPlainText();
        s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return FromQ(s);
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return FromQ(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return FromQ(g->title());
    if (auto* l = qobject_cast<const QLabel*>(w)) return FromQ(l->text());
    if (auto* c = qobject_cast<const QComboBox*>(w)) return FromQ(c->currentText());
    if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) return FromQ(d->text());
    return FromQ(w->windowTitle());
}
}  // namespace mexor_afx
