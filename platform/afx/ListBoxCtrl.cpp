// List boxes and CListBox.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QListWidget>
#include <cstring>

using mexor_afx::FromQ;
using mexor_afx::Q;
using mexor_afx::Quiet;
using mexor_afx::Rec;
using mexor_afx::WndRecord;
using mexor_afx::CopyOut;
using mexor_afx::W;
using mexor_afx::kDataRole;

namespace mexor_afx {
QWidget* MakeListBox(DWORD style, const char*, QWidget* parent) {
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
bool IsListBoxWidget(const QWidget* w) { return qobject_cast<const QListWidget*>(w); }
}  // namespace mexor_afx

// --- CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::AddString(LPCTSTR s) {
    MEXOR_UI_CALL(AddString(s));
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    WndRecord* r = Rec(m_hWnd);
    int at = l->count();
    if (r && (r->style & LBS_SORT)) {
        at = 0;
        // Turkish order, case-free, as the database sorts; a new text goes after its equals.
        while (at < l->count() && FromQ(l->item(at)->text()).CollateNoCase(s) <= 0) ++at;
    }
    Quiet q(l);
    l->insertItem(at, Q(s));
    return at;
}
int CListBox::InsertString(int n, LPCTSTR s) {
    MEXOR_UI_CALL(InsertString(n, s));
    auto* l = W<QListWidget>(this);
    if (!l || n > l->count()) return LB_ERR;
    Quiet q(l);
    int at = n < 0 ? l->count() : n;
    l->insertItem(at, Q(s));
    return at;
}
int CListBox::DeleteString(UINT n) {
    MEXOR_UI_CALL(DeleteString(n));
    auto* l = W<QListWidget>(this);
    if (!l || (int)n >= l->count()) return LB_ERR;
    Quiet q(l);
    delete l->takeItem((int)n);
    return l->count();
}
void CListBox::ResetContent() {
    MEXOR_UI_CALL(ResetContent());
    if (auto* l = W<QListWidget>(this)) {
        Quiet q(l);
        l->clear();
    }
}
int CListBox::GetCount() const {
    MEXOR_UI_CALL(GetCount());
    auto* l = W<QListWidget>(this);
    return l ? l->count() : LB_ERR;
}
int CListBox::GetCurSel() const {
    MEXOR_UI_CALL(GetCurSel());
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        auto sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    }
    return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
}
int CListBox::SetCurSel(int n) {
    MEXOR_UI_CALL(SetCurSel(n));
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
    MEXOR_UI_CALL(GetSel(n));
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    return l->item(n)->isSelected() ? 1 : 0;
}
int CListBox::SetSel(int n, BOOL b) {
    MEXOR_UI_CALL(SetSel(n, b));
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
    MEXOR_UI_CALL(GetSelCount());
    auto* l = W<QListWidget>(this);
    return l ? (int)l->selectedItems().size() : LB_ERR;
}
int CListBox::GetSelItems(int nMax, LPINT out) const {
    MEXOR_UI_CALL(GetSelItems(nMax, out));
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    int k = 0;
    for (int i = 0; i < l->count() && k < nMax; ++i)
        if (l->item(i)->isSelected()) out[k++] = i;
    return k;
}
void CListBox::GetText(int n, CString& s) const {
    MEXOR_UI_CALL(GetText(n, s));
    auto* l = W<QListWidget>(this);
    s = (l && n >= 0 && n < l->count()) ? FromQ(l->item(n)->text()) : CString();
}
int CListBox::GetText(int n, LPTSTR buf) const {
    MEXOR_UI_CALL(GetText(n, buf));
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    CString s;
    GetText(n, s);
    return CopyOut(s, buf);
}
int CListBox::GetTextLen(int n) const {
    MEXOR_UI_CALL(GetTextLen(n));
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    CString s;
    GetText(n, s);
    return s.GetLength();
}
int CListBox::FindString(int after, LPCTSTR s) const {
    MEXOR_UI_CALL(FindString(after, s));
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    return mexor_afx::FindItemText(l->count(), after, Q(s), false, [l](int i) { return l->item(i)->text(); });
}
int CListBox::FindStringExact(int after, LPCTSTR s) const {
    MEXOR_UI_CALL(FindStringExact(after, s));
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    return mexor_afx::FindItemText(l->count(), after, Q(s), true, [l](int i) { return l->item(i)->text(); });
}
int CListBox::SelectString(int after, LPCTSTR s) {
    MEXOR_UI_CALL(SelectString(after, s));
    int i = FindString(after, s);
    if (i != LB_ERR) SetCurSel(i);
    return i;
}
DWORD_PTR CListBox::GetItemData(int n) const {
    MEXOR_UI_CALL(GetItemData(n));
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return (DWORD_PTR)LB_ERR;
    return (DWORD_PTR)l->item(n)->data(kDataRole).toULongLong();
}
int CListBox::SetItemData(int n, DWORD_PTR d) {
    MEXOR_UI_CALL(SetItemData(n, d));
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    l->item(n)->setData(kDataRole, QVariant::fromValue<qulonglong>(d));
    return LB_OKAY;
}
int CListBox::GetTopIndex() const {
    MEXOR_UI_CALL(GetTopIndex());
    auto* l = W<QListWidget>(this);
    if (!l) return LB_ERR;
    QListWidgetItem* it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
}
int CListBox::SetTopIndex(int n) {
    MEXOR_UI_CALL(SetTopIndex(n));
    auto* l = W<QListWidget>(this);
    if (!l || n < 0 || n >= l->count()) return LB_ERR;
    l->scrollToItem(l->item(n), QAbstractItemView::PositionAtTop);
    return LB_OKAY;
}
