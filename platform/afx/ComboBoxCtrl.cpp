// Combo boxes: drop-down lists and their edit part, and CComboBox.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QComboBox>
#include <QLineEdit>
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
QWidget* MakeCombo(DWORD style, const char*, QWidget* parent) {
    auto* c = NewComboBox(parent);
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
bool IsComboWidget(const QWidget* w) { return qobject_cast<const QComboBox*>(w); }
void SetComboText(QWidget* w, const char* text, DWORD style) {
    auto* c = qobject_cast<QComboBox*>(w);
    if (!c) return SetTitleText(w, text, style);
    if (c->lineEdit()) {
        c->lineEdit()->setText(Q(text));
        return;
    }
    Quiet q(c);
    int i = c->findText(Q(text), Qt::MatchFixedString);
    if (i >= 0) c->setCurrentIndex(i);
}
CString GetComboText(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w)) return FromQ(c->currentText());
    return GetTitleText(w);
}
}  // namespace mexor_afx

// --- CComboBox

namespace {
int SortedPosition(QComboBox* c, const QString& s) {
    int i = 0;
    for (; i < c->count(); ++i)
        if (QString::compare(c->itemText(i), s, Qt::CaseInsensitive) > 0) break;
    return i;
}
bool KeepsNoStrings(const CWnd* w) {
    WndRecord* r = Rec(w->m_hWnd);
    return r && mexor_afx::ComboKeepsNoStrings(r->style);
}
// An owner-drawn combo without strings takes the "string" as the item's data.
void InsertItem(QComboBox* c, int at, LPCTSTR s, bool noStrings) {
    if (!noStrings) return c->insertItem(at, Q(s));
    c->insertItem(at, QString());
    c->setItemData(at, QVariant::fromValue<qulonglong>((DWORD_PTR)s), kDataRole);
}
// ... and is searched by data, from the item after `after`, wrapping round.
int FindItemData(QComboBox* c, int after, DWORD_PTR data) {
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        int i = ((after + k) % n + n) % n;
        if ((DWORD_PTR)c->itemData(i, kDataRole).toULongLong() == data) return i;
    }
    return CB_ERR;
}
}  // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::AddString(LPCTSTR s) {
    MEXOR_UI_CALL(AddString(s));
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    WndRecord* r = Rec(m_hWnd);
    bool noStrings = KeepsNoStrings(this);
    int at;
    {
        Quiet q(c);
        at = (r && (r->style & CBS_SORT) && !noStrings) ? SortedPosition(c, Q(s)) : c->count();
        bool empty = c->count() == 0;
        InsertItem(c, at, s, noStrings);
        if (empty) c->setCurrentIndex(-1);  // a new list has no selection
    }
    mexor_afx::ComboItemInserted(c, at);
    return at;
}
int CComboBox::InsertString(int n, LPCTSTR s) {
    MEXOR_UI_CALL(InsertString(n, s));
    auto* c = W<QComboBox>(this);
    if (!c || n > c->count()) return CB_ERR;
    int at = n < 0 ? c->count() : n;
    {
        Quiet q(c);
        bool empty = c->count() == 0;
        InsertItem(c, at, s, KeepsNoStrings(this));
        if (empty) c->setCurrentIndex(-1);
    }
    mexor_afx::ComboItemInserted(c, at);
    return at;
}
int CComboBox::DeleteString(UINT n) {
    MEXOR_UI_CALL(DeleteString(n));
    auto* c = W<QComboBox>(this);
    if (!c || (int)n >= c->count()) return CB_ERR;
    Quiet q(c);
    c->removeItem((int)n);
    return c->count();
}
void CComboBox::ResetContent() {
    MEXOR_UI_CALL(ResetContent());
    if (auto* c = W<QComboBox>(this)) {
        Quiet q(c);
        c->clear();
        if (c->lineEdit()) c->lineEdit()->clear();
    }
}
int CComboBox::GetCount() const {
    MEXOR_UI_CALL(GetCount());
    auto* c = W<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}
int CComboBox::GetCurSel() const {
    MEXOR_UI_CALL(GetCurSel());
    auto* c = W<QComboBox>(this);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}
int CComboBox::SetCurSel(int n) {
    MEXOR_UI_CALL(SetCurSel(n));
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
    MEXOR_UI_CALL(FindString(after, s));
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    if (KeepsNoStrings(this)) return FindItemData(c, after, (DWORD_PTR)s);
    return mexor_afx::FindItemText(c->count(), after, Q(s), false, [c](int i) { return c->itemText(i); });
}
int CComboBox::FindStringExact(int after, LPCTSTR s) const {
    MEXOR_UI_CALL(FindStringExact(after, s));
    auto* c = W<QComboBox>(this);
    if (!c) return CB_ERR;
    if (KeepsNoStrings(this)) return FindItemData(c, after, (DWORD_PTR)s);
    return mexor_afx::FindItemText(c->count(), after, Q(s), true, [c](int i) { return c->itemText(i); });
}
int CComboBox::SelectString(int after, LPCTSTR s) {
    MEXOR_UI_CALL(SelectString(after, s));
    int i = FindString(after, s);
    if (i != CB_ERR) SetCurSel(i);
    return i;
}
void CComboBox::GetLBText(int n, CString& s) const {
    MEXOR_UI_CALL(GetLBText(n, s));
    auto* c = W<QComboBox>(this);
    s = (c && n >= 0 && n < c->count()) ? FromQ(c->itemText(n)) : CString();
}
int CComboBox::GetLBText(int n, LPTSTR buf) const {
    MEXOR_UI_CALL(GetLBText(n, buf));
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    CString s;
    GetLBText(n, s);
    return CopyOut(s, buf);
}
int CComboBox::GetLBTextLen(int n) const {
    MEXOR_UI_CALL(GetLBTextLen(n));
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    CString s;
    GetLBText(n, s);
    return s.GetLength();
}
DWORD_PTR CComboBox::GetItemData(int n) const {
    MEXOR_UI_CALL(GetItemData(n));
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return (DWORD_PTR)CB_ERR;
    return (DWORD_PTR)c->itemData(n, kDataRole).toULongLong();
}
int CComboBox::SetItemData(int n, DWORD_PTR d) {
    MEXOR_UI_CALL(SetItemData(n, d));
    auto* c = W<QComboBox>(this);
    if (!c || n < 0 || n >= c->count()) return CB_ERR;
    c->setItemData(n, QVariant::fromValue<qulonglong>(d), kDataRole);
    return 0;
}
void CComboBox::ShowDropDown(BOOL b) {
    MEXOR_UI_CALL(ShowDropDown(b));
    if (auto* c = W<QComboBox>(this)) b ? c->showPopup() : c->hidePopup();
}
BOOL CComboBox::GetDroppedState() const {
    MEXOR_UI_CALL(GetDroppedState());
    auto* c = W<QComboBox>(this);
    return c && c->view() && c->view()->isVisible();
}
BOOL CComboBox::LimitText(int n) {
    MEXOR_UI_CALL(LimitText(n));
    auto* c = W<QComboBox>(this);
    if (!c || !c->lineEdit()) return FALSE;
    c->lineEdit()->setMaxLength(n > 0 ? n : 32767);
    return TRUE;
}
BOOL CComboBox::SetEditSel(int s, int e) {
    MEXOR_UI_CALL(SetEditSel(s, e));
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
