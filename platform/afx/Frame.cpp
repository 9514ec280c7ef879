// Frames: the multiple-document frame (a main window with a menu bar and an
// area of child frames), its child frames with their bars and view, and the
// dialog bar. Commands go the way the user means them: the active view and
// its document first, then the frame, then the application.
#include "platform/afx/DocView.h"
#include "platform/afx/Menu.h"
#include "platform/afx/Resources.h"
#include "WndImpl.h"
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>

using mexor_afx::Q;
using mexor_afx::Rec;
using mexor_afx::RecOf;

CRuntimeClass CFrameWnd::classCFrameWnd = {"CFrameWnd", nullptr, nullptr};
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)

namespace {
// The main window's property that holds the address of the menu its bar was built from; ShowMenu
// compares it to avoid a needless rebuild.
const char* const kShownMenu = "mexorShownMenu";

// A child frame's window in the area: its close box asks the frame, which
// decides as WM_CLOSE does.
class ChildSubWindow : public QMdiSubWindow {
protected:
    // The event is refused in every case, so Qt never closes the window by itself. If the frame
    // agrees to WM_CLOSE, its DestroyWindow hides and deletes this window.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (mexor_afx::WndRecord* r = RecOf(widget()))
            if (r->owner) r->owner->SendMessage(WM_CLOSE);
    }
};

// A frame's widget sits inside the sub-window, so the way goes through the parent. The check back
// through widget() makes sure it is the sub-window's content; otherwise the result is null.
QMdiSubWindow* SubOf(const CWnd* w) {
    QWidget* inner = w ? w->GetWidget() : nullptr;
    auto* sub = inner ? qobject_cast<QMdiSubWindow*>(inner->parentWidget()) : nullptr;
    return sub && sub->widget() == inner ? sub : nullptr;
}

QMdiArea* AreaOf(const CWnd* frame) {
    auto* main = frame ? qobject_cast<QMainWindow*>(frame->GetWidget()) : nullptr;
    return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

// Goes through the window record to the object that owns the widget. No sub-window, or one holding
// something else, gives null.
CMDIChildWnd* ChildOf(QMdiSubWindow* sub) {
    mexor_afx::WndRecord* r = sub ? RecOf(sub->widget()) : nullptr;
    return r ? dynamic_cast<CMDIChildWnd*>(r->owner) : nullptr;
}

QIcon IconOf(UINT id) {
    const FileResourceTemplate* f = AfxFindFileResource("ICON", id);
    QPixmap p;
    // A missing or unreadable icon gives a null QIcon, which the child frame's LoadFrame tests
    // for.
    if (!f || !f->data || !p.loadFromData(f->data, (uint)f->size)) return QIcon();
    return QIcon(p);
}

// The title part of a frame's string resource; empty for none.
CString TitleOf(UINT id) {
    CString s;
    if (!AfxLoadString(id, s)) return CString();
    // The resource string has several parts split by line breaks; "Orders\nOrder" gives "Orders".
    int cut = s.Find('\n');
    return cut < 0 ? s : s.Left(cut);
}

// Searches depth first and the first match wins. Popups and separators never match by id, and
// found is left untouched when the result is false.
bool FindItem(const std::vector<MenuItemTemplate>& items, UINT id, const MenuItemTemplate** found) {
    for (const MenuItemTemplate& i : items) {
        if (!i.popup && !i.separator && i.id == id) {
            *found = &i;
            return true;
        }
        if (i.popup && FindItem(i.items, id, found)) return true;
    }
    return false;
}

// Declared ahead because AddItem and AddItems call each other for nested popups.
void AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items, HWND frame);

// The menu or bar owns the actions. They hold the frame's handle rather than its pointer, so an
// action used after the frame is gone cannot reach a dead object.
QAction* AddItem(QWidget* into, const MenuItemTemplate& i, HWND frame) {
    if (i.separator) {
        auto* a = new QAction(into);
        a->setSeparator(true);
        into->addAction(a);
        return a;
    }
    if (i.popup) {
        auto* sub = new QMenu(Q(i.text), into);
        AddItems(sub, i.items, frame);
        // the state of each command is asked as the menu opens, as Windows asks
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, frame] {
            auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame));
            if (!f) return;
            // Nested popups are skipped, as each asks for its own items when it opens. An id that
            // GetMenuState does not find gives (UINT)-1, which also disables the item.
            for (QAction* a : sub->actions())
                if (!a->isSeparator() && !a->menu()) a->setEnabled(f->GetMenuState(a->data().toUInt()) == MF_ENABLED);
        });
        into->addAction(sub->menuAction());
        return sub->menuAction();
    }
    auto* a = new QAction(Q(i.text), into);
    // The id is read back from here when the popup opens.
    a->setData(i.id);
    a->setEnabled(!i.grayed && !i.inactive);
    a->setCheckable(i.checked);
    a->setChecked(i.checked);
    UINT id = i.id;
    // Posted, not sent, so the handler runs after the menu's signal has returned. It may switch
    // the menu, and that deletes the bar this action belongs to.
    QObject::connect(a, &QAction::triggered, a, [frame, id] { ::PostMessage(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    into->addAction(a);
    return a;
}

void AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items, HWND frame) {
    for (const MenuItemTemplate& i : items) AddItem(menu, i, frame);
}

// Menus are told apart by address, so a menu changed in place looks the same; again forces the
// rebuild for that case. A null menu gives an empty bar.
void ShowMenu(QMainWindow* main, const MenuTemplate* menu, HWND frame, bool again = false) {
    if (!again && main->property(kShownMenu).value<quintptr>() == (quintptr)menu && main->menuWidget()) return;
    main->setProperty(kShownMenu, QVariant::fromValue((quintptr)menu));
    auto* bar = new QMenuBar(main);
    if (menu)
        for (const MenuItemTemplate& i : menu->items) AddItem(bar, i, frame);
    main->setMenuBar(bar);  // the former bar goes
}
}  // namespace

// --- the frame

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

// Only multiple-document frames and their child frames are made here.
BOOL CFrameWnd::LoadFrame(UINT, DWORD, CWnd*, CCreateContext*) { return FALSE; }

// The common end of both LoadFrame functions, called once the widget is attached and still hidden.
// WM_CREATE leads through OnCreate and OnCreateClient to CreateView, and -1 from any handler on
// that way cancels the frame.
BOOL CFrameWnd::FinishCreate(DWORD style, CCreateContext* pContext) {
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    cs.style = (LONG)style;
    cs.lpszName = m_strTitle;
    if (SendMessage(WM_CREATE, 0, (LPARAM)&cs) == -1) {
        // the object stays the caller's: m_bAutoDelete is still FALSE
        DestroyWindow();
        return FALSE;
    }
    // A handler may have destroyed the window while answering WM_CREATE.
    if (!m_hWnd) return FALSE;
    // From here on the frame deletes itself in PostNcDestroy, and the caller must not delete it.
    m_bAutoDelete = TRUE;
    OnUpdateFrameTitle(TRUE);
    // The main frame passes its full style and may appear here. A child frame passes its style
    // without WS_VISIBLE and waits for ActivateFrame.
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    auto* context = lpcs ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    return OnCreateClient(lpcs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A frame without a view class is no failure; it simply has no view.
    if (!pContext || !pContext->m_pNewViewClass) return TRUE;
    return CreateView(pContext) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CObject* made = pContext && pContext->m_pNewViewClass ? pContext->m_pNewViewClass->CreateObject() : nullptr;
    auto* view = dynamic_cast<CView*>(made);
    // The class may make an object that is no view. It is deleted through made, since view is null
    // then.
    if (!view) {
        delete made;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    view->m_pMadeBy = this;
    if (pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(view);
    // The first view made becomes the active one; later views do not displace it.
    if (!m_pViewActive) m_pViewActive = view;
    // The view was created with an empty rectangle and gets its size here.
    RecalcLayout();
    return view;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 leaves the choice to the frame: a visible one is shown as it is, a hidden one in its
    // normal size.
    ShowWindow(nCmdShow == -1 ? (IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL) : nCmdShow);
    BringWindowToTop();
    if (m_pViewActive) m_pViewActive->SetFocus();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
    // Done before the frame is shown, so the view appears with its data already in place.
    if (CView* view = m_pViewActive) view->OnInitialUpdate();
    if (!m_hWnd) return;
    if (bMakeVisible) ActivateFrame();
    OnUpdateFrameTitle(TRUE);
}

// Bars are stacked from the top in the order they were added, each over the full width, and the
// active view gets the rest. With a client height of 600 and bars of 30 and 40, the view starts at
// 70 and is 530 high.
void CFrameWnd::RecalcLayout(BOOL) {
    CRect client;
    GetClientRect(&client);
    int top = 0;
    for (CWnd* bar : m_bars) {
        // A hidden bar gives up its space.
        if (!bar->m_hWnd || !bar->IsWindowVisible()) continue;
        int h = 0;
        // A dialog bar keeps the height measured when it was created; other bars are asked for
        // their present one.
        if (auto* dlgBar = dynamic_cast<CDialogBar*>(bar)) h = dlgBar->m_sizeDefault.cy;
        else {
            CRect r;
            bar->GetWindowRect(&r);
            h = r.Height();
        }
        bar->MoveWindow(0, top, client.Width(), h);
        top += h;
    }
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->MoveWindow(0, top, client.Width(), std::max(0, client.Height() - top));
}

void CFrameWnd::AddControlBar(CWnd* pBar) {
    // A bar added twice is kept once. Every layout uses the pointer, so a bar has to be removed
    // before it is deleted.
    if (pBar && std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end()) m_bars.push_back(pBar);
    RecalcLayout();
}

void CFrameWnd::RemoveControlBar(CWnd* pBar) {
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
    RecalcLayout();
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    // The document's title comes first here, as in "Document - Frame"; the multiple-document frame
    // turns the order round.
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc && !doc->GetTitle().IsEmpty())
        title = doc->GetTitle() + " - " + m_strTitle;
    SetWindowText(title);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL) {
    m_pViewActive = pViewNew;
    if (pViewNew) pViewNew->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // The first taker ends the search, so a command handled by the view never reaches the frame or
    // the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

UINT CFrameWnd::GetMenuState(UINT nID) {
    const MenuTemplate* menu = ShownMenu();
    const MenuItemTemplate* item = nullptr;
    // (UINT)-1 tells that the menu now shown has no such command.
    if (!menu || !FindItem(menu->items, nID, &item)) return (UINT)-1;
    // An item grayed in the menu itself stays grayed, even if a handler exists.
    if (item->grayed || item->inactive) return MF_GRAYED;
    int asked = 0;
    // A non-null last argument asks whether there is a handler without running it, as in MFC. A
    // command nobody handles is therefore grayed.
    return OnCmdMsg(nID, CN_COMMAND, nullptr, &asked) ? MF_ENABLED : MF_GRAYED;
}

CMenu* CFrameWnd::GetMenu() {
    if (!m_pOwnMenu) return nullptr;
    // Made on first use over the frame's own menu, and kept so that callers get the same object
    // each time.
    if (!m_pMenuBar) m_pMenuBar = std::make_unique<CMenu>(m_pOwnMenu.get());
    return m_pMenuBar.get();
}

void CFrameWnd::DrawMenuBar() {
    // Forced, because a menu changed in place keeps its address and ShowMenu would otherwise skip
    // it.
    if (auto* main = qobject_cast<QMainWindow*>(GetWidget())) ShowMenu(main, ShownMenu(), m_hWnd, true);
}

void CFrameWnd::OnClose() {
    // a child frame closes its document when it is the document's only frame
    CDocument* doc = GetActiveDocument();
    if (doc && dynamic_cast<CMDIChildWnd*>(this)) {
        // Counts the document's views that sit in other frames. Two views here and one elsewhere
        // give 1, so only this window goes and the document stays open.
        int frames = 0;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (doc->GetNextView(pos)->GetParentFrame() != this) ++frames;
        if (frames == 0) {
            doc->OnCloseDocument();
            // Closing the document takes its frames along, so this object may no longer exist.
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Cleared before the delete below, so the application is not left pointing to a dead
        // window.
        app->m_pMainWnd = nullptr;
        // The program ends with its main window; a library's frame ends nothing.
        if (mexor_afx::IsRunning(app)) PostQuitMessage(0);
    }
    // Has to be the last statement: no member may be touched after it.
    if (m_bAutoDelete) delete this;
}

// --- the multiple-document frame

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ, OnWindowCommand)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    MEXOR_UI_CALL_HWND(nullptr, LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext));
    mexor_afx::EnsureApp();
    // A frame that already has a window is not loaded again.
    if (m_hWnd) return FALSE;
    m_nIDResource = nIDResource;
    if (const MenuTemplate* menu = AfxFindMenuTemplate(nIDResource)) {
        // A copy, so changes to this frame's menu do not reach the shared template.
        m_pOwnMenu = std::make_unique<MenuTemplate>(*menu);
        // The wrapper pointed at the former copy and must not outlive it.
        m_pMenuBar.reset();
        m_pMenu = m_pOwnMenu.get();
    }
    m_strTitle = TitleOf(nIDResource);
    if (m_strTitle.IsEmpty()) m_strTitle = AfxGetAppName();
    auto* main = new QMainWindow;
    auto* area = new QMdiArea(main);
    main->setCentralWidget(area);
    main->setWindowIcon(IconOf(nIDResource));
    main->resize(800, 600);
    // Attached without WS_VISIBLE so that nothing shows while the frame is half built. The handle
    // used from here on exists only after this call.
    AttachWidget(main, "AfxMDIFrame", 0, dwDefaultStyle & ~WS_VISIBLE, 0, true);
    if (pParentWnd) Rec(m_hWnd)->ownerWnd = pParentWnd->m_hWnd;
    // The area's ground is a window of its own, painted through its messages
    // (the application workspace colour unless its owner paints it).
    QWidget* ground = area->viewport();
    ground->setProperty(mexor_afx::kOwnPaint, true);
    CWnd* client = mexor_afx::NewWrapperFor("MDIClient");
    client->AttachWidget(ground, "MDIClient", 0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, false);
    // The record takes ownership, so the wrapper lives as long as the ground's window record.
    Rec(client->m_hWnd)->wrapper.reset(client);
    m_hWndMDIClient = client->m_hWnd;
    // The handle is captured instead of this, so a signal arriving after the frame is gone finds
    // no object and does nothing.
    HWND self = m_hWnd;
    QObject::connect(area, &QMdiArea::subWindowActivated, main, [self](QMdiSubWindow* sub) {
        if (auto* f = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(self))) {
            // Qt makes this call, not the message dispatch, so the frame's own module state is set
            // for its duration.
            AFX_MAINTAIN_STATE state(mexor_afx::StateOf(self));
            f->OnChildActivated(ChildOf(sub));
        }
    });
    // Placed before WM_CREATE is sent, so its handlers already find the menu bar.
    ShowMenu(main, m_pMenu, m_hWnd);
    return FinishCreate(dwDefaultStyle, pContext);
}

const MenuTemplate* CMDIFrameWnd::ShownMenu() const {
    // A child's own menu replaces the frame's while that child is active; without one the frame's
    // menu stays.
    CMDIChildWnd* child = MDIGetActive();
    return child && child->OwnMenu() ? child->OwnMenu() : m_pMenu;
}

// The child is null when no child frame is left active; the frame's own menu then returns. Two
// children with the same menu do not cause a rebuild.
void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* child) {
    if (auto* main = qobject_cast<QMainWindow*>(GetWidget()))
        ShowMenu(main, child && child->OwnMenu() ? child->OwnMenu() : m_pMenu, m_hWnd);
    OnUpdateFrameTitle(TRUE);
    if (child && child->GetActiveView()) child->GetActiveView()->SetFocus();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    QMdiArea* area = AreaOf(this);
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    if (!sub && area) {
        // offscreen and before the first activation Qt may have none: the top visible one
        QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
        // Stacking order runs from the bottom up, so it is walked backwards to meet the top window
        // first.
        for (auto it = order.rbegin(); it != order.rend() && !sub; ++it)
            if ((*it)->isVisible()) sub = *it;
    }
    CMDIChildWnd* child = ChildOf(sub);
    // The child is tested first; it is null whenever there is no sub-window, so sub is not used
    // then.
    if (pbMaximized) *pbMaximized = child && sub->isMaximized();
    return child;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::MDIChildren() const {
    std::vector<CMDIChildWnd*> out;
    if (QMdiArea* area = AreaOf(this))
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (CMDIChildWnd* c = ChildOf(sub)) out.push_back(c);
    return out;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    QMdiArea* area = AreaOf(this);
    // A window that is not a child in an area gives no sub-window and is ignored.
    if (QMdiSubWindow* sub = SubOf(pWndActivate); area && sub) area->setActiveSubWindow(sub);
}

void CMDIFrameWnd::MDICascade() {
    if (QMdiArea* area = AreaOf(this)) area->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile() {
    if (QMdiArea* area = AreaOf(this)) area->tileSubWindows();
}

// Lines the minimised children up along the bottom edge in the order they were made. With windows
// 160 wide they land at 0, 160 and 320.
void CMDIFrameWnd::MDIIconArrange() {
    QMdiArea* area = AreaOf(this);
    if (!area) return;
    int x = 0;
    QWidget* port = area->viewport();
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized() || !sub->isVisible()) continue;
        sub->move(x, port->height() - sub->height());
        x += sub->width();
    }
}

void CMDIFrameWnd::OnWindowCommand(UINT nID) {
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(); break;
    default: break;
    }
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    // Falls back to the frame itself, so the result is never null.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CString title = m_strTitle;
    BOOL maximized = FALSE;
    // This call also fills maximized, so it has to come before the test below.
    CDocument* doc = MDIGetActive(&maximized) ? GetActiveDocument() : nullptr;
    // a maximised child's title is shown by the area itself, in brackets
    if (bAddToTitle && !maximized && (GetStyle() & FWS_ADDTOTITLE) && doc && !doc->GetTitle().IsEmpty())
        title = m_strTitle + " - " + doc->GetTitle();
    SetWindowText(title);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // The child's own route ends with the application, so while a child is active a handler there
    // is found before one in this frame.
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- the child frame

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    MEXOR_UI_CALL_HWND(nullptr, LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext));
    mexor_afx::EnsureApp();
    if (m_hWnd) return FALSE;
    // Without a parent the application's main window is taken. It must be a loaded
    // multiple-document frame; otherwise there is no area, and the call fails before any window is
    // made.
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
    QMdiArea* area = AreaOf(mdi);
    if (!area) return FALSE;
    m_pMDIFrame = mdi;
    m_nIDResource = nIDResource;
    // The shared template itself, where the main frame takes a copy.
    m_pMenu = AfxFindMenuTemplate(nIDResource);
    m_strTitle = TitleOf(nIDResource);
    auto* sub = new ChildSubWindow;
    auto* inner = new QWidget;
    // The sub-window owns the inner widget, and the frame object is attached to the inner one.
    // SubOf leads back from it.
    sub->setWidget(inner);
    QIcon icon = IconOf(nIDResource);
    sub->setWindowIcon(icon.isNull() ? area->window()->windowIcon() : icon);
    area->addSubWindow(sub);
    // Kept out of sight until ActivateFrame, so the user does not see an empty frame while its
    // view is being made.
    sub->hide();
    // Two thirds of the area each way: 900 by 600 gives 600 by 400.
    sub->resize(area->viewport()->width() * 2 / 3, area->viewport()->height() * 2 / 3);
    DWORD style = (dwDefaultStyle | WS_CHILD) & ~WS_VISIBLE;
    AttachWidget(inner, "AfxFrameOrView", 0, style, 0, true);
    return FinishCreate(style, pContext);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    QMdiSubWindow* sub = SubOf(this);
    if (!sub) return;
    if (nCmdShow == -1) {
        if (!sub->isVisible()) {
            BOOL maximized = FALSE;
            // Asked before this child is shown, so the answer is about the one active until now.
            // If that one is maximised, the new child opens maximised as well.
            if (m_pMDIFrame) m_pMDIFrame->MDIGetActive(&maximized);
            if (maximized) sub->showMaximized();
            else sub->show();
        }
    } else {
        ShowWindow(nCmdShow);
    }
    MDIActivate();
    if (m_pViewActive) m_pViewActive->SetFocus();
}

void CMDIChildWnd::MDIActivate() {
    if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize() {
    if (QMdiSubWindow* sub = SubOf(this)) sub->showMaximized();
}

void CMDIChildWnd::MDIRestore() {
    if (QMdiSubWindow* sub = SubOf(this)) sub->showNormal();
}

BOOL CMDIChildWnd::DestroyWindow() {
    // Looked up first, because the way to it goes through the frame's widget, which the
    // destruction takes away. QPointer turns null by itself if Qt deletes the sub-window
    // meanwhile.
    QPointer<QMdiSubWindow> sub = SubOf(this);
    if (sub) sub->hide();
    // the frame object may be gone once its window is
    BOOL done = CFrameWnd::DestroyWindow();
    // Deleted later and not at once, since this can run inside the sub-window's own closeEvent.
    // Only locals are used after the base call.
    if (sub) sub->deleteLater();
    return done;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // a child without the style keeps the caption its view gave it
    if (!(GetStyle() & FWS_ADDTOTITLE)) {
        // The main frame's title may still depend on this child's document, so it is refreshed
        // even though the child's caption stays.
        if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
        return;
    }
    CDocument* doc = GetActiveDocument();
    CString title = bAddToTitle && doc && !doc->GetTitle().IsEmpty() ? doc->GetTitle() : m_strTitle;
    SetWindowText(title);
    // The caption on screen belongs to the sub-window, so setting the frame's own text is not
    // enough.
    if (QMdiSubWindow* sub = SubOf(this)) sub->setWindowTitle(Q(title));
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

// --- the dialog bar

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    m_dwStyle = nStyle;
    if (!CDialog::Create(nIDTemplate, pParentWnd)) return FALSE;
    SetDlgCtrlID((int)nID);
    CRect r;
    GetWindowRect(&r);
    // Measured before AddControlBar, whose layout reads this height and stretches the bar to the
    // frame's width.
    m_sizeDefault = CSize(r.Width(), r.Height());
    // Shown before it is added, because the layout passes over hidden bars.
    ShowWindow(SW_SHOW);
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->AddControlBar(this);
    return TRUE;
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // the bar's buttons are the frame's commands
    if (CWnd* frame = GetParent()) frame->SendMessage(WM_COMMAND, wParam, lParam);
    // Reported as handled whatever the frame did, so OK or Cancel on the bar does not close it as
    // it would a dialog.
    return TRUE;
}
