#pragma once
// A window holding one report list for the interaction and output tests:
// it records what the list sends its parent, and this program answers for
// VelkorDll (global values; forms through FormsFake.h).
#include "controls/FListCtrl.h"
#include "controls/tests/ComboTestSupport.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/ResourceScript.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>
#include <vector>

namespace flist_test {
struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CListHostDlg : public CDialog {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<Sent> sent;  // WM_FLIST_COMMAND, WM_FLIST_CHANGED, WM_FLIST_CELLCHANGED
};

struct Column {
    const char* field;
    int width;
    int type;
    int kind;
    int format = LVCFMT_LEFT;
};

class FListHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new list on the window (the fixture's own unless given).
    void MakeList(CFListCtrl& list, DWORD extraStyle, int id);
    void AddColumns(const std::vector<Column>& columns);
    // A row of texts, one per column; integer columns take the number.
    void AddRow(const std::vector<const char*>& cells);
    std::vector<CString> ColumnTexts(int col, CFListCtrl* of = nullptr);

    // The middle of a cell, and of a heading, in the list's and header's client coordinates.
    CPoint CellPoint(int row, int col);
    CPoint HeadingPoint(int col);
    void ClickCell(int row, int col, mexor_test::TestHost::Button button = mexor_test::TestHost::Button::Left);
    void ClickHeading(int col);
    // Ctrl let go, also for the window system, which keeps the modifiers of
    // the last key it saw.
    void CtrlUp();
    // The list's right-click menu with the item chosen by its text.
    void ChooseFromMenu(const char* text, int row = 0);

    mexor_test::TestHost host;
    ResourceTable table;
    CListHostDlg dlg;
    CFListCtrl list;
};
}  // namespace flist_test
