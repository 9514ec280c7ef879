// The laboratory parameters: the bacteria-group page (groups, their
// microorganisms and antibiotic panels, with the refusals, and the
// antibiotics' own definition screen), and the service-test matching page
// added as a further tab on the dialog's connection.
#include "LabSite.h"
#include "lab/definitions/LabAyrintiliReferans.h"
#include "lab/definitions/LabParamHasHizAltGrup.h"
#include "lab/definitions/LabParamTupEslestirme.h"
#include "lab/definitions/LabParametre.h"
#include <algorithm>
#include <functional>

using namespace lab_site;

namespace {
// VelkorDll's generic definition screen.
const UINT kGenelTanimlama = 9089, kGenelTanimlamaListe = 9016, kGenelTanimlamaAdi = 9051;

// Both pages are driven through the same modal dialog. The derived fixtures seed their own rows
// and pass in the work to do while the dialog is up.
class Parameters : public LabSite {
protected:
    // DoModal blocks until the dialog ends, so the handler is registered first and does its work
    // from inside the modal run, then presses Cancel to let DoModal return. The front() in the
    // failure message is evaluated only when the expectation fails, that is when the list of
    // unexpected windows has an entry, so it is not called on an empty list.
    void OpenParameters(std::function<void(CLabParametre&)> work) {
        host.OnModal<CLabParametre>([work](CLabParametre& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabParametre dlg;
        dlg.DoModal();
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    }
    // Orders by the bytes of the text, not by Turkish collation. That is enough because the
    // expected list passes through the same function wherever row order is not part of the test.
    // The list is taken by value, so the caller's copy keeps its order.
    static Strings Sorted(Strings texts) {
        std::sort(texts.begin(), texts.end(), [](const CString& a, const CString& b) { return strcmp(a, b) < 0; });
        return texts;
    }
    TestHost host;
};

class BacteriaGroups : public Parameters {
protected:
    void SetUp() override {
        Parameters::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one must
        // stop by itself before it runs SQL on a database that may not be ready.
        if (HasFatalFailure()) return;
        // The tests rely on ids counted from 1 in insert order: Vankomisin 1, Ampisilin 2,
        // Gentamisin 3, Çiprofloksasin 4, and groups 1 to 3 below. Group 1 then has two
        // antibiotics and a microorganism, group 2 a microorganism alone and group 3 nothing,
        // which is one case for each outcome of deleting a group. Reordering the values changes
        // what the pairs mean.
        Run("INSERT INTO LAB_ANTIBIYOTIK (ANTIBIYOTIK_ADI) VALUES ('Vankomisin'), ('Ampisilin'), ('Gentamisin'), "
            "('Çiprofloksasin')");
        Run("INSERT INTO LAB_BAKTERI_GRUPLARI (GRUP_ADI) VALUES ('Gram Pozitif'), ('Gram Negatif'), ('Boş Grup')");
        Run("INSERT INTO LAB_BAKTERI_ANTIBIYOTIK (GRUP_ID, ANTIBIYOTIK_ID) VALUES (1, 1), (1, 2)");
        Run("INSERT INTO LAB_MIKROORGANIZMALAR (MIKROORGANIZMA_ADI, GRUP_ID) VALUES ('S. aureus', 1), ('E. coli', 2)");
    }
};

// The new-record group offers no antibiotic; a group's panel is absent from
// the drop-down and back in it after "Sil"; a pair added behind the screen's
// back is refused; "..." defines a new antibiotic, which is offered at once.
TEST_F(BacteriaGroups, TheAntibioticPanel) {
    CString caption, tab;
    // Everything read from the controls is copied out here, because the windows are gone by the
    // time the expectations run after the dialog has closed.
    Strings groups, offered, panel, organisms, afterAdd, offeredAfterAdd, afterDelete, offeredAfterDelete,
        offeredAfterDefinition;
    // Registered ahead of time and used when the "..." button is pressed near the end. It clicks
    // the last row, enters a name and stores it with OK, and Cancel then closes the screen so that
    // the button press can return.
    host.OnModal(kGenelTanimlama, [](CDialog& g) {
        ClickRow(g, kGenelTanimlamaListe, ListOf(g, kGenelTanimlamaListe).GetItemCount() - 1);
        TestHost::SetText(g, kGenelTanimlamaAdi, "Linezolid");
        TestHost::Press(g, IDOK);
        TestHost::Press(g, IDCANCEL);
    });
    OpenParameters([&](CLabParametre& d) {
        d.GetWindowText(caption);
        // GetItem copies the caption into the caller's buffer, so the mask, the pointer and the
        // size must be set before the call.
        TCITEM item{};
        char text[64] = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        d.m_Tab.GetItem(0, &item);
        tab = text;
        CLabParamBakteriGrup& p = d.m_BakteriGrup;
        groups = Texts(p, IDC_LPB_GRUP_LISTE, "GRUP_ADI");
        // Three groups take rows 0 to 2, so row 3 is the new-record row. With nothing to choose
        // there, the add button is expected to answer "Antibiyotik Seçiniz".
        ClickRow(p, IDC_LPB_GRUP_LISTE, 3);
        TestHost::Press(p, IDC_LPB_ANTI_EKLE);
        ClickRow(p, IDC_LPB_GRUP_LISTE, 0);
        // Four antibiotics less the two in the panel of group 1 leave Gentamisin and
        // Çiprofloksasin.
        offered = Sorted(ComboTexts(p, IDC_LPB_ANTI_SECIM));
        panel = Texts(p, IDC_LPB_ANTI_LISTE, "ANTIBIYOTIK_ADI");
        organisms = Texts(p, IDC_LPB_MIKRO_LISTE, "MIKROORGANIZMA_ADI");
        TestHost::Choose(p, IDC_LPB_ANTI_SECIM, ComboIndex(p, IDC_LPB_ANTI_SECIM, "Gentamisin"));
        TestHost::Press(p, IDC_LPB_ANTI_EKLE);
        afterAdd = Texts(p, IDC_LPB_ANTI_LISTE, "ANTIBIYOTIK_ADI");
        offeredAfterAdd = ComboTexts(p, IDC_LPB_ANTI_SECIM);
        TestHost::SavePng(d, Png("LabParamBakteriGrup.png").c_str());
        // added elsewhere meanwhile
        Run("INSERT INTO LAB_BAKTERI_ANTIBIYOTIK (GRUP_ID, ANTIBIYOTIK_ID) VALUES (1, 4)");
        // The drop-down was filled before the direct insert and still offers Çiprofloksasin.
        // Adding it therefore meets a pair that already exists, and the expected answer is "Zaten
        // Eklenmiş".
        TestHost::Choose(p, IDC_LPB_ANTI_SECIM, ComboIndex(p, IDC_LPB_ANTI_SECIM, "Çiprofloksasin"));
        TestHost::Press(p, IDC_LPB_ANTI_EKLE);
        // "Sil": No, then Yes
        ClickRow(p, IDC_LPB_ANTI_LISTE, RowShowing(p, IDC_LPB_ANTI_LISTE, "ANTIBIYOTIK_ADI", "Ampisilin"));
        // The answer is queued before the press because the question appears while the press is
        // being handled. After No the row must remain, otherwise the second press would have
        // nothing to delete and its question would be missing from the box texts.
        host.QueueAnswer(IDNO);
        TestHost::Press(p, IDC_LPB_ANTI_SIL);
        host.QueueAnswer(IDYES);
        TestHost::Press(p, IDC_LPB_ANTI_SIL);
        afterDelete = Texts(p, IDC_LPB_ANTI_LISTE, "ANTIBIYOTIK_ADI");
        offeredAfterDelete = ComboTexts(p, IDC_LPB_ANTI_SECIM);
        TestHost::Press(p, IDC_LPB_ANTI_TANIM);
        offeredAfterDefinition = Sorted(ComboTexts(p, IDC_LPB_ANTI_SECIM));
    });
    EXPECT_STREQ(caption, "Laboratuar Parametleri");
    EXPECT_STREQ(tab, "Bakteri Grupları");
    EXPECT_EQ(groups, (Strings{"Gram Pozitif", "Gram Negatif", "Boş Grup", kNewRecord}));
    EXPECT_EQ(offered, Sorted({"Gentamisin", "Çiprofloksasin"}));
    EXPECT_EQ(panel, (Strings{"Ampisilin", "Vankomisin"}));
    EXPECT_EQ(organisms, (Strings{"S. aureus", kNewRecord}));
    EXPECT_EQ(afterAdd, (Strings{"Ampisilin", "Gentamisin", "Vankomisin"}));
    EXPECT_EQ(offeredAfterAdd, Strings{"Çiprofloksasin"});
    // The boxes are compared in order: the add without a choice, the duplicate pair, then one
    // question for each of the two delete presses.
    EXPECT_EQ(host.BoxTexts(), (Strings{"Antibiyotik Seçiniz", "Zaten Eklenmiş", "Silmek İstediğinzden Emin misiniz",
                                        "Silmek İstediğinzden Emin misiniz"}));
    EXPECT_EQ(afterDelete, (Strings{"Gentamisin", "Vankomisin"}));
    EXPECT_EQ(offeredAfterDelete, Strings{"Ampisilin"}) << "back in the drop-down";
    EXPECT_EQ(offeredAfterDefinition, Sorted({"Ampisilin", "Linezolid"}));
    // Two seeded pairs, one added on the screen and one inserted directly make four; the deleted
    // Ampisilin leaves three. The refused add contributes no row.
    EXPECT_EQ(Count("LAB_BAKTERI_ANTIBIYOTIK WHERE GRUP_ID = 1"), 3);
}

// Deleting refuses a group with antibiotics before one with microorganisms
// and takes an empty group; renaming changes the row only; a new group and
// new, renamed and deleted microorganisms; empty names save nothing.
TEST_F(BacteriaGroups, GroupsAndMicroorganisms) {
    Strings afterDelete, afterRename, afterNewGroup, organisms, afterOrganisms;
    OpenParameters([&](CLabParametre& d) {
        CLabParamBakteriGrup& p = d.m_BakteriGrup;
        // The refused deletions leave rows 0 and 1 in place, so the indexes hold until the empty
        // group in row 2 goes last. Each press needs its own Yes, since the confirmation comes
        // before the check that refuses.
        for (int row : {0, 1, 2}) {
            ClickRow(p, IDC_LPB_GRUP_LISTE, row);
            host.QueueAnswer(IDYES);
            TestHost::Press(p, IDC_LPB_GRUP_SIL);
        }
        afterDelete = Texts(p, IDC_LPB_GRUP_LISTE, "GRUP_ADI");
        ClickRow(p, IDC_LPB_GRUP_LISTE, 1);
        // The outer spaces must be trimmed and the apostrophes must reach the database unchanged,
        // so this also exercises the quoting of the SQL text.
        TestHost::SetText(p, IDC_LPB_GRUP_ADI, "  Gram (-) 'Çomak' ");
        TestHost::Press(p, IDC_LPB_GRUP_KAYDET);
        afterRename = Texts(p, IDC_LPB_GRUP_LISTE, "GRUP_ADI");
        // With "Boş Grup" deleted, row 2 is now the new-record row. Three spaces trim to an empty
        // name and save nothing, without a message, and the same row then takes "Anaerop" as a new
        // group.
        ClickRow(p, IDC_LPB_GRUP_LISTE, 2);
        TestHost::SetText(p, IDC_LPB_GRUP_ADI, "   ");
        TestHost::Press(p, IDC_LPB_GRUP_KAYDET);
        TestHost::SetText(p, IDC_LPB_GRUP_ADI, "Anaerop");
        TestHost::Press(p, IDC_LPB_GRUP_KAYDET);
        afterNewGroup = Texts(p, IDC_LPB_GRUP_LISTE, "GRUP_ADI");
        // the microorganisms of "Gram (-)"
        ClickRow(p, IDC_LPB_GRUP_LISTE, 1);
        organisms = Texts(p, IDC_LPB_MIKRO_LISTE, "MIKROORGANIZMA_ADI");
        // Row 0 is "E. coli", which is renamed. Row 1 is the new-record row and takes the
        // Klebsiella entry, and row 0 is then the renamed one, which is deleted.
        ClickRow(p, IDC_LPB_MIKRO_LISTE, 0);
        TestHost::SetText(p, IDC_LPB_MIKRO_ADI, "Escherichia coli");
        TestHost::Press(p, IDC_LPB_MIKRO_KAYDET);
        ClickRow(p, IDC_LPB_MIKRO_LISTE, 1);
        TestHost::SetText(p, IDC_LPB_MIKRO_ADI, " Klebsiella 'pn' ");
        TestHost::Press(p, IDC_LPB_MIKRO_KAYDET);
        ClickRow(p, IDC_LPB_MIKRO_LISTE, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(p, IDC_LPB_MIKRO_SIL);
        afterOrganisms = Texts(p, IDC_LPB_MIKRO_LISTE, "MIKROORGANIZMA_ADI");
    });
    // Rows 0 and 1 each give a question and a refusal, row 2 a question alone, and the last
    // question belongs to the microorganism. Group 1 has both kinds of dependants but reports its
    // antibiotics, which fixes the order of the checks.
    EXPECT_EQ(host.BoxTexts(),
              (Strings{"Silmek İstediğinizden Emin misiniz", "Gruba Bağlı Antibiyotikler Var",
                       "Silmek İstediğinizden Emin misiniz", "Gruba Bağlı Mikroorganizmalar Var",
                       "Silmek İstediğinizden Emin misiniz", "Silmek İstediğinizden Emin misiniz"}));
    EXPECT_EQ(afterDelete, (Strings{"Gram Pozitif", "Gram Negatif", kNewRecord}));
    EXPECT_EQ(afterRename, (Strings{"Gram Pozitif", "Gram (-) 'Çomak'", kNewRecord}));
    EXPECT_EQ(afterNewGroup, (Strings{"Gram Pozitif", "Gram (-) 'Çomak'", "Anaerop", kNewRecord}));
    EXPECT_EQ(Count("LAB_BAKTERI_GRUPLARI"), 3);
    EXPECT_EQ(organisms, (Strings{"E. coli", kNewRecord}));
    EXPECT_EQ(afterOrganisms, (Strings{"Klebsiella 'pn'", kNewRecord}));
    // The new microorganism carries group id 2, so renaming the group kept its id and its link to
    // the microorganisms.
    EXPECT_EQ(Values("SELECT MIKROORGANIZMA_ADI + '|' + CONVERT(VARCHAR, GRUP_ID) FROM LAB_MIKROORGANIZMALAR ORDER BY "
                     "MIKROORGANIZMA_ID"),
              (Strings{"S. aureus|1", "Klebsiella 'pn'|2"}));
}

class MatchingPage : public Parameters {
protected:
    void SetUp() override {
        Parameters::SetUp();
        if (HasFatalFailure()) return;
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (22, 'MERKEZ LAB', 'B')");
        // IPTAL_FLG 'E' marks a cancelled department, which must be missing from the drop-down,
        // while MERKEZ LAB must be in it.
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP, IPTAL_FLG) VALUES (23, 'ESKİ LAB', 'L', 'E')");
        Run("INSERT INTO LAB_TUPLERI (ADI) VALUES ('SARI KAPAK'), ('MOR KAPAK')");
        glu = AddTest("GLU", "GLUKOZ");
        ure = AddTest("URE", "ÜRE");
        hgb = AddTest("HGB", "HEMOGLOBİN", nullptr, nullptr, 21);
        // Two separate ways out of the list: the first test has its department row cancelled, the
        // second is cancelled itself while its department row stays live.
        const int gone = AddTest("ESK", "ESKİ TEST");
        const int off = AddTest("KAP", "KAPALI TEST");
        Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, TUP_ID, BECKMAN_KOD) VALUES (22, " + SqlInt(glu) +
            ", 1, 'B-GLU')");
        // The condition names the test and no department, so the rows of both departments 20 and
        // 22 get the tube, the code and order 3. The values loaded later, "SARI KAPAK" and "3",
        // come from here.
        Run("UPDATE SERVIS_HIZMET SET BECKMAN_KOD = 'B-GLU', TUP_ID = 1, SIRANO = 3 WHERE HIZMET_ID = " + SqlInt(glu));
        Run("UPDATE SERVIS_HIZMET SET IPTAL_FLG = 'E' WHERE HIZMET_ID = " + SqlInt(gone));
        Run("UPDATE HIZMETLER SET IPTAL_FLG = 'E' WHERE KOD_ID = " + SqlInt(off));
    }
    // The page as a second tab of the dialog, shown, worked, and the dialog closed.
    void OpenPage(std::function<void(CLabParamTupEslestirme&, CLabParametre&)> work) {
        // Declared outside the callback so that the page object outlives the dialog whose tab
        // control is the parent of its window.
        CLabParamTupEslestirme page;
        OpenParameters([&](CLabParametre& d) {
            // A failed assertion returns from this lambda alone. OpenParameters still presses
            // Cancel afterwards, so the modal run ends and the test does not hang.
            ASSERT_TRUE(page.Create(CLabParamTupEslestirme::IDD, &d.m_Tab));
            d.m_Tab.AddTab("Servis Tetkik Eşleştirme", 1, &page);
            d.m_Tab.SelectTab(1);
            TestHost::Pump();
            work(page, d);
        });
    }
    // Joins the columns into one text so that a single comparison covers the row. There are three
    // outcomes: "(none)" when no row matches, "<NULL>" when a column without ISNULL is NULL, since
    // that makes the whole concatenation NULL, and otherwise the values between bars. Empty text
    // and NULL are thus told apart for those columns.
    CString Row(int department, int test) {
        CString sql;
        sql.Format("SELECT E_MIN + '|' + ISNULL(K_MAX, '') + '|' + BIRIM + '|' + CONVERT(VARCHAR, TUP_ID) + '|' + "
                   "CONVERT(VARCHAR, SIRANO) + '|' + KISA_ADI + '|' + ISNULL(BECKMAN_KOD, '') + '|' + BECKMAN_GONDER "
                   "FROM SERVIS_HIZMET WHERE SERVIS_ID = %d AND HIZMET_ID = %d",
                   department, test);
        const Strings v = Values(sql);
        return v.empty() ? CString("(none)") : v[0];
    }
    int glu = 0, ure = 0, hgb = 0;
};

// Listed on activation: the live rows of live tests in laboratory
// departments; a department narrows the list. Saving writes the department
// row (an empty analyser code "H", any code "E") and the test's panic
// limits, and reads the row back; an order that is no number stores
// nothing. The sub-parameters and references open for the row.
TEST_F(MatchingPage, ListingAndSaving) {
    Strings all, narrowed, departments, tubes, shownAfter;
    CString loadedTube, loadedOrder;
    // The value -1 shows that a handler did not run. Zero would not do, because 0 is the expected
    // sub-group id for the references.
    int subTest = -1, subDepartment = -1, refTest = -1, refSub = -1;
    bool sameConnection = false;
    host.OnModal<CLabParamHasHizAltGrup>([&](CLabParamHasHizAltGrup& s) {
        subTest = s.m_nHizmetId;
        subDepartment = s.m_nServisId;
        TestHost::Press(s, IDCANCEL);
    });
    host.OnModal<CLabAyrintiliReferans>([&](CLabAyrintiliReferans& r) {
        refTest = r.m_nKodId;
        refSub = r.m_nAltGrupId;
        TestHost::Press(r, IDCANCEL);
    });
    OpenPage([&](CLabParamTupEslestirme& p, CLabParametre& d) {
        sameConnection = p.m_pAdo == &d.m_Ado;
        // No department is chosen yet, so GLUKOZ appears twice, once for department 20 and once
        // for 22.
        all = Texts(p, IDC_LPT_LISTE, "ADI");
        departments = ComboTexts(p, IDC_LPT_SERVIS);
        tubes = ComboTexts(p, IDC_LPT_TUP);
        TestHost::Choose(p, IDC_LPT_SERVIS, ComboIndex(p, IDC_LPT_SERVIS, "HEMATOLOJİ"));
        narrowed = Texts(p, IDC_LPT_LISTE, "ADI");
        // Narrowing to one department leaves a single GLUKOZ row. In the full list, a search by
        // name could land on the row of department 22.
        TestHost::Choose(p, IDC_LPT_SERVIS, ComboIndex(p, IDC_LPT_SERVIS, "BİYOKİMYA"));
        ClickRow(p, IDC_LPT_LISTE, RowShowing(p, IDC_LPT_LISTE, "ADI", "GLUKOZ"));
        loadedTube = ComboText(p, IDC_LPT_TUP);
        p.GetDlgItemText(IDC_LPT_SIRANO, loadedOrder);
        TestHost::SetText(p, IDC_LPT_E_MIN, "70 'a'");
        TestHost::SetText(p, IDC_LPT_BIRIM, "mg/dL");
        TestHost::SetText(p, IDC_LPT_KISA_ADI, "Glu");
        TestHost::SetText(p, IDC_LPT_PANIK_MIN, "40");
        // A word in the order field must stop the whole save with one message. The other fields
        // keep their typed text, so correcting the order and choosing the tube is enough for the
        // second save to store them all.
        TestHost::SetText(p, IDC_LPT_SIRANO, "iki");
        TestHost::Press(p, IDC_LPT_KAYDET);
        TestHost::SetText(p, IDC_LPT_SIRANO, "2");
        TestHost::Choose(p, IDC_LPT_TUP, ComboIndex(p, IDC_LPT_TUP, "MOR KAPAK"));
        TestHost::Press(p, IDC_LPT_KAYDET);
        // The row is looked up by name again after the save, so the check does not depend on its
        // position in the refreshed list.
        shownAfter = {Texts(p, IDC_LPT_LISTE, "TUPADI")[RowShowing(p, IDC_LPT_LISTE, "ADI", "GLUKOZ")],
                      Texts(p, IDC_LPT_LISTE, "SIRANO")[RowShowing(p, IDC_LPT_LISTE, "ADI", "GLUKOZ")]};
        TestHost::SavePng(d, Png("LabParamTupEslestirme.png").c_str());
        TestHost::Press(p, IDC_LPT_ALT_GRUP);
        TestHost::Press(p, IDC_LPT_REFERANS);
        // With the unit alone filled in, the other texts are stored as empty, not NULL, and tube
        // and order as 0. The empty code gives the final "H" in "||mg/dL|0|0|||H".
        ClickRow(p, IDC_LPT_LISTE, RowShowing(p, IDC_LPT_LISTE, "ADI", "ÜRE"));
        TestHost::SetText(p, IDC_LPT_BIRIM, "mg/dL");
        TestHost::Press(p, IDC_LPT_KAYDET);
    });
    EXPECT_TRUE(sameConnection);
    EXPECT_EQ(Sorted(all), Sorted({"GLUKOZ", "GLUKOZ", "ÜRE", "HEMOGLOBİN"}));
    EXPECT_EQ(departments, (Strings{"BİYOKİMYA", "HEMATOLOJİ", "MERKEZ LAB"}));
    EXPECT_EQ(tubes, (Strings{"SARI KAPAK", "MOR KAPAK"}));
    EXPECT_EQ(narrowed, Strings{"HEMOGLOBİN"});
    EXPECT_STREQ(loadedTube, "SARI KAPAK");
    EXPECT_STREQ(loadedOrder, "3");
    EXPECT_EQ(host.BoxTexts(), Strings{kNoInteger});
    EXPECT_STREQ(Row(20, glu), "70 'a'||mg/dL|2|2|Glu|B-GLU|E");
    // This row has a tube, a code and an order from the setup, but its minimum, unit and short
    // name were not set, so the joined text is NULL. Had the save reached it too, the text would
    // match that of department 20.
    EXPECT_STREQ(Row(22, glu), "<NULL>") << "the other department's row is left alone";
    // The panic limit is read from the test's own record, not from a department row, so it is
    // shared by the departments that offer the test.
    EXPECT_EQ(Values("SELECT PANIK_MIN FROM HIZMETLER WHERE KOD_ID = " + SqlInt(glu)), Strings{"40"});
    EXPECT_EQ(shownAfter, (Strings{"MOR KAPAK", "2"})) << "the row read back";
    EXPECT_EQ(subTest, glu);
    EXPECT_EQ(subDepartment, 20);
    EXPECT_EQ(refTest, glu);
    EXPECT_EQ(refSub, 0);
    EXPECT_STREQ(Row(20, ure), "||mg/dL|0|0|||H");
}
}  // namespace
