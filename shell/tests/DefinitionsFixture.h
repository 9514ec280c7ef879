#pragma once
// The operator's definition screens on a started program: the site's
// reference rows, the run's shared tables and combo lists read afresh for
// each test's site, and how the tests read the screens' lists.
#include "MainWindowFixture.h"
#include "controls/FComboBox.h"
#include "platform/system/System.h"
#include <initializer_list>
#include <string>
#include <vector>

namespace shell_site {

class DefinitionsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // a new site each test: what the run read of the last one is forgotten
        for (CTable* t : {&TheMexorApp().m_HizmetTuruTable, &TheMexorApp().m_HizliTetkikGrupTable,
                          &TheMexorApp().m_HizliTetkikItemTable})
            t->m_bLoaded = FALSE;
        for (INT_PTR i = 0; i < g_SqlLists.GetSize(); ++i) delete g_SqlLists[i];
        g_SqlLists.RemoveAll();
    }
    static void Rows(std::initializer_list<const char*> statements) {
        for (const char* sql : statements) ASSERT_TRUE(Site::Run(sql)) << sql;
    }
    static std::string Png(const char* name) { return std::string(mexor_paths::ProgramFolder().GetString()) + "/" + name; }
};

inline CListCtrl& ListOf(CWnd& d, int id) { return *static_cast<CListCtrl*>(d.GetDlgItem(id)); }
// A list column's shown texts, top to bottom.
inline std::vector<CString> Texts(CWnd& d, int id, int column) {
    std::vector<CString> out;
    CListCtrl& list = ListOf(d, id);
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, column));
    return out;
}
// The row whose column shows the text, -1 for none.
inline int RowShowing(CWnd& d, int id, int column, const char* text) {
    CListCtrl& list = ListOf(d, id);
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemText(r, column) == text) return r;
    return -1;
}
// The row clicked as the user clicks it; -1 takes the selection off the list.
inline void SelectRow(CWnd& d, int id, int row) {
    CListCtrl& list = ListOf(d, id);
    if (row < 0) {
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    list.EnsureVisible(row, FALSE);
    CRect r;
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    mexor_test::TestHost::Click(list, CPoint(r.left + 30, r.CenterPoint().y));
}
inline int SelectedRow(CWnd& d, int id) { return ListOf(d, id).GetNextItem(-1, LVNI_SELECTED); }
inline CString ComboText(CWnd& d, int id) {
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    CString t;
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), t);
    return t;
}
inline std::vector<CString> ComboTexts(CWnd& d, int id) {
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    std::vector<CString> out;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString t;
        combo->GetLBText(i, t);
        out.push_back(t);
    }
    return out;
}
}  // namespace shell_site
