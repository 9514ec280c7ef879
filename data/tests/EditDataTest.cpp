// The number edits written by the statement builder and read back by the
// query object into fresh fields, on a real embedded database.
#include "SiteFixture.h"
#include "controls/tests/EditFixture.h"
#include "data/ExecSql.h"

using edit_fixture::CPaymentDlg;
using edit_fixture::PaymentTemplate;
using mexor_test::TestHost;

namespace {
// Two dialogs from one template: entry supplies the values and fresh receives them, so a text seen
// in fresh must have come through the database.
class EditDataTest : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        Run("CREATE TABLE ODEME (ID INT IDENTITY(1,1) PRIMARY KEY, TUTAR MONEY, MIKTAR FLOAT)");
        ASSERT_TRUE(entry.CreateIndirect(&PaymentTemplate()));
        ASSERT_TRUE(fresh.CreateIndirect(&PaymentTemplate()));
        // Only the entry dialog is shown and activated, because typed keys have to reach its
        // focused field.
        entry.ShowWindow(SW_SHOW);
        entry.SetActiveWindow();
        TestHost::Pump();
    }
    void TearDown() override {
        entry.DestroyWindow();
        fresh.DestroyWindow();
        TestHost::Pump();
        SiteTest::TearDown();
    }
    // Saves the entry dialog's fields as one row; its id.
    int Save() {
        CExecSql sql(&m_query);
        // The amount is passed as the control itself and the quantity as a plain double, which
        // exercises two SetValue overloads.
        sql.SetValue("TUTAR", &entry.m_Tutar);
        sql.SetValue("MIKTAR", entry.m_Miktar.GetValue());
        // Stays 0 if the insert fails. The expectation below does not stop the test, so callers
        // check for an id above 0.
        int id = 0;
        EXPECT_TRUE(sql.ExecuteAddNew("ODEME", &id));
        return id;
    }
    // Reads a row into the fresh dialog's fields, by name and by index.
    void Load(int id) {
        CAdoCtrl q;
        CString s;
        s.Format("SELECT TUTAR, MIKTAR FROM ODEME WHERE ID = %d", id);
        q.SetSQL(s);
        // A failed assertion here leaves only Load. The caller goes on and compares whatever the
        // fresh fields already held.
        ASSERT_TRUE(q.Refresh());
        ASSERT_EQ(q.RowCount(), 1);
        q.GetValue("TUTAR", &fresh.m_Tutar);
        // Column indexes start at zero, so 1 is MIKTAR.
        q.GetValue(1, &fresh.m_Miktar);
    }
    TestHost host;
    CPaymentDlg entry, fresh;
};
}  // namespace

TEST_F(EditDataTest, SavedFieldsReadBackIntoFreshFieldsAsShown) {
    struct Case {
        double amount, quantity;
        // Applies to the quantity alone; the amount shows two decimals in each case.
        int decimals;
        const char* amountText;
        const char* quantityText;
    } cases[] = {
        {4567.8, 0.7, 1, "4.567,80", "0,7"},
        {-456.5, -4567.5, 2, "-456,50", "-4.567,50"},
        {0, 0, 6, "0,00", "0,000000"},
        {1234567.89, 1234567.123456, 6, "1.234.567,89", "1.234.567,123456"},
        {0.07, 2.675, 2, "0,07", "2,67"},
    };
    // In the last case 2.675 shows as 2,67: the nearest double lies slightly below 2.675, so
    // rounding to two decimals goes down.
    for (const Case& c : cases) {
        entry.m_Tutar.SetValue(c.amount);
        entry.m_Miktar.SetDecimals(c.decimals);
        // The fresh field needs the same number of decimals before Load, or its text could not
        // match the expected one.
        fresh.m_Miktar.SetDecimals(c.decimals);
        entry.m_Miktar.SetValue(c.quantity);
        int id = Save();
        ASSERT_GT(id, 0);
        Load(id);
        EXPECT_EQ(edit_fixture::TextOf(fresh.m_Tutar), c.amountText);
        EXPECT_EQ(edit_fixture::TextOf(fresh.m_Miktar), c.quantityText);
        EXPECT_EQ(fresh.m_Tutar.GetCurrency(), entry.m_Tutar.GetCurrency());
    }
}

TEST_F(EditDataTest, TypedAmountIsStoredAsMoney) {
    entry.m_Tutar.SetFocus();
    // Selects the whole text so that the typed keys replace it instead of being inserted into it.
    entry.m_Tutar.SetSel(0, -1);
    edit_fixture::PressKeys("4567,8");
    int id = Save();
    CString s;
    s.Format("SELECT TUTAR FROM ODEME WHERE ID = %d", id);
    CAdoCtrl q;
    q.SetSQL(s);
    ASSERT_TRUE(q.Refresh());
    COleCurrency stored;
    q.GetValue(0, stored);
    // The second argument counts ten-thousandths: the typed 0,8 is 8000 of them.
    EXPECT_EQ(stored, COleCurrency(4567, 8000));
    Load(id);
    EXPECT_EQ(edit_fixture::TextOf(fresh.m_Tutar), "4.567,80");
}

// NULL columns read as zero: no field keeps an amount it showed before.
TEST_F(EditDataTest, NullAmountsShowZero) {
    Run("INSERT INTO ODEME (TUTAR, MIKTAR) VALUES (NULL, NULL)");
    // Non-zero values go in first, so a zero afterwards proves that the NULL was written over
    // them.
    fresh.m_Tutar.SetValue(123.0);
    fresh.m_Miktar.SetValue(5.0);
    Load(IntOf("SELECT MAX(ID) FROM ODEME"));
    EXPECT_EQ(edit_fixture::TextOf(fresh.m_Tutar), "0,00");
    // No decimals are set in this test, and the field shows six.
    EXPECT_EQ(edit_fixture::TextOf(fresh.m_Miktar), "0,000000");
}
