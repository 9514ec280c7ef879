// The doctor screen itself: the choice of the doctor, the pages, the day
// shown, the day's intake label and the side window docked to its left edge.
#include "DoctorSite.h"
#include "admission/DoktorSecim.h"
#include "admission/DoktorZezaBilgileri.h"
#include "data/GlobalHelpers.h"
#include <algorithm>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
class DoctorScreen : public DoctorSite {
protected:
    static CString Caption(CWnd& w) {
        CString t;
        w.GetWindowText(t);
        return t;
    }
};

TEST_F(DoctorScreen, ASecretaryChoosesAmongHisDoctorsSorted) {
    Run("UPDATE PERSONEL SET USERNAME = NULL");
    Run("INSERT INTO DOKTOR_SEKRETERI (DOKTOR_ID, USERNAME) VALUES (" + Num(doctor) + ", 'ADMIN')");
    Run("INSERT INTO DOKTOR_SEKRETERI (DOKTOR_ID, USERNAME) VALUES (" + Num(other) + ", 'ADMIN')");
    Run("INSERT INTO DOKTOR_SEKRETERI (DOKTOR_ID, USERNAME) VALUES (" + Num(other) + ", 'BAŞKA')");
    AddLine(Line().Doctor(other).No(1));
    std::vector<std::string> offered;
    host.OnModal<CDoktorSecim>([&](CDoktorSecim& s) {
        auto* names = dynamic_cast<CComboBox*>(s.GetDlgItem(IDC_DS_DOKTOR));
        ASSERT_NE(names, nullptr);
        for (int i = 0; i < names->GetCount(); ++i) {
            CString n;
            names->GetLBText(i, n);
            offered.push_back(n.GetString());
        }
        const size_t boxes = host.BoxTexts().size();
        TestHost::Press(s, IDOK);  // nothing chosen yet: the choice stays
        ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
        EXPECT_EQ(host.BoxTexts().back(), "Doktor Seçmediniz");
        ASSERT_TRUE(s.IsModalRunning());
        TestHost::Choose(s, IDC_DS_DOKTOR, names->FindStringExact(-1, "MEHMET DEMİR"));
        TestHost::Press(s, IDOK);
    });
    RunScreen([&](CDoktorForm& d) {
        EXPECT_EQ(Caption(d), "Dr. MEHMET DEMİR");
        EXPECT_EQ(d.DOKTOR_ID, other);
        EXPECT_EQ(Page(d).m_lstBekleyen.GetItemCount(), 1);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"AYŞE KAYA", "MEHMET DEMİR"}));
}

// Nobody's doctor and nobody's secretary, or the choice cancelled: the
// messages, and the screen closes before it shows.
TEST_F(DoctorScreen, WithoutADoctorTheScreenCloses) {
    struct Case {
        const char* what;
        bool anyDoctor;
        std::vector<CString> boxes;
    };
    const Case cases[] = {
        {"no doctor", false, {"Doktor Modülünü Kullanma Yetkiniz Yok. Bilgi İşlemle Gürüşünüz", "Doktor Seçmediniz"}},
        {"choice cancelled", true, {"Doktor Seçmediniz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost local;
        Run("UPDATE PERSONEL SET USERNAME = NULL");
        Run("DELETE FROM DOKTOR_SEKRETERI");
        if (c.anyDoctor) {
            Run("INSERT INTO DOKTOR_SEKRETERI (DOKTOR_ID, USERNAME) VALUES (" + Num(doctor) + ", 'ADMIN')");
            Run("INSERT INTO DOKTOR_SEKRETERI (DOKTOR_ID, USERNAME) VALUES (" + Num(other) + ", 'ADMIN')");
            local.OnModal<CDoktorSecim>([](CDoktorSecim& s) { TestHost::Press(s, IDCANCEL); });
        }
        bool shown = false;
        local.OnModal<CDoktorForm>([&](CDoktorForm&) { shown = true; });
        CDoktorForm screen;
        EXPECT_EQ(screen.DoModal(), IDCANCEL);
        EXPECT_FALSE(shown);
        EXPECT_EQ(local.BoxTexts(), c.boxes);
        EXPECT_TRUE(local.Unexpected().empty());
    }
}

TEST_F(DoctorScreen, OneDoctorOpensAtOnceWithItsPagesAndEnterNeverCloses) {
    AddLine(Line().Given());
    RunScreen([&](CDoktorForm& d) {
        EXPECT_EQ(Caption(d), "Dr. AYŞE KAYA");
        // the pages after the first work on the selected examined patient
        Select(Page(d).m_lstMuayene, 0);
        const char* titles[] = {"Tüm Hastalar", "İlk İşlemler", "Laboratuar ve Diğer İstekler", "Sevk İşlemleri",
                                "Eski Muayeneleri", "Tahlil Sonuçları"};
        ASSERT_EQ(d.m_Tab.GetTabCount(), 6);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            TCITEM item{};
            char text[100] = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ASSERT_TRUE(d.m_Tab.GetItem(i, &item));
            EXPECT_STREQ(text, titles[i]);
            CFTabPageDlg* page = d.m_Tab.GetPage(i);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->IsWindowVisible() != FALSE, i == 0);
        }
        const CFTabPageDlg* made[] = {&d.m_DoktorHastalari, &d.m_DoktorHastaIlkIslem, &d.m_DoktorHastaTahlilIstek,
                                      &d.m_DoktorHastSevk, &d.m_DoktorHastaHistory, &d.m_DoktorHastaLabSonuc};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(d.m_Tab.GetPage(i), made[i]) << i;
        for (int tab : {0, 1, 2, 3, 4, 5}) {
            d.m_Tab.SelectTab(tab);
            TestHost::Press(d, IDOK);
            EXPECT_TRUE(d.IsModalRunning());
            EXPECT_EQ(d.m_Tab.GetCurSel(), tab);
        }
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
}

// "Göster" shows the day the picker holds; the picker alone changes nothing.
TEST_F(DoctorScreen, TheDayChangesWithGosterOnly) {
    AddLine(Line().No(1));
    AddLine(Line().No(3).Given());
    const LineKey tomorrow = AddLine(Line().At("2026-03-10 09:00:00").No(1));
    const LineKey tomorrowGiven = AddLine(Line().At("2026-03-10 09:10:00").No(2).Given());
    RunScreen([&](CDoktorForm& d) {
        Select(Page(d).m_lstMuayene, 0);
        auto* picker = dynamic_cast<CDateTimeCtrl*>(d.GetDlgItem(IDC_DF_TARIH));
        ASSERT_NE(picker, nullptr);
        d.m_Tab.SelectTab(2);
        picker->SetTime(COleDateTime(2026, 3, 10, 0, 0, 0));
        TestHost::Pump();
        EXPECT_EQ(Page(d).m_lstBekleyen.GetItemCount(), 1);
        EXPECT_EQ(d.m_Tab.GetCurSel(), 2);
        TestHost::Press(d, IDC_DF_GOSTER);
        EXPECT_EQ(d.m_Tab.GetCurSel(), 0);
        EXPECT_EQ(Ints(Page(d).m_lstBekleyen, "ITEM_ID"), (std::vector<int>{tomorrow.itemId}));
        EXPECT_EQ(Ints(Page(d).m_lstMuayene, "ITEM_ID"), (std::vector<int>{tomorrowGiven.itemId}));
    });
}

// The label tells and changes whether the doctor takes patients today.
TEST_F(DoctorScreen, TheIntakeLabelReadsAndWritesTheDaysState) {
    struct Case {
        const char* what;
        const char* aktif;
        const char* aktifDate;  // null: NULL
        const char* text;
        int colour;
    };
    const Case cases[] = {
        {"stopped earlier today", "E", "'2026-03-09 08:15:00'", "Hasta Kayıtlarını Başlat", 1},
        {"stopped yesterday", "E", "'2026-03-08 16:00:00'", "Hasta Kayıtlarını Durdur", 5},
        {"taking patients", "E", nullptr, "Hasta Kayıtlarını Durdur", 5},
        {"not active", "H", nullptr, "Hasta Kayıtlarını Başlat", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString sql;
        sql.Format("UPDATE PERSONEL SET AKTIF = '%s', AKTIF_DATE = %s WHERE PERSONEL_ID = %d", c.aktif,
                   c.aktifDate ? c.aktifDate : "NULL", doctor);
        Run(sql);
        RunScreen([&](CDoktorForm& d) {
            EXPECT_EQ(Caption(d.m_stcAktif), c.text);
            EXPECT_EQ(d.m_stcAktif.m_crBk, ColorCodeToRgb(c.colour));
            EXPECT_EQ(d.m_stcAktif.m_crText, ColorCodeToRgb(9));
        });
    }
    // the clicks: stop now, then start again
    Run("UPDATE PERSONEL SET AKTIF = 'E', AKTIF_DATE = NULL WHERE PERSONEL_ID = " + Num(doctor));
    RunScreen([&](CDoktorForm& d) {
        d.SendMessage(WM_FSTATIC_CLICKED, (WPARAM)&d.m_stcAktif, 0);
        EXPECT_EQ(Caption(d.m_stcAktif), "Hasta Kayıtlarını Başlat");
        EXPECT_EQ(d.m_stcAktif.m_crBk, ColorCodeToRgb(1));
        EXPECT_EQ(Text("SELECT CONVERT(VARCHAR(19), AKTIF_DATE, 120) FROM PERSONEL WHERE PERSONEL_ID = " + Num(doctor)),
                  "2026-03-09 10:00:00");
        d.SendMessage(WM_FSTATIC_CLICKED, (WPARAM)&d.m_stcAktif, 0);
        EXPECT_EQ(Caption(d.m_stcAktif), "Hasta Kayıtlarını Durdur");
        EXPECT_EQ(d.m_stcAktif.m_crBk, ColorCodeToRgb(5));
        EXPECT_EQ(Int("SELECT COUNT(*) FROM PERSONEL WHERE AKTIF_DATE IS NULL AND AKTIF = 'E' AND PERSONEL_ID = " +
                      Num(doctor)), 1);
        // a failed statement leaves the label
        Run("DROP TABLE PERSONEL");
        d.SendMessage(WM_FSTATIC_CLICKED, (WPARAM)&d.m_stcAktif, 0);
        EXPECT_EQ(Caption(d.m_stcAktif), "Hasta Kayıtlarını Durdur");
        EXPECT_EQ(d.m_stcAktif.m_crBk, ColorCodeToRgb(5));
    });
}

// The field-work side window hangs at the screen's left edge, 20 pixels
// below the tab control's top, when the screen moves and while it is dragged;
// "Zeza Ekranı" hides it and shows it refreshed for the selected examined
// patient, and so does a new selection while it is shown.
TEST_F(DoctorScreen, TheSideWindowIsDockedAndToggled) {
    AddLine(Line().Patient(501).Given());
    AddLine(Line().Patient(502).No(2).Given());
    Run("INSERT INTO KISISEL_SAGLIK_FISI (HASTA_ID, KISI_ID, ETF_FIS_ID) VALUES (502, 7, 8)");
    HWND side = nullptr;
    RunScreen([&](CDoktorForm& d) {
        CDoktorZezaBilgileri* made = d.m_pZezaBilgileri;
        ASSERT_NE(made, nullptr);
        side = made->m_hWnd;
        EXPECT_EQ(made->GetParent(), &d);
        EXPECT_TRUE(made->IsWindowVisible());
        auto docked = [&] {
            CRect screen, tab, s;
            d.GetWindowRect(&screen);
            d.m_Tab.GetWindowRect(&tab);
            made->GetWindowRect(&s);
            EXPECT_EQ(s.right, screen.left) << "side " << s.left << "," << s.top << " " << s.Width() << "x" << s.Height() << " screen " << screen.left << "," << screen.top;
            EXPECT_EQ(s.top, tab.top + 20);
        };
        docked();
        CRect r;
        d.GetWindowRect(&r);
        d.MoveWindow(r.left + 37, r.top + 11, r.Width(), r.Height());
        docked();
        TestHost::DragWindow(d, -25, 40);
        docked();

        CFListCtrl& examined = Page(d).m_lstMuayene;
        auto rowOf = [&](int hastaId) {
            const std::vector<int> ids = Ints(examined, "HASTA_ID");
            return (int)(std::find(ids.begin(), ids.end(), hastaId) - ids.begin());
        };
        ASSERT_EQ(examined.GetItemCount(), 2);
        Select(examined, rowOf(502));
        TestHost::Pump();
        EXPECT_EQ(made->HASTA_ID, 502) << "a selection refreshes the shown window";
        EXPECT_EQ(made->KISI_ID, 7);
        EXPECT_EQ(made->ETF_FIS_ID, 8);
        EXPECT_TRUE(made->GetDlgItem(IDC_DZB_ETF_KARTI)->IsWindowEnabled());
        TestHost::Press(d, IDC_DF_ZEZA);
        EXPECT_FALSE(made->IsWindowVisible());
        Select(examined, rowOf(501));
        TestHost::Pump();
        EXPECT_EQ(made->HASTA_ID, 502) << "hidden, it is left alone";
        TestHost::Press(d, IDC_DF_ZEZA);
        EXPECT_TRUE(made->IsWindowVisible());
        EXPECT_EQ(made->HASTA_ID, 501) << "shown again, it refreshes";
        EXPECT_EQ(made->KISI_ID, 0);
        EXPECT_FALSE(made->GetDlgItem(IDC_DZB_ETF_KARTI)->IsWindowEnabled());
    });
    // destroyed with the screen
    EXPECT_FALSE(::IsWindow(side));
}
}  // namespace
