// The laboratory error notifications: listed by day and state, opened in the
// analysis form with the file's tests and the recorded kinds, saved as one
// whole; the error kinds of the three phases kept in their own dialog.
#include "LabSite.h"
#include "LabViewHost.h"
#include "lab/definitions/LabHataAnalizFormu.h"
#include "lab/definitions/LabHataAnalizTanimlama.h"
#include "lab/definitions/LabHataBildirimView.h"
#include <functional>

using namespace lab_site;
using admission_site::kDoktor;
using admission_site::kErrorWindow;

namespace {
const COleDateTime kNotificationDay(2024, 6, 14, 10, 0, 0);
const int kTeknisyen = 601;

class ErrorNotifications : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(kNotificationDay);
        AddDoctor(kTeknisyen, "ZEYNEP", "KARA");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (30, 'DAHİLİYE', 'P')");
        form = AddFile(1012, kNotificationDay, "P", "A");
        glu = AddTest("GLU", "GLUKOZ");
        ure = AddTest("URE", "ÜRE");
        const int l1 = AddLine(form, glu, 20, kDoktor), l2 = AddLine(form, ure, 20, kDoktor);
        late = AddNotification("2024-06-14 23:59:00", SqlInt(l1) + "," + SqlInt(l2), 0);
        resolved = AddNotification("2024-06-14 08:00:00", SqlInt(l1) + ", " + SqlInt(l2), 1);
        hostile = AddNotification("2024-06-14 10:00:00", SqlInt(l1) + ");DELETE FROM HASTA--", -1);
        AddNotification("2024-06-13 12:00:00", "", 0);
        pre1 = AddKind("Yanlış tüp", "PRE");
        pre2 = AddKind("Eksik etiket", "PRE");
        gone = AddKind("Eski kayıt", "PRE", 1);
        ana = AddKind("Cihaz arızası", "ANA");
        post = AddKind("Geç rapor", "POST");
        Run("UPDATE LAB_HATA_BILDIRIM_FORMU SET COZUM_TARIH = '2024-06-14 09:30:00', COZUM_ACIKLAMA = 'Tüp değişti', "
            "HATAYI_YAPAN_PERSONEL_ID = " + SqlInt(kTeknisyen) + " WHERE ID = " + SqlInt(resolved));
        Run("INSERT INTO LAB_HATA_ANALIZ_SONUC (FORM_ID, HATA_ID) VALUES (" + SqlInt(resolved) + ", " + SqlInt(pre1) +
            "), (" + SqlInt(resolved) + ", " + SqlInt(gone) + ")");
    }
    // COZULDU -1 leaves it NULL: pending as 0 is.
    int AddNotification(const char* when, const CString& items, int state) {
        CString sql;
        sql.Format("INSERT INTO LAB_HATA_BILDIRIM_FORMU (TARIH, BILDIRIM_YAPAN_SERVIS_ID, BILDIRIM_YAPAN_PERSONEL_ID, "
                   "FORM_ID, ITEM_ID_LIST, ACIKLAMA, COZULDU) VALUES ('%s', 30, %d, %d, %s, 'Yanlış sonuç', %s)",
                   when, kDoktor, form, SqlText(items).GetString(), state < 0 ? "NULL" : SqlInt(state).GetString());
        Run(sql);
        return LastId("LAB_HATA_BILDIRIM_FORMU", "ID");
    }
    static int AddKind(const char* name, const char* phase, int cancelled = 0) {
        CString sql;
        sql.Format("INSERT INTO LAB_HATA_BILDIRIM_ANALIZ (ADI, ANALIZ, IPTAL_FLG) VALUES (%s, '%s', %d)",
                   SqlText(name).GetString(), phase, cancelled);
        Run(sql);
        return LastId("LAB_HATA_BILDIRIM_ANALIZ", "ID");
    }
    Strings Recorded(int notification) {
        return Values("SELECT CONVERT(VARCHAR(10), HATA_ID) FROM LAB_HATA_ANALIZ_SONUC WHERE FORM_ID = " +
                      SqlInt(notification) + " ORDER BY HATA_ID");
    }
    CString Notification(int id) {
        const Strings v = Values("SELECT ISNULL(CONVERT(VARCHAR(2), COZULDU), '<NULL>') + '|' + "
                                 "ISNULL(CONVERT(VARCHAR(20), COZUM_TARIH, 120), '<NULL>') + '|' + "
                                 "ISNULL(COZUM_ACIKLAMA, '') + '|' + ISNULL(COZUM_USERNAME, '') + '|' + "
                                 "CONVERT(VARCHAR(10), ISNULL(HATAYI_YAPAN_PERSONEL_ID, -1)) "
                                 "FROM LAB_HATA_BILDIRIM_FORMU WHERE ID = " + SqlInt(id));
        return v.empty() ? CString("(none)") : v[0];
    }
    void OpenForm(int id, std::function<void(CLabHataAnalizFormu&)> work) {
        host.OnModal<CLabHataAnalizFormu>([&](CLabHataAnalizFormu& d) {
            work(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CLabHataAnalizFormu form;
        form.m_nBildirimId = id;
        form.DoModal();
    }
    static int RowNamed(CWnd& d, int list, const char* name) { return RowShowing(d, list, "ADI", name); }

    TestHost host;
    int form = 0, glu = 0, ure = 0;
    int late = 0, resolved = 0, hostile = 0;
    int pre1 = 0, pre2 = 0, gone = 0, ana = 0, post = 0;
};
}  // namespace

// A day's notifications whatever their time, by state: one box alone
// filters, both or neither list all; resolved rows coloured. "Detay" needs a
// row and opens the form on it, as does a double click.
TEST_F(ErrorNotifications, TheListByDayAndState) {
    ViewHost<CLabHataBildirimView> views;
    CLabHataBildirimView* view = views.Open(CLabHataBildirimView::IDD, RUNTIME_CLASS(CLabHataBildirimView));
    ASSERT_NE(view, nullptr);
    CLabHataBildirimView& v = *view;
    EXPECT_EQ(v.m_TarihBas, COleDateTime(2024, 6, 14, 0, 0, 0)) << "the workstation's day";
    const CString all[] = {SqlInt(resolved), SqlInt(hostile), SqlInt(late)};
    const struct {
        bool pending, done;
        Strings ids;
    } cases[] = {
        {false, false, {all[0], all[1], all[2]}},
        {true, true, {all[0], all[1], all[2]}},
        {true, false, {all[1], all[2]}},
        {false, true, {all[0]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pending) + "/" + std::to_string(c.done));
        TestHost::Check(v, IDC_LHB_BEKLEMEDE, c.pending);
        TestHost::Check(v, IDC_LHB_SONUCLANDI, c.done);
        TestHost::Press(v, IDC_LHB_GOSTER);
        EXPECT_EQ(Texts(v, IDC_LHB_LISTE, "ID"), c.ids);
    }
    TestHost::Check(v, IDC_LHB_BEKLEMEDE, false);
    TestHost::Check(v, IDC_LHB_SONUCLANDI, false);
    TestHost::Press(v, IDC_LHB_GOSTER);
    EXPECT_EQ(Texts(v, IDC_LHB_LISTE, "COZULDU"), (Strings{"Sonuçlandı", "Beklemede", "Beklemede"}));
    EXPECT_EQ(Texts(v, IDC_LHB_LISTE, "TARIH")[2], "14.06.2024 23:59:00");
    EXPECT_EQ(Texts(v, IDC_LHB_LISTE, "PERSONEL")[0], "AHMET YILMAZ");
    EXPECT_EQ(Texts(v, IDC_LHB_LISTE, "SERVIS_ADI")[0], "DAHİLİYE");
    EXPECT_EQ(v.m_List.GetItemColor(0), 4);
    EXPECT_EQ(v.m_List.GetItemColor(1), 0);
    // the day before holds the fourth
    static_cast<CDateTimeCtrl*>(v.GetDlgItem(IDC_LHB_TARIH_BAS))->SetTime(COleDateTime(2024, 6, 13, 0, 0, 0));
    TestHost::Press(v, IDC_LHB_GOSTER);
    EXPECT_EQ(v.m_List.GetItemCount(), 4);
    if (const char* dir = getenv("MEXOR_PNG_DIR")) {
        // the whole form in sight
        views.Child()->MoveWindow(0, 0, 1100, 420);
        TestHost::Pump();
        TestHost::SavePng(*views.Child(), CString(dir) + "/error-notifications.png");
    }

    v.m_List.SetItemState(-1, 0, LVIS_SELECTED);
    TestHost::Press(v, IDC_LHB_DETAY);
    EXPECT_EQ(host.BoxTexts(), Strings{"Satır Seçiniz"});
    std::vector<int> opened;
    for (int i = 0; i < 2; ++i)
        host.OnModal<CLabHataAnalizFormu>([&](CLabHataAnalizFormu& d) {
            opened.push_back(d.m_nBildirimId);
            TestHost::Press(d, IDCANCEL);
        });
    v.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    TestHost::Press(v, IDC_LHB_DETAY);
    TestHost::DoubleClick(v.m_List, CellPoint(v.m_List, 3, v.m_List.FindColumn("SERVIS_ADI")));
    TestHost::Pump();
    int third = 0;
    v.m_List.GetItemValue(3, CString("ID"), third);
    EXPECT_EQ(opened, (std::vector<int>{resolved, third}));
}

// The form shows the notification, its tests named from the list's numbers
// only, the active kinds of each phase with the recorded ones checked; a
// deleted kind is neither offered nor checked.
TEST_F(ErrorNotifications, TheFormShowsTheNotificationAndItsTests) {
    const int patients = Count("HASTA");
    CString tests, patient, unit, staff, cozum, why;
    Strings preKinds, anaKinds, checked;
    OpenForm(resolved, [&](CLabHataAnalizFormu& d) {
        d.GetDlgItemText(IDC_LHA_TESTLER, tests);
        d.GetDlgItemText(IDC_LHA_HASTA, patient);
        d.GetDlgItemText(IDC_LHA_SERVIS, unit);
        d.GetDlgItemText(IDC_LHA_PERSONEL, staff);
        d.GetDlgItemText(IDC_LHA_HATA_ACIKLAMA, why);
        cozum = d.m_CozumTarihi.GetDateTime().Format("%d.%m.%Y %H:%M");
        preKinds = Texts(d, IDC_LHA_PRE, "ADI");
        anaKinds = Texts(d, IDC_LHA_ANA, "ADI");
        checked = Texts(d, IDC_LHA_PRE, "SECIM");
        EXPECT_EQ(d.m_Sebep.m_nPersonelId, kTeknisyen);
        if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(dir) + "/error-analysis.png");
    });
    EXPECT_EQ(tests, "GLUKOZ ÜRE");
    EXPECT_EQ(patient, "AYŞE ÇELİK");
    EXPECT_EQ(unit, "DAHİLİYE");
    EXPECT_EQ(staff, "AHMET YILMAZ");
    EXPECT_EQ(cozum, "14.06.2024 09:30");
    EXPECT_EQ(why, "Tüp değişti");
    EXPECT_EQ(preKinds, (Strings{"Eksik etiket", "Yanlış tüp"})) << "by name, the deleted one left out";
    EXPECT_EQ(anaKinds, Strings{"Cihaz arızası"});
    EXPECT_EQ(checked, (Strings{"0", "1"}));

    // a list with a statement in it names only its leading number's test and runs nothing
    OpenForm(hostile, [&](CLabHataAnalizFormu& d) { d.GetDlgItemText(IDC_LHA_TESTLER, tests); });
    EXPECT_EQ(tests, "");
    EXPECT_EQ(Count("HASTA"), patients);
    const struct {
        const char* stored;
        const char* ids;
    } lists[] = {{"3,5", "3,5"}, {" 3 , x5,,5 ", "3,5"}, {"3);DELETE FROM HASTA--", ""}, {"", ""},
                 {"99999999999", ""}, {"-3,4", "4"}};
    for (const auto& l : lists) EXPECT_EQ(CLabHataAnalizFormu::ItemIds(l.stored), l.ids) << l.stored;
    EXPECT_TRUE(host.BoxTexts().empty());
}

// Nothing checked: refused before anything is touched. Checked kinds
// replace the set and resolve the notification with the staff member, the
// text and the user; a first resolution stores the time its field showed on
// opening (the server's), a re-save keeps the one stored. A refused insert leaves the earlier set and state whole.
TEST_F(ErrorNotifications, SavingTheAnalysis) {
    OpenForm(resolved, [&](CLabHataAnalizFormu& d) {
        ClickCell(d, IDC_LHA_PRE, RowNamed(d, IDC_LHA_PRE, "Yanlış tüp"), "SECIM");
        TestHost::Press(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning());
    });
    EXPECT_EQ(host.BoxTexts(), Strings{"Lütfen Hata Seçiniz"});
    EXPECT_EQ(Recorded(resolved), (Strings{SqlInt(pre1), SqlInt(gone)})) << "the old analysis stays";

    OpenForm(late, [&](CLabHataAnalizFormu& d) {
        ClickCell(d, IDC_LHA_PRE, RowNamed(d, IDC_LHA_PRE, "Eksik etiket"), "SECIM");
        ClickCell(d, IDC_LHA_POST, 0, "SECIM");
        d.m_Sebep.m_nPersonelId = kTeknisyen;
        TestHost::SetText(d, IDC_LHA_HATA_ACIKLAMA, "O'Brien'ın tüpü");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(host.BoxTexts().back(), "Kaydedildi");
    EXPECT_EQ(Recorded(late), (Strings{SqlInt(pre2), SqlInt(post)}));
    EXPECT_EQ(Notification(late), "1|2024-06-14 10:00:00|O'Brien'ın tüpü|ADMIN|" + SqlInt(kTeknisyen));

    // the deleted kind's row goes with the next save; the shown time stays
    OpenForm(resolved, [&](CLabHataAnalizFormu& d) {
        ClickCell(d, IDC_LHA_ANA, 0, "SECIM");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(Recorded(resolved), (Strings{SqlInt(pre1), SqlInt(ana)}));
    EXPECT_EQ(Notification(resolved), "1|2024-06-14 09:30:00|Tüp değişti|ADMIN|" + SqlInt(kTeknisyen));

    Raw("CREATE TRIGGER MX_LHA_REFUSE BEFORE INSERT ON LAB_HATA_ANALIZ_SONUC WHEN NEW.HATA_ID = " +
        std::to_string(ana) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int errors = 0;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        ++errors;
        e.EndDialog(IDOK);
    });
    const int said = (int)host.BoxTexts().size();
    OpenForm(late, [&](CLabHataAnalizFormu& d) {
        ClickCell(d, IDC_LHA_ANA, 0, "SECIM");
        TestHost::SetText(d, IDC_LHA_HATA_ACIKLAMA, "başka");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ((int)host.BoxTexts().size(), said);
    EXPECT_EQ(Recorded(late), (Strings{SqlInt(pre2), SqlInt(post)}));
    EXPECT_EQ(Notification(late), "1|2024-06-14 10:00:00|O'Brien'ın tüpü|ADMIN|" + SqlInt(kTeknisyen));
}

// The kinds of the three phases: the new-record row saved twice makes two
// kinds with a new-record row after each; a stored kind renamed; blanks and
// no row refused; deleting marks the kind and takes it off the list only
// on Yes, and the analysis form offers it no more.
TEST_F(ErrorNotifications, TheKindsOfThePhases) {
    Strings before, after, ana;
    int created = 0;
    host.OnModal(IDD_LAB_HATA_ANALIZ_TANIMLAMA, [&](CDialog& d) {
        before = Texts(d, IDC_LHT_PRE_LISTE, "ADI");
        // no row chosen, then blanks
        ListOf(d, IDC_LHT_PRE_LISTE).SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_LHT_PRE_KAYDET);
        ClickRow(d, IDC_LHT_PRE_LISTE, RowShowing(d, IDC_LHT_PRE_LISTE, "ADI", kNewRecord));
        TestHost::SetText(d, IDC_LHT_PRE_ADI, "   ");
        TestHost::Press(d, IDC_LHT_PRE_KAYDET);
        TestHost::Press(d, IDC_LHT_PRE_SIL);
        for (const char* name : {"  Hemoliz ", "[100%_]"}) {
            ClickRow(d, IDC_LHT_PRE_LISTE, RowShowing(d, IDC_LHT_PRE_LISTE, "ADI", kNewRecord));
            TestHost::SetText(d, IDC_LHT_PRE_ADI, name);
            TestHost::Press(d, IDC_LHT_PRE_KAYDET);
        }
        // a stored kind shows its name when chosen, and is renamed
        ClickRow(d, IDC_LHT_ANA_LISTE, 0);
        CString shown;
        d.GetDlgItemText(IDC_LHT_ANA_ADI, shown);
        EXPECT_EQ(shown, "Cihaz arızası");
        TestHost::SetText(d, IDC_LHT_ANA_ADI, "Cihaz kalibrasyonu");
        TestHost::Press(d, IDC_LHT_ANA_KAYDET);
        ana = Texts(d, IDC_LHT_ANA_LISTE, "ADI");
        // deleted: No keeps it, Yes takes it off
        ClickRow(d, IDC_LHT_PRE_LISTE, RowShowing(d, IDC_LHT_PRE_LISTE, "ADI", "Yanlış tüp"));
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LHT_PRE_SIL);
        ClickRow(d, IDC_LHT_PRE_LISTE, RowShowing(d, IDC_LHT_PRE_LISTE, "ADI", "Yanlış tüp"));
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LHT_PRE_SIL);
        after = Texts(d, IDC_LHT_PRE_LISTE, "ADI");
        if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(dir) + "/error-kinds.png");
        TestHost::Press(d, IDCANCEL);
    });
    CLabHataAnalizTanimlama dlg;
    dlg.DoModal();
    EXPECT_EQ(before, (Strings{"Yanlış tüp", "Eksik etiket", kNewRecord}));
    EXPECT_EQ(host.BoxTexts(), (Strings{"Satır Seçiniz", "Adını Giriniz", "Satır Seçiniz",
                                        "Silmek İstediğinizden Emin misiniz", "Silmek İstediğinizden Emin misiniz"}));
    EXPECT_EQ(after, (Strings{"Eksik etiket", "Hemoliz", "[100%_]", kNewRecord}));
    EXPECT_EQ(ana, (Strings{"Cihaz kalibrasyonu", kNewRecord}));
    created = Int("SELECT COUNT(*) FROM LAB_HATA_BILDIRIM_ANALIZ WHERE ANALIZ = 'PRE' AND ADI IN ('Hemoliz', '[100%_]') "
                  "AND IPTAL_FLG = 0");
    EXPECT_EQ(created, 2);
    EXPECT_EQ(Int("SELECT IPTAL_FLG FROM LAB_HATA_BILDIRIM_ANALIZ WHERE ID = " + SqlInt(pre1)), 1);
    EXPECT_EQ(Recorded(resolved), (Strings{SqlInt(pre1), SqlInt(gone)})) << "analyses keep their rows";
    Strings offered;
    OpenForm(resolved, [&](CLabHataAnalizFormu& d) { offered = Texts(d, IDC_LHA_PRE, "ADI"); });
    EXPECT_EQ(offered, (Strings{"[100%_]", "Eksik etiket", "Hemoliz"}));
}
