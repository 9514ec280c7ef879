// Batch invoices from the tracking view's "Toplu Fatura Oluştur": the
// period handed to the database's procedure as its two texts, inside a
// transaction that a failing procedure leaves with nothing written; the
// embedded database holds no such procedure of its own.
#include "TrackingSite.h"
#include "platform/ado/Procedures.h"
#include "platform/system/Paths.h"

namespace tracking_site {
namespace {
const UINT kFailedStatement = 9000;

std::vector<std::string> g_batchCalls;

// Both procedures write a row first; the failing one then fails.
bool WriteRow(mexor_sql::ProcedureDatabase& db, std::vector<COleVariant>& args, std::string& error) {
    std::string call;
    for (COleVariant a : args) {
        a.ChangeType(VT_BSTR);
        call += (call.empty() ? "" : "|") + std::string(a.strVal.str());
    }
    g_batchCalls.push_back(call);
    std::vector<std::vector<COleVariant>> rows;
    return db.Query("INSERT INTO MUDURLUK (ADI) VALUES ('Toplu')", {}, rows, error);
}
bool BatchThatWorks(mexor_sql::ProcedureDatabase& db, std::vector<COleVariant>& args, mexor_sql::ProcedureResult&,
                    std::string& error) {
    return WriteRow(db, args, error);
}
bool BatchThatFails(mexor_sql::ProcedureDatabase& db, std::vector<COleVariant>& args, mexor_sql::ProcedureResult&,
                    std::string& error) {
    if (!WriteRow(db, args, error)) return false;
    error = "Fatura oluşturulamadı";
    return false;
}

class FaturaOlustur : public TrackingSite {
protected:
    void TearDown() override {
        mexor_sql::UnregisterProcedure("FATURA_OLUSTUR", BatchThatWorks);
        mexor_sql::UnregisterProcedure("FATURA_OLUSTUR", BatchThatFails);
        g_batchCalls.clear();
        TrackingSite::TearDown();
    }
    // "Toplu Fatura Oluştur" with the period, "Kaydet" pressed; whether the
    // dialog stayed open after it.
    bool RunBatch(CView& view, const COleDateTime& from, const COleDateTime& to) {
        bool stayed = false;
        host.OnModal(IDD_FATURA_OLUSTUR, [&](CDialog& d) {
            COleDateTime shown;
            static_cast<CDateTimeCtrl*>(d.GetDlgItem(IDC_FOL_TARIH1))->GetTime(shown);
            EXPECT_EQ(shown.Format("%d.%m.%Y"), "10.03.2026");  // the workstation's date
            static_cast<CDateTimeCtrl*>(d.GetDlgItem(IDC_FOL_TARIH1))->SetTime(from);
            static_cast<CDateTimeCtrl*>(d.GetDlgItem(IDC_FOL_TARIH2))->SetTime(to);
            EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/FaturaOlustur.png").GetString()));
            TestHost::Press(d, IDOK);
            stayed = d.IsModalRunning();
            TestHost::Press(d, IDCANCEL);
        });
        TestHost::Press(view, IDC_FTK_TOPLU_FATURA);
        return stayed;
    }
    static int BatchRows() { return Int("SELECT COUNT(*) FROM MUDURLUK WHERE ADI = 'Toplu'"); }
};

TEST_F(FaturaOlustur, ThePeriodGoesToTheProcedureInsideATransaction) {
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    mexor_sql::RegisterProcedure("FATURA_OLUSTUR", BatchThatWorks);
    EXPECT_TRUE(RunBatch(*view, COleDateTime(2026, 1, 1, 14, 30, 0), COleDateTime(2026, 1, 31, 8, 0, 0)));
    EXPECT_EQ(g_batchCalls, std::vector<std::string>{"2026.01.01 00:00:00|2026.01.31 23:59:59"});
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Fatura Kesildi"});
    EXPECT_EQ(BatchRows(), 1) << "committed";

    // a start after the end goes as it is; a failure leaves nothing of the call
    mexor_sql::RegisterProcedure("FATURA_OLUSTUR", BatchThatFails);
    bool failureShown = false;
    host.OnModal(kFailedStatement, [&](CDialog& e) {
        failureShown = true;
        e.EndDialog(IDOK);
    });
    EXPECT_TRUE(RunBatch(*view, COleDateTime(2026, 2, 28, 0, 0, 0), COleDateTime(2026, 2, 1, 0, 0, 0)));
    EXPECT_EQ(g_batchCalls.back(), "2026.02.28 00:00:00|2026.02.01 23:59:59");
    EXPECT_TRUE(failureShown);
    EXPECT_EQ(BatchRows(), 1) << "the failed call's row is rolled back";
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Fatura Kesildi"});
}

TEST_F(FaturaOlustur, TheEmbeddedDatabaseHasNoProcedureOfItsOwn) {
    CView* view = OpenTracking();
    ASSERT_NE(view, nullptr);
    bool failureShown = false;
    host.OnModal(kFailedStatement, [&](CDialog& e) {
        failureShown = true;
        e.EndDialog(IDOK);
    });
    const std::string before = Tools::AllTables();
    EXPECT_TRUE(RunBatch(*view, COleDateTime(2026, 3, 1, 0, 0, 0), COleDateTime(2026, 3, 31, 0, 0, 0)));
    EXPECT_TRUE(failureShown);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_EQ(Tools::Changes(before, Tools::AllTables()), "");
}
}  // namespace
}  // namespace tracking_site
