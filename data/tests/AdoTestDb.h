#pragma once
// A real embedded database under a temporary installation root, fresh for
// every test, with message boxes answered by script.
#include "data/AdoCtrl.h"
#include "platform/system/System.h"
#include "BinderFake.h"
#include "SiteFixture.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class AdoDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (s_root.empty()) {
            char tmpl[] = "/tmp/mexor-adotest-XXXXXX";
            s_root = mkdtemp(tmpl);
            setenv("MEXOR_ROOT", s_root.c_str(), 1);
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(s_root, ec);
            });
        }
    }

    void SetUp() override {
        static int counter = 0;
        m_dbName.Format("ADOTEST%d", ++counter);
        ASSERT_TRUE(mexor_ado::CreateEmbeddedDatabase(m_dbName));
        m_conn.Format("Provider=SQLOLEDB;Server=(embedded);Database=%s;User Id=VELKOR_USER;Password=test;", m_dbName);
        mexor_msgbox::SetScripted(true);
        mexor_msgbox::Clear();
        mexor_adoctrl::SessionSource s;
        CString conn = m_conn;
        s.connectionString = [conn] { return conn; };
        s.userName = [] { return CString(); };
        s.setting = [](LPCTSTR, LPCTSTR) { return CString(); };
        s.showStatement = [](LPCTSTR) {};
        mexor_adoctrl::SetSessionSourceForTest(s);
        // The failure record's error dialog is answered by this program.
        binder_fake::UseThisProgram();
        m_dialogsBefore = site_fixture::ErrorDialogs().size();
    }

    void TearDown() override {
        mexor_adoctrl::ResetSessionSource();
        mexor_keys::ClearForTest();
        mexor_msgbox::SetHandler(nullptr);
        mexor_msgbox::SetScripted(true);
        mexor_msgbox::Clear();
        mexor_ado::ClearConnectionPool();
        binder_fake::Release();
    }

    // Runs statements directly on a connection of its own.
    void Exec(std::initializer_list<const char*> statements) {
        CADODatabase db;
        ASSERT_TRUE(db.Open(m_conn)) << db.GetLastErrorText().GetString();
        for (const char* s : statements) ASSERT_TRUE(db.Execute(s)) << s << ": " << db.GetLastErrorText().GetString();
    }

    // The people table most tests read.
    void CreatePeople() {
        Exec({"CREATE TABLE KISI (ID INTEGER PRIMARY KEY, ADI VARCHAR(50), YAS INT, TUTAR MONEY, "
              "TARIH DATETIME, AKTIF BIT)",
              "INSERT INTO KISI (ID, ADI, YAS, TUTAR, TARIH, AKTIF) VALUES (1, 'Ayşe', 0, 12.5, '2015-12-31 23:59:58', 1)",
              "INSERT INTO KISI (ID, ADI, YAS, TUTAR, TARIH, AKTIF) VALUES (2, 'Ali', 12, NULL, NULL, 0)",
              "INSERT INTO KISI (ID, ADI, YAS, TUTAR, TARIH, AKTIF) VALUES (3, 'Ali', 40, 3, '2001-02-03 04:05:06', NULL)"});
    }

    CString DbFile() const { return mexor_ado::EmbeddedDatabasePath(m_dbName); }

    // Texts of the boxes shown, without error-icon boxes.
    static std::vector<CString> PlainBoxes() {
        std::vector<CString> out;
        for (const auto& b : mexor_msgbox::Taken())
            if ((b.type & MB_ICONMASK) != MB_ICONERROR) out.push_back(b.text);
        return out;
    }
    // Messages of the failures recorded since the test began, as their error
    // dialogs showed them.
    std::vector<CString> RecordedFailures() const {
        std::vector<CString> out;
        const auto& shown = site_fixture::ErrorDialogs();
        for (size_t i = m_dialogsBefore; i < shown.size(); ++i) out.push_back(shown[i].message);
        return out;
    }

    size_t m_dialogsBefore = 0;
    CString m_dbName;
    CString m_conn;
    static inline std::string s_root;
};
