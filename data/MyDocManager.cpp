#include "MyDocManager.h"

IMPLEMENT_DYNAMIC(CMyDocManager, CDocManager)

BOOL CMyDocManager::OpenNewDocument(int nPosition) {
    if (nPosition > GetDocTemplateCount()) return FALSE;
    POSITION pos = m_templateList.FindIndex(nPosition > 0 ? nPosition - 1 : 0);
    if (!pos) return FALSE;
    static_cast<CDocTemplate*>(m_templateList.GetAt(pos))->OpenDocumentFile(nullptr, TRUE);
    return TRUE;
}
