/*
 * Builds a popup menu while recording the text and id of its items in two parallel arrays. Reset
 * has to come first, since adding and showing do nothing without a menu; Show uses the menu up,
 * but the arrays last until the next Reset, so the command handler can still look up the choice.
 */
#include "FMenu.h"
#include <cassert>

CFMenu::CFMenu() {}
CFMenu::~CFMenu() {}

void CFMenu::Reset() {
    m_nNextId = kFirstId;
    m_Texts.RemoveAll();
    m_Ids.RemoveAll();
    m_pMenu = std::make_unique<CMenu>();
    m_pMenu->CreatePopupMenu();
}

void CFMenu::AddItem(CString text, UINT flags, UINT id) {
    if (!m_pMenu) return;
    // A given id leaves the counter alone, so automatic ids stay consecutive.
    if (id == 0) id = (UINT)m_nNextId++;
    m_pMenu->AppendMenu(flags, id, text);
    m_Texts.Add(text);
    m_Ids.Add(id);
    assert(m_Texts.GetSize() == m_Ids.GetSize());
}

void CFMenu::AddSeparator() {
    if (m_pMenu) m_pMenu->AppendMenu(MF_SEPARATOR, kSeparatorId);
}

int CFMenu::GetCount() { return (int)m_Texts.GetSize(); }

CString CFMenu::GetItemText(UINT id) {
    for (int i = 0; i < (int)m_Ids.GetSize(); ++i)
        if (m_Ids[i] == id) return m_Texts[i];
    return CString();
}

void CFMenu::Show(CWnd* owner) {
    if (!m_pMenu) return;
    POINT at{0, 0};
    GetCursorPos(&at);
    m_pMenu->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, at.x, at.y, owner);
    m_pMenu.reset();
}
