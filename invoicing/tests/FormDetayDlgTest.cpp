// The patient file's detail through MexorDLL's FormCagir "HastaFormDetay":
// the lines not cancelled, those of a "B" department only once approved,
// in their order of time, with their doctors and dates with the time of
// day; a text that is no file number is refused as before.
#include "BundleSite.h"
#include "platform/system/Paths.h"

namespace bundle_site {
namespace {
// Drives the patient file's detail dialog from outside. The test writes service lines into the
// site's database, asks CFnkDll::FormCagir for "HastaFormDetay" by name, and reads the opened
// dialog's list through a handler registered with the host. What the handler copies into local
// vectors is compared after the call returns, and then two malformed keys are tried. The handler
// has to be registered before the form is called, since the dialog is modal.
class FormDetay : public BundleSite {};

TEST_F(FormDetay, TheLiveLinesOfTheFileWithTheirDoctorsAndTimes) {
    Run({"INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (16, 'Türsüz')",
         "UPDATE PERSONEL SET ADI = 'İsteyen', SOYADI = 'Hekim' WHERE PERSONEL_ID = 71"});
    const int form = File("042", kAli, kUst);
    const int other = File("001", kAli, kUst);
    // Inserts the line first, then sets its time, performing doctor and user through the item
    // number that Line returns. The tarih text gets its SQL quotes here, whereas onay must arrive
    // as finished SQL: a bare NULL or a date already in quotes.
    auto line = [&](int hizmet, int servis, const char* tarih, const char* iptal, const char* onay, const char* tutar) {
        const int item = Line(form, "042", hizmet, 1, tutar, iptal, 1, servis, onay);
        Run({("UPDATE HASTA_FORM_ITEM SET TARIH = '" + CString(tarih) + "', UYGULAYAN_DOKTOR_ID = 274000, "
              "USER_NAME = 'AYSE' WHERE ITEM_ID = " + SqlInt(item)).GetString()});
    };
    // The times are deliberately out of order: 11:15:30 goes in first and 08:00:00 fourth, yet the
    // list must start with 08:00:00, so insertion order can't pass for time order. The two
    // hemograms differ in amount, so 21,00 in the result proves that the approved one was shown.
    line(kMuayene, kPoliklinik, "2026-03-09 11:15:30", "H", "NULL", "10");
    line(kHemogram, kLaboratuar, "2026-03-09 09:00:00", "H", "NULL", "20");                   // "B", not approved
    line(kHemogram, kLaboratuar, "2026-03-09 10:00:05", "H", "'2026-03-09 12:00:00'", "21");  // "B", approved
    line(kSevk, 16, "2026-03-09 08:00:00", "H", "NULL", "0");                                 // no type: "A"
    line(kMuayene, kPoliklinik, "2026-03-09 07:00:00", "E", "NULL", "99");                    // cancelled
    // A line of another patient file, which must not turn up among the three expected rows.
    Line(other, "001", kMuayene);
    std::vector<CString> rows;
    std::vector<CString> headings;
    host.OnModal(IDD_FORM_DETAY, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, "Form Detay");
        CListCtrl& list = *static_cast<CListCtrl*>(d.GetDlgItem(IDC_FRD_LISTE));
        // Column 5 is the code, 7 the cancelled flag, 8 the time, 10 the amount, 13 and 14 the two
        // doctors, 15 the department, 16 the service type and 17 the user.
        for (int r = 0; r < list.GetItemCount(); ++r)
            rows.push_back(list.GetItemText(r, 5) + "|" + list.GetItemText(r, 7) + "|" + list.GetItemText(r, 8) + "|" +
                           list.GetItemText(r, 10) + "|" + list.GetItemText(r, 13) + "|" + list.GetItemText(r, 14) +
                           "|" + list.GetItemText(r, 15) + "|" + list.GetItemText(r, 16) + "|" +
                           list.GetItemText(r, 17));
        headings = mexor_site::Headings(d, IDC_FRD_LISTE);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/FormDetay.png").GetString()));
        TestHost::KeyPress(VK_ESCAPE);
    });
    // The key goes over as a bare pointer into this string, so it needs a variable that outlives
    // the call.
    CString key = Key(form, "042");
    EXPECT_TRUE(CFnkDll::FormCagir("HastaFormDetay", (void*)key.GetString()));
    EXPECT_EQ(rows, (std::vector<CString>{
                        "520050|H|09.03.2026 08:00:00|0,00|İsteyen Hekim|Taşınan Hekim|Türsüz|Muayene|AYSE",
                        "901620|H|09.03.2026 10:00:05|21,00|İsteyen Hekim|Taşınan Hekim|Laboratuar|Tahlil|AYSE",
                        "520030|H|09.03.2026 11:15:30|10,00|İsteyen Hekim|Taşınan Hekim|Poliklinik|Muayene|AYSE",
                    }));
    // Has to stop the test on a mismatch, because the slice below reaches up to heading 22 and
    // would run past a shorter vector.
    ASSERT_EQ(headings.size(), 27u);
    EXPECT_EQ(std::vector<CString>(headings.begin() + 5, headings.begin() + 23),
              (std::vector<CString>{"Kod", "Adı", "İpt", "Tarih", "Mik", "Tutar", "Hasta Ödeme", "Kurum Ödeme",
                                    "İsteyen Doktor", "Uygulayan Doktor", "Servis Adı", "Hizmet Türü", "Kullanıcı",
                                    "Kurum Fatura", "Ödeme Durum", "Ödeme No", "İptal Eden", "İptal Tarihi"}));
    // no file number: the form's refusal, no dialog
    for (const char* text : {"abc042", "42"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CFnkDll::FormCagir("HastaFormDetay", (void*)text));
        EXPECT_EQ(host.BoxTexts().back(), "HastaFormDetay İsimli Forma Gerekli Bilgi Gönderilmemiş. Velkora Haber Veriniz");
    }
    // Still the one dialog of the valid key; the two refusals added message boxes but no modal.
    EXPECT_EQ(host.ModalCount(), 1);
}
}  // namespace
}  // namespace bundle_site
