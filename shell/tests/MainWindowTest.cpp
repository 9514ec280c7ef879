// The main window through the real start-up: every item of its menu chosen
// as the user chooses it, the title as documents close, the logo on the
// empty area, and the Ctrl key that stops the window's keys and clicks.
#include "MainWindowFixture.h"
#include "admission/HastaForm.h"
#include "admission/resource.h"
#include "lab/definitions/resource.h"
#include "lab/samples/resource.h"
#include "controls/PendingScreenDlg.h"
#include "data/FnkDll.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/System.h"
#include <cstdio>
#include <fstream>

using mexor_test::TestHost;
using shell_site::MainWindowTest;

namespace {
// What an item opens: a program dialog (its placeholder names caption and
// class), a screen of the program by its template, the message list, a view
// by document name, a library's form by name (its stand-in, or only a
// notice), the admission screen after MexorDLL's patient search (its title),
// the doctor screen's refusal of a user who is no doctor, or nothing.
enum What { kPlaceholder, kScreen, kMessageList, kView, kForm, kNotice, kAdmission, kNoDoctor, kNothing, kDisabled };
struct Item {
    const char* popup;
    const char* item;
    What what;
    const char* name;  // the class, the document name, the form name or the notice
    UINT dialog = 0;   // a screen's template
};

// MexorDLL's patient search and its text.
const UINT kHastaArama = 136, kAramaText = 9011;

const Item kItems[] = {
    {"Hasta Kabul", "Hasta Kabul Giriş", kAdmission, "Poliklinik Hasta Kabul", IDD_HASTA_FORM},
    {"Hasta Kabul", "Hasta Kabul Acil", kAdmission, "Acil Hasta Kabul", IDD_HASTA_FORM},
    {"Doktor İşlemleri", "Muayene İşlemleri", kNoDoctor, "CDoktorForm"},
    {"Doktor İşlemleri", "Tahakkuk Döküm Listesi", kScreen, "CDoktorHastaListesi", IDD_DOKTOR_HASTA_LISTESI},
    {"Doktor İşlemleri", "Doktor Acil Nöbet Çizelgesi", kNotice,
     "Bu Ekranı Kullanmanıza Gerek Kalmadı. Acil Otomatik İşlem Yapıyor"},
    {"Doktor İşlemleri", "Doktor Puanları", kPlaceholder, "CRaporPuanlama"},
    {"Doktor İşlemleri", "Yapılan İşlemler", kPlaceholder, "CRaporAcil"},
    {"Doktor İşlemleri", "Aktif Doktorlar", kScreen, "COperAktiifDoktorlar", IDD_OPER_AKTIF_DOKTORLAR},
    {"Doktor İşlemleri", "Tanı İstatistiği", kScreen, "CDoktorTaniRapor", IDD_DOKTOR_TANI_RAPOR},
    {"Doktor İşlemleri", "Laboratuar Hizmet Dağılımı", kPlaceholder, "CRaporLabHizmetDagilim"},
    {"Zeza Çalışmaları", "Etf Formları", kView, "Ev Halkı Tespit Fişleri"},
    {"Zeza Çalışmaları", "Etf Sorgulama", kForm, "EtfSorgulama"},
    {"Zeza Çalışmaları", "Nüfüs Tespiti", kView, "Nüfüs Tespiti"},
    {"Zeza Çalışmaları", "Nüfüs Piramidi", kForm, "NufusPiramidi"},
    {"Zeza Çalışmaları", "Aşı Takip", kForm, "AsiTakip"},
    {"Zeza Çalışmaları", "Eksik Aşılar", kForm, "AsiDurum"},
    {"Zeza Çalışmaları", "Bildirimi Zorunlu Hastalıklı Hastalar", kForm, "BildirimZorunluHastalikListesi"},
    {"Zeza Çalışmaları", "Kuduzlu Hasta Takip", kForm, "KuduzHastaTakip"},
    {"Zeza Çalışmaları", "Tanı Ve Hastalıkların Eşleştirme", kForm, "TaniEslestirme"},
    {"AÇSA-P", "Bebek Dostu", kForm, "BebekDostu"},
    {"Sağlık Ocağı Formları", "Aylık Formlar", kForm, "SOAylikRaporlar"},
    {"Sağlık Ocağı Formları", "Fenilketörüni Takip", kForm, "FenilketoruniTakip"},
    {"Laboratuar", "Örnek Takip (Yeni)", kView, "Örnek Takip"},
    {"Laboratuar", "Hastadan Örnek Alma", kScreen, "CLabHastaOrn", IDD_LAB_HASTA_ORN},
    {"Laboratuar", "Örnek Teslim Alma", kNothing, ""},
    {"Laboratuar", "Örnek Takip", kScreen, "CLabOrnekTakip", IDD_LAB_ORNEK_TAKIP},
    {"Laboratuar", "Online Cihazlar", kView, "ONLINECIHAZ"},
    {"Laboratuar", "Örnek Tanımlama", kScreen, "CLabParamOrnekTanimlama", IDD_LAB_PARAM_ORNEK_TANIMLAMA},
    {"Laboratuar", "Cihaz Ayarları", kScreen, "CLabCihazTanimlama", IDD_LAB_CIHAZ_TANIMLAMA},
    {"Laboratuar", "Kalite Kontrol Sonuçları", kScreen, "CLabKaliteKontrol", IDD_LAB_KALITE_KONTROL},
    {"Laboratuar", "Kalite Kontrol Mean ve SD Değerleri", kScreen, "CLabKaliteKontrolReferans",
     IDD_LAB_KALITE_KONTROL_REFERANS},
    {"Laboratuar", "Levey Jennings (LJ)", kScreen, "CLabKaliteKontrolGrafik", IDD_LAB_KALITE_KONTROL_GRAFIK},
    {"Fatura", "Fatura Takip", kView, "FATURATAKIP"},
    {"Fatura", "Fatura Raporları", kScreen, "CFaturaSorgulama", IDD_FATURA_SORGULAMA},
    {"Fatura", "Kurum Fiyat Listesi", kScreen, "CFiyatListesi", 9034},
    {"Fatura", "Fatura Edilmiş Lab Sorgulama", kScreen, "CFaturaLabSorgulama", IDD_FATURA_LAB_SORGULAMA},
    {"Müdürlük İşlemleri", "Personel Takip", kPlaceholder, "CPersonelTanimlama"},
    {"Müdürlük İşlemleri", "Personel Ünvana Göre Dağılımı", kPlaceholder, "CPersonelRapor"},
    {"Müdürlük İşlemleri", "Personel İzin ve Rapor Girişleri", kPlaceholder, "CPersonelIizinGirisleri"},
    {"Müdürlük İşlemleri", "Evrak Takip", kNothing, ""},
    {"Müdürlük İşlemleri", "Yeşilkart Gözlük Defteri", kNothing, ""},
    {"Müdürlük İşlemleri", "Medikal Malzeme Takip", kNothing, ""},
    {"Müdürlük İşlemleri", "Mesaj Gönderme", kMessageList, "CMesajListesi"},
    {"Müdürlük İşlemleri", "Personel Özel", kPlaceholder, "CPersonelOzelListe"},
    {"Müdürlük İşlemleri", "Personel Özel Rapor", kPlaceholder, "CPersonelOzelRapor"},
    {"Müdürlük İşlemleri", "Personel Özel Ünvanlara Dağılım", kPlaceholder, "CPersonelRaporOzel"},
    {"Ayniyat-Anbar", "Ayniyat Takip", kNothing, ""},
    {"Ayniyat-Anbar", "Stok Fişleri", kNothing, ""},
    {"Ayniyat-Anbar", "Stok Durum Raporu", kNothing, ""},
    {"Raporlar", "Muayene Dağılımları", kPlaceholder, "CRaporMuayeneDagilim"},
    {"Raporlar", "Hizmet Dağılımları", kPlaceholder, "CRaporHizmetDagilim"},
    {"Raporlar", "Doktor Mesai Analizi", kPlaceholder, "CRaporDoktorMesaiAnalizi"},
    {"Raporlar", "Doktor ve Hasta İstatiği", kPlaceholder, "CRaporDoktorHastaIstatistigi"},
    {"Raporlar", "Laboratuar Hizmet Dağılım", kPlaceholder, "CRaporLabHizmetDagilim"},
    {"Raporlar", "Etf Dağılım", kPlaceholder, "CRaporEtfDagilim"},
    {"Raporlar", "Yaş Gruplarına Dağılım", kPlaceholder, "CRaporHastaYasGruplari"},
    {"Mesajlar", "Mesajlarım", kNothing, ""},
    {"Sistem Operatörü", "Grup ve Kullanıcı Yetkileri", kView, "Grup Yetkileri"},
    {"Sistem Operatörü", "Şifre Değiştirme", kScreen, "COperSifreDegistir", IDD_OPER_SIFRE_DEGISTIR},
    {"Sistem Operatörü", "Pratik Tetkik Grup Tanımlama", kScreen, "COperPratikTetkikGrup", IDD_OPER_PRATIK_TETKIK_GRUP},
    {"Sistem Operatörü", "Hizmet Tanımlama", kScreen, "COperHizmetTanimlama", IDD_OPER_HIZMET_TANIMLAMA},
    {"Sistem Operatörü", "Doktor Tanımlama", kScreen, "COperPersonelTnml", IDD_OPER_PERSONEL_TNML},
    {"Sistem Operatörü", "Anlaşmalı Kurumlar", kView, "ANLASMALIKURUM"},
    {"Sistem Operatörü", "Genel Parametreler", kScreen, "CGenelParametreler", 9010},
    {"Sistem Operatörü", "Sağlık Ocakları Tanımlama", kScreen, "SaglikOcaklari", 9011},
    {"Sistem Operatörü", "Sql Execute", kScreen, "CExecuteSql", 9014},
    {"Sistem Operatörü", "Hasta Birleştir", kScreen, "COperHastaBirlestir", IDD_OPER_HASTA_BIRLESTIR},
    {"Sistem Operatörü", "Port Tipi Ayarlanması", kScreen, "CPortTipi", IDD_PORT_TIPI},
    {"Sistem Operatörü", "Gelen Mesajlarım", kDisabled, ""},
    {"Sistem Operatörü", "Veri Aktarım Durumu", kScreen, "CVeriAktarimDurumu", IDD_VERI_AKTARIM_DURUMU},
    // the outside library is not beside the program yet
    {"Database İşlemleri", "Database Karşılaştır", kNothing, ""},
    {"Database İşlemleri", "Sağlık Ocağı Server Oluşturma", kNothing, ""},
};

std::string DatabaseBesideTheProgram() { return std::string(mexor_paths::ProgramFolder().GetString()) + "/libDATABASE.so"; }

bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}
}  // namespace

TEST_F(MainWindowTest, EveryItemOfTheMenuOpensItsScreenAndCikisEndsTheProgram) {
    std::remove(DatabaseBesideTheProgram().c_str());
    ASSERT_EQ(sizeof kItems / sizeof kItems[0], 72u);  // with "Çıkış" below: 73
    for (const Item& c : kItems) {
        SCOPED_TRACE(std::string(c.popup) + " / " + c.item);
        const int modalsBefore = host.ModalCount();
        const size_t childrenBefore = Children().size();
        CString shownScreen, shownClass;
        bool listShown = false;
        if (c.what == kPlaceholder || c.what == kForm)
            host.OnModal<CPendingScreenDlg>([&](CPendingScreenDlg& d) {
                shownScreen = d.m_strScreen;
                shownClass = d.m_strClass;
                TestHost::Press(d, IDCANCEL);
            });
        const size_t boxesBefore = host.BoxTexts().size();
        if (c.what == kMessageList || c.what == kScreen)
            host.OnModal(c.what == kScreen ? c.dialog : IDD_MESAJ_LISTESI, [&](CDialog& d) {
                listShown = true;
                TestHost::Press(d, IDCANCEL);
                // a screen without "Kapat" closes by its close box
                if (d.IsModalRunning()) d.SendMessage(WM_CLOSE);
            });
        bool searched = false;
        CString title;
        if (c.what == kAdmission) {
            // MexorDLL's patient search comes first; cancelled, the screen stays empty
            host.OnModal(kHastaArama, [&](CDialog& d) {
                searched = true;
                TestHost::Press(d, IDCANCEL);
            });
            host.OnModal(c.dialog, [&](CDialog& d) {
                d.GetWindowText(title);
                TestHost::Press(d, IDCANCEL);
            });
        }
        ASSERT_EQ(TestHost::ChooseFromMenuBar(*frame, c.popup, c.item), c.what != kDisabled);
        TestHost::Pump();
        switch (c.what) {
        case kPlaceholder:
            EXPECT_STREQ(shownScreen, c.item);
            EXPECT_STREQ(shownClass, c.name);
            EXPECT_EQ(host.ModalCount(), modalsBefore + 1);
            break;
        case kForm:
            EXPECT_STREQ(shownScreen, c.name);
            EXPECT_EQ(host.ModalCount(), modalsBefore + 1);
            break;
        case kNotice:
            ASSERT_EQ(host.BoxTexts().size(), boxesBefore + 1);
            EXPECT_STREQ(host.BoxTexts().back(), c.name);
            EXPECT_EQ(host.ModalCount(), modalsBefore);
            break;
        case kNoDoctor:
            ASSERT_EQ(host.BoxTexts().size(), boxesBefore + 2);
            EXPECT_STREQ(host.BoxTexts()[boxesBefore], "Doktor Modülünü Kullanma Yetkiniz Yok. Bilgi İşlemle Gürüşünüz");
            EXPECT_STREQ(host.BoxTexts().back(), "Doktor Seçmediniz");
            EXPECT_EQ(host.ModalCount(), modalsBefore);
            break;
        case kMessageList:
        case kScreen: EXPECT_TRUE(listShown); break;
        case kAdmission:
            EXPECT_TRUE(searched);
            EXPECT_STREQ(title, c.name);
            EXPECT_EQ(host.ModalCount(), modalsBefore + 2);
            break;
        case kView:
            ASSERT_EQ(Children().size(), childrenBefore + 1);
            EXPECT_STREQ(DocNameOf(Children().back()), c.name);
            EXPECT_EQ(host.ModalCount(), modalsBefore);
            break;
        case kNothing:
        case kDisabled:
            EXPECT_EQ(host.ModalCount(), modalsBefore);
            EXPECT_EQ(Children().size(), childrenBefore);
            break;
        }
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().back().GetString();
    }
    EXPECT_EQ(host.BoxTexts().size(), 3u);  // the duty roster's notice, the doctor screen's two

    // The outside library beside the program receives its form by name, with no argument.
    ASSERT_TRUE(CopyFile(MEXOR_DATABASE_PROBE, DatabaseBesideTheProgram()));
    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Database İşlemleri", "Database Karşılaştır"));
    TestHost::Pump();
    std::remove(DatabaseBesideTheProgram().c_str());
    HMODULE database = g_hDatabaseDll.load();
    ASSERT_NE(database, nullptr);
    auto lastForm = reinterpret_cast<const char* (*)()>(GetProcAddress(database, "ProbeLastForm"));
    auto lastArgNull = reinterpret_cast<int (*)()>(GetProcAddress(database, "ProbeLastArgNull"));
    ASSERT_TRUE(lastForm && lastArgNull);
    EXPECT_STREQ(lastForm(), "STRIPT");
    EXPECT_EQ(lastArgNull(), 1);

    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Programı Kapat", "Çıkış"));
    EXPECT_EQ(TheMexorApp().Run(), 0);
    EXPECT_EQ(TheMexorApp().m_pMainWnd, nullptr);
}

// Both admission items of the real program: the patient found in MexorDLL's
// search is on the screen, whose title is its mode's.
TEST_F(MainWindowTest, TheAdmissionItemsShowTheSearchedPatientInTheirMode) {
    ASSERT_TRUE(Site::Run("INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, TC_NO, YAKINLIK_KODU) "
                          "VALUES (1012, '000', 'AYŞE', 'ÇELİK', '12345678901', 'K')"));
    const struct {
        const char* item;
        const char* title;
    } cases[] = {{"Hasta Kabul Giriş", "Poliklinik Hasta Kabul"}, {"Hasta Kabul Acil", "Acil Hasta Kabul"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        CString title, name, surname;
        host.OnModal(kHastaArama, [](CDialog& d) {
            TestHost::SetText(d, kAramaText, "12345678901");
            TestHost::KeyPress(VK_RETURN);
        });
        ASSERT_TRUE(RunFromMenu<CHastaForm>("Hasta Kabul", c.item, [&](CHastaForm& d) {
            d.GetWindowText(title);
            d.GetDlgItemText(IDC_HF_ADI, name);
            d.GetDlgItemText(IDC_HF_SOYADI, surname);
            TestHost::Press(d, IDCANCEL);
        }));
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(name, "AYŞE [ 1012 ]");
        EXPECT_STREQ(surname, "ÇELİK");
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().back().GetString();
    }
}

TEST_F(MainWindowTest, TwoSampleTrackingWindowsAndTheTitleAfterEachClose) {
    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Laboratuar", "Örnek Takip (Yeni)"));
    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Laboratuar", "Örnek Takip (Yeni)"));
    // a library's document too: it sets the title as it closes, the frame keeps it
    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Fatura", "Fatura Takip"));
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 3u);
    EXPECT_STREQ(DocNameOf(Children()[0]), "Örnek Takip");
    EXPECT_STREQ(DocNameOf(Children()[1]), "Örnek Takip");
    EXPECT_NE(Children()[0], Children()[1]);
    while (!Children().empty()) {
        Children().back()->SendMessage(WM_CLOSE);
        TestHost::Pump();
        // a maximised child that is left shows its name after the frame's title
        EXPECT_EQ(Title().Left((int)strlen(shell_site::kMainTitle)), CString(shell_site::kMainTitle));
        if (!Children().empty()) frame->MDIActivate(Children().front());
        TestHost::Pump();
        EXPECT_EQ(Title().Find("MEXOR"), -1) << Title().GetString();
    }
    EXPECT_STREQ(Title(), shell_site::kMainTitle);
}

TEST_F(MainWindowTest, TheLogoIsDrawnInItsRectangleOnWhite) {
    CClientWnd& client = frame->m_wndClient;
    ASSERT_NE(client.m_hWnd, nullptr);
    CRect area;
    client.GetClientRect(&area);
    // no file, then a broken one: white, no message
    EXPECT_EQ(TestHost::PixelAt(client, area.Width() / 2, area.Height() / 3), RGB(255, 255, 255));
    const std::string logo = mexor_paths::Map(CClientWnd::kLogoFile).str();
    ASSERT_TRUE(mexor_paths::EnsureParent(logo.c_str()));
    std::ofstream(logo, std::ios::binary) << "EMF değil";
    client.Invalidate();
    EXPECT_EQ(TestHost::PixelAt(client, area.Width() / 2, area.Height() / 3), RGB(255, 255, 255));
    EXPECT_TRUE(host.BoxTexts().empty());

    // a picture twice as wide as high
    const int bounds[4] = {0, 0, 199, 99}, frameMm[4] = {0, 0, 4000, 2000}, box[4] = {0, 0, 200, 100};
    ASSERT_TRUE(mexor_test::WriteTestMetaFile(logo, bounds, frameMm, RGB(0, 0, 200), box));
    client.Invalidate();
    TestHost::Pump();
    CClientDC dc(&client);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int w = tm.tmAveCharWidth;
    ASSERT_GT(w, 0);
    const CRect into(40 * w, 15 * w, 120 * w, 15 * w + 80 * w * 99 / 199);
    ASSERT_LT(into.CenterPoint().x, area.right);
    EXPECT_EQ(TestHost::PixelAt(client, into.CenterPoint().x, into.CenterPoint().y), RGB(0, 0, 200));
    EXPECT_EQ(TestHost::PixelAt(client, into.left + 6, into.top + 6), RGB(0, 0, 200));
    EXPECT_EQ(TestHost::PixelAt(client, std::min(into.right, area.right) - 6, into.bottom - 6), RGB(0, 0, 200));
    EXPECT_EQ(TestHost::PixelAt(client, into.left - 8, into.CenterPoint().y), RGB(255, 255, 255));
    // on a screen narrower than 120 characters the picture runs out of the area
    if (into.right + 8 < area.right)
        EXPECT_EQ(TestHost::PixelAt(client, into.right + 8, into.CenterPoint().y), RGB(255, 255, 255));
    EXPECT_EQ(TestHost::PixelAt(client, into.CenterPoint().x, into.top - 8), RGB(255, 255, 255));
    EXPECT_EQ(TestHost::PixelAt(client, into.CenterPoint().x, into.bottom + 8), RGB(255, 255, 255));
    const std::string png = std::string(mexor_paths::ProgramFolder().GetString()) + "/MexorMainWindow-" +
                            (getenv("DISPLAY") && std::string(getenv("QT_QPA_PLATFORM") ?: "") == "xcb" ? "xvfb" : "offscreen") +
                            ".png";
    EXPECT_TRUE(TestHost::SavePng(*frame, png.c_str()));
}

TEST_F(MainWindowTest, WhileCtrlIsHeldClicksMenusAndCommandsDoNothingButTimersRun) {
    ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Sistem Operatörü", "Grup ve Kullanıcı Yetkileri"));
    TestHost::Pump();
    ASSERT_EQ(Children().size(), 1u);
    CView* view = Children()[0]->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto* groups = static_cast<CListCtrl*>(view->GetDlgItem(1009));
    ASSERT_NE(groups, nullptr);
    CRect row;
    groups->GetItemRect(1, &row, LVIR_BOUNDS);

    TestHost::SetKey(VK_CONTROL, true);
    const int modals = host.ModalCount();
    frame->PostMessage(WM_COMMAND, 32773);
    TestHost::Pump();
    EXPECT_EQ(host.ModalCount(), modals);
    TestHost::Click(*groups, row.CenterPoint());
    TestHost::Pump();
    EXPECT_EQ(groups->GetNextItem(-1, LVNI_SELECTED), -1);
    const CPoint bar = TestHost::MenuBarPoint(*frame, "Laboratuar");
    ASSERT_NE(bar.x, -1);
    TestHost::Click(*frame, bar);
    TestHost::Pump();
    EXPECT_FALSE(TestHost::MenuOpen());
    // the timer still fires: its first tick makes the notice
    frame->SetTimer(CMainFrame::kMessageTimer, 5, nullptr);
    EXPECT_TRUE(TestHost::PumpUntil([&] { return frame->m_pMesajKontrol != nullptr; }, 60000));
    TestHost::SetKey(VK_CONTROL, false);

    // without Ctrl the same click selects and the command opens its screen
    host.OnModal(IDD_OPER_HIZMET_TANIMLAMA, [](CDialog& d) { TestHost::Press(d, IDCANCEL); });
    frame->PostMessage(WM_COMMAND, 32773);
    TestHost::Pump();
    EXPECT_EQ(host.ModalCount(), modals + 1);
    TestHost::Click(*groups, row.CenterPoint());
    TestHost::Pump();
    EXPECT_EQ(groups->GetNextItem(-1, LVNI_SELECTED), 1);
}
