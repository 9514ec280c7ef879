#pragma once
// A plain text edit with the usual editing shortcuts (Ctrl+A, C, V, X, Z) and
// a click that toggles between the whole text selected and nothing selected.
#include "platform/afx/Controls.h"

class CFEdit : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    CFEdit() {}

    // Selects, scrolls the caret into view unless bNoScroll, and records the
    // selected part of the text as the control reports it.
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnLButtonDown(UINT nFlags, CPoint point);

protected:
    // The text the last SetSel selected.
    CString m_strSelText;
};
