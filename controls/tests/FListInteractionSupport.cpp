#include "FListInteractionSupport.h"
#include "controls/tests/FormsFake.h"
#include "data/tests/BinderFake.h"

namespace {
const char kHostScript[] = R"(
400 DIALOGEX 0, 0, 420, 240
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Hasta: Listesi"
FONT 8, "MS Sans Serif"
BEGIN
END
)";
}  // namespace

namespace flist_test {
using mexor_test::TestHost;

LRESULT CListHostDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FLIST_COMMAND || message == WM_FLIST_CHANGED || message == WM_FLIST_CELLCHANGED) {
        sent.push_back({message, wParam, lParam});
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void FListHostTest::SetUp() {
    binder_fake::UseThisProgram();
    // as the login leaves it for a user who may print
    combo_test::SetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN", "H");
    forms_fake::Reset();
    table = ReadResourceScriptText(kHostScript, "flisthost.rc");
    ASSERT_TRUE(dlg.CreateIndirect(&table.dialogs.at(0)));
    MakeList(list, 0, 100);
    dlg.ShowWindow(SW_SHOW);
    TestHost::Pump();
}

void FListHostTest::TearDown() {
    mexor_keys::ClearForTest();
    dlg.DestroyWindow();
    TestHost::Pump();
    binder_fake::Release();
}

void FListHostTest::MakeList(CFListCtrl& l, DWORD extraStyle, int id) {
    ASSERT_TRUE(l.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | extraStyle,
                         CRect(5, 5, 615, 345), &dlg, (UINT)id));
}

void FListHostTest::AddColumns(const std::vector<Column>& columns) {
    for (const Column& c : columns)
        list.AddColumn(list.GetColumnCount(), c.field, c.field, c.format, c.width, c.type, c.kind, 0);
}

void FListHostTest::AddRow(const std::vector<const char*>& cells) {
    int row = list.GetItemCount();
    for (size_t c = 0; c < cells.size(); ++c) {
        const int col = (int)c;
        const int type = (int)list.ColonTips[col];
        if (type == VT_I4) {
            if (col == 0) list.InsertItem(row, atoi(cells[c]));
            else list.SetItemText(row, col, atoi(cells[c]));
        } else if (col == 0) {
            list.InsertItem(row, CString(cells[c]));
        } else {
            list.SetItemText(row, col, CString(cells[c]));
        }
    }
}

std::vector<CString> FListHostTest::ColumnTexts(int col, CFListCtrl* of) {
    CFListCtrl& l = of ? *of : list;
    std::vector<CString> out;
    for (int i = 0; i < l.GetItemCount(); ++i) out.push_back(l.GetItemText(i, col));
    return out;
}

CPoint FListHostTest::CellPoint(int row, int col) {
    CRect r;
    EXPECT_TRUE(list.GetSubItemRect(row, col, LVIR_LABEL, r)) << row << "," << col;
    return r.CenterPoint();
}

CPoint FListHostTest::HeadingPoint(int col) {
    CRect r;
    EXPECT_TRUE(list.GetHeaderCtrl()->GetItemRect(col, &r)) << col;
    return r.CenterPoint();
}

void FListHostTest::ClickCell(int row, int col, TestHost::Button button) {
    TestHost::Click(list, CellPoint(row, col), button);
    TestHost::Pump();
}

void FListHostTest::ClickHeading(int col) {
    TestHost::Click(*list.GetHeaderCtrl(), HeadingPoint(col));
    TestHost::Pump();
}

void FListHostTest::CtrlUp() {
    TestHost::SetKey(VK_CONTROL, false);
    TestHost::KeyPress(0);
}

void FListHostTest::ChooseFromMenu(const char* text, int row) {
    host.QueueMenuText(text);
    ClickCell(row, 0, TestHost::Button::Right);
}
}  // namespace flist_test
