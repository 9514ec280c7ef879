#pragma once
// A shown dialog hosting one report list as screens host it: report view with
// owner-drawn fixed rows, attached with DDX_Control, the dialog forwarding the
// list's WM_DRAWITEM to its OnDrawItem. The dialog records what the list sends
// its parent; helpers fill typed columns and rows.
#include "controls/FListCtrl.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/ResourceScript.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <vector>

namespace flist_fixture {
enum { IDC_FLIST = 1001 };

inline const DialogTemplate& ListTemplate() {
    static const ResourceTable table = ReadResourceScriptText(R"(
400 DIALOGEX 0, 0, 400, 220
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Liste"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "",1001,"SysListView32",LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP,7,20,386,170
    DEFPUSHBUTTON   "Tamam",IDOK,290,198,50,14
    PUSHBUTTON      "Vazgeç",IDCANCEL,343,198,50,14
END
)",
                                                              "flist.rc");
    return table.dialogs.at(0);
}

// A message the list sent its parent.
struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CListDlg : public CDialog {
public:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FLIST, m_List);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_FLIST_COMMAND:
        case WM_FLIST_CELLCHANGED:
        case WM_FLIST_CHANGED: sent.push_back({message, wParam, lParam}); return 0;
        case WM_DRAWITEM:
            // drawing: the list's rows go to m_List.OnDrawItem, as screens forward them
            break;
        default: break;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    CFListCtrl m_List;
    std::vector<Sent> sent;
};

// One column of a list made by AddColumn.
struct Column {
    const char* field;
    const char* heading;
    int type;
    int width = 80;
    int kind = 0;
    int color = 0;
    int format = LVCFMT_LEFT;
};

inline void AddColumns(CFListCtrl& list, std::initializer_list<Column> columns) {
    for (const Column& c : columns)
        list.AddColumn(list.GetColumnCount(), c.field, c.heading, c.format, c.width, c.type, c.kind, c.color);
}

// The dialog open and shown, the list attached and empty.
class FListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.CreateIndirect(&ListTemplate()));
        dlg.ShowWindow(SW_SHOW);
        mexor_test::TestHost::Pump();
    }
    void TearDown() override {
        dlg.DestroyWindow();
        mexor_test::TestHost::Pump();
    }
    CFListCtrl& List() { return dlg.m_List; }
    // The text the list shows in a cell.
    CString Shown(int row, int col) { return dlg.m_List.CListCtrl::GetItemText(row, col); }
    std::vector<CString> Boxes() { return host.BoxTexts(); }

    mexor_test::TestHost host;
    CListDlg dlg;
};
}  // namespace flist_fixture
