// The rights view as the operator uses it: a group and its grant in one
// centre, new users' names, a user moved into the group and given the reset
// password (and then logging in with it), tube rights per centre, a group
// with users kept; Ctrl+C in a list still copies.
#include "ListRows.h"
#include "MainWindowFixture.h"
#include "shell/KullaniciYetkiView.h"
#include "shell/SaglikOcaklariSec.h"
#include "data/InstallSettings.h"
#include "data/PasswordHash.h"
#include "platform/system/Clipboard.h"
#include "platform/system/System.h"

using mexor_test::TestHost;
using shell_site::MainWindowTest;
using shell_site::Site;
using shell_site::CellPoint;
using shell_site::ClickRow;
using shell_site::RowOf;

namespace {
const char kReset[] = "Yeni'Şifre 1";

bool HasItem(const std::vector<TestHost::MenuBarItem>& items, const char* text) {
    for (const auto& i : items)
        if (i.text == text || HasItem(i.items, text)) return true;
    return false;
}

class RightsView : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(Site::Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('001', 'Yenimahalle SO')"));
        ASSERT_TRUE(Site::Run("SET IDENTITY_INSERT LAB_TUPLERI ON INSERT INTO LAB_TUPLERI (TUP_ID, ADI) VALUES "
                              "(5, 'Biyokimya'), (7, 'Hemogram') SET IDENTITY_INSERT LAB_TUPLERI OFF"));
        ASSERT_TRUE(TestHost::ChooseFromMenuBar(*frame, "Sistem Operatörü", "Grup ve Kullanıcı Yetkileri"));
        TestHost::Pump();
        ASSERT_EQ(Children().size(), 1u);
        view = dynamic_cast<CKullaniciYetkiView*>(Children()[0]->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    CKullaniciYetkiView* view = nullptr;
};
}  // namespace

TEST_F(RightsView, TheOperatorGrantsCreatesMovesResetsAndTheUserLogsIn) {
    CKullaniciYetkiView& v = *view;
    // the twelve roles, then the defined groups; the screens under their captions
    ASSERT_EQ(v.m_lstGruplar.GetItemCount(), 12);
    EXPECT_EQ(v.m_lstGruplar.GetItemColor(0), 11);
    CString first;
    v.m_lstEkranlar.GetItemValue(0, 0, first);
    EXPECT_STREQ(first, "Hasta Kabul");
    EXPECT_EQ(v.m_lstEkranlar.GetCellBkColor(0, 0), 12);
    EXPECT_EQ(v.m_lstEkranlar.GetItemCount(), 62 + 10);
    EXPECT_STREQ(v.SelectedUnit(), "000");

    // a group and its grant in one centre
    TestHost::SetText(v, IDC_YETKI_GRUP_ADI, "  LAB EKİBİ ");
    TestHost::Press(v, IDC_YETKI_GRUP_EKLE);
    ASSERT_EQ(v.m_lstGruplar.GetItemCount(), 13);
    const std::vector<CString> ids = Site::Column("SELECT GRUP_ID FROM GRUP_BIRIM WHERE GRUP_ADI = 'LAB EKİBİ'");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_GT(atoi(ids[0]), 20);
    ClickRow(v.m_lstGruplar, 12);
    const int group = v.SelectedGroup();
    EXPECT_EQ(group, atoi(ids[0]));
    const int screen = RowOf(v.m_lstEkranlar, "EKRAN", "     Hizmet Tanımlama");
    ASSERT_GE(screen, 0);
    const int eh = v.m_lstEkranlar.FindColumn("EH");
    v.m_lstEkranlar.EnsureVisible(screen, FALSE);
    TestHost::Pump();
    TestHost::Click(v.m_lstEkranlar, CellPoint(v.m_lstEkranlar, screen, 0));  // beside the mark
    TestHost::Click(v.m_lstEkranlar, CellPoint(v.m_lstEkranlar, screen, eh));
    TestHost::Pump();
    CString mark;
    v.m_lstEkranlar.GetItemValue(screen, CString("EH"), mark);
    EXPECT_STREQ(mark, "<>");
    EXPECT_EQ(Site::Column("SELECT BIRIM_KOD FROM GRUP_BIRIM_MENU WHERE MENU_ID = 32773 AND GRUP_ID = " +
                           std::string(ids[0].GetString())),
              std::vector<CString>{"000"});
    TestHost::Choose(v, IDC_YETKI_SAGLIK_OCAGI, v.m_cmbSaglikOcagi.FindStringExact(-1, "001 Yenimahalle SO"));
    TestHost::Pump();
    v.m_lstEkranlar.GetItemValue(screen, CString("EH"), mark);
    EXPECT_STREQ(mark, "");
    TestHost::Choose(v, IDC_YETKI_SAGLIK_OCAGI, v.m_cmbSaglikOcagi.FindStringExact(-1, "000 Merkez Sağlık Ocağı"));
    TestHost::Pump();
    v.m_lstEkranlar.GetItemValue(screen, CString("EH"), mark);
    EXPECT_STREQ(mark, "<>");

    // three users "Ali Kaya"; a name with an apostrophe is stored as typed
    for (int i = 0; i < 3; ++i) {
        TestHost::SetText(v, IDC_YETKI_ADI, "Ali");
        TestHost::SetText(v, IDC_YETKI_SOYADI, " Kaya");
        TestHost::Press(v, IDC_YETKI_YENI_KULLANICI);
    }
    TestHost::SetText(v, IDC_YETKI_ADI, "O'Nur");
    TestHost::SetText(v, IDC_YETKI_SOYADI, "Şık");
    TestHost::Press(v, IDC_YETKI_YENI_KULLANICI);
    TestHost::SetText(v, IDC_YETKI_ADI, std::string(60, 'A').c_str());
    TestHost::SetText(v, IDC_YETKI_SOYADI, "B");
    TestHost::Press(v, IDC_YETKI_YENI_KULLANICI);
    TestHost::SetText(v, IDC_YETKI_ADI, "");
    TestHost::Press(v, IDC_YETKI_YENI_KULLANICI);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Kullanıcı İsmi Oluşturulamadı", "Adını Giriniz"}));
    EXPECT_EQ(Site::Column("SELECT USERNAME FROM GRUP_BIRIM_USER WHERE GRUP_ID = -1 ORDER BY USERNAME"),
              (std::vector<CString>{"Ali", "AliK", "AliKa", "O'Nur"}));
    EXPECT_EQ(v.m_lstGrupsuz.GetItemCount(), 4);
    const std::vector<CString> firstPassword = Site::Column("SELECT PASSWORD FROM GRUP_BIRIM_USER WHERE USERNAME = 'AliK'");
    ASSERT_EQ(firstPassword.size(), 1u);
    EXPECT_EQ(CPasswordHash::Check("AliK", firstPassword[0]), CPasswordHash::kMatch);

    // "<<" without a user, then with AliK: he joins the group in the centre
    TestHost::Press(v, IDC_YETKI_GRUBA_KOY);
    ClickRow(v.m_lstGrupsuz, RowOf(v.m_lstGrupsuz, "USERNAME", "AliK"));
    TestHost::Press(v, IDC_YETKI_GRUBA_KOY);
    EXPECT_EQ(RowOf(v.m_lstGrupsuz, "USERNAME", "AliK"), -1);
    ASSERT_EQ(v.m_lstGrubaBagli.GetItemCount(), 1);
    EXPECT_EQ(Site::Column("SELECT BIRIM_KOD FROM GRUP_BIRIM_USER WHERE USERNAME = 'AliK' AND GRUP_ID = " +
                           std::string(ids[0].GetString())),
              std::vector<CString>{"000"});

    // the reset: refused while no value is set, then done with the setting's value
    ClickRow(v.m_lstGrubaBagli, 0);
    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kPasswordResetValue, ""));
    host.QueueAnswer(IDYES);
    TestHost::Press(v, IDC_YETKI_SIFRE_SIFIRLA);
    EXPECT_EQ(Site::Column("SELECT PASSWORD FROM GRUP_BIRIM_USER WHERE USERNAME = 'AliK'"), firstPassword);
    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kPasswordResetValue, kReset));
    host.QueueAnswer(IDYES);
    TestHost::Press(v, IDC_YETKI_SIFRE_SIFIRLA);
    const std::vector<CString> boxes = host.BoxTexts();
    ASSERT_GE(boxes.size(), 5u);
    EXPECT_STREQ(boxes[2], "Kullanıcı Seçiniz");
    EXPECT_STREQ(boxes.back(), CString("Kullanıcının Yeni Şifresi ") + kReset + " Yapıldı");
    const std::vector<CString> reset = Site::Column("SELECT PASSWORD FROM GRUP_BIRIM_USER WHERE USERNAME = 'AliK'");
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(CPasswordHash::Check(kReset, reset[0]), CPasswordHash::kMatch);

    // a group with users stays
    host.QueueAnswer(IDYES);
    TestHost::Press(v, IDC_YETKI_GRUP_SIL);
    EXPECT_STREQ(host.BoxTexts().back(), "Grubu Bağlı Kullanıcılar Var. Silemezsiniz");
    EXPECT_EQ(v.m_lstGruplar.GetItemCount(), 13);
    EXPECT_EQ(Site::Column("SELECT GRUP_ID FROM GRUP_BIRIM").size(), 1u);

    const std::string png = std::string(mexor_paths::ProgramFolder().GetString()) + "/MexorRightsView.png";
    EXPECT_TRUE(TestHost::SavePng(*frame, png.c_str()));

    // the real login takes him with the reset value and shows him the granted screen
    EXPECT_TRUE(LogsIn("AliK", kReset));
    const std::vector<TestHost::MenuBarItem> bar = TestHost::MenuBar(*frame);
    EXPECT_TRUE(HasItem(bar, "Hizmet Tanımlama"));
    EXPECT_TRUE(HasItem(bar, "Şifre Değiştirme"));
    EXPECT_FALSE(HasItem(bar, "Doktor Tanımlama"));
    EXPECT_FALSE(HasItem(bar, "Grup ve Kullanıcı Yetkileri"));
    frame->PostMessage(WM_CLOSE);
    EXPECT_EQ(TheMexorApp().Run(), 0);
}

TEST_F(RightsView, TubeRowsFollowEachClickAndCtrlCStillCopies) {
    CKullaniciYetkiView& v = *view;
    ASSERT_EQ(v.m_lstLab.GetItemCount(), 2);
    // no group selected: the tube list opens nothing
    TestHost::DoubleClick(v.m_lstLab, CellPoint(v.m_lstLab, 0, 1));
    TestHost::Pump();
    EXPECT_EQ(host.ModalCount(), 1);  // the login only
    ClickRow(v.m_lstGruplar, 9);       // LABORATUAR
    std::vector<std::vector<CString>> seen;
    host.OnModal<CSaglikOcaklariSec>([&](CSaglikOcaklariSec& d) {
        EXPECT_EQ(d.m_nGrupId, 9);
        EXPECT_EQ(d.m_nTupId, 7);
        const int sec = d.m_List.FindColumn("SEC");
        const int row = RowOf(d.m_List, "BIRIM_KOD", "001");
        for (int click = 0; click < 3; ++click) {
            TestHost::Click(d.m_List, CellPoint(d.m_List, row, sec));
            TestHost::Pump();
            seen.push_back(Site::Column("SELECT BIRIM_KOD FROM GRUP_LAB_YETKI2 WHERE GRUP_ID = 9 AND TUP_ID = 7"));
        }
        TestHost::Click(d.m_List, CellPoint(d.m_List, row, 0));  // beside SEC
        TestHost::Pump();
        seen.push_back(Site::Column("SELECT BIRIM_KOD FROM GRUP_LAB_YETKI2 WHERE GRUP_ID = 9 AND TUP_ID = 7"));
        TestHost::Press(d, IDCANCEL);
    });
    const int hemogram = RowOf(v.m_lstLab, "ADI", "Hemogram");
    ClickRow(v.m_lstLab, hemogram);
    TestHost::DoubleClick(v.m_lstLab, CellPoint(v.m_lstLab, hemogram, 1));
    TestHost::Pump();
    EXPECT_EQ(seen, (std::vector<std::vector<CString>>{{"001"}, {}, {"001"}, {"001"}}));

    // Ctrl+C in the group list copies while Ctrl stops the window's own keys
    frame->SetForegroundWindow();
    TestHost::Pump();
    v.m_lstGruplar.SetFocus();
    TestHost::SetKey(VK_CONTROL, true);
    TestHost::KeyPress('C');
    TestHost::SetKey(VK_CONTROL, false);
    EXPECT_NE(mexor_clipboard::GetText().Find("LABORATUAR"), -1) << mexor_clipboard::GetText().GetString();
}

// Rows another operator changed after the lists were filled: the update finds
// none, nothing is shown as done, the lists stay as they were.
TEST_F(RightsView, ChangesOnRowsAnotherOperatorChangedLeaveTheListsAsTheyWere) {
    CKullaniciYetkiView& v = *view;
    TestHost::SetText(v, IDC_YETKI_GRUP_ADI, "EKİP");
    TestHost::Press(v, IDC_YETKI_GRUP_EKLE);
    for (const char* name : {"Ali", "Veli"}) {
        TestHost::SetText(v, IDC_YETKI_ADI, name);
        TestHost::SetText(v, IDC_YETKI_SOYADI, "Kaya");
        TestHost::Press(v, IDC_YETKI_YENI_KULLANICI);
    }
    ClickRow(v.m_lstGruplar, RowOf(v.m_lstGruplar, "GRUP_ADI", "EKİP"));
    ClickRow(v.m_lstGrupsuz, RowOf(v.m_lstGrupsuz, "USERNAME", "Veli"));
    TestHost::Press(v, IDC_YETKI_GRUBA_KOY);
    ASSERT_EQ(v.m_lstGrubaBagli.GetItemCount(), 1);

    // Ali went into a group, Veli was deleted, the group was deleted
    ASSERT_TRUE(Site::Run("UPDATE GRUP_BIRIM_USER SET GRUP_ID = 9, BIRIM_KOD = '000' WHERE USERNAME = 'Ali'"));
    ASSERT_TRUE(Site::Run("DELETE FROM GRUP_BIRIM_USER WHERE USERNAME = 'Veli'"));
    ASSERT_TRUE(Site::Run("DELETE FROM GRUP_BIRIM WHERE GRUP_ADI = 'EKİP'"));
    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kPasswordResetValue, kReset));

    ClickRow(v.m_lstGrupsuz, RowOf(v.m_lstGrupsuz, "USERNAME", "Ali"));
    TestHost::Press(v, IDC_YETKI_GRUBA_KOY);
    EXPECT_NE(RowOf(v.m_lstGrupsuz, "USERNAME", "Ali"), -1);
    EXPECT_EQ(v.m_lstGrubaBagli.GetItemCount(), 1);
    EXPECT_EQ(Site::Column("SELECT GRUP_ID FROM GRUP_BIRIM_USER WHERE USERNAME = 'Ali'"), std::vector<CString>{"9"});

    ClickRow(v.m_lstGrubaBagli, 0);
    host.QueueAnswer(IDYES);
    TestHost::Press(v, IDC_YETKI_SIFRE_SIFIRLA);
    TestHost::Press(v, IDC_YETKI_GRUPTAN_AL);
    EXPECT_EQ(RowOf(v.m_lstGrubaBagli, "USERNAME", "Veli"), 0);
    EXPECT_EQ(RowOf(v.m_lstGrupsuz, "USERNAME", "Veli"), -1);

    TestHost::SetText(v, IDC_YETKI_GRUP_ADI, "YENİ AD");
    TestHost::Press(v, IDC_YETKI_GRUP_DEGISTIR);
    EXPECT_NE(RowOf(v.m_lstGruplar, "GRUP_ADI", "EKİP"), -1);
    EXPECT_EQ(v.m_lstGruplar.GetItemCount(), 13);
    EXPECT_TRUE(Site::Column("SELECT GRUP_ID FROM GRUP_BIRIM").empty());
    // the reset was not reported as done
    for (const CString& box : host.BoxTexts()) EXPECT_EQ(box.Find("Yeni Şifresi"), -1) << box.GetString();
}

// "Kullanıcıyı Bul" selects a user where he stands, ">>" takes him out of his
// group, "Kullanıcı Sil" deletes an ungrouped user only when the operator says
// yes; a defined group is renamed, and deleted with its grants left in place.
TEST_F(RightsView, FindTakeOutDeleteRenameAndDeleteAGroup) {
    CKullaniciYetkiView& v = *view;
    for (const char* name : {"Ali", "Veli"}) {
        TestHost::SetText(v, IDC_YETKI_ADI, name);
        TestHost::SetText(v, IDC_YETKI_SOYADI, "Kaya");
        TestHost::Press(v, IDC_YETKI_YENI_KULLANICI);
    }
    // Ali joins LABORATUAR in Yenimahalle; the operator then looks elsewhere
    TestHost::Choose(v, IDC_YETKI_SAGLIK_OCAGI, v.m_cmbSaglikOcagi.FindStringExact(-1, "001 Yenimahalle SO"));
    TestHost::Pump();
    ClickRow(v.m_lstGruplar, 9);
    ClickRow(v.m_lstGrupsuz, RowOf(v.m_lstGrupsuz, "USERNAME", "Ali"));
    TestHost::Press(v, IDC_YETKI_GRUBA_KOY);
    ASSERT_EQ(v.m_lstGrubaBagli.GetItemCount(), 1);
    TestHost::Choose(v, IDC_YETKI_SAGLIK_OCAGI, v.m_cmbSaglikOcagi.FindStringExact(-1, "000 Merkez Sağlık Ocağı"));
    ClickRow(v.m_lstGruplar, 0);
    TestHost::Pump();

    struct Find {
        const char* name;
        const char* box;   // nullptr: found
        const char* unit;  // where the view stands then
        int group;
        bool grouped;  // found: the list his row is selected in
    } finds[] = {
        {"", "Kullanıcı Adını Giriniz", "000", 0, false},
        {"Yok", "Kullanıcı Bulunamadı", "000", 0, false},
        {"Veli", nullptr, "000", 0, false},  // no centre: in the ungrouped list
        {"Ali", nullptr, "001", 9, true},
    };
    for (const Find& f : finds) {
        SCOPED_TRACE(f.name);
        const size_t before = host.BoxTexts().size();
        TestHost::SetText(v, IDC_YETKI_BUL_ADI, f.name);
        TestHost::Press(v, IDC_YETKI_BUL);
        TestHost::Pump();
        const std::vector<CString> boxes = host.BoxTexts();
        if (f.box) {
            ASSERT_EQ(boxes.size(), before + 1);
            EXPECT_STREQ(boxes.back(), f.box);
        } else {
            EXPECT_EQ(boxes.size(), before);
        }
        EXPECT_STREQ(v.SelectedUnit(), f.unit);
        EXPECT_EQ(v.SelectedGroup(), f.group);
        if (f.box) continue;
        CFListCtrl& list = f.grouped ? v.m_lstGrubaBagli : v.m_lstGrupsuz;
        EXPECT_EQ(list.GetSelectedItem(), RowOf(list, "USERNAME", f.name));
        EXPECT_GE(list.GetSelectedItem(), 0);
    }

    // ">>": Ali leaves the group and keeps his centre
    TestHost::Press(v, IDC_YETKI_GRUPTAN_AL);
    EXPECT_EQ(v.m_lstGrubaBagli.GetItemCount(), 0);
    EXPECT_NE(RowOf(v.m_lstGrupsuz, "USERNAME", "Ali"), -1);
    EXPECT_EQ(Site::Column("SELECT CAST(GRUP_ID AS VARCHAR(5)) + ' ' + BIRIM_KOD FROM GRUP_BIRIM_USER "
                           "WHERE USERNAME = 'Ali'"),
              std::vector<CString>{"-1 001"});

    // "Kullanıcı Sil": No keeps Veli, Yes deletes him
    ClickRow(v.m_lstGrupsuz, RowOf(v.m_lstGrupsuz, "USERNAME", "Veli"));
    host.QueueAnswer(IDNO);
    TestHost::Press(v, IDC_YETKI_KULLANICI_SIL);
    EXPECT_NE(RowOf(v.m_lstGrupsuz, "USERNAME", "Veli"), -1);
    host.QueueAnswer(IDYES);
    TestHost::Press(v, IDC_YETKI_KULLANICI_SIL);
    EXPECT_EQ(RowOf(v.m_lstGrupsuz, "USERNAME", "Veli"), -1);
    EXPECT_TRUE(Site::Column("SELECT USERNAME FROM GRUP_BIRIM_USER WHERE USERNAME = 'Veli'").empty());

    // a defined group renamed, then deleted; its grant stays
    TestHost::SetText(v, IDC_YETKI_GRUP_ADI, "EKİP");
    TestHost::Press(v, IDC_YETKI_GRUP_EKLE);
    ClickRow(v.m_lstGruplar, RowOf(v.m_lstGruplar, "GRUP_ADI", "EKİP"));
    const std::string id = std::to_string(v.SelectedGroup());
    ASSERT_TRUE(Site::Run("INSERT INTO GRUP_BIRIM_MENU (GRUP_ID, MENU_ID, BIRIM_KOD) VALUES (" + id + ", 32773, '000')"));
    TestHost::SetText(v, IDC_YETKI_GRUP_ADI, "YENİ EKİP");
    TestHost::Press(v, IDC_YETKI_GRUP_DEGISTIR);
    EXPECT_EQ(RowOf(v.m_lstGruplar, "GRUP_ADI", "EKİP"), -1);
    EXPECT_EQ(Site::Column("SELECT GRUP_ADI FROM GRUP_BIRIM WHERE GRUP_ID = " + id), std::vector<CString>{"YENİ EKİP"});
    const int renamed = RowOf(v.m_lstGruplar, "GRUP_ADI", "YENİ EKİP");
    ASSERT_GE(renamed, 12);  // after the roles
    ClickRow(v.m_lstGruplar, renamed);
    host.QueueAnswer(IDYES);
    TestHost::Press(v, IDC_YETKI_GRUP_SIL);
    EXPECT_EQ(RowOf(v.m_lstGruplar, "GRUP_ADI", "YENİ EKİP"), -1);
    EXPECT_EQ(v.m_lstGruplar.GetItemCount(), 12);
    EXPECT_TRUE(Site::Column("SELECT GRUP_ID FROM GRUP_BIRIM").empty());
    EXPECT_EQ(Site::Column("SELECT MENU_ID FROM GRUP_BIRIM_MENU WHERE GRUP_ID = " + id), std::vector<CString>{"32773"});
}
