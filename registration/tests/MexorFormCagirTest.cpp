// MexorDLL's FormCagir through the binder's dlopen of libMexorDLL.so: every
// name opens its screen (a stand-in naming it while the screen is not in this
// version; the duty roster gives only its notice) and answers as that screen
// answers when the user leaves it; any other name opens nothing and answers
// 1, and a screen without the record it reads opens nothing and answers 0. The print-choice dialog is MexorDLL's
// own on its dialog 1538.
#include "MexorSite.h"
#include "session/tests/VelkorSite.h"
#include "controls/PendingScreenDlg.h"
#include "controls/PrinterDC.h"
#include "data/FnkDll.h"
#include "data/Hasta.h"
#include "data/Hizmet.h"
#include "data/Kurum.h"
#include "data/CommandRights.h"
#include "data/Personel.h"
#include "data/SessionContext.h"
#include "data/ListeSecim.h"
#include "data/TCSorgulama.h"
#include "data/TaniSec.h"
#include "platform/afx/PrintDialog.h"
#include "platform/afx/TestHost.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/Paths.h"
#include "registration/WebSorgualamaDlg.h"
#include "platform/afx/tests/LocalHttpServer.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

using mexor_test::TestHost;

namespace {
enum {
    kUyari = 9094,
    kWeb = 147,
    kPrint = 1538,
    kKurum = 134,
    kHizmet = 143,
    kServis = 144,
    kListe = 145,
    kTc = 258,
    kMiktar = 9013,
    kDis = 9079,
    kHastaArama = 136,
    kPersonelSecim = 146,
    kGenelParametreler = 9010,
    kSaglikOcaklari = 9011,
    kExecuteSql = 9014,
    kPersonelGorev = 9025,
    kPersonelBirim = 9080,
    kPersonelUnvan = 9081,
    kIzinTipleri = 9082,
    kPersonelBrans = 9084,
    kSaglikEvi = 9085,
    kFormDetay = 9015,
    kBalyaTakip = 9018,
    kFaturaElden = 9023,
    kFiyatListesi = 9034,
    kTaniSec = 9032,
    kNoScreen = 0  // the screen tells why and ends before it is shown
};

// How the user leaves each kind of screen: the warning once its lock is over,
// the others with their cancel command.
void Leave(CDialog& d) {
    if (d.GetDlgItem(IDC_UYARI_TAMAM)) TestHost::FireTimer(d, 1);
    if (d.IsModalRunning()) TestHost::KeyPress(VK_ESCAPE);
}

TEST(MexorFormCagir, EveryNameOpensItsScreenAndAnswersAsItsCancelledScreen) {
    // the print dialog needs a printer to show
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    // the screens read the site's database
    velkor_site::Site site;
    ASSERT_TRUE(site.Open("ADMIN"));
    ASSERT_TRUE(site.Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (1, 'Poliklinik')"));
    ASSERT_TRUE(site.Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (2, 'Laboratuvar')"));
    ASSERT_TRUE(site.Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (1, 10)"));
    ASSERT_TRUE(site.Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (2, 10)"));
    ASSERT_TRUE(CFnkDll::LoadMexorDll());
    // the administrator's finished login: the SQL screen and the definitions open
    CSessionContext session;
    session.UserName = "ADMIN";
    session.BIRIM_KOD = "012";
    SetCommandRights(session, TRUE, {});
    CFnkDll::SetMember("MEXORAPP", &session);
    CPersonel staff;
    CString message = "Uyarı metni";
    CAdoCtrl query;
    HizmetSecParam service;
    ServisSecParam department;
    department.m_pQuery = &query;
    department.HIZMET_ID = 10;
    HizmetDetayParam quantity, teeth;
    teeth.m_ToothNumbers.Add(3);
    CKurum institution;
    CTCSorgulama person;
    person.ADI = "Ayşe";
    CListeSecim list;
    CWebSorguKaydi web;
    web.m_strUrl = ("http://127.0.0.1:" + std::to_string(mexor_test::LocalHttpServer::RefusingPort()) + "/ws").c_str();
    CPrinterDC printer;
    CHasta hasta;
    CTaniSec tani;
    tani.KOD = "kept";
    int number = 0;
    char text[] = "15012";
    struct Case {
        const char* name;
        void* arg;
        UINT dialog;
        BOOL result;
    } cases[] = {
        {"Uyari", (void*)message.GetString(), kUyari, 0},
        {"HizmetSec", &service, kHizmet, 0},
        {"ServisSec", &department, kServis, 0},
        {"HizmetDetay", &quantity, kMiktar, 0},
        {"HizmetEkBilgiDis", &teeth, kDis, 0},
        {"PersonelSec", &staff, kPersonelSecim, 0},
        {"GenelParametreler", nullptr, kGenelParametreler, IDCANCEL},
        {"SaglikOcaklari", nullptr, kSaglikOcaklari, IDCANCEL},
        {"DoktorAcilNobetCizelgesi", nullptr, kNoScreen, 2},
        {"ExecuteSql", nullptr, kExecuteSql, IDCANCEL},
        {"HastaFormDetay", text, kFormDetay, 1},
        {"WebSorgualamaDlg", &web, kWeb, 0},
        {"KurumArama", &institution, kKurum, 0},
        {"HastaArama", &hasta, kHastaArama, 0},
        {"BalyaTakip", nullptr, kBalyaTakip, 1},
        {"TCSorgulama", &person, kTc, 1},
        {"PrintDialog", &printer, kPrint, 0},
        {"ListeSecimDlg", &list, kListe, 0},
        {"FaturaElden", nullptr, kFaturaElden, 1},
        {"PersonelGorev", &number, kPersonelGorev, 0},
        {"PersonelBirim", &number, kPersonelBirim, 0},
        {"PersonelUnvan", nullptr, kPersonelUnvan, 0},
        {"PersonelIzinTipleri", nullptr, kIzinTipleri, 0},
        {"FiyatListesi", nullptr, kFiyatListesi, 1},
        {"PersonelBrans", nullptr, kPersonelBrans, 1},
        {"PersonelSaglikEvi", nullptr, kSaglikEvi, 1},
        {"TaniSec", &tani, kTaniSec, 0},
    };
    ASSERT_EQ(sizeof cases / sizeof cases[0], 27u);
    bool pendingShot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        CString caption, shown;
        host.OnModal(c.dialog, [&](CDialog& d) {
            d.GetWindowText(caption);
            d.GetDlgItemText(IDC_PENDING_SCREEN_TEXT, shown);
            if (c.dialog == IDD_PENDING_SCREEN && !pendingShot) {
                pendingShot = true;
                EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/MexorPendingScreen.png"));
            }
            Leave(d);
        });
        const HINSTANCE before = AfxGetResourceHandle();
        EXPECT_EQ(CFnkDll::FormCagir(c.name, c.arg), c.result);
        EXPECT_EQ(AfxGetResourceHandle(), before);
        EXPECT_EQ(host.ModalCount(), c.dialog == kNoScreen ? 0 : 1);
        EXPECT_EQ(host.BoxTexts().size(), c.dialog == kNoScreen ? 1u : 0u);
        EXPECT_TRUE(host.Unexpected().empty());
        EXPECT_TRUE(host.LeftOpen().empty());
        if (c.dialog == IDD_PENDING_SCREEN) {
            EXPECT_EQ(caption, c.name);
            EXPECT_EQ(shown, CPendingScreenDlg::TextFor(c.name));
        }
    }
    CFnkDll::SetMember("MEXORAPP", nullptr);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(staff.PERSONEL_ID, 0);
    EXPECT_EQ(hasta.HASTA_ID, 0);
    EXPECT_STREQ(text, "15012");
    // what the left screens wrote back: nothing but the tooth form's emptied
    // numbers and the national-ID form's names
    EXPECT_EQ(service.HIZMET_ID, 0);
    EXPECT_EQ(department.SERVIS_ID, 0);
    EXPECT_EQ(quantity.MIKTAR, 1);
    EXPECT_EQ(teeth.m_ToothNumbers.GetSize(), 0);
    EXPECT_EQ(institution.KURUM_ID, 0);
    EXPECT_EQ(person.ADI, "Ayşe");
    EXPECT_EQ(list.m_nChosenId, 0);
    EXPECT_EQ(tani.TESHIS_ID, 0);
    EXPECT_EQ(tani.KOD, "kept");
}

// Nothing opens for a name that is not byte for byte one of the table's: the
// caller takes it as done. A screen that would read a record it was not given
// (or a file number that is none) opens nothing either: the caller hears of
// it and gets 0.
TEST(MexorFormCagir, OtherNamesAndMissingRecordsOpenNothing) {
    ASSERT_TRUE(CFnkDll::LoadMexorDll());
    TestHost host;
    const char* others[] = {"hastaarama", "HastaArama ", " Uyari", "HIZMET_EDITSECIM", "PERSONEL_EDITSECIM", ""};
    for (const char* name : others) EXPECT_TRUE(CFnkDll::FormCagir(name, nullptr)) << name;
    EXPECT_TRUE(CFnkDll::FormCagir(nullptr, nullptr));
    EXPECT_TRUE(host.BoxTexts().empty());

    struct Case {
        const char* name;
        const char* arg;
    } refused[] = {
        {"Uyari", nullptr}, {"HizmetSec", nullptr}, {"KurumArama", nullptr}, {"HastaArama", nullptr},
        {"TCSorgulama", nullptr}, {"PrintDialog", nullptr}, {"ListeSecimDlg", nullptr}, {"TaniSec", nullptr},
        {"WebSorgualamaDlg", nullptr}, {"PersonelBirim", nullptr}, {"HastaFormDetay", nullptr},
        {"HastaFormDetay", ""}, {"HastaFormDetay", "012"}, {"HastaFormDetay", "Dosya012"},
        {"HastaFormDetay", "15 012"}, {"HastaFormDetay", "-15012"}, {"HastaFormDetay", "4294967311012"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.arg ? c.arg : "(null)"));
        const size_t before = host.BoxTexts().size();
        EXPECT_FALSE(CFnkDll::FormCagir(c.name, (void*)c.arg));
        ASSERT_EQ(host.BoxTexts().size(), before + 1);
        CString expected;
        expected.Format("%s İsimli Forma Gerekli Bilgi Gönderilmemiş. Velkora Haber Veriniz", c.name);
        EXPECT_EQ(host.BoxTexts().back(), expected);
    }
    EXPECT_EQ(host.ModalCount(), 0);
}

// MexorDLL's own dialog 1538: the printer, its settings and the preview
// switch go to the printing context on OK, its copy count stays; cancelled,
// the context is untouched.
TEST(MexorFormCagir, PrintDialogAnswersThePrintingContextWithoutTheCopyCount) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    queue.MakeDefault();
    ASSERT_TRUE(CFnkDll::LoadMexorDll());
    struct Case {
        int button;
        BOOL result;
        BOOL preview;
    } cases[] = {{IDOK, TRUE, 0}, {IDC_ONIZLEMEYE_AL, TRUE, 1}, {IDCANCEL, FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TestHost host;
        auto dc = std::make_unique<CPrinterDC>();
        dc->m_strDevice = "önceki";
        dc->m_nCopies = 7;
        CString caption, preview;
        host.OnModal(kPrint, [&](CDialog& d) {
            d.GetWindowText(caption);
            d.GetDlgItemText(IDC_ONIZLEMEYE_AL, preview);
            TestHost::SetText(d, IDC_PD_COPIES, "4");
            if (c.button == IDOK) EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/MexorPrintDialog.png"));
            TestHost::Press(d, c.button);
        });
        EXPECT_EQ(CFnkDll::FormCagir("PrintDialog", dc.get()), c.result);
        EXPECT_EQ(caption, "Yazıcı Seçim Ekranı");
        EXPECT_EQ(preview, "Ön İzlemeye Al");
        EXPECT_EQ(dc->m_nCopies, 7);
        EXPECT_EQ(dc->m_bPreview, c.preview);
        EXPECT_EQ(dc->m_strDevice, c.result ? CString(queue.Name()) : CString("önceki"));
        EXPECT_EQ(dc->m_pDevMode != nullptr, c.result == TRUE);
        EXPECT_TRUE(host.Unexpected().empty());
    }
}
}  // namespace
