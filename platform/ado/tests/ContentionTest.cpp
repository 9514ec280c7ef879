// Several programs on one embedded database: transactions that read and then
// write wait for each other instead of failing with "database is locked".
#include "AdoTestSupport.h"
#include <chrono>
#include <signal.h>
#include <sys/wait.h>
#include <thread>

namespace {
class ContentionTest : public AdoRoot {};

// One workstation: each transaction reads the last number and writes the next,
// begun through the connection or by a statement text. Returns the count of
// failed transactions.
int Workstation(const char* cs, int transactions, bool byText) {
    int failures = 0;
    try {
        _ConnectionPtr c;
        c.CreateInstance();
        c->Open(cs, "", "", adConnectUnspecified);
        for (int i = 0; i < transactions; ++i) {
            try {
                if (byText) c->Execute("BEGIN TRANSACTION", nullptr, adCmdText);
                else c->BeginTrans();
                _RecordsetPtr rs = c->Execute("SELECT ISNULL(MAX(N), 0) AS SON FROM SAYAC", nullptr, adCmdText);
                COleVariant last = rs->GetFields()->GetItem("SON")->GetValue();
                last.ChangeType(VT_I4);
                CString sql;
                sql.Format("INSERT INTO SAYAC (N, PID) VALUES (%ld, %d)", last.lVal + 1, (int)getpid());
                c->Execute(sql, nullptr, adCmdText);
                if (byText) c->Execute("COMMIT TRANSACTION", nullptr, adCmdText);
                else c->CommitTrans();
            } catch (const _com_error& e) {
                // the first failure's reason goes to the log, for a failing run under load
                if (failures++ == 0) fprintf(stderr, "workstation %d: %s\n", (int)getpid(), (const char*)e.Description());
                try {
                    if (byText) c->Execute("ROLLBACK TRANSACTION", nullptr, adCmdText);
                    else c->RollbackTrans();
                } catch (const _com_error&) {}
            }
        }
    } catch (const _com_error& e) {
        fprintf(stderr, "workstation %d cannot open: %s\n", (int)getpid(), (const char*)e.Description());
        return transactions;
    }
    return failures;
}

TEST_F(ContentionTest, FourProgramsReadingThenWritingLoseNothing) {
    const int kPrograms = 4, kTransactions = 500;
    // N is unique: two transactions that read the same last number would collide.
    Raw("CREATE TABLE SAYAC (N INT NOT NULL UNIQUE, PID INT NOT NULL)");
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            int failures = Workstation(EmbeddedString(), kTransactions, p % 2 == 1);
            _exit(failures > 100 ? 100 : failures);
        }
        children.push_back(pid);
    }
    // Bounded: a workstation stuck for minutes is a failure, not a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int failed = 0;
    for (pid_t pid : children) {
        int status = 0;
        pid_t done;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "a workstation did not finish in time";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status));
        failed += WEXITSTATUS(status);
    }
    EXPECT_EQ(failed, 0);

    _ConnectionPtr c = Connect(EmbeddedString());
    _RecordsetPtr rs = Query(c, "SELECT COUNT(*) AS ADET, MIN(N) AS ILK, MAX(N) AS SON, "
                                "COUNT(DISTINCT PID) AS PROGRAM FROM SAYAC");
    COleVariant count = Value(rs, "ADET"), first = Value(rs, "ILK"), last = Value(rs, "SON"),
                programs = Value(rs, "PROGRAM");
    count.ChangeType(VT_I4);
    first.ChangeType(VT_I4);
    last.ChangeType(VT_I4);
    programs.ChangeType(VT_I4);
    EXPECT_EQ(count.lVal, kPrograms * kTransactions);
    EXPECT_EQ(first.lVal, 1);
    EXPECT_EQ(last.lVal, kPrograms * kTransactions);
    EXPECT_EQ(programs.lVal, kPrograms);
}
}  // namespace
