#include "MyMultiDocTemplate.h"

IMPLEMENT_DYNAMIC(CMyMultiDocTemplate, CMultiDocTemplate)

namespace {
// The template's module as the resource module for one scope; the former one
// comes back however the scope ends.
class ResourceSwitch {
public:
    explicit ResourceSwitch(HINSTANCE module) : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }
    ~ResourceSwitch() { AfxSetResourceHandle(m_previous); }
    ResourceSwitch(const ResourceSwitch&) = delete;
    ResourceSwitch& operator=(const ResourceSwitch&) = delete;

private:
    HINSTANCE m_previous;
};
}  // namespace

CMyMultiDocTemplate::CMyMultiDocTemplate(HINSTANCE hResource, UINT nIDResource, CRuntimeClass* pDocClass,
                                         CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_hResource(hResource),
      m_nResourceId(nIDResource) {}

void CMyMultiDocTemplate::LoadTemplate() {
    ResourceSwitch use(m_hResource);
    CMultiDocTemplate::LoadTemplate();
}

CDocument* CMyMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    ResourceSwitch use(m_hResource);
    return CMultiDocTemplate::OpenDocumentFile(lpszPathName, bMakeVisible);
}
