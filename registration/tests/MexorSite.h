#pragma once
// A site made by the setup tool and logged in, with MexorDLL loaded through
// the binder's dlopen and given the host's session. MexorDLL reads its
// reference tables once per process: they are forgotten around each test, so
// a test sees its own rows.
#include "session/tests/VelkorSite.h"
#include "data/FnkDll.h"
#include "data/SessionContext.h"
#include "platform/afx/TestHost.h"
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
                          &app->m_AnaKurumTable, &app->m_KurumTable})
            t->m_bLoaded = FALSE;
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
