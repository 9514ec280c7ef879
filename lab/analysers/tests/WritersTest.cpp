// The drivers' result writers on the embedded engine: a test's result by
// the analyser's code with its refusals and log lines, control results of
// tests and sub-parameters, the sample a number names by each scheme, the
// approval guards, the recount and the blood-count summary; and the
// settings and test codes a driver reads.
#include "AnalyserSite.h"

using namespace analyser_site;

namespace {
// The same path goes into the analyser's row as link.log and into FileLines, so the tests read
// back the very file the driver writes.
const char kLog[] = "C:\\LOG\\yazici.log";
// the server's time as a result time reads
const char kStored[] = "2026-03-09 10:15:30";

// The writers are called directly on a driver object, with no console and no serial traffic. GLU
// and URE belong to the driver's own analyser and CRE to a second one, so that a test can tell a
// code nobody has from a code that is only mapped elsewhere.
class Writers : public AnalyserSite {
protected:
    void SetUp() override {
        AnalyserSite::SetUp();
        // A fatal failure in the base SetUp leaves only that function; without this return the
        // rest would go on with a site that is half built.
        if (HasFatalFailure()) return;
        Link link;
        link.log = kLog;
        analyser = AddSerialAnalyser("YAZICI", 1005, link);
        other = AddSerialAnalyser("BAŞKA", 1005);
        glukoz = AddTest("G1", "GLUKOZ");
        ure = AddTest("U1", "ÜRE");
        kreatinin = AddTest("K1", "KREATİNİN");
        AddAnalyserTest(analyser, glukoz, "GLU");
        AddAnalyserTest(analyser, ure, "URE");
        AddAnalyserTest(other, kreatinin, "CRE");
        Limits(analyser, glukoz, "70", "110");
        // The empty MIN is deliberate: the URE case below shows that the item keeps its own
        // minimum while its maximum is overwritten.
        Limits(analyser, ure, "", "50");
        // CIHAZ_ID has to be set before Initialize, which reads the settings and test codes of
        // that analyser's row. OpenLog has to follow Initialize, because Initialize closes a log
        // file that is already open.
        driver.CIHAZ_ID = analyser;
        driver.CIHAZ_ADI = "YAZICI";
        driver.Initialize();
        driver.OpenLog();
        ASSERT_GE(driver.LogFile, 0);
    }
    static void Limits(int cihaz, int test, const char* min, const char* max) {
        CString sql;
        // The statement has no quotes around the two limits, so SqlText must supply the whole
        // literal, for an empty text too.
        sql.Format("UPDATE CIHAZ_TETKIK SET MIN = %s, MAX = %s WHERE CIHAZ_ID = %d AND HIZMET_ID = %d",
                   SqlText(min).GetString(), SqlText(max).GetString(), cihaz, test);
        Run(sql);
    }
    // An item's columns, NULL as "<NULL>".
    static Strings Item(int ornekId, int test) {
        Strings out;
        for (const char* column : {"BULGU", "MINIMUM", "MAXIMUM", "ISLEME_SAYISI", "RERUN", "CIHAZ_ID", "SONUC_TARIH"}) {
            CString sql;
            sql.Format("SELECT %s FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d AND BIRIM_KOD = '012' AND HIZMET_ID = %d",
                       column, ornekId, test);
            const Strings v = Values(sql);
            out.push_back(v.empty() ? CString("<none>") : v[0]);
        }
        return out;
    }
    // A line as the log file holds it, with the identifier padded to five digits: analyser 7 would
    // begin with <00007>.
    static CString Line(int cihaz, const char* kind, const char* text) {
        CString l;
        l.Format("<%05d><%s><%s>%s", cihaz, kNowText, kind, text);
        return l;
    }
    CTestDriver driver;
    int analyser = 0, other = 0, glukoz = 0, ure = 0, kreatinin = 0;
};
}  // namespace

// The design's cases in order, each with the line it logs (or none) and the
// item as it is afterwards.
TEST_F(Writers, AResultByTheAnalysersCodeIsRefusedOrStoredWithItsLine) {
    AddSample(1, "012", 101, {glukoz, ure});
    AddSample(2, "012", 102, {glukoz});
    AddSample(3, "012", 103, {ure});
    // Each item starts with values a store would change, so a refused result that touched the row
    // shows up. The NULL count also proves that the first store gives 1 rather than NULL.
    Run("UPDATE LAB_ORNEKLERI_ITEM SET RERUN = 'E', MINIMUM = 'eski', ISLEME_SAYISI = NULL");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_USER = 'ONAYCI' WHERE ORNEK_ID = 2");
    struct Case {
        int sample;
        const char* code;
        const char* value;
        const char* kind;  // null: no line
        const char* line;
        int test;          // the item looked at
        Strings item;
    };
    const Strings untouched = {"", "eski", "<NULL>", "<NULL>", "E", "<NULL>", "<NULL>"};
    // The cases share one database and one log, so their order matters: " 95 " takes ISLEME_SAYISI
    // from NULL to 1 and clears RERUN, then "96" overwrites the result and makes it 2. A blank
    // value logs nothing, a refusal logs its line, and both leave the item as it was.
    const Case cases[] = {
        {1, "GLU", "   ", nullptr, nullptr, glukoz, untouched},
        {1, "XYZ", "5", "Test Kodu", "XYZ Test Kodu Eşleştirilmemiş", glukoz, untouched},
        // the code of another analyser's test
        {1, "CRE", "5", "Test Kodu", "CRE Test Kodu Eşleştirilmemiş", glukoz, untouched},
        {1, "", "5", "Test Kodu", " Test Kodu Eşleştirilmemiş", glukoz, untouched},
        {3, "GLU", "5", "Test Kodu", "GLU Test Kodu Hasta Dosyasında Bulunamadı", ure, untouched},
        {2, "GLU", "5", "Test Kodu", "GLU Testi Onaylanmış", glukoz, untouched},
        {1, "GLU", " 95 ", "Kaydedildi", "GLU => 95", glukoz, {"95", "70", "110", "1", "", "<A>", kStored}},
        {1, "GLU", "96", "Kaydedildi", "GLU => 96", glukoz, {"96", "70", "110", "2", "", "<A>", kStored}},
        // an empty MIN leaves the item's minimum
        {1, "URE", "40", "Kaydedildi", "URE => 40", ure, {"40", "eski", "50", "1", "", "<A>", kStored}},
    };
    Strings expectedLines;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.code) + " " + c.value);
        driver.SaveResult(c.sample, "012", c.code, c.value);
        // FileLines gives the whole log, so the expected lines pile up from case to case; a case
        // without a kind thereby checks that no line was added.
        if (c.kind) expectedLines.push_back(Line(analyser, c.kind, c.line));
        Strings item = c.item;
        // The analyser's identifier is known only at run time as a number, so the table holds a
        // mark that is replaced here.
        if (item[5] == "<A>") item[5].Format("%d", analyser);
        EXPECT_EQ(Item(c.sample, c.test), item);
        EXPECT_EQ(FileLines(kLog), expectedLines);
    }
    EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM"), 4);  // nothing inserted
    EXPECT_TRUE(host.Unexpected().empty());
}

TEST_F(Writers, ControlResultsOfTestsAndOfSubParametersNamedExactly) {
    const int lyAbs = AddSubGroup(hemogram, "LY#", 1);
    const int lyPct = AddSubGroup(hemogram, "LY%", 2);
    // The two control writers treat the value differently. SaveQcResult drops a blank value and
    // trims " 101 " to "101"; SaveQcSubGroupResult keeps " 30 " with its blanks and writes a row
    // even for an empty value.
    driver.SaveQcResult("N1", "LOT7", "GLU", "  ");
    driver.SaveQcResult("N1", "LOT7", "GLU", " 101 ");
    driver.SaveQcResult("N1", "LOT7", "YOK", "5");
    // a name is no pattern: "LY%" takes only its own sub-parameter, "LY_" none
    driver.SaveQcSubGroupResult("LOT8", "Y", "LY%", " 30 ");
    driver.SaveQcSubGroupResult("LOT8", "Y", "LY#", "");
    driver.SaveQcSubGroupResult("LOT8", "Y", "LY_", "1");
    // The quote in the name must not break the statement: the call adds no row, and the check of
    // host.Unexpected at the end still finds nothing.
    driver.SaveQcSubGroupResult("LOT8", "Y", "L'Y", "1");
    CString rows;
    // The brackets make blanks around the result visible, and the order by ID is the order of the
    // calls. A result for a whole test has 0 as its ALT_GRUP_ID.
    rows.Format("SELECT CAST(CIHAZ_ID AS VARCHAR) + '|' + CAST(HIZMET_ID AS VARCHAR) + '|' + "
                "CAST(ALT_GRUP_ID AS VARCHAR) + '|' + LOTNO + '|' + SEVIYE + '|[' + BULGU + ']' FROM "
                "LAB_CIHAZ_KALITE_KONTROL ORDER BY ID");
    CString a, b, c;
    a.Format("%d|%d|0|LOT7|N1|[101]", analyser, glukoz);
    b.Format("%d|%d|%d|LOT8|Y|[ 30 ]", analyser, hemogram, lyPct);
    c.Format("%d|%d|%d|LOT8|Y|[]", analyser, hemogram, lyAbs);
    EXPECT_EQ(Values(rows), (Strings{a, b, c}));
    // Only the unknown test code is logged; the sub-parameter names that match nothing leave no
    // line.
    EXPECT_EQ(FileLines(kLog), (Strings{Line(analyser, "Test Kodu", "YOK Test Kodu Eşleştirilmemiş")}));
    EXPECT_TRUE(host.Unexpected().empty());
}

TEST_F(Writers, ASubParametersResultGoesToItsOwnRowWithoutAGuard) {
    const int lyAbs = AddSubGroup(hemogram, "LY#", 1);
    const int lyPct = AddSubGroup(hemogram, "LY%", 2);
    // The date approves the sample, yet the result below is still stored. A caller that must
    // respect an approval therefore has to ask for it before calling SaveSubGroupResult.
    AddSample(5, "012", 105, {hemogram}, "2026-03-01 00:00:00");
    for (int g : {lyAbs, lyPct}) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU) VALUES (5, "
                   "'012', %d, %d, '')",
                   hemogram, g);
        Run(sql);
    }
    driver.SaveSubGroupResult(5, "012", "LY%", "30.5");
    // An unknown name changes neither row and, unlike an unknown test code in SaveResult, logs
    // nothing.
    driver.SaveSubGroupResult(5, "012", "YOK", "1");
    EXPECT_EQ(Values("SELECT BULGU FROM LAB_ORNEKLERI_ALTGRUP ORDER BY ALT_GRUP_ID"), (Strings{"", "30.5"}));
    EXPECT_TRUE(FileLines(kLog).empty());
}

TEST_F(Writers, TheSampleANumberNamesByEachSchemeAndTheApprovalGuards) {
    AddSample(10, "012", 5001, {glukoz});
    AddSample(11, "034", 5002, {glukoz});
    Run("INSERT INTO LAB_ORNEKLERI_BARKOD (BARKOD_NO, ORNEK_ID, BIRIM_KOD) VALUES (7001, 11, '034')");
    // where a 12-digit number would wrap to as an int
    AddSample(12, "012", -1097262572, {glukoz});
    struct Case {
        const char* number;
        int byBarcode;  // ORNEK_ID found, 0 for none
        int byId;
    };
    // The long number checks for wrapping: 123456789012 less 28 times 2^32 is 3197704724, which as
    // a signed 32-bit int is -1097262572, the number of sample 12. A lookup that wrapped would
    // find that sample instead of none.
    const Case cases[] = {
        {"7001", 11, 0},          // only a barcode
        {"5001", 10, 10},         // no barcode: the sample number
        {"  5001 x", 10, 10},     // leading blanks and digits
        {"123456789012", 0, 0},   // beyond an int: no sample
        {"'", 0, 0}, {"%", 0, 0}, {"[5001", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The start values are neither a result nor "not found", so a failed lookup has to set the
        // identifier to 0 itself. For "7001" the second call must also clear the 11 left by the
        // first.
        int id = -1;
        CString unit = "x";
        EXPECT_EQ(driver.FindSampleByBarcode(c.number, id, unit), c.byBarcode != 0);
        EXPECT_EQ(id, c.byBarcode);
        EXPECT_EQ(driver.FindSampleById(c.number, id, unit), c.byId != 0);
        EXPECT_EQ(id, c.byId);
        if (c.byId) EXPECT_STREQ(unit, "012");
    }
    // Sample 10 is approved only in its own row and sample 11 only in its item, so each guard is
    // seen to look at one place and to ignore the other.
    Run("UPDATE LAB_ORNEKLERI SET ONAY_TARIH = GETDATE() WHERE ORNEK_ID = 10");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = GETDATE() WHERE ORNEK_ID = 11");
    EXPECT_TRUE(driver.SampleApproved(10, "012"));
    EXPECT_FALSE(driver.AnyItemApproved(10, "012"));
    EXPECT_FALSE(driver.SampleApproved(11, "034"));
    EXPECT_TRUE(driver.AnyItemApproved(11, "034"));
    // A unit with a quote or a bracket matches no row: the answer is FALSE and no statement fails.
    EXPECT_FALSE(driver.SampleApproved(10, "0'1"));
    EXPECT_FALSE(driver.AnyItemApproved(11, "[34"));
    EXPECT_TRUE(host.Unexpected().empty());
}

TEST_F(Writers, TheRecountAndTheSummaryOverEveryItemOfTheSample) {
    AddSample(20, "012", 201, {glukoz, ure, kreatinin, hemogram});
    AddSample(21, "012", 202, {glukoz});
    // Of the four items one is blank, one NULL and two hold text, so the recount must give 2.
    Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = '  ' WHERE ORNEK_ID = 20 AND HIZMET_ID = " + SqlInt(glukoz));
    Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = NULL WHERE ORNEK_ID = 20 AND HIZMET_ID = " + SqlInt(ure));
    Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = ' 5 ' WHERE ORNEK_ID = 20 AND HIZMET_ID = " + SqlInt(kreatinin));
    Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = 'x' WHERE ORNEK_ID = 20 AND HIZMET_ID = " + SqlInt(hemogram));
    // A foreign identifier shows whether the recount writes this column: it stays 77 by default
    // and becomes the driver's own only when the third argument is TRUE.
    Run("UPDATE LAB_ORNEKLERI SET CIHAZ_ID = 77");
    ASSERT_TRUE(driver.RecountSample(20, "012"));
    EXPECT_EQ(Counted(20, "012"), 2);
    EXPECT_EQ(Int("SELECT CIHAZ_ID FROM LAB_ORNEKLERI WHERE ORNEK_ID = 20"), 77);
    ASSERT_TRUE(driver.RecountSample(20, "012", TRUE));
    EXPECT_EQ(Int("SELECT CIHAZ_ID FROM LAB_ORNEKLERI WHERE ORNEK_ID = 20"), analyser);

    const auto pieces = [](int sample) {
        CString sql;
        sql.Format("SELECT CAST(LEN(ISNULL(BULGU, '')) AS VARCHAR) + '/' + CAST(LEN(ISNULL(BULGU2, '')) AS VARCHAR) "
                   "+ '/' + CAST(LEN(ISNULL(BULGU3, '')) AS VARCHAR) FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d "
                   "ORDER BY ORNEKITEMID",
                   sample);
        return Values(sql);
    };
    CString summary = "#WBC:" + CString('7', 251);  // 256 characters
    ASSERT_TRUE(driver.SaveSampleSummary(20, "012", summary));
    EXPECT_EQ(pieces(20), (Strings{"255/1/0", "255/1/0", "255/1/0", "255/1/0"}));
    // The summary brings the count from 2 to 1, although all four items now hold its text.
    EXPECT_EQ(Counted(20, "012"), 1);
    EXPECT_EQ(Summaries(20, "012")[0], summary);
    // a shorter summary leaves no old tail behind
    ASSERT_TRUE(driver.SaveSampleSummary(20, "012", summary.Left(255)));
    EXPECT_EQ(pieces(20), (Strings{"255/0/0", "255/0/0", "255/0/0", "255/0/0"}));
    EXPECT_EQ(pieces(21), (Strings{"0/0/0"}));
    // three pieces from 511; the own items only, with their result time
    Run("UPDATE LAB_ORNEKLERI_ITEM SET CIHAZ_ID = " + SqlInt(analyser) + " WHERE ORNEK_ID = 20 AND HIZMET_ID IN (" +
        SqlInt(glukoz) + ", " + SqlInt(hemogram) + ")");
    // 511 characters split into 255, 255 and 1. The last argument limits the write to the two
    // items given this analyser above; the others keep their 255 characters, and their NULL result
    // time shows that the earlier calls set none.
    ASSERT_TRUE(driver.SaveSampleSummary(20, "012", CString('1', 511), kSummaryThreePieces, TRUE));
    EXPECT_EQ(pieces(20), (Strings{"255/255/1", "255/0/0", "255/0/0", "255/255/1"}));
    EXPECT_EQ(Values("SELECT SONUC_TARIH FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 20 ORDER BY ORNEKITEMID"),
              (Strings{kStored, "<NULL>", "<NULL>", kStored}));
    EXPECT_TRUE(host.Unexpected().empty());
}

TEST_F(Writers, TheSettingsAndTheTestCodesSplitAtTheFirstHash) {
    const int t3 = AddTest("T3", "ÜÇ"), t4 = AddTest("T4", "DÖRT"), t5 = AddTest("T5", "BEŞ"),
              t6 = AddTest("T6", "  ALTI ");
    Run("UPDATE CIHAZ_TETKIK SET CIHAZ_KOD = 'GLU#G2' WHERE HIZMET_ID = " + SqlInt(glukoz));
    Run("UPDATE CIHAZ_TETKIK SET CIHAZ_KOD = ' URE ' WHERE HIZMET_ID = " + SqlInt(ure));
    // An empty or blank code gives no entry in TestCodes, while "#" gives one whose two parts are
    // both empty. In " A # B # C" only the first hash splits, and each part is trimmed.
    AddAnalyserTest(analyser, t3, "");
    AddAnalyserTest(analyser, t4, "#");
    AddAnalyserTest(analyser, t5, "   ");
    AddAnalyserTest(analyser, t6, " A # B # C");
    CString sql;
    sql.Format("UPDATE CIHAZLAR SET COM_PORT = 'COM9', COM_FLOW_CONTROL = 7, COM_BAUD = 4800, COM_DATALENGTH = 7, "
               "COM_PARITY = 3, COM_STOPBIT = 2, ONLINE_CIHAZ_PORT = '5000', CHECK_DIGIT_ENABLE = 'H', "
               "TURKCEYICEVIR = 'E' WHERE CIHAZ_ID = %d",
               analyser);
    Run(sql);
    // SetUp has already initialised this driver, so the list must be rebuilt and not added to: the
    // old GLU and URE entries may not appear twice.
    driver.Initialize();
    Strings codes;
    for (POSITION pos = driver.TestCodes.GetHeadPosition(); pos;) {
        const CCihazKod* k = driver.TestCodes.GetNext(pos);
        codes.push_back("[" + k->CIHAZ_KOD + "][" + k->m_strIkinciKod + "][" + k->ADI + "]");
    }
    EXPECT_EQ(codes, (Strings{"[GLU][G2][GLUKOZ]", "[URE][][ÜRE]", "[][][DÖRT]", "[A][B # C][ALTI]"}));
    EXPECT_EQ(driver.FindTestCode("GLU")->HIZMET_ID, glukoz);
    // The part after the hash is kept in m_strIkinciKod, but FindTestCode does not search it.
    EXPECT_EQ(driver.FindTestCode("G2"), nullptr);
    EXPECT_EQ(driver.FindTestCode(""), nullptr);  // the "#" row names no code
    // COM9 and flow control 7 come back as -1 and 0, whereas the speed, data bits, parity and stop
    // bits below arrive as they were stored.
    EXPECT_EQ(driver.m_nPortIndex, -1);
    EXPECT_EQ(driver.m_nFlowControl, 0);
    EXPECT_EQ(driver.m_nBaudRate, 4800);
    EXPECT_EQ(driver.m_nDataBits, 7);
    EXPECT_EQ(driver.m_nParity, 3);
    EXPECT_EQ(driver.m_nStopBits, 2);
    EXPECT_STREQ(driver.m_strTcpPort, "5000");
    EXPECT_STREQ(driver.CHECK_DIGIT_ENABLE, "H");
    EXPECT_STREQ(driver.TURKCEYICEVIR, "E");
    // the file of the earlier start is closed, not forgotten
    EXPECT_EQ(driver.LogFile, -1);

    // an analyser without its row: the text in its place, Start refused
    CTestDriver gone;
    gone.CIHAZ_ID = 999;
    gone.Initialize();
    EXPECT_STREQ(gone.m_strConnection, "Bağlantı Parametresi Yok");
    EXPECT_FALSE(gone.Connect(0));
    // One box for both calls: the text Initialize left in m_strConnection is shown once, when the
    // connection is refused.
    EXPECT_EQ(host.BoxTexts(), (Strings{"Bağlantı Parametresi Yok"}));
}
