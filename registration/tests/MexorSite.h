#pragma once
// A site made by the setup tool and logged in, with MexorDLL loaded through
// the binder's dlopen and given the host's session. MexorDLL reads its
// reference tables once per process: they are forgotten around each test, so
// a test sees its own rows.
#include "session/tests/VelkorSite.h"
#include "data/FnkDll.h"
#include "data/SessionContext.h"
#include "platform/afx/TestHost.h"
#include "platform/system/Paths.h"
#include "registration/MexorDLLApp.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

class MexorSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_site.Open("ADMIN"));
        ASSERT_TRUE(CFnkDll::LoadMexorDll());
        m_session.UserName = "ADMIN";
        m_session.BIRIM_KOD = "012";
        m_session.BIRIM_ADI = "Merkez Sağlık Ocağı";
        CFnkDll::SetMember("MEXORAPP", &m_session);
        ForgetReferenceTables();
    }
    void TearDown() override {
        ForgetReferenceTables();
        CFnkDll::SetMember("MEXORAPP", nullptr);
    }
    static void ForgetReferenceTables() {
        auto* app = static_cast<CMexorDLLApp*>(CFnkDll::GetDllApp());
        if (!app) return;
        for (CTable* t : {&app->m_HizmetTable, &app->m_HizmetTuruTable, &app->m_IlTable, &app->m_IlceTable,
                          &app->m_AnaKurumTable, &app->m_KurumTable, &app->m_TeshisTable})
            t->m_bLoaded = FALSE;
        if (app) app->m_PersonelTables.clear();
    }
    // Statements that must succeed.
    static void Run(std::initializer_list<const char*> statements) {
        for (const char* sql : statements) ASSERT_TRUE(velkor_site::Site::Run(sql)) << sql;
    }

    velkor_site::Site m_site;
    CSessionContext m_session;
};

// What the library's lists and combo boxes show, through the window layer's
// own calls only.
namespace mexor_site {
inline CListCtrl& ListOf(CDialog& d, int id) { return *static_cast<CListCtrl*>(d.GetDlgItem(id)); }
inline std::vector<CString> Column(CDialog& d, int id, int column) {
    std::vector<CString> out;
    for (int r = 0; r < ListOf(d, id).GetItemCount(); ++r) out.push_back(ListOf(d, id).GetItemText(r, column));
    return out;
}
// The control's text.
inline CString Text(CDialog& d, int id) {
    CString t;
    d.GetDlgItemText(id, t);
    return t;
}
// Where a test leaves the picture of a screen.
inline CString Png(const char* name) { return mexor_paths::ProgramFolder() + "/" + name + ".png"; }
// The list's column headings, in order.
inline std::vector<CString> Headings(CDialog& d, int id) {
    std::vector<CString> out;
    CHeaderCtrl* header = ListOf(d, id).GetHeaderCtrl();
    for (int c = 0; header && c < header->GetItemCount(); ++c) {
        char text[64] = {};
        HDITEM item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        header->GetItem(c, &item);
        out.push_back(text);
    }
    return out;
}
// Each row of the statement as its columns' texts joined by "|": "NULL" for
// NULL, integers in digits.
inline std::vector<CString> Stored(const char* sql, std::initializer_list<const char*> columns) {
    std::vector<CString> out;
    CAdoCtrl q;
    q.SetSQL(sql);
    if (!q.Refresh()) return out;
    for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
        CString row;
        for (const char* c : columns) {
            if (c != *columns.begin()) row += "|";
            const int at = q.FindIndex(c);
            CString v;
            if (q.IsFieldNull(at)) {
                v = "NULL";
            } else if (q.GetColumnTypes()[at] == VT_I4 || q.GetColumnTypes()[at] == VT_I2) {
                int n = 0;
                q.GetValue(at, n);
                v.Format("%d", n);
            } else {
                q.GetValue(at, v);
            }
            row += v;
        }
        out.push_back(row);
    }
    return out;
}
// Makes the row the list's only selected one, as a click does; -1 none.
inline void SelectRow(CDialog& d, int id, int row) {
    ListOf(d, id).SetItemState(-1, 0, LVIS_SELECTED);
    if (row >= 0) ListOf(d, id).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}
inline CComboBox& ComboOf(CDialog& d, int id) { return *static_cast<CComboBox*>(d.GetDlgItem(id)); }
inline std::vector<CString> ComboItems(CDialog& d, int id) {
    std::vector<CString> out;
    for (int i = 0; i < ComboOf(d, id).GetCount(); ++i) {
        CString t;
        ComboOf(d, id).GetLBText(i, t);
        out.push_back(t);
    }
    return out;
}
// The chosen item's text; empty when none is chosen.
inline CString ComboChosen(CDialog& d, int id) {
    CString t;
    if (ComboOf(d, id).GetCurSel() >= 0) ComboOf(d, id).GetLBText(ComboOf(d, id).GetCurSel(), t);
    return t;
}
}  // namespace mexor_site
