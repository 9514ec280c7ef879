#pragma once
// The document template of every deliverable: it remembers the module whose
// resources it uses (menu, accelerators, document string and the dialogs of
// its frame and view) and makes that module the resource module while it
// loads and while it opens a document. The caller's resource module is back
// on every return.
#include "platform/afx/DocView.h"

class CMyMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CMyMultiDocTemplate)
public:
    CMyMultiDocTemplate(HINSTANCE hResource, UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass);

    void LoadTemplate() override;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

    HINSTANCE m_hResource;
    UINT m_nResourceId;
};
