// List views (report style) with their header, and CListCtrl, CHeaderCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::W;
using mexor_afx::kDataRole;
using mexor_afx::kCheckRole;

namespace mexor_afx {
void NotifyItemChanged(QTreeWidget* t, int row, UINT oldState, UINT newState) {
    NMLISTVIEW n;
    n.iItem = row;
    n.uChanged = LVIF_STATE;
    n.uOldState = oldState;
    n.uNewState = newState;
    if (QTreeWidgetItem* it = t->topLevelItem(row)) n.lParam = (LPARAM)it->data(0, kDataRole).toULongLong();
    mexor_afx::NotifyParent(t, LVN_ITEMCHANGED, &n.hdr);
}

QWidget* MakeListView(DWORD style, const char*, QWidget* parent) {
    auto* t = NewListView(parent);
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
QWidget* MakeHeader(DWORD, const char*, QWidget* parent) { return new QHeaderView(Qt::Horizontal, parent); }
bool IsHeaderWidget(const QWidget* w) { return qobject_cast<const QHeaderView*>(w); }
}  // namespace mexor_afx

// --- CHeaderCtrl

BOOL CHeaderCtrl::GetItemRect(int n, LPRECT r) const {
    MEXOR_UI_CALL(GetItemRect(n, r));
    auto* h = W<QHeaderView>(this);
    if (!h || !r || n < 0 || n >= h->count()) return FALSE;
    int x = h->sectionViewportPosition(n);
    *r = RECT{x, 0, x + h->sectionSize(n), h->height()};
    return TRUE;
}
int CHeaderCtrl::GetItemCount() const {
    MEXOR_UI_CALL(GetItemCount());
    auto* h = W<QHeaderView>(this);
    return h ? h->count() : -1;
}
BOOL CHeaderCtrl::GetItem(int n, HDITEM* item) const {
    MEXOR_UI_CALL(GetItem(n, item));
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
    MEXOR_UI_CALL(SetItem(n, item));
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
    MEXOR_UI_CALL(SetExtendedStyle(s));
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
    MEXOR_UI_CALL(InsertColumn(nCol, heading, nFormat, nWidth, -1));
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
    MEXOR_UI_CALL(InsertColumn(nCol, c));
    if (!c) return -1;
    return InsertColumn(nCol, (c->mask & LVCF_TEXT) ? c->pszText : "", (c->mask & LVCF_FMT) ? c->fmt : LVCFMT_LEFT,
                        (c->mask & LVCF_WIDTH) ? c->cx : -1);
}
BOOL CListCtrl::DeleteColumn(int nCol) {
    MEXOR_UI_CALL(DeleteColumn(nCol));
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
    MEXOR_UI_CALL(GetColumn(nCol, c));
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
    MEXOR_UI_CALL(SetColumn(nCol, c));
    QTreeWidget* t = LV(this);
    if (!t || !c || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    if (c->mask & LVCF_WIDTH) t->setColumnWidth(nCol, c->cx);
    if (c->mask & LVCF_TEXT) t->headerItem()->setText(nCol, Q(c->pszText));
    if (c->mask & LVCF_FMT) t->headerItem()->setTextAlignment(nCol, ColumnAlign(c->fmt));
    return TRUE;
}
int CListCtrl::GetColumnWidth(int nCol) const {
    MEXOR_UI_CALL(GetColumnWidth(nCol));
    QTreeWidget* t = LV(this);
    return (t && nCol >= 0 && nCol < t->columnCount()) ? t->columnWidth(nCol) : 0;
}
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    MEXOR_UI_CALL(SetColumnWidth(nCol, cx));
    QTreeWidget* t = LV(this);
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        t->resizeColumnToContents(nCol);
    else
        t->setColumnWidth(nCol, cx);
    return TRUE;
}
int CListCtrl::GetColumnCount() const {
    MEXOR_UI_CALL(GetColumnCount());
    QTreeWidget* t = LV(this);
    return t ? t->columnCount() : 0;
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    MEXOR_UI_CALL(GetHeaderCtrl());
    QTreeWidget* t = LV(this);
    return t ? static_cast<CHeaderCtrl*>(CWnd::FromWidget(t->header())) : nullptr;
}
int CListCtrl::InsertItem(int nItem, LPCTSTR text) { return InsertItem(nItem, text, -1); }
int CListCtrl::InsertItem(int nItem, LPCTSTR text, int nImage) {
    MEXOR_UI_CALL(InsertItem(nItem, text, nImage));
    LVITEM it;
    it.mask = LVIF_TEXT | (nImage >= 0 ? LVIF_IMAGE : 0);
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(text);
    it.iImage = nImage;
    return InsertItem(&it);
}
int CListCtrl::InsertItem(const LVITEM* p) {
    MEXOR_UI_CALL(InsertItem(p));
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
    MEXOR_UI_CALL(DeleteItem(n));
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    Quiet q(t);
    delete t->takeTopLevelItem(n);
    return TRUE;
}
BOOL CListCtrl::DeleteAllItems() {
    MEXOR_UI_CALL(DeleteAllItems());
    QTreeWidget* t = LV(this);
    if (!t) return FALSE;
    Quiet q(t);
    t->clear();
    return TRUE;
}
int CListCtrl::GetItemCount() const {
    MEXOR_UI_CALL(GetItemCount());
    QTreeWidget* t = LV(this);
    return t ? t->topLevelItemCount() : 0;
}
BOOL CListCtrl::SetItemText(int n, int sub, LPCTSTR text) {
    MEXOR_UI_CALL(SetItemText(n, sub, text));
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount() || sub < 0 || sub >= std::max(1, t->columnCount())) return FALSE;
    t->topLevelItem(n)->setText(sub, Q(text));
    return TRUE;
}
CString CListCtrl::GetItemText(int n, int sub) const {
    MEXOR_UI_CALL(GetItemText(n, sub));
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount() || sub < 0) return CString();
    return FromQ(t->topLevelItem(n)->text(sub));
}
int CListCtrl::GetItemText(int n, int sub, LPTSTR buf, int len) const {
    MEXOR_UI_CALL(GetItemText(n, sub, buf, len));
    if (!buf || len <= 0) return 0;
    CString s = GetItemText(n, sub);
    int k = std::min(s.GetLength(), len - 1);
    memcpy(buf, s.GetString(), (size_t)k);
    buf[k] = '\0';
    return k;
}
BOOL CListCtrl::SetItemData(int n, DWORD_PTR d) {
    MEXOR_UI_CALL(SetItemData(n, d));
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    Quiet q(t);
    t->topLevelItem(n)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(d));
    return TRUE;
}
DWORD_PTR CListCtrl::GetItemData(int n) const {
    MEXOR_UI_CALL(GetItemData(n));
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return 0;
    return (DWORD_PTR)t->topLevelItem(n)->data(0, kDataRole).toULongLong();
}
BOOL CListCtrl::SetItem(const LVITEM* p) {
    MEXOR_UI_CALL(SetItem(p));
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
    MEXOR_UI_CALL(GetItem(p));
    QTreeWidget* t = LV(this);
    if (!p || !t || p->iItem < 0 || p->iItem >= t->topLevelItemCount()) return FALSE;
    if (p->mask & LVIF_TEXT) GetItemText(p->iItem, p->iSubItem, p->pszText, p->cchTextMax);
    if (p->mask & LVIF_PARAM) p->lParam = (LPARAM)GetItemData(p->iItem);
    if (p->mask & LVIF_STATE) p->state = GetItemState(p->iItem, p->stateMask);
    return TRUE;
}
BOOL CListCtrl::SetItemState(int n, UINT state, UINT mask) {
    MEXOR_UI_CALL(SetItemState(n, state, mask));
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
    MEXOR_UI_CALL(GetItemState(n, mask));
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
    MEXOR_UI_CALL(GetNextItem(n, flags));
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
    MEXOR_UI_CALL(GetFirstSelectedItemPosition());
    int i = GetNextItem(-1, LVNI_SELECTED);
    return i < 0 ? nullptr : reinterpret_cast<POSITION>((uintptr_t)i + 1);
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    MEXOR_UI_CALL(GetNextSelectedItem(pos));
    int i = (int)(reinterpret_cast<uintptr_t>(pos) - 1);
    int next = GetNextItem(i, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>((uintptr_t)next + 1);
    return i;
}
UINT CListCtrl::GetSelectedCount() const {
    MEXOR_UI_CALL(GetSelectedCount());
    QTreeWidget* t = LV(this);
    return t ? (UINT)t->selectedItems().size() : 0;
}
int CListCtrl::GetSelectionMark() const {
    MEXOR_UI_CALL(GetSelectionMark());
    QTreeWidget* t = LV(this);
    return t && t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
}
int CListCtrl::SetSelectionMark(int i) {
    MEXOR_UI_CALL(SetSelectionMark(i));
    int old = GetSelectionMark();
    SetItemState(i, LVIS_FOCUSED, LVIS_FOCUSED);
    return old;
}
BOOL CListCtrl::EnsureVisible(int n, BOOL) {
    MEXOR_UI_CALL(EnsureVisible(n, FALSE));
    QTreeWidget* t = LV(this);
    if (!t || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    t->scrollToItem(t->topLevelItem(n));
    return TRUE;
}
int CListCtrl::GetTopIndex() const {
    MEXOR_UI_CALL(GetTopIndex());
    QTreeWidget* t = LV(this);
    if (!t) return 0;
    QTreeWidgetItem* it = t->itemAt(1, 1);
    return it ? t->indexOfTopLevelItem(it) : 0;
}
int CListCtrl::GetCountPerPage() const {
    MEXOR_UI_CALL(GetCountPerPage());
    QTreeWidget* t = LV(this);
    if (!t) return 0;
    int h = t->topLevelItemCount() ? t->visualItemRect(t->topLevelItem(0)).height() : t->fontMetrics().height() + 4;
    return h > 0 ? t->viewport()->height() / h : 0;
}
BOOL CListCtrl::Scroll(CSize size) {
    MEXOR_UI_CALL(Scroll(size));
    QTreeWidget* t = LV(this);
    if (!t) return FALSE;
    int rowH = t->topLevelItemCount() ? std::max(1, t->visualItemRect(t->topLevelItem(0)).height()) : 1;
    t->verticalScrollBar()->setValue(t->verticalScrollBar()->value() + size.cy / rowH);
    t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->value() + size.cx);
    return TRUE;
}
BOOL CListCtrl::GetItemRect(int n, LPRECT r, UINT) const {
    MEXOR_UI_CALL(GetItemRect(n, r, 0));
    QTreeWidget* t = LV(this);
    if (!t || !r || n < 0 || n >= t->topLevelItemCount()) return FALSE;
    QRect q = t->visualItemRect(t->topLevelItem(n));
    QPoint o = t->viewport()->mapTo(t, QPoint(0, 0));
    q.translate(o);
    int w = 0;
    for (int c = 0; c < t->columnCount(); ++c) w += t->columnWidth(c);
    // the row starts where the first column does, scrolled sideways by the header's offset
    int left = o.x() - t->header()->offset();
    *r = RECT{left, q.top(), left + w, q.top() + q.height()};
    return TRUE;
}
BOOL CListCtrl::GetSubItemRect(int n, int sub, int area, CRect& ref) const {
    MEXOR_UI_CALL(GetSubItemRect(n, sub, area, ref));
    QTreeWidget* t = LV(this);
    RECT row;
    if (!t || sub < 0 || sub >= std::max(1, t->columnCount()) || !GetItemRect(n, &row, (UINT)area)) return FALSE;
    int x = t->header()->sectionViewportPosition(sub) + t->viewport()->mapTo(t, QPoint(0, 0)).x();
    ref = CRect(x, row.top, x + t->columnWidth(sub), row.bottom);
    if (sub == 0 && area == LVIR_BOUNDS) ref.right = row.right;
    return TRUE;
}
int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
    MEXOR_UI_CALL(HitTest(pt, flags));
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
    MEXOR_UI_CALL(SubItemHitTest(info));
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
    MEXOR_UI_CALL(SortItems(cmp, data));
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
    MEXOR_UI_CALL(RedrawItems(0, 0));
    if (QTreeWidget* t = LV(this)) t->viewport()->update();
    return TRUE;
}
CImageList* CListCtrl::SetImageList(CImageList* il, int type) {
    MEXOR_UI_CALL(SetImageList(il, type));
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
    MEXOR_UI_CALL(GetImageList(type));
    QTreeWidget* t = LV(this);
    if (!t) return nullptr;
    const char* key = type == LVSIL_STATE ? "mexorStateImages" : type == LVSIL_NORMAL ? "mexorNormalImages" : "mexorSmallImages";
    return reinterpret_cast<CImageList*>(t->property(key).toULongLong());
}
int CListCtrl::GetStringWidth(LPCTSTR s) const {
    MEXOR_UI_CALL(GetStringWidth(s));
    QTreeWidget* t = LV(this);
    return t ? t->fontMetrics().horizontalAdvance(Q(s)) : 0;
}
