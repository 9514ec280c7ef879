// The Beckman Coulter chemistry driver in a console against a scripted
// analyser on a pseudo-terminal in lock step: ENQ, records (each answered
// ACK, ETX, ACK, ...), EOT; orders announced with EOT SOH and taken one per
// ACK or ETX, byte for byte with their check digits recomputed.
#include "AnalyserSite.h"
#include "data/InstallSettings.h"
#include "lab/analysers/OnlineBeckmanCoulter.h"

using namespace analyser_site;

namespace {
const char kBcLine[] = "<BECKMAN><09/03/2026 10:15:30><E>";
const std::string kBcEnq = "\x05", kBcAck = "\x06", kBcEtx = "\x03", kBcEot = "\x04", kBcSoh = "\x01",
                  kBcNak = "\x15";

// A record of the analyser: type and function, then fields 4 on by number; any check digits.
std::string BcRecord(const char* type, const char* function, std::initializer_list<std::pair<int, std::string>> fields) {
    std::vector<std::string> f = {" 0", type, function};
    for (const auto& p : fields) {
        if ((int)f.size() < p.first) f.resize(p.first);
        f[p.first - 1] = p.second;
    }
    std::string r = "[";
    for (size_t i = 0; i < f.size(); ++i) r += (i ? "," : "") + f[i];
    return r + "]7F\r\n";
}
std::string BcHeader(const std::string& sample) { return BcRecord("802", "01", {{4, "09032026"}, {5, "1015"}, {8, "12"}, {9, "3"}, {13, sample}}); }
std::string BcStatus11(const std::string& code, const std::string& status, const std::string& value) {
    return BcRecord("802", "11", {{11, code}, {12, status}, {13, value}});
}
std::string BcResult03(const std::string& code, const std::string& value) { return BcRecord("802", "03", {{11, code}, {16, value}}); }

std::string BcPad(const std::string& s, size_t w) { return s.size() >= w ? s.substr(0, w) : s + std::string(w - s.size(), ' '); }
// The order record of the field table, and its frame.
std::string BcOrder(const std::string& tube, const std::string& sample, const std::string& soyadi, const std::string& adi,
                    int hastaId, const std::string& doctor, const std::string& service, const std::string& age,
                    const std::string& birth, const std::string& sex, const std::vector<std::string>& codes) {
    std::string r = "[ 0,801,01,   0, 0,0,RO," + tube + "," + BcPad(sample, 15) + "," + std::string(20, ' ') + "," +
                    std::string(12, ' ') + "," + std::string(25, ' ') + "," + BcPad(soyadi, 18) + "," + BcPad(adi, 15) +
                    ", ," + BcPad(std::to_string(hastaId), 15) + "," + BcPad(doctor, 18) + "," + std::string(8, ' ') +
                    "," + std::string(4, ' ') + "," + BcPad(service, 20) + "," + std::string(3 - age.size(), ' ') + age +
                    ",5," + birth + "," + sex;
    for (int w : {45, 7, 4, 4, 2, 6}) r += "," + std::string(w, ' ');
    char count[4];
    std::snprintf(count, sizeof count, "%03d", (int)codes.size());
    r += std::string(",") + count;
    for (const std::string& c : codes) r += "," + BcPad(c, 4) + ",0";
    return r + "]";
}
std::string BcFrame(const std::string& record, bool digits = true) {
    unsigned sum = 0;
    for (unsigned char c : record) sum += c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", (256 - sum % 256) % 256);
    return record + (digits ? hex : "") + "\r\n";
}

class BeckmanCoulter : public AnalyserSite {
protected:
    void SetUp() override {
        AnalyserSite::SetUp();
        if (HasFatalFailure()) return;
        analyser = AddSerialAnalyser("BECKMAN", 1000);
        glu = Test("T1", "GLİKOZ", "GLU");
        alb = Test("T2", "ALBÜMİN", "ALB");
        limiting = Test("T3", "TRİGLİSERİT", "TRIG");
        derived = Test("T4", "LDL", "LDL");
        off = Test("T5", "KAPALI", "OFF", "H");
        unmapped = AddTest("T6", "KODSUZ");
        CInstallSettings::Set("BeckmanDerivedTestId", std::to_string(derived).c_str());
        CInstallSettings::Set("BeckmanLimitingTestId", std::to_string(limiting).c_str());
        AddSample(812, "012", 1, {glu, alb, limiting, derived});
        AddSample(813, "012", 2, {glu, alb});
        Run("SET IDENTITY_INSERT LAB_TUPLERI ON INSERT INTO LAB_TUPLERI (TUP_ID, ADI, BECKMAN_TIP) VALUES (5, "
            "'BİYOKİMYA', 'PLAZMA') SET IDENTITY_INSERT LAB_TUPLERI OFF");
        Run("INSERT INTO PERSONEL (PERSONEL_ID, BIRIM_KOD, ADI, SOYADI) VALUES (77, '012', 'ŞÜKRÜ', 'GÜNEŞ,[X]')");
        Run("UPDATE LAB_ORNEKLERI SET TESLIM_TARIH = '2026-03-09 08:00:00', TUP_ID = 5, ISTEYEN_DOKTOR_ID = 77, "
            "ISTEYEN_SERVIS_ID = 20");
    }
    int Test(const char* code, const char* name, const char* beckman, const char* send = "E") {
        const int id = AddTest(code, name);
        CString sql;
        sql.Format("UPDATE SERVIS_HIZMET SET BECKMAN_KOD = %s, BECKMAN_GONDER = %s WHERE HIZMET_ID = %d",
                   SqlText(beckman).GetString(), SqlText(send).GetString(), id);
        Run(sql);
        return id;
    }
    void StartConsole() {
        console = OpenConsole();
        ASSERT_NE(console, nullptr);
        Start(*console, 0);
    }
    // The next element from the host: a control byte, or a record up to its CR LF.
    std::string Next() {
        std::string e;
        if (!TestHost::PumpUntil([&] { return TakeElement(e); }, 60000)) return "<none>";
        return e;
    }
    std::string Answer(const std::string& bytes) {
        pty.Send(bytes);
        return Next();
    }
    // ENQ, the records, EOT: the answers, each record's and the EOT's.
    std::vector<std::string> Transmission(const std::vector<std::string>& records) {
        std::vector<std::string> got = {Answer(kBcEnq)};
        for (const std::string& r : records) got.push_back(Answer(r));
        got.push_back(Answer(kBcEot));
        if (got.back() == kBcEot) got.back() += Next();
        return got;
    }
    bool Quiet() {
        TestHost::Pump();
        std::string e;
        return !TakeElement(e);
    }
    int Logged(const std::string& text) {
        const Strings lines = Messages(*console);
        return (int)std::count(lines.begin(), lines.end(), CString(kBcLine) + CString(text));
    }
    static CString Item(int ornekId, int test) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') + '/' + CAST(ISNULL(ISLEME_SAYISI, 0) AS VARCHAR(5)) FROM "
                   "LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d AND HIZMET_ID = %d",
                   ornekId, test);
        const Strings v = Values(sql);
        return v.empty() ? CString("<none>") : v[0];
    }
    static CString SampleRow(int ornekId) {
        CString sql;
        sql.Format("SELECT ISNULL(LOG_ACKLM, '') + '/' + CAST(ISNULL(SONUCLANAN_SAYISI, 0) AS VARCHAR(5)) + '/' + "
                   "ISNULL(CONVERT(VARCHAR(30), ISLEME_ALINMA_TARIHI, 120), '') + '/' + CAST(ISNULL(CIHAZ_ID, 0) AS "
                   "VARCHAR(5)) FROM LAB_ORNEKLERI WHERE ORNEK_ID = %d",
                   ornekId);
        return Values(sql)[0];
    }
    CLabOnlineCihazlari* console = nullptr;
    int analyser = 0, glu = 0, alb = 0, limiting = 0, derived = 0, off = 0, unmapped = 0;

private:
    bool TakeElement(std::string& e) {
        while (pty.MasterHasInput(0)) inbox += pty.Receive(1, 1000);
        if (inbox.empty()) return false;
        size_t n = 1;
        if (inbox[0] == '[') {
            const size_t end = inbox.find("\r\n");
            if (end == std::string::npos) return false;
            n = end + 2;
        }
        e = inbox.substr(0, n);
        inbox.erase(0, n);
        return true;
    }
    std::string inbox;
};
}  // namespace

// Results of the last header's sample: ACK, ETX, ACK, ... for the records;
// a status other than "OK" and an unknown code store nothing; 802/11 cut
// two digits after the point, 802/03 as sent; the limiting test at 400
// empties the derived one, at 399 it does not; the header's numbers.
TEST_F(BeckmanCoulter, ResultsAreStoredForTheHeadersSample) {
    StartConsole();
    EXPECT_EQ(Transmission({BcHeader("812012"), BcStatus11("GLU", "OK", "1.23456"), BcResult03("ALB", " 4.5 #"),
                            BcStatus11("ALB", "NO", "9"), BcResult03("XXX", "7"), BcResult03("LDL", "120"),
                            BcResult03("TRIG", "400")}),
              (std::vector<std::string>{kBcAck, kBcAck, kBcEtx, kBcAck, kBcEtx, kBcAck, kBcEtx, kBcAck, kBcAck}));
    EXPECT_EQ(Item(812, glu), "1.23/1");
    EXPECT_EQ(Item(812, alb), "4.5/1");
    EXPECT_EQ(Item(812, limiting), "400/1");
    EXPECT_EQ(Item(812, derived), "/1");
    EXPECT_EQ(SampleRow(812), "  12 3/3//0");
    EXPECT_EQ(Logged("Cihazın XXX kodlu hizmet karşılığı bulunamadı"), 1);
    EXPECT_EQ(Item(813, glu), "/0");

    Transmission({BcHeader("812012"), BcResult03("LDL", "121"), BcResult03("TRIG", "399")});
    EXPECT_EQ(Item(812, derived), "121/2");
    // an unknown sample; a record split over two reads; a lone ENQ while a cycle runs
    Transmission({BcHeader("99012"), BcResult03("GLU", "5")});
    EXPECT_EQ(Logged("99012 nolu tüp bulunamadı "), 1);
    EXPECT_EQ(Answer(kBcEnq), kBcAck);
    const std::string header = BcHeader("813012");
    pty.Send(header.substr(0, 20));
    EXPECT_TRUE(Quiet());
    // the last block sent was the EOT's ACK
    EXPECT_EQ(Answer(header.substr(20)), kBcEtx);
    console->DriverOfRow(0)->Busy = 1;
    EXPECT_EQ(Answer(kBcEnq), kBcAck);
    console->DriverOfRow(0)->Busy = 0;
    EXPECT_EQ(Answer(header), kBcAck);
    EXPECT_EQ(Answer(BcResult03("GLU", "6")), kBcEtx);
    // a NAK storm: the last block once for each, nothing else
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Answer(kBcNak), kBcEtx) << i;
    EXPECT_EQ(Answer(kBcEot), kBcAck);
    EXPECT_EQ(Item(813, glu), "6/1");
    EXPECT_EQ(Item(812, glu), "1.23/1");
    EXPECT_TRUE(Quiet());
}

// A query of four samples: EOT SOH after its EOT, then one order record per
// ACK or ETX, EOT once none is left, and the ordered samples marked; the
// refusals logged; check digits off and names without Turkish letters.
TEST_F(BeckmanCoulter, AQueryIsAnsweredWithOrders) {
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ISLEME_SAYISI = 1, RERUN = 'R' WHERE ORNEK_ID = 813 AND HIZMET_ID = " +
        CString(std::to_string(alb)));
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ISLEME_SAYISI = 1 WHERE ORNEK_ID = 813 AND HIZMET_ID = " +
        CString(std::to_string(glu)));
    AddSample(814, "012", 3, {glu});
    Run("UPDATE LAB_ORNEKLERI SET TESLIM_TARIH = '1900-01-01 00:00:00' WHERE ORNEK_ID = 814");
    AddSample(815, "012", 4, {off, unmapped});
    Run("UPDATE LAB_ORNEKLERI SET TESLIM_TARIH = '2026-03-09 08:00:00' WHERE ORNEK_ID = 815");
    StartConsole();
    const std::vector<std::string> answers = Transmission(
        {BcRecord("801", "06", {{4, "812012"}, {5, ""}, {6, "813012"}, {7, "814012"}, {8, "815012"}, {9, "012"}})});
    EXPECT_EQ(answers.back(), kBcEot + kBcSoh);
    const std::string first = BcOrder("PL", "812012", "ÇELİK", "AYŞE", 1012, "ŞÜKRÜ GÜNEŞ  X ",
                                      "MERKEZ SAĞLIK OCAĞI-", " 46", "17051980", "F", {"GLU", "ALB", "TRIG"});
    EXPECT_EQ(Answer(kBcAck), BcFrame(first));
    EXPECT_EQ(SampleRow(812), "/0//0");
    EXPECT_EQ(Answer(kBcEtx), BcFrame(BcOrder("PL", "813012", "ÇELİK", "AYŞE", 1012, "ŞÜKRÜ GÜNEŞ  X ",
                                              "MERKEZ SAĞLIK OCAĞI-", " 46", "17051980", "F", {"ALB"})));
    EXPECT_EQ(Answer(kBcAck), kBcEot);
    const CString marked = "/0/2026-03-09 10:15:30/" + CString(std::to_string(analyser));
    EXPECT_EQ(SampleRow(812), marked);
    EXPECT_EQ(SampleRow(813), marked);
    EXPECT_EQ(SampleRow(814), "/0//0");
    EXPECT_EQ(Logged("İstenen Örnek Labaratuar tarafından teslim alınmamış"), 1);
    EXPECT_EQ(Logged("AYŞE ÇELİK isimli hastada KAPALI tetkikini cihaz çalışmıyor"), 1);
    EXPECT_EQ(Logged(std::to_string(unmapped) + " kodlu tanımsız hizmet bulundu"), 1);
    EXPECT_EQ(Logged("815012 Nolu Tüpün Testlerine Ulaşılamadı"), 1);
    EXPECT_EQ(Logged("0012 Nolu Tüpün Testlerine Ulaşılamadı"), 1);
    EXPECT_EQ(Answer(kBcEot + kBcSoh), kBcAck);

    // statuses 1 to 7; 2 asks again for the sample; without check digits, in ASCII
    Run("UPDATE CIHAZLAR SET CHECK_DIGIT_ENABLE = 'H', TURKCEYICEVIR = 'E'");
    Start(*console, 0);
    std::vector<std::string> statuses;
    for (int s = 0; s <= 8; ++s) statuses.push_back(BcRecord("801", "02", {{4, std::to_string(s)}, {8, "812012"}}));
    EXPECT_EQ(Transmission(statuses).back(), kBcEot + kBcSoh);
    const char* const texts[] = {"mesajında problem var.", "için cihaz mesgul", "enaz bir tane testi configire edilmemiş",
                                 "en azbir tane testi NON ORTAC edilmemiş",
                                 "message contain chemistries with differnt dilkution factors",
                                 "CONTROL NOT CONFIGURED", "CALIBRATOR RACK ONLY"};
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(Logged(std::string("812012 nolu tüp") + (s == 1 ? " " : "ün ") + texts[s]), 1) << s;
    EXPECT_EQ(Answer(kBcAck), BcFrame(BcOrder("PL", "812012", "CELIK", "AYSE", 1012, "SUKRU GUNES  X ",
                                              "MERKEZ SAGLIK OCAGI-", " 46", "17051980", "F", {"GLU", "ALB", "TRIG"}),
                                      false));
    EXPECT_EQ(Answer(kBcAck), kBcEot);
    EXPECT_TRUE(Quiet());
}

// Bad input: text with no byte the link acts on, a stray STX and SOH, EOT
// with something behind it, a record of 5,000 characters that waits until
// an ENQ clears it, a field of 300 characters, 150 results.
TEST_F(BeckmanCoulter, BadInputStoresNothingWrong) {
    StartConsole();
    pty.Send("garbage");
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(Answer("\x02" "x" + BcHeader("812012")), kBcAck);
    EXPECT_EQ(Answer("\x01" + BcResult03("GLU", "5")), kBcEtx);
    EXPECT_EQ(Answer(kBcEot + "z"), kBcAck);
    EXPECT_EQ(Item(812, glu), "5/1");
    ASSERT_TRUE(SendLong(pty, "[" + std::string(4999, 'x')));
    // it waits for its CR LF, unanswered
    ASSERT_TRUE(Settled([&] { return console->DriverOfRow(0)->ReceiveBuffer.GetLength() == 5000; }));
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(Answer(kBcEnq), kBcAck);
    Transmission({BcHeader(std::string(300, '8') + "012"), BcResult03("GLU", "6")});
    std::vector<std::string> many = {BcHeader("813012")};
    for (int i = 0; i < 150; ++i) many.push_back(BcResult03(i % 2 ? "GLU" : "ALB", std::to_string(i)));
    EXPECT_EQ(Transmission(many).back(), kBcAck);
    EXPECT_EQ(Item(813, glu), "99/50");
    EXPECT_EQ(Item(813, alb), "98/50");
    EXPECT_EQ(Logged("813012 nolu tüpün 100'den fazla sonucu geldi, fazlası alınmadı"), 50);
    EXPECT_EQ(Item(812, glu), "5/1");
    EXPECT_TRUE(Quiet());
}
