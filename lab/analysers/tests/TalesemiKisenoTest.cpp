// The HPLC haemoglobin analyser (1009) on a pseudo-terminal: frames in its
// fixed columns written from its protocol, the value's cut, the summary's
// pieces replaced in place or appended, two frames in one write, a summary
// over three result columns, the picture lines, and refusals.
#include "AnalyserSite.h"

using namespace analyser_site;

namespace {
std::string HplcFrame(const char* sample, const char* code, const char* value) {
    char record[128];
    std::snprintf(record, sizeof record, "%-18s%-10s%s", sample, code, value);
    return "\x02" + std::string(record) + "\x03\r\n";
}
CString HplcPiece(const char* code, const char* value) {
    CString p;
    p.Format("#%s%%:%s:::::", code, value);
    return p;
}

class TalesemiKiseno : public AnalyserSite {
protected:
    void SetUp() override {
        AnalyserSite::SetUp();
        if (HasFatalFailure()) return;
        hplc = AddTest("A2", "HEMOGLOBİN ELEKTROFOREZİ");
        for (const char* name : {"HbA2", "HbF", "HbA"}) subGroups.push_back(AddSubGroup(hplc, name, 1));
        const int other = AddTest("K1", "KREATİNİN");
        AddSample(1, "012", 12345, {hplc, other});
        AddSample(2, "012", 12346, {hplc});
        AddSample(3, "012", 12347, {hplc}, "2026-03-01 00:00:00");
        for (int ornek : {1, 2, 3})
            for (int g : subGroups) {
                CString sql;
                sql.Format("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU) "
                           "VALUES (%d, '012', %d, %d, '')",
                           ornek, hplc, g);
                Run(sql);
            }
        Run("INSERT INTO LAB_ORNEKLERI_GRAFIK (ORNEK_ID, BIRIM_KOD) VALUES (2, '012')");
        AddSerialAnalyser("HPLC", 1009);
    }
    // BULGU, BULGU2 and BULGU3 of each item, and each piece's length.
    static Strings Whole(int ornekId) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') + ISNULL(BULGU2, '') + ISNULL(BULGU3, '') FROM LAB_ORNEKLERI_ITEM "
                   "WHERE ORNEK_ID = %d ORDER BY ORNEKITEMID",
                   ornekId);
        return Values(sql);
    }
    static Strings SubResults(int ornekId) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') FROM LAB_ORNEKLERI_ALTGRUP WHERE ORNEK_ID = %d ORDER BY ALT_GRUP_ID",
                   ornekId);
        return Values(sql);
    }
    static int Lines(CLabOnlineCihazlari& c, const CString& text) {
        int n = 0;
        for (const CString& m : Messages(c)) n += m.Find(text) >= 0;
        return n;
    }
    int hplc = 0;
    std::vector<int> subGroups;
};
}  // namespace

// Fractions of one sample: cut values, a piece appended or replaced where it
// stands, a code that begins another, two frames in one write; the
// sub-parameters; the picture lines only for a sample without a picture row.
TEST_F(TalesemiKiseno, FractionsMergeIntoTheSamplesSummary) {
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    pty.Send(HplcFrame("12345", "HbA2", "5.678"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "<ÖrnekNo>1012") == 1; }));
    EXPECT_EQ(Lines(*c, "<SambleID>12345"), 1);
    EXPECT_EQ(Lines(*c, "<Kod>HbA2"), 1);
    EXPECT_EQ(Lines(*c, "<Bulgu>5.678"), 1);
    EXPECT_EQ(Lines(*c, "<R>C:\\HPCHEM\\HPLC\\resimler\\12345.jpg"), 1);
    const CString a2 = HplcPiece("HbA2", "5.67");
    EXPECT_EQ(Whole(1), (Strings{a2, a2}));
    EXPECT_EQ(Counted(1, "012"), 1);

    pty.Send(HplcFrame("12345", "HbF", "5") + HplcFrame("12345", "HbA", "5.6"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "<ÖrnekNo>1012") == 3; }));
    pty.Send(HplcFrame("12345", "HbA2", "1.2"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "<ÖrnekNo>1012") == 4; }));
    const CString merged = HplcPiece("HbA2", "1.2") + HplcPiece("HbF", "5") + HplcPiece("HbA", "5.6");
    EXPECT_EQ(Whole(1), (Strings{merged, merged}));
    EXPECT_EQ(SubResults(1), (Strings{"1.2", "5", "5.6"}));

    // a sample with its picture row: no picture lines
    pty.Send(HplcFrame("12346", "HbF", "0.5"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "<Bulgu>0.5") == 1; }));
    TestHost::Pump();
    EXPECT_EQ(Whole(2), (Strings{HplcPiece("HbF", "0.5")}));
    EXPECT_EQ(Lines(*c, "12346.jpg"), 0);
    EXPECT_EQ(Whole(3), (Strings{""}));
}

// A summary of 48 fractions fills BULGU3; an approved sample, an unknown
// one, a frame without code and one of ten characters store nothing.
TEST_F(TalesemiKiseno, LongSummariesAndRefusals) {
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    std::string frames;
    CString expected;
    for (int i = 0; i < 48; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "P%02d", i);
        frames += HplcFrame("12346", code, "12.345");
        expected += HplcPiece(code, "12.34");
    }
    ASSERT_GT(expected.GetLength(), 510);
    pty.Send(frames);
    ASSERT_TRUE(Settled([&] { return Lines(*c, "<Kod>P47") == 1; }));
    TestHost::Pump();
    EXPECT_EQ(Whole(2), (Strings{expected}));
    EXPECT_EQ(Values("SELECT LEN(BULGU3) FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 2"),
              (Strings{CString(std::to_string(expected.GetLength() - 510))}));

    pty.Send(HplcFrame("12347", "HbA2", "2.5") + HplcFrame("99999", "HbA2", "2.5") + HplcFrame("12345", "", "2.5") +
             "\x02" "0123456789\x03" + HplcFrame("12345", "HbF", "7"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "<Bulgu>7") == 1; }));
    TestHost::Pump();
    EXPECT_EQ(Lines(*c, "<Hata>Sonuç Onaylanmış.Kaydedilemez"), 1);
    EXPECT_EQ(Lines(*c, "<E>99999 Nolu Tüp Numarası Hatalı"), 1);
    EXPECT_EQ(Whole(3), (Strings{""}));
    EXPECT_EQ(SubResults(3), (Strings{"", "", ""}));  // approved: the sub-parameter too
    EXPECT_EQ(Whole(1), (Strings{HplcPiece("HbF", "7"), HplcPiece("HbF", "7")}));
    EXPECT_EQ(SubResults(1), (Strings{"", "7", ""}));
    EXPECT_FALSE(pty.MasterHasInput(0));
    EXPECT_TRUE(host.Unexpected().empty());
}
