// The report list's virtual overrides whose owner (interaction:
// PreSubclassWindow, PreTranslateMessage) has not landed yet: the plain list
// control's behaviour until then, so the list links. Each owner
// removes its definition here when it adds its own; the file goes with the last.
#include "controls/FListCtrl.h"

void CFListCtrl::PreSubclassWindow() { CListCtrl::PreSubclassWindow(); }
BOOL CFListCtrl::PreTranslateMessage(MSG* pMsg) { return CListCtrl::PreTranslateMessage(pMsg); }

// The registration readers the drawing asks, as the interaction defines them.
BOOL CFListCtrl::HasEditor(int row, int col, CString type) {
    if (row < 0 || row >= GetItemCount()) return FALSE;
    for (POSITION p = m_SubControls.GetHeadPosition(); p;) {
        CSubControl* reg = m_SubControls.GetNext(p);
        if ((reg->m_nRow == -1 || reg->m_nRow == row) && reg->m_nColumn == col && (type.IsEmpty() || reg->m_strType == type))
            return TRUE;
    }
    return FALSE;
}
CString CFListCtrl::GetEditorType(int col) {
    if (col < 0) return CString();
    for (POSITION p = m_SubControls.GetHeadPosition(); p;) {
        CSubControl* reg = m_SubControls.GetNext(p);
        if (reg->m_nColumn == col) return reg->m_strType;
    }
    return CString();
}
BOOL CFListCtrl::HasRichEditor() {
    for (POSITION p = m_SubControls.GetHeadPosition(); p;)
        if (m_SubControls.GetNext(p)->m_strType == "EditRich") return TRUE;
    return FALSE;
}
