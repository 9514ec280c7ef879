#include "DomainSite.h"
#include "data/ExecSql.h"
#include "db/Schema.h"
#include "platform/system/System.h"

void DomainSite::SetUp() {
    SiteTest::SetUp();
    mexor_standin::Reset();
    mexor_standin::SetServerUnit("012");
    std::vector<std::string> batches;
    for (const mexor_db::SchemaSource& source : mexor_db::SchemaSources())
        for (const std::string& batch : mexor_db::SplitBatches(source.text)) batches.push_back(batch);
    RunAll(batches);
}

void DomainSite::TearDown() {
    mexor_standin::Reset();
    SiteTest::TearDown();
}

void DomainSite::RunAll(const std::vector<std::string>& statements) {
    CAdoCtrl query;
    CExecSql exec(&query);
    ASSERT_TRUE(exec.BeginTrans());
    for (const std::string& sql : statements)
        ASSERT_TRUE(query.Execute(sql.c_str())) << sql << ": " << query.GetLastErrorText().GetString();
    ASSERT_TRUE(exec.CommitTrans());
}
