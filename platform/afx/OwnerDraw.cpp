// Owner-drawn buttons, combo boxes and report list views. The widget asks the
// control's owner to draw (WM_DRAWITEM) and measure (WM_MEASUREITEM) its
// items; an owner that leaves a request to the default handling passes it
// back to the control (OnChildNotify: DrawItem, MeasureItem), as a reflected
// message. The owner's context draws straight into the widget being painted.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include "platform/gdi/GdiImpl.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPaintEvent>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using mexor_afx::FromQ;
using mexor_afx::RecOf;
using mexor_afx::WndRecord;
using mexor_afx::kDataRole;
using mexor_afx::kItemHeightRole;

namespace {
// The control a WM_MEASUREITEM being sent is about: the record names only its id.
thread_local HWND t_measuring = nullptr;
// The owner-draw contexts alive on this thread, innermost last, and the
// windows they draw into.
thread_local std::vector<std::pair<HDC, HWND>> t_contexts;

// Windows draws a combo box's selection field this far inside its window.
const int kComboFieldFrame = 6;

DWORD StyleOf(const QWidget* w) {
    WndRecord* r = RecOf(w);
    return r ? r->style : 0;
}
bool OwnerDrawnButton(DWORD style) { return (style & BS_TYPEMASK) == BS_OWNERDRAW; }
bool OwnerDrawnCombo(DWORD style) { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool VariableCombo(DWORD style) { return (style & CBS_OWNERDRAWVARIABLE) != 0; }

// The font the control shows: the one set with WM_SETFONT, else its widget's
// (a dialog's font), as a CFont made for the request.
CFont* ControlFont(QWidget* w, WndRecord* r, CFont& made) {
    if (CFont* set = CFont::FromHandle(r->font)) return set;
    QFont f = w->font();
    LOGFONT lf;
    int px = f.pixelSize() > 0 ? f.pixelSize() : qRound(f.pointSizeF() * 96.0 / 72.0);
    lf.lfHeight = -std::max(1, px);
    lf.lfWeight = f.weight();
    lf.lfItalic = f.italic() ? 1 : 0;
    CString face = FromQ(f.family());
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    made.CreateFontIndirect(&lf);
    return &made;
}

ULONG_PTR ItemDataOf(const QComboBox* c, int i) {
    return i >= 0 && i < c->count() ? (ULONG_PTR)c->itemData(i, kDataRole).toULongLong() : 0;
}

// One WM_DRAWITEM to the control's owner. The context draws through painter
// (on `surface`, the widget being painted), clipped to the item; `offset`
// turns the control's client coordinates, which rcItem is in, into the painter's.
void SendDrawItem(QWidget* control, QWidget* surface, QPainter* painter, UINT type, UINT item, UINT state,
                  const QRect& rc, ULONG_PTR data, QPoint offset = QPoint()) {
    WndRecord* r = RecOf(control);
    CWnd* owner = r ? mexor_afx::NotifyTarget(r) : nullptr;
    if (!owner || !owner->m_hWnd) return;
    HWND ownerWnd = owner->m_hWnd;
    DRAWITEMSTRUCT dis;
    dis.CtlType = type;
    dis.CtlID = r->id;
    dis.itemID = item;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = r->hwnd;
    dis.rcItem = RECT{rc.x(), rc.y(), rc.x() + rc.width(), rc.y() + rc.height()};
    dis.itemData = data;
    WndRecord* sr = mexor_afx::NearestRec(surface);
    HWND drawnInto = sr ? sr->hwnd : r->hwnd;
    CFont made;
    CFont* font = ControlFont(control, r, made);
    painter->save();
    painter->translate(offset);
    painter->setClipRect(rc, Qt::IntersectClip);
    {
        CDC dc;
        mexor_gdi::BeginOnPainter(&dc, painter);
        dc.SelectObject(font);
        // a report view's rows are filled by their owner before the texts go
        // on them: texts leave the fill showing around their letters
        if (type == ODT_LISTVIEW) dc.SetBkMode(TRANSPARENT);
        dis.hDC = dc.GetSafeHdc();
        t_contexts.emplace_back(dis.hDC, drawnInto);
        ::SendMessage(ownerWnd, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
        t_contexts.pop_back();
        mexor_gdi::EndOnPainter(&dc);
    }
    painter->restore();
}

// One WM_MEASUREITEM to the control's owner; the height it leaves.
UINT SendMeasureItem(QWidget* control, UINT type, UINT item, int width, int height, ULONG_PTR data) {
    WndRecord* r = RecOf(control);
    CWnd* owner = r ? mexor_afx::NotifyTarget(r) : nullptr;
    if (!owner || !owner->m_hWnd) return (UINT)height;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = type;
    mis.CtlID = r->id;
    mis.itemID = item;
    mis.itemWidth = (UINT)std::max(0, width);
    mis.itemHeight = (UINT)std::max(1, height);
    mis.itemData = data;
    HWND before = t_measuring;
    t_measuring = r->hwnd;
    ::SendMessage(owner->m_hWnd, WM_MEASUREITEM, (WPARAM)mis.CtlID, (LPARAM)&mis);
    t_measuring = before;
    return mis.itemHeight;
}

// --- buttons

class PushButton : public QPushButton {
public:
    PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!OwnerDrawnButton(StyleOf(this))) return QPushButton::paintEvent(e);
        QPainter p(this);
        UINT state = 0;
        if (isDown()) state |= ODS_SELECTED;
        if (hasFocus()) state |= ODS_FOCUS;
        if (!isEnabled()) state |= ODS_DISABLED;
        SendDrawItem(this, this, &p, ODT_BUTTON, 0, state, rect(), 0);
    }
};

// --- combo boxes

int DefaultItemHeight(const QWidget* w) { return std::max(1, QFontMetrics(w->font()).height()); }
int FieldHeight(const QComboBox* c) {
    QVariant v = c->property("mexorOdField");
    return v.isValid() ? v.toInt() : std::max(1, c->height() - kComboFieldFrame);
}

class ComboItemDelegate : public QStyledItemDelegate {
public:
    explicit ComboItemDelegate(QComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        if (!OwnerDrawnCombo(StyleOf(m_combo))) return QStyledItemDelegate::paint(p, o, i);
        UINT state = 0;
        if (o.state & QStyle::State_Selected) state |= ODS_SELECTED;
        if (o.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
        if (!(o.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
        auto* view = qobject_cast<const QAbstractItemView*>(o.widget);
        QWidget* surface = view ? view->viewport() : m_combo;
        SendDrawItem(m_combo, surface, p, ODT_COMBOBOX, (UINT)i.row(), state, o.rect, ItemDataOf(m_combo, i.row()));
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        if (!OwnerDrawnCombo(StyleOf(m_combo))) return s;
        return QSize(s.width(), mexor_afx::ComboItemHeight(m_combo, i.row()));
    }

private:
    QComboBox* m_combo;
};

class ComboBox : public QComboBox {
public:
    ComboBox(QWidget* parent, bool simple) : QComboBox(parent) {
        if (simple) MakeShownList();
    }
    void showPopup() override {
        if (m_list) return;  // a simple combo's list is always shown
        if (OwnerDrawnCombo(StyleOf(this)) && !dynamic_cast<ComboItemDelegate*>(view()->itemDelegate()))
            setItemDelegate(new ComboItemDelegate(this));
        QComboBox::showPopup();
    }

protected:
    void showEvent(QShowEvent* e) override {
        MeasureField();
        QComboBox::showEvent(e);
        LayOutShownList();
    }
    // Qt places the edit over the whole control as it resizes or restyles it.
    void resizeEvent(QResizeEvent* e) override {
        QComboBox::resizeEvent(e);
        LayOutShownList();
    }
    void changeEvent(QEvent* e) override {
        QComboBox::changeEvent(e);
        LayOutShownList();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (m_list) return QWidget::mousePressEvent(e);
        QComboBox::mousePressEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        if (m_list) {
            // the edit's frame; the list below draws itself
            QPainter p(this);
            QStyleOptionFrame o;
            o.initFrom(this);
            o.rect = QRect(0, 0, width(), EditHeight());
            o.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, this);
            o.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, this);
            return;
        }
        if (!OwnerDrawnCombo(StyleOf(this))) return QComboBox::paintEvent(e);
        MeasureField();
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        if (isEditable()) return;  // the edit part shows its own text
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        int cur = currentIndex();
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus()) state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled()) state |= ODS_DISABLED;
        SendDrawItem(this, this, &p, ODT_COMBOBOX, cur < 0 ? (UINT)-1 : (UINT)cur, state, field, ItemDataOf(this, cur));
    }

private:
    // CBS_SIMPLE: the items in a list of the control's own below its edit. A
    // click takes the item as a pick from a drop-down list does; a double
    // click tells the parent CBN_DBLCLK.
    void MakeShownList() {
        m_list = new QListView(this);
        m_list->setModel(model());
        m_list->setItemDelegate(new ComboItemDelegate(this));
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        // the edit keeps the focus, as the list of a simple combo takes none
        m_list->setFocusPolicy(Qt::NoFocus);
        connect(m_list, &QListView::clicked, this, [this](const QModelIndex& i) {
            setCurrentIndex(i.row());
            emit activated(i.row());
        });
        connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex&) {
            mexor_afx::NotifyCommand(this, CBN_DBLCLK);
        });
        connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), m_list, [this](int i) {
            m_list->setCurrentIndex(i >= 0 ? model()->index(i, modelColumn()) : QModelIndex());
        });
    }
    int EditHeight() const { return std::min(height(), fontMetrics().height() + 8); }
    void LayOutShownList() {
        if (!m_list || m_layingOut) return;
        m_layingOut = true;
        const int edit = EditHeight();
        if (QLineEdit* e = lineEdit()) {
            // Qt stretches the edit over the control again whenever it likes
            if (e != m_watchedEdit) {
                e->installEventFilter(this);
                m_watchedEdit = e;
            }
            e->setGeometry(QRect(0, 0, width(), edit).adjusted(3, 2, -3, -2));
        }
        m_list->setGeometry(0, edit, width(), std::max(0, height() - edit));
        m_layingOut = false;
    }
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj == m_watchedEdit && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) LayOutShownList();
        return QComboBox::eventFilter(obj, e);
    }

    // The selection field is measured once, as the control starts to show.
    void MeasureField() {
        if (m_fieldMeasured || !OwnerDrawnCombo(StyleOf(this)) || !RecOf(this)) return;
        m_fieldMeasured = true;
        int before = FieldHeight(this);
        int h = (int)SendMeasureItem(this, ODT_COMBOBOX, (UINT)-1, width(), before, 0);
        if (h != before && !property("mexorOdField").isValid()) mexor_afx::SetComboItemHeight(this, -1, h);
    }
    bool m_fieldMeasured = false;
    QListView* m_list = nullptr;
    QPointer<QLineEdit> m_watchedEdit;
    bool m_layingOut = false;
};

}  // namespace

namespace mexor_afx {
QPushButton* NewPushButton(const QString& text, QWidget* parent) { return new PushButton(text, parent); }
QComboBox* NewComboBox(QWidget* parent, bool simple) {
    auto* c = new ComboBox(parent, simple);
    c->setItemDelegate(new ComboItemDelegate(c));
    return c;
}
void DrawItemByOwner(QWidget* control, QWidget* surface, QPainter* painter, UINT type, UINT item, UINT state,
                     const QRect& rc, ULONG_PTR data, const QPoint& offset) {
    SendDrawItem(control, surface, painter, type, item, state, rc, data, offset);
}
UINT MeasureItemByOwner(QWidget* control, UINT type, UINT item, int width, int height, ULONG_PTR data) {
    return SendMeasureItem(control, type, item, width, height, data);
}

bool ComboKeepsNoStrings(DWORD style) { return OwnerDrawnCombo(style) && !(style & CBS_HASSTRINGS); }

void ComboItemInserted(QComboBox* c, int index) {
    if (!VariableCombo(StyleOf(c))) return;
    int h = (int)SendMeasureItem(c, ODT_COMBOBOX, (UINT)index, c->width(), DefaultItemHeight(c), ItemDataOf(c, index));
    if (index < c->count()) c->setItemData(index, std::max(1, h), kItemHeightRole);
}

int ComboItemHeight(QComboBox* c, int index) {
    DWORD style = StyleOf(c);
    if (index < 0) return FieldHeight(c);
    if (VariableCombo(style)) {
        if (index >= c->count()) return CB_ERR;
        QVariant v = c->itemData(index, kItemHeightRole);
        if (!v.isValid()) {
            ComboItemInserted(c, index);
            v = c->itemData(index, kItemHeightRole);
        }
        return v.isValid() ? v.toInt() : DefaultItemHeight(c);
    }
    QVariant v = c->property("mexorOdItem");
    if (!v.isValid() && OwnerDrawnCombo(style)) {
        int h = (int)SendMeasureItem(c, ODT_COMBOBOX, 0, c->width(), DefaultItemHeight(c), 0);
        c->setProperty("mexorOdItem", std::max(1, h));
        v = c->property("mexorOdItem");
    }
    return v.isValid() ? v.toInt() : DefaultItemHeight(c);
}

int SetComboItemHeight(QComboBox* c, int index, int height) {
    if (height < 1) return CB_ERR;
    if (index < 0) {
        c->setProperty("mexorOdField", height);
        c->resize(c->width(), height + kComboFieldFrame);
        return 0;
    }
    if (VariableCombo(StyleOf(c))) {
        if (index >= c->count()) return CB_ERR;
        c->setItemData(index, height, kItemHeightRole);
    } else {
        c->setProperty("mexorOdItem", height);
    }
    // the open list lays its items out again
    if (c->view()) c->view()->doItemsLayout();
    return 0;
}
}  // namespace mexor_afx

HWND WindowFromDC(HDC hDC) {
    for (auto it = t_contexts.rbegin(); it != t_contexts.rend(); ++it)
        if (it->first == hDC) return it->second;
    return nullptr;
}

// --- the owner's default handling: back to the control

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    if (dis && dis->CtlType != ODT_MENU) {
        CWnd* child = FromHandlePermanent(dis->hwndItem);
        LRESULT r = 0;
        if (child && child != this && child->OnChildNotify(WM_DRAWITEM, (WPARAM)dis->CtlID, (LPARAM)dis, &r)) return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
    if (mis && mis->CtlType != ODT_MENU) {
        // the control being measured, else the child with the record's id
        CWnd* child = nullptr;
        if (t_measuring && ::GetDlgCtrlID(t_measuring) == (int)mis->CtlID && ::GetParent(t_measuring) == m_hWnd)
            child = FromHandlePermanent(t_measuring);
        if (!child) child = GetDlgItem((int)mis->CtlID);
        LRESULT r = 0;
        if (child && child != this && child->OnChildNotify(WM_MEASUREITEM, (WPARAM)mis->CtlID, (LPARAM)mis, &r))
            return;
    }
    Default();
}

// --- the controls' side

namespace {
// A control that draws and measures its own items takes both requests.
template <class Control>
BOOL DrawOrMeasure(Control* c, UINT message, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) c->DrawItem((LPDRAWITEMSTRUCT)lParam);
    else if (message == WM_MEASUREITEM) c->MeasureItem((LPMEASUREITEMSTRUCT)lParam);
    else return FALSE;
    if (pResult) *pResult = TRUE;
    return TRUE;
}
}  // namespace

// A plain button has nothing of its own to draw: the classes that draw
// themselves override this.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// The combo keeps the measured heights; the classes that draw override these.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DrawOrMeasure(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
int CComboBox::GetItemHeight(int nIndex) const {
    MEXOR_UI_CALL(GetItemHeight(nIndex));
    auto* c = mexor_afx::W<QComboBox>(this);
    return c ? mexor_afx::ComboItemHeight(c, nIndex) : CB_ERR;
}
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    MEXOR_UI_CALL(SetItemHeight(nIndex, cyItemHeight));
    auto* c = mexor_afx::W<QComboBox>(this);
    return c ? mexor_afx::SetComboItemHeight(c, nIndex, (int)std::min<UINT>(cyItemHeight, 32767)) : CB_ERR;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DrawOrMeasure(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
