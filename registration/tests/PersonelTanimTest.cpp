// MexorDLL's personnel code tables and staff choice through FormCagir from
// the host, with the library loaded by the binder's dlopen: each table's
// list, its order and new-record row, saves that insert and update (names
// with apostrophes), the duty that is handed back only when chosen, the
// titles and units that stay while staff use them, and the staff of the
// unit asked for.
#include "MexorSite.h"
#include "data/Personel.h"
#include "platform/system/Paths.h"
#include "registration/resource.h"
#include <functional>
#include <string>
#include <vector>

using mexor_site::Column;
using mexor_site::ComboChosen;
using mexor_site::ComboItems;
using mexor_site::Headings;
using mexor_site::ListOf;
using mexor_site::SelectRow;
using mexor_site::Png;
using mexor_site::Stored;
using mexor_site::Text;
using mexor_test::TestHost;
using velkor_site::Site;

namespace {
const char kNew[] = "<<  Yeni Kayıt  >>";

std::vector<CString> Names(CDialog& d) { return Column(d, IDC_PERSONEL_LISTE, 1); }
int Rows(CDialog& d) { return ListOf(d, IDC_PERSONEL_LISTE).GetItemCount(); }
int RowOf(CDialog& d, const char* name) {
    const std::vector<CString> names = Names(d);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return (int)i;
    return -1;
}
void DoubleClickRow(CDialog& d, int row) {
    CRect r;
    ASSERT_TRUE(ListOf(d, IDC_PERSONEL_LISTE).GetSubItemRect(row, 1, LVIR_LABEL, r));
    TestHost::DoubleClick(ListOf(d, IDC_PERSONEL_LISTE), r.CenterPoint());
}

using PersonelTanim = MexorSite;
}  // namespace

// Each of the five tables: caption, heading, its rows in the table's order
// with the new-record row last; selecting shows the name, the new-record row
// empties it; an empty name saves nothing; a new name goes in with the
// apostrophe kept and a fresh new-record row follows; Enter saves a renamed
// row in place. The screens end with Cancel and answer as the form table says.
TEST_F(PersonelTanim, EachCodeTableListsInsertsAndUpdates) {
    struct Case {
        const char* form;
        UINT dialog;
        const char* caption;
        const char* table;
        const char* id;
        const char* name;
        const char* heading;
        std::vector<CString> order;  // of the rows "Ebe", "Tekniker", "Doktor" added in that order
        BOOL result;
    } cases[] = {
        {"PersonelBrans", IDD_PERSONEL_BRANS, "Personel Branş Tanımlama", "PERSONEL_BRANS", "BRANS_ID", "BRANS_ADI",
         "Branş Adı", {"Doktor", "Ebe", "Tekniker"}, TRUE},
        {"PersonelGorev", IDD_PERSONEL_GOREV, "Personel Görev Tanımlama ve Seçme", "PERSONEL_GOREV", "GOREV_ID",
         "GOREV_ADI", "Görev Adı", {"Doktor", "Ebe", "Tekniker"}, FALSE},
        {"PersonelIzinTipleri", IDD_PERSONEL_IZIN_TIPLERI, "İzin Tipleri", "PERSONEL_IZIN_TIPI", "IZIN_ID", "IZIN_ADI",
         "İzin Tipi", {"Ebe", "Tekniker", "Doktor"}, FALSE},
        {"PersonelSaglikEvi", IDD_PERSONEL_SAGLIK_EVI, "Sağlık Evleri", "PERSONEL_SAGLIKEVI", "EV_ID", "EV_ADI",
         "Sağlık Evi", {"Doktor", "Ebe", "Tekniker"}, TRUE},
        // by SIRANO 2, 1, 3
        {"PersonelUnvan", IDD_PERSONEL_UNVAN, "Personelin Ünvanı", "PERSONEL_UNVAN2", "UNVAN_ID", "UNVAN_ADI",
         "Ünvan Adı", {"Tekniker", "Ebe", "Doktor"}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const bool titles = !strcmp(c.table, "PERSONEL_UNVAN2");
        int sirano = 2;
        for (const char* name : {"Ebe", "Tekniker", "Doktor"}) {
            CString sql;
            if (titles)
                sql.Format("INSERT INTO %s (%s, SIRANO) VALUES ('%s', %d)", c.table, c.name, name, sirano);
            else
                sql.Format("INSERT INTO %s (%s) VALUES ('%s')", c.table, c.name, name);
            sirano = sirano == 2 ? 1 : 3;
            ASSERT_TRUE(Site::Run(sql));
        }
        TestHost host;
        CString caption, shownFirst, shownNew, siraShown;
        std::vector<CString> headings, before, afterEmpty, afterInsert, afterUpdate;
        host.OnModal(c.dialog, [&](CDialog& d) {
            d.GetWindowText(caption);
            headings = Headings(d, IDC_PERSONEL_LISTE);
            before = Names(d);
            SelectRow(d, IDC_PERSONEL_LISTE, 0);
            shownFirst = Text(d, IDC_PERSONEL_ADI);
            if (titles) siraShown = Text(d, IDC_UNVAN_SIRANO);
            SelectRow(d, IDC_PERSONEL_LISTE, Rows(d) - 1);
            shownNew = Text(d, IDC_PERSONEL_ADI);
            TestHost::Press(d, IDOK);
            TestHost::SetText(d, IDC_PERSONEL_ADI, "   ");
            TestHost::Press(d, IDOK);
            afterEmpty = Names(d);
            TestHost::SetText(d, IDC_PERSONEL_ADI, "O'Brien Şube");
            if (titles) TestHost::SetText(d, IDC_UNVAN_SIRANO, "7");
            TestHost::Press(d, IDOK);
            afterInsert = Names(d);
            SelectRow(d, IDC_PERSONEL_LISTE, 0);
            TestHost::SetText(d, IDC_PERSONEL_ADI, "Baş 'Uzman'");
            d.GetDlgItem(IDC_PERSONEL_ADI)->SetFocus();
            TestHost::KeyPress(VK_RETURN);
            afterUpdate = Names(d);
            EXPECT_TRUE(TestHost::SavePng(d, Png(c.form)));
            TestHost::KeyPress(VK_ESCAPE);
        });
        int record = -5;  // the duty's and the unit's forms take one
        EXPECT_EQ(CFnkDll::FormCagir(c.form, &record), c.result);
        EXPECT_EQ(record, -5);
        EXPECT_EQ(host.ModalCount(), 1);
        EXPECT_TRUE(host.BoxTexts().empty());
        EXPECT_TRUE(host.Unexpected().empty());
        EXPECT_EQ(caption, c.caption);
        ASSERT_GE(headings.size(), 2u);
        EXPECT_EQ(headings[1], c.heading);
        std::vector<CString> listed = c.order;
        listed.push_back(kNew);
        EXPECT_EQ(before, listed);
        EXPECT_EQ(shownFirst, c.order[0]);
        if (titles) {
            EXPECT_EQ(siraShown, "1");
        }
        EXPECT_EQ(shownNew, "");
        EXPECT_EQ(afterEmpty, listed);
        listed.back() = "O'Brien Şube";
        listed.push_back(kNew);
        EXPECT_EQ(afterInsert, listed);
        listed[0] = "Baş 'Uzman'";
        EXPECT_EQ(afterUpdate, listed);
        // by id: the renamed first row and the new one at the end
        CString sql;
        sql.Format("SELECT %s AS N FROM %s ORDER BY %s", c.name, c.table, c.id);
        std::vector<CString> stored = {"Ebe", "Tekniker", "Doktor", "O'Brien Şube"};
        for (CString& s : stored)
            if (s == c.order[0]) s = "Baş 'Uzman'";
        EXPECT_EQ(Site::Column(sql, "N"), stored);
        if (titles) {
            EXPECT_EQ(Site::Column("SELECT SIRANO AS N FROM PERSONEL_UNVAN2 WHERE UNVAN_ADI = 'O''Brien Şube'", "N"),
                      (std::vector<CString>{"7"}));
        }
    }
}

// "PersonelGorev" hands back a duty only when "Seç" or a double click chose a
// saved one: saving alone, "Seç" on the new-record row or no row answer
// nothing and keep the screen open.
TEST_F(PersonelTanim, TheDutyIsHandedBackOnlyWhenChosen) {
    Run({"INSERT INTO PERSONEL_GOREV (GOREV_ADI) VALUES ('Sorumlu Hekim')",
         "INSERT INTO PERSONEL_GOREV (GOREV_ADI) VALUES ('Aşı Sorumlusu')"});
    const std::vector<CString> ids = Site::Column("SELECT GOREV_ID AS N FROM PERSONEL_GOREV ORDER BY GOREV_ID", "N");
    ASSERT_EQ(ids.size(), 2u);
    struct Case {
        const char* what;
        std::function<void(CDialog&)> act;
        BOOL result;
        int id;
    } cases[] = {
        {"saved, then closed",
         [](CDialog& d) {
             SelectRow(d, IDC_PERSONEL_LISTE, Rows(d) - 1);
             TestHost::SetText(d, IDC_PERSONEL_ADI, "Nöbetçi");
             TestHost::Press(d, IDOK);
             SelectRow(d, IDC_PERSONEL_LISTE, Rows(d) - 1);
             TestHost::Press(d, IDC_PERSONEL_GOREV_SEC);
             EXPECT_TRUE(d.IsModalRunning());
             SelectRow(d, IDC_PERSONEL_LISTE, -1);
             TestHost::Press(d, IDC_PERSONEL_GOREV_SEC);
             EXPECT_TRUE(d.IsModalRunning());
             TestHost::Press(d, IDCANCEL);
         },
         FALSE, -5},
        {"Seç", [](CDialog& d) {
             SelectRow(d, IDC_PERSONEL_LISTE, RowOf(d, "Sorumlu Hekim"));
             TestHost::Press(d, IDC_PERSONEL_GOREV_SEC);
         },
         TRUE, atoi(ids[0])},
        {"double click", [](CDialog& d) {
             DoubleClickRow(d, Rows(d) - 1);
             EXPECT_TRUE(d.IsModalRunning());
             DoubleClickRow(d, RowOf(d, "Aşı Sorumlusu"));
         },
         TRUE, atoi(ids[1])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        host.OnModal(IDD_PERSONEL_GOREV, c.act);
        int chosen = -5;
        EXPECT_EQ(CFnkDll::FormCagir("PersonelGorev", &chosen), c.result);
        EXPECT_EQ(chosen, c.id);
        EXPECT_TRUE(host.LeftOpen().empty());
        EXPECT_TRUE(host.BoxTexts().empty());
    }
}

// A title an employee holds stays, with the message; another goes after Yes,
// and stays after No; nothing happens without a saved row.
TEST_F(PersonelTanim, ATitleInUseStays) {
    Run({"INSERT INTO PERSONEL_UNVAN2 (UNVAN_ADI, SIRANO) VALUES ('Hemşire', 1)",
         "INSERT INTO PERSONEL_UNVAN2 (UNVAN_ADI, SIRANO) VALUES ('Ebe', 2)"});
    const CString used = Site::Column("SELECT UNVAN_ID AS N FROM PERSONEL_UNVAN2 WHERE UNVAN_ADI = 'Hemşire'", "N")[0];
    ASSERT_TRUE(Site::Run("INSERT INTO PERSONELLER2 (UNVANID) VALUES (" + used + ")"));
    TestHost host;
    std::vector<CString> afterUsed, afterNo, afterYes;
    host.OnModal(IDD_PERSONEL_UNVAN, [&](CDialog& d) {
        SelectRow(d, IDC_PERSONEL_LISTE, RowOf(d, "Hemşire"));
        TestHost::Press(d, IDC_UNVAN_SIL);
        afterUsed = Names(d);
        SelectRow(d, IDC_PERSONEL_LISTE, RowOf(d, "Ebe"));
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_UNVAN_SIL);
        afterNo = Names(d);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_UNVAN_SIL);
        afterYes = Names(d);
        SelectRow(d, IDC_PERSONEL_LISTE, Rows(d) - 1);
        TestHost::Press(d, IDC_UNVAN_SIL);
        TestHost::Press(d, IDCANCEL);
    });
    EXPECT_FALSE(CFnkDll::FormCagir("PersonelUnvan", nullptr));
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Seçili Unvandan Kayıtlı Personel Var",
                                                     "Silmek İstediğinden Emin misiniz?",
                                                     "Silmek İstediğinden Emin misiniz?"}));
    EXPECT_EQ(afterUsed, (std::vector<CString>{"Hemşire", "Ebe", kNew}));
    EXPECT_EQ(afterNo, afterUsed);
    EXPECT_EQ(afterYes, (std::vector<CString>{"Hemşire", kNew}));
    EXPECT_EQ(Site::Column("SELECT UNVAN_ADI AS N FROM PERSONEL_UNVAN2", "N"), (std::vector<CString>{"Hemşire"}));
}

// The work units: the list's joined names and "Evet"/"Hayır" in the order of
// SIRA; a selected unit fills the form; a save writes the flags, the centre's
// code (NULL for none) and the district (0 for none); a unit that is some
// employee's main or temporary unit stays.
TEST_F(PersonelTanim, WorkUnitsShowSaveAndStayWhileInUse) {
    Run({"UPDATE PARAMETRELER SET IL_ID = 34",
         "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (1, 34, 'Kadıköy')",
         "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (2, 34, 'Üsküdar')",
         "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (3, 6, 'Çankaya')",
         "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'Merkez Sağlık Ocağı')",
         "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('013', 'Moda')",
         "INSERT INTO PERSONEL_BIRIM2 (BIRIM_ADI, SAGLIK_OCAGI_BIRIM_KOD, BIRINCIBASAMAK, ACIL, ILCE_ID, SIRA) "
         "VALUES ('Acil', '012', 'E', NULL, 1, 2)",
         "INSERT INTO PERSONEL_BIRIM2 (BIRIM_ADI, SAGLIK_OCAGI_BIRIM_KOD, BIRINCIBASAMAK, ACIL, ILCE_ID, SIRA) "
         "VALUES ('Laboratuvar', NULL, 'H', 'E', 2, 1)",
         "INSERT INTO PERSONEL_BIRIM2 (BIRIM_ADI, SIRA) VALUES ('Depo', 3)"});
    const CString lab =
        Site::Column("SELECT BIRIM_ID AS N FROM PERSONEL_BIRIM2 WHERE BIRIM_ADI = 'Laboratuvar'", "N").at(0);
    const CString depo = Site::Column("SELECT BIRIM_ID AS N FROM PERSONEL_BIRIM2 WHERE BIRIM_ADI = 'Depo'", "N")[0];
    ASSERT_TRUE(Site::Run("INSERT INTO PERSONELLER2 (GECICIBIRIMID) VALUES (" + lab + ")"));
    ASSERT_TRUE(Site::Run("INSERT INTO PERSONELLER2 (ASILBIRIMID) VALUES (" + depo + ")"));
    TestHost host;
    std::vector<CString> headings, names, first, ash, centres, districts, districtItems, afterSave, afterDelete,
        stored;
    CString name, centre, district, sira;
    int firstChecked = -1, ashChecked = -1;
    CString clearedName, clearedCentre, clearedSira;
    host.OnModal(IDD_PERSONEL_BIRIM, [&](CDialog& d) {
        headings = Headings(d, IDC_PERSONEL_LISTE);
        names = Column(d, IDC_PERSONEL_LISTE, 1);
        centres = Column(d, IDC_PERSONEL_LISTE, 2);
        first = Column(d, IDC_PERSONEL_LISTE, 3);
        ash = Column(d, IDC_PERSONEL_LISTE, 4);
        districts = Column(d, IDC_PERSONEL_LISTE, 5);
        districtItems = ComboItems(d, IDC_BIRIM_ILCE);
        SelectRow(d, IDC_PERSONEL_LISTE, -1);
        TestHost::Press(d, IDC_BIRIM_SIL);
        SelectRow(d, IDC_PERSONEL_LISTE, 1);
        name = Text(d, IDC_PERSONEL_ADI);
        centre = ComboChosen(d, IDC_BIRIM_SAGLIK_OCAGI);
        district = ComboChosen(d, IDC_BIRIM_ILCE);
        sira = Text(d, IDC_BIRIM_SIRA);
        firstChecked = (int)d.IsDlgButtonChecked(IDC_BIRIM_BIRINCI_BASAMAK);
        ashChecked = (int)d.IsDlgButtonChecked(IDC_BIRIM_ASH);
        EXPECT_TRUE(TestHost::SavePng(d, Png("PersonelBirim")));
        TestHost::Check(d, IDC_BIRIM_BIRINCI_BASAMAK, false);
        TestHost::Check(d, IDC_BIRIM_ASH, true);
        TestHost::Choose(d, IDC_BIRIM_SAGLIK_OCAGI, 2);  // "Moda"
        TestHost::SetText(d, IDC_PERSONEL_ADI, "Acil 'Nöbet'");
        TestHost::Press(d, IDOK);
        SelectRow(d, IDC_PERSONEL_LISTE, 3);  // the new-record row
        clearedName = Text(d, IDC_PERSONEL_ADI);
        clearedCentre = ComboChosen(d, IDC_BIRIM_SAGLIK_OCAGI);
        clearedSira = Text(d, IDC_BIRIM_SIRA);
        TestHost::SetText(d, IDC_PERSONEL_ADI, "Ana'nın Birimi");
        TestHost::SetText(d, IDC_BIRIM_SIRA, "5");
        TestHost::Press(d, IDOK);
        afterSave = Column(d, IDC_PERSONEL_LISTE, 1);
        stored = Stored("SELECT BIRIM_ADI, SAGLIK_OCAGI_BIRIM_KOD, BIRINCIBASAMAK, ACIL, ILCE_ID, SIRA "
                        "FROM PERSONEL_BIRIM2 ORDER BY BIRIM_ID",
                        {"BIRIM_ADI", "SAGLIK_OCAGI_BIRIM_KOD", "BIRINCIBASAMAK", "ACIL", "ILCE_ID", "SIRA"});
        for (const char* unit : {"Laboratuvar", "Depo"}) {
            for (int r = 0; r < ListOf(d, IDC_PERSONEL_LISTE).GetItemCount(); ++r)
                if (ListOf(d, IDC_PERSONEL_LISTE).GetItemText(r, 1) == unit) SelectRow(d, IDC_PERSONEL_LISTE, r);
            TestHost::Press(d, IDC_BIRIM_SIL);
        }
        SelectRow(d, IDC_PERSONEL_LISTE, 1);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_BIRIM_SIL);
        afterDelete = Column(d, IDC_PERSONEL_LISTE, 1);
        TestHost::Press(d, IDCANCEL);
    });
    int untouched = 9;
    EXPECT_FALSE(CFnkDll::FormCagir("PersonelBirim", &untouched));
    EXPECT_EQ(untouched, 9);
    EXPECT_EQ(headings, (std::vector<CString>{"", "Birim Adı", "Sağlık Ocağı", "1. Basamak mı", "112 ASH", "İlçe", "",
                                              "Sıra"}));
    EXPECT_EQ(names, (std::vector<CString>{"Laboratuvar", "Acil", "Depo", kNew}));
    EXPECT_EQ(centres, (std::vector<CString>{"", "Merkez Sağlık Ocağı", "", ""}));
    EXPECT_EQ(first, (std::vector<CString>{"Hayır", "Evet", "Hayır", ""}));
    EXPECT_EQ(ash, (std::vector<CString>{"Evet", "Hayır", "Hayır", ""}));
    EXPECT_EQ(districts, (std::vector<CString>{"Üsküdar", "Kadıköy", "", ""}));
    EXPECT_EQ(districtItems, (std::vector<CString>{"Kadıköy", "Üsküdar"}));
    EXPECT_EQ(name, "Acil");
    EXPECT_EQ(centre, "Merkez Sağlık Ocağı");
    EXPECT_EQ(district, "Kadıköy");
    EXPECT_EQ(sira, "2");
    EXPECT_EQ(firstChecked, 1);
    EXPECT_EQ(ashChecked, 0);
    EXPECT_EQ(clearedName, "");
    EXPECT_EQ(clearedCentre, "");
    EXPECT_EQ(clearedSira, "0");
    EXPECT_EQ(afterSave, (std::vector<CString>{"Laboratuvar", "Acil 'Nöbet'", "Depo", "Ana'nın Birimi", kNew}));
    EXPECT_EQ(afterDelete, (std::vector<CString>{"Laboratuvar", "Depo", "Ana'nın Birimi", kNew}));
    EXPECT_EQ(host.BoxTexts(),
              (std::vector<CString>{"Satır Seçiniz", "Bu Birime Kayıtlı Personel Var.Silemezsiniz",
                                    "Bu Birime Kayıtlı Personel Var.Silemezsiniz",
                                    "Silmek İstediğinizden Emin misiniz"}));
    EXPECT_EQ(stored, (std::vector<CString>{"Acil 'Nöbet'|013|H|E|1|2", "Laboratuvar|NULL|H|E|2|1",
                                            "Depo|NULL|NULL|NULL|NULL|3",
                                    "Ana'nın Birimi|NULL|H|H|0|5"}));
}

// The staff choice offers the active, on-duty staff of the unit asked for
// (the session's when the record names none), each unit its own: a second
// unit is not shown the first one's staff.
TEST_F(PersonelTanim, TheStaffOfTheUnitAskedFor) {
    Run({"INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, BIRIM_KOD, AKTIF, GOREV_DISINDA) "
         "VALUES (1, 'Ali', 'O''Can', '012', 'E', 'H')",
         "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, BIRIM_KOD, AKTIF, GOREV_DISINDA) "
         "VALUES (2, 'Ayşe', 'Öz', '012', 'E', 'E')",
         "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, BIRIM_KOD, AKTIF, GOREV_DISINDA) "
         "VALUES (3, 'Veli', 'Er', '012', 'H', 'H')",
         "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, BIRIM_KOD, AKTIF, GOREV_DISINDA) "
         "VALUES (4, 'Zeki', 'Su', '013', 'E', 'H')",
         "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, BIRIM_KOD, AKTIF, GOREV_DISINDA) "
         "VALUES (5, 'Can', 'Ak', '013', 'E', 'H')"});
    struct Case {
        const char* unit;
        std::vector<CString> offered;
        int pick;
        int id;
        const char* name;
    } cases[] = {
        {"", {"Ali O'Can"}, 0, 1, "Ali O'Can"},
        {"013", {"Can Ak", "Zeki Su"}, 1, 4, "Zeki Su"},
        {"012", {"Ali O'Can"}, 0, 1, "Ali O'Can"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        TestHost host;
        CString caption;
        std::vector<CString> offered;
        host.OnModal(IDD_PERSONEL_SECIM, [&](CDialog& d) {
            d.GetWindowText(caption);
            offered = ComboItems(d, IDC_PERSONEL_SECIM_LISTE);
            TestHost::Press(d, IDOK);
            TestHost::Choose(d, IDC_PERSONEL_SECIM_LISTE, c.pick);
            if (!strcmp(c.unit, "013")) {
                EXPECT_TRUE(TestHost::SavePng(d, Png("PersonelSecim")));
            }
            TestHost::Press(d, IDOK);
        });
        CPersonel record;
        record.BIRIM_KOD = c.unit;
        EXPECT_TRUE(CFnkDll::FormCagir("PersonelSec", &record));
        EXPECT_EQ(caption, "Doktor Seçim Ekranı");
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Seçim Yapmadınız"}));
        EXPECT_EQ(record.PERSONEL_ID, c.id);
        EXPECT_EQ(record.m_strName, c.name);
    }
}

