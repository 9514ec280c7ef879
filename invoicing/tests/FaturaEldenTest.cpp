// The over-the-counter invoice: a new one through MexorDLL's form
// "FaturaElden" with the user scripted, and saved ones opened on the class
// itself (as the invoice tracking opens them), on invoicing's resources here
// and MexorDLL's choosers through the binder. The header, the persons with
// their first line, the service lines, the totals after every change, the
// notices at the 100th and 500th person, the registry lookup, the removal
// and the cancel; the invoice's print and cancel through FaturaKes.
#include "InvoicingSite.h"
#include "controls/PrinterDC.h"
#include "data/InstallSettings.h"
#include "invoicing/FaturaElden.h"
#include "invoicing/resource.h"
#include "platform/gdi/TestPrinters.h"
#include "registration/resource.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

using invoicing_site::InvoicingSite;
using mexor_site::Column;
using mexor_site::ComboOf;
using mexor_site::ListOf;
using mexor_site::SelectRow;
using mexor_site::Stored;
using mexor_site::Text;
using mexor_test::TestHost;
using namespace invoicing_site;

namespace {
// The tests put rows in the database, let a scripted handler work the running dialog, and compare
// screen texts, message boxes and stored rows. CounterInvoice holds the scripted host and the
// office id, and SavedInvoice writes an invoice behind the program's back for OpenSaved to open.
// Such an invoice starts with stored totals of 0, so correct amounts later prove that the dialog
// recomputed them. Handlers and box answers have to be registered before the press that needs
// them, and box texts add up over a whole test.
const UINT kKurumSecim = 134, kListeSecim = 145, kHataPenceresi = 9000, kYaziciSecimi = 1538;
// These ids have to agree with the rows that SetUp inserts, where they are written again as plain
// numbers.
const int kSevk = 7, kDisMuayene = 8, kEmekliSandigi = 29352;

// The invoice's stored amounts as the server writes money.
const char kEldenAmounts[] =
    "SELECT NET = CONVERT(VARCHAR(30), FAT_TUTAR), KDV = CONVERT(VARCHAR(30), FAT_KDV), "
    "TEV = CONVERT(VARCHAR(30), FAT_KDV_TEVKIFATI), GENEL = CONVERT(VARCHAR(30), FAT_GENEL_TOPLAM) "
    "FROM FATURA WHERE FATURA_ID = ";
// Reads the lines of every invoice in the order they were written, so it suits a test with a
// single invoice. The date comes last and is 19 characters long, which lets a test cut it off.
const char kPersonLines[] =
    "SELECT FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, SERVIS_ID, MIKTAR, T = CONVERT(VARCHAR(30), TUTAR), "
    "D = CONVERT(VARCHAR(19), TARIH, 120) FROM FATURA_ITEM ORDER BY ID";

class CounterInvoice : public InvoicingSite {
protected:
    void SetUp() override {
        InvoicingSite::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it is checked
        // here before anything is inserted on top of it.
        if (HasFatalFailure()) return;
        Run({"SET IDENTITY_INSERT HIZMETLER ON "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI) VALUES (7, '520040', 'Sevk', 50) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI) VALUES (8, '520050', 'Diş Muayenesi', 25) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI, IPTAL_FLG) VALUES (9, '999000', 'Eski', 5, 'E') "
             "SET IDENTITY_INSERT HIZMETLER OFF",
             "SET IDENTITY_INSERT ANLASMALI_KURUM ON "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI) VALUES (29352, 1, 'Emekli Sandığı') "
             "SET IDENTITY_INSERT ANLASMALI_KURUM OFF",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('A01', 'Tifo', 0)"});
        // The dialog's operation choice is tied to these session ids: entry 1 writes a line of
        // service 7 and entry 2 one of service 8. They are set before a dialog opens.
        m_session.MUAYENE_KODID = kMuayene;
        m_session.SEVK_KODID = kSevk;
        m_session.DIS_KODID = kDisMuayene;
        m_office = Int("SELECT ID FROM MUDURLUK");
    }
    void TearDown() override {
        // The routine services are an installation setting, so it is removed again to keep one
        // test's list from reaching the next.
        CInstallSettings::Set("ELDEN_FATURA_RUTIN_HIZMETLER", nullptr);
        InvoicingSite::TearDown();
    }
    // The next institution chooser takes the institution whose item begins with the name.
    void NextInstitution(const char* name) {
        // The chooser opens after this function has returned, so the pointer is captured by value
        // and must still be valid then, as a string literal is. The name is matched at the start
        // of the item, because an item may hold more text after it.
        host.OnModal(kKurumSecim, [name](CDialog& k) {
            CComboBox& list = ComboOf(k, IDC_KURUM_LISTE);
            for (int i = 0; i < list.GetCount(); ++i) {
                CString item;
                list.GetLBText(i, item);
                if (item.Find(name) == 0) list.SetCurSel(i);
            }
            TestHost::Press(k, IDOK);
        });
    }
    static void Person(CDialog& d, const char* sicil, const char* adi, const char* soyadi, const char* protokol) {
        TestHost::SetText(d, IDC_ELDEN_SICIL_NO, sicil);
        TestHost::SetText(d, IDC_ELDEN_ADI, adi);
        TestHost::SetText(d, IDC_ELDEN_SOYADI, soyadi);
        TestHost::SetText(d, IDC_ELDEN_PROTOKOL_NO, protokol);
    }
    // "Kaydet" of the person, answering the question of the consumables.
    void SavePerson(CDialog& d, int answer = IDYES) {
        // A press that a check stops earlier never reaches this question. Such presses are sent
        // directly, as an answer queued for them would be left over for a later box.
        host.QueueAnswer(answer);
        TestHost::Press(d, IDC_ELDEN_KAYDET);
    }
    std::vector<CString> Amounts(int faturaId) {
        return Stored((kEldenAmounts + SqlInt(faturaId)).GetString(), {"NET", "KDV", "TEV", "GENEL"});
    }
    // Joins the row number, name and surname as shown, for example "2 Ayşe Kaya", so the
    // renumbering after a removal is compared too.
    static std::vector<CString> Persons(CDialog& d) {
        std::vector<CString> rows;
        const std::vector<CString> sira = Column(d, IDC_ELDEN_LISTE, 0), adi = Column(d, IDC_ELDEN_LISTE, 4),
                                   soyadi = Column(d, IDC_ELDEN_LISTE, 5);
        for (size_t i = 0; i < sira.size(); ++i) rows.push_back(sira[i] + " " + adi[i] + " " + soyadi[i]);
        return rows;
    }
    // A saved over-the-counter invoice of the institution at the rate, with
    // persons each holding one line of the examination at 10,00.
    int SavedInvoice(int kurum, int persons, int rate = 0) {
        CString sql;
        // The user is AYSE and not the session's ADMIN, so a test can tell the saved user from the
        // current one when the invoice is opened.
        sql.Format("INSERT INTO FATURA (CARI_MUSTERI_TIP, CARI_MUSTERI_ID, TARIH, FAT_TUTAR, FAT_KDV, FAT_KDV_TEVKIFATI, "
                   "FAT_GENEL_TOPLAM, KDV_ORANI, KDV_TEVKIFATI_ID, USERNAME, BALYA_ID, MUDURLUK_ID, ELDEN_FATURA) "
                   "VALUES ('K', %d, '2026-03-06 11:00:00', 0, 0, 0, 0, %d, 0, 'AYSE', 0, %d, 'E')",
                   kurum, rate, m_office);
        EXPECT_TRUE(velkor_site::Site::Run(sql));
        const int id = LastId("FATURA", "FATURA_ID");
        // Taken before the insert, so that the lines go to the new persons alone when a test makes
        // several invoices in one database.
        const int first = LastId("HASTA_DIGER", "FORM_ID") + 1;
        // The recursion counts from 1 up to persons, naming them "Kişi1", "Kişi2" and so on. Its
        // first row is unconditional, so at least one person is made even for 0.
        Raw("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " + std::to_string(persons) +
            ") INSERT INTO HASTA_DIGER (SICILNO, ADI, SOYADI, TARIH, PROTOKOLNO, TESHIS_ID) "
            "SELECT 'S' || I, 'Kişi' || I, 'Soy', '2026-03-06 09:00:00', 'P' || I, 0 FROM N");
        // Each new person gets one line of service 1 with quantity 1 and amount 10, so two persons
        // come to a net of 20.00 once the totals are recomputed.
        Raw("INSERT INTO FATURA_ITEM (FATURA_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, SERVIS_ID, MIKTAR, TARIH, "
            "UYGULAYAN_DOKTOR_ID, ISTEYEN_DOKTOR_ID, TUTAR) SELECT " +
            std::to_string(id) + ", FORM_ID, '000', 1, 1, 0, 1, TARIH, 0, 0, 10 FROM HASTA_DIGER WHERE FORM_ID >= " +
            std::to_string(first));
        return id;
    }
    // The saved invoice on the class, worked by the handler; "Çık" unless it closed.
    void OpenSaved(int faturaId, const std::function<void(CDialog&)>& work) {
        // this test program holds the dialog's template
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        host.OnModal(IDD_FATURA_ELDEN, [&](CDialog& d) {
            work(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CFaturaElden dlg(nullptr, &m_session);
        // The id has to be set before DoModal, since the invoice is loaded as the dialog opens.
        dlg.m_nFaturaId = faturaId;
        // MFC returns -1 when the dialog could not be created. Other results are accepted, because
        // the work may end the dialog in its own way.
        EXPECT_NE(dlg.DoModal(), -1);
    }

    TestHost host;
    int m_office = 0;
};
}  // namespace

// A new invoice person by person: the header's and the person's checks in
// their order, the first line of the chosen operation at its list price, the
// totals of every change (a removal recomputes the VAT too), the persons
// kept when the invoice is cancelled.
TEST_F(CounterInvoice, ANewInvoiceOfTwoPersonsItsTotalsAfterEachChangeAndItsCancel) {
    CString kurum, faturaNo, user, tani, afterSave, formNo;
    std::vector<CString> one, two, afterRemoval, afterCancel;
    std::vector<CString> amountsOne, amountsTwo, amountsAfterRemoval, lines;
    CString countTwo, countAfterRemoval, countAfterCancel, noAfterCancel, kurumAfterCancel;
    int faturaId = 0;
    host.OnModal(IDD_FATURA_ELDEN, [&](CDialog& d) {
        user = Text(d, IDC_ELDEN_KULLANICI);
        // The two presses meet the first refusals: a person before the invoice is saved, then an
        // invoice without an institution.
        TestHost::Press(d, IDC_ELDEN_KAYDET);
        TestHost::Press(d, IDC_ELDEN_FATURA_KAYDET);
        NextInstitution("SGK Merkez Şube");
        // Typing in the institution field opens the chooser, so its handler is registered just
        // before. The field then shows the chosen name in place of the typed letter.
        TestHost::SetText(d, IDC_ELDEN_KURUM, "s");
        kurum = Text(d, IDC_ELDEN_KURUM);
        TestHost::Press(d, IDC_ELDEN_FATURA_KAYDET);
        TestHost::Choose(d, IDC_ELDEN_MUDURLUK, 0);
        TestHost::SetText(d, IDC_ELDEN_KDV, "18");
        TestHost::Press(d, IDC_ELDEN_FATURA_KAYDET);
        faturaNo = Text(d, IDC_ELDEN_FATURA_NO);
        // The id comes from the database and is compared later with the number on the screen, so
        // the two check each other.
        faturaId = Int("SELECT MAX(FATURA_ID) FROM FATURA");

        TestHost::Press(d, IDC_ELDEN_KAYDET);  // no operation
        TestHost::Choose(d, IDC_ELDEN_ISLEM, 1);  // "Sevk"
        // A registry number of spaces counts as missing. The next presses fill one field at a
        // time, so each meets the following check: registry number, surname, then the protocol
        // number, which is also refused as a single space.
        Person(d, "   ", "O'Neil %_[x]", "", "");
        TestHost::Press(d, IDC_ELDEN_KAYDET);
        TestHost::SetText(d, IDC_ELDEN_SICIL_NO, "S-1");
        TestHost::Press(d, IDC_ELDEN_KAYDET);
        TestHost::SetText(d, IDC_ELDEN_SOYADI, "Çelik");
        TestHost::SetText(d, IDC_ELDEN_PROTOKOL_NO, " ");
        TestHost::Press(d, IDC_ELDEN_KAYDET);
        TestHost::SetText(d, IDC_ELDEN_PROTOKOL_NO, "P-1");
        TestHost::SetText(d, IDC_ELDEN_TC_NO, "11111111111");
        host.OnModal(IDD_FATURA_TANI, [](CDialog& t) {
            // Part of the name in lower case is enough to find "Tifo", and its record's id must
            // end up in the stored person.
            TestHost::SetText(t, IDC_TANI_ADI, "tif");
            TestHost::Press(t, IDOK);
        });
        TestHost::Press(d, IDC_ELDEN_TANI_GIR);
        tani = Text(d, IDC_ELDEN_TANI);
        SavePerson(d);
        one = Persons(d);
        afterSave = Text(d, IDC_ELDEN_ADI) + "|" + Text(d, IDC_ELDEN_TANI);
        formNo = Text(d, IDC_ELDEN_FORM_NO);
        amountsOne = Amounts(faturaId);
        // FORM_ID is left out because its value is not fixed. The remaining columns give
        // "000|7|7|0|1|50.00|" and the date.
        lines = Stored(kPersonLines, {"BIRIM_KOD", "ITEM_ID", "HIZMET_ID", "SERVIS_ID", "MIKTAR", "T", "D"});

        // The operation is not chosen again, yet this person also gets a referral line of 50.00,
        // so the choice outlasts the save while the person's fields are emptied.
        Person(d, "S-2", "Ayşe", "Kaya", "P-2");
        SavePerson(d);
        two = Persons(d);
        countTwo = Text(d, IDC_ELDEN_TOPLAM);
        amountsTwo = Amounts(faturaId);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/FaturaElden.png"));

        // Removing the first of two shows the renumbering: the second person becomes row 1, and
        // the totals fall from 118.00 back to 59.00.
        SelectRow(d, IDC_ELDEN_LISTE, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_ELDEN_KISI_SIL);
        afterRemoval = Persons(d);
        countAfterRemoval = Text(d, IDC_ELDEN_TOPLAM);
        amountsAfterRemoval = Amounts(faturaId);

        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_ELDEN_FATURA_IPTAL);
        afterCancel = Persons(d);
        countAfterCancel = Text(d, IDC_ELDEN_TOPLAM);
        noAfterCancel = Text(d, IDC_ELDEN_FATURA_NO);
        kurumAfterCancel = Text(d, IDC_ELDEN_KURUM);
        // Unlike a closing cancel, this one empties the dialog and leaves it open for the next
        // invoice, so it has to be closed here.
        TestHost::Press(d, IDCANCEL);
    });
    // The handler above runs inside this call. The form is found by its name, so the way through
    // the form table is tested along with the dialog.
    EXPECT_TRUE(CFnkDll::FormCagir("FaturaElden", nullptr));
    EXPECT_EQ(host.BoxTexts(),
              (std::vector<CString>{"Önçe Faturayı Kaydediniz", "kurum seçiniz", "Müdürlük Belirtiniz", "İşlem Seçiniz",
                                    "Sicil No giriniz", "soyadını giriniz", "protokol numarasını giriniz giriniz",
                                    "Sarf İçin Hayır Tuşuna Basınız", "Sarf İçin Hayır Tuşuna Basınız",
                                    "Silmek İstediğinizden Emin misiniz?",
                                    "Faturayı İptal Etmek İstediğinizden Emin misiniz?"}));
    EXPECT_EQ(user, "ADMIN");
    EXPECT_EQ(kurum, "SGK Merkez Şube");
    ASSERT_GT(faturaId, 0);
    EXPECT_EQ(faturaNo, SqlInt(faturaId));
    EXPECT_EQ(tani, "Tifo");
    EXPECT_EQ(one, std::vector<CString>{"1 O'Neil %_[x] Çelik"});
    EXPECT_EQ(afterSave, "|") << "the fields emptied for the next person";
    EXPECT_EQ(formNo, "0");
    // the referral's line at its list price, on the person's visit date
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Left(lines[0].GetLength() - 19), "000|7|7|0|1|50.00|");
    // One line of 50.00 at 18 percent gives a VAT of 9.00 and a grand total of 59.00, with nothing
    // withheld.
    EXPECT_EQ(amountsOne, std::vector<CString>{"50.00|9.00|0.00|59.00"});
    EXPECT_EQ(two, (std::vector<CString>{"1 O'Neil %_[x] Çelik", "2 Ayşe Kaya"}));
    EXPECT_EQ(countTwo, "Toplam = 2");
    EXPECT_EQ(amountsTwo, std::vector<CString>{"100.00|18.00|0.00|118.00"});
    EXPECT_EQ(afterRemoval, std::vector<CString>{"1 Ayşe Kaya"});
    EXPECT_EQ(countAfterRemoval, "Toplam = 1");
    EXPECT_EQ(amountsAfterRemoval, std::vector<CString>{"50.00|9.00|0.00|59.00"});
    EXPECT_TRUE(afterCancel.empty());
    EXPECT_EQ(countAfterCancel, "Toplam = 0");
    EXPECT_EQ(noAfterCancel, "");
    EXPECT_EQ(kurumAfterCancel, "");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA_ITEM"), 0);
    // Both persons are still stored, the one removed from the list as well as the one whose
    // invoice was cancelled. The removal takes the person's lines and not the person.
    EXPECT_EQ(Stored("SELECT SICILNO, ADI, SOYADI, TCNO, PROTOKOLNO, TESHIS_ID FROM HASTA_DIGER ORDER BY FORM_ID",
                     {"SICILNO", "ADI", "SOYADI", "TCNO", "PROTOKOLNO", "TESHIS_ID"}),
              (std::vector<CString>{"S-1|O'Neil %_[x]|Çelik|11111111111|P-1|" +
                                        SqlInt(Int("SELECT TESHIS_ID FROM TESHISLER WHERE KOD = 'A01'")),
                                    "S-2|Ayşe|Kaya||P-2|0"}));
    for (const CString& u : host.Unexpected()) ADD_FAILURE() << u.GetString();
}

// A saved invoice opened for its person's service lines: a service found by
// its code at a quantity above 0 only; the routine services all or none; two
// lines of one service, of which "Satır Sil" deletes the selected one; a
// person left without lines leaves the list. The totals follow every change.
TEST_F(CounterInvoice, TheServiceLinesOfAPersonAndTheTotalsAfterEach) {
    const int faturaId = SavedInvoice(kSubeMerkez, 1, 18);
    // Makes the database refuse service 3 and nothing else, so that a routine of "2, 3" fails
    // after its first insert.
    Raw("CREATE TRIGGER MX_REFUSE BEFORE INSERT ON FATURA_ITEM WHEN NEW.HIZMET_ID = 3 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CString kurum, kdv, office, user, count, formNo;
    std::vector<CString> persons, atOpening, found, afterRefusal, afterRoutine, afterSil, amountsAdded, boxes;
    CString name, cancelledName;
    bool stayed = true, refusalShown = false;
    OpenSaved(faturaId, [&](CDialog& d) {
        kurum = Text(d, IDC_ELDEN_KURUM);
        kdv = Text(d, IDC_ELDEN_KDV);
        office = mexor_site::ComboChosen(d, IDC_ELDEN_MUDURLUK);
        user = Text(d, IDC_ELDEN_KULLANICI);
        count = Text(d, IDC_ELDEN_TOPLAM);
        persons = Persons(d);
        // Selecting the row fills the form number and names the person whose lines the detail
        // dialog will show.
        SelectRow(d, IDC_ELDEN_LISTE, 0);
        formNo = Text(d, IDC_ELDEN_FORM_NO);
        host.OnModal(IDD_ELDEN_FATURA_DETAY, [&](CDialog& x) {
            atOpening = Column(x, IDC_EFD_LISTE, 4);
            // A cancelled service's code must leave the name empty. The valid code follows, so the
            // quantity checks below work on a service that was found.
            TestHost::SetText(x, IDC_EFD_HIZMET_KODU, "999000");  // cancelled
            cancelledName = Text(x, IDC_EFD_HIZMET_ADI);
            TestHost::SetText(x, IDC_EFD_HIZMET_KODU, "901620");
            name = Text(x, IDC_EFD_HIZMET_ADI);
            // Zero, a negative number, letters and an empty field are each answered by the same
            // notice, and OK must leave the dialog open.
            for (const char* bad : {"0", "-1", "abc", ""}) {
                TestHost::SetText(x, IDC_EFD_MIKTAR, bad);
                TestHost::Press(x, IDOK);
                stayed = stayed && x.IsModalRunning();
            }
            TestHost::SetText(x, IDC_EFD_MIKTAR, "2");
            TestHost::Press(x, IDOK);
        });
        TestHost::Press(d, IDC_ELDEN_HIZMET_DETAY);
        amountsAdded = Amounts(faturaId);

        SelectRow(d, IDC_ELDEN_LISTE, 0);
        host.OnModal(IDD_ELDEN_FATURA_DETAY, [&](CDialog& x) {
            found = Column(x, IDC_EFD_LISTE, 4);
            // the second insert is refused: none of the routine goes in
            ASSERT_TRUE(CInstallSettings::Set("ELDEN_FATURA_RUTIN_HIZMETLER", "2, 3"));
            // The refused insert brings up the error window, which has to be ended here before the
            // routine button's press can return.
            host.OnModal(kHataPenceresi, [&](CDialog& e) {
                refusalShown = true;
                e.EndDialog(IDOK);
            });
            TestHost::Press(x, IDC_EFD_RUTIN_EKLE);
            // Service 2 was accepted before service 3 failed, so an unchanged list shows that the
            // first insert was taken back.
            afterRefusal = Column(x, IDC_EFD_LISTE, 4);
            // The setting changes while the dialog is open, so it is read at each use. The entry
            // "x" is no number and is skipped, and services 2 and 4 go in.
            ASSERT_TRUE(CInstallSettings::Set("ELDEN_FATURA_RUTIN_HIZMETLER", "2,x,4"));
            x.GetDlgItem(IDC_EFD_MIKTAR)->SetFocus();
            // F2 does the same as the routine button, here with the focus in the quantity field.
            TestHost::KeyPress(VK_F2);
            afterRoutine = Column(x, IDC_EFD_LISTE, 4);
            EXPECT_TRUE(TestHost::SavePng(x, mexor_paths::ProgramFolder() + "/EldenFaturaDetay.png"));
            SelectRow(x, IDC_EFD_LISTE, 2);  // the second line of the hemogram
            TestHost::Press(x, IDC_EFD_SATIR_SIL);
            afterSil = Column(x, IDC_EFD_LISTE, 4);
            // The dialog is left through cancel, yet the added and deleted lines stay, because
            // they were written as they happened.
            TestHost::Press(x, IDCANCEL);
        });
        TestHost::Press(d, IDC_ELDEN_HIZMET_DETAY);
        boxes = host.BoxTexts();
    });
    Raw("DROP TRIGGER MX_REFUSE");
    EXPECT_EQ(kurum, "SGK Merkez Şube");
    EXPECT_EQ(kdv, "18");
    EXPECT_EQ(office, "DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ");
    EXPECT_EQ(user, "AYSE");
    EXPECT_EQ(count, "Toplam = 1");
    EXPECT_EQ(persons, std::vector<CString>{"1 Kişi1 Soy"});
    EXPECT_EQ(formNo, SqlInt(Int("SELECT MAX(FORM_ID) FROM HASTA_DIGER")));
    EXPECT_EQ(atOpening, std::vector<CString>{"Muayene"});
    EXPECT_EQ(cancelledName, "");
    EXPECT_EQ(name, "Hemogram");
    EXPECT_TRUE(stayed);
    // The examination is 10.00 and the two hemograms 40.00, together 50.00. At 18 percent that
    // adds 9.00 and makes 59.00.
    EXPECT_EQ(amountsAdded, std::vector<CString>{"50.00|9.00|0.00|59.00"});
    EXPECT_EQ(found, (std::vector<CString>{"Muayene", "Hemogram"}));
    EXPECT_TRUE(refusalShown);
    EXPECT_EQ(afterRefusal, found);
    EXPECT_EQ(afterRoutine, (std::vector<CString>{"Muayene", "Hemogram", "Hemogram", "Ücretsiz Hizmet"}));
    EXPECT_EQ(afterSil, (std::vector<CString>{"Muayene", "Hemogram", "Ücretsiz Hizmet"}));
    EXPECT_EQ(boxes, (std::vector<CString>{"Miktar Giriniz", "Miktar Giriniz", "Miktar Giriniz", "Miktar Giriniz"}));
    // The remaining hemogram is the one with quantity 2 and 40.00, so the removal went by the line
    // itself and not by its service.
    EXPECT_EQ(Stored("SELECT HIZMET_ID, ITEM_ID, MIKTAR, T = CONVERT(VARCHAR(30), TUTAR) FROM FATURA_ITEM ORDER BY ID",
                     {"HIZMET_ID", "ITEM_ID", "MIKTAR", "T"}),
              (std::vector<CString>{"1|1|1|10.00", "2|2|2|40.00", "4|4|1|0.00"}));
    EXPECT_EQ(Amounts(faturaId), std::vector<CString>{"50.00|9.00|0.00|59.00"});

    // every line deleted: the person leaves the list, the totals are 0
    std::vector<CString> left;
    OpenSaved(faturaId, [&](CDialog& d) {
        SelectRow(d, IDC_ELDEN_LISTE, 0);
        host.OnModal(IDD_ELDEN_FATURA_DETAY, [&](CDialog& x) {
            // The three rows are selected together, so a single press has to delete the whole
            // selection.
            for (int row = 0; row < 3; ++row) ListOf(x, IDC_EFD_LISTE).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            TestHost::Press(x, IDC_EFD_SATIR_SIL);
            TestHost::Press(x, IDOK);
        });
        TestHost::Press(d, IDC_ELDEN_HIZMET_DETAY);
        left = Persons(d);
        count = Text(d, IDC_ELDEN_TOPLAM);
    });
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(count, "Toplam = 0");
    EXPECT_EQ(Amounts(faturaId), std::vector<CString>{"0.00|0.00|0.00|0.00"});
    // The person's record survives although no line refers to it any more.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_DIGER"), 1);
    EXPECT_TRUE(host.Unexpected().empty());
}

// The 100th person of any institution and the 500th of the one the setting
// names give their notices instead of the emptied fields; a saved invoice
// that is not an institution's over-the-counter one does not open.
TEST_F(CounterInvoice, NoticesAtThe100thAndThe500thPersonAndOnlyOverTheCounterInvoicesOpen) {
    // The saved person is number before + 1, so 99 leads to the 100th and 499 to the 500th. The
    // last two cases show that the notice depends on the exact count and, at 500, on the
    // institution.
    struct Case {
        const char* name;
        int kurum;
        int before;
        const char* notice;  // null: the fields are emptied
    } cases[] = {
        {"the 100th of any institution", kSubeMerkez, 99, "100 Adet Giriş Oldu Lütfen Yeni Fatura dan Devam Ediniz"},
        {"the 100th of the 500's institution", kEmekliSandigi, 99,
         "100 Adet Giriş Oldu Lütfen Yeni Fatura dan Devam Ediniz"},
        {"the 500th of the 500's institution", kEmekliSandigi, 499, "500 Adet Emekli Sandığı Girdiniz"},
        {"the 500th of another institution", kSubeMerkez, 499, nullptr},
        {"the 101st", kSubeMerkez, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int faturaId = SavedInvoice(c.kurum, c.before);
        // Box texts are never cleared between the cases, so the count so far marks where this
        // case's own texts begin.
        const size_t shownBefore = host.BoxTexts().size();
        std::vector<CString> boxes;
        CString count, adi, last;
        OpenSaved(faturaId, [&](CDialog& d) {
            TestHost::Choose(d, IDC_ELDEN_ISLEM, 2);  // "Diş Muayenesi"
            Person(d, "S-N", "Son", "Kişi", "P-N");
            SavePerson(d);
            // One copy is taken so that both ends of the range below come from the same vector.
            const std::vector<CString> shown = host.BoxTexts();
            boxes.assign(shown.begin() + (long)shownBefore, shown.end());
            count = Text(d, IDC_ELDEN_TOPLAM);
            adi = Text(d, IDC_ELDEN_ADI);
            last = Column(d, IDC_ELDEN_LISTE, 0).back() + " " + Column(d, IDC_ELDEN_LISTE, 4).back();
        });
        std::vector<CString> expected{"Sarf İçin Hayır Tuşuna Basınız"};
        if (c.notice) expected.push_back(c.notice);
        EXPECT_EQ(boxes, expected);
        EXPECT_EQ(count, "Toplam = " + SqlInt(c.before + 1));
        EXPECT_EQ(last, SqlInt(c.before + 1) + " Son");
        // After a notice the typed name is still in its field, while without one it is emptied for
        // the next person.
        EXPECT_EQ(adi, c.notice ? "Son" : "");
        // The line is stored in each of the five cases, so the notice follows the save and does
        // not prevent it.
        EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA_ITEM WHERE HIZMET_ID = 8 AND FATURA_ID = " + SqlInt(faturaId)), 1);
    }

    // an invoice of a bundle, and one of a patient written by hand
    const struct {
        // Both members are SQL fragments with their own quotes, so that NULL can be passed as well
        // as a text.
        const char* kind;
        const char* elden;
    } others[] = {{"'K'", "NULL"}, {"'H'", "'E'"}};
    for (const auto& o : others) {
        CString sql;
        sql.Format("INSERT INTO FATURA (CARI_MUSTERI_TIP, CARI_MUSTERI_ID, TARIH, ELDEN_FATURA) VALUES (%s, %d, "
                   "'2026-03-06 11:00:00', %s)",
                   o.kind, kSubeMerkez, o.elden);
        ASSERT_TRUE(velkor_site::Site::Run(sql));
        // No handler is registered for this opening. The unchanged count shows that the dialog
        // never appeared and that the message box was all the user saw.
        const int modals = host.ModalCount();
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CFaturaElden dlg(nullptr, &m_session);
        dlg.m_nFaturaId = LastId("FATURA", "FATURA_ID");
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << o.kind;
        EXPECT_EQ(host.ModalCount(), modals);
        EXPECT_EQ(host.BoxTexts().back(), "Fatura Bilgilerine Ulaşılamadı");
    }
    EXPECT_TRUE(host.Unexpected().empty());
}

// "Sicil No" losing the focus fills the names of its persons: one pair at
// once, several through the list choice; the keyboard: F1 a new person with
// the focus in "Tc No", Enter on to the next field with its text selected,
// leaving "İşlem" for a new person the diagnosis choice.
TEST_F(CounterInvoice, TheRegistryNumbersNamesAndTheKeyboard) {
    const int faturaId = SavedInvoice(kSubeMerkez, 1);
    // The number S-7 has three persons but two different names, and the choice must offer the
    // equal pair once. The last number holds a quote and wildcard characters, which have to be
    // matched as plain text.
    Run({"INSERT INTO HASTA_DIGER (SICILNO, ADI, SOYADI) VALUES ('S-7', 'Ali', 'Veli')",
         "INSERT INTO HASTA_DIGER (SICILNO, ADI, SOYADI) VALUES ('S-7', 'Ali', 'Veli')",
         "INSERT INTO HASTA_DIGER (SICILNO, ADI, SOYADI) VALUES ('S-7', 'Ayşe', 'Kaya')",
         "INSERT INTO HASTA_DIGER (SICILNO, ADI, SOYADI) VALUES ('O''1 %_[', 'Tırnak', 'İşaret')"});
    struct Lookup {
        const char* typed;
        const char* names;  // "Adı Soyadı" afterwards
    };
    // The order matters: the last two entries find nothing and expect the names that the third one
    // filled in.
    const Lookup lookups[] = {
        {"S1", "Kişi1 Soy"},
        {" S-7 ", "Ayşe Kaya"},  // the second of the choice
        {"O'1 %_[", "Tırnak İşaret"},
        {"yok", "Tırnak İşaret"},  // none: nothing changes
        {"   ", "Tırnak İşaret"},
    };
    std::vector<CString> names, choiceRows;
    CString choiceCaption, tani;
    bool tcFocused = false, nextSelected = false, sicilFocused = false;
    OpenSaved(faturaId, [&](CDialog& d) {
        // Registered once, before the loop: just the number S-7 leads to a choice, and the modal
        // count at the end confirms that no other entry opened one.
        host.OnModal(kListeSecim, [&](CDialog& l) {
            l.GetWindowText(choiceCaption);
            const std::vector<CString> a = Column(l, IDC_LISTE_SECIM_LISTE, 0), s = Column(l, IDC_LISTE_SECIM_LISTE, 1);
            for (size_t i = 0; i < a.size(); ++i) choiceRows.push_back(a[i] + " " + s[i]);
            SelectRow(l, IDC_LISTE_SECIM_LISTE, 1);
            TestHost::Press(l, IDOK);
        });
        d.SetActiveWindow();
        for (const Lookup& l : lookups) {
            // The lookup runs when the field loses the focus, so the field has to own it first.
            // Setting the text alone would start nothing.
            d.GetDlgItem(IDC_ELDEN_SICIL_NO)->SetFocus();
            TestHost::Pump();
            TestHost::SetText(d, IDC_ELDEN_SICIL_NO, l.typed);
            d.GetDlgItem(IDC_ELDEN_PROTOKOL_NO)->SetFocus();
            TestHost::Pump();
            names.push_back(Text(d, IDC_ELDEN_ADI) + " " + Text(d, IDC_ELDEN_SOYADI));
        }
        // F1 leaves the focus in "Tc No". The registry field, which comes next, is given three
        // characters so that the selection can be measured after Enter moves on.
        TestHost::KeyPress(VK_F1);
        tcFocused = d.GetFocus() == d.GetDlgItem(IDC_ELDEN_TC_NO);
        TestHost::SetText(d, IDC_ELDEN_SICIL_NO, "abc");
        TestHost::KeyPress(VK_RETURN);
        sicilFocused = d.GetFocus() == d.GetDlgItem(IDC_ELDEN_SICIL_NO);
        int start = -1, end = -1;
        static_cast<CEdit*>(d.GetDlgItem(IDC_ELDEN_SICIL_NO))->GetSel(start, end);
        // The whole of "abc" is selected when the selection runs from 0 to 3, so typing would
        // replace the old number.
        nextSelected = start == 0 && end == 3;
        host.OnModal(IDD_FATURA_TANI, [](CDialog& t) {
            TestHost::SetText(t, IDC_TANI_KODU, "A01");
            TestHost::KeyPress(VK_RETURN);
        });
        // The F1 press above made this a new person, which is the condition for Enter here to open
        // the diagnosis choice.
        d.GetDlgItem(IDC_ELDEN_ISLEM)->SetFocus();
        TestHost::Pump();
        TestHost::KeyPress(VK_RETURN);
        TestHost::Pump();
        tani = Text(d, IDC_ELDEN_TANI);
    });
    EXPECT_EQ(names, (std::vector<CString>{"Kişi1 Soy", "Ayşe Kaya", "Tırnak İşaret", "Tırnak İşaret", "Tırnak İşaret"}));
    EXPECT_EQ(choiceCaption, "Seçim");
    EXPECT_EQ(choiceRows, (std::vector<CString>{"Ali Veli", "Ayşe Kaya"}));
    EXPECT_TRUE(tcFocused);
    EXPECT_TRUE(sicilFocused);
    EXPECT_TRUE(nextSelected);
    EXPECT_EQ(tani, "Tifo");
    EXPECT_EQ(host.ModalCount(), 3);  // the screen, the list choice, the diagnosis choice
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
}

// A registry number longer than its column is refused by the statement
// layer: no person, no line, the totals as they were.
TEST_F(CounterInvoice, ATooLongRegistryNumberSavesNothing) {
    const int faturaId = SavedInvoice(kSubeMerkez, 1, 18);
    // A picture of the whole database, so that a person, a line or changed totals would each show
    // up as a difference.
    const std::string before = AllTables();
    bool refused = false;
    OpenSaved(faturaId, [&](CDialog& d) {
        TestHost::Choose(d, IDC_ELDEN_ISLEM, 0);
        Person(d, std::string(200, '7').c_str(), "Uzun", "Sicil", "P-U");
        host.OnModal(kHataPenceresi, [&](CDialog& e) {
            refused = true;
            e.EndDialog(IDOK);
        });
        // Pressed directly, without an answer for the consumables question. The empty box list
        // below shows that no message box came up, just the error window.
        TestHost::Press(d, IDC_ELDEN_KAYDET);
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(Changes(before, AllTables()), "");
    EXPECT_TRUE(host.BoxTexts().empty());
}

// The invoice written here is the invoice dialog's like any other: it opens
// with its institution, lines and totals, prints, and its cancel there takes
// the invoice and its lines but keeps the persons.
TEST_F(CounterInvoice, TheInvoiceOpensPrintsAndCancelsThroughFaturaKes) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    // The program keeps the last chosen printer. It is emptied here and again at the end, so that
    // an earlier choice does not replace this test's queue and this queue is not remembered
    // afterwards.
    CPrinterDC::Kept().device.Empty();
    const int faturaId = SavedInvoice(kSubeMerkez, 2, 18);
    OpenSaved(faturaId, [&](CDialog& d) {
        TestHost::Choose(d, IDC_ELDEN_TEVKIFAT, 0);  // "5/10"
        // Saving the header alone recomputes the totals, which were stored as 0.
        TestHost::Press(d, IDC_ELDEN_FATURA_KAYDET);
    });
    // Two lines of 10.00 give 20.00, and 18 percent of it is 3.60. Half of the VAT, 1.80, is
    // withheld, so the grand total is 20.00 + 3.60 - 1.80 = 21.80.
    EXPECT_EQ(Amounts(faturaId), std::vector<CString>{"20.00|3.60|1.80|21.80"});
    EXPECT_EQ(Int("SELECT KDV_TEVKIFATI_ID FROM FATURA WHERE FATURA_ID = " + SqlInt(faturaId)),
              Int("SELECT ID FROM FATURA_KDV_TEVKIFATI"));

    CString customer, grand;
    std::vector<CString> lines;
    // The printer choice comes up inside the invoice dialog's print, so its handler is registered
    // before that dialog opens.
    host.OnModal(kYaziciSecimi, [&](CDialog& p) {
        auto* list = static_cast<CComboBox*>(p.GetDlgItem(1139));
        ASSERT_NE(list, nullptr);
        TestHost::Choose(p, 1139, list->FindStringExact(-1, queue.Name()));
        TestHost::Press(p, IDOK);
    });
    host.OnModal(IDD_FATURA, [&](CDialog& d) {
        d.GetDlgItemText(IDC_FAT_MUSTERI, customer);
        d.GetDlgItemText(IDC_FAT_GENEL_TOPLAM, grand);
        lines = Column(d, IDC_FAT_LISTE, 7);
        // The print comes before the cancel, as the cancel deletes the rows that the print reads.
        // No closing press follows, because the cancel ends this dialog.
        TestHost::Press(d, IDC_FAT_YAZDIR);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_IPTAL);
    });
    CFaturaKesBilgi request;
    request.FATURA_ID = faturaId;
    CFnkDll::FaturaKes(&request);
    EXPECT_EQ(customer, "SGK Merkez Şube");
    EXPECT_EQ(grand, "21,80");
    EXPECT_EQ(lines, (std::vector<CString>{"10,00", "10,00"}));
    // The printed file arrives after the press has returned, so it is awaited before its text is
    // read.
    ASSERT_EQ(queue.WaitForOutput(), "");
    const std::string pdf = mexor_test::PdfText(queue.OutputFile());
    EXPECT_NE(pdf.find("SGK Merkez Şube"), std::string::npos) << pdf;
    // The request object is also the answer: an id of 0 tells the caller that the invoice no
    // longer exists.
    EXPECT_EQ(request.FATURA_ID, 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM FATURA_ITEM"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_DIGER"), 2);
    EXPECT_TRUE(host.Unexpected().empty());
    CPrinterDC::Kept().device.Empty();
}
