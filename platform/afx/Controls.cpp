#include "platform/afx/Controls.h"
#include "WndImpl.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::Rec;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;

namespace {
const int kDataRole = Qt::UserRole;
const int kCheckRole = Qt::UserRole + 1;

bool Is(const CString& cls, const char* name) { return cls.CompareNoCase(name) == 0; }

// Windows statics show "&x" as an underlined x and "&&" as "&".
QString StaticText(const char* text, DWORD style) {
    QString s = Q(text);
    if (style & SS_NOPREFIX) return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

QString FromCrLf(const char* text) {
    QString s = Q(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// The page host of a tab control: the tabs along the top, pages below.
class TabHost : public QWidget {
public:
    TabHost(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
        bar->setDrawBase(true);
        bar->setExpanding(false);
        bar->setUsesScrollButtons(true);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    }
    QTabBar* bar;
};

// Windows changes tabs only on the user's click or keys, asking first.
class TabFilter : public QObject {
public:
    TabFilter(TabHost* host) : QObject(host), m_host(host) {}
    bool eventFilter(QObject*, QEvent* e) override {
        int target = -1;
        QTabBar* bar = m_host->bar;
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return false;
            target = bar->tabAt(m->position().toPoint());
            if (target < 0) return false;
        } else if (e->type() == QEvent::KeyPress) {
            int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Left) target = bar->currentIndex() - 1;
            else if (k == Qt::Key_Right) target = bar->currentIndex() + 1;
            else return false;
            if (target < 0 || target >= bar->count()) return true;
        } else if (e->type() == QEvent::Wheel) {
            return true;
        } else {
            return false;
        }
        if (target == bar->currentIndex()) return false;
        QPointer<TabHost> host(m_host);
        if (mexor_afx::NotifyParent(host, TCN_SELCHANGING, nullptr)) return true;
        if (!host) return true;
        {
            Quiet q(host);
            host->bar->setCurrentIndex(target);
        }
        mexor_afx::NotifyParent(host, TCN_SELCHANGE, nullptr);
        // a click gives the tabs the focus only with TCS_FOCUSONBUTTONDOWN, so
        // the focus the page got from the notices stays where it is
        WndRecord* r = host ? RecOf(host) : nullptr;
        if (host && e->type() == QEvent::MouseButtonPress && r && (r->style & TCS_FOCUSONBUTTONDOWN))
            host->bar->setFocus(Qt::MouseFocusReason);
        return true;
    }
    TabHost* m_host;
};

// A spin button: two arrows, a position in a range, an optional buddy.
class SpinWidget : public QWidget {
public:
    SpinWidget(QWidget* parent, DWORD style) : QWidget(parent), m_style(style) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            l->addWidget(b);
        }
        QObject::connect(up, &QToolButton::clicked, this, [this] { Step(+1); });
        QObject::connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    }
    void Step(int delta) {
        NMUPDOWN n;
        n.iPos = pos;
        n.iDelta = delta;
        QPointer<SpinWidget> self(this);
        if (mexor_afx::NotifyParent(this, UDN_DELTAPOS, &n.hdr) || !self) return;
        int dir = lower <= upper ? 1 : -1;
        int lo = std::min(lower, upper), hi = std::max(lower, upper);
        int next = pos + delta * dir;
        if (next > hi) next = (m_style & UDS_WRAP) ? lo : hi;
        if (next < lo) next = (m_style & UDS_WRAP) ? hi : lo;
        SetPos(next);
        WndRecord* r = RecOf(this);
        if (!r) return;
        if (CWnd* parent = mexor_afx::NotifyTarget(r))
            parent->SendMessage((m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos),
                                (LPARAM)r->hwnd);
    }
    void SetPos(int p) {
        pos = p;
        if ((m_style & UDS_SETBUDDYINT) && ::IsWindow(buddy)) {
            CString s;
            s.Format("%d", p);
            CWnd::FromHandle(buddy)->SetWindowText(s);
        }
    }
    DWORD m_style;
    int lower = 100, upper = 0, pos = 0;
    HWND buddy = nullptr;
};

void CaseFold(QLineEdit* e, bool upper) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e, upper](const QString& t) {
        QLocale tr(QLocale::Turkish, QLocale::Turkey);
        QString c = upper ? tr.toUpper(t) : tr.toLower(t);
        if (c == t) return;
        int pos = e->cursorPosition();
        e->setText(c);
        e->setCursorPosition(pos);
    });
}

QWidget* MakeEdit(DWORD style, const char* text, QWidget* parent) {
    if (style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setTabChangesFocus(true);
        e->setPlainText(FromCrLf(text));
        e->setReadOnly(style & ES_READONLY);
        e->setLineWrapMode((style & ES_AUTOHSCROLL) && !(style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                                            : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] { mexor_afx::NotifyCommand(e, EN_CHANGE); });
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setText(Q(text));
    e->setReadOnly(style & ES_READONLY);
    if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
    if (style & ES_NUMBER) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    if (style & ES_UPPERCASE) CaseFold(e, true);
    if (style & ES_LOWERCASE) CaseFold(e, false);
    e->setAlignment((style & ES_RIGHT) ? Qt::AlignRight | Qt::AlignVCenter
                    : (style & ES_CENTER) ? Qt::AlignHCenter | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { mexor_afx::NotifyCommand(e, EN_CHANGE); });
    return e;
}

QWidget* MakeButton(DWORD style, const char* text, QWidget* parent) {
    DWORD type = style & BS_TYPEMASK;
    QString t = Q(text);
    switch (type) {
    case BS_GROUPBOX: {
        auto* g = new QGroupBox(StaticText(text, 0), parent);
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* c = new QCheckBox(t, parent);
        c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        bool automatic = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE;
        QObject::connect(c, &QCheckBox::clicked, c, [c, automatic] {
            if (!automatic) {
                // the program sets the check itself in its handler
                QSignalBlocker b(c);
                c->setCheckState(c->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            mexor_afx::NotifyCommand(c, BN_CLICKED);
        });
        return c;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* r = new QRadioButton(t, parent);
        r->setAutoExclusive(false);
        bool automatic = type == BS_AUTORADIOBUTTON;
        QObject::connect(r, &QRadioButton::clicked, r, [r, automatic] {
            if (!automatic) {
                QSignalBlocker b(r);
                r->setChecked(!r->isChecked());
            }
            mexor_afx::NotifyCommand(r, BN_CLICKED);
        });
        return r;
    }
    default: {
        auto* b = new QPushButton(t, parent);
        b->setAutoDefault(false);
        b->setDefault(type == BS_DEFPUSHBUTTON);
        QObject::connect(b, &QPushButton::clicked, b, [b] { mexor_afx::NotifyCommand(b, BN_CLICKED); });
        return b;
    }
    }
}

QWidget* MakeStatic(DWORD style, const char* text, QWidget* parent) {
    auto* l = new QLabel(parent);
    DWORD type = style & SS_TYPEMASK;
    switch (type) {
    case SS_ETCHEDHORZ: l->setFrameShape(QFrame::HLine); l->setFrameShadow(QFrame::Sunken); break;
    case SS_ETCHEDVERT: l->setFrameShape(QFrame::VLine); l->setFrameShadow(QFrame::Sunken); break;
    case SS_ETCHEDFRAME:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: l->setFrameShape(QFrame::Box); break;
    default: break;
    }
    if (style & SS_SUNKEN) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    Qt::Alignment a = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    a |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    l->setAlignment(a);
    l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (type != SS_ICON && type != SS_BITMAP) l->setText(StaticText(text, style));
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

QWidget* MakeCombo(DWORD style, QWidget* parent) {
    auto* c = new QComboBox(parent);
    DWORD type = style & 3;
    c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(12);
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [c](int) {
        mexor_afx::NotifyCommand(c, CBN_SELCHANGE);
        mexor_afx::NotifyCommand(c, CBN_SELENDOK);
    });
    if (c->lineEdit()) {
        if (style & CBS_UPPERCASE) CaseFold(c->lineEdit(), true);
        if (style & CBS_LOWERCASE) CaseFold(c->lineEdit(), false);
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c] { mexor_afx::NotifyCommand(c, CBN_EDITCHANGE); });
    }
    return c;
}

QWidget* MakeListBox(DWORD style, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setSelectionMode((style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                        : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                    : QAbstractItemView::SingleSelection);
    l->setSortingEnabled(false);
    if (style & LBS_NOTIFY) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] { mexor_afx::NotifyCommand(l, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] { mexor_afx::NotifyCommand(l, LBN_DBLCLK); });
    }
    return l;
}

void NotifyItemChanged(QTreeWidget* t, int row, UINT oldState, UINT newState) {
    NMLISTVIEW n;
    n.iItem = row;
    n.uChanged = LVIF_STATE;
    n.uOldState = oldState;
    n.uNewState = newState;
    if (QTreeWidgetItem* it = t->topLevelItem(row)) n.lParam = (LPARAM)it->data(0, kDataRole).toULongLong();
    mexor_afx::NotifyParent(t, LVN_ITEMCHANGED, &n.hdr);
}

QWidget* MakeListView(DWORD style, QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setColumnCount(0);
    t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    t->header()->setVisible(!(style & LVS_NOCOLUMNHEADER));
    t->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->setTabKeyNavigation(false);
    QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, t,
                     [t](const QItemSelection& on, const QItemSelection& off) {
                         QList<int> rows;
                         for (const QModelIndex& i : off.indexes())
                             if (i.column() == 0) NotifyItemChanged(t, i.row(), LVIS_SELECTED, 0);
                         for (const QModelIndex& i : on.indexes())
                             if (i.column() == 0) NotifyItemChanged(t, i.row(), 0, LVIS_SELECTED);
                     });
    QObject::connect(t, &QTreeWidget::itemChanged, t, [t](QTreeWidgetItem* it, int col) {
        if (col != 0 || !(it->flags() & Qt::ItemIsUserCheckable)) return;
        int now = it->checkState(0) == Qt::Checked ? 2 : 1;
        int before = it->data(0, kCheckRole).toInt();
        if (before == now) return;
        it->setData(0, kCheckRole, now);
        if (before) NotifyItemChanged(t, t->indexOfTopLevelItem(it), INDEXTOSTATEIMAGEMASK(before), INDEXTOSTATEIMAGEMASK(now));
    });
    QObject::connect(t->header(), &QHeaderView::sectionClicked, t, [t](int col) {
        NMLISTVIEW n;
        n.iItem = -1;
        n.iSubItem = col;
        mexor_afx::NotifyParent(t, LVN_COLUMNCLICK, &n.hdr);
    });
    return t;
}

HTREEITEM H(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }
QTreeWidgetItem* I(HTREEITEM h) {
    if (h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT) return nullptr;
    return reinterpret_cast<QTreeWidgetItem*>(h);
}

QWidget* MakeTree(DWORD style, QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setRootIsDecorated(style & (TVS_LINESATROOT | TVS_HASBUTTONS));
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [t](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        NMTREEVIEW n;
        n.itemNew.hItem = H(now);
        n.itemOld.hItem = H(before);
        if (now) n.itemNew.lParam = (LPARAM)now->data(0, kDataRole).toULongLong();
        if (before) n.itemOld.lParam = (LPARAM)before->data(0, kDataRole).toULongLong();
        n.itemNew.mask = n.itemOld.mask = TVIF_PARAM;
        mexor_afx::NotifyParent(t, TVN_SELCHANGED, &n.hdr);
    });
    return t;
}

const char* kShortDate = "dd.MM.yyyy";

QWidget* MakeDateTime(DWORD style, QWidget* parent) {
    auto* d = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    d->setDisplayFormat(time ? "HH:mm:ss" : (style & DTS_LONGDATEFORMAT) ? "dd MMMM yyyy dddd" : kShortDate);
    d->setCalendarPopup(!time && !(style & DTS_UPDOWN));
    d->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, [d](const QDateTime& v) {
        NMDATETIMECHANGE n;
        n.st.wYear = (WORD)v.date().year();
        n.st.wMonth = (WORD)v.date().month();
        n.st.wDay = (WORD)v.date().day();
        n.st.wDayOfWeek = (WORD)(v.date().dayOfWeek() % 7);
        n.st.wHour = (WORD)v.time().hour();
        n.st.wMinute = (WORD)v.time().minute();
        n.st.wSecond = (WORD)v.time().second();
        mexor_afx::NotifyParent(d, DTN_DATETIMECHANGE, &n.hdr);
    });
    return d;
}

QWidget* MakeScrollBar(DWORD style, QWidget* parent) {
    auto* s = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    bool vert = style & SBS_VERT;
    QObject::connect(s, &QScrollBar::actionTriggered, s, [s, vert](int action) {
        int code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        WndRecord* r = RecOf(s);
        if (!r || r->quiet) return;
        if (CWnd* parent = mexor_afx::NotifyTarget(r))
            parent->SendMessage(vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, s->sliderPosition()), (LPARAM)r->hwnd);
    });
    return s;
}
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
    else if (Is(cls, "SysTabControl32")) {
        auto* t = new TabHost(parent);
        t->bar->installEventFilter(new TabFilter(t));
        w = t;
    } else if (Is(cls, "SysDateTimePick32")) w = MakeDateTime(style, parent);
    else if (Is(cls, "msctls_progress32")) {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        if (style & PBS_VERTICAL) p->setOrientation(Qt::Vertical);
        w = p;
    } else if (Is(cls, "msctls_updown32")) w = new SpinWidget(parent, style);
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

void SetButtonCheck(QWidget* w, int state) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b) return;
    QSignalBlocker block(b);
    if (auto* c = qobject_cast<QCheckBox*>(b))
        c->setCheckState(state == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                         : state                                      ? Qt::Checked
                                                                      : Qt::Unchecked);
    else if (b->isCheckable())
        b->setChecked(state != 0);
}

int GetButtonCheck(const QWidget* w) {
    if (auto* c = qobject_cast<const QCheckBox*>(w))
        return c->checkState() == Qt::Checked ? BST_CHECKED : c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

// Automatic radio buttons are exclusive within a group: from a control with
// WS_GROUP up to the next one.
void GroupRadios(QWidget* dialog) {
    QButtonGroup* group = nullptr;
    for (QWidget* c : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        WndRecord* r = RecOf(c);
        if (!r) continue;
        if (r->style & WS_GROUP) group = nullptr;
        auto* radio = qobject_cast<QRadioButton*>(c);
        if (!radio || (r->style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
        if (!group) {
            group = new QButtonGroup(dialog);
            group->setExclusive(true);
        }
        group->addButton(radio);
    }
}
}  // namespace mexor_afx

// ---------------------------------------------------------------------------

namespace {
template <class T>
T* W(const CWnd* w) {
    return qobject_cast<T*>(w->GetWidget());
}
int CopyOut(const CString& s, LPTSTR buf) {
    if (buf) memcpy(buf, s.GetString(), (size_t)s.GetLength() + 1);
    return s.GetLength();
}
}  // namespace

// --- CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CEdit::SetSel(int nStart, int nEnd, BOOL) {
    if (auto* e = W<QLineEdit>(this)) {
        int len = (int)e->text().size();
        if (nStart < 0) {
            e->deselect();
            return;
        }
        if (nEnd < 0 || nEnd > len) nEnd = len;
        e->setSelection(nStart, nEnd - nStart);
    } else if (auto* p = W<QPlainTextEdit>(this)) {
        QTextCursor c = p->textCursor();
        int len = (int)p->toPlainText().size();
        if (nStart < 0) {
            c.clearSelection();
        } else {
            if (nEnd < 0 || nEnd > len) nEnd = len;
            c.setPosition(std::min(nStart, len));
            c.setPosition(nEnd, QTextCursor::KeepAnchor);
        }
        p->setTextCursor(c);
    }
}
void CEdit::GetSel(int& s, int& e) const {
    s = e = 0;
    if (auto* l = W<QLineEdit>(this)) {
        if (l->hasSelectedText()) {
            s = l->selectionStart();
            e = s + (int)l->selectedText().size();
        } else {
            s = e = l->cursorPosition();
        }
    } else if (auto* p = W<QPlainTextEdit>(this)) {
        s = p->textCursor().selectionStart();
        e = p->textCursor().selectionEnd();
    }
}
DWORD CEdit::GetSel() const {
    int s, e;
    GetSel(s, e);
    return (DWORD)MAKELONG(s, e);
}
void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
    if (auto* l = W<QLineEdit>(this)) l->insert(Q(text));
    else if (auto* p = W<QPlainTextEdit>(this)) p->insertPlainText(FromCrLf(text));
}
void CEdit::SetLimitText(UINT nMax) {
    if (auto* l = W<QLineEdit>(this)) l->setMaxLength(nMax ? (int)std::min<UINT>(nMax, 32767) : 32767);
}
UINT CEdit::GetLimitText() const {
    auto* l = W<QLineEdit>(this);
    return l ? (UINT)l->maxLength() : 32767;
}
BOOL CEdit::SetReadOnly(BOOL b) {
    if (auto* l = W<QLineEdit>(this)) l->setReadOnly(b);
    else if (auto* p = W<QPlainTextEdit>(this)) p->setReadOnly(b);
    else return FALSE;
    if (WndRecord* r = Rec(m_hWnd)) r->style = b ? (r->style | ES_READONLY) : (r->style & ~ES_READONLY);
    return TRUE;
}
void CEdit::SetPasswordChar(char ch) {
    if (auto* l = W<QLineEdit>(this)) l->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}
int CEdit::GetLineCount() const {
    if (auto* p = W<QPlainTextEdit>(this)) return p->document()->blockCount();
    return 1;
}
int CEdit::LineLength(int) const { return GetWindowTextLength(); }
void CEdit::Clear() {
    if (auto* l = W<QLineEdit>(this)) l->del();
    else if (auto* p = W<QPlainTextEdit>(this)) p->textCursor().removeSelectedText();
}
void CEdit::Copy() {
    if (auto* l = W<QLineEdit>(this)) l->copy();
    else if (auto* p = W<QPlainTextEdit>(this)) p->copy();
}
void CEdit::Cut() {
    if (auto* l = W<QLineEdit>(this)) l->cut();
    else if (auto* p = W<QPlainTextEdit>(this)) p->cut();
}
void CEdit::Paste() {
    if (auto* l = W<QLineEdit>(this)) l->paste();
    else if (auto* p = W<QPlainTextEdit>(this)) p->paste();
}
BOOL CEdit::Undo() {
    if (auto* l = W<QLineEdit>(this)) { l->undo(); return TRUE; }
    if (auto* p = W<QPlainTextEdit>(this)) { p->undo(); return TRUE; }
    return FALSE;
}
BOOL CEdit::GetModify() const {
    if (auto* l = W<QLineEdit>(this)) return l->isModified();
    if (auto* p = W<QPlainTextEdit>(this)) return p->document()->isModified();
    return FALSE;
}
void CEdit::SetModify(BOOL b) {
    if (auto* l = W<QLineEdit>(this)) l->setModified(b);
    else if (auto* p = W<QPlainTextEdit>(this)) p->document()->setModified(b);
}

// --- CButton

BOOL CButton::Create(LPCTSTR caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Button", caption, dwStyle, rect, pParentWnd, nID);
}
int CButton::GetCheck() const { return mexor_afx::GetButtonCheck(GetWidget()); }
void CButton::SetCheck(int n) { mexor_afx::SetButtonCheck(GetWidget(), n); }
UINT CButton::GetState() const {
    auto* b = W<QAbstractButton>(this);
    if (!b) return 0;
    return (UINT)GetCheck() | (b->isDown() ? 0x0004 : 0) | (b->hasFocus() ? 0x0008 : 0);
}
void CButton::SetState(BOOL b) {
    if (auto* a = W<QAbstractButton>(this)) a->setDown(b);
}
UINT CButton::GetButtonStyle() const {
    WndRecord* r = Rec(m_hWnd);
    return r ? (r->style & 0xFF) : 0;
}
void CButton::SetButtonStyle(UINT nStyle, BOOL) {
    WndRecord* r = Rec(m_hWnd);
    if (!r) return;
    r->style = (r->style & ~0xFFu) | (nStyle & 0xFF);
    if (auto* p = W<QPushButton>(this)) p->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
}
void CButton::Click() {
    if (auto* b = W<QAbstractButton>(this)) b->click();
}

// --- CStatic

BOOL CStatic::Create(LPCTSTR text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Static", text, dwStyle, rect, pParentWnd, nID);
}
void CStatic::SetPicture(const QPixmap& picture) {
    if (auto* l = W<QLabel>(this)) l->setPixmap(picture);
}

// --- CComboBox

namespace {
int SortedPosition(QComboBox* c, const QString& s) {
    int i = 0;
    for (; i < c->count(); ++i)
        if (QString::compare(c->itemText(i), s, Qt::CaseInsensitive) > 0) break;
    return i;
}
}  // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::AddString(LPCTSTR s) {
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    WndRecord* r = Rec(m_hWnd);
    Quiet q(c);
    int at = (r && (r->style & CBS_SORT)) ? SortedPosition(c, Q(s)) : c->count();
    bool empty = c->count() == 0;
    c->insertItem(at, Q(s));
    if (empty) c->setCurrentIndex(-1);  // a new list has no selection
    return at;
}
int CComboBox::InsertString(int n, LPCTSTR s) {
    auto* c = W<QComboBox>(this);
    if (!c || n > c->count()) return CB_ERR;
    Quiet q(c);
    int at = n < 0 ? c->count() : n;
    bool empty = c->count() == 0;
    c->insertItem(at, Q(s));
    if (empty) c->setCurrentIndex(-1);
    return at;
}
int CComboBox::DeleteString(UINT n) {
    auto* c = W<QComboBox>(this);
    if (!c || (int)n >= c->count()) return CB_ERR;
    Quiet q(c);
    c->removeItem((int)n);
    return c->count();
}
void CComboBox::ResetContent() {
    if (auto* c = W<QComboBox>(this)) {
        Quiet q(c);
        c->clear();
        if (c->lineEdit()) c->lineEdit()->clear();
    }
}
int CComboBox::GetCount() const {
    auto* c = W<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}
int CComboBox::GetCurSel() const {
    auto* c = W<QComboBox>(this);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}
int CComboBox::SetCurSel(int n) {
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    Quiet q(c);
    if (n < 0 || n >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->lineEdit()) c->lineEdit()->clear();
        return CB_ERR;
    }
    c->setCurrentIndex(n);
    return n;
}
int CComboBox::FindString(int after, LPCTSTR s) const {
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    QString p = Q(s);
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        int i = (after + k) % n;
        if (i < 0) i += n;
        if (c->itemText(i).startsWith(p, Qt::CaseInsensitive)) return i;
    }
    return CB_ERR;
}
int CComboBox::FindStringExact(int after, LPCTSTR s) const {
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    QString p = Q(s);
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        int i = ((after + k) % n + n) % n;
        if (QString::compare(c->itemText(i), p, Qt::CaseInsensitive) == 0) return i;
    }
    return CB_ERR;
}
int CComboBox::SelectString(int after, LPCTSTR s) {
    int i = FindString(after, s);
    if (i != CB_ERR) SetCurSel(i);
    return i;
}
void CComboBox::GetLBText(int n, CString& s) const {
    auto* c = W<QComboBox>(this);
    s = (c && n >= 0 && n < c->count()) ? FromQ(c->itemText(n)) : CString();
}
int CComboBox::GetLBText(int n, LPTSTR buf) const {
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    CString s;
    GetLBText(n, s);
    return CopyOut(s, buf);
}
int CComboBox::GetLBTextLen(int n) const {
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    CString s;
    GetLBText(n, s);
    return s.GetLength();
}
DWORD_PTR CComboBox::GetItemData(int n) const {
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return (DWORD_PTR)CB_ERR;
    return (DWORD_PTR)c->itemData(n, kDataRole).toULongLong();
}
int CComboBox::SetItemData(int n, DWORD_PTR d) {
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    c->setItemData(n, QVariant::fromValue<qulonglong>(d), kDataRole);
    return 0;
}
void CComboBox::ShowDropDown(BOOL b) {
    if (auto* c = W<QComboBox>(this)) b ? c->showPopup() : c->hidePopup();
}
BOOL CComboBox::GetDroppedState() const {
    auto* c = W<QComboBox>(this);
    return c && c->view() && c->view()->isVisible();
}
BOOL CComboBox::LimitText(int n) {
    auto* c = W<QComboBox>(this);
    if (!c || !c->lineEdit()) return FALSE;
    c->lineEdit()->setMaxLength(n > 0 ? n : 32767);
    return TRUE;
}
BOOL CComboBox::SetEditSel(int s, int e) {
    auto* c = W<QComboBox>(this);
    if (!c || !c->lineEdit()) return FALSE;
    int len = (int)c->lineEdit()->text().size();
    if (s < 0) {
        c->lineEdit()->deselect();
        return TRUE;
    }
    if (e < 0 || e > len) e = len;
    c->lineEdit()->setSelection(s, e - s);
    return TRUE;
}

// --- CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::AddString(LPCTSTR s) {
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    WndRecord* r = Rec(m_hWnd);
    int at = l->count();
    if (r && (r->style & LBS_SORT)) {
        at = 0;
        while (at < l->count() && QString::compare(l->item(at)->text(), Q(s), Qt::CaseInsensitive) <= 0) ++at;
    }
    Quiet q(l);
    l->insertItem(at, Q(s));
    return at;
}
int CListBox::InsertString(int n, LPCTSTR s) {
    auto* l = W<QListWidget>(this);
    if (!l || n > l->count()) return LB_ERR;
    Quiet q(l);
    int at = n < 0 ? l->count() : n;
    l->insertItem(at, Q(s));
    return at;
}
int CListBox::DeleteString(UINT n) {
    auto* l = W<QListWidget>(this);
    if (!l || (int)n >= l->count()) return LB_ERR;
    Quiet q(l);
    delete l->takeItem((int)n);
    return l->count();
}
void CListBox::ResetContent() {
    if (auto* l = W<QListWidget>(this)) {
        Quiet q(l);
        l->clear();
    }
}
int CListBox::GetCount() const {
    auto* l = W<QListWidget>(this);
    return l ? l->count() : LB_ERR;
}
int CListBox::GetCurSel() const {
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        auto sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    }
    return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
}
int CListBox::SetCurSel(int n) {
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    Quiet q(l);
    if (n < 0 || n >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
        return n == -1 ? LB_ERR : LB_ERR;
    }
    l->setCurrentRow(n, QItemSelectionModel::ClearAndSelect);
    return n;
}
int CListBox::GetSel(int n) const {
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    return l->item(n)->isSelected() ? 1 : 0;
}
int CListBox::SetSel(int n, BOOL b) {
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    Quiet q(l);
    if (n == -1) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(b);
        return LB_OKAY;
    }
    if (n < 0 || n >= l->count()) return LB_ERR;
    l->item(n)->setSelected(b);
    return LB_OKAY;
}
int CListBox::GetSelCount() const {
    auto* l = W<QListWidget>(this);
    return l ? (int)l->selectedItems().size() : LB_ERR;
}
int CListBox::GetSelItems(int nMax, LPINT out) const {
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    int k = 0;
    for (int i = 0; i < l->count() && k < nMax; ++i)
        if (l->item(i)->isSelected()) out[k++] = i;
    return k;
}
void CListBox::GetText(int n, CString& s) const {
    auto* l = W<QListWidget>(this);
    s = (l && n >= 0 && n < l->count()) ? FromQ(l->item(n)->text()) : CString();
}
int CListBox::GetText(int n, LPTSTR buf) const {
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    CString s;
    GetText(n, s);
    return CopyOut(s, buf);
}
int CListBox::GetTextLen(int n) const {
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    CString s;
    GetText(n, s);
    return s.GetLength();
}
int CListBox::FindString(int after, LPCTSTR s) const {
    auto* l = W<QListWidget>(this);
    if (!l || !l->count()) return LB_ERR;
    int n = l->count();
    for (int k = 1; k <= n; ++k) {
        int i = ((after + k) % n + n) % n;
        if (l->item(i)->text().startsWith(Q(s), Qt::CaseInsensitive)) return i;
    }
    return LB_ERR;
}
int CListBox::FindStringExact(int after, LPCTSTR s) const {
    auto* l = W<QListWidget>(this);
    if (!l || !l->count()) return LB_ERR;
    int n = l->count();
    for (int k = 1; k <= n; ++k) {
        int i = ((after + k) % n + n) % n;
        if (QString::compare(l->item(i)->text(), Q(s), Qt::CaseInsensitive) == 0) return i;
    }
    return LB_ERR;
}
int CListBox::SelectString(int after, LPCTSTR s) {
    int i = FindString(after, s);
    if (i != LB_ERR) SetCurSel(i);
    return i;
}
DWORD_PTR CListBox::GetItemData(int n) const {
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return (DWORD_PTR)LB_ERR;
    return (DWORD_PTR)l->item(n)->data(kDataRole).toULongLong();
}
int CListBox::SetItemData(int n, DWORD_PTR d) {
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    l->item(n)->setData(kDataRole, QVariant::fromValue<qulonglong>(d));
    return LB_OKAY;
}
int CListBox::GetTopIndex() const {
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    QListWidgetItem* it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
}
int CListBox::SetTopIndex(int n) {
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    l->scrollToItem(l->item(n), QAbstractItemView::PositionAtTop);
    return LB_OKAY;
}

// --- CHeaderCtrl

BOOL CHeaderCtrl::GetItemRect(int n, LPRECT r) const {
    auto* h = W<QHeaderView>(this);
    if (!h || !r || n < 0 || n >= h->count()) return FALSE;
    int x = h->sectionViewportPosition(n);
    *r = RECT{x, 0, x + h->sectionSize(n), h->height()};
    return TRUE;
}
int CHeaderCtrl::GetItemCount() const {
    auto* h = W<QHeaderView>(this);
    return h ? h->count() : -1;
}
BOOL CHeaderCtrl::GetItem(int n, HDITEM* item) const {
    auto* h = W<QHeaderView>(this);
    auto* t = h ? qobject_cast<QTreeWidget*>(h->parentWidget()) : nullptr;
    if (!h || !item || n < 0 || n >= h->count()) return FALSE;
    if (item->mask & HDI_WIDTH) item->cxy = h->sectionSize(n);
    if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0 && t) {
        CString s = FromQ(t->headerItem()->text(n));
        strncpy(item->pszText, s, (size_t)item->cchTextMax - 1);
        item->pszText[item->cchTextMax - 1] = '\0';
    }
    if (item->mask & HDI_FORMAT) {
        int fmt = HDF_STRING;
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == n)
            fmt |= h->sortIndicatorOrder() == Qt::AscendingOrder ? HDF_SORTUP : HDF_SORTDOWN;
        if (t) {
            int a = t->headerItem()->textAlignment(n);
            if (a & Qt::AlignRight) fmt |= HDF_RIGHT;
            else if (a & Qt::AlignHCenter) fmt |= HDF_CENTER;
        }
        item->fmt = fmt;
    }
    return TRUE;
}
BOOL CHeaderCtrl::SetItem(int n, HDITEM* item) {
    auto* h = W<QHeaderView>(this);
    auto* t = h ? qobject_cast<QTreeWidget*>(h->parentWidget()) : nullptr;
    if (!h || !item || n < 0 || n >= h->count()) return FALSE;
    if (item->mask & HDI_WIDTH) h->resizeSection(n, item->cxy);
    if ((item->mask & HDI_TEXT) && t) t->headerItem()->setText(n, Q(item->pszText));
    if (item->mask & HDI_FORMAT) {
        if (item->fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
            h->setSortIndicatorShown(true);
            h->setSortIndicator(n, (item->fmt & HDF_SORTUP) ? Qt::AscendingOrder : Qt::DescendingOrder);
        } else if (h->sortIndicatorSection() == n) {
            h->setSortIndicatorShown(false);
        }
    }
    return TRUE;
}

// --- CListCtrl

namespace {
QTreeWidget* LV(const CWnd* w) { return qobject_cast<QTreeWidget*>(w->GetWidget()); }
// The extended style lives with the widget, as the style does.
DWORD GetLvEx(const CWnd* w) {
    QWidget* q = w->GetWidget();
    return q ? (DWORD)q->property("mexorLvEx").toUInt() : 0;
}
void SetLvEx(const CWnd* w, DWORD s) {
    if (QWidget* q = w->GetWidget()) q->setProperty("mexorLvEx", (uint)s);
}
Qt::Alignment ColumnAlign(int fmt) {
    return ((fmt & 3) == LVCFMT_RIGHT ? Qt::AlignRight : (fmt & 3) == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
           Qt::AlignVCenter;
}
}  // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}
DWORD CListCtrl::GetExtendedStyle() const { return GetLvEx(this); }
DWORD CListCtrl::SetExtendedStyle(DWORD s) {
    QTreeWidget* t = LV(this);
    if (!t) return 0;
    DWORD old = GetLvEx(this);
    SetLvEx(this, s);
    t->header()->setSectionsMovable(s & LVS_EX_HEADERDRAGDROP);
    bool checks = s & LVS_EX_CHECKBOXES;
    Quiet q(t);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = t->topLevelItem(i);
        if (checks && !(it->flags() & Qt::ItemIsUserCheckable)) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
            it->setData(0, kCheckRole, 1);
        } else if (!checks && (it->flags() & Qt::ItemIsUserCheckable)) {
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
            it->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    return old;
}
int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int nFormat, int nWidth, int) {
    QTreeWidget* t = LV(this);
    if (!t || nCol < 0) return -1;
    int n = t->columnCount();
    int at = std::min(nCol, n);
    QTreeWidgetItem* h = t->headerItem();
    std::vector<std::pair<QString, int>> old;
    for (int i = 0; i < n; ++i) old.push_back({h->text(i), h->textAlignment(i)});
    std::vector<int> widths;
    for (int i = 0; i < n; ++i) widths.push_back(t->columnWidth(i));
    old.insert(old.begin() + at, {Q(heading), (int)ColumnAlign(nFormat)});
    widths.insert(widths.begin() + at, nWidth < 0 ? 100 : nWidth);
    t->setColumnCount(n + 1);
    // shift the cells of later columns one to the right
    for (int r = 0; r < t->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = t->topLevelItem(r);
        for (int c = n; c > at; --c) {
            it->setText(c, it->text(c - 1));
            it->setTextAlignment(c, Qt::Alignment(it->textAlignment(c - 1)));
        }
        if (at < n) it->setText(at, QString());
        it->setTextAlignment(at, ColumnAlign(nFormat));
    }
    for (int i = 0; i <= n; ++i) {
        h->setText(i, old[(size_t)i].first);
        h->setTextAlignment(i, Qt::Alignment(old[(size_t)i].second));
        t->setColumnWidth(i, widths[(size_t)i]);
    }
    return at;
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* c) {
    if (!c) return -1;
    return InsertColumn(nCol, (c->mask & LVCF_TEXT) ? c->pszText : "", (c->mask & LVCF_FMT) ? c->fmt : LVCFMT_LEFT,
                        (c->mask & LVCF_WIDTH) ? c->cx : -1);
}
BOOL CListCtrl::DeleteColumn(int nCol) {
    QTreeWidget* t = LV(this);
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    int n = t->columnCount();
    QTreeWidgetItem* h = t->headerItem();
    for (int r = 0; r < t->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = t->topLevelItem(r);
        for (int c = nCol; c + 1 < n; ++c) {
            it->setText(c, it->text(c + 1));
            it->setTextAlignment(c, Qt::Alignment(it->textAlignment(c + 1)));
        }
    }
    std::vector<int> widths;
    for (int c = 0; c < n; ++c) widths.push_back(t->columnWidth(c));
    for (int c = nCol; c + 1 < n; ++c) {
        h->setText(c, h->text(c + 1));
        h->setTextAlignment(c, Qt::Alignment(h->textAlignment(c + 1)));
        t->setColumnWidth(c, widths[(size_t)c + 1]);
    }
    t->setColumnCount(n - 1);
    return TRUE;
}
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* c) const {
    QTreeWidget* t = LV(this);
    if (!t || !c || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    if (c->mask & LVCF_WIDTH) c->cx = t->columnWidth(nCol);
    if (c->mask & LVCF_FMT) {
        int a = t->headerItem()->textAlignment(nCol);
        c->fmt = (a & Qt::AlignRight) ? LVCFMT_RIGHT : (a & Qt::AlignHCenter) ? LVCFMT_CENTER : LVCFMT_LEFT;
    }
    if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) {
        CString s = FromQ(t->headerItem()->text(nCol));
        strncpy(c->pszText, s, (size_t)c->cchTextMax - 1);
        c->pszText[c->cchTextMax - 1] = '\0';
    }
    if (c->mask & LVCF_SUBITEM) c->iSubItem = nCol;
    return TRUE;
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* c) {
    QTreeWidget* t = LV(this);
    if (!t || !c || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    if (c->mask & LVCF_WIDTH) t->setColumnWidth(nCol, c->cx);
    if (c->mask & LVCF_TEXT) t->headerItem()->setText(nCol, Q(c->pszText));
    if (c->mask & LVCF_FMT) t->headerItem()->setTextAlignment(nCol, ColumnAlign(c->fmt));
    return TRUE;
}
int CListCtrl::GetColumnWidth(int nCol) const {
    QTreeWidget* t = LV(this);
    return (t && nCol >= 0 && nCol < t->columnCount()) ? t->columnWidth(nCol) : 0;
}
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    QTreeWidget* t = LV(this);
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        t->resizeColumnToContents(nCol);
    else
        t->setColumnWidth(nCol, cx);
    return TRUE;
}
int CListCtrl::GetColumnCount() const {
    QTreeWidget* t = LV(this);
    return t ? t->columnCount() : 0;
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    QTreeWidget* t = LV(this);
    return t ? static_cast<CHeaderCtrl*>(CWnd::FromWidget(t->header())) : nullptr;
}
int CListCtrl::InsertItem(int nItem, LPCTSTR text) { return InsertItem(nItem, text, -1); }
int CListCtrl::InsertItem(int nItem, LPCTSTR text, int nImage) {
    LVITEM it;
    it.mask = LVIF_TEXT | (nImage >= 0 ? LVIF_IMAGE : 0);
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(text);
    it.iImage = nImage;
    return InsertItem(&it);
}
int CListCtrl::InsertItem(const LVITEM* p) {
    QTreeWidget* t = LV(this);
    if (!t || !p || p->iItem < 0) return -1;
    int at = std::min(p->iItem, t->topLevelItemCount());
    auto* it = new QTreeWidgetItem;
    if (p->mask & LVIF_TEXT) it->setText(0, Q(p->pszText));
    for (int c = 0; c < t->columnCount(); ++c) it->setTextAlignment(c, Qt::Alignment(t->headerItem()->textAlignment(c)));
    it->setData(0, kDataRole, QVariant::fromValue<qulonglong>((p->mask & LVIF_PARAM) ? (qulonglong)p->lParam : 0));
    {
        Quiet q(t);
        if (GetLvEx(this) & LVS_EX_CHECKBOXES) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
            it->setData(0, kCheckRole, 1);
        }
        t->insertTopLevelItem(at, it);
    }
    if (p->mask & LVIF_IMAGE) {
        CImageList* il = GetImageList(LVSIL_SMALL);
        if (il && il->GetImage(p->iImage)) it->setIcon(0, QIcon(*il->GetImage(p->iImage)));
    }
    if ((p->mask & LVIF_STATE) && p->stateMask) SetItemState(at, p->state, p->stateMask);
    return at;
}
BOOL CListCtrl::DeleteItem(int n) {
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    Quiet q(t);
    delete t->takeTopLevelItem(n);
    return TRUE;
}
BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* t = LV(this);
    if (!t) return FALSE;
    Quiet q(t);
    t->clear();
    return TRUE;
}
int CListCtrl::GetItemCount() const {
    QTreeWidget* t = LV(this);
    return t ? t->topLevelItemCount() : 0;
}
BOOL CListCtrl::SetItemText(int n, int sub, LPCTSTR text) {
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount() || sub < 0 || sub >= std::max(1, t->columnCount())) return FALSE;
    t->topLevelItem(n)->setText(sub, Q(text));
    return TRUE;
}
CString CListCtrl::GetItemText(int n, int sub) const {
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount() || sub < 0) return CString();
    return FromQ(t->topLevelItem(n)->text(sub));
}
int CListCtrl::GetItemText(int n, int sub, LPTSTR buf, int len) const {
    if (!buf || len <= 0) return 0;
    CString s = GetItemText(n, sub);
    int k = std::min(s.GetLength(), len - 1);
    memcpy(buf, s.GetString(), (size_t)k);
    buf[k] = '\0';
    return k;
}
BOOL CListCtrl::SetItemData(int n, DWORD_PTR d) {
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    Quiet q(t);
    t->topLevelItem(n)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(d));
    return TRUE;
}
DWORD_PTR CListCtrl::GetItemData(int n) const {
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return 0;
    return (DWORD_PTR)t->topLevelItem(n)->data(0, kDataRole).toULongLong();
}
BOOL CListCtrl::SetItem(const LVITEM* p) {
    if (!p) return FALSE;
    if ((p->mask & LVIF_TEXT) && !SetItemText(p->iItem, p->iSubItem, p->pszText)) return FALSE;
    if ((p->mask & LVIF_PARAM) && !SetItemData(p->iItem, (DWORD_PTR)p->lParam)) return FALSE;
    if ((p->mask & LVIF_STATE) && !SetItemState(p->iItem, p->state, p->stateMask)) return FALSE;
    if (p->mask & LVIF_IMAGE) {
        QTreeWidget* t = LV(this);
        CImageList* il = GetImageList(LVSIL_SMALL);
        if (!t || p->iItem < 0 || p->iItem >= t->topLevelItemCount()) return FALSE;
        t->topLevelItem(p->iItem)->setIcon(p->iSubItem, il && il->GetImage(p->iImage) ? QIcon(*il->GetImage(p->iImage)) : QIcon());
    }
    return TRUE;
}
BOOL CListCtrl::GetItem(LVITEM* p) const {
    QTreeWidget* t = LV(this);
    if (!p || !t || p->iItem < 0 || p->iItem >= t->topLevelItemCount()) return FALSE;
    if (p->mask & LVIF_TEXT) GetItemText(p->iItem, p->iSubItem, p->pszText, p->cchTextMax);
    if (p->mask & LVIF_PARAM) p->lParam = (LPARAM)GetItemData(p->iItem);
    if (p->mask & LVIF_STATE) p->state = GetItemState(p->iItem, p->stateMask);
    return TRUE;
}
BOOL CListCtrl::SetItemState(int n, UINT state, UINT mask) {
    QTreeWidget* t = LV(this);
    if (!t) return FALSE;
    int from = n, to = n;
    if (n == -1) {
        from = 0;
        to = t->topLevelItemCount() - 1;
    } else if (n < 0 || n >= t->topLevelItemCount()) {
        return FALSE;
    }
    for (int i = from; i <= to; ++i) {
        QTreeWidgetItem* it = t->topLevelItem(i);
        if (mask & LVIS_SELECTED) it->setSelected(state & LVIS_SELECTED);
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            t->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
        if ((mask & LVIS_FOCUSED) && !(state & LVIS_FOCUSED) && t->currentItem() == it)
            t->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        if ((mask & LVIS_STATEIMAGEMASK) && (it->flags() & Qt::ItemIsUserCheckable))
            it->setCheckState(0, ((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
    }
    return TRUE;
}
UINT CListCtrl::GetItemState(int n, UINT mask) const {
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return 0;
    QTreeWidgetItem* it = t->topLevelItem(n);
    UINT s = 0;
    if (it->isSelected()) s |= LVIS_SELECTED;
    if (t->currentItem() == it) s |= LVIS_FOCUSED;
    if (it->flags() & Qt::ItemIsUserCheckable)
        s |= INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1);
    return s & mask;
}
BOOL CListCtrl::GetCheck(int n) const { return ((GetItemState(n, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
BOOL CListCtrl::SetCheck(int n, BOOL f) { return SetItemState(n, INDEXTOSTATEIMAGEMASK(f ? 2 : 1), LVIS_STATEIMAGEMASK); }
int CListCtrl::GetNextItem(int n, int flags) const {
    QTreeWidget* t = LV(this);
    if (!t) return -1;
    for (int i = n + 1; i < t->topLevelItemCount(); ++i) {
        UINT s = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int i = GetNextItem(-1, LVNI_SELECTED);
    return i < 0 ? nullptr : reinterpret_cast<POSITION>((uintptr_t)i + 1);
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int i = (int)(reinterpret_cast<uintptr_t>(pos) - 1);
    int next = GetNextItem(i, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>((uintptr_t)next + 1);
    return i;
}
UINT CListCtrl::GetSelectedCount() const {
    QTreeWidget* t = LV(this);
    return t ? (UINT)t->selectedItems().size() : 0;
}
int CListCtrl::GetSelectionMark() const {
    QTreeWidget* t = LV(this);
    return t && t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
}
int CListCtrl::SetSelectionMark(int i) {
    int old = GetSelectionMark();
    SetItemState(i, LVIS_FOCUSED, LVIS_FOCUSED);
    return old;
}
BOOL CListCtrl::EnsureVisible(int n, BOOL) {
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    t->scrollToItem(t->topLevelItem(n));
    return TRUE;
}
int CListCtrl::GetTopIndex() const {
    QTreeWidget* t = LV(this);
    if (!t) return 0;
    QTreeWidgetItem* it = t->itemAt(1, 1);
    return it ? t->indexOfTopLevelItem(it) : 0;
}
int CListCtrl::GetCountPerPage() const {
    QTreeWidget* t = LV(this);
    if (!t) return 0;
    int h = t->topLevelItemCount() ? t->visualItemRect(t->topLevelItem(0)).height() : t->fontMetrics().height() + 4;
    return h > 0 ? t->viewport()->height() / h : 0;
}
BOOL CListCtrl::Scroll(CSize size) {
    QTreeWidget* t = LV(this);
    if (!t) return FALSE;
    int rowH = t->topLevelItemCount() ? std::max(1, t->visualItemRect(t->topLevelItem(0)).height()) : 1;
    t->verticalScrollBar()->setValue(t->verticalScrollBar()->value() + size.cy / rowH);
    t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->value() + size.cx);
    return TRUE;
}
BOOL CListCtrl::GetItemRect(int n, LPRECT r, UINT) const {
    QTreeWidget* t = LV(this);
    if (!t || !r || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    QRect q = t->visualItemRect(t->topLevelItem(n));
    QPoint o = t->viewport()->mapTo(t, QPoint(0, 0));
    q.translate(o);
    int w = 0;
    for (int c = 0; c < t->columnCount(); ++c) w += t->columnWidth(c);
    *r = RECT{q.left() - t->horizontalScrollBar()->value(), q.top(), q.left() - t->horizontalScrollBar()->value() + w, q.top() + q.height()};
    return TRUE;
}
BOOL CListCtrl::GetSubItemRect(int n, int sub, int area, CRect& ref) const {
    QTreeWidget* t = LV(this);
    RECT row;
    if (!t || sub < 0 || sub >= std::max(1, t->columnCount()) || !GetItemRect(n, &row, (UINT)area)) return FALSE;
    int x = t->header()->sectionViewportPosition(sub) + t->viewport()->mapTo(t, QPoint(0, 0)).x();
    ref = CRect(x, row.top, x + t->columnWidth(sub), row.bottom);
    if (sub == 0 && area == LVIR_BOUNDS) ref.right = row.right;
    return TRUE;
}
int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
    QTreeWidget* t = LV(this);
    if (flags) *flags = LVHT_NOWHERE;
    if (!t) return -1;
    QPoint v = t->viewport()->mapFrom(t, QPoint(pt.x, pt.y));
    QTreeWidgetItem* it = t->itemAt(v);
    if (!it) return -1;
    if (flags) *flags = LVHT_ONITEMLABEL;
    return t->indexOfTopLevelItem(it);
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
    QTreeWidget* t = LV(this);
    if (!t || !info) return -1;
    QPoint v = t->viewport()->mapFrom(t, QPoint(info->pt.x, info->pt.y));
    QModelIndex idx = t->indexAt(v);
    info->iItem = idx.isValid() ? idx.row() : -1;
    info->iSubItem = idx.isValid() ? idx.column() : 0;
    info->flags = idx.isValid() ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    return info->iItem;
}
BOOL CListCtrl::SortItems(PFNLVCOMPARE cmp, DWORD_PTR data) {
    QTreeWidget* t = LV(this);
    if (!t || !cmp) return FALSE;
    Quiet q(t);
    QTreeWidgetItem* current = t->currentItem();
    std::vector<std::pair<QTreeWidgetItem*, bool>> rows;
    while (t->topLevelItemCount()) {
        QTreeWidgetItem* it = t->topLevelItem(0);
        rows.push_back({it, it->isSelected()});
        t->takeTopLevelItem(0);
    }
    // A merge sort stays in bounds whatever the comparison answers.
    auto less = [&](const std::pair<QTreeWidgetItem*, bool>& a, const std::pair<QTreeWidgetItem*, bool>& b) {
        return cmp((LPARAM)a.first->data(0, kDataRole).toULongLong(), (LPARAM)b.first->data(0, kDataRole).toULongLong(),
                   (LPARAM)data) < 0;
    };
    std::vector<std::pair<QTreeWidgetItem*, bool>> tmp(rows.size());
    for (size_t width = 1; width < rows.size(); width *= 2) {
        for (size_t lo = 0; lo < rows.size(); lo += 2 * width) {
            size_t mid = std::min(lo + width, rows.size()), hi = std::min(lo + 2 * width, rows.size());
            size_t a = lo, b = mid, k = lo;
            while (a < mid && b < hi) tmp[k++] = less(rows[b], rows[a]) ? rows[b++] : rows[a++];
            while (a < mid) tmp[k++] = rows[a++];
            while (b < hi) tmp[k++] = rows[b++];
        }
        rows.swap(tmp);
    }
    for (auto& r : rows) t->addTopLevelItem(r.first);
    for (auto& r : rows) r.first->setSelected(r.second);
    if (current) t->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    return TRUE;
}
BOOL CListCtrl::RedrawItems(int, int) {
    if (QTreeWidget* t = LV(this)) t->viewport()->update();
    return TRUE;
}
CImageList* CListCtrl::SetImageList(CImageList* il, int type) {
    QTreeWidget* t = LV(this);
    if (!t) return nullptr;
    const char* key = type == LVSIL_STATE ? "mexorStateImages" : type == LVSIL_NORMAL ? "mexorNormalImages" : "mexorSmallImages";
    CImageList* old = reinterpret_cast<CImageList*>(t->property(key).toULongLong());
    t->setProperty(key, QVariant::fromValue<qulonglong>((qulonglong)(uintptr_t)il));
    if (il && type == LVSIL_SMALL) {
        int cx, cy;
        if (il->GetImageSize(cx, cy)) t->setIconSize(QSize(cx, cy));
    }
    return old;
}
CImageList* CListCtrl::GetImageList(int type) const {
    QTreeWidget* t = LV(this);
    if (!t) return nullptr;
    const char* key = type == LVSIL_STATE ? "mexorStateImages" : type == LVSIL_NORMAL ? "mexorNormalImages" : "mexorSmallImages";
    return reinterpret_cast<CImageList*>(t->property(key).toULongLong());
}
int CListCtrl::GetStringWidth(LPCTSTR s) const {
    QTreeWidget* t = LV(this);
    return t ? t->fontMetrics().horizontalAdvance(Q(s)) : 0;
}

// --- CTreeCtrl

namespace {
QTreeWidget* TV(const CWnd* w) { return qobject_cast<QTreeWidget*>(w->GetWidget()); }
}
BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM hParent, HTREEITEM hAfter) {
    QTreeWidget* t = TV(this);
    if (!t) return nullptr;
    QTreeWidgetItem* parent = I(hParent);
    auto* it = new QTreeWidgetItem(QStringList(Q(text)));
    auto count = [&] { return parent ? parent->childCount() : t->topLevelItemCount(); };
    auto child = [&](int i) { return parent ? parent->child(i) : t->topLevelItem(i); };
    int at = count();
    if (hAfter == TVI_FIRST) at = 0;
    else if (hAfter == TVI_SORT) {
        at = 0;
        while (at < count() && QString::compare(child(at)->text(0), it->text(0), Qt::CaseInsensitive) <= 0) ++at;
    } else if (QTreeWidgetItem* after = I(hAfter)) {
        for (int i = 0; i < count(); ++i)
            if (child(i) == after) at = i + 1;
    }
    Quiet q(t);
    if (parent) parent->insertChild(at, it);
    else t->insertTopLevelItem(at, it);
    if (t->property("mexorChecks").toBool()) it->setCheckState(0, Qt::Unchecked);
    return H(it);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM h) {
    QTreeWidget* t = TV(this);
    if (!t) return FALSE;
    if (h == TVI_ROOT) return DeleteAllItems();
    QTreeWidgetItem* it = I(h);
    if (!it) return FALSE;
    delete it;
    return TRUE;
}
BOOL CTreeCtrl::DeleteAllItems() {
    QTreeWidget* t = TV(this);
    if (!t) return FALSE;
    t->clear();
    return TRUE;
}
CString CTreeCtrl::GetItemText(HTREEITEM h) const { return I(h) ? FromQ(I(h)->text(0)) : CString(); }
BOOL CTreeCtrl::SetItemText(HTREEITEM h, LPCTSTR s) {
    if (!I(h)) return FALSE;
    I(h)->setText(0, Q(s));
    return TRUE;
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const { return I(h) ? (DWORD_PTR)I(h)->data(0, kDataRole).toULongLong() : 0; }
BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR d) {
    if (!I(h)) return FALSE;
    I(h)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(d));
    return TRUE;
}
HTREEITEM CTreeCtrl::GetRootItem() const {
    QTreeWidget* t = TV(this);
    return t && t->topLevelItemCount() ? H(t->topLevelItem(0)) : nullptr;
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const {
    if (h == TVI_ROOT || !h) return GetRootItem();
    return I(h) && I(h)->childCount() ? H(I(h)->child(0)) : nullptr;
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const {
    QTreeWidget* t = TV(this);
    QTreeWidgetItem* it = I(h);
    if (!t || !it) return nullptr;
    QTreeWidgetItem* p = it->parent();
    int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
    int n = p ? p->childCount() : t->topLevelItemCount();
    if (i + 1 >= n) return nullptr;
    return H(p ? p->child(i + 1) : t->topLevelItem(i + 1));
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const {
    QTreeWidget* t = TV(this);
    QTreeWidgetItem* it = I(h);
    if (!t || !it) return nullptr;
    QTreeWidgetItem* p = it->parent();
    int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
    if (i <= 0) return nullptr;
    return H(p ? p->child(i - 1) : t->topLevelItem(i - 1));
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const { return I(h) ? H(I(h)->parent()) : nullptr; }
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const {
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(h);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(h);
    case TVGN_PARENT: return GetParentItem(h);
    case TVGN_CHILD: return GetChildItem(h);
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const { return I(h) && I(h)->childCount() > 0; }
HTREEITEM CTreeCtrl::GetSelectedItem() const {
    QTreeWidget* t = TV(this);
    return t ? H(t->currentItem()) : nullptr;
}
BOOL CTreeCtrl::SelectItem(HTREEITEM h) {
    QTreeWidget* t = TV(this);
    if (!t) return FALSE;
    t->setCurrentItem(I(h));
    return TRUE;
}
BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code) {
    QTreeWidgetItem* it = I(h);
    if (!it) return FALSE;
    bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded());
    it->setExpanded(open);
    return TRUE;
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM h) {
    QTreeWidget* t = TV(this);
    if (!t || !I(h)) return FALSE;
    t->scrollToItem(I(h));
    return TRUE;
}
UINT CTreeCtrl::GetCount() const {
    QTreeWidget* t = TV(this);
    if (!t) return 0;
    UINT n = 0;
    for (QTreeWidgetItemIterator it(t); *it; ++it) ++n;
    return n;
}
BOOL CTreeCtrl::GetCheck(HTREEITEM h) const { return I(h) && I(h)->checkState(0) == Qt::Checked; }
BOOL CTreeCtrl::SetCheck(HTREEITEM h, BOOL f) {
    if (!I(h)) return FALSE;
    I(h)->setCheckState(0, f ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

// --- CTabCtrl

namespace {
TabHost* TH(const CWnd* w) { return dynamic_cast<TabHost*>(w->GetWidget()); }
}
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}
LONG CTabCtrl::InsertItem(int n, LPCTSTR text) {
    TCITEM it;
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPSTR>(text);
    return InsertItem(n, &it);
}
LONG CTabCtrl::InsertItem(int n, TCITEM* p) {
    TabHost* t = TH(this);
    if (!t || !p || n < 0) return -1;
    Quiet q(t);
    int at = t->bar->insertTab(std::min(n, t->bar->count()), (p->mask & TCIF_TEXT) ? Q(p->pszText) : QString());
    t->bar->setTabData(at, QVariant::fromValue<qlonglong>((p->mask & TCIF_PARAM) ? p->lParam : 0));
    t->bar->setGeometry(0, 0, t->width(), t->bar->sizeHint().height());
    return at;
}
BOOL CTabCtrl::DeleteItem(int n) {
    TabHost* t = TH(this);
    if (!t || n < 0 || n >= t->bar->count()) return FALSE;
    Quiet q(t);
    t->bar->removeTab(n);
    return TRUE;
}
BOOL CTabCtrl::DeleteAllItems() {
    TabHost* t = TH(this);
    if (!t) return FALSE;
    Quiet q(t);
    while (t->bar->count()) t->bar->removeTab(0);
    return TRUE;
}
int CTabCtrl::GetItemCount() const {
    TabHost* t = TH(this);
    return t ? t->bar->count() : 0;
}
BOOL CTabCtrl::GetItem(int n, TCITEM* p) const {
    TabHost* t = TH(this);
    if (!t || !p || n < 0 || n >= t->bar->count()) return FALSE;
    if ((p->mask & TCIF_TEXT) && p->pszText && p->cchTextMax > 0) {
        CString s = FromQ(t->bar->tabText(n));
        strncpy(p->pszText, s, (size_t)p->cchTextMax - 1);
        p->pszText[p->cchTextMax - 1] = '\0';
    }
    if (p->mask & TCIF_PARAM) p->lParam = (LPARAM)t->bar->tabData(n).toLongLong();
    return TRUE;
}
BOOL CTabCtrl::SetItem(int n, TCITEM* p) {
    TabHost* t = TH(this);
    if (!t || !p || n < 0 || n >= t->bar->count()) return FALSE;
    if (p->mask & TCIF_TEXT) t->bar->setTabText(n, Q(p->pszText));
    if (p->mask & TCIF_PARAM) t->bar->setTabData(n, QVariant::fromValue<qlonglong>(p->lParam));
    return TRUE;
}
int CTabCtrl::GetCurSel() const {
    TabHost* t = TH(this);
    return t ? t->bar->currentIndex() : -1;
}
int CTabCtrl::SetCurSel(int n) {
    TabHost* t = TH(this);
    if (!t || n < 0 || n >= t->bar->count()) return -1;
    int old = t->bar->currentIndex();
    Quiet q(t);
    t->bar->setCurrentIndex(n);
    return old;
}
BOOL CTabCtrl::GetItemRect(int n, LPRECT r) const {
    TabHost* t = TH(this);
    if (!t || !r || n < 0 || n >= t->bar->count()) return FALSE;
    QRect q = t->bar->tabRect(n);
    *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    return TRUE;
}
int CTabCtrl::GetRowCount() const { return TH(this) ? 1 : 0; }
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT r) {
    TabHost* t = TH(this);
    if (!t || !r) return;
    int band = t->bar->sizeHint().height();
    if (bLarger) {
        r->top -= band + 2;
        r->left -= 2;
        r->right += 2;
        r->bottom += 2;
    } else {
        r->top += band + 2;
        r->left += 2;
        r->right -= 2;
        r->bottom -= 2;
    }
}

// --- CDateTimeCtrl

namespace {
QDateTimeEdit* DT(const CWnd* w) { return qobject_cast<QDateTimeEdit*>(w->GetWidget()); }
}
BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysDateTimePick32", nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CDateTimeCtrl::SetTime(const COleDateTime& v) {
    QDateTimeEdit* d = DT(this);
    if (!d || v.GetStatus() != COleDateTime::valid) return FALSE;
    Quiet q(d);
    d->setDateTime(QDateTime(QDate(v.GetYear(), v.GetMonth(), v.GetDay()), QTime(v.GetHour(), v.GetMinute(), v.GetSecond())));
    return TRUE;
}
BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* st) {
    QDateTimeEdit* d = DT(this);
    if (!d || !st) return FALSE;
    Quiet q(d);
    d->setDateTime(QDateTime(QDate(st->wYear, st->wMonth, st->wDay), QTime(st->wHour, st->wMinute, st->wSecond)));
    return TRUE;
}
DWORD CDateTimeCtrl::GetTime(COleDateTime& out) const {
    QDateTimeEdit* d = DT(this);
    if (!d) return (DWORD)GDT_ERROR;
    QDateTime v = d->dateTime();
    out.SetDateTime(v.date().year(), v.date().month(), v.date().day(), v.time().hour(), v.time().minute(), v.time().second());
    return GDT_VALID;
}
DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* st) const {
    QDateTimeEdit* d = DT(this);
    if (!d || !st) return (DWORD)GDT_ERROR;
    QDateTime v = d->dateTime();
    st->wYear = (WORD)v.date().year();
    st->wMonth = (WORD)v.date().month();
    st->wDay = (WORD)v.date().day();
    st->wDayOfWeek = (WORD)(v.date().dayOfWeek() % 7);
    st->wHour = (WORD)v.time().hour();
    st->wMinute = (WORD)v.time().minute();
    st->wSecond = (WORD)v.time().second();
    st->wMilliseconds = 0;
    return GDT_VALID;
}
BOOL CDateTimeCtrl::SetFormat(LPCTSTR f) {
    QDateTimeEdit* d = DT(this);
    if (!d) return FALSE;
    if (!f) {
        WndRecord* r = Rec(m_hWnd);
        DWORD s = r ? r->style : 0;
        d->setDisplayFormat((s & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? "HH:mm:ss" : kShortDate);
        return TRUE;
    }
    // Windows pictures quote literals with ' as Qt does; "tt" is the AM/PM mark.
    QString q = Q(f);
    q.replace("tt", "AP");
    d->setDisplayFormat(q);
    return TRUE;
}
BOOL CDateTimeCtrl::SetRange(const COleDateTime* lo, const COleDateTime* hi) {
    QDateTimeEdit* d = DT(this);
    if (!d) return FALSE;
    auto conv = [](const COleDateTime* v) {
        return QDateTime(QDate(v->GetYear(), v->GetMonth(), v->GetDay()), QTime(v->GetHour(), v->GetMinute(), v->GetSecond()));
    };
    if (lo && lo->GetStatus() == COleDateTime::valid) d->setMinimumDateTime(conv(lo));
    if (hi && hi->GetStatus() == COleDateTime::valid) d->setMaximumDateTime(conv(hi));
    return TRUE;
}

// --- CProgressCtrl

namespace {
QProgressBar* PB(const CWnd* w) { return qobject_cast<QProgressBar*>(w->GetWidget()); }
}
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short lo, short hi) { SetRange32(lo, hi); }
void CProgressCtrl::SetRange32(int lo, int hi) {
    if (QProgressBar* p = PB(this)) p->setRange(lo, hi);
}
void CProgressCtrl::GetRange(int& lo, int& hi) const {
    QProgressBar* p = PB(this);
    lo = p ? p->minimum() : 0;
    hi = p ? p->maximum() : 0;
}
int CProgressCtrl::GetPos() const {
    QProgressBar* p = PB(this);
    return p ? std::max(p->value(), p->minimum()) : 0;
}
int CProgressCtrl::SetPos(int n) {
    QProgressBar* p = PB(this);
    if (!p) return 0;
    int old = GetPos();
    p->setValue(std::clamp(n, p->minimum(), p->maximum()));
    return old;
}
int CProgressCtrl::OffsetPos(int n) { return SetPos(GetPos() + n); }
int CProgressCtrl::SetStep(int n) {
    QProgressBar* p = PB(this);
    if (!p) return 0;
    int old = p->property("mexorStep").isValid() ? p->property("mexorStep").toInt() : 10;
    p->setProperty("mexorStep", n);
    return old;
}
int CProgressCtrl::StepIt() {
    QProgressBar* p = PB(this);
    if (!p) return 0;
    int step = p->property("mexorStep").isValid() ? p->property("mexorStep").toInt() : 10;
    int old = GetPos();
    int next = old + step;
    // past the end the bar starts over, as the control does
    if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return old;
}

// --- CSpinButtonCtrl

namespace {
SpinWidget* SP(const CWnd* w) { return dynamic_cast<SpinWidget*>(w->GetWidget()); }
}
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CSpinButtonCtrl::SetRange(short lo, short hi) { SetRange32(lo, hi); }
void CSpinButtonCtrl::SetRange32(int lo, int hi) {
    if (SpinWidget* s = SP(this)) {
        s->lower = lo;
        s->upper = hi;
    }
}
void CSpinButtonCtrl::GetRange32(int& lo, int& hi) const {
    SpinWidget* s = SP(this);
    lo = s ? s->lower : 0;
    hi = s ? s->upper : 0;
}
int CSpinButtonCtrl::GetPos() const {
    SpinWidget* s = SP(this);
    return s ? s->pos : 0;
}
int CSpinButtonCtrl::SetPos(int n) {
    SpinWidget* s = SP(this);
    if (!s) return 0;
    int old = s->pos;
    s->SetPos(n);
    return old;
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* b) {
    SpinWidget* s = SP(this);
    if (!s) return nullptr;
    CWnd* old = CWnd::FromHandle(s->buddy);
    s->buddy = b ? b->m_hWnd : nullptr;
    return old;
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
    SpinWidget* s = SP(this);
    if (!s) return nullptr;
    if (!s->buddy && (s->m_style & UDS_AUTOBUDDY))
        if (CWnd* prev = GetWindow(GW_HWNDPREV)) s->buddy = prev->m_hWnd;
    return CWnd::FromHandle(s->buddy);
}

// --- CScrollBar

namespace {
QScrollBar* SB(const CWnd* w) { return qobject_cast<QScrollBar*>(w->GetWidget()); }
}
BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CScrollBar::GetScrollPos() const {
    QScrollBar* s = SB(this);
    return s ? s->value() : 0;
}
int CScrollBar::SetScrollPos(int n, BOOL) {
    QScrollBar* s = SB(this);
    if (!s) return 0;
    int old = s->value();
    Quiet q(s);
    s->setValue(n);
    return old;
}
void CScrollBar::GetScrollRange(LPINT lo, LPINT hi) const {
    QScrollBar* s = SB(this);
    if (lo) *lo = s ? s->minimum() : 0;
    if (hi) *hi = s ? s->maximum() + (s->pageStep() > 1 ? s->pageStep() - 1 : 0) : 0;
}
void CScrollBar::SetScrollRange(int lo, int hi, BOOL) {
    if (QScrollBar* s = SB(this)) {
        Quiet q(s);
        s->setRange(lo, hi);
    }
}
BOOL CScrollBar::SetScrollInfo(SCROLLINFO* si, BOOL) {
    QScrollBar* s = SB(this);
    if (!s || !si) return FALSE;
    Quiet q(s);
    int page = (si->fMask & SIF_PAGE) ? (int)si->nPage : s->pageStep();
    // Windows' range includes the page; Qt's maximum is the last top position.
    if (si->fMask & SIF_RANGE) s->setRange(si->nMin, std::max(si->nMin, si->nMax - std::max(page, 1) + 1));
    if (si->fMask & SIF_PAGE) s->setPageStep(std::max(page, 1));
    if (si->fMask & SIF_POS) s->setValue(si->nPos);
    return TRUE;
}
BOOL CScrollBar::GetScrollInfo(SCROLLINFO* si, UINT mask) {
    QScrollBar* s = SB(this);
    if (!s || !si) return FALSE;
    si->fMask = mask;
    if (mask & SIF_RANGE) {
        si->nMin = s->minimum();
        si->nMax = s->maximum() + s->pageStep() - 1;
    }
    if (mask & SIF_PAGE) si->nPage = (UINT)s->pageStep();
    if (mask & SIF_POS) si->nPos = s->value();
    if (mask & SIF_TRACKPOS) si->nTrackPos = s->sliderPosition();
    return TRUE;
}

// --- CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
    return CWnd::Create("tooltips_class32", nullptr, (dwStyle | WS_CHILD) & ~WS_VISIBLE, CRect(0, 0, 0, 0), pParentWnd, 0);
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR text, LPCRECT, UINT_PTR) {
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    QWidget* self = GetWidget();
    if (!w || !self) return FALSE;
    w->setProperty("mexorTip", Q(text));
    if (self->property("mexorActive").toBool() || !self->property("mexorActive").isValid()) w->setToolTip(Q(text));
    return TRUE;
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR) {
    if (QWidget* w = pWnd ? pWnd->GetWidget() : nullptr) {
        w->setToolTip(QString());
        w->setProperty("mexorTip", QVariant());
    }
}
void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* pWnd, UINT_PTR id) { AddTool(pWnd, text, nullptr, id); }
void CToolTipCtrl::Activate(BOOL b) {
    QWidget* self = GetWidget();
    if (!self || !self->parentWidget()) return;
    self->setProperty("mexorActive", b != FALSE);
    for (QWidget* w : self->parentWidget()->window()->findChildren<QWidget*>())
        if (w->property("mexorTip").isValid()) w->setToolTip(b ? w->property("mexorTip").toString() : QString());
}

// --- CImageList

struct CImageList::Data {
    int cx = 16, cy = 16;
    std::vector<QPixmap> images;
};

namespace {
std::mutex g_iconLock;
std::map<HICON, QPixmap>& Icons() {
    static std::map<HICON, QPixmap> icons;
    return icons;
}
}  // namespace

CImageList::CImageList() : m_d(new Data) {}
CImageList::~CImageList() { delete m_d; }
BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (m_created) return FALSE;
    m_d->cx = cx;
    m_d->cy = cy;
    m_created = true;
    return TRUE;
}
BOOL CImageList::DeleteImageList() {
    if (!m_created) return FALSE;
    m_d->images.clear();
    m_created = false;
    return TRUE;
}
int CImageList::GetImageCount() const { return (int)m_d->images.size(); }
int CImageList::Add(const QPixmap& image) {
    if (!m_created) return -1;
    m_d->images.push_back(image.scaled(m_d->cx, m_d->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return (int)m_d->images.size() - 1;
}
int CImageList::Add(HICON icon) {
    std::lock_guard<std::mutex> g(g_iconLock);
    auto it = Icons().find(icon);
    return it == Icons().end() ? -1 : Add(it->second);
}
BOOL CImageList::Remove(int n) {
    if (n == -1) {
        m_d->images.clear();
        return TRUE;
    }
    if (n < 0 || n >= GetImageCount()) return FALSE;
    m_d->images.erase(m_d->images.begin() + n);
    return TRUE;
}
BOOL CImageList::SetImageCount(UINT n) {
    m_d->images.resize(n, QPixmap(m_d->cx, m_d->cy));
    return TRUE;
}
BOOL CImageList::GetImageSize(int& cx, int& cy) const {
    if (!m_created) return FALSE;
    cx = m_d->cx;
    cy = m_d->cy;
    return TRUE;
}
const QPixmap* CImageList::GetImage(int n) const {
    return n >= 0 && n < GetImageCount() ? &m_d->images[(size_t)n] : nullptr;
}
HICON CImageList::IconFromPixmap(const QPixmap& image) {
    static uintptr_t next = 0x2000;
    std::lock_guard<std::mutex> g(g_iconLock);
    HICON h = reinterpret_cast<HICON>(next += 4);
    Icons()[h] = image;
    return h;
}
