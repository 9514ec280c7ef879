#pragma once
// A site made by the setup tool, logged in through the binder's dlopen of
// libVelkor.so, for tests of VelkorDll's screens on their database.
#include "platform/system/TempRoot.h"
#include "platform/system/System.h"
#include "platform/system/Paths.h"
#include "data/AdoCtrl.h"
#include "data/DllVelkor.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace velkor_site {

class Site {
public:
    // A fresh root with one embedded database and the user logged in; the
    // user need not be the one the setup tool created (it takes plain names only).
    ::testing::AssertionResult Open(const char* user) {
        if (m_temp.Path().empty()) return ::testing::AssertionFailure() << "no temporary root";
        std::string in = m_temp.Path() + "/setup.in", out = m_temp.Path() + "/setup.out";
        std::ofstream(in) << "site-secret\n";
        std::string cmd = std::string(mexor_paths::ProgramFolder()) +
                          "/mexor-setup --database FORMDB --dsn MERKEZ --user ADMIN <" + in + " >" + out + " 2>&1";
        int rc = system(cmd.c_str());
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) return ::testing::AssertionFailure() << "mexor-setup failed";
        if (!CDllVelkor::SetUserInfo(user, "site-secret", "MERKEZ"))
            return ::testing::AssertionFailure() << "the login was refused";
        return ::testing::AssertionSuccess();
    }
    ~Site() { mexor_ado::ClearConnectionPool(); }

    // Runs a statement that returns no rows (the test's own tables and rows).
    static bool Run(const char* sql) {
        CAdoCtrl q;
        return q.Execute(sql);
    }

    // One text per row of the statement's first column.
    static std::vector<CString> Column(const char* sql, const char* column) {
        std::vector<CString> out;
        CAdoCtrl q;
        q.SetSQL(sql);
        if (!q.Refresh()) return out;
        for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
            CString v;
            q.GetValue(column, v);
            out.push_back(v);
        }
        return out;
    }

private:
    mexor_test::TempRoot m_temp{"mexor-forms"};
};
}  // namespace velkor_site
