// The older rejection form of a sample's tube: refused to a user with no
// staff member of his own; a new record with its reasons and the unit's
// errors, checked in order and saved as one whole; the same sample and tube
// reopening that record; cancelling it.
#include "LabSite.h"
#include "lab/definitions/LabNumuneRed.h"
#include <functional>

using namespace lab_site;
using admission_site::kDisDoktoru;
using admission_site::kDoktor;
using admission_site::kErrorWindow;

namespace {
// Resource numbers of the dialog that the "..." button opens and of the combo box in it; the
// handler for that dialog is matched by the first.
const UINT kRejectStaffChoice = 146, kRejectStaffList = 1053;
const int kReporter = 601;

// Sets up sample 501 of patient 1012, sent by unit 30, with one tube, two active reasons, one
// cancelled reason and two unit errors. The tests go through the form's own controls and then
// compare its messages and the stored rows.
class OlderRejection : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        // A fatal assertion leaves only the function it is in, so a failed base set-up would
        // otherwise run on into the inserts below.
        if (HasFatalFailure()) return;
        // The stopped clock lets the saved TARIH be compared to the second.
        mexor_clock::SetClock(COleDateTime(2024, 6, 14, 10, 0, 0));
        AddDoctor(kReporter, "ZEYNEP", "KARA");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (30, 'DAHİLİYE', 'P')");
        const int form = AddFile(1012, COleDateTime(2024, 6, 14, 9, 0, 0), "P", "A");
        // IDENTITY_INSERT lets the sample take the fixed key 501 that the tests open. It is
        // switched off in the same batch because SQL Server allows it for one table per session at
        // a time.
        Run("SET IDENTITY_INSERT LAB_ORNEKLERI ON "
            "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, ISTEYEN_DOKTOR_ID, ISTEYEN_SERVIS_ID, "
            "KABUL_TARIHI) VALUES (501, '012', 1012, " + SqlInt(form) + ", " + SqlInt(kDoktor) +
            ", 30, '2024-06-14 09:00:00') SET IDENTITY_INSERT LAB_ORNEKLERI OFF");
        Run("INSERT INTO LAB_TUPLERI (ADI, SIRA) VALUES ('SARI KAPAK', 1)");
        // The tube's key is given by the database, so it is read back right after its insert.
        tube = LastId("LAB_TUPLERI", "TUP_ID");
        for (const char* reason : {"Pıhtılı", "Hemolizli"})
            Run(CString("INSERT INTO LAB_NUMUNE_RED_NEDENLERI (ADI, IPTAL_FLG) VALUES (") + SqlText(reason) + ", 0)");
        // Cancelled with IPTAL_FLG 1, so it must not be offered; the first opening expects the
        // other two reasons alone.
        Run("INSERT INTO LAB_NUMUNE_RED_NEDENLERI (ADI, IPTAL_FLG) VALUES ('Eski neden', 1)");
        for (const char* error : {"Yanlış tüp", "Etiketsiz"})
            Run(CString("INSERT INTO LAB_NUMUNE_RED_SERVIS_HATALARI (ADI) VALUES (") + SqlText(error) + ")");
        TheMexorApp().m_nPersonelId = kReporter;
        TheMexorApp().m_strPersonelAdi = "ZEYNEP KARA";
    }
    void TearDown() override {
        // The application object outlives the test, so the staff member set above would otherwise
        // carry over into the next one.
        TheMexorApp().m_nPersonelId = 0;
        TheMexorApp().m_strPersonelAdi.Empty();
        LabSite::TearDown();
    }
    // Runs the form once and gives DoModal's result. The handler is registered first because
    // DoModal does not return until the form has ended; work runs inside it, while the controls
    // exist.
    int Open(int ornek, int tup, std::function<void(CLabNumuneRed&)> work) {
        host.OnModal<CLabNumuneRed>([&](CLabNumuneRed& d) {
            work(d);
            // Work may already have ended the form, as a confirmed cancellation does; otherwise it
            // is closed here so that DoModal can return.
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CLabNumuneRed dlg;
        dlg.m_nOrnekId = ornek;
        dlg.m_nTupId = tup;
        return (int)dlg.DoModal();
    }
    // The click toggles the mark, so ticking an already ticked row clears it; the re-save below
    // relies on this.
    static void Tick(CDialog& d, int list, const char* name) {
        ClickCell(d, list, RowShowing(d, list, "ADI", name), "SECIM");
    }
    static CString Field(CDialog& d, int id) {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    // Names and marks are read as two columns and paired by row index; "1" is a ticked row.
    static Strings Ticked(CDialog& d, int list) {
        Strings out;
        const Strings names = Texts(d, list, "ADI"), marks = Texts(d, list, "SECIM");
        for (size_t i = 0; i < names.size(); ++i)
            if (marks[i] == "1") out.push_back(names[i]);
        return out;
    }
    // Gives one "record|name" text per stored item, by name. RED_NEDENI_ID joins the reasons and
    // any other column the unit's errors. The CString makes the comparison one of text, not of
    // pointers.
    static Strings Items(const char* table, const char* column) {
        return Values(CString("SELECT CONVERT(VARCHAR(10), I.FORM_ID) + '|' + C.ADI FROM ") + table + " I INNER JOIN " +
                      (CString(column) == "RED_NEDENI_ID" ? "LAB_NUMUNE_RED_NEDENLERI" : "LAB_NUMUNE_RED_SERVIS_HATALARI") +
                      " C ON C.ID = I." + column + " ORDER BY C.ADI");
    }
    TestHost host;
    int tube = 0;
};
}  // namespace

// A user with no staff member of his own is told so and the form closes.
TEST_F(OlderRejection, AUserWithoutAStaffMemberIsRefused) {
    // Undoes the staff member that SetUp gave the user.
    TheMexorApp().m_nPersonelId = 0;
    TheMexorApp().m_strPersonelAdi.Empty();
    bool shown = false;
    EXPECT_EQ(Open(501, tube, [&](CLabNumuneRed&) { shown = true; }), IDCANCEL);
    EXPECT_EQ(host.BoxTexts(), Strings{"Kullanıcınız Herhangi Bir Personel Bağlı Olmadığı İçin İşlem Yapamazsınız"});
    EXPECT_EQ(Count("LAB_NUMUNE_RED_NEDENI_FORMU"), 0);
}

// A new record: the unit, its staff and the tube from the sample; the checks
// in their order; saved with both people and the user. The same sample and
// tube reopen it with its choices; a member of another unit chosen with
// "..." is kept and shown again; a re-save replaces the sets, and a refused
// item insert leaves the earlier sets whole.
TEST_F(OlderRejection, SavingAndReopeningTheRecord) {
    // Registered ahead of time, since the dialog opens and is answered within the press of "..."
    // further down.
    host.OnModal(kRejectStaffChoice, [](CDialog& p) {
        auto* list = static_cast<CComboBox*>(p.GetDlgItem(kRejectStaffList));
        TestHost::Choose(p, kRejectStaffList, list->FindStringExact(-1, "ZEYNEP ÖZTÜRK"));
        TestHost::Press(p, IDOK);
    });
    CString reporter, unit, tubeName, number;
    Strings staff, reasons;
    Open(501, tube, [&](CLabNumuneRed& d) {
        reporter = Field(d, IDC_LNR_YAPAN);
        unit = Field(d, IDC_LNR_SERVIS);
        tubeName = Field(d, IDC_LNR_NUMUNE);
        staff = ComboTexts(d, IDC_LNR_PERSONEL);
        reasons = Texts(d, IDC_LNR_NEDENLER, "ADI");
        // Each press of OK meets the first check still failing: no staff member, then no reason,
        // then no error. One gap is filled between presses, so the three refusals come singly and
        // in order, and the fourth press saves.
        TestHost::Press(d, IDOK);
        TestHost::Choose(d, IDC_LNR_PERSONEL, 0);
        TestHost::Press(d, IDOK);
        Tick(d, IDC_LNR_NEDENLER, "Pıhtılı");
        TestHost::Press(d, IDOK);
        Tick(d, IDC_LNR_HATALAR, "Etiketsiz");
        // The apostrophe, semicolon, brackets and percent sign mean something in SQL and must come
        // back unchanged.
        TestHost::SetText(d, IDC_LNR_ACIKLAMA, "O'Brien; [tüp] %50");
        // a member of another unit, told instead
        TestHost::Press(d, IDC_LNR_PERSONEL_SEC);
        TestHost::Press(d, IDOK);
        number = Field(d, IDC_LNR_KAYIT_NO);
        if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(dir) + "/older-rejection.png");
    });
    EXPECT_EQ(reporter, "ZEYNEP KARA");
    EXPECT_EQ(unit, "DAHİLİYE");
    EXPECT_EQ(tubeName, "SARI KAPAK");
    EXPECT_EQ(staff, Strings{"AHMET YILMAZ"});
    EXPECT_EQ(reasons, (Strings{"Hemolizli", "Pıhtılı"})) << "active ones by name";
    EXPECT_EQ(host.BoxTexts(), (Strings{"Bildirim Yapılan Personeli Seçiniz", "Red Nedenini Belirtiniz",
                                        "Servis Hata Kaynağını Belirtiniz", "Kaydedildi", "Bu Fonksiyon Kapalı"}));
    // The table was empty before this test, so the highest ID is the record just saved.
    const int record = Int("SELECT MAX(ID) FROM LAB_NUMUNE_RED_NEDENI_FORMU");
    EXPECT_EQ(number, SqlInt(record));
    // The single expected text also proves that there is only one row. The person told is
    // kDisDoktoru, from the "..." dialog, and not the unit's member chosen first in the combo box.
    EXPECT_EQ(Values("SELECT CONVERT(VARCHAR(10), ORNEK_ID) + '|' + CONVERT(VARCHAR(10), SERVIS_ID) + '|' + "
                     "CONVERT(VARCHAR(10), BILDIRIM_YAPAN_PERSONEL_ID) + '|' + "
                     "CONVERT(VARCHAR(10), BILDIRIM_YAPILAN_PERSONEL_ID) + '|' + USERNAME + '|' + ACIKLAMA + '|' + "
                     "CONVERT(VARCHAR(20), TARIH, 120) FROM LAB_NUMUNE_RED_NEDENI_FORMU"),
              Strings{"501|30|" + SqlInt(kReporter) + "|" + SqlInt(kDisDoktoru) +
                      "|ADMIN|O'Brien; [tüp] %50|2024-06-14 10:00:00"});
    EXPECT_EQ(Items("LAB_NUMUNE_RED_NEDENI_FORM_ITEM", "RED_NEDENI_ID"), Strings{SqlInt(record) + "|Pıhtılı"});

    // reopened: the same record, the told member of the other unit selected
    CString told;
    Strings ticked, errors;
    // The stored choices are read before anything is clicked, as the ticks below change them.
    Open(501, tube, [&](CLabNumuneRed& d) {
        number = Field(d, IDC_LNR_KAYIT_NO);
        told = ComboText(d, IDC_LNR_PERSONEL);
        ticked = Ticked(d, IDC_LNR_NEDENLER);
        errors = Ticked(d, IDC_LNR_HATALAR);
        reporter = Field(d, IDC_LNR_YAPAN);
        // The reasons go from Pıhtılı to Hemolizli alone, one ticked and one cleared, while the
        // errors grow from Etiketsiz to both. A save that only added rows would leave Pıhtılı
        // behind.
        Tick(d, IDC_LNR_NEDENLER, "Hemolizli");
        Tick(d, IDC_LNR_NEDENLER, "Pıhtılı");
        Tick(d, IDC_LNR_HATALAR, "Yanlış tüp");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(number, SqlInt(record));
    // The unit's own list held only AHMET YILMAZ, so this name can be selected only if the form
    // adds the stored person to it.
    EXPECT_EQ(told, "ZEYNEP ÖZTÜRK");
    EXPECT_EQ(ticked, Strings{"Pıhtılı"});
    EXPECT_EQ(errors, Strings{"Etiketsiz"});
    EXPECT_EQ(reporter, "ZEYNEP KARA");
    EXPECT_EQ(Count("LAB_NUMUNE_RED_NEDENI_FORMU"), 1);
    EXPECT_EQ(Items("LAB_NUMUNE_RED_NEDENI_FORM_ITEM", "RED_NEDENI_ID"), Strings{SqlInt(record) + "|Hemolizli"});
    EXPECT_EQ(Items("LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM", "SERVIS_HATA_ID"),
              (Strings{SqlInt(record) + "|Etiketsiz", SqlInt(record) + "|Yanlış tüp"}));

    // Makes every insert into the errors' item table fail, so the save breaks off partway.
    // RAISE(ABORT) is SQLite's syntax, unlike the T-SQL of the other statements.
    Raw("CREATE TRIGGER MX_LNR_REFUSE BEFORE INSERT ON LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int failures = 0;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        ++failures;
        e.EndDialog(IDOK);
    });
    // The message texts add up over the whole test; an unchanged count after the failed save shows
    // that "Kaydedildi" was not said.
    const size_t said = host.BoxTexts().size();
    Open(501, tube, [&](CLabNumuneRed& d) {
        Tick(d, IDC_LNR_NEDENLER, "Pıhtılı");
        TestHost::SetText(d, IDC_LNR_ACIKLAMA, "başka");
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(host.BoxTexts().size(), said);
    // The refused save would have stored both reasons and the text "başka"; the old reason, both
    // errors and the old text show that all of it was rolled back.
    EXPECT_EQ(Items("LAB_NUMUNE_RED_NEDENI_FORM_ITEM", "RED_NEDENI_ID"), Strings{SqlInt(record) + "|Hemolizli"});
    EXPECT_EQ(Items("LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM", "SERVIS_HATA_ID").size(), 2u);
    EXPECT_EQ(Values("SELECT ACIKLAMA FROM LAB_NUMUNE_RED_NEDENI_FORMU"), Strings{"O'Brien; [tüp] %50"});
}

// No tube is refused last; cancelling a record never saved says so; a saved
// one goes with its sets on Yes only, and the form closes.
TEST_F(OlderRejection, NoTubeAndCancelling) {
    // Everything but the tube is filled in, so only the tube's check can refuse.
    Open(501, 0, [&](CLabNumuneRed& d) {
        TestHost::Choose(d, IDC_LNR_PERSONEL, 0);
        Tick(d, IDC_LNR_NEDENLER, "Pıhtılı");
        Tick(d, IDC_LNR_HATALAR, "Etiketsiz");
        TestHost::Press(d, IDOK);
        // Nothing was saved, so the form answers at once without asking for confirmation, and no
        // answer is queued.
        TestHost::Press(d, IDC_LNR_IPTAL);
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Red Edilen Numune Belirtilmemiş", "Zaten Kayıtlı Değil"}));
    EXPECT_EQ(Count("LAB_NUMUNE_RED_NEDENI_FORMU"), 0);

    bool stillOpen = false;
    Open(501, tube, [&](CLabNumuneRed& d) {
        TestHost::Choose(d, IDC_LNR_PERSONEL, 0);
        Tick(d, IDC_LNR_NEDENLER, "Pıhtılı");
        Tick(d, IDC_LNR_HATALAR, "Etiketsiz");
        TestHost::Press(d, IDOK);
        // The answer must be queued before the press, because the question is asked and answered
        // within it.
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LNR_IPTAL);
        // Noted between the two answers: No must leave the form running, and the Yes that follows
        // ends it.
        stillOpen = d.IsModalRunning() != FALSE;
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LNR_IPTAL);
    });
    EXPECT_TRUE(stillOpen);
    // The first two texts are from the opening without a tube. The question appears twice, once
    // for each answer, and "İptal Edildi" only after Yes.
    EXPECT_EQ(host.BoxTexts(), (Strings{"Red Edilen Numune Belirtilmemiş", "Zaten Kayıtlı Değil", "Kaydedildi",
                                        "Bu Fonksiyon Kapalı", "İptal Etmek İstediğinizden Emin misiniz",
                                        "İptal Etmek İstediğinizden Emin misiniz", "İptal Edildi"}));
    EXPECT_EQ(Count("LAB_NUMUNE_RED_NEDENI_FORMU"), 0);
    EXPECT_EQ(Count("LAB_NUMUNE_RED_NEDENI_FORM_ITEM"), 0);
    EXPECT_EQ(Count("LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM"), 0);
}
