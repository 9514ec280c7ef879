#pragma once
// A view that holds the controls of a dialog template as its children, laid
// out in the template's dialog units; its data exchange runs at the first
// update.
#include "platform/afx/DocView.h"

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    // The form's size in pixels.
    CSize GetFormSize() const { return m_sizeForm; }

protected:
    UINT m_nIDTemplate;
    int m_baseX = 0, m_baseY = 0;
    CSize m_sizeForm;
};
