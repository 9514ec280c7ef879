// Ids that stay unique across sites, drawn from the counter table.
#include "DomainSite.h"
#include "data/ExecSql.h"
#include "data/NextId.h"
#include "platform/system/System.h"
#include <poll.h>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class NextIdTest : public DomainSite {
protected:
    void SetCounter(const char* table, long long value) {
        CString sql;
        sql.Format("INSERT INTO TABLEMAXID (TABLE_NAME, MAXID) VALUES ('%s', %lld)", table, value);
        Run(sql);
    }
    int Counter(const char* table) {
        CString sql;
        sql.Format("SELECT MAXID FROM TABLEMAXID WHERE TABLE_NAME = '%s'", table);
        return IntOf(sql);
    }
    size_t Failures() const { return site_fixture::ErrorDialogs().size(); }

    // Draws `count` ids for HASTA in each of `programs` processes at once, as
    // workstations of one site do; every id drawn (0 for a failed draw).
    std::vector<int> DrawInPrograms(int programs, int count) {
        // A child must not take over a connection of the parent's.
        mexor_ado::ClearConnectionPool();
        std::vector<pid_t> children;
        std::vector<int> pipes;
        for (int p = 0; p < programs; ++p) {
            int fd[2];
            EXPECT_EQ(pipe(fd), 0);
            pid_t pid = fork();
            if (pid == 0) {
                close(fd[0]);
                for (int i = 0; i < count; ++i) {
                    int id = GetNextId("HASTA");
                    if (write(fd[1], &id, sizeof id) != (ssize_t)sizeof id) _exit(2);
                }
                _exit(0);
            }
            close(fd[1]);
            children.push_back(pid);
            pipes.push_back(fd[0]);
        }
        std::vector<int> ids;
        // Bounded: a workstation stuck for minutes is a failure, not a hang.
        const int kWaitMs = 120000;
        for (int fd : pipes) {
            for (;;) {
                pollfd pfd{fd, POLLIN, 0};
                if (poll(&pfd, 1, kWaitMs) <= 0) {
                    ADD_FAILURE() << "a workstation did not finish in time";
                    break;
                }
                int id = 0;
                ssize_t n = read(fd, &id, sizeof id);
                if (n != (ssize_t)sizeof id) break;
                ids.push_back(id);
            }
            close(fd);
        }
        for (pid_t pid : children) {
            kill(pid, SIGKILL);  // a no-op for one that ended
            int status = 0;
            waitpid(pid, &status, 0);
        }
        return ids;
    }
};

TEST_F(NextIdTest, TheCounterCarriesTheSitesUnitCode) {
    struct Case {
        const char* unit;
        long long counter;
        int id;
    } cases[] = {{"012", 56, 57012}, {"000", 56, 57000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        Run("DELETE FROM TABLEMAXID");
        SetCounter("HASTA", c.counter);
        mexor_standin::SetServerUnit(c.unit);
        EXPECT_EQ(GetNextId("HASTA"), c.id);
        EXPECT_EQ(Counter("HASTA"), 57);
    }
    EXPECT_EQ(Failures(), 0u);
}

TEST_F(NextIdTest, ATableNotYetCountedStartsAtOne) {
    EXPECT_EQ(GetNextId("BOLGE_SOKAK"), 1012);
    EXPECT_EQ(Counter("BOLGE_SOKAK"), 1);
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM TABLEMAXID"), 1);
    EXPECT_EQ(GetNextId("BOLGE_SOKAK"), 2012);
    EXPECT_EQ(Counter("BOLGE_SOKAK"), 2);
    // The name reaches the statement as a literal.
    EXPECT_EQ(GetNextId("O'NEIL"), 1012);
    EXPECT_EQ(Counter("O''NEIL"), 1);
    EXPECT_EQ(Failures(), 0u);
}

// A draw that fails gives 0, tells the user, and leaves the counter as it was.
TEST_F(NextIdTest, AFailedDrawIsUndoneRecordedAndShown) {
    struct Case {
        const char* name;
        const char* unit;  // null: MexorDLL gives no unit code
        long long counter;
        const char* setup;
        const char* message;  // part of the recorded message
    } cases[] = {
        // 2147484 * 1000 + 12 does not fit 32 bits.
        {"beyond 32 bits", "012", 2147483, nullptr, "32 Bitlik"},
        {"unit code not digits", "0A2", 5, nullptr, "32 Bitlik"},
        {"no unit code", nullptr, 5, nullptr, "ServerBirimKod"},
        {"no counter table", "012", 5, "DROP TABLE TABLEMAXID", "TABLEMAXID"},  // last: it drops the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("DELETE FROM TABLEMAXID");
        SetCounter("HASTA", c.counter);
        mexor_standin::Reset();
        if (c.unit) mexor_standin::SetServerUnit(c.unit);
        if (c.setup) Run(c.setup);
        const size_t before = Failures();
        EXPECT_EQ(GetNextId("HASTA"), 0);
        ASSERT_EQ(Failures(), before + 1);
        EXPECT_GE(site_fixture::ErrorDialogs().back().message.Find(c.message), 0)
            << site_fixture::ErrorDialogs().back().message.GetString();
        if (!c.setup) {
            EXPECT_EQ(Counter("HASTA"), (int)c.counter);
        }
    }
    // Nothing is left open: the next draw works.
    Run("CREATE TABLE TABLEMAXID (TABLE_NAME VARCHAR(100) NOT NULL PRIMARY KEY, MAXID INT NOT NULL)");
    EXPECT_EQ(GetNextId("HASTA"), 1012);
}

// A screen that draws inside its own open transaction (the births list) gets
// the id at once: the draw joins that transaction instead of waiting for the
// write lock it holds, and goes with it.
TEST_F(NextIdTest, ADrawInsideAnotherQueryObjectsTransactionComesAtOnce) {
    SetCounter("HASTA", 56);
    for (bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        CAdoCtrl card;
        CExecSql exec(&card);
        ASSERT_TRUE(exec.BeginTrans());
        ASSERT_TRUE(exec.Execute("INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (1, 'MY')"));
        EXPECT_EQ(GetNextId("HASTA"), 57012);
        EXPECT_EQ(GetNextId("BEBEK"), 1012);
        // The counter has not been read back outside the transaction.
        ASSERT_TRUE(commit ? exec.CommitTrans() : exec.RollbackTrans());
        EXPECT_EQ(Counter("HASTA"), commit ? 57 : 56);
        EXPECT_EQ(IntOf("SELECT COUNT(*) FROM HIZMET_TURU"), commit ? 1 : 0);
        Run("UPDATE TABLEMAXID SET MAXID = 56 WHERE TABLE_NAME = 'HASTA'");
        Run("DELETE FROM TABLEMAXID WHERE TABLE_NAME = 'BEBEK'");
        Run("DELETE FROM HIZMET_TURU");
    }
    EXPECT_EQ(Failures(), 0u);
}

// A draw that fails inside the caller's transaction takes back only its own
// part; what the caller wrote stays for it to decide.
TEST_F(NextIdTest, AFailedDrawInsideATransactionLeavesTheCallersWork) {
    SetCounter("HASTA", 2147483);
    CAdoCtrl card;
    CExecSql exec(&card);
    ASSERT_TRUE(exec.BeginTrans());
    ASSERT_TRUE(exec.Execute("INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (1, 'MY')"));
    EXPECT_EQ(GetNextId("HASTA"), 0);
    ASSERT_EQ(Failures(), 1u);
    EXPECT_GE(site_fixture::ErrorDialogs().back().message.Find("32 Bitlik"), 0);
    EXPECT_TRUE(card.m_bTransaction);
    ASSERT_TRUE(exec.CommitTrans());
    EXPECT_EQ(Counter("HASTA"), 2147483);
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM HIZMET_TURU"), 1);
    // The failure's record waited for the caller's write lock and is there now.
    EXPECT_EQ(IntOf("SELECT COUNT(*) FROM SQL_HATA_LOGLARI"), 1);
}

void ExpectDistinctIds(const std::vector<int>& ids, size_t expected) {
    ASSERT_EQ(ids.size(), expected);
    std::set<int> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), expected) << "two workstations got one id";
    EXPECT_EQ(distinct.count(0), 0u) << "a draw failed";
    for (int id : ids) EXPECT_EQ(id % 1000, 12) << id;
}

TEST_F(NextIdTest, EightWorkstationsOfOneSiteNeverShareAnId) {
    ExpectDistinctIds(DrawInPrograms(8, 200), 1600u);
    EXPECT_EQ(Counter("HASTA"), 1600);
}

// The same through ODBC, which hands the statements to the driver unchanged.
TEST_F(NextIdTest, EightWorkstationsThroughOdbcNeverShareAnId) {
    CString odbc;
    odbc.Format("Driver=SQLite3;Database=%s;", mexor_ado::EmbeddedDatabasePath("SITE").GetString());
    mexor_adoctrl::SessionSource source;
    source.connectionString = [odbc] { return odbc; };
    mexor_adoctrl::SetSessionSourceForTest(source);
    // The counter table as the server's own tools make it: the driver knows
    // none of the embedded engine's collations.
    Run("DROP TABLE TABLEMAXID");
    Run("CREATE TABLE TABLEMAXID (TABLE_NAME VARCHAR(100) NOT NULL PRIMARY KEY, MAXID INT NOT NULL)");
    ASSERT_EQ(GetNextId("HASTA"), 1012) << "the SQLite ODBC driver (libsqliteodbc) runs the draw: "
                                        << (Failures() ? site_fixture::ErrorDialogs().back().message.GetString() : "");
    ExpectDistinctIds(DrawInPrograms(8, 200), 1600u);
    EXPECT_EQ(Counter("HASTA"), 1601);
}
}  // namespace
