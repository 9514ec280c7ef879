// The hemogram form: its two columns, values from the result summary, the
// flags and the panic notice, the save of rows, notes and summary pieces,
// approval with the directorate's queue row, and a failing statement that
// leaves every table as it was.
#include "ResultFormSite.h"
#include "lab/samples/ResultSummary.h"

using namespace result_forms;

namespace {
class Hemogram : public ResultFormSite {
protected:
    // A blood count sample: its test's KOD_ID.
    int BloodCount(int sample, std::initializer_list<Sub> subs, const char* approved = nullptr) {
        Sample s{sample, kHemogramTube, approved};
        s.lab = 21;
        AddSample(s);
        const int test = AddItem(sample, "HEMOGRAM", "", "", "", 0, "", 21);
        AddSubs(sample, test, subs);
        return test;
    }
    static CString Column(const char* sql) {
        CString out;
        for (const CString& v : Values(sql)) out += v + "|";
        return out;
    }
};

// Rows in their order: "." leaves an empty line, "PLT" and what follows it
// start the right column at its top; values come from the summary by name
// (a missing name keeps the row's own); a value at the maximum is high, at
// the minimum not low, at a panic limit builds its text; both panic texts
// come in one notice, one line each.
TEST_F(Hemogram, ColumnsSummaryValuesFlagsAndTheNotice) {
    BloodCount(301, {{"WBC", "1", "4", "10"},
                     {"."},
                     {"RBC", "9", "4", "5"},
                     {"HGB", "13.2", "12", "16"},
                     {"NEU", "2", "4", "10", "2"},
                     {"LYM", "", "4", "10"},
                     {"PLT", "", "150", "450", nullptr, "250"},
                     {"MPV", "9", "7", "11"},
                     {"PDW", "abc", "1", "5"},
                     {"PCT", "1,5", "2", "5"}});
    SetSummary(301, "#WBC:10#RBC:4#NEU:2#PLT:250#LYM:");
    std::vector<CString> notices;
    TakeNotices(notices);
    Open<CLabOrnekTakipHemogram>(301, [&](CLabOrnekTakipHemogram& d) {
        EXPECT_EQ(Caption(d), "[ MERKEZ SAĞLIK OCAĞI ] [ AYŞE ÇELİK (1012) ] [301012] [ONAYSIZ]");
        const auto rows = RowsOf<CLabOrnekTakipHemogram::COrnItem>(d.m_Rows);
        ASSERT_EQ(rows.size(), 10u);
        struct Expect {
            const char* value;
            const char* flag;
            int column;  // 1 left, 2 right
            int line;
        };
        const Expect expect[] = {
            {"10", "H", 1, 1},  // the maximum itself is high
            {nullptr, nullptr, 0, 0},
            {"4", "", 1, 3},  // the minimum is not low
            {"13.2", "", 1, 4},  // not in the summary: the row's own
            {"2", "L", 1, 5},    // below the minimum, at the panic minimum
            {"", "", 1, 6},      // an empty value: no flag
            {"250", "", 2, 1},
            {"9", "", 2, 2},
            {"abc", "L", 2, 3},  // reads as 0
            {"1,5", "L", 2, 4},  // reads as 1
        };
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i]->ADI.GetString());
            if (!expect[i].value) {
                EXPECT_EQ(rows[i]->m_Controls.GetSize(), 0);
                continue;
            }
            EXPECT_EQ(TextOf(rows[i]->m_pBulgu), expect[i].value);
            EXPECT_EQ(TextOf(rows[i]->m_pFlag), expect[i].flag);
            EXPECT_EQ(TextOf(rows[i]->m_pAdi), rows[i]->ADI);
            const CRect name = PlaceOf(d, rows[i]->m_pAdi);
            const CRect model = PlaceOf(d, d.GetDlgItem(expect[i].column == 1 ? IDC_LRF_ADI : IDC_LRF_ADI2));
            EXPECT_EQ(name.left, model.left);
            EXPECT_EQ(name.top, model.top + (expect[i].line - 1) * (model.Height() + 3));
            EXPECT_EQ(name.Size(), model.Size());
        }
        // white on red
        TestHost::Pump();
        EXPECT_EQ(TestHost::PixelAt(*rows[0]->m_pFlag, 1, 1), RGB(255, 0, 0));
        EXPECT_NE(TestHost::PixelAt(*rows[2]->m_pFlag, 1, 1), RGB(255, 0, 0));
        EXPECT_TRUE(d.GetDlgItem(IDC_LRF_BASLIK_TEST)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_LRF_ADI)->IsWindowVisible());
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabOrnekTakipHemogram.png").c_str()));
    });
    EXPECT_EQ(notices, std::vector<CString>{"\n*NEU Tetkik Panik Minimum Değerinden Düşük"
                                            "\n*PLT Tetkik Panik Maximum Değerinden Yüksek"});
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Without "PLT" every row is on the left and the right headings are hidden;
// a summary without any "#", or with a name missing its ":", names nothing.
TEST_F(Hemogram, WithoutPltOneColumnAndSummariesThatNameNothing) {
    for (const char* summary : {"WBC:7.5 RBC:4.1", "#WBC7.5#RBC 4.1"}) {
        SCOPED_TRACE(summary);
        Run("DELETE FROM LAB_ORNEKLERI");
        Run("DELETE FROM LAB_ORNEKLERI_ALTGRUP");
        Run("DELETE FROM LAB_ORNEKLERI_ITEM");
        BloodCount(302, {{"WBC", "6", "4", "10"}, {"RBC", "4.5", "4", "6"}});
        SetSummary(302, summary);
        Open<CLabOrnekTakipHemogram>(302, [&](CLabOrnekTakipHemogram& d) {
            const auto rows = RowsOf<CLabOrnekTakipHemogram::COrnItem>(d.m_Rows);
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(TextOf(rows[0]->m_pBulgu), "6");
            EXPECT_EQ(TextOf(rows[1]->m_pBulgu), "4.5");
            EXPECT_EQ(PlaceOf(d, rows[1]->m_pAdi).left, PlaceOf(d, d.GetDlgItem(IDC_LRF_ADI)).left);
            for (int id : {IDC_LRF_BASLIK_TEST, IDC_LRF_BASLIK_SONUC, IDC_LRF_BASLIK_BIRIM, IDC_LRF_BASLIK_REFERANS})
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
        });
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A sample not yet received: the message, and the form ends.
TEST_F(Hemogram, ASampleNotReceivedIsNotShown) {
    AddSample({303, kHemogramTube, nullptr, 0, 1012, 21, nullptr});
    CLabOrnekTakipHemogram form;
    form.ORNEK_ID = 303;
    form.BIRIM_KOD = "012";
    EXPECT_EQ(form.DoModal(), IDOK);
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Örnek Bilgisine Ulaşılamadı"});
}

// "Kaydet": every row but "." with its value as typed, the panic text, the
// notes, whether anything is resulted, and the summary on every item, empty
// values too; a longer summary goes on in BULGU2, a shorter one empties it.
// A typed "#" would split the summary: refused, nothing written.
TEST_F(Hemogram, SavingWritesRowsNotesCountAndTheSummaryPieces) {
    const int test = BloodCount(304, {{"WBC", "", "4", "10"}, {"."}, {"RBC", "", "4", "6", "1"}, {"HGB", "", "12", "16"}});
    AddItem(304, "SEDİM", "");
    // with the entries before it, 256 characters
    const CString longValue('X', 235);
    Open<CLabOrnekTakipHemogram>(304, [&](CLabOrnekTakipHemogram& d) {
        const auto rows = RowsOf<CLabOrnekTakipHemogram::COrnItem>(d.m_Rows);
        // every value empty: nothing resulted, the entries still written
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Column("SELECT CONVERT(VARCHAR, SONUCLANAN_SAYISI) FROM LAB_ORNEKLERI"), "0|");
        EXPECT_EQ(Column("SELECT BULGU FROM LAB_ORNEKLERI_ITEM ORDER BY ORNEKITEMID"), "#WBC:#RBC:#HGB:|#WBC:#RBC:#HGB:|");
        std::vector<CString> notices;
        TakeNotices(notices);
        Type(rows[0]->m_pBulgu, "abc");
        Type(rows[2]->m_pBulgu, " 1,5 ");
        Type(rows[3]->m_pBulgu, "#13");  // RBC left: 1,5 reads as 1, its panic minimum
        EXPECT_EQ(notices, std::vector<CString>{"\n*RBC Tetkik Panik Minimum Değerinden Düşük"});
        d.SetDlgItemText(IDC_LOH_ACIKLAMA, "Kontrol önerilir 'a'");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts().back(), "Sonuç Değerlerinde '#' Karakteri Kullanılamaz");
        EXPECT_EQ(Column("SELECT ISNULL(BULGU, '-') FROM LAB_ORNEKLERI_ALTGRUP ORDER BY ALT_GRUP_ID"), "||||");
        Type(rows[3]->m_pBulgu, longValue);
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Column("SELECT BULGU + '/' + ISNULL(PANIK_MESAJ, '') FROM LAB_ORNEKLERI_ALTGRUP ORDER BY ALT_GRUP_ID"),
                  "abc/|/|1,5/\n*RBC Tetkik Panik Minimum Değerinden Düşük|" + longValue + "/|");
        EXPECT_EQ(Column("SELECT CONVERT(VARCHAR, SONUCLANAN_SAYISI) + ACIKLAMA FROM LAB_ORNEKLERI"),
                  "1Kontrol önerilir 'a'|");
        const CString summary = "#WBC:abc#RBC:1,5#HGB:" + longValue;
        ASSERT_EQ(summary.GetLength(), 256);
        EXPECT_EQ(Column("SELECT BULGU + '/' + BULGU2 FROM LAB_ORNEKLERI_ITEM ORDER BY ORNEKITEMID"),
                  summary.Left(255) + "/X|" + summary.Left(255) + "/X|");
        // shorter again: the old tail is not read on ("X" + "#..." would)
        Type(rows[3]->m_pBulgu, "13");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Column("SELECT BULGU + '/' + BULGU2 FROM LAB_ORNEKLERI_ITEM ORDER BY ORNEKITEMID"),
                  "#WBC:abc#RBC:1,5#HGB:13/|#WBC:abc#RBC:1,5#HGB:13/|");
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    (void)test;
}

// "Onayla": the save, then the sample's approval and approver, its service
// lines (not the file's others) and one queue row for the directorate; again
// only the message. "Onay Kaldır" takes it back; again only the message.
// An unapproved sample does not print.
TEST_F(Hemogram, ApprovalWritesTheSampleItsLinesAndOneQueueRow) {
    BloodCount(305, {{"WBC", "7", "4", "10"}});
    const int other = AddLine(file, AddService("X1", "MUAYENE 2", 1, 10), 10, 0);
    Open<CLabOrnekTakipHemogram>(305, [&](CLabOrnekTakipHemogram& d) {
        TestHost::Press(d, IDC_LRF_YAZDIR);
        EXPECT_EQ(host.BoxTexts().back(), "Onaylanmadığı İçin Yazdıramazsınız");
        TestHost::Press(d, IDC_LRF_ONAY_KALDIR);
        EXPECT_EQ(host.BoxTexts().back(), "Zaten Onaylı Değil");
        Type(RowsOf<CLabOrnekTakipHemogram::COrnItem>(d.m_Rows)[0]->m_pBulgu, "8");
        TestHost::Press(d, IDC_LRF_ONAYLA);
        EXPECT_EQ(Caption(d), "[ MERKEZ SAĞLIK OCAĞI ] [ AYŞE ÇELİK (1012) ] [305012] [ONAYLI]");
        EXPECT_EQ(Column("SELECT CONVERT(VARCHAR(19), ONAY_TARIH, 120) + ' ' + ONAY_USER FROM LAB_ORNEKLERI"),
                  "2026-03-09 10:00:00 ADMIN|");
        EXPECT_EQ(Column("SELECT BULGU FROM LAB_ORNEKLERI_ALTGRUP"), "8|");
        EXPECT_EQ(Column("SELECT CONVERT(VARCHAR, ITEM_ID) + CASE WHEN ONAY_TARIH IS NULL THEN ' -' ELSE ' +' END "
                         "FROM HASTA_FORM_ITEM ORDER BY ITEM_ID"),
                  Num(other - 1) + " +|" + Num(other) + " -|");
        const char* queue = "SELECT SQL_TEXT + ' ' + SEND_BIRIMKOD + ' ' + TIP + ' ' + BIRIM_KOD + ' ' + TABLENAME FROM SERVER_SQL";
        EXPECT_EQ(Column(queue), "L305 012 L 000 HASTA_FORM_ITEM|");
        TestHost::Press(d, IDC_LRF_ONAYLA);
        EXPECT_EQ(host.BoxTexts().back(), "Zaten Onaylanmış");
        EXPECT_EQ(Count("SERVER_SQL"), 1);
        TestHost::Press(d, IDC_LRF_ONAY_KALDIR);
        EXPECT_EQ(Caption(d), "[ MERKEZ SAĞLIK OCAĞI ] [ AYŞE ÇELİK (1012) ] [305012] [ONAYSIZ]");
        EXPECT_EQ(Column("SELECT ISNULL(CONVERT(VARCHAR, ONAY_TARIH), '-') + '/' + ONAY_USER FROM LAB_ORNEKLERI"), "-/|");
        EXPECT_EQ(Count("HASTA_FORM_ITEM WHERE ONAY_TARIH IS NOT NULL"), 0);
        TestHost::Press(d, IDC_LRF_ONAY_KALDIR);
        EXPECT_EQ(host.BoxTexts().back(), "Zaten Onaylı Değil");
    });
    EXPECT_EQ(host.BoxTexts().size(), 4u);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Whichever statement of the approval fails, the save, the sample, its
// lines and the queue stay as they were, and so does the caption.
TEST_F(Hemogram, AFailingApprovalStatementLeavesEveryTableUnchanged) {
    BloodCount(306, {{"WBC", "7", "4", "10"}});
    const struct {
        const char* table;
        const char* event;
    } failing[] = {{"LAB_ORNEKLERI_ALTGRUP", "UPDATE"}, {"LAB_ORNEKLERI_ITEM", "UPDATE"}, {"LAB_ORNEKLERI", "UPDATE"},
                   {"HASTA_FORM_ITEM", "UPDATE"},      {"SERVER_SQL", "INSERT"}};
    for (const auto& f : failing) {
        SCOPED_TRACE(f.table);
        Raw(std::string("CREATE TRIGGER FAIL_IT BEFORE ") + f.event + " ON " + f.table +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        TakeErrorWindow();
        Open<CLabOrnekTakipHemogram>(306, [&](CLabOrnekTakipHemogram& d) {
            Type(RowsOf<CLabOrnekTakipHemogram::COrnItem>(d.m_Rows)[0]->m_pBulgu, "8");
            TestHost::Press(d, IDC_LRF_ONAYLA);
            EXPECT_EQ(Caption(d), "[ MERKEZ SAĞLIK OCAĞI ] [ AYŞE ÇELİK (1012) ] [306012] [ONAYSIZ]");
        });
        Raw("DROP TRIGGER FAIL_IT");
        EXPECT_EQ(Column("SELECT BULGU FROM LAB_ORNEKLERI_ALTGRUP"), "7|");
        EXPECT_EQ(Column("SELECT ISNULL(BULGU, '-') FROM LAB_ORNEKLERI_ITEM"), "|");
        EXPECT_EQ(Count("LAB_ORNEKLERI WHERE ONAY_TARIH IS NULL AND ONAY_USER IS NULL AND SONUCLANAN_SAYISI IS NULL"), 1);
        EXPECT_EQ(Count("HASTA_FORM_ITEM WHERE ONAY_TARIH IS NOT NULL"), 0);
        EXPECT_EQ(Count("SERVER_SQL"), 0);
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
