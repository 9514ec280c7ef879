#include "platform/afx/Menu.h"
#include "WndImpl.h"
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace mexor_afx {
namespace {
MenuHook g_menuHook = nullptr;
}
void SetMenuHook(MenuHook hook) { g_menuHook = hook; }
}  // namespace mexor_afx

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu) return FALSE;
    m_items.clear();
    // the handle only tells that the menu exists; the items are the object's
    m_hMenu = reinterpret_cast<HMENU>(this);
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    m_hMenu = nullptr;
    m_items.clear();
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (!m_hMenu) return FALSE;
    m_items.push_back(Item{nFlags, (nFlags & MF_SEPARATOR) ? 0 : nIDNewItem, CString(lpszNewItem ? lpszNewItem : "")});
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const { return m_hMenu ? (UINT)m_items.size() : (UINT)-1; }

UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || nPos >= (int)m_items.size()) return (UINT)-1;
    return (UINT)m_items[nPos].id;
}

CMenu::Item* CMenu::Find(UINT id, UINT flags) {
    if (flags & MF_BYPOSITION) return id < m_items.size() ? &m_items[id] : nullptr;
    for (Item& i : m_items)
        if (!(i.flags & MF_SEPARATOR) && i.id == id) return &i;
    return nullptr;
}
const CMenu::Item* CMenu::Find(UINT id, UINT flags) const { return const_cast<CMenu*>(this)->Find(id, flags); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    const Item* i = Find(nIDItem, nFlags);
    rString = i ? i->text : CString();
    return rString.GetLength();
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    Item* i = Find(nIDEnableItem, nEnable);
    if (!i) return (UINT)-1;
    UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    Item* i = Find(nIDCheckItem, nCheck);
    if (!i) return (UINT)-1;
    UINT old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    if (!m_hMenu || !pWnd || !pWnd->m_hWnd) return FALSE;
    mexor_afx::EnsureApp();
    HWND owner = pWnd->m_hWnd;
    UINT chosen = 0;
    if (mexor_afx::g_menuHook) {
        chosen = mexor_afx::g_menuHook(*this);
        const Item* i = chosen ? Find(chosen, MF_BYCOMMAND) : nullptr;
        if (!i || (i->flags & (MF_GRAYED | MF_DISABLED))) chosen = 0;
    } else {
        QMenu menu(pWnd->GetWidget());
        for (const Item& i : m_items) {
            if (i.flags & MF_SEPARATOR) {
                menu.addSeparator();
                continue;
            }
            QString text = mexor_afx::Q(i.text);
            text.replace(QLatin1Char('\t'), QLatin1String("    "));
            QAction* a = menu.addAction(text);
            a->setData(QVariant::fromValue<qulonglong>(i.id));
            a->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
            a->setCheckable(i.flags & MF_CHECKED);
            a->setChecked(i.flags & MF_CHECKED);
        }
        QSize size = menu.sizeHint();
        QPoint at(x, y);
        if (nFlags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
        else if (nFlags & TPM_RIGHTALIGN) at.rx() -= size.width();
        if (nFlags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
        else if (nFlags & TPM_BOTTOMALIGN) at.ry() -= size.height();
        if (QAction* a = menu.exec(at)) chosen = (UINT)a->data().toULongLong();
    }
    if (nFlags & TPM_RETURNCMD) return (BOOL)chosen;
    if (chosen && !(nFlags & TPM_NONOTIFY)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
}
