// The patient merge as the operator reaches it, from the main window's menu
// after the real start-up: both patients chosen in MexorDLL's search form,
// the merge run on a site whose fourteen tables hold rows of both patients
// and of a bystander, the rows read behind the program's back.
#include "MainWindowFixture.h"
#include "shell/OperHastaBirlestir.h"
#include "platform/ado/Ado.h"
#include "platform/system/Paths.h"
#include <sqlite3.h>
#include <algorithm>
#include <string>
#include <vector>

using mexor_test::TestHost;
using shell_site::MainWindowTest;

namespace {
// MexorDLL's patient search form.
const UINT kSearchForm = 136;
// VelkorDll's error window, which a failed statement shows.
const UINT kErrorWindow = 9000;

enum { kSilinecek = 1012, kAsil = 2012, kBystander = 3012 };
enum { kSilinecekKsf = 501, kAsilKsf = 502, kBystanderKsf = 900 };

const char* const kTables[] = {"HASTA", "HASTA_FORM", "KISISEL_SAGLIK_FISI", "BEBEK_COCUK_FISI",
                               "BEBEK_COCUK_IZLENIM", "KADIN_IZLEM_FISI", "KADIN_IZLEM_TAKIP", "GEBE_LOHUSA_FISI",
                               "LAB_ORNEKLERI", "HASTA_UYARI", "AILE_PLANLAMASI", "ASI_TAKIP", "BEBEK_DOSTU",
                               "BEBEK_DOSTU_DETAY"};
const char* const kFollowUps[] = {"BEBEK_COCUK_FISI", "BEBEK_COCUK_IZLENIM", "KADIN_IZLEM_FISI",
                                  "KADIN_IZLEM_TAKIP"};

// A statement's rows as text, each row's columns joined by ':', the rows sorted.
std::string Rows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "error: " + sql;
    std::vector<std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (c) row += ':';
            const int type = sqlite3_column_type(st, c);
            const void* bytes = sqlite3_column_blob(st, c);
            row += std::to_string(type) + '=' +
                   std::string(static_cast<const char*>(bytes ? bytes : ""), sqlite3_column_bytes(st, c));
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    std::sort(rows.begin(), rows.end());
    std::string all;
    for (const std::string& r : rows) all += r + "\n";
    return all;
}

// Two integer columns of a table as "a:b" words, sorted.
std::string Pairs(sqlite3* db, const char* table, const char* first, const char* second) {
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT ") + first + ", " + second + " FROM " + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "error: " + sql;
    std::vector<std::string> words;
    while (sqlite3_step(st) == SQLITE_ROW)
        words.push_back(std::to_string(sqlite3_column_int(st, 0)) + ":" + std::to_string(sqlite3_column_int(st, 1)));
    sqlite3_finalize(st);
    std::sort(words.begin(), words.end());
    std::string all;
    for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
    return all;
}

class HastaBirlestir : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(sqlite3_open_v2(mexor_ado::EmbeddedDatabasePath("SHELLDB"), &m_db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(m_db, 5000);
        // A table renamed here re-reads the schema, whose indexes name the
        // program's collation; its order does not matter to these tests.
        sqlite3_create_collation(m_db, "TURKISH_CI_AS", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     const int c = memcmp(a, b, std::min(n1, n2));
                                     return c ? c : n1 - n2;
                                 });
    }
    void TearDown() override {
        sqlite3_close_v2(m_db);
        MainWindowTest::TearDown();
    }

    // Rows are written through the program's own connection, which turns its texts into the database's.
    static void Sql(const std::string& sql) {
        CAdoCtrl q;
        ASSERT_TRUE(q.Execute(sql.c_str())) << sql << ": " << q.GetLastErrorText().GetString();
    }
    // Schema changes of the test go straight to the file.
    void Raw(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    }

    // Rows of both patients and of a bystander in all fourteen tables; the
    // personal health records only as the case asks. Pregnancy forms and the
    // baby-friendly details hang on the record to delete only, so they are moved.
    void Fill(bool silinecekKsf, bool asilKsf) {
        const int owners[] = {kSilinecek, kAsil, kBystander};
        const int ksfs[] = {kSilinecekKsf, kAsilKsf, kBystanderKsf};
        for (int i = 0; i < 3; ++i) {
            const std::string id = std::to_string(i + 1), hasta = std::to_string(owners[i]),
                              ksf = std::to_string(ksfs[i]);
            Sql("INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, TC_NO, YAKINLIK_KODU, KAYIT_YERI) VALUES (" + hasta +
                (i == 2 ? ", 'VELİ', 'DEMİR', '', 'K', 'H')" : ", 'AHMET', 'O''NEİL', '', 'K', 'H')"));
            Sql("SET IDENTITY_INSERT HASTA_FORM ON INSERT INTO HASTA_FORM (BIRIM_KOD, FORM_ID, HASTA_ID) VALUES ('000', " +
                id + ", " + hasta + ") SET IDENTITY_INSERT HASTA_FORM OFF");
            if ((i == 0 && silinecekKsf) || (i == 1 && asilKsf) || i == 2)
                Sql("INSERT INTO KISISEL_SAGLIK_FISI (KISI_ID, HASTA_ID) VALUES (" + ksf + ", " + hasta + ")");
            const char* idColumn[] = {"FIS_ID", "IZLENIM_ID", "FIS_ID", "TAKIP_ID"};
            for (int t = 0; t < 4; ++t)
                Sql(std::string("INSERT INTO ") + kFollowUps[t] + " (" + idColumn[t] + ", KSF_ID) VALUES (" + id +
                    ", " + ksf + ")");
            if (i != 1) Sql("INSERT INTO GEBE_LOHUSA_FISI (FIS_ID, KSF_ID) VALUES (" + id + ", " + ksf + ")");
            Sql("SET IDENTITY_INSERT LAB_ORNEKLERI ON INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, ID, HASTA_ID) "
                "VALUES (" + id + ", '000', " + id + ", " + hasta + ") SET IDENTITY_INSERT LAB_ORNEKLERI OFF");
            Sql("INSERT INTO HASTA_UYARI (ID, HASTA_ID, UYARI) VALUES (" + id + ", " + hasta + ", 'Alerji')");
            Sql("INSERT INTO AILE_PLANLAMASI (ID, HASTA_ID) VALUES (" + id + ", " + hasta + ")");
            Sql("INSERT INTO BEBEK_DOSTU (ID, HASTA_ID) VALUES (" + id + ", " + hasta + ")");
            if (i != 1) Sql("INSERT INTO BEBEK_DOSTU_DETAY (ID, HASTA_ID) VALUES (" + id + ", " + hasta + ")");
        }
        // the first dose of vaccine 1 on both records (the main one's is kept), vaccine 2 only on the other
        for (const char* dose : {"1012, 1, 1, '2015-01-01 00:00:00'", "1012, 2, 1, '2015-02-01 00:00:00'",
                                 "2012, 1, 1, '2015-03-01 00:00:00'", "3012, 1, 1, '2015-04-01 00:00:00'"})
            Sql(std::string("INSERT INTO ASI_TAKIP (HASTA_ID, ASI_ID, SIRA, TARIH) VALUES (") + dose + ")");
    }

    std::string AllTables() {
        std::string all;
        for (const char* t : kTables) all += std::string(t) + "\n" + Rows(m_db, std::string("SELECT * FROM ") + t);
        return all;
    }

    // The search form takes the patient number the user types.
    void ChooseNext(int hastaId) {
        host.OnModal(kSearchForm, [hastaId](CDialog&) {
            TestHost::Type(std::to_string(hastaId).c_str());
            TestHost::KeyPress(VK_RETURN);
        });
    }

    // Opens the merge from the menu and runs the handler inside it.
    void OpenMerge(std::function<void(COperHastaBirlestir&)> inside) {
        bool shown = false;
        host.OnModal(IDD_OPER_HASTA_BIRLESTIR, [&](CDialog& d) {
            shown = true;
            auto* merge = dynamic_cast<COperHastaBirlestir*>(&d);
            ASSERT_NE(merge, nullptr);
            inside(*merge);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Sistem Operatörü", "Hasta Birleştir"));
        TestHost::Pump();
        EXPECT_TRUE(shown);
    }

    static void ChooseBoth(HastaBirlestir& t, COperHastaBirlestir& d) {
        t.ChooseNext(kSilinecek);
        TestHost::Press(d, IDC_BIRLESTIR_SILINECEK_SEC);
        t.ChooseNext(kAsil);
        TestHost::Press(d, IDC_BIRLESTIR_ASIL_SEC);
    }

    sqlite3* m_db = nullptr;
};

CString TextOf(CWnd& d, int id) {
    CString s;
    d.GetDlgItemText(id, s);
    return s;
}

// The cases of a merge: which records have a personal health record, and the answer.
TEST_F(HastaBirlestir, EachCaseMovesOrDropsTheRowsOfTheRecordToDelete) {
    struct Case {
        const char* name;
        bool silinecekKsf, asilKsf;
        int answer;
        const char* ksf;       // KISI_ID:HASTA_ID
        const char* followUp;  // of each follow-up table with rows on both: id:KSF_ID
        const char* gebe;      // GEBE_LOHUSA_FISI, rows on the record to delete only
    };
    const Case cases[] = {
        {"neither", false, false, IDYES, "900:3012", "1:501 2:502 3:900", "1:501 3:900"},
        {"only the record to delete", true, false, IDYES, "501:2012 900:3012", "1:501 2:502 3:900", "1:501 3:900"},
        {"only the main record", false, true, IDYES, "502:2012 900:3012", "1:501 2:502 3:900", "1:501 3:900"},
        {"both", true, true, IDYES, "502:2012 900:3012", "2:502 3:900", "1:502 3:900"},
        {"answer No", true, true, IDNO, "", "", ""},
        // a negative id of the main record's personal health record stops the merge
        {"a negative main record", true, true, IDYES, "", "", ""},
    };
    const char* followUpId[] = {"FIS_ID", "IZLENIM_ID", "FIS_ID", "TAKIP_ID"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : kTables) Sql(std::string("DELETE FROM ") + t);
        Fill(c.silinecekKsf, c.asilKsf);
        const bool negative = !*c.ksf && c.answer == IDYES;
        if (negative) Sql("UPDATE KISISEL_SAGLIK_FISI SET KISI_ID = -502 WHERE KISI_ID = 502");
        const std::string before = AllTables();
        const size_t boxesBefore = host.BoxTexts().size();
        CString left, right;
        int silinecekAfter = -1;
        OpenMerge([&](COperHastaBirlestir& d) {
            ChooseBoth(*this, d);
            left = TextOf(d, IDC_BIRLESTIR_SILINECEK);
            right = TextOf(d, IDC_BIRLESTIR_ASIL);
            host.QueueAnswer(c.answer);
            TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
            silinecekAfter = d.m_nSilinecekId;
        });
        EXPECT_STREQ(left, "AHMET O'NEİL [ 1012 ]");
        EXPECT_STREQ(right, "AHMET O'NEİL [ 2012 ]");
        const std::vector<CString> all = host.BoxTexts();
        const std::vector<CString> boxes(all.begin() + (long)boxesBefore, all.end());
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_STREQ(boxes[0], "AHMET O'NEİL [ 1012 ] ======> AHMET O'NEİL [ 2012 ] 'ya Aktarılacak. Devam Etmek "
                               "İster misiniz");
        if (c.answer == IDNO || negative) {
            EXPECT_EQ(boxes.size(), negative ? 2u : 1u);
            if (negative && boxes.size() == 2) EXPECT_STREQ(boxes[1], "Hata");
            EXPECT_EQ(AllTables(), before);
            EXPECT_EQ(silinecekAfter, kSilinecek);
            continue;
        }
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_STREQ(boxes[1], "İşlem Tamam");
        EXPECT_EQ(silinecekAfter, kAsil);
        EXPECT_EQ(Pairs(m_db, "HASTA", "HASTA_ID", "HASTA_ID"), "2012:2012 3012:3012");
        EXPECT_EQ(Pairs(m_db, "HASTA_FORM", "FORM_ID", "HASTA_ID"), "1:2012 2:2012 3:3012");
        EXPECT_EQ(Pairs(m_db, "KISISEL_SAGLIK_FISI", "KISI_ID", "HASTA_ID"), c.ksf);
        for (int t = 0; t < 4; ++t) EXPECT_EQ(Pairs(m_db, kFollowUps[t], followUpId[t], "KSF_ID"), c.followUp) << kFollowUps[t];
        EXPECT_EQ(Pairs(m_db, "GEBE_LOHUSA_FISI", "FIS_ID", "KSF_ID"), c.gebe);
        EXPECT_EQ(Pairs(m_db, "LAB_ORNEKLERI", "ORNEK_ID", "HASTA_ID"), "1:2012 2:2012 3:3012");
        EXPECT_EQ(Pairs(m_db, "HASTA_UYARI", "ID", "HASTA_ID"), "1:2012 2:2012 3:3012");
        EXPECT_EQ(Pairs(m_db, "AILE_PLANLAMASI", "ID", "HASTA_ID"), "1:2012 2:2012 3:3012");
        EXPECT_EQ(Pairs(m_db, "BEBEK_DOSTU", "ID", "HASTA_ID"), "2:2012 3:3012");
        EXPECT_EQ(Pairs(m_db, "BEBEK_DOSTU_DETAY", "ID", "HASTA_ID"), "1:2012 3:3012");
        EXPECT_EQ(Rows(m_db, "SELECT HASTA_ID, ASI_ID, SIRA, TARIH FROM ASI_TAKIP"),
                  Rows(m_db, "SELECT 2012, 1, 1, '2015-03-01 00:00:00' UNION ALL SELECT 2012, 2, 1, "
                             "'2015-02-01 00:00:00' UNION ALL SELECT 3012, 1, 1, '2015-04-01 00:00:00'"));
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().back().GetString();
}
// Each statement of the merge refused in turn by a trigger: every table stays
// as it was, the user reads "Lütfen Tekrar Deneyiniz", the ids stay and the
// screen stays open, so a press once nothing refuses merges.
TEST_F(HastaBirlestir, AStatementThatFailsLeavesEveryTableAsItWas) {
    struct Refusal {
        const char* table;
        const char* event;
    };
    // with both personal health records: the follow-up forms on both sides are dropped, the others moved
    const std::vector<Refusal> withBoth = {
        {"HASTA_FORM", "UPDATE"},       {"KISISEL_SAGLIK_FISI", "DELETE"}, {"BEBEK_COCUK_FISI", "DELETE"},
        {"BEBEK_COCUK_IZLENIM", "DELETE"}, {"KADIN_IZLEM_FISI", "DELETE"}, {"KADIN_IZLEM_TAKIP", "DELETE"},
        {"GEBE_LOHUSA_FISI", "UPDATE"}, {"LAB_ORNEKLERI", "UPDATE"},      {"HASTA_UYARI", "UPDATE"},
        {"AILE_PLANLAMASI", "UPDATE"},  {"ASI_TAKIP", "UPDATE"},           {"ASI_TAKIP", "DELETE"},
        {"BEBEK_DOSTU", "DELETE"},      {"BEBEK_DOSTU_DETAY", "UPDATE"},   {"HASTA", "DELETE"},
    };
    // with the record to delete's only: its personal health record is handed over
    const std::vector<Refusal> withOne = {{"KISISEL_SAGLIK_FISI", "UPDATE"}};
    for (bool asilKsf : {true, false}) {
        SCOPED_TRACE(asilKsf ? "both records" : "the record to delete's only");
        for (const char* t : kTables) Sql(std::string("DELETE FROM ") + t);
        Fill(true, asilKsf);
        const std::string before = AllTables();
        OpenMerge([&](COperHastaBirlestir& d) {
            ChooseBoth(*this, d);
            for (const Refusal& r : asilKsf ? withBoth : withOne) {
                SCOPED_TRACE(std::string(r.event) + " " + r.table);
                Raw(std::string("CREATE TRIGGER MX_REFUSE BEFORE ") + r.event + " ON " + r.table +
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
                bool errorShown = false;
                host.OnModal(kErrorWindow, [&](CDialog& e) {
                    errorShown = true;
                    e.EndDialog(IDOK);
                });
                host.QueueAnswer(IDYES);
                TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
                Raw("DROP TRIGGER MX_REFUSE");
                EXPECT_TRUE(errorShown);
                EXPECT_STREQ(host.BoxTexts().back(), "Lütfen Tekrar Deneyiniz");
                EXPECT_EQ(AllTables(), before);
                EXPECT_EQ(d.m_nSilinecekId, kSilinecek);
                EXPECT_EQ(d.m_nAsilId, kAsil);
                ASSERT_TRUE(d.IsModalRunning());
            }
            {
                // the health records cannot be read: nothing is merged on a guess
                SCOPED_TRACE("the records unread");
                Raw("ALTER TABLE KISISEL_SAGLIK_FISI RENAME TO MX_AWAY");
                host.OnModal(kErrorWindow, [&](CDialog& e) { e.EndDialog(IDOK); });
                host.QueueAnswer(IDYES);
                TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
                Raw("ALTER TABLE MX_AWAY RENAME TO KISISEL_SAGLIK_FISI");
                EXPECT_STREQ(host.BoxTexts().back(), "Lütfen Tekrar Deneyiniz");
                EXPECT_EQ(AllTables(), before);
            }
            host.QueueAnswer(IDYES);
            TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
            EXPECT_STREQ(host.BoxTexts().back(), "İşlem Tamam");
        });
        EXPECT_EQ(Pairs(m_db, "HASTA", "HASTA_ID", "HASTA_ID"), "2012:2012 3012:3012");
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().back().GetString();
}

// Nothing is merged before both sides hold two different patients; after a
// merge both ids are the main one, so a second press asks for different ones.
// A cancelled search leaves its side as it was.
TEST_F(HastaBirlestir, BothSidesMustHoldDifferentPatients) {
    Fill(false, false);
    const std::string before = AllTables();
    OpenMerge([&](COperHastaBirlestir& d) {
        TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
        ChooseNext(kSilinecek);
        TestHost::Press(d, IDC_BIRLESTIR_SILINECEK_SEC);
        TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
        ChooseNext(kSilinecek);
        TestHost::Press(d, IDC_BIRLESTIR_ASIL_SEC);
        TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
        host.OnModal(kSearchForm, [](CDialog& f) { TestHost::Press(f, IDCANCEL); });
        TestHost::Press(d, IDC_BIRLESTIR_ASIL_SEC);
        EXPECT_STREQ(TextOf(d, IDC_BIRLESTIR_ASIL), "AHMET O'NEİL [ 1012 ]");
        EXPECT_EQ(d.m_nAsilId, kSilinecek);
        EXPECT_EQ(AllTables(), before);
        ChooseNext(kAsil);
        TestHost::Press(d, IDC_BIRLESTIR_ASIL_SEC);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
        TestHost::Press(d, IDC_BIRLESTIR_AKTAR);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/HastaBirlestir.png"));
    });
    const std::vector<CString> expected = {"Hastaları Seçiniz", "Hastaları Seçiniz", "Farklı Hastalar Seçiniz",
                                           "AHMET O'NEİL [ 1012 ] ======> AHMET O'NEİL [ 2012 ] 'ya Aktarılacak. "
                                           "Devam Etmek İster misiniz",
                                           "İşlem Tamam", "Farklı Hastalar Seçiniz"};
    EXPECT_EQ(host.BoxTexts(), expected);
    for (const CString& u : host.Unexpected()) ADD_FAILURE() << u.GetString();
}
}  // namespace
