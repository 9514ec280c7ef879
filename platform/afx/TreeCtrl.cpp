// Tree views and CTreeCtrl.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QTreeWidget>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::kDataRole;

namespace {
// A handle is the item's own address, so it converts back without a lookup table and holds good
// only while that item exists.
HTREEITEM H(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }
QTreeWidgetItem* I(HTREEITEM h) {
    // The TVI_ values are markers, not addresses, and must be caught before anyone follows them as
    // pointers. They come out as null, like a null handle, so callers read null as "no particular
    // item".
    if (h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT) return nullptr;
    return reinterpret_cast<QTreeWidgetItem*>(h);
}
}  // namespace

namespace mexor_afx {
QWidget* MakeTree(DWORD style, const char*, QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    // Either style is enough to get the expand marks beside top-level items.
    t->setRootIsDecorated(style & (TVS_LINESATROOT | TVS_HASBUTTONS));
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt passes null for a side with no item, as when the first item becomes current or the
    // current one is cleared. That side's hItem is then null and its lParam is not filled in from
    // an item.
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
}  // namespace mexor_afx

// --- CTreeCtrl

namespace {
// Null when the control has no widget or the widget is no tree; the methods that use it then
// return their failure value.
QTreeWidget* TV(const CWnd* w) { return qobject_cast<QTreeWidget*>(w->GetWidget()); }
}
BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}
// A null or TVI_ROOT parent puts the item at top level. The position starts as the end of the
// siblings, which also serves TVI_LAST and an hAfter that is not among them.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM hParent, HTREEITEM hAfter) {
    MEXOR_UI_CALL(InsertItem(text, hParent, hAfter));
    QTreeWidget* t = TV(this);
    if (!t) return nullptr;
    QTreeWidgetItem* parent = I(hParent);
    // Made without a parent, so the item is not yet counted among the siblings while its place is
    // sought.
    auto* it = new QTreeWidgetItem(QStringList(Q(text)));
    auto count = [&] { return parent ? parent->childCount() : t->topLevelItemCount(); };
    auto child = [&](int i) { return parent ? parent->child(i) : t->topLevelItem(i); };
    int at = count();
    if (hAfter == TVI_FIRST) at = 0;
    else if (hAfter == TVI_SORT) {
        // Stops at the first sibling with a greater text, so the siblings must already be in
        // order. Equal texts are passed: "b" put among "a", "B", "c" goes to index 2, after "B".
        at = 0;
        while (at < count() && QString::compare(child(at)->text(0), it->text(0), Qt::CaseInsensitive) <= 0) ++at;
    } else if (QTreeWidgetItem* after = I(hAfter)) {
        for (int i = 0; i < count(); ++i)
            if (child(i) == after) at = i + 1;
    }
    Quiet q(t);
    if (parent) parent->insertChild(at, it);
    else t->insertTopLevelItem(at, it);
    // In Qt an item shows a check box only once it has a check state, so each new item of a tree
    // with checks is given one here.
    if (t->property("mexorChecks").toBool()) it->setCheckState(0, Qt::Unchecked);
    return H(it);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM h) {
    MEXOR_UI_CALL(DeleteItem(h));
    QTreeWidget* t = TV(this);
    if (!t) return FALSE;
    // Must come before the conversion below, which turns TVI_ROOT into null and would make this
    // fail.
    if (h == TVI_ROOT) return DeleteAllItems();
    QTreeWidgetItem* it = I(h);
    if (!it) return FALSE;
    // Deleting the item also takes it out of the tree and deletes everything beneath it, so the
    // handles of its descendants end with it.
    delete it;
    return TRUE;
}
BOOL CTreeCtrl::DeleteAllItems() {
    MEXOR_UI_CALL(DeleteAllItems());
    QTreeWidget* t = TV(this);
    if (!t) return FALSE;
    t->clear();
    return TRUE;
}
CString CTreeCtrl::GetItemText(HTREEITEM h) const { return I(h) ? FromQ(I(h)->text(0)) : CString(); }
BOOL CTreeCtrl::SetItemText(HTREEITEM h, LPCTSTR s) {
    MEXOR_UI_CALL(SetItemText(h, s));
    if (!I(h)) return FALSE;
    I(h)->setText(0, Q(s));
    return TRUE;
}
// An item whose data was never set gives 0, the same as a null handle.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const { return I(h) ? (DWORD_PTR)I(h)->data(0, kDataRole).toULongLong() : 0; }
BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR d) {
    MEXOR_UI_CALL(SetItemData(h, d));
    if (!I(h)) return FALSE;
    // Stored under the role and in the type that GetItemData and the selection notice read back.
    I(h)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(d));
    return TRUE;
}
HTREEITEM CTreeCtrl::GetRootItem() const {
    MEXOR_UI_CALL(GetRootItem());
    QTreeWidget* t = TV(this);
    return t && t->topLevelItemCount() ? H(t->topLevelItem(0)) : nullptr;
}
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const {
    MEXOR_UI_CALL(GetChildItem(h));
    // The root marker and null both stand for the level above the top items, whose first child is
    // the first top-level item.
    if (h == TVI_ROOT || !h) return GetRootItem();
    return I(h) && I(h)->childCount() ? H(I(h)->child(0)) : nullptr;
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const {
    MEXOR_UI_CALL(GetNextSiblingItem(h));
    QTreeWidget* t = TV(this);
    QTreeWidgetItem* it = I(h);
    if (!t || !it) return nullptr;
    // A top-level item has no parent item, so its index and siblings come from the tree itself.
    QTreeWidgetItem* p = it->parent();
    int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
    int n = p ? p->childCount() : t->topLevelItemCount();
    // With three siblings, the one at index 2 gives 3 >= 3 and so has no next.
    if (i + 1 >= n) return nullptr;
    return H(p ? p->child(i + 1) : t->topLevelItem(i + 1));
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const {
    MEXOR_UI_CALL(GetPrevSiblingItem(h));
    QTreeWidget* t = TV(this);
    QTreeWidgetItem* it = I(h);
    if (!t || !it) return nullptr;
    QTreeWidgetItem* p = it->parent();
    int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
    // Covers the first sibling as well as -1, Qt's index for an item not found.
    if (i <= 0) return nullptr;
    return H(p ? p->child(i - 1) : t->topLevelItem(i - 1));
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const { return I(h) ? H(I(h)->parent()) : nullptr; }
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const {
    MEXOR_UI_CALL(GetNextItem(h, code));
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(h);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(h);
    case TVGN_PARENT: return GetParentItem(h);
    case TVGN_CHILD: return GetChildItem(h);
    // The caret is the tree's current item, whatever h is.
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const { return I(h) && I(h)->childCount() > 0; }
HTREEITEM CTreeCtrl::GetSelectedItem() const {
    MEXOR_UI_CALL(GetSelectedItem());
    QTreeWidget* t = TV(this);
    return t ? H(t->currentItem()) : nullptr;
}
BOOL CTreeCtrl::SelectItem(HTREEITEM h) {
    MEXOR_UI_CALL(SelectItem(h));
    QTreeWidget* t = TV(this);
    if (!t) return FALSE;
    // Null or a TVI_ marker leaves the tree with no current item, and that still counts as
    // success.
    t->setCurrentItem(I(h));
    return TRUE;
}
BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code) {
    MEXOR_UI_CALL(Expand(h, code));
    QTreeWidgetItem* it = I(h);
    if (!it) return FALSE;
    // Toggling opens only a closed item; any code other than these two closes it.
    bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded());
    it->setExpanded(open);
    return TRUE;
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM h) {
    MEXOR_UI_CALL(EnsureVisible(h));
    QTreeWidget* t = TV(this);
    if (!t || !I(h)) return FALSE;
    // Qt also expands collapsed parents on the way to the item.
    t->scrollToItem(I(h));
    return TRUE;
}
UINT CTreeCtrl::GetCount() const {
    MEXOR_UI_CALL(GetCount());
    QTreeWidget* t = TV(this);
    if (!t) return 0;
    UINT n = 0;
    // The iterator walks every level, so items under collapsed parents count too.
    for (QTreeWidgetItemIterator it(t); *it; ++it) ++n;
    return n;
}
// An item that never had a check state reads as unchecked.
BOOL CTreeCtrl::GetCheck(HTREEITEM h) const { return I(h) && I(h)->checkState(0) == Qt::Checked; }
BOOL CTreeCtrl::SetCheck(HTREEITEM h, BOOL f) {
    MEXOR_UI_CALL(SetCheck(h, f));
    if (!I(h)) return FALSE;
    I(h)->setCheckState(0, f ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}
