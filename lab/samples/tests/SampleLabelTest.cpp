// The sample labels: MexorDLL's profile names COM1, which the workstation's
// devices map to a pseudo-terminal, and the printer's side reads the bytes of
// the tube label in either language, the visit label and the tracking list's
// reprint.
#include "SamplesSite.h"

using namespace samples_site;

namespace {
const char kEpl2Start[] = "N\nq474\nQ196,24\nJF\nD12\nS2\nOD\n";

class SampleLabel : public SamplesSite {
protected:
    void SetUp() override {
        SamplesSite::SetUp();
        if (HasFatalFailure()) return;
        AttachLabelPrinter();
    }
    // The screen with the patient's row chosen, his tubes taken; the user's acts.
    void OnTakenTubes(const std::function<void(CLabHastaOrn&)>& act) {
        host.OnModal<CLabHastaOrn>([&](CLabHastaOrn& d) {
            ASSERT_EQ(d.m_lstHasta.GetItemCount(), 1);
            SelectOnly(d.m_lstHasta, {0});
            TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
            act(d);
            TestHost::Press(d, IDC_LHO_KAPAT);
        });
        CLabHastaOrn screen;
        screen.DoModal();
    }
    static std::string Epl2Tube(const std::string& number, const std::string& patient, const std::string& tail) {
        return std::string(kEpl2Start) + "B40,50,0,3,2,4,61,B,\"" + number + "\"\n" + "A40,22,0,3,1,1,N,\"" + patient +
               "\"\n" + "A40,152,0,2,1,1,N,\"" + tail + "\"\nP1,1\n";
    }
    static std::string DplTube(const std::string& number, const std::string& patient, const std::string& tail) {
        return "\x02" "c0000\r\n\x02" "f290\r\n\x02" "KW0246\r\n\x02" "KI70\r\n\x02" "V0\r\n\x02" "L\r\n\x02" "H15\r\n"
               "\x02" "PK\r\n\x02" "A2\r\n\x02" "D11\r\n"
               "121100000950012" + patient + "\r\n"
               "121100000800012" + tail + "\r\n"
               "1A0203500300015" + number + "\r\n"
               "122200000100012" + number + "\r\n"
               "^01\r\nQ0001\r\nE\r\n";
    }
    TestHost host;
};

// F5: one label per selected taken tube, in the profile's language (exactly
// "PPLA" for DPL), each field only text: DPL's patient line in ASCII letters,
// EPL2's in title case with quotes and backslashes escaped; every row is
// deselected after its label.
TEST_F(SampleLabel, TheTubeLabelsInEitherLanguage) {
    struct Case {
        const char* what;
        const char* language;
        const char* adi;
        const char* soyadi;
        std::string expected;  // of the first tube (sample number 1)
        std::string second;    // of the second, after it
    } cases[] = {
        {"EPL2, Turkish letters", "", "ŞEYMA", "ÇAĞLA",
         Epl2Tube("1", "Şeyma Çağla (1012)", "Biy - Merkez Sağlık Ocağı"),
         Epl2Tube("2", "Şeyma Çağla (1012)", "Hem - Merkez Sağlık Ocağı")},
        {"DPL, ASCII letters, the case kept", "PPLA", "ŞEYMA", "ÇAĞLA",
         DplTube("1", "SEYMA CAGLA (1012)", "Biy-Merkez Sağlık Ocağı"),
         DplTube("2", "SEYMA CAGLA (1012)", "Hem-Merkez Sağlık Ocağı")},
        {"ppla is not PPLA", "ppla", "ŞEYMA", "ÇAĞLA",
         Epl2Tube("1", "Şeyma Çağla (1012)", "Biy - Merkez Sağlık Ocağı"),
         Epl2Tube("2", "Şeyma Çağla (1012)", "Hem - Merkez Sağlık Ocağı")},
        {"EPL2, a name that would end its field", "", "AY\"ŞE", "ÇE\\L\r<STX>İK",
         // title case has made the placeholder a plain text the port leaves as it is
         Epl2Tube("1", "Ay\\\"şe Çe\\\\l<stx>ik (1012)", "Biy - Merkez Sağlık Ocağı"),
         Epl2Tube("2", "Ay\\\"şe Çe\\\\l<stx>ik (1012)", "Hem - Merkez Sağlık Ocağı")},
        {"DPL, a name that would start commands", "PPLA", "AY\"ŞE", "ÇE\\L\r\x02<STX>İK",
         DplTube("1", "AY\"SE CE\\L\x8BSTX>IK (1012)", "Biy-Merkez Sağlık Ocağı"),
         DplTube("2", "AY\"SE CE\\L\x8BSTX>IK (1012)", "Hem-Merkez Sağlık Ocağı")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("DELETE FROM LAB_ORNEKLERI DELETE FROM LAB_ORNEKLERI_ITEM DELETE FROM LAB_ORNEKLERI_ALTGRUP "
            "DELETE FROM HASTA_FORM_ITEM DELETE FROM HASTA_FORM DELETE FROM HASTA");
        Run("DELETE FROM LAB_ORNEKLERI_ID");
        Raw("DELETE FROM sqlite_sequence WHERE name = 'LAB_ORNEKLERI_ID'");
        AddPatient(1012, c.adi, c.soyadi, "K");
        const int f = AddVisit(1012, "012", "2026-03-09 09:00:00");
        AddRequest(f, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
        AddRequest(f, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00");
        Profile("BARKODTIP", c.language);
        OnTakenTubes([&](CLabHastaOrn& d) {
            SelectOnly(d.m_lstTup, {0, 1});
            d.m_lstTup.SetFocus();
            TestHost::KeyPress(VK_F5);
            EXPECT_TRUE(SelectedRows(d.m_lstTup).empty());
            EXPECT_EQ(d.m_SerialPort.m_Settings.nFlowFlags, SERIAL_FLOW_XONXOFF);
            EXPECT_EQ(d.m_SerialPort.m_Settings.nBaudRate, 9600);
        });
        const std::string both = c.expected + c.second;
        EXPECT_EQ(pty.Receive(both.size()), both);
        EXPECT_FALSE(pty.MasterHasInput(100));
        EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
    }
}

// A tube not taken stops the run at it; a port that cannot be opened prints
// nothing.
TEST_F(SampleLabel, NoLabelForATubeNotTakenOrWithoutAPort) {
    AddPatient(1012, "AYŞE", "ÇELİK", "K");
    const int f = AddVisit(1012, "012", "2026-03-09 09:00:00");
    AddRequest(f, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    const int f2 = AddVisit(1012, "012", "2026-03-09 09:10:00");
    AddRequest(f2, "012", tests.ure, kBiyokimya, "2026-03-09 09:10:00");
    host.OnModal<CLabHastaOrn>([&](CLabHastaOrn& d) {
        SelectOnly(d.m_lstHasta, {0});
        SelectOnly(d.m_lstTup, {1});
        TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
        SelectOnly(d.m_lstTup, {0, 1});
        TestHost::Press(d, IDC_LHO_ETIKET);
        EXPECT_EQ(SelectedRows(d.m_lstTup), (std::vector<int>{0, 1}));
        TestHost::Press(d, IDC_LHO_KAPAT);
    });
    CLabHastaOrn screen;
    screen.DoModal();
    // the screen's port is the one the profile names when it opens
    Profile("PORTTIP", "COM2");  // no device is mapped to it
    host.OnModal<CLabHastaOrn>([&](CLabHastaOrn& d) {
        SelectOnly(d.m_lstHasta, {0});
        ASSERT_EQ(Tubes(d), (Strings{"SARI KAPAK|0"}));
        TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
        TestHost::Press(d, IDC_LHO_ETIKET);
        EXPECT_EQ(SelectedRows(d.m_lstTup), (std::vector<int>{0}));
        TestHost::Press(d, IDC_LHO_KAPAT);
    });
    CLabHastaOrn again;
    again.DoModal();
    ASSERT_GE(host.BoxTexts().size(), 2u);
    EXPECT_STREQ(host.BoxTexts()[0], "Örneğin Alındısını Yapmalısınız");
    EXPECT_STREQ(host.BoxTexts().back(), "port create edilemedi");
    EXPECT_FALSE(pty.MasterHasInput(100));
}

// The visit label of the selected (or first) tube's file: its examination's
// doctor, the patient, the unit's short name and the institution cut at 18
// characters, always EPL2.
TEST_F(SampleLabel, TheVisitLabel) {
    Run("INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (7, 'SGK')");
    Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (7, 'SOSYAL GÜVENLİK KURUMU ÇALIŞAN')");
    const int kurum = LastId("ANLASMALI_KURUM", "KURUM_ID");
    AddPatient(1012, "AYŞE", "ÇELİK", "K");
    const int f = AddVisit(1012, "012", "2026-03-09 09:00:00", kurum);
    AddRequest(f, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    const int bare = AddVisit(1012, "012", "2026-03-09 09:30:00", kurum);
    AddRequest(bare, "012", tests.ure, kBiyokimya, "2026-03-09 09:30:00");
    // the examination of the first visit, and a cancelled one of the second
    AddLine(f, admission_site::kMuayene, admission_site::kGenelServis, admission_site::kDoktor, 1);
    AddLine(bare, admission_site::kMuayene, admission_site::kGenelServis, admission_site::kDoktor, 2, "E");
    auto label = [&](const std::string& patient) {
        return std::string(kEpl2Start) + "A20,12,0,2,1,1,R,\"Dr.Ahmet Yılmaz\"\n"
               "A18,36,0,2,1,1,N,\"" + patient + "\"\n"
               "A18,62,0,2,1,1,N,\"Baba Adi:Mehmet-D.Tar:17.05.1980\"\n"
               "A16,90,0,2,1,1,N,\"Tc.No:12345678901-sc.No:445566\"\n"
               "A214,152,0,2,1,1,N,\"Dosya No: " + std::to_string(f) + "\"\n"
               "A265,12,0,2,1,1,N,\"09.03.2026 09:00\"\n"
               "A18,118,0,2,1,1,N,\"Cins:K - Kurum: Sosyal Güvenlik Ku\"\nP1,1\n";
    };
    const struct {
        const char* unit;
        std::string expected;
    } units[] = {
        {"MERKEZ SAĞLIK OCAĞI", label("Ayşe Çelik (1012) Merkez  S.O")},
        {"çocuk dispanseri", label("Ayşe Çelik (1012)  S.O")},
    };
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        Session().BIRIM_ADI = u.unit;
        host.OnModal<CLabHastaOrn>([&](CLabHastaOrn& d) {
            SelectOnly(d.m_lstHasta, {0});
            ASSERT_EQ(d.m_lstTup.GetItemCount(), 2);
            // none selected: the first row's file
            SelectOnly(d.m_lstTup, {});
            TestHost::Press(d, IDC_LHO_PROTOKOL_ETIKETI);
            TestHost::Press(d, IDC_LHO_KAPAT);
        });
        CLabHastaOrn screen;
        screen.DoModal();
        EXPECT_EQ(pty.Receive(u.expected.size()), u.expected);
        EXPECT_FALSE(pty.MasterHasInput(100));
    }
    host.OnModal<CLabHastaOrn>([&](CLabHastaOrn& d) {
        SelectOnly(d.m_lstHasta, {0});
        SelectOnly(d.m_lstTup, {1});
        TestHost::Press(d, IDC_LHO_PROTOKOL_ETIKETI);
        TestHost::Press(d, IDC_LHO_KAPAT);
    });
    CLabHastaOrn screen;
    screen.DoModal();
    EXPECT_EQ(host.BoxTexts(), (Strings{"Hasta Dosyasına Muayene Eklenmemiş."}));
    EXPECT_FALSE(pty.MasterHasInput(100));
}

// The tracking list's "&Etiket Yazdır": the selected sample's label in EPL2
// at density 9, its texts in title case.
TEST_F(SampleLabel, TheTrackingListReprintsTheLabel) {
    AddPatient(1012, "AYŞE", "ÇE\"LİK", "K");
    const int f = AddVisit(1012, "012", "2026-03-09 09:00:00");
    Sample s{1012, f, kSari, "012", "2026-03-09 09:10:00", "2026-03-09 09:20:00"};
    s.number = 77;
    AddSample(s);
    host.OnModal<CLabOrnekTakip>([&](CLabOrnekTakip& d) {
        TestHost::Press(d, IDC_LOT_ETIKET);
        EXPECT_EQ(host.BoxTexts(), (Strings{"Satır Seçiniz"}));
        SelectOnly(d.m_List, {0});
        TestHost::Press(d, IDC_LOT_ETIKET);
        TestHost::Press(d, IDC_LOT_KAPAT);
    });
    CLabOrnekTakip list;
    list.DoModal();
    const std::string expected =
        "N\nq474\nQ196,24\nJF\nD9\nS2\nOD\n"
        "B40,50,0,3,2,4,61,B,\"77\"\n"
        "A40,22,0,3,1,1,N,\"Ayşe Çe\\\"lik (1012)\"\n"
        "A40,152,0,2,1,1,N,\"Serum - Merkez Sağlık Ocağı\"\nP1,1\n";
    EXPECT_EQ(pty.Receive(expected.size()), expected);
    EXPECT_FALSE(pty.MasterHasInput(100));
}
}  // namespace
