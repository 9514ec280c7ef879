// The document manager and the templates of the deliverables: a library's
// template reads its own module's resources while it loads and opens, the
// host's templates keep the host's, and the host's resource module is the
// same after every call.
#include "data/MyDocManager.h"
#include "data/MyMultiDocTemplate.h"
#include "platform/afx/Resources.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
// The address of this byte serves as the library's module handle. It only needs to be non-null and
// different from the host's handle, because it is used as a key for the registered resources.
char g_libraryTag;
HINSTANCE Library() { return reinterpret_cast<HINSTANCE>(&g_libraryTag); }

// The document ids serve both as string ids and as menu ids, so a template finds its name and its
// menu under one number. The two command ids differ, which lets a test tell whose menu is shown.
enum { kLibraryDoc = 500, kHostDoc = 600, kHostFrame = 700, kLibraryCommand = 32000, kHostCommand = 32001 };

// Written by the view during its initial update and read by a test right after the open call,
// since by then the current handle has been put back.
HINSTANCE g_resourcesWhileOpening = nullptr;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChild)
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnInitialUpdate() override {
        // Sampled before the base call, at a moment when the template is still in the middle of
        // opening its document.
        g_resourcesWhileOpening = AfxGetResourceHandle();
        CView::OnInitialUpdate();
    }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTestView, CView)

MenuTemplate Menu(UINT id, const char* popup, UINT command) {
    MenuTemplate m;
    m.id = id;
    MenuItemTemplate p;
    p.popup = true;
    p.text = popup;
    MenuItemTemplate item;
    item.text = "Komut";
    item.id = command;
    p.items.push_back(item);
    m.items.push_back(p);
    return m;
}

class DocTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceTable library;
        // The newline ends an empty first field. GetDocString with docName reads the second field,
        // so the name must follow the newline.
        library.strings[kLibraryDoc] = "\nKütüphane";
        library.menus.push_back(Menu(kLibraryDoc, "Kütüphane", kLibraryCommand));
        AfxRegisterResources(Library(), "library", std::move(library));
        ResourceTable host;
        host.strings[kHostDoc] = "\nProgram";
        host.menus.push_back(Menu(kHostDoc, "Program", kHostCommand));
        host.menus.push_back(Menu(kHostFrame, "Pencere", ID_WINDOW_CASCADE));
        AfxRegisterResources(MexorThisModule(), "data_tests", std::move(host));
        // The host has to be the program and the current resource module before the templates are
        // built, as the tests expect that same handle back after each call.
        mexor_afx::SetProgramModule(MexorThisModule());
        AfxSetResourceHandle(MexorThisModule());

        app.m_pDocManager = manager = new CMyDocManager;
        // The order of adding fixes the numbering: the library's template is index 0 in Template()
        // and position 1 in OpenNewDocument.
        app.AddDocTemplate(new CMyMultiDocTemplate(Library(), kLibraryDoc, RUNTIME_CLASS(CTestDoc),
                                                   RUNTIME_CLASS(CTestChild), RUNTIME_CLASS(CTestView)));
        app.AddDocTemplate(new CMyMultiDocTemplate(MexorThisModule(), kHostDoc, RUNTIME_CLASS(CTestDoc),
                                                   RUNTIME_CLASS(CTestChild), RUNTIME_CLASS(CTestView)));
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(kHostFrame));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The pointer is null when a test has already destroyed the main frame itself.
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        // Queued messages are handled while both resource tables are still registered.
        TestHost::Pump();
        AfxUnregisterResources(Library());
        AfxUnregisterResources(MexorThisModule());
    }
    // Walks the list from its head, counting from zero. An index past the end returns the last
    // template rather than null, since the loop stops with t still set.
    CDocTemplate* Template(int index) {
        POSITION pos = app.GetFirstDocTemplatePosition();
        CDocTemplate* t = nullptr;
        for (int i = 0; i <= index && pos; ++i) t = app.GetNextDocTemplate(pos);
        return t;
    }
    static int Documents(CDocTemplate* t) {
        int n = 0;
        for (POSITION pos = t->GetFirstDocPosition(); pos; ++n) t->GetNextDoc(pos);
        return n;
    }

    // Declared before the application, so it is constructed first and destroyed last.
    TestHost host;
    CWinApp app{"data_tests"};
    CMyDocManager* manager = nullptr;
    CMDIFrameWnd* main = nullptr;
};

TEST_F(DocTemplateTest, EachTemplateReadsItsOwnModulesResources) {
    EXPECT_EQ(AfxGetResourceHandle(), MexorThisModule());
    CString name;
    ASSERT_TRUE(Template(0)->GetDocString(name, CDocTemplate::docName));
    EXPECT_EQ(name, "Kütüphane");
    ASSERT_TRUE(Template(1)->GetDocString(name, CDocTemplate::docName));
    EXPECT_EQ(name, "Program");

    // the library's view opens with the library's resources and menu
    ASSERT_TRUE(manager->OpenNewDocument(1));
    EXPECT_EQ(g_resourcesWhileOpening, Library());
    EXPECT_EQ(AfxGetResourceHandle(), MexorThisModule());
    TestHost::Pump();
    ASSERT_EQ(main->MDIChildren().size(), 1u);
    EXPECT_EQ(main->GetMenuState(kLibraryCommand), (UINT)MF_GRAYED);  // shown, no handler
    // (UINT)-1 means the command is not in the menu at all, unlike MF_GRAYED, which means it is
    // there but disabled.
    EXPECT_EQ(main->GetMenuState(kHostCommand), (UINT)-1);

    // the host's own template keeps the host's
    ASSERT_TRUE(manager->OpenNewDocument(2));
    EXPECT_EQ(g_resourcesWhileOpening, MexorThisModule());
    EXPECT_EQ(AfxGetResourceHandle(), MexorThisModule());
    TestHost::Pump();
    ASSERT_EQ(main->MDIChildren().size(), 2u);
    // Activation brings the second child's menu up, so the expectations on the two commands swap.
    main->MDIActivate(main->MDIChildren()[1]);
    TestHost::Pump();
    EXPECT_EQ(main->GetMenuState(kHostCommand), (UINT)MF_GRAYED);
    EXPECT_EQ(main->GetMenuState(kLibraryCommand), (UINT)-1);
}

TEST_F(DocTemplateTest, OpenNewDocumentTakesPositionsFromOne) {
    // With two templates, 3 is past the end: the call fails and no child frame is left behind.
    EXPECT_FALSE(manager->OpenNewDocument(3));
    EXPECT_TRUE(main->MDIChildren().empty());
    EXPECT_TRUE(manager->OpenNewDocument(0));  // the first
    EXPECT_EQ(Documents(Template(0)), 1);
    EXPECT_EQ(Documents(Template(1)), 0);
    EXPECT_EQ(AfxGetResourceHandle(), MexorThisModule());
}

// A child frame's close box closes its document; the document's last view
// going takes the document with it.
TEST_F(DocTemplateTest, ClosingTheFrameClosesItsDocument) {
    ASSERT_TRUE(manager->OpenNewDocument(1));
    ASSERT_TRUE(manager->OpenNewDocument(1));
    EXPECT_EQ(Documents(Template(0)), 2);
    CString title;
    main->MDIChildren()[1]->GetWindowText(title);
    // The number comes from opening a second document of the same template.
    EXPECT_EQ(title, "Kütüphane2");
    main->MDIChildren()[0]->SendMessage(WM_CLOSE);
    TestHost::Pump();
    EXPECT_EQ(Documents(Template(0)), 1);
    ASSERT_EQ(main->MDIChildren().size(), 1u);
    // the main frame's end closes the rest
    main->DestroyWindow();
    // Cleared so that TearDown does not destroy the frame a second time.
    app.m_pMainWnd = nullptr;
    TestHost::Pump();
    EXPECT_EQ(Documents(Template(0)), 0);
}
}  // namespace
