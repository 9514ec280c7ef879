// The Tosoh haemoglobin driver in a console against a scripted analyser on a
// pseudo-terminal: each frame sent when the last was acknowledged, EOT at
// the end; a query answered at that EOT with its XOR check byte; the peak
// summary into every item and the chromatogram into the sample.
#include "AnalyserSite.h"

using namespace analyser_site;

namespace {
const char kTosohNowLine[] = "<TOSOH><09/03/2026 10:15:30><E>";

// A record with its fields at their columns, blanks between.
std::string TosohRecord(char kind, std::initializer_list<std::pair<size_t, std::string>> fields, size_t size = 0) {
    std::string r(1, kind);
    for (const auto& f : fields) {
        if (r.size() < f.first + f.second.size()) r.resize(f.first + f.second.size(), ' ');
        r.replace(f.first, f.second.size(), f.second);
    }
    if (r.size() < size) r.resize(size, ' ');
    return r;
}
std::string Peak(const std::string& name, const std::string& n) {
    return TosohRecord('5', {{3, name}, {17, "12.5"}, {21, n}, {25, "45.6"}, {30, "  3.456"}, {38, " 2.8"}});
}
// A data block of ten points.
std::string Block(const std::string& number, int first) {
    std::string r = TosohRecord('7', {{2, number}});
    for (int i = 0; i < 10; ++i) {
        const std::string point = std::to_string(first + i);
        r.resize(6 + 9 * i, ' ');
        r += std::string(7 - point.size(), ' ') + point;
    }
    return r;
}

class TosohDriver : public AnalyserSite {
protected:
    void SetUp() override {
        AnalyserSite::SetUp();
        if (HasFatalFailure()) return;
        AddSerialAnalyser("TOSOH", 1002);
        a1c = AddTest("T1", "HBA1C");
        other = AddTest("T2", "GLU");
        AddSample(1, "012", 80231, {a1c, other});
        AddSample(2, "012", 80232, {a1c});
        AddSample(3, "012", 80233, {a1c});
        console = OpenConsole();
        ASSERT_NE(console, nullptr);
        Start(*console, 0);
    }
    // The bytes the host sends next, n of them.
    std::string Take(size_t n) {
        std::string got;
        TestHost::PumpUntil([&] {
            while (got.size() < n && pty.MasterHasInput(0)) got += pty.Receive(1, 1000);
            return got.size() >= n;
        }, 60000);
        return got;
    }
    // A frame, with any check byte: true when it was acknowledged.
    bool Frame(const std::string& record) {
        pty.Send("\x02" + record + "\x03" + "?");
        return Take(1) == "\x06";
    }
    bool Frames(const std::vector<std::string>& records) {
        for (const std::string& r : records)
            if (!Frame(r)) return false;
        return true;
    }
    // The EOT, taken and acted upon.
    bool Eot() {
        const auto eots = [&] {
            int n = 0;
            for (const CString& m : Messages(*console)) n += m.Right(8) == "<R><EOT>";
            return n;
        };
        const int before = eots();
        pty.Send("\x04");
        return Settled([&] { return eots() > before; });
    }
    bool Quiet() {
        TestHost::Pump();
        return !pty.MasterHasInput(0);
    }
    static CString Stored(int ornekId) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') + '|' + ISNULL(BULGU2, '') + '|' + ISNULL(BULGU3, '') FROM "
                   "LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d ORDER BY ORNEKITEMID",
                   ornekId);
        CString all;
        for (const CString& v : Values(sql)) all += v + ";";
        return all;
    }
    static CString Chart(int ornekId) {
        CString sql;
        sql.Format("SELECT ISNULL(GRAFIK_VERI, '<NULL>') FROM LAB_ORNEKLERI WHERE ORNEK_ID = %d", ornekId);
        return Values(sql)[0];
    }
    int Logged(const char* text) {
        const Strings lines = Messages(*console);
        return (int)std::count(lines.begin(), lines.end(), CString(kTosohNowLine) + text);
    }
    CLabOnlineCihazlari* console = nullptr;
    int a1c = 0, other = 0;
};
}  // namespace

// A query answered at the EOT: "A," and the identifier in 20 characters,
// its check byte the XOR of the bytes after STX (zero here, and sent), then
// EOT once the analyser has taken it; result records that came with the
// query wait for the next transmission.
TEST_F(TosohDriver, AQueryIsAnsweredAtTheEnd) {
    ASSERT_TRUE(Frames({TosohRecord('G', {{3, "80!j"}}, 23), TosohRecord('1', {{3, "80231"}}),
                        Peak("A2", " 300"), "8"}));
    ASSERT_TRUE(Eot());
    const std::string answer = std::string("\x02") + "A,80!j                ,0001  ,00      ,        \x03";
    EXPECT_EQ(Take(answer.size() + 1), answer + std::string(1, '\0'));
    pty.Send("\x06");
    EXPECT_EQ(Take(1), "\x04");
    EXPECT_EQ(Stored(1), "||;||;");
    // the next transmission's EOT finds no reply: the records kept are stored
    ASSERT_TRUE(Eot());
    EXPECT_EQ(Stored(1), "#Hgb A2%:2.8:0.00:3.456:12.5:300:45.6||;#Hgb A2%:2.8:0.00:3.456:12.5:300:45.6||;");
    EXPECT_TRUE(Quiet());
}

// Two samples in one transmission: the timing, the pieces in order (the
// codes translated, others kept), the retention time, thirty points of three
// blocks and a block 1 that starts anew; a sample without its own "1"
// stores nothing; bad records store nothing wrong.
TEST_F(TosohDriver, TheSamplesOfATransmissionAreStored) {
    const std::string timing = TosohRecord('4', {{1, "0120"}, {5, "2"}, {10, "0300"}});
    ASSERT_TRUE(Frames({TosohRecord('1', {{3, " 80231 "}}), timing, Peak("A2", " 300"), Peak("P03", "   0"),
                        Peak("F", "x"), Block("01", 100), Block("02", 200), Block("03", 300), "8",
                        TosohRecord('1', {{3, "80232"}}), Peak("A0", "   6"), Block("01", 1), Block(" 2", 11),
                        Block("01", 21), "8"}));
    ASSERT_TRUE(Eot());
    const CString first = "#Hgb A2%:2.8:1.20:3.456:12.5:300:45.6#P03%:2.8:0.20:3.456:12.5:0:45.6"
                          "#Hbg F%:2.8:0.20:3.456:12.5:x:45.6";
    EXPECT_EQ(Stored(1), first + "||;" + first + "||;");
    CString points;
    for (int i = 0; i < 30; ++i) points += CString(i ? ";" : "") + CString(std::to_string(100 + (i / 10) * 100 + i % 10));
    EXPECT_EQ(Chart(1), points);
    EXPECT_EQ(Stored(2), "#Hgb A0%:2.8:0.22:3.456:12.5:6:45.6||;");
    EXPECT_EQ(Chart(2), "21;22;23;24;25;26;27;28;29;30");
    EXPECT_EQ(Values("SELECT SONUCLANAN_SAYISI FROM LAB_ORNEKLERI WHERE ORNEK_ID = 1"), (Strings{"1"}));
    EXPECT_EQ(Logged("T0:0120 TS:2 NumberOfRowDataSet:0300"), 1);

    // the second sample has no "1": the first's number is not taken again
    ASSERT_TRUE(Frames({TosohRecord('1', {{3, "80233"}}), Peak("A0", "   6"), "8", Peak("A2", "   6"), "8"}));
    ASSERT_TRUE(Eot());
    // T0 and TS are the transmission's own: none here
    EXPECT_EQ(Stored(3), "#Hgb A0%:2.8:0.00:3.456:12.5:6:45.6||;");
    EXPECT_EQ(Logged(" Nolu Tüp Numarası Hatalı"), 2);

    // a "5" of four characters, a block numbered "xx", a long summary in three pieces
    std::vector<std::string> many = {TosohRecord('1', {{3, "80232"}}), "5A2 ", Block("xx", 7)};
    for (int i = 0; i < 20; ++i) many.push_back(Peak("P0" + std::to_string(i % 9), "   6"));
    many.push_back("8");
    ASSERT_TRUE(Frames(many));
    ASSERT_TRUE(Eot());
    const CString stored = Stored(2);
    const CString piece = "#%::0.00::::";
    EXPECT_EQ(stored.Left(piece.GetLength()), piece);
    const int bar = stored.Find('|'), bar2 = stored.Find('|', bar + 1);
    EXPECT_EQ(bar, 255);
    EXPECT_EQ(bar2 - bar - 1, 255);
    EXPECT_EQ(Chart(2), "7;8;9;10;11;12;13;14;15;16");
    EXPECT_EQ(Stored(1).Left(first.GetLength()), first);
    EXPECT_TRUE(Quiet());
    EXPECT_TRUE(host.Unexpected().empty());
}
