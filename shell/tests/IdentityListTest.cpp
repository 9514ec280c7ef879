// The list of identity columns the login loads for MexorDLL: on the embedded
// database, exactly the int identity columns the schema sources declare.
#include "ShellSite.h"
#include "shell/UserGiris.h"
#include "data/Table.h"
#include "db/Schema.h"
#include "platform/base/Collation.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <regex>

namespace {
// (table, column) of every "<column> INT IDENTITY" of the schema sources.
std::vector<std::pair<std::string, std::string>> DeclaredIdentities() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::regex table(R"(CREATE\s+TABLE\s+(\w+)\s*\(([^]*?)\n\)\s*\n)", std::regex::icase);
    const std::regex identity(R"(\n\s*(\w+)\s+INT\s+IDENTITY)", std::regex::icase);
    for (const mexor_db::SchemaSource& s : mexor_db::SchemaSources()) {
        std::string text = s.text;
        for (std::sregex_iterator t(text.begin(), text.end(), table), end; t != end; ++t) {
            std::string body = "\n" + (*t)[2].str();
            for (std::sregex_iterator c(body.begin(), body.end(), identity); c != end; ++c)
                out.emplace_back((*t)[1].str(), (*c)[1].str());
        }
    }
    // by table, then column, as the database orders its texts
    auto before = [](const std::string& a, const std::string& b) {
        return cp1254::Collate(a.data(), a.size(), b.data(), b.size(), cp1254::kCollateIgnoreCase) < 0;
    };
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? before(a.first, b.first) : before(a.second, b.second);
    });
    return out;
}
}  // namespace

TEST(IdentityList, HoldsTheIntIdentityColumnsOfTheSchemaLoadedOnce) {
    shell_site::Site site;
    ASSERT_TRUE(site.Make());
    ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", shell_site::kOperatorPassword, "MERKEZ"));
    const auto expected = DeclaredIdentities();
    ASSERT_GE(expected.size(), 5u);

    CTable list;
    CAdoCtrl query;
    list.Load(CUserGiris::kIdentityColumnsSql, &query);
    ASSERT_EQ(list.m_ColumnNames.GetSize(), 2);
    EXPECT_STREQ(list.m_ColumnNames[0], "tablAdi");
    EXPECT_STREQ(list.m_ColumnNames[1], "fieldAdi");
    std::vector<std::pair<std::string, std::string>> loaded;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION at = pos;
        list.GetNext(pos);
        CString table, column;
        list.GetItem(at, 0, table);
        list.GetItem(at, 1, column);
        loaded.emplace_back(table.str(), column.str());
    }
    EXPECT_EQ(loaded, expected);

    // once per process: a second load keeps the rows
    ASSERT_TRUE(shell_site::Site::Run("CREATE TABLE YENI_TABLO (ID INT IDENTITY(1,1) NOT NULL)"));
    list.Load(CUserGiris::kIdentityColumnsSql, &query);
    EXPECT_EQ(list.GetCount(), (int)expected.size());
}
