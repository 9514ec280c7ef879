// The Medonic (1011) and the Swelab (1008) blood counts on a pseudo-terminal:
// scripted messages written from their markup, a patient's sub-parameters
// and summary, control measurements, the identifier's cleaning, several
// messages in one write, a stray end marker and an empty message.
#include "AnalyserSite.h"

using namespace analyser_site;

namespace {
struct MarkerValue {
    const char* medonic;
    const char* swelab;
    const char* value;
};
const MarkerValue kMarkerValues[] = {
    {"RBC", "RBC", "4.51"}, {"MCV", "MCV", "89.1"},  {"HCT", "HCT", "40.2"}, {"PLT", "PLT", "250"},
    {"MPV", "MPV", "9.1"},  {"WBC", "WBC", "7.5"},   {"HGB", "HGB", "13.5"}, {"MCH", "MCH", "29.9"},
    {"MCHC", "MCHC", "33.6"}, {"LA", "LYMF", "2.3"}, {"MA", "MID", "0.4"},   {"LR", "LPR", "30.2"},
    {"MR", "MPR", "6.1"},   {"RDWR", "RDWR", "13.1"}, {"PDW", "PDW", "16.1"}, {"PCT", "PCT", "0.23"},
};
const char kMarkerSummary[] = "RDW%:13.1#WBC:7.5#LY%:30.2#MO%:6.1#LY#:2.3#MO#:0.4#RBC:4.51#HGB:13.5#HCT:40.2"
                              "#MCV:89.1#MCV:89.1#MCH:29.9#MCHC:33.6#RDW:13.1#PLT:250#MPV:9.1#PCT:0.23#PDW:16.1";

struct Kind {
    int type;
    const char* name;
    bool medonic;
};
const Kind kMedonicKind{1011, "MEDONIC", true};
const Kind kSwelabKind{1008, "SWELAB", false};

// A message as the analyser writes it; the Swelab's values keep a blank before "O-".
std::string MarkerMessage(const Kind& k, const std::string& id) {
    std::string m;
    if (k.medonic) {
        m = "<sample><p><n>ID</n><v>" + id + "</v></p>\r\n";
        for (const MarkerValue& v : kMarkerValues)
            m += std::string("<p><n>") + v.medonic + "</n><v>" + v.value + "</v></p>\r\n";
        return m + "</sample>\r\n";
    }
    m = "+++++\r\nID=" + id + "\r\n";
    for (const MarkerValue& v : kMarkerValues) m += std::string(v.swelab) + "=" + v.value + " O-\r\n";
    return m + "#####\r\n";
}

class MarkerBloodCount : public AnalyserSite {
protected:
    void SetUp() override {
        AnalyserSite::SetUp();
        if (HasFatalFailure()) return;
        for (const char* name : {"LY%", "LY#", "RDW", "WBC"}) subGroups.push_back(AddSubGroup(hemogram, name, 1));
        AddSample(1, "012", 12345, {hemogram});
        AddSample(2, "012", 12346, {hemogram});
        AddSample(3, "012", 12347, {hemogram}, "2026-03-01 00:00:00");
        for (int ornek : {1, 2, 3})
            for (int g : subGroups) {
                CString sql;
                sql.Format("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU) "
                           "VALUES (%d, '012', %d, %d, '')",
                           ornek, hemogram, g);
                Run(sql);
            }
    }
    // The sub-parameters of a sample in the order LY%, LY#, RDW, WBC.
    static Strings SubResults(int ornekId) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') FROM LAB_ORNEKLERI_ALTGRUP WHERE ORNEK_ID = %d ORDER BY ALT_GRUP_ID",
                   ornekId);
        return Values(sql);
    }
    static Strings Controls() {
        return Values("SELECT H.ADI + '=' + K.BULGU + ' ' + K.LOTNO + '/' + K.SEVIYE FROM "
                      "LAB_CIHAZ_KALITE_KONTROL K JOIN LAB_HASHIZ_ALTGRUP H ON H.ALT_GRUP_ID = K.ALT_GRUP_ID "
                      "ORDER BY K.ID");
    }
    static int Lines(CLabOnlineCihazlari& c, const CString& text) {
        int n = 0;
        for (const CString& m : Messages(c)) n += m.Find(text) >= 0;
        return n;
    }
    void Exercise(const Kind& k);
    std::vector<int> subGroups;
};

void MarkerBloodCount::Exercise(const Kind& k) {
    const int cihaz = AddSerialAnalyser(k.name, k.type);
    CString sql;
    sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET CIHAZ_ID = %d", cihaz);
    Run(sql);
    CLabOnlineCihazlari* c = OpenConsole();
    ASSERT_NE(c, nullptr);
    Start(*c, 0);
    ASSERT_EQ(Column(*c, 2), (Strings{"<On>"}));
    const char* done = "<R>12345 Örnek Gönderildi";

    // a patient; the Medonic's identifier is cleaned, the Swelab's trimmed
    pty.Send(MarkerMessage(k, k.medonic ? "12-34_5+" : " 12345 "));
    ASSERT_TRUE(Settled([&] { return Lines(*c, done) == 1; }));
    EXPECT_EQ(Summaries(1, "012"), (Strings{kMarkerSummary}));
    EXPECT_EQ(Counted(1, "012"), 1);
    EXPECT_EQ(Values("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = 1 AND SONUC_TARIH IS NOT NULL"),
              (Strings{"1"}));
    // the sub-parameters untrimmed; the Swelab stores no RDW
    const Strings subResults = k.medonic ? Strings{"30.2", "2.3", "13.1", "7.5"} : Strings{"30.2 ", "2.3 ", "", "7.5 "};
    EXPECT_EQ(SubResults(1), subResults);
    EXPECT_EQ(Lines(*c, "<E>Test"), k.medonic ? 0 : 1);

    // a control: one row per parameter with a sub-parameter, batch and level its identifier
    pty.Send(MarkerMessage(k, k.medonic ? "KONTROL-1" : "KONTROL1"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "KONTROL1") >= 1 && Controls().size() >= 3; }));
    TestHost::Pump();
    const char* ly = k.medonic ? "LY%=30.2 KONTROL1/KONTROL1" : "LY%=30.2  KONTROL1/KONTROL1";
    const char* lyAbs = k.medonic ? "LY#=2.3 KONTROL1/KONTROL1" : "LY#=2.3  KONTROL1/KONTROL1";
    const char* wbc = k.medonic ? "WBC=7.5 KONTROL1/KONTROL1" : "WBC=7.5  KONTROL1/KONTROL1";
    Strings controls{wbc, lyAbs, ly};
    if (k.medonic) controls.push_back("RDW=13.1 KONTROL1/KONTROL1");
    EXPECT_EQ(Controls(), controls);
    EXPECT_EQ(Lines(*c, "<Kontrol>KONTROL1 Kontrol Kaydedildi"), k.medonic ? 1 : 0);

    // a stray end marker, an empty message, then two messages in one write:
    // each parsed once, the approved one refused
    const std::string end = k.medonic ? "</sample>\r\n" : "#####\r\n";
    const std::string empty = k.medonic ? "<sample></sample>\r\n" : "+++++#####\r\n";
    pty.Send(end + empty + MarkerMessage(k, "12346") + MarkerMessage(k, "12347") + MarkerMessage(k, "99999"));
    ASSERT_TRUE(Settled([&] { return Lines(*c, "99999 Nolu Tüp Numarası Hatalı") == 1; }));
    TestHost::Pump();
    EXPECT_EQ(Lines(*c, "12346 Örnek Gönderildi"), 1);
    EXPECT_EQ(Summaries(2, "012"), (Strings{kMarkerSummary}));
    EXPECT_EQ(Lines(*c, "<Hata>Sonuç Onaylanmış.Kaydedilemez"), 1);
    EXPECT_EQ(Summaries(3, "012"), (Strings{""}));
    EXPECT_EQ(SubResults(3), (Strings{"", "", "", ""}));
    EXPECT_FALSE(pty.MasterHasInput(0));
    EXPECT_TRUE(host.Unexpected().empty());
}
}  // namespace

TEST_F(MarkerBloodCount, TheMedonic) { Exercise(kMedonicKind); }
TEST_F(MarkerBloodCount, TheSwelab) { Exercise(kSwelabKind); }
