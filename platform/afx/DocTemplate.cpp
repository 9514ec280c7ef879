// Run-time classes, documents, document templates and the document manager.
#include "platform/afx/DocView.h"
#include "platform/afx/Resources.h"

// Starts at this class itself, so a class counts as derived from itself. Descriptors are compared
// by address, not by name, and a null base gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return TRUE;
    return FALSE;
}

// The roots have no base of their own.
CRuntimeClass CDocument::classCDocument = {"CDocument", nullptr, nullptr};
IMPLEMENT_DYNAMIC(COleDocument, CDocument)
CRuntimeClass CDocTemplate::classCDocTemplate = {"CDocTemplate", nullptr, nullptr};
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
CRuntimeClass CDocManager::classCDocManager = {"CDocManager", nullptr, nullptr};

// --- documents

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // views outliving their document must not reach it
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    // Lets the template drop its pointer to this document. The step is skipped when the template
    // went first, because its destructor clears m_pDocTemplate.
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        if (CFrameWnd* f = static_cast<CView*>(m_viewList.GetNext(pos))->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

void CDocument::AddView(CView* pView) {
    // A view is listed at most once, so the single RemoveAt in RemoveView is enough to forget it.
    if (!pView || m_viewList.Find(pView)) return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // With m_bAutoDelete set, losing the last view leads through OnCloseDocument to delete this,
    // so nothing may touch the document after this call.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        // GetNext moves pos on before OnUpdate runs, so a view may take itself off the list during
        // its own update. A null pSender updates every view.
        CView* v = static_cast<CView*>(m_viewList.GetNext(pos));
        if (v != pSender) v->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // the views go with their frames; the document stays until they are all gone
    BOOL autoDelete = m_bAutoDelete;
    // Keeps OnChangedViewList from entering OnCloseDocument again when the loop removes the last
    // view, which would delete the document while the loop still reads its list.
    m_bAutoDelete = FALSE;
    // Each pass takes at least the head view off the list, so the loop ends. After DestroyWindow
    // the view may be gone, so v is only compared as a pointer until the list shows it is still
    // there.
    while (!m_viewList.IsEmpty()) {
        CView* v = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* f = v->GetParentFrame();
        if (f) f->DestroyWindow();
        // a view without a frame, or one its frame's end left behind
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == v) RemoveView(v);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // Uses the value found on entry: a document with auto-delete off stays alive, emptied and
    // without views.
    if (m_bAutoDelete) delete this;
}

// --- templates

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty()) AfxLoadString(m_nIDResource, m_strDocStrings);
}

// With "\nOrder\nNew", docName (1) skips the break at 0, starts at 1, finds the next break at 6
// and yields "Order". A missing part and an empty one both leave rString empty and return FALSE.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.Empty();
    int start = 0;
    for (int i = 0; i < (int)index; ++i) {
        int cut = m_strDocStrings.Find('\n', start);
        if (cut < 0) return FALSE;
        start = cut + 1;
    }
    int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
    CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(made);
    if (!doc) {
        // The class made an object that is no CDocument, or nothing at all; deleting null does no
        // harm.
        delete made;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* made = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(made);
    if (!frame) {
        delete made;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose LoadFrame failed still belongs to the caller, so it is deleted here.
        delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // documents still open when their template goes keep no pointer to it
    for (POSITION pos = m_docList.GetHeadPosition(); pos;)
        static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    // A menu already found is kept; after a failed search the next call looks again.
    if (!m_pMenuShared) m_pMenuShared = AfxFindMenuTemplate(m_nIDResource);
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString name;
    // Falls back from the fileNewName part to docName, then to a fixed word.
    if (!GetDocString(name, fileNewName) && !GetDocString(name, docName)) name = "Untitled";
    CString title;
    // The count is raised only once a document has opened, so a failed attempt leaves its number
    // free: "Order" with a count of 0 gives "Order1".
    title.Format("%s%d", (LPCTSTR)name, m_nUntitledCount + 1);
    pDocument->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    if (lpszPathName) return nullptr;
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    // the document lives through its frame's making, whatever happens to the view
    BOOL autoDelete = doc->m_bAutoDelete;
    // Otherwise a view detached during a failed frame creation could delete the document, and the
    // delete below would be a second one.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
        // No delete of doc here: the frame takes its view along, and with auto-delete on, the
        // document ends with its last view.
        frame->DestroyWindow();
        return nullptr;
    }
    ++m_nUntitledCount;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

// --- the document manager

CDocManager::~CDocManager() {
    while (!m_templateList.IsEmpty()) delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    // A template listed twice would be deleted twice by the destructor.
    if (!pTemplate || m_templateList.Find(pTemplate)) return;
    // Strings and menu are read at this moment, so the template's resource module must be the
    // current one when it is added.
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}
