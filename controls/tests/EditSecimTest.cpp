// The selection edits as the user drives them: typing offers the matching
// descriptions, the arrows move through them, "..." and F3 open the selection
// screen, leaving drops typed text that was never chosen; the staff edit
// chooses through the personnel form.
#include "FListInteractionSupport.h"
#include "controls/EditSecim.h"
#include "controls/FListCtrlEdits.h"
#include "controls/tests/FormsFake.h"
#include "data/Personel.h"
#include "data/Table.h"
#include <gtest/gtest.h>

namespace {
using mexor_test::TestHost;
using namespace flist_test;

const UINT kEditId = 200;

// A screen table as VelkorDll registers it: ID and ACIKLAMA.
void FillScreenTable(CTable& table, const std::vector<std::pair<int, const char*>>& rows) {
    for (const auto& r : rows) table.AddIdValueRow(r.first, r.second);
    table.m_ColumnNames[1] = "ACIKLAMA";
    table.m_bLoaded = TRUE;
}

std::vector<CWnd*> g_changedParents;
void RecordChange(CWnd* parent) { g_changedParents.push_back(parent); }

class EditSecimTest : public FListHostTest {
protected:
    void SetUp() override {
        FListHostTest::SetUp();
        g_changedParents.clear();
        FillScreenTable(m_Units, {{3, "Acil"}, {5, "Ağız ve Diş"}, {7, "Dahiliye"}, {9, "Acil Yoğun Bakım"}});
        forms_fake::SetScreenTable("SERVIS", &m_Units);
        list.ShowWindow(SW_HIDE);
    }
    void Make(CEditSecim& edit, const char* key, int multi = 0) {
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                  CRect(20, 20, 220, 42), &dlg, kEditId));
        edit.SetFont(dlg.GetFont());
        edit.Init(key, multi);
        edit.m_pfnChanged = RecordChange;
        TestHost::Pump();
    }
    // The focus goes to a window outside the edit.
    void Leave() {
        if (!m_Other.GetSafeHwnd())
            m_Other.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 300, 120, 320), &dlg, 300);
        m_Other.SetFocus();
        TestHost::Pump();
    }
    CString Text(CWnd& w) {
        CString s;
        w.GetWindowText(s);
        return s;
    }
    CTable m_Units;
    CEditSecim m_Edit;
    CEdit m_Other;
};

TEST_F(EditSecimTest, InitMakesRoomForTheButtonAndBuildsTheDropDownUnderBoth) {
    Make(m_Edit, "SERVIS");
    CRect edit, button, drop;
    m_Edit.GetWindowRect(&edit);
    m_Edit.m_Button.GetWindowRect(&button);
    m_Edit.m_List.GetWindowRect(&drop);
    dlg.ScreenToClient(&edit);
    dlg.ScreenToClient(&button);
    dlg.ScreenToClient(&drop);
    EXPECT_EQ(edit.Width(), 200 - 19);
    EXPECT_EQ(button, CRect(edit.right, edit.top, edit.right + 20, edit.bottom));
    EXPECT_EQ(m_Edit.m_Button.GetDlgCtrlID(), (int)kEditId + 1);
    EXPECT_EQ(m_Edit.m_List.GetDlgCtrlID(), (int)kEditId + 2);
    EXPECT_EQ(drop.left, edit.left);
    EXPECT_EQ(drop.right, button.right);
    EXPECT_EQ(drop.top, edit.bottom);
    EXPECT_EQ(drop.Height(), 200);
    EXPECT_FALSE(m_Edit.m_List.IsWindowVisible());
    EXPECT_EQ(TestHost::TipAt(m_Edit.m_Button, CPoint(5, 5)), "Kısayol Tuşu: F3");
    EXPECT_TRUE(host.BoxTexts().empty());
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(dlg, CString(dir) + "/edit-secim.png");
}

TEST_F(EditSecimTest, TypingOffersDescriptionsStartingWithTheTextAndTheArrowsChooseThem) {
    Make(m_Edit, "SERVIS");
    m_Edit.SetFocus();
    TestHost::Type("Ac");
    ASSERT_TRUE(m_Edit.m_List.IsWindowVisible());
    EXPECT_EQ(ColumnTexts(1, &m_Edit.m_List), (std::vector<CString>{"Acil", "Acil Yoğun Bakım"}));
    TestHost::Pump();
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(dlg, CString(dir) + "/edit-secim-drop.png");
    // Down enters the drop-down on its first row, which the edit follows
    TestHost::KeyPress(VK_DOWN);
    EXPECT_EQ(CWnd::GetFocus(), &m_Edit.m_List);
    EXPECT_EQ(m_Edit.m_nSelectedId, 3);
    TestHost::KeyPress(VK_DOWN);
    EXPECT_EQ(m_Edit.m_nSelectedId, 9);
    EXPECT_EQ(Text(m_Edit), "Acil Yoğun Bakım");
    EXPECT_EQ(g_changedParents, (std::vector<CWnd*>{&dlg, &dlg}));
    // Up on the first row goes back to the edit, the choice kept
    TestHost::KeyPress(VK_UP);
    TestHost::KeyPress(VK_UP);
    EXPECT_EQ(CWnd::GetFocus(), &m_Edit);
    EXPECT_EQ(m_Edit.m_nSelectedId, 3);
    // Enter in the drop-down chooses and hides it
    TestHost::KeyPress(VK_DOWN);
    TestHost::KeyPress(VK_DOWN);
    TestHost::KeyPress(VK_RETURN);
    EXPECT_FALSE(m_Edit.m_List.IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), &m_Edit);
    EXPECT_EQ(m_Edit.m_nSelectedId, 9);
    Leave();
    EXPECT_EQ(Text(m_Edit), "Acil Yoğun Bakım");
}

// Typed text that was never turned into a choice goes when the user leaves.
TEST_F(EditSecimTest, LeavingDropsTextThatWasNotChosen) {
    Make(m_Edit, "SERVIS");
    m_Edit.SetFocus();
    TestHost::Type("Zz");
    EXPECT_FALSE(m_Edit.m_List.IsWindowVisible()) << "nothing matches";
    Leave();
    EXPECT_EQ(Text(m_Edit), "");
    m_Edit.SetSelection(7, "Dahiliye");
    m_Edit.SetFocus();
    m_Edit.SetSel(0, -1);
    TestHost::Type("Qq");
    Leave();
    EXPECT_EQ(Text(m_Edit), "Dahiliye");
    EXPECT_EQ(m_Edit.m_nSelectedId, 7);
    // emptied and left: no choice
    m_Edit.SetFocus();
    m_Edit.SetSel(0, -1);
    TestHost::KeyPress(VK_DELETE);
    Leave();
    EXPECT_EQ(m_Edit.m_nSelectedId, 0);
    EXPECT_EQ(m_Edit.m_strText, "");
}

TEST_F(EditSecimTest, SettersLookDescriptionsUpAndCallTheCallback) {
    Make(m_Edit, "SERVIS", 1);
    m_Edit.SetSelectionList("3,5");
    ASSERT_EQ(m_Edit.m_SelectedIds.GetSize(), 2);
    EXPECT_EQ(m_Edit.m_SelectedIds[0], 3u);
    EXPECT_EQ(m_Edit.m_SelectedIds[1], 5u);
    EXPECT_EQ(Text(m_Edit), "Acil, Ağız ve Diş");
    m_Edit.SetSelectionList("7");
    ASSERT_EQ(m_Edit.m_SelectedIds.GetSize(), 1);
    EXPECT_EQ(m_Edit.m_SelectedIds[0], 7u);
    EXPECT_EQ(m_Edit.m_strText, "Dahiliye");
    // an id the table lacks keeps the text shown
    m_Edit.SetSelectedId(5);
    EXPECT_EQ(m_Edit.m_strText, "Ağız ve Diş");
    m_Edit.SetSelectedId(42);
    EXPECT_EQ(m_Edit.m_nSelectedId, 42);
    EXPECT_EQ(m_Edit.m_strText, "Ağız ve Diş");
    EXPECT_EQ(m_Edit.m_SelectedIds.GetSize(), 0);
    EXPECT_EQ(g_changedParents.size(), 4u);
}

// "...", F3 and, for the screens without a drop-down, any typed character
// open the selection screen, which writes its choice into the edit.
TEST_F(EditSecimTest, TheSelectionScreenChoosesFromTheButtonF3AndTyping) {
    int opened = 0;
    forms_fake::On("GenelSecimTnm", [&](void* arg) {
        auto* edit = static_cast<CEditSecim*>(arg);
        ++opened;
        if (edit->m_bMulti) {
            CDWordArray ids;
            ids.Add(3);
            ids.Add(7);
            edit->SetSelection(&ids, "Acil; Dahiliye");
        } else {
            edit->m_nSelectedId = 7;
            edit->m_strText = "Dahiliye";
        }
        return TRUE;
    });
    Make(m_Edit, "SERVIS");
    CRect button;
    m_Edit.m_Button.GetClientRect(&button);
    TestHost::Click(m_Edit.m_Button, button.CenterPoint());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Text(m_Edit), "Dahiliye");
    EXPECT_EQ(g_changedParents.size(), 1u);
    m_Edit.SetFocus();
    TestHost::KeyPress(VK_F3);
    EXPECT_EQ(opened, 2);
    // disabled: nothing opens
    m_Edit.Enable(FALSE);
    m_Edit.Choose();
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(m_Edit.m_Button.IsWindowEnabled());

    CEditSecim several;
    several.m_bMulti = 1;
    ASSERT_TRUE(several.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(20, 100, 220, 122), &dlg, 250));
    several.Init("SERVIS", 1);
    several.Choose();
    ASSERT_EQ(several.m_SelectedIds.GetSize(), 2);
    EXPECT_EQ(several.m_SelectedIds[1], 7u);
    EXPECT_EQ(Text(several), "Acil; Dahiliye");

    CEditSecim hizmet;
    ASSERT_TRUE(hizmet.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(20, 150, 220, 172), &dlg, 260));
    hizmet.Init("HIZMET", 0);
    EXPECT_FALSE(hizmet.m_List.GetSafeHwnd()) << "no drop-down for HIZMET";
    EXPECT_TRUE(host.BoxTexts().empty()) << "and no missing-table message";
    hizmet.SetFocus();
    TestHost::Type("k");
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(Text(hizmet), "Dahiliye");
}

TEST_F(EditSecimTest, AKeyWithoutAScreenTableSaysSoOnceAndOffersNothing) {
    Make(m_Edit, "ILAC_FORMU");
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"ILAC_FORMU Ekranı Table Bulunamadı"}));
    m_Edit.SetFocus();
    TestHost::Type("A");
    EXPECT_FALSE(m_Edit.m_List.IsWindowVisible());
    m_Edit.SetSelectionList("3");
    EXPECT_EQ(m_Edit.m_strText, "");
    EXPECT_EQ(host.BoxTexts().size(), 1u);
}

TEST_F(EditSecimTest, TheStaffEditChoosesThroughThePersonnelFormAndKeepsTheChosenName) {
    int asked = 0;
    CString filterSeen;
    forms_fake::On("PersonelSec", [&](void* arg) {
        auto* p = static_cast<CPersonel*>(arg);
        ++asked;
        filterSeen = p->m_strFilter;
        p->PERSONEL_ID = 12;
        p->m_strName = "AYŞE YILMAZ";
        return TRUE;
    });
    CEditPersonel edit;
    edit.m_strFilter = "HEMŞİRE";
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 60, 220, 82),
                              &dlg, 210));
    ASSERT_NE(edit.m_pButton, nullptr);
    CRect client, button;
    edit.GetClientRect(&client);
    edit.m_pButton->GetWindowRect(&button);
    edit.ScreenToClient(&button);
    EXPECT_EQ(button.right, client.right);
    EXPECT_EQ(button.Width(), 25);
    EXPECT_EQ(edit.m_pButton->GetDlgCtrlID(), 1000);
    if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(dlg, CString(dir) + "/edit-personel.png");
    TestHost::Click(*edit.m_pButton, CPoint(5, 5));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(filterSeen, "HEMŞİRE");
    EXPECT_EQ(edit.m_nPersonelId, 12);
    EXPECT_EQ(Text(edit), "AYŞE YILMAZ");
    // typed over and left: the chosen name again
    edit.SetFocus();
    edit.SetSel(0, -1);
    TestHost::Type("x");
    Leave();
    EXPECT_EQ(Text(edit), "AYŞE YILMAZ");
    // emptied and left: no choice
    edit.SetFocus();
    edit.SetSel(0, -1);
    TestHost::KeyPress(VK_DELETE);
    Leave();
    EXPECT_EQ(edit.m_nPersonelId, 0);
    EXPECT_EQ(edit.m_strName, "");
    // a form ended without OK keeps what was there
    forms_fake::On("PersonelSec", [](void*) { return FALSE; });
    edit.SetWindowText("");
    edit.Choose();
    EXPECT_EQ(edit.m_nPersonelId, 0);
}

// The in-cell selection editor shows the cell's choice, and writes the text
// and the id back (always marked) when the list opens the next editor.
TEST_F(EditSecimTest, TheListsSelectionEditorWritesTextAndIdWhenTheNextEditorOpens) {
    list.ShowWindow(SW_SHOW);
    AddColumns({{"AD", 100, VT_BSTR, 0}, {"SERVIS", 150, VT_BSTR, 0}, {"SERVIS_ID", 0, VT_I4, 0}});
    AddRow({"bir", "Acil", "3"});
    AddRow({"iki", "", "0"});
    list.AddSubControl(1, "EditSecim", "SERVIS");
    TestHost::Pump();
    ClickCell(0, 1);
    auto* editor = dynamic_cast<CFListCtrlEditSecim*>(list.m_pEditor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->m_nSelectedId, 3);
    EXPECT_EQ(editor->m_strKey, "SERVIS");
    // Down with no drop-down shown: one row down, this cell written back as it was
    dlg.sent.clear();
    TestHost::KeyPress(VK_DOWN);
    editor = dynamic_cast<CFListCtrlEditSecim*>(list.m_pEditor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->m_nRow, 1);
    EXPECT_EQ(list.GetItemText(0, 1), "Acil");
    EXPECT_TRUE(list.IsCellChanged(0, 1)) << "the selection editor always marks";
    // a choice from the drop-down, then Enter on the last row with nothing to the right
    TestHost::Type("Dah");
    TestHost::KeyPress(VK_DOWN);
    TestHost::KeyPress(VK_RETURN);
    EXPECT_EQ(editor->m_nSelectedId, 7);
    ClickCell(0, 0);
    TestHost::Pump();
    EXPECT_EQ(list.GetItemText(1, 1), "Dahiliye");
    int id = 0;
    list.GetItemValue(1, CString("SERVIS_ID"), id);
    EXPECT_EQ(id, 7);
}
}  // namespace
