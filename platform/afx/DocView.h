#pragma once
// Documents, views and frames. A multiple-document frame (CMDIFrameWnd) is a
// top-level window with a menu bar and an area of child frames; a child frame
// (CMDIChildWnd) holds bars docked along its top and one view that fills the
// rest. A document template makes a document, its child frame and its view
// by their run-time classes, with the menu, icon and document string of its
// resource id read from the current resource module; the document manager
// keeps a module's templates.
//
// Ownership: a view and a frame delete themselves when their window goes; a
// document goes when its last view does (or when it is closed, which
// destroys its frames); templates belong to the manager, the manager to the
// application object.
#include "platform/afx/Dialog.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Gdi.h"
#include <memory>
#include <vector>

// --- run-time classes: the name and the maker of a class the framework creates

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();  // null: not creatable
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)
#define DECLARE_DYNAMIC(cls) \
public:                      \
    static CRuntimeClass class##cls;
#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();
#define IMPLEMENT_DYNAMIC(cls, base) CRuntimeClass cls::class##cls = {#cls, RUNTIME_CLASS(base), nullptr};
#define IMPLEMENT_DYNCREATE(cls, base)                      \
    CObject* cls::CreateObject() { return new cls; }        \
    CRuntimeClass cls::class##cls = {#cls, RUNTIME_CLASS(base), &cls::CreateObject};

// The window commands of a multiple-document frame.
#define ID_WINDOW_ARRANGE 57649
#define ID_WINDOW_CASCADE 57650
#define ID_WINDOW_TILE_HORZ 57651

#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_DIALOGBAR 0xE805
// The id of a frame's or view's size box.
#define AFX_IDW_SIZE_BOX 0xEA20
// Frame styles: the document's title is added to the caption.
#define FWS_ADDTOTITLE 0x00008000L
// Bar styles: docked along the frame's top, a border under it, tool tips.
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_ALIGN_TOP 0x1000L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)

class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;
class CMenu;
struct MenuTemplate;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// --- documents

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    virtual BOOL OnNewDocument();
    // Destroys the document's frames (and so its views), then the document.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // A view came or went: a document with no view left closes.
    virtual void OnChangedViewList();
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }

    CString m_strTitle;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    CPtrList m_viewList;
};

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
};

// --- views

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate();
    // The default redraws the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC);

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;
    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    void PostNcDestroy() override;

    void OnPaint();

    CDocument* m_pDocument = nullptr;

private:
    // The frame that made the view; its windows go after the view's.
    CFrameWnd* m_pMadeBy = nullptr;
    friend class CFrameWnd;
};

// A view whose picture is larger than its window: the window's own scroll
// bars move the picture; the device context of a paint is shifted by the
// position (OnPrepareDC). Only MM_TEXT: one logical unit is a pixel.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
    DECLARE_MESSAGE_MAP()
public:
    static const SIZE sizeDefault;  // a tenth of the total for a page, a hundredth for a line

    // The picture's size; a position beyond it is pulled back into it.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    // Moves the picture so that the point is at the top-left (within its limits).
    void ScrollToPosition(POINT pt);

    void OnPrepareDC(CDC* pDC) override;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

protected:
    int m_nMapMode = 0;
    CSize m_totalLog, m_pageDev, m_lineDev;

private:
    void UpdateBars();
    void ScrollBy(int bar, UINT code, UINT pos);
};

// --- frames

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
    DECLARE_MESSAGE_MAP()
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the frame's window with the resource id's menu, icon and title
    // (its string's first part, else the application's name). FALSE when it
    // cannot be made; the object is then still the caller's. Only the
    // multiple-document frames below make one.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual void ActivateFrame(int nCmdShow = -1);
    // The new view's first update, then the frame is shown (bMakeVisible).
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Bars along the top in their order of creation, the view in the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The bar is placed by the frame from now on; it stays the caller's.
    void AddControlBar(CWnd* pBar);
    void RemoveControlBar(CWnd* pBar);

    // The active view (and its document), the frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // The state a command of the frame's menu shows: MF_GRAYED when nothing
    // on the command's route handles it, MF_ENABLED otherwise; (UINT)-1 when
    // the menu has no such item.
    UINT GetMenuState(UINT nID);
    // The menu the frame shows (a multiple-document frame: its active child's own, if any).
    virtual const MenuTemplate* ShownMenu() const { return m_pMenu; }
    // The frame's own menu, which the program may change; the bar shows the
    // change at DrawMenuBar. Null for a frame without a menu of its own.
    CMenu* GetMenu();
    void DrawMenuBar();
    void PostNcDestroy() override;

    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();

    CString m_strTitle;

protected:
    // The frame's window once made: WM_CREATE is sent, a failure destroys it.
    BOOL FinishCreate(DWORD style, CCreateContext* pContext);
    const MenuTemplate* m_pMenu = nullptr;   // the resource's menu, null for none
    // A main frame's own copy of the resource's menu (m_pMenu then points to
    // it), so that pruning it leaves the resource as it was.
    std::unique_ptr<MenuTemplate> m_pOwnMenu;
    std::unique_ptr<CMenu> m_pMenuBar;
    UINT m_nIDResource = 0;
    CView* m_pViewActive = nullptr;
    std::vector<CWnd*> m_bars;
    BOOL m_bAutoDelete = FALSE;  // set once LoadFrame succeeded
    friend class CView;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
    DECLARE_MESSAGE_MAP()
public:
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDICascade();
    void MDITile();
    // Minimised child frames in a row along the bottom.
    void MDIIconArrange();
    // The child frames, in order of creation.
    std::vector<CMDIChildWnd*> MDIChildren() const;
    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    void RecalcLayout(BOOL bNotify = TRUE) override {}
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The active child frame first, then as a frame.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    const MenuTemplate* ShownMenu() const override;

    void OnWindowCommand(UINT nID);
    // The area of the child frames; a program may subclass it (SubclassWindow)
    // to paint its background.
    HWND m_hWndMDIClient = nullptr;
    // A child frame became active (or none is): menu, title and focus follow.
    void OnChildActivated(CMDIChildWnd* child);
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIChildWnd)
    DECLARE_MESSAGE_MAP()
public:
    // Made inside pParentWnd, else inside the application's main window; FALSE
    // when that is no multiple-document frame.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void ActivateFrame(int nCmdShow = -1) override;
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void MDIDestroy() { DestroyWindow(); }
    BOOL DestroyWindow() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    const MenuTemplate* OwnMenu() const { return m_pMenu; }

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};

// A dialog template as a bar of a frame: its controls' commands go to the
// frame, which routes them (view first). Enter and Escape close nothing.
class CDialogBar : public CDialog {
public:
    using CDialog::Create;
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    CSize m_sizeDefault;
    DWORD m_dwStyle = 0;
};

// --- templates and the document manager

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    // Reads the document string (and, for the multiple-document template, the
    // menu) of the resource id from the current resource module.
    virtual void LoadTemplate();
    // A part of the document string ("\n"-separated); FALSE when it is empty.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    // A new document with its frame and view; only new, untitled documents
    // (lpszPathName null): no document kind here reads a file.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;
    void LoadTemplate() override;
    POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
    CDocument* GetNextDoc(POSITION& rPos) const override { return static_cast<CDocument*>(m_docList.GetNext(rPos)); }
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    const MenuTemplate* m_pMenuShared = nullptr;
    int m_nUntitledCount = 0;

protected:
    CPtrList m_docList;
};

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    ~CDocManager() override;  // deletes the templates
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;
    // Loads the template (LoadTemplate) and appends it; the manager owns it.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const {
        return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    }
    int GetDocTemplateCount() const { return (int)m_templateList.GetCount(); }

protected:
    CPtrList m_templateList;
};
