// The doctor's requests and referral pages: lines requested from an
// examination with their links, added one by one or from a quick test group
// and cancelled again; the referral that turns the examination line into the
// referral service and back. Each change and the row that records it are
// written together or not at all.
#include "DoctorSite.h"
#include "shell/PratikTetkikGruplari.h"
#include <algorithm>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
// MexorDLL's service choice and its list.
enum { kRequestHizmetSec = 143, kRequestHizmetSecList = 9016 };
const char kNoExaminedRow[] = "Lütfen Hastayı Muayeneye Alınız veya Muayene Edilmiş Bir Hastayı Seçiniz";

class DoctorRequests : public DoctorSite {
protected:
    void SetUp() override {
        DoctorSite::SetUp();
        if (HasFatalFailure()) return;
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (20, 'BİYOKİMYA', 'L')");
        // the referral service is offered where the examinations are
        Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, " + Num(kSevk) + ")");
        ForgetPageTables();
    }
    void TearDown() override {
        ForgetPageTables();
        DoctorSite::TearDown();
    }
    static void ForgetPageTables() {
        CMEXORApp& app = TheMexorApp();
        for (CTable* t : {&app.m_HizliTetkikItemTable, &app.m_HizliTetkikGrupTable, &app.m_SevkBolumTable})
            t->m_bLoaded = FALSE;
    }
    // MexorDLL's service choice answered with the service of that name.
    void ChooseService(const char* name) {
        host.OnModal(kRequestHizmetSec, [name](CDialog& choice) {
            auto& list = *static_cast<CListCtrl*>(choice.GetDlgItem(kRequestHizmetSecList));
            for (int r = 0; r < list.GetItemCount(); ++r) {
                if (list.GetItemText(r, 3) != name) continue;
                CRect cell;
                list.GetSubItemRect(r, 3, LVIR_LABEL, cell);
                TestHost::DoubleClick(list, cell.CenterPoint());
                return;
            }
            ADD_FAILURE() << "no service " << name;
        });
    }
    // The screen with the examined row selected and the page's tab open.
    void OnPage(int tab, const std::function<void(CDoktorForm&)>& act) {
        RunScreen([&](CDoktorForm& d) {
            ASSERT_EQ(Page(d).m_lstMuayene.GetItemCount(), 1);
            Select(Page(d).m_lstMuayene, 0);
            d.m_Tab.SelectTab(tab);
            ASSERT_EQ(d.m_Tab.GetCurSel(), tab);
            act(d);
        });
    }
    static int Renk(CDoktorForm& d) {
        int colour = -1;
        Page(d).m_lstMuayene.GetItemValue(0, CString("RENK"), colour);
        return colour;
    }
    // The file's live lines entered from the doctor screen, as "code:requester".
    static std::vector<CString> DoctorLines(int formId) {
        CString sql;
        sql.Format("SELECT H.KOD_TEXT + ':' + CONVERT(VARCHAR(10), HFI.ISTEYEN_DOKTOR_ID) AS R FROM HASTA_FORM_ITEM HFI "
                   "INNER JOIN HIZMETLER H ON H.KOD_ID = HFI.HIZMET_ID WHERE HFI.FORM_ID = %d AND HFI.GIRIS_FORM = 'DR' "
                   "AND HFI.IPTAL_FLG = 'H' ORDER BY HFI.ITEM_ID",
                   formId);
        return velkor_site::Site::Column(sql, "R");
    }
    // The requested lines the examination's links name, in line order.
    static std::vector<int> Links(LineKey exam) {
        CString sql;
        sql.Format("SELECT FORM_ITEM_ID FROM DOKTOR_ISTEKLER WHERE BIRIM_KOD = '012' AND FORM_ID = %d "
                   "AND DOKTOR_ITEM_ID = %d ORDER BY FORM_ITEM_ID",
                   exam.formId, exam.itemId);
        std::vector<int> out;
        for (const CString& v : velkor_site::Site::Column(sql, "FORM_ITEM_ID")) out.push_back(atoi(v));
        return out;
    }
    static std::vector<int> LiveDoctorItems(int formId) {
        CString sql;
        sql.Format("SELECT ITEM_ID FROM HASTA_FORM_ITEM WHERE FORM_ID = %d AND GIRIS_FORM = 'DR' AND IPTAL_FLG = 'H' "
                   "ORDER BY ITEM_ID",
                   formId);
        std::vector<int> out;
        for (const CString& v : velkor_site::Site::Column(sql, "ITEM_ID")) out.push_back(atoi(v));
        return out;
    }
    // A request written as the page writes it: the line and its link.
    int Request(LineKey exam, int service, int given = 0) {
        AdmissionSite::Line l{exam.formId, service, 20};
        l.given = given;
        l.girisForm = "DR";
        l.requester = doctor;
        const int item = AdmissionSite::AddLine(l);
        CString sql;
        sql.Format("INSERT INTO DOKTOR_ISTEKLER (BIRIM_KOD, FORM_ID, DOKTOR_ITEM_ID, FORM_ITEM_ID) VALUES ('012', %d, %d, %d)",
                   exam.formId, exam.itemId, item);
        Run(sql);
        return item;
    }
};

// Each page after the first works on the selected examined patient: with
// none selected it says so and the first page comes back, saving nothing.
TEST_F(DoctorRequests, WithoutAnExaminedPatientEachPageSendsBackToTheFirst) {
    AddLine(Line().Given());
    RunScreen([&](CDoktorForm& d) {
        Select(Page(d).m_lstMuayene, -1);
        for (int tab : {2, 3, 4, 5}) {
            SCOPED_TRACE(tab);
            const size_t before = host.BoxTexts().size();
            d.m_Tab.SelectTab(tab);
            EXPECT_EQ(d.m_Tab.GetCurSel(), 0);
            EXPECT_TRUE(Page(d).IsWindowVisible());
            ASSERT_EQ(host.BoxTexts().size(), before + 1);
            EXPECT_EQ(host.BoxTexts().back(), kNoExaminedRow);
        }
    });
    EXPECT_EQ(Count("DOKTOR_TANI_TEDAVI_SEVK"), 0);
    EXPECT_TRUE(host.Unexpected().empty());
}

// A quick test group adds one line and one link per ticked test, in the
// group's order; a test refused on the way is skipped, and every tick is
// taken back. The examined row turns 12 with requests and no treatment, 5
// once a treatment is written; each line keeps the row's institution price.
TEST_F(DoctorRequests, AGroupAddsItsLinesWithTheirLinksAndTheRowIsColouredByThem) {
    Run("INSERT INTO HIZLI_TETKIKSEC_GRUP (GRUP_ADI) VALUES ('Rutin')");
    const int group = LastId("HIZLI_TETKIKSEC_GRUP", "GRUP_ID");
    const char* codes[] = {"T1", "T2", "T3", "T4", "T5", "T6"};
    for (const char* code : codes) {
        CString name;
        name.Format("TEST %s", code);
        const int service = AddService(code, name, 2, 20);
        CString sql;
        sql.Format("INSERT INTO HIZLI_TETKIKSEC_ITEM (GRUP_ID, SERVIS_ID, HIZMET_ID, KISA_ADI) VALUES (%d, 20, %d, '%s')",
                   group, service, code);
        Run(sql);
    }
    Run("UPDATE HIZMETLER SET PUAN_ICIN_ONAY_GEREKLI = 1 WHERE KOD_TEXT = 'T2'");
    AddService("K1", "KOLESTEROL", 2, 20);
    const LineKey exam = AddLine(Line().Given().Kurum(kurum));
    // admission gave the file T4 already: asked again, the doctor says no
    AdmissionSite::AddLine({exam.formId, Int("SELECT KOD_ID FROM HIZMETLER WHERE KOD_TEXT = 'T4'"), 20});
    host.QueueAnswer(IDNO);
    host.OnModal<CPratikTetkikGruplari>([](CPratikTetkikGruplari& d) {
        for (UINT id = CPratikTetkikGruplari::kFirstCheckId; id < CPratikTetkikGruplari::kFirstCheckId + 20; ++id)
            if (d.GetDlgItem(id)) TestHost::Check(d, id, true);
        TestHost::Press(d, IDOK);
    });
    OnPage(2, [&](CDoktorForm& d) {
        CDoktorHastaTahlilIstek& page = d.m_DoktorHastaTahlilIstek;
        EXPECT_EQ(page.m_lstIstekler.GetItemCount(), 0);
        TestHost::Press(page, IDC_DTI_PAKETTEN_EKLE);
        const std::vector<std::string> added{"T1", "T2", "T3", "T5", "T6"};
        EXPECT_EQ(Column(page.m_lstIstekler, "KOD_TEXT"), added);
        EXPECT_EQ(Column(page.m_lstIstekler, "CALISMA"), (std::vector<std::string>{"", "Çalışıldı", "", "", ""}));
        EXPECT_EQ(Column(page.m_lstIstekler, "SERVIS_ADI")[0], "BİYOKİMYA");
        EXPECT_EQ(page.m_lstIstekler.GetItemText(0, 10), "12,50");
        EXPECT_EQ(host.BoxTexts(),
                  std::vector<CString>{"Zaten Bu Hizmeti Eklemiştiniz. Yinede Bu Hizmeti Ekle İsyiyor musunuz"});
        const CString requester = ":" + Num(doctor);
        EXPECT_EQ(DoctorLines(exam.formId), (std::vector<CString>{"T1" + requester, "T2" + requester, "T3" + requester,
                                                                  "T5" + requester, "T6" + requester}));
        EXPECT_EQ(Links(exam), LiveDoctorItems(exam.formId));
        EXPECT_EQ(Renk(d), 12);
        EXPECT_EQ(Page(d).m_lstMuayene.GetItemColor(0), 12);
        CTable& items = TheMexorApp().m_HizliTetkikItemTable;
        for (POSITION pos = items.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            items.GetNext(pos);
            int ticked = -1;
            items.GetItem(at, CPratikTetkikGruplari::kCheckDurum, ticked);
            EXPECT_EQ(ticked, 0);
        }
        // leaving with more requests reads the row again: still 12
        d.m_Tab.SelectTab(0);
        EXPECT_EQ(Renk(d), 12);
        // the examination page wrote a treatment, and a request was cancelled
        // elsewhere: back on the same line the page is not read again, and one
        // more request from the list reads the row with its treatment
        CString sql;
        sql.Format("INSERT INTO DOKTOR_TANI_TEDAVI_SEVK (BIRIM_KOD, FORM_ID, ITEM_ID, TEDAVI) VALUES ('012', %d, %d, 'İSTİRAHAT')",
                   exam.formId, exam.itemId);
        Run(sql);
        Run("UPDATE HASTA_FORM_ITEM SET IPTAL_FLG = 'E' WHERE ITEM_ID = " + Num(Links(exam).back()));
        d.m_Tab.SelectTab(2);
        EXPECT_EQ(page.m_lstIstekler.GetItemCount(), 5);
        ChooseService("KOLESTEROL");
        TestHost::Press(page, IDC_DTI_LISTEDEN_EKLE);
        EXPECT_EQ(Column(page.m_lstIstekler, "KOD_TEXT").back(), "K1");
        EXPECT_EQ(Renk(d), 5);
        EXPECT_EQ(Links(exam).size(), 6u);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/DoktorHastaTahlilIstek.png").GetString()));
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// "İptal Et" goes through the selected requests from the top: each line is
// cancelled with its link, until one cannot be (a given line); that one and
// those below it stay with their links.
TEST_F(DoctorRequests, CancellingStopsAtALineThatIsGiven) {
    const int t1 = AddService("T1", "TEST 1", 2, 20);
    const int t2 = AddService("T2", "TEST 2", 2, 20);
    const int t3 = AddService("T3", "TEST 3", 2, 20);
    const LineKey exam = AddLine(Line().Given());
    const int first = Request(exam, t1);
    const int given = Request(exam, t2, 1);
    const int third = Request(exam, t3);
    OnPage(2, [&](CDoktorForm& d) {
        CFListCtrl& list = d.m_DoktorHastaTahlilIstek.m_lstIstekler;
        ASSERT_EQ(list.GetItemCount(), 3);
        list.SortColumn(0, 1, FALSE);
        TestHost::Press(d.m_DoktorHastaTahlilIstek, IDC_DTI_IPTAL);
        for (int r = 0; r < 3; ++r) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        host.QueueAnswer(IDNO);
        TestHost::Press(d.m_DoktorHastaTahlilIstek, IDC_DTI_IPTAL);
        EXPECT_EQ(list.GetItemCount(), 3);
        host.QueueAnswer(IDYES);
        TestHost::Press(d.m_DoktorHastaTahlilIstek, IDC_DTI_IPTAL);
        EXPECT_EQ(Ints(list, "ITEM_ID"), (std::vector<int>{given, third}));
    });
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Lütfen Satır Seçiniz", "Silmek İstediğinizden Emin misiniz",
                                                     "Silmek İstediğinizden Emin misiniz",
                                                     "Hizmet Verilmiş. İptal Edemezsiniz", "İptal Edilemedi"}));
    EXPECT_EQ(Links(exam), (std::vector<int>{given, third}));
    EXPECT_EQ(LiveDoctorItems(exam.formId), (std::vector<int>{given, third}));
    EXPECT_EQ(Text("SELECT IPTAL_USER_NAME FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(first)), "ADMIN");
}

// A link that cannot be written takes its line with it: no doctor's line is
// left that no screen could cancel.
TEST_F(DoctorRequests, ALinkThatFailsLeavesNoLine) {
    AddService("K1", "KOLESTEROL", 2, 20);
    const LineKey exam = AddLine(Line().Given());
    Raw("CREATE TRIGGER MX_NO_LINK BEFORE INSERT ON DOKTOR_ISTEKLER BEGIN SELECT RAISE(ABORT, 'refused'); END");
    bool errorShown = false;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        errorShown = true;
        e.EndDialog(IDOK);
    });
    ChooseService("KOLESTEROL");
    OnPage(2, [&](CDoktorForm& d) {
        TestHost::Press(d.m_DoktorHastaTahlilIstek, IDC_DTI_LISTEDEN_EKLE);
        EXPECT_EQ(d.m_DoktorHastaTahlilIstek.m_lstIstekler.GetItemCount(), 0);
        EXPECT_EQ(Renk(d), 0);
    });
    Raw("DROP TRIGGER MX_NO_LINK");
    EXPECT_TRUE(errorShown);
    EXPECT_EQ(Count("HASTA_FORM_ITEM WHERE FORM_ID = " + Num(exam.formId)), 1);
    EXPECT_TRUE(Links(exam).empty());
}

class DoctorReferral : public DoctorRequests {
protected:
    void SetUp() override {
        DoctorRequests::SetUp();
        if (HasFatalFailure()) return;
        Run("INSERT INTO SEVK_BOLUMLERI (BOLUM_ADI) VALUES ('DAHİLİYE')");
        dahiliye = LastId("SEVK_BOLUMLERI", "BOLUM_ID");
        Run("INSERT INTO SEVK_BOLUMLERI (BOLUM_ADI) VALUES ('ÇOCUK')");
        cocuk = LastId("SEVK_BOLUMLERI", "BOLUM_ID");
    }
    static void ChooseDepartment(CDoktorHastSevk& page, const char* name) {
        const int item = page.m_cmbSevkBolum.FindStringExact(-1, name);
        ASSERT_GE(item, 0) << name;
        TestHost::Choose(page, IDC_DSV_BOLUM, item);
    }
    // The line's service, then the referral row as "department|old service|reason|notes|treatment".
    static CString Stored(LineKey k) {
        CString sql;
        sql.Format("SELECT CONVERT(VARCHAR(10), HFI.HIZMET_ID) + '/' + ISNULL(CONVERT(VARCHAR(10), DT.SEVK_BOLUM_ID), '-') "
                   "+ '|' + ISNULL(CONVERT(VARCHAR(10), DT.ESKI_HIZMET_ID), '-') + '|' + ISNULL(DT.SEVK_NEDENI, '-') + '|' "
                   "+ ISNULL(DT.SEVK_NOTLAR, '-') + '|' + ISNULL(DT.TEDAVI, '-') AS R FROM HASTA_FORM_ITEM HFI "
                   "LEFT JOIN DOKTOR_TANI_TEDAVI_SEVK DT ON DT.BIRIM_KOD = HFI.BIRIM_KOD AND DT.FORM_ID = HFI.FORM_ID "
                   "AND DT.ITEM_ID = HFI.ITEM_ID WHERE HFI.ITEM_ID = %d",
                   k.itemId);
        return Text(sql);
    }
    CString Expected(int service, int department, int old, const char* reason, const char* notes,
                     const char* treatment = "-") const {
        CString s;
        s.Format("%d/%d|%d|%s|%s|%s", service, department, old, reason, notes, treatment);
        return s;
    }
    int dahiliye = 0, cocuk = 0;
};

// A department chosen on a line without a referral turns the line into the
// referral service and keeps its examination service; another department
// changes only the department; an emptied choice gives the examination
// service back. Leaving the page, Enter and "GSS Sevk Bildir" each save, and
// the texts are kept as typed.
TEST_F(DoctorReferral, ChoosingChangingAndClearingTheDepartment) {
    const LineKey exam = AddLine(Line().Given());
    const char reason[] = "Baş ağrısı 'şiddetli' [%_]";
    OnPage(3, [&](CDoktorForm& d) {
        CDoktorHastSevk& page = d.m_DoktorHastSevk;
        ASSERT_EQ(page.m_cmbSevkBolum.GetCount(), 2);
        EXPECT_LT(page.m_cmbSevkBolum.GetCurSel(), 0);
        // choose, then leave the page
        ChooseDepartment(page, "DAHİLİYE");
        TestHost::SetText(page, IDC_DSV_NEDEN, reason);
        TestHost::SetText(page, IDC_DSV_NOTLAR, "Tahliller ekte");
        d.m_Tab.SelectTab(0);
        EXPECT_EQ(Stored(exam), Expected(kSevk, dahiliye, muayene, reason, "Tahliller ekte"));
        int shown = 0;
        Page(d).m_lstMuayene.GetItemValue(0, CString("HIZMET_ID"), shown);
        EXPECT_EQ(shown, kSevk) << "the examined row is read again";
        // the examination page's treatment stays as it is
        Run("UPDATE DOKTOR_TANI_TEDAVI_SEVK SET TEDAVI = 'İSTİRAHAT'");
        // back: loaded as saved; another department, saved by Enter
        d.m_Tab.SelectTab(3);
        EXPECT_EQ(page.m_cmbSevkBolum.GetSelectedText(), "DAHİLİYE");
        EXPECT_EQ(TextOf(page, IDC_DSV_NEDEN), reason);
        ChooseDepartment(page, "ÇOCUK");
        page.GetDlgItem(IDC_DSV_NOTLAR)->SetFocus();
        TestHost::KeyPress(VK_RETURN);
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(d.m_Tab.GetCurSel(), 3);
        EXPECT_EQ(Stored(exam), Expected(kSevk, cocuk, muayene, reason, "Tahliller ekte", "İSTİRAHAT"));
        // emptied, then "GSS Sevk Bildir"
        TestHost::SetText(page, IDC_DSV_BOLUM, "");
        TestHost::Press(page, IDC_DSV_GSS_BILDIR);
        EXPECT_EQ(Stored(exam), Expected(muayene, 0, 0, reason, "Tahliller ekte", "İSTİRAHAT"));
        Page(d).m_lstMuayene.GetItemValue(0, CString("HIZMET_ID"), shown);
        EXPECT_EQ(shown, muayene);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/DoktorHastSevk.png").GetString()));
    });
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
}

// A change of service that is refused, or a referral row that cannot be
// written, leaves the line's service and the row as they were: the
// examination service is never lost.
TEST_F(DoctorReferral, ARefusedOrFailedSaveChangesNothing) {
    struct Case {
        const char* what;
        bool offered;      // the department offers the referral service
        bool rowRefused;   // the referral row cannot be written
        const char* box;   // the line operation's refusal
    };
    const Case cases[] = {
        {"referral service not offered", false, false, "14 Servisi Bulunamadı"},
        {"row refused", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("DELETE FROM HASTA_FORM_ITEM");
        Run("DELETE FROM DOKTOR_TANI_TEDAVI_SEVK");
        Run("DELETE FROM SERVIS_HIZMET WHERE HIZMET_ID = " + Num(kSevk));
        if (c.offered) Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, " + Num(kSevk) + ")");
        if (c.rowRefused)
            Raw("CREATE TRIGGER MX_NO_REFERRAL BEFORE INSERT ON DOKTOR_TANI_TEDAVI_SEVK "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const LineKey exam = AddLine(Line().Given());
        TestHost local;
        bool errorShown = false;
        local.OnModal(kErrorWindow, [&](CDialog& e) {
            errorShown = true;
            e.EndDialog(IDOK);
        });
        local.OnModal<CDoktorForm>([&](CDoktorForm& d) {
            Select(Page(d).m_lstMuayene, 0);
            d.m_Tab.SelectTab(3);
            ChooseDepartment(d.m_DoktorHastSevk, "DAHİLİYE");
            TestHost::Press(d.m_DoktorHastSevk, IDC_DSV_GSS_BILDIR);
            int shown = 0;
            Page(d).m_lstMuayene.GetItemValue(0, CString("HIZMET_ID"), shown);
            EXPECT_EQ(shown, muayene);
            TestHost::Press(d, IDCANCEL);
        });
        CDoktorForm screen;
        screen.DoModal();
        if (c.rowRefused) Raw("DROP TRIGGER MX_NO_REFERRAL");
        EXPECT_EQ(Stored(exam), Num(muayene) + "/-|-|-|-|-");
        EXPECT_EQ(errorShown, c.rowRefused);
        // "Çık" runs the page's leave step, which tries the unsaved referral
        // once more and is refused again
        const std::vector<CString> boxes = c.box ? std::vector<CString>{c.box, c.box} : std::vector<CString>{};
        EXPECT_EQ(local.BoxTexts(), boxes);
    }
}
}  // namespace
