// FormCagir of the real library, reached through the binder's dlopen: names
// the library does not know, the form that opens nothing, and forms called
// without the record their screen reads.
#include "VelkorSite.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;

namespace {
enum { IDD_VELKOR_HATA = 9000 };

struct ErrorRecord {
    CString message, sql, user;
};

std::vector<ErrorRecord> ErrorRecords() {
    std::vector<ErrorRecord> out;
    CAdoCtrl q;
    q.SetSQL("SELECT MESAJ, SQL, USERNAME FROM SQL_HATA_LOGLARI ORDER BY ID");
    if (!q.Refresh()) return out;
    for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
        ErrorRecord r;
        q.GetValue("MESAJ", r.message);
        q.GetValue("SQL", r.sql);
        q.GetValue("USERNAME", r.user);
        out.push_back(r);
    }
    return out;
}
}  // namespace

// Names compare exactly: another letter case, a blank more or an empty name is unknown.
TEST(FormCagir, AnUnknownNameIsRecordedShownAndAnsweredTrue) {
    velkor_site::Site site;
    ASSERT_TRUE(site.Open("AYSE"));
    // an unknown name reads no record, so a null one changes nothing
    struct Case {
        const char* name;
        bool nullRecord;
    } cases[] = {{"checklist", false}, {"aciklama", false}, {"Aciklama ", false}, {"YokBoyleForm", true}, {"", false}};
    for (const Case& c : cases) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        TestHost host;
        CString expected;
        expected.Format("%s İsimli Form Dll de Tanımlanmamış. Velkora Haber Veriniz", name);
        CString shownMessage, shownDetail;
        host.OnModal(IDD_VELKOR_HATA, [&](CDialog& d) {
            d.GetDlgItemText(1034, shownMessage);
            d.GetDlgItemText(1035, shownDetail);
            TestHost::Press(d, IDOK);
        });
        const size_t before = ErrorRecords().size();
        CString arg = "değişmez";

        EXPECT_TRUE(CDllVelkor::FormCagir(name, c.nullRecord ? nullptr : &arg));

        EXPECT_EQ(arg, "değişmez");
        EXPECT_EQ(host.BoxTexts(), std::vector<CString>{expected});
        EXPECT_EQ(shownMessage, "VelkorDll");
        EXPECT_EQ(shownDetail, expected);
        std::vector<ErrorRecord> records = ErrorRecords();
        ASSERT_EQ(records.size(), before + 1);
        EXPECT_EQ(records.back().sql, expected);
        EXPECT_EQ(records.back().message, "VelkorDll");
        EXPECT_EQ(records.back().user, "AYSE");
        EXPECT_TRUE(host.Unexpected().empty());
    }
}

TEST(FormCagir, TovuCalistirAnswersTrueAtOnceWithNothingShownOrRecorded) {
    velkor_site::Site site;
    ASSERT_TRUE(site.Open("AYSE"));
    TestHost host;
    int record = 5;
    EXPECT_TRUE(CDllVelkor::FormCagir("TovuCalistir", nullptr));
    EXPECT_TRUE(CDllVelkor::FormCagir("TovuCalistir", &record));
    EXPECT_EQ(record, 5);
    EXPECT_EQ(host.ModalCount(), 0);
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(ErrorRecords().empty());
}

// A screen that reads its record is never opened on a null one.
TEST(FormCagir, AFormWhoseScreenReadsTheRecordRefusesANullOne) {
    TestHost host;
    ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    const char* names[] = {"Aciklama", "AciklamaDetay", "Uyari", "MaviUyari", "YesilUyari"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const size_t boxes = host.BoxTexts().size();
        EXPECT_FALSE(CDllVelkor::FormCagir(name, nullptr));
        CString expected;
        expected.Format("%s İsimli Forma Gerekli Bilgi Gönderilmemiş. Velkora Haber Veriniz", name);
        ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
        EXPECT_EQ(host.BoxTexts().back(), expected);
    }
    EXPECT_EQ(host.ModalCount(), 0);
}
