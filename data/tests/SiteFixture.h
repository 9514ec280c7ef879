#pragma once
// A site database of its own for each test: a fresh installation root, an
// embedded database in it, query objects pointed at it and this program
// standing in for VelkorDll (user name, error dialog).
#include "data/AdoCtrl.h"
#include "platform/system/TempRoot.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace site_fixture {
struct ErrorDialog {
    CString message;
    CString detail;
};
// The logged-in user that the stand-in VelkorDll reports.
void SetUser(const char* user);
// Every error dialog opened since the test began.
const std::vector<ErrorDialog>& ErrorDialogs();
// How many message boxes showed exactly this text.
int BoxesShowing(const char* text);
// The connection string of the site's embedded database.
const char* ConnectionString();
}

class SiteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs DDL or a statement that must succeed.
    void Run(const char* sql);
    // The integer of the first column of the first row.
    int IntOf(const char* sql);
    CString TextOf(const char* sql);

    mexor_test::TempRoot m_temp{"mexor-site"};
    std::string m_root;
    CAdoCtrl m_query;
};
