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
