// The result-entry aids: the predefined comment picker found as typed, the
// quick-entry text of a test or sub-parameter with its link, and the panic
// notices of a visit.
#include "ResultFormSite.h"
#include "controls/FListCtrlEdits.h"
#include "lab/samples/LabGenelSecim.h"
#include "lab/samples/LabHizliTextGirisTanimlama.h"
#include "lab/samples/LabPanikBildirim.h"

using namespace result_forms;

namespace {
// VelkorDll's one-line text entry and its edit.
const UINT kAidsAciklama = 9091, kAidsAciklamaText = 9051;

// Each test opens one of the aids through OpenAid, seeds rows straight into the tables and checks
// both what the dialog shows and what the database holds afterwards.
class ResultAids : public ResultFormSite {
protected:
    // DoModal blocks until the dialog closes, so set fills the fields beforehand and act runs from
    // the handler while the dialog is up. The dialog object dies with this call: whatever a test
    // wants to keep must be copied out inside act.
    template <class Dlg>
    void OpenAid(std::function<void(Dlg&)> set, std::function<void(Dlg&)> act, INT_PTR* result = nullptr) {
        bool ran = false;
        // Registered before DoModal, which would otherwise find no handler. The captures by
        // reference hold because the handler runs inside this call.
        host.OnModal<Dlg>([&](Dlg& d) {
            ran = true;
            act(d);
            // An act that already closed the dialog, say with IDOK, keeps its own result. One that
            // left it open is cancelled here so that DoModal returns.
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        Dlg dialog;
        set(dialog);
        const INT_PTR r = dialog.DoModal();
        if (result) *result = r;
        // Without this check a dialog that never opened would pass, since none of the expectations
        // in act would have run.
        EXPECT_TRUE(ran);
    }
    // A sub of 0 stands for the test itself, any other value for one of its sub-parameters. A
    // withdrawn of 1 goes into IPTAL_FLG.
    static void AddComment(int test, int sub, const char* text, int withdrawn = 0) {
        CString sql;
        sql.Format("INSERT INTO LAB_HIZMET_ACIKLAMA (HIZMET_ID, ALT_GRUP_ID, ADI, IPTAL_FLG) VALUES (%d, %d, %s, %d)",
                   test, sub, SqlText(text).GetString(), withdrawn);
        Run(sql);
    }
    static CString QuickText(int id) {
        POSITION row = g_HizliGirisTable.FindRow("ID", id);
        CString text;
        if (row) g_HizliGirisTable.GetItem(row, "TEXT", text);
        return row ? text : CString("<none>");
    }
};

// Typing sorts and selects the first comment beginning with the text;
// Down and Up move one row within the ends; Enter chooses. Withdrawn ones and
// another test's never show.
TEST_F(ResultAids, TheCommentPickerFindsAsTypedAndEnterChooses) {
    const int test = AddTest("TIT", "TAM İDRAR");
    // Inserted out of order, so the sorted list expected below cannot come from the order of
    // insertion.
    for (const char* c : {"lökosit var", "hemoliz var", "abc", "hemolizli", "ikterik"}) AddComment(test, 0, c);
    // This row and the two after it also begin with "he". If one leaked into the list it would
    // change the texts compared below and could take the selection.
    AddComment(test, 0, "hemo eski", 1);
    AddComment(test, 7, "he alt parametre");
    AddComment(test + 1, 0, "he başka test");
    CString chosen;
    int chosenId = 0;
    INT_PTR result = 0;
    OpenAid<CLabGenelSecim>([&](CLabGenelSecim& d) { d.HIZMET_ID = test; },
                            [&](CLabGenelSecim& d) {
                                EXPECT_EQ(Caption(d), "Genel Seçim");
                                EXPECT_EQ(Texts(d, IDC_LGS_LISTE, "ADI"),
                                          (Strings{"abc", "hemoliz var", "hemolizli", "ikterik", "lökosit var"}));
                                d.GetDlgItem(IDC_LGS_FILTRE)->SetFocus();
                                TestHost::Type("he");
                                // "he" passes over "abc" in row 0 and stops at "hemoliz var" in
                                // row 1, although "hemolizli" in row 2 begins with it too.
                                EXPECT_EQ(d.m_List.GetSelectedItem(), 1);
                                TestHost::KeyPress(VK_DOWN);
                                EXPECT_EQ(d.m_List.GetSelectedItem(), 2);
                                // From row 2 the first two presses reach row 0; the third has
                                // nowhere to go and must leave the selection there.
                                TestHost::KeyPress(VK_UP);
                                TestHost::KeyPress(VK_UP);
                                TestHost::KeyPress(VK_UP);
                                EXPECT_EQ(d.m_List.GetSelectedItem(), 0) << "not past the first row";
                                // Back to row 1, so that Enter chooses "hemoliz var" and not the
                                // row the limit was tested on.
                                TestHost::KeyPress(VK_DOWN);
                                EXPECT_TRUE(TestHost::SavePng(d, Png("LabGenelSecim.png").c_str()));
                                TestHost::KeyPress(VK_RETURN);
                                chosen = d.m_strAdi;
                                chosenId = d.m_nId;
                            },
                            &result);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen, "hemoliz var");
    // The database gave the row its number, so the expected one is looked up by the text instead
    // of being written here.
    EXPECT_EQ(chosenId, Int("SELECT ID FROM LAB_HIZMET_ACIKLAMA WHERE ADI = 'hemoliz var'"));
}

// "Yeni Satır" adds the typed line for the test and sub-parameter; "Satır
// Sil" needs a row and a Yes, and withdraws the comment.
TEST_F(ResultAids, NewCommentsAreAddedAndDeletedOnesWithdrawn) {
    const int test = AddTest("TIT", "TAM İDRAR");
    AddComment(test, 4, "bulanık");
    // Quotes, Turkish letters and the wildcards of LIKE: the text compares equal later only if
    // every step from the entry box to the table keeps it literally.
    const CString typed = "O'nun \"rengi\" ğüşıöç %_[";
    // Set up before the picker opens, because "Yeni Satır" brings up this second dialog while its
    // button press is still being handled.
    host.OnModal(kAidsAciklama, [&](CDialog& a) {
        TestHost::SetText(a, kAidsAciklamaText, typed);
        TestHost::Press(a, IDOK);
    });
    OpenAid<CLabGenelSecim>([&](CLabGenelSecim& d) {
        d.HIZMET_ID = test;
        d.ALT_GRUP_ID = 4;
    },
                            [&](CLabGenelSecim& d) {
                                TestHost::Press(d, IDC_LGS_YENI_SATIR);
                                EXPECT_EQ(Texts(d, IDC_LGS_LISTE, "ADI"), (Strings{"bulanık", typed}));
                                // Pressed with no row chosen, even though one was just added: the
                                // warning below shows that adding does not select.
                                TestHost::Press(d, IDC_LGS_SATIR_SIL);
                                EXPECT_EQ(host.BoxTexts().back(), "Satır Seç");
                                ClickRow(d, IDC_LGS_LISTE, 0);
                                // The answer must be queued before the press, as the question is
                                // asked and answered while the press is being handled. The same
                                // holds for the Yes below.
                                host.QueueAnswer(IDNO);
                                TestHost::Press(d, IDC_LGS_SATIR_SIL);
                                EXPECT_EQ(host.BoxTexts().back(),
                                          "Seçili Satır Silineçek.Devam Etmek İster misiniz");
                                EXPECT_EQ(d.m_List.GetItemCount(), 2);
                                host.QueueAnswer(IDYES);
                                TestHost::Press(d, IDC_LGS_SATIR_SIL);
                                EXPECT_EQ(Texts(d, IDC_LGS_LISTE, "ADI"), Strings{typed});
                            });
    EXPECT_EQ(Count("LAB_HIZMET_ACIKLAMA WHERE ALT_GRUP_ID = 4 AND ADI = " + SqlText(typed)), 1);
    // The row stays in the table with its flag set; only the list drops it.
    EXPECT_EQ(Count("LAB_HIZMET_ACIKLAMA WHERE ADI = 'bulanık' AND IPTAL_FLG = 1"), 1);
    EXPECT_TRUE(host.Unexpected().empty());
}

// An empty text for a test without one is refused; a text is trimmed,
// stored, linked to the test (or the sub-parameter) and in the quick-entry
// editors' table at once; emptied, it is deleted and its link cleared.
TEST_F(ResultAids, TheQuickEntryTextIsStoredLinkedReloadedAndDeleted) {
    const int test = AddTest("TIT", "TAM İDRAR");
    const int sub = AddSubGroup(test, "RENK", 1);
    CAdoCtrl query;
    // Fills the table in memory before a dialog stores anything, so a text found there later has
    // come through the dialog.
    ReloadHizliGirisTable(&query);
    // The same steps run once for the test (alt 0, link in HIZMETLER) and once for its
    // sub-parameter (link in LAB_HASHIZ_ALTGRUP).
    const struct {
        int alt;
        const char* link;
    } owners[] = {{0, "SELECT HIZLI_GIRIS_TEXT_ID FROM HIZMETLER WHERE KOD_ID = "},
                  {sub, "SELECT HIZLI_GIRIS_TEXT_ID FROM LAB_HASHIZ_ALTGRUP WHERE ALT_GRUP_ID = "}};
    for (const auto& o : owners) {
        SCOPED_TRACE(o.alt);
        // The key follows the owner: with alt 0 the query ends in the test's KOD_ID, otherwise in
        // the ALT_GRUP_ID.
        const CString linkSql = o.link + Num(o.alt ? o.alt : test);
        auto set = [&](CLabHizliTextGirisTanimlama& d) {
            d.HIZMET_ID = test;
            d.ALT_GRUP_ID = o.alt;
        };
        INT_PTR result = 0;
        int id = 0;
        OpenAid<CLabHizliTextGirisTanimlama>(set,
                                             [&](CLabHizliTextGirisTanimlama& d) {
                                                 // Spaces alone count as empty, because the text is
                                                 // trimmed before the check. The refusal leaves the
                                                 // dialog open for the next attempt.
                                                 TestHost::SetText(d, IDC_LHT_TEXT, "   ");
                                                 TestHost::Press(d, IDOK);
                                                 EXPECT_EQ(host.BoxTexts().back(), "Boş Kaydedemezsiniz");
                                                 EXPECT_TRUE(d.IsModalRunning());
                                                 // Only the outer spaces go. The line break and the
                                                 // quotes inside must survive, which the comparisons
                                                 // with the database and the table in memory check.
                                                 TestHost::SetText(d, IDC_LHT_TEXT, "  sarı\r\nkoyu 'sarı'  ");
                                                 TestHost::Press(d, IDOK);
                                                 EXPECT_EQ(host.BoxTexts().back(), "Kaydedildi");
                                                 // Copied while the dialog still exists; the later
                                                 // openings are compared against this number.
                                                 id = d.m_nTextId;
                                             },
                                             &result);
        EXPECT_EQ(result, IDOK);
        // Fatal, since everything that follows looks the text up by this number.
        ASSERT_GT(id, 0);
        EXPECT_EQ(Int(linkSql), id);
        EXPECT_EQ(Text("SELECT TEXT FROM HIZLI_GIRIS_TEXT WHERE ID = " + Num(id)), "sarı\r\nkoyu 'sarı'");
        EXPECT_EQ(QuickText(id), "sarı\r\nkoyu 'sarı'") << "the editors' table has it at once";
        // reopened it shows; changed it is updated in place
        OpenAid<CLabHizliTextGirisTanimlama>(set, [&](CLabHizliTextGirisTanimlama& d) {
            EXPECT_EQ(TextOf(d.GetDlgItem(IDC_LHT_TEXT)), "sarı\r\nkoyu 'sarı'");
            if (o.alt) EXPECT_TRUE(TestHost::SavePng(d, Png("LabHizliTextGirisTanimlama.png").c_str()));
            TestHost::SetText(d, IDC_LHT_TEXT, "açık");
            TestHost::Press(d, IDOK);
        });
        // The same number as after the first save: a change rewrites the row and leaves the link
        // alone, where a fresh row would have needed a new one.
        EXPECT_EQ(Int(linkSql), id);
        EXPECT_EQ(QuickText(id), "açık");
        // emptied: the text and the link go
        OpenAid<CLabHizliTextGirisTanimlama>(set, [&](CLabHizliTextGirisTanimlama& d) {
            // Empty is accepted this time because a stored text exists; saving then means deleting
            // it, reported with the same "Kaydedildi".
            TestHost::SetText(d, IDC_LHT_TEXT, "");
            TestHost::Press(d, IDOK);
            EXPECT_EQ(host.BoxTexts().back(), "Kaydedildi");
            EXPECT_EQ(d.m_nTextId, 0);
        });
        EXPECT_EQ(Count("HIZLI_GIRIS_TEXT WHERE ID = " + Num(id)), 0);
        EXPECT_EQ(Int(linkSql), 0);
        EXPECT_EQ(QuickText(id), "<none>");
    }
    // The first round already cleared the test's own link, so a link left here could only have
    // been written during the sub-parameter's round.
    EXPECT_EQ(Count("HIZMETLER WHERE HIZLI_GIRIS_TEXT_ID > 0"), 0) << "the test's link was not touched by the sub's";
}

// The visit's tests are offered; a notice needs a test and a note, gets the
// database's clock and workstation, and goes on a Yes only.
TEST_F(ResultAids, PanicNoticesOfTheVisit) {
    // The two tests are added in the order POTASYUM, GLUKOZ, while the combo box is expected to
    // list them by name.
    AddSample({951, kOtoTube});
    AddItem(951, "POTASYUM", "7,1");
    AddItem(951, "GLUKOZ", "40");
    // The other visit's notice has the same unit 012, so only FORM_ID keeps it out of the list.
    const int other = AddFile(1013, COleDateTime(2026, 3, 9, 8, 0, 0), "P", "A");
    Run("INSERT INTO LAB_PANIK_BILDIRIM (FORM_ID, BIRIM_KOD, HIZMET_ID, ACIKLAMA, KULLANICI) VALUES (" + Num(other) +
        ", '012', 1, 'başka dosya', 'X')");
    // Replaces the fixture's 10:00:00 with a time whose minutes and seconds are not zero, so a
    // shortened time would show in the list.
    mexor_clock::SetClock(COleDateTime(2026, 3, 9, 10, 42, 7));
    // The 460 repeated letters make the note long enough that a cut on the way to the table or
    // back shows in the comparison.
    const CString note = "Dr. Ö'ye telefonla bildirildi %_[ " + CString('ç', 460);
    OpenAid<CLabPanikBildirim>([&](CLabPanikBildirim& d) {
        d.FORM_ID = file;
        d.BIRIM_KOD = "012";
    },
                               [&](CLabPanikBildirim& d) {
                                   // A failed ASSERT leaves only this lambda; OpenAid then cancels
                                   // the dialog and the test goes on after the call.
                                   ASSERT_EQ(d.m_cmbTest.GetCount(), 2);
                                   CString first;
                                   d.m_cmbTest.GetLBText(0, first);
                                   EXPECT_EQ(first, "GLUKOZ");
                                   EXPECT_EQ(d.m_List.GetItemCount(), 0);
                                   // Both the test and the note are missing here, and the message
                                   // names the test: it is checked first.
                                   TestHost::Press(d, IDOK);
                                   EXPECT_EQ(host.BoxTexts().back(), "Test Seçiniz");
                                   // Entry 1 is POTASYUM, as GLUKOZ sorts before it; the list is
                                   // checked for that name after the save.
                                   TestHost::Choose(d, IDC_LPB_TEST, 1);
                                   TestHost::Press(d, IDOK);
                                   EXPECT_EQ(host.BoxTexts().back(), "Açıklama Giriniz");
                                   TestHost::SetText(d, IDC_LPB_ACIKLAMA, note);
                                   TestHost::Press(d, IDOK);
                                   ASSERT_EQ(d.m_List.GetItemCount(), 1);
                                   EXPECT_EQ(d.m_List.GetItemText(0, 0), "09.03.2026 10:42:07");
                                   EXPECT_EQ(Texts(d, IDC_LPB_LISTE, "TEST"), Strings{"POTASYUM"});
                                   EXPECT_EQ(Texts(d, IDC_LPB_LISTE, "ACIKLAMA"), Strings{note});
                                   EXPECT_EQ(Texts(d, IDC_LPB_LISTE, "KULLANICI"), Strings{"ADMIN"});
                                   // The workstation differs from machine to machine, so it is
                                   // only required not to be empty.
                                   EXPECT_NE(Texts(d, IDC_LPB_LISTE, "INSERT_PC")[0], "");
                                   EXPECT_TRUE(d.IsModalRunning());
                                   EXPECT_TRUE(TestHost::SavePng(d, Png("LabPanikBildirim.png").c_str()));
                                   ClickRow(d, IDC_LPB_LISTE, 0);
                                   host.QueueAnswer(IDNO);
                                   TestHost::Press(d, IDC_LPB_SIL);
                                   EXPECT_EQ(host.BoxTexts().back(), "Silmek İstediğinizden Emin misiniz");
                                   EXPECT_EQ(d.m_List.GetItemCount(), 1);
                                   host.QueueAnswer(IDYES);
                                   TestHost::Press(d, IDC_LPB_SIL);
                                   EXPECT_EQ(d.m_List.GetItemCount(), 0);
                               });
    // Counts the whole table: this visit's notice was deleted, which leaves the one inserted for
    // the other visit.
    EXPECT_EQ(Count("LAB_PANIK_BILDIRIM"), 1) << "the other visit's notice stays";
}
}  // namespace
