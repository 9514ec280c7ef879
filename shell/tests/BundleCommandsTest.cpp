// The invoicing commands that no menu item carries, posted to the main
// window of the real start-up: the bundle views of MexorDLL's templates
// open in the main window's frame, the bundle tracking as MexorDLL's form;
// held to the user's rights like any menu command.
#include "MainWindowFixture.h"
#include "data/CommandRights.h"
#include "shell/resource.h"

using mexor_test::TestHost;
using shell_site::MainWindowTest;

namespace {
const UINT kBalyaTakipDialog = 9018;

// The view class of the child's template.
CString ViewClassOf(CMDIChildWnd* child) {
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* t = doc ? doc->GetDocTemplate() : nullptr;
    return t && t->m_pViewClass ? CString(t->m_pViewClass->m_lpszClassName) : CString();
}
}  // namespace

TEST_F(MainWindowTest, TheBundleCommandsOpenTheirScreensWithTheirRights) {
    for (const char* caption : {"Kurum Balya Oluşturma", "Doktor Balya Oluşturma", "Balya Takip"})
        EXPECT_FALSE(TestHost::ChooseFromMenuBar(*frame, "Fatura", caption)) << caption;
    const struct {
        UINT id;
        const char* docName;
        const char* view;
    } views[] = {{ID_KURUM_BALYA, "BALYA", "CBalyaFormView"}, {ID_DOKTOR_BALYA, "Doktor Balya", "CBalyaFormDoktorView"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.docName);
        const size_t before = Children().size();
        frame->PostMessage(WM_COMMAND, v.id);
        TestHost::Pump();
        ASSERT_EQ(Children().size(), before + 1);
        CMDIChildWnd* child = frame->MDIGetActive();
        EXPECT_STREQ(DocNameOf(child), v.docName);
        EXPECT_STREQ(ViewClassOf(child), v.view);
    }
    CString caption;
    host.OnModal(kBalyaTakipDialog, [&](CDialog& d) {
        d.GetWindowText(caption);
        TestHost::Press(d, IDCANCEL);
    });
    const int modals = host.ModalCount();
    frame->PostMessage(WM_COMMAND, ID_BALYA_TAKIP);
    TestHost::Pump();
    EXPECT_EQ(host.ModalCount(), modals + 1);
    EXPECT_STREQ(caption, "Balya Takip");
    while (!Children().empty()) {
        Children().back()->SendMessage(WM_CLOSE);
        TestHost::Pump();
    }
    EXPECT_STREQ(Title(), shell_site::kMainTitle);

    // a user without these rights: nothing opens
    SetCommandRights(TheMexorApp().m_Session, FALSE, {ID_FATURA_TAKIP});
    host.OnModal(kBalyaTakipDialog, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });
    for (UINT id : {ID_KURUM_BALYA, ID_DOKTOR_BALYA, ID_BALYA_TAKIP}) {
        frame->PostMessage(WM_COMMAND, id);
        TestHost::Pump();
    }
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(host.ModalCount(), modals + 1);
    EXPECT_TRUE(host.BoxTexts().empty());
    // with them, each opens
    SetCommandRights(TheMexorApp().m_Session, FALSE, {ID_KURUM_BALYA, ID_BALYA_TAKIP});
    frame->PostMessage(WM_COMMAND, ID_KURUM_BALYA);
    frame->PostMessage(WM_COMMAND, ID_DOKTOR_BALYA);
    frame->PostMessage(WM_COMMAND, ID_BALYA_TAKIP);
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_STREQ(DocNameOf(Children()[0]), "BALYA");
    EXPECT_EQ(host.ModalCount(), modals + 2);
}
