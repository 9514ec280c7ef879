#pragma once
// A popup-menu builder: items are numbered from 3500 unless given an id, and
// each item's text is kept with its id, so the owner handles the command
// range 3500-3600 with one handler that acts on the chosen item's text.
#include "platform/afx/Menu.h"
#include <memory>

class CFMenu : public CObject {
public:
    enum { kFirstId = 3500, kLastId = 3600, kSeparatorId = 100000 };

    CFMenu();
    ~CFMenu() override;

    // Forgets the items and starts a new empty popup menu.
    void Reset();
    // id 0 takes the next automatic id. Without a menu (before Reset, or
    // after Show) nothing is added.
    void AddItem(CString text, UINT flags = MF_STRING, UINT id = 0);
    void AddSeparator();
    int GetCount();
    // The text of the first item recorded with the id; empty when none was.
    CString GetItemText(UINT id);
    // Shows the menu centred on the cursor; the choice reaches the owner as
    // WM_COMMAND. The menu is destroyed afterwards, its texts stay readable.
    void Show(CWnd* owner);

    int m_nNextId = kFirstId;
    CStringArray m_Texts;
    CDWordArray m_Ids;
    std::unique_ptr<CMenu> m_pMenu;
};
