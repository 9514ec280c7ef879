// The tubes: the list as loaded, saving the new-record row and a stored tube
// with its checks, the working group only while it exists, cancelling with
// its refusals, the way on to a tube's tests and Enter closing unsaved. The
// tests of a tube: added from the quick groups (one tube per test), removed
// and renumbered, moved, their cells and flags saved row by row, each row
// whole or not at all. The working groups with their staff member.
#include "LabSite.h"
#include "lab/definitions/LabCalismaGrubu.h"
#include "lab/definitions/LabParamOrnekTanimlama.h"
#include "lab/definitions/LabTupHizmet.h"
#include "shell/PratikTetkikGruplari.h"
#include <functional>

using namespace lab_site;
using admission_site::kDisDoktoru;
using admission_site::kDoktor;
using admission_site::kErrorWindow;

namespace {
const UINT kPersonelSecim = 146, kPersonelSecimListe = 1053;

class Tubes : public LabSite {
protected:
    // A tube; its TUP_ID.
    static int AddTube(const char* name, int order, int group = 0, const char* cancelled = nullptr) {
        CString sql;
        sql.Format("INSERT INTO LAB_TUPLERI (ADI, ORNEK_TIPI, SIRA, SONUC_SURESI, CALISMA_GRUBU_ID, IPTAL_FLG, "
                   "FORM_TIP, BECKMAN_TIP) VALUES (%s, 'Serum', %d, 60, %d, %s, 2, 'B1')",
                   SqlText(name).GetString(), order, group, Quoted(cancelled).GetString());
        Run(sql);
        return LastId("LAB_TUPLERI", "TUP_ID");
    }
    static int AddGroup(const char* name, int staff = 0) {
        CString sql;
        sql.Format("INSERT INTO LAB_TUP_CALISMA_GRUBU (ADI, SORUMLU_PERSONEL_ID) VALUES (%s, %d)",
                   SqlText(name).GetString(), staff);
        Run(sql);
        return LastId("LAB_TUP_CALISMA_GRUBU", "ID");
    }
    static void PutInTube(int tube, int test, int order, int department = 20) {
        CString sql;
        sql.Format("INSERT INTO LAB_TUP_HIZMET (TUP_ID, HIZMET_ID, SERVIS_ID, SIRANO, E_MIN) VALUES (%d, %d, %d, %d, "
                   "'1')",
                   tube, test, department, order);
        Run(sql);
    }
    CString Tube(int id, const char* column) {
        CString sql;
        sql.Format("SELECT ISNULL(CONVERT(VARCHAR(200), %s), '<NULL>') FROM LAB_TUPLERI WHERE TUP_ID = %d", column, id);
        const Strings v = Values(sql);
        return v.empty() ? CString("(none)") : v[0];
    }
    void OpenTubes(std::function<void(CDialog&)> work) {
        host.OnModal(IDD_LAB_PARAM_ORNEK_TANIMLAMA, [work](CDialog& d) {
            work(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CLabParamOrnekTanimlama dlg;
        dlg.DoModal();
    }
    static void Deselect(CDialog& d, int list) { ListOf(d, list).SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED); }
    static CString Field(CDialog& d, int id) {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    TestHost host;
};

// Active tubes by their order, the group's name by outer join, the new-record
// row last and chosen with the order the rows give it. The name is checked
// before the row; the new-record row becomes the tube under a fresh one; a
// stored tube keeps its group only while the group exists; neither screen
// field nor save touches the result form or the analyser's type.
TEST_F(Tubes, TheListAndSaving) {
    const int kimya = AddGroup("Biyokimya Tezgahı");
    const int sari = AddTube("SARI KAPAK", 3, kimya);
    const int mor = AddTube("MOR KAPAK", 1, 99);  // its group is gone
    AddTube("MAVİ KAPAK", 5);
    AddTube("KIRMIZI", 2, 0, "H");
    AddTube("İDRAR", 4);
    AddTube("ESKİ TÜP", 6, 0, "E");
    Strings names, groups, afterNew, afterStored;
    CString proposedOrder, proposedTime, loadedOrder, loadedName;
    int selected = -1, selectedAfterNew = -1;
    OpenTubes([&](CDialog& d) {
        names = Texts(d, IDC_LPO_LISTE, "ADI");
        groups = Texts(d, IDC_LPO_LISTE, "CALISMA_GRUBU");
        selected = ListOf(d, IDC_LPO_LISTE).GetSelectedItem();
        proposedOrder = Field(d, IDC_LPO_SIRA);
        proposedTime = Field(d, IDC_LPO_SONUC_SURESI);
        TestHost::SavePng(d, Png("LabParamOrnekTanimlama.png").c_str());
        // the name first, then the row
        Deselect(d, IDC_LPO_LISTE);
        TestHost::Press(d, IDC_LPO_KAYDET);
        TestHost::SetText(d, IDC_LPO_ADI, "   ");
        TestHost::Press(d, IDC_LPO_KAYDET);
        TestHost::SetText(d, IDC_LPO_ADI, "Yeni");
        TestHost::Press(d, IDC_LPO_KAYDET);
        // a new tube from the new-record row
        ClickRow(d, IDC_LPO_LISTE, 5);
        TestHost::SetText(d, IDC_LPO_ADI, "Sarı 'Jel' %_[");
        TestHost::SetText(d, IDC_LPO_ORNEK_TIPI, "Tam Kan");
        TestHost::SetText(d, IDC_LPO_METERYAL, "Plastik");
        TestHost::SetText(d, IDC_LPO_ETIKET, "SJ");
        TestHost::SetText(d, IDC_LPO_SONUC_SURESI, "12a");
        TestHost::Press(d, IDC_LPO_KAYDET);  // not a number: nothing stored
        TestHost::SetText(d, IDC_LPO_SONUC_SURESI, "45");
        TestHost::Press(d, IDC_LPO_KAYDET);
        afterNew = Texts(d, IDC_LPO_LISTE, "ADI");
        selectedAfterNew = ListOf(d, IDC_LPO_LISTE).GetSelectedItem();
        // stored tubes: the group that exists stays, the one gone becomes 0
        ClickRow(d, IDC_LPO_LISTE, RowShowing(d, IDC_LPO_LISTE, "ADI", "SARI KAPAK"));
        loadedOrder = Field(d, IDC_LPO_SIRA);
        loadedName = Field(d, IDC_LPO_ADI);
        TestHost::SetText(d, IDC_LPO_SIRA, "7");
        TestHost::Press(d, IDC_LPO_KAYDET);
        ClickRow(d, IDC_LPO_LISTE, RowShowing(d, IDC_LPO_LISTE, "ADI", "MOR KAPAK"));
        TestHost::SetText(d, IDC_LPO_ADI, "MOR KAPAK (EDTA)");
        TestHost::Press(d, IDC_LPO_KAYDET);
        afterStored = Texts(d, IDC_LPO_LISTE, "ADI");
    });
    EXPECT_EQ(names, (Strings{"MOR KAPAK", "KIRMIZI", "SARI KAPAK", "İDRAR", "MAVİ KAPAK", kNewRecord}));
    EXPECT_EQ(groups, (Strings{"", "", "Biyokimya Tezgahı", "", "", ""}));
    EXPECT_EQ(selected, 5);
    EXPECT_STREQ(proposedOrder, "6");
    EXPECT_STREQ(proposedTime, "0");
    EXPECT_EQ(host.BoxTexts(), (Strings{"Adını Belirtiniz", "Adını Belirtiniz", "Satır Seçiniz", kNoInteger}));
    ASSERT_EQ(afterNew.size(), 7u);
    EXPECT_EQ(afterNew[5], "Sarı 'Jel' %_[");
    EXPECT_EQ(afterNew[6], kNewRecord);
    EXPECT_EQ(selectedAfterNew, 6);
    const int added = LastId("LAB_TUPLERI", "TUP_ID");
    EXPECT_EQ(Tube(added, "ADI + '|' + ORNEK_TIPI + '|' + METERYAL + '|' + ETIKET"), "Sarı 'Jel' %_[|Tam Kan|Plastik|SJ");
    EXPECT_EQ(Tube(added, "CONVERT(VARCHAR, SIRA) + '|' + CONVERT(VARCHAR, SONUC_SURESI) + '|' + "
                          "CONVERT(VARCHAR, SERVIS_ID) + '|' + CONVERT(VARCHAR, CALISMA_GRUBU_ID)"),
              "6|45|0|0");
    EXPECT_EQ(Tube(added, "FORM_TIP"), "<NULL>");
    EXPECT_EQ(Tube(added, "IPTAL_FLG"), "<NULL>");
    EXPECT_STREQ(loadedOrder, "3");
    EXPECT_STREQ(loadedName, "SARI KAPAK");
    EXPECT_EQ(Tube(sari, "CONVERT(VARCHAR, SIRA) + '|' + CONVERT(VARCHAR, CALISMA_GRUBU_ID)"),
              "7|" + SqlInt(kimya));
    EXPECT_EQ(Tube(mor, "ADI + '|' + CONVERT(VARCHAR, CALISMA_GRUBU_ID)"), "MOR KAPAK (EDTA)|0");
    EXPECT_EQ(Tube(mor, "CONVERT(VARCHAR, FORM_TIP) + BECKMAN_TIP"), "2B1");
    ASSERT_EQ(afterStored.size(), 7u);
    EXPECT_EQ(afterStored[0], "MOR KAPAK (EDTA)") << "the row is read back in place";
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The refusals in their order, then the cancelled tube gone from the list
// and from the next opening, its row kept. The new-record row cancels and
// opens nothing; a stored tube's double click opens its tests. Enter closes
// the screen without saving.
TEST_F(Tubes, CancellingOpeningAndClosing) {
    const int dolu = AddTube("DOLU", 1);
    const int bagli = AddTube("BAĞLI", 2);
    const int bos = AddTube("BOŞ", 3);
    const int glu = AddTest("GLU", "GLUKOZ");
    PutInTube(dolu, glu, 1);
    Run("UPDATE HIZMETLER SET TUP_ID = " + SqlInt(dolu) + " WHERE KOD_ID = " + SqlInt(glu));
    Run("INSERT INTO HIZMETLER (KOD_TEXT, ADI, TUP_ID) VALUES ('B1', 'BİLİRUBİN', " + SqlInt(bagli) + "), "
        "('B0', 'ALBÜMİN', " + SqlInt(bagli) + ")");
    Strings left;
    int openedFor = -1, opened = 0;
    host.OnModal<CLabTupHizmet>([&](CLabTupHizmet& t) {
        ++opened;
        openedFor = t.m_nTupId;
        TestHost::Press(t, IDCANCEL);
    });
    OpenTubes([&](CDialog& d) {
        TestHost::Press(d, IDC_LPO_IPTAL_ET);  // the new-record row: nothing asked
        DoubleClickRow(d, IDC_LPO_LISTE, 3);
        for (const char* name : {"DOLU", "BAĞLI", "BOŞ"}) {
            ClickRow(d, IDC_LPO_LISTE, RowShowing(d, IDC_LPO_LISTE, "ADI", name));
            host.QueueAnswer(IDYES);
            TestHost::Press(d, IDC_LPO_IPTAL_ET);
        }
        left = Texts(d, IDC_LPO_LISTE, "ADI");
        ClickRow(d, IDC_LPO_LISTE, RowShowing(d, IDC_LPO_LISTE, "ADI", "DOLU"));
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LPO_IPTAL_ET);
        DoubleClickRow(d, IDC_LPO_LISTE, RowShowing(d, IDC_LPO_LISTE, "ADI", "BAĞLI"));
        TestHost::SetText(d, IDC_LPO_ADI, "DEĞİŞMEDİ");
        d.GetDlgItem(IDC_LPO_ADI)->SetFocus();
        TestHost::KeyPress(VK_RETURN);
        EXPECT_FALSE(d.IsModalRunning()) << "Enter closes the screen";
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Silmek İstediğinizden Emin misiniz", "Tüpün İçinde Testler Var.Silemezsiniz",
                                        "Silmek İstediğinizden Emin misiniz",
                                        "Hizmet Tanımlama da BİLİRUBİN  Hizmeti Bu Tüpe Bağlanmış.İptal Edemezsiniz",
                                        "Silmek İstediğinizden Emin misiniz", "Silmek İstediğinizden Emin misiniz"}));
    EXPECT_EQ(left, (Strings{"DOLU", "BAĞLI", kNewRecord}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedFor, bagli);
    EXPECT_EQ(Tube(bos, "IPTAL_FLG"), "E") << "cancelled, never deleted";
    EXPECT_EQ(Tube(dolu, "ISNULL(IPTAL_FLG, 'H')") + Tube(bagli, "ISNULL(IPTAL_FLG, 'H') + ADI"), "HHBAĞLI");
    Strings again;
    OpenTubes([&](CDialog& d) { again = Texts(d, IDC_LPO_LISTE, "ADI"); });
    EXPECT_EQ(again, (Strings{"DOLU", "BAĞLI", kNewRecord}));
}

class TubeTests : public Tubes {
protected:
    void SetUp() override {
        Tubes::SetUp();
        if (HasFatalFailure()) return;
        sari = AddTube("SARI KAPAK", 1);
        mor = AddTube("MOR KAPAK", 2);
        glu = AddTest("GLU", "GLUKOZ", "Glu");
        ure = AddTest("URE", "ÜRE");
        krea = AddTest("KRE", "KREATİNİN");
        hgb = AddTest("HGB", "HEMOGLOBİN", nullptr, nullptr, 21);
        alt = AddTest("ALT", "ALANİN AMİNOTRANSFERAZ", nullptr, nullptr, 21);
        PutInTube(sari, glu, 1);
        PutInTube(sari, ure, 2);
        PutInTube(sari, krea, 3);
        PutInTube(mor, hgb, 1, 21);
        // the test is given in a second department too
        Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, E_MIN) VALUES (21, " + SqlInt(glu) + ", '60')");
        Run("INSERT INTO HIZLI_TETKIKSEC_GRUP (GRUP_ADI) VALUES ('Rutin')");
        Run("INSERT INTO HIZLI_TETKIKSEC_ITEM (GRUP_ID, SERVIS_ID, HIZMET_ID, KISA_ADI) VALUES (1, 21, " +
            SqlInt(hgb) + ", 'Hb'), (1, 20, " + SqlInt(ure) + ", 'Üre'), (1, 21, " + SqlInt(alt) + ", 'ALT')");
    }
    void OpenTests(std::function<void(CLabTupHizmet&)> work) {
        host.OnModal<CLabTupHizmet>([work](CLabTupHizmet& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabTupHizmet dlg;
        dlg.m_nTupId = sari;
        dlg.DoModal();
    }
    // Each test of the tube by its stored order: "GLU:1 URE:2 ..."
    CString Orders() {
        CString sql;
        sql.Format("SELECT H.KOD_TEXT + ':' + CONVERT(VARCHAR, LTH.SIRANO) FROM LAB_TUP_HIZMET LTH INNER JOIN "
                   "HIZMETLER H ON H.KOD_ID = LTH.HIZMET_ID WHERE LTH.TUP_ID = %d ORDER BY LTH.SIRANO, H.KOD_TEXT",
                   sari);
        CString all;
        for (const CString& v : Values(sql)) all += (all.IsEmpty() ? "" : " ") + v;
        return all;
    }
    int sari = 0, mor = 0, glu = 0, ure = 0, krea = 0, hgb = 0, alt = 0;
};

// The picker's ticked tests in order: one in another tube and one in this
// tube refused by their tube's name, a free one inserted after the three
// with the picker's department. Removing renumbers from 0; up on the first
// and down on the last row do nothing; up swaps two stored orders.
TEST_F(TubeTests, AddingRemovingAndMoving) {
    host.OnModal<CPratikTetkikGruplari>([](CPratikTetkikGruplari& p) {
        TestHost::Press(p, IDC_PRATIK_TUMUNU_SEC);
        TestHost::Press(p, IDOK);
    });
    Strings loaded, added, afterMoves;
    CString addedRow, afterRemove, firstUp, lastDown, up;
    OpenTests([&](CLabTupHizmet& d) {
        loaded = Texts(d, IDC_LTH_LISTE, "KOD_TEXT");
        TestHost::Press(d, IDC_LTH_TEST_EKLE);
        added = Texts(d, IDC_LTH_LISTE, "KOD_TEXT");
        for (const CString& v : Values("SELECT CONVERT(VARCHAR, SIRANO) + '|' + CONVERT(VARCHAR, SERVIS_ID) FROM "
                                       "LAB_TUP_HIZMET WHERE HIZMET_ID = " + SqlInt(alt)))
            addedRow += v;
        TestHost::SavePng(d, Png("LabTupHizmet.png").c_str());
        ClickRow(d, IDC_LTH_LISTE, 1);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LTH_CIKART);
        afterRemove = Orders();
        ClickRow(d, IDC_LTH_LISTE, 0);
        TestHost::Press(d, IDC_LTH_YUKARI);
        firstUp = Orders();
        ClickRow(d, IDC_LTH_LISTE, 2);
        TestHost::Press(d, IDC_LTH_ASAGI);
        lastDown = Orders();
        ClickRow(d, IDC_LTH_LISTE, 2);
        TestHost::Press(d, IDC_LTH_YUKARI);
        up = Orders();
        afterMoves = Texts(d, IDC_LTH_LISTE, "KOD_TEXT");
    });
    EXPECT_EQ(loaded, (Strings{"GLU", "URE", "KRE"}));
    EXPECT_EQ(added, (Strings{"GLU", "URE", "KRE", "ALT"}));
    EXPECT_EQ(host.BoxTexts(), (Strings{"[ Üre ] Testi Zaten SARI KAPAK Tüpüne Eklenmiş",
                                        "[ Hb ] Testi Zaten MOR KAPAK Tüpüne Eklenmiş",
                                        "Tüpten Çıkarmak İstediğinizden Emin misiniz"}));
    EXPECT_STREQ(addedRow, "4|21");
    EXPECT_STREQ(afterRemove, "GLU:0 KRE:1 ALT:2");
    EXPECT_STREQ(firstUp, afterRemove);
    EXPECT_STREQ(lastDown, afterRemove);
    EXPECT_STREQ(up, "GLU:0 ALT:1 KRE:2");
    EXPECT_EQ(afterMoves, (Strings{"GLU", "ALT", "KRE"}));
    EXPECT_EQ(Count("LAB_TUP_HIZMET WHERE HIZMET_ID = " + SqlInt(ure)), 0);
}

// Edited cells and flags: the test's short name (NULL when emptied), its
// request and approval flags, the tube's row as typed and the limits of every
// department row; unticking "İstem Yapılsın" cancels the service, ticking it
// again revives it. A failing second update leaves all three tables as they
// were and the row marked; nothing changed only says "Kaydedildi".
TEST_F(TubeTests, SavingTheCellsRowByRow) {
    auto service = [&](int id) {
        return Values("SELECT ISNULL(KISA_ADI, '<NULL>') + '|' + IPTAL_FLG + '|' + ISNULL(OTOMATIK_ONAY, '-') "
                      "FROM HIZMETLER WHERE KOD_ID = " + SqlInt(id))[0];
    };
    auto limits = [&](const char* table, int id) {
        CString sql;
        sql.Format("SELECT E_MIN + '/' + ISNULL(E_MAX, '') + '/' + ISNULL(K_MIN, '') FROM %s WHERE HIZMET_ID = %d "
                   "ORDER BY 1",
                   table, id);
        CString all;
        for (const CString& v : Values(sql)) all += (all.IsEmpty() ? "" : " ") + v;
        return all;
    };
    CString flagsOff, flagsOn;
    std::vector<int> marks;
    int errors = 0;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        ++errors;
        e.EndDialog(IDOK);
    });
    OpenTests([&](CLabTupHizmet& d) {
        TestHost::Press(d, IDOK);  // nothing changed
        EditCell(d, IDC_LTH_LISTE, 0, "E_MIN", "70 'a'", "KOD_TEXT");
        EditCell(d, IDC_LTH_LISTE, 0, "K_MIN", "", "KOD_TEXT");
        EditCell(d, IDC_LTH_LISTE, 0, "KISA_ADI", "", "KOD_TEXT");
        EditCell(d, IDC_LTH_LISTE, 0, "NORMAL_TEXT", "Negatif", "KOD_TEXT");
        ClickCell(d, IDC_LTH_LISTE, 0, "ISTEM_YAPILSIN");
        ClickCell(d, IDC_LTH_LISTE, 0, "OTOMATIK_ONAY");
        TestHost::Press(d, IDOK);
        flagsOff = service(glu);
        ClickCell(d, IDC_LTH_LISTE, 0, "ISTEM_YAPILSIN");
        TestHost::Press(d, IDOK);
        flagsOn = service(glu);
        // the tube's own update refused: the test's update goes back too
        Raw("CREATE TRIGGER MX_LTH_REFUSE BEFORE UPDATE ON LAB_TUP_HIZMET WHEN NEW.HIZMET_ID = " +
            std::to_string(ure) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        EditCell(d, IDC_LTH_LISTE, 1, "KISA_ADI", "Ür", "KOD_TEXT");
        EditCell(d, IDC_LTH_LISTE, 1, "E_MIN", "10", "KOD_TEXT");
        EditCell(d, IDC_LTH_LISTE, 2, "E_MIN", "0,6", "KOD_TEXT");
        TestHost::Press(d, IDOK);
        for (int row = 0; row < 3; ++row) marks.push_back(d.m_List.IsItemChanged(row));
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Kaydedildi", "Kaydedildi", "Kaydedildi"}));
    EXPECT_STREQ(flagsOff, "<NULL>|E|E");
    EXPECT_STREQ(flagsOn, "<NULL>|H|E");
    EXPECT_EQ(Values("SELECT E_MIN + '|' + K_MIN + '|' + NORMAL_TEXT + '|' + CONVERT(VARCHAR, SERVIS_ID) FROM "
                     "LAB_TUP_HIZMET WHERE HIZMET_ID = " + SqlInt(glu)),
              Strings{"70 'a'||Negatif|20"});
    EXPECT_STREQ(limits("SERVIS_HIZMET", glu), "70 'a'// 70 'a'//") << "every department row";
    EXPECT_EQ(errors, 1);
    EXPECT_STREQ(service(ure), "<NULL>|H|-");
    EXPECT_STREQ(limits("LAB_TUP_HIZMET", ure), "1//");
    EXPECT_EQ(Values("SELECT ISNULL(E_MIN, '<NULL>') FROM SERVIS_HIZMET WHERE HIZMET_ID = " + SqlInt(ure)),
              Strings{"<NULL>"});
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 1}));
    EXPECT_STREQ(limits("LAB_TUP_HIZMET", krea), "1//") << "the walk stops at the failed row";
}

// A new group with a staff member chosen through the staff choice, a
// blank name refused, a stored group showing its member; a group that a
// tube uses is deleted and the tube list then shows no group for it.
TEST_F(Tubes, WorkingGroups) {
    const int tezgah = AddGroup("Hormon Tezgahı", kDisDoktoru);
    const int tube = AddTube("HORMON", 1, tezgah);
    host.OnModal(kPersonelSecim, [](CDialog& p) {
        auto* list = static_cast<CComboBox*>(p.GetDlgItem(kPersonelSecimListe));
        TestHost::Choose(p, kPersonelSecimListe, list->FindStringExact(-1, "AHMET YILMAZ"));
        TestHost::Press(p, IDOK);
    });
    Strings names, staff, afterDelete;
    CString shownName, shownStaff;
    host.OnModal<CLabCalismaGrubu>([&](CLabCalismaGrubu& d) {
        names = Texts(d, IDC_LCG_LISTE, "ADI");
        ClickRow(d, IDC_LCG_LISTE, 0);
        shownName = Field(d, IDC_LCG_ADI);
        shownStaff = Field(d, IDC_LCG_PERSONEL);
        ClickRow(d, IDC_LCG_LISTE, 1);
        TestHost::Press(d, IDC_LCG_SIL);  // the new-record row
        TestHost::SetText(d, IDC_LCG_ADI, "  ");
        TestHost::Press(d, IDOK);
        TestHost::SetText(d, IDC_LCG_ADI, "  Kimya 'A' ");
        CWnd* button = d.m_edPersonel.GetDlgItem(1000);
        ASSERT_NE(button, nullptr);
        CRect r;
        button->GetClientRect(&r);
        TestHost::Click(*button, r.CenterPoint());
        TestHost::Press(d, IDOK);
        staff = Texts(d, IDC_LCG_LISTE, "PERSONEL");
        TestHost::SavePng(d, Png("LabCalismaGrubu.png").c_str());
        ClickRow(d, IDC_LCG_LISTE, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LCG_SIL);
        afterDelete = Texts(d, IDC_LCG_LISTE, "ADI");
        TestHost::Press(d, IDCANCEL);
    });
    CLabCalismaGrubu groups;
    groups.DoModal();
    EXPECT_EQ(names, (Strings{"Hormon Tezgahı", kNewRecord}));
    EXPECT_STREQ(shownName, "Hormon Tezgahı");
    EXPECT_STREQ(shownStaff, "ZEYNEP ÖZTÜRK");
    EXPECT_EQ(host.BoxTexts(), (Strings{"Satır Seçiniz", "Adını Giriniz", "Silmek İstediğinizden Emin misiniz"}));
    EXPECT_EQ(staff, (Strings{"ZEYNEP ÖZTÜRK", "AHMET YILMAZ", ""}));
    EXPECT_EQ(afterDelete, (Strings{"Kimya 'A'", kNewRecord}));
    EXPECT_EQ(Values("SELECT ADI + '|' + CONVERT(VARCHAR, SORUMLU_PERSONEL_ID) FROM LAB_TUP_CALISMA_GRUBU"),
              Strings{"Kimya 'A'|" + SqlInt(kDoktor)});
    EXPECT_EQ(Tube(tube, "CALISMA_GRUBU_ID"), SqlInt(tezgah)) << "the tube keeps the id";
    Strings groupShown;
    OpenTubes([&](CDialog& d) { groupShown = Texts(d, IDC_LPO_LISTE, "CALISMA_GRUBU"); });
    EXPECT_EQ(groupShown, (Strings{"", ""}));
}
}  // namespace
