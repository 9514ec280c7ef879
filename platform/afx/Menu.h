#pragma once
// Popup menus. The item the user chooses reaches the owner window as a posted
// WM_COMMAND, as on Windows, so it passes the owner's PreTranslateMessage walk
// like any queued message before its handler runs.
#include "platform/afx/Wnd.h"
#include <memory>
#include <vector>

#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_UNCHECKED 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800

#define TPM_LEFTBUTTON 0x0000
#define TPM_LEFTALIGN 0x0000
#define TPM_TOPALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

struct HMENU__;
typedef HMENU__* HMENU;
struct MenuTemplate;

class CMenu : public CObject {
public:
    struct Item {
        UINT flags;
        UINT_PTR id;
        CString text;
    };

    CMenu() = default;
    // The menu bar of a frame (its own copy of the resource's menu), or one
    // of its popups by the positions that lead to it: the frame shows what
    // is left after DeleteMenu once it redraws its bar.
    explicit CMenu(MenuTemplate* bar, std::vector<int> path = {});
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    UINT GetMenuItemCount() const;
    // A popup gives (UINT)-1, a separator 0.
    UINT GetMenuItemID(int nPos) const;
    // The popup at a position of a menu bar's menu, owned by this menu; null
    // when the item is no popup.
    CMenu* GetSubMenu(int nPos);
    // Deletes an item (a popup with its items); by command, every item with
    // the id at this level and in its popups.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // MF_SEPARATOR, MF_POPUP with the item count in the high byte, or the
    // item's MF_GRAYED and MF_CHECKED; (UINT)-1 when there is no such item.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // Both return the item's former state, or -1 (as UINT) when there is no such item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // Shows the menu at a screen point until the user chooses or leaves it.
    // With TPM_RETURNCMD the chosen id is returned and nothing is sent;
    // otherwise the choice is posted to pWnd (TPM_NONOTIFY aside) and the
    // result is whether there was one.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    const std::vector<Item>& Items() const { return m_items; }
    HMENU m_hMenu = nullptr;

private:
    // The items of a menu-bar menu this object stands for; null when none
    // (or when a deletion took the popup away).
    std::vector<struct MenuItemTemplate>* BarItems() const;
    MenuTemplate* m_pBar = nullptr;
    std::vector<int> m_path;
    std::vector<std::unique_ptr<CMenu>> m_subs;
    Item* Find(UINT id, UINT flags);
    const Item* Find(UINT id, UINT flags) const;
    std::vector<Item> m_items;
};
