/*
 * Keeps a menu's items and shows them as a Qt popup. A menu has one of two sources: with m_pBar
 * set it is a view into a frame's menu template, found by the positions in m_path, and without it
 * the items are its own m_items. The reading and deleting calls branch on m_pBar first, while
 * AppendMenu, EnableMenuItem, CheckMenuItem and TrackPopupMenu work on m_items. An own menu needs
 * CreatePopupMenu before AppendMenu and TrackPopupMenu, since both refuse while m_hMenu is null.
 */
#include "platform/afx/Menu.h"
#include "platform/afx/ResourceScript.h"
#include "WndImpl.h"
#include <QAction>
#include <algorithm>
#include <QMenu>
#include <QPointer>

namespace mexor_afx {
namespace {
// While set, it stands in for the on-screen menu in TrackPopupMenu: it gets the menu and returns
// the chosen id, 0 for no choice.
MenuHook g_menuHook = nullptr;
}
void SetMenuHook(MenuHook hook) { g_menuHook = hook; }
}  // namespace mexor_afx

CMenu::CMenu(MenuTemplate* bar, std::vector<int> path) : m_pBar(bar), m_path(std::move(path)) {
    // Never dereferenced in this code; a non-null value marks the menu as existing, so
    // CreatePopupMenu refuses a bar menu too.
    m_hMenu = reinterpret_cast<HMENU>(this);
}

CMenu::~CMenu() { DestroyMenu(); }

// Walks the template afresh on each call instead of keeping a pointer, because erasing from one of
// the vectors would leave such a pointer dangling. An empty path gives the bar's own items; {2, 1}
// gives the items of popup 1 inside popup 2.
std::vector<MenuItemTemplate>* CMenu::BarItems() const {
    if (!m_pBar) return nullptr;
    std::vector<MenuItemTemplate>* items = &m_pBar->items;
    for (int at : m_path) {
        if (at < 0 || at >= (int)items->size() || !(*items)[at].popup) return nullptr;
        items = &(*items)[at].items;
    }
    return items;
}

CMenu* CMenu::GetSubMenu(int nPos) {
    std::vector<MenuItemTemplate>* items = BarItems();
    if (!items || nPos < 0 || nPos >= (int)items->size() || !(*items)[nPos].popup) return nullptr;
    std::vector<int> path = m_path;
    path.push_back(nPos);
    // Held by unique_ptr so that the returned address stays valid while m_subs grows. Each call
    // adds another object, which lives as long as this menu.
    m_subs.push_back(std::make_unique<CMenu>(m_pBar, std::move(path)));
    return m_subs.back().get();
}

namespace {
void DeleteById(std::vector<MenuItemTemplate>& items, UINT id) {
    // Runs from the end so that an erase shifts only items already visited. An empty vector ends
    // the loop before the index is used. A popup itself stays, even when its last item goes.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].popup) DeleteById(items[i].items, id);
        else if (!items[i].separator && items[i].id == id) items.erase(items.begin() + (long)i);
    }
}
}  // namespace

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    if (!m_pBar) {
        // Also the range check for the erase by position below, as Find returns null past the end.
        Item* i = Find(nPosition, nFlags);
        if (!i) return FALSE;
        if (nFlags & MF_BYPOSITION) {
            m_items.erase(m_items.begin() + (long)nPosition);
        } else {
            const UINT id = nPosition;
            // Separators are stored with id 0, so they are skipped or a delete of id 0 would take
            // them along.
            m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                         [id](const Item& x) { return !(x.flags & MF_SEPARATOR) && x.id == id; }),
                          m_items.end());
        }
        return TRUE;
    }
    std::vector<MenuItemTemplate>* items = BarItems();
    if (!items) return FALSE;
    if (nFlags & MF_BYPOSITION) {
        if (nPosition >= items->size()) return FALSE;
        items->erase(items->begin() + (long)nPosition);
        return TRUE;
    }
    const size_t before = items->size();
    DeleteById(*items, nPosition);
    return items->size() != before ? TRUE : FALSE;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    if (!m_pBar) {
        const Item* i = Find(nID, nFlags);
        return i ? (i->flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED)) : (UINT)-1;
    }
    const std::vector<MenuItemTemplate>* items = BarItems();
    if (!items) return (UINT)-1;
    const MenuItemTemplate* found = nullptr;
    if (nFlags & MF_BYPOSITION) {
        if (nID < items->size()) found = &(*items)[nID];
    } else {
        for (const MenuItemTemplate& i : *items)
            if (!i.popup && !i.separator && i.id == nID) found = &i;
    }
    if (!found) return (UINT)-1;
    if (found->separator) return MF_SEPARATOR;
    // The item count sits above the flag bits: a popup of 3 items gives 0x0310.
    if (found->popup) return MF_POPUP | ((UINT)found->items.size() << 8);
    return (found->grayed ? MF_GRAYED : 0) | (found->inactive ? MF_DISABLED : 0) | (found->checked ? MF_CHECKED : 0);
}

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
    // A separator's id is forced to 0, which GetMenuItemID then returns for it. A null text is
    // stored as an empty one.
    m_items.push_back(Item{nFlags, (nFlags & MF_SEPARATOR) ? 0 : nIDNewItem, CString(lpszNewItem ? lpszNewItem : "")});
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const {
    if (m_pBar) {
        const std::vector<MenuItemTemplate>* items = BarItems();
        return items ? (UINT)items->size() : (UINT)-1;
    }
    return m_hMenu ? (UINT)m_items.size() : (UINT)-1;
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (m_pBar) {
        const std::vector<MenuItemTemplate>* items = BarItems();
        if (!items || nPos < 0 || nPos >= (int)items->size()) return (UINT)-1;
        const MenuItemTemplate& i = (*items)[nPos];
        return i.popup ? (UINT)-1 : i.separator ? 0 : i.id;
    }
    if (nPos < 0 || nPos >= (int)m_items.size()) return (UINT)-1;
    return (UINT)m_items[nPos].id;
}

// Searches m_items only. By command the first match wins and separators are passed over. The
// pointer holds until m_items is next changed.
CMenu::Item* CMenu::Find(UINT id, UINT flags) {
    if (flags & MF_BYPOSITION) return id < m_items.size() ? &m_items[id] : nullptr;
    for (Item& i : m_items)
        if (!(i.flags & MF_SEPARATOR) && i.id == id) return &i;
    return nullptr;
}
const CMenu::Item* CMenu::Find(UINT id, UINT flags) const { return const_cast<CMenu*>(this)->Find(id, flags); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    if (m_pBar) {
        // Emptied first so that a missing item gives an empty string and length 0.
        rString.Empty();
        const std::vector<MenuItemTemplate>* items = BarItems();
        if (!items) return 0;
        for (size_t at = 0; at < items->size(); ++at) {
            const MenuItemTemplate& i = (*items)[at];
            if ((nFlags & MF_BYPOSITION) ? at == nIDItem : (!i.popup && !i.separator && i.id == nIDItem)) {
                rString = i.text;
                break;
            }
        }
        return rString.GetLength();
    }
    const Item* i = Find(nIDItem, nFlags);
    rString = i ? i->text : CString();
    return rString.GetLength();
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    Item* i = Find(nIDEnableItem, nEnable);
    if (!i) return (UINT)-1;
    UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    // Clears both bits before setting the wanted ones, so MF_ENABLED, being 0, enables. Flags
    // 0x0009 (grayed, checked) become 0x0008, and the call returns 0x0001.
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
    // Taken before the menu runs its own event loop, so pWnd isn't read again after handlers may
    // have run.
    HWND owner = pWnd->m_hWnd;
    UINT chosen = 0;
    if (mexor_afx::g_menuHook) {
        chosen = mexor_afx::g_menuHook(*this);
        // The hook can return any number, so it is held to what a user could pick: an unknown,
        // grayed or disabled id counts as no choice.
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
            // QMenu sets the text after a tab apart in its shortcut column; spaces keep it in the
            // label.
            text.replace(QLatin1Char('\t'), QLatin1String("    "));
            QAction* a = menu.addAction(text);
            a->setData(QVariant::fromValue<qulonglong>(i.id));
            a->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
            a->setCheckable(i.flags & MF_CHECKED);
            a->setChecked(i.flags & MF_CHECKED);
        }
        // Measured only after all items are in, because the alignment shifts below depend on the
        // final size. With x 300 and width 120, centring puts the left edge at 240 and right
        // alignment at 180.
        QSize size = menu.sizeHint();
        QPoint at(x, y);
        if (nFlags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
        else if (nFlags & TPM_RIGHTALIGN) at.rx() -= size.width();
        if (nFlags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
        else if (nFlags & TPM_BOTTOMALIGN) at.ry() -= size.height();
        // exec blocks until the menu closes and gives null when the user leaves it without a
        // choice.
        if (QAction* a = menu.exec(at)) chosen = (UINT)a->data().toULongLong();
    }
    if (nFlags & TPM_RETURNCMD) return (BOOL)chosen;
    // High word 0 and lParam 0 mark a command from a menu rather than from a control. The id
    // travels in the low word, so only its low 16 bits arrive.
    if (chosen && !(nFlags & TPM_NONOTIFY)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
}
