// The examination page: the pregnancy question, what is saved when the
// doctor leaves the page, presses Enter or closes the screen, the line that
// follows the examined selection, diagnoses typed or notifiable, the drug
// and diagnosis deletes, the complaint picker and the prescription report.
#include "ExaminationSite.h"
#include "admission/DoktorHastaSikayet.h"
#include "admission/DoktorTaniEk.h"
#include <algorithm>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
// MexorDLL's patient registration form.
const UINT kHastaGiris = 130;

class Examination : public ExaminationSite {
protected:
    static bool Shown(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    // A tab of the screen clicked as the user clicks it.
    static void ClickTab(CDoktorForm& d, int tab) {
        CRect r;
        ASSERT_TRUE(d.m_Tab.GetItemRect(tab, &r));
        TestHost::Click(d.m_Tab, r.CenterPoint());
        TestHost::Pump();
    }
    std::vector<CString> BoxesSince(size_t from) const {
        const std::vector<CString> all = host.BoxTexts();
        return std::vector<CString>(all.begin() + (long)std::min(from, all.size()), all.end());
    }
    static std::vector<std::string> Boxes(TestHost& h) {
        std::vector<std::string> out;
        for (const CString& t : h.BoxTexts()) out.push_back(t.GetString());
        return out;
    }
    void AddDiagnosisRow(const LineKey& k, const char* kod) {
        CString sql;
        sql.Format("INSERT INTO DOKTOR_TANI (BIRIM_KOD, FORM_ID, ITEM_ID, TESHIS_ID, TIP) VALUES ('012', %d, %d, %d, '')",
                   k.formId, k.itemId, ids.at(kod));
        Run(sql);
    }
    void AddDrugRow(const LineKey& k, const char* drug, const char* dozas = "") {
        CString sql;
        sql.Format("INSERT INTO DOKTOR_ILACLAR (FORM_ID, ITEM_ID, ILAC_ID, BIRIM_KOD, DOZAS) VALUES (%d, %d, %d, '012', %s)",
                   k.formId, k.itemId, drugs.at(drug), SqlText(dozas).GetString());
        Run(sql);
    }
};

// Women of 15 to 49 are asked: leaving without an answer keeps the page and
// saves nothing; an answer is saved. Everybody else saves 'H' unasked.
TEST_F(Examination, PregnancyIsAskedOfWomenOf15To49Only) {
    struct Case {
        const char* what;
        const char* sex;
        const char* born;  // ages on 09.03.2026 by calendar years
        bool asked;
    };
    const Case cases[] = {
        {"woman of 14", "K", "2012-12-31", false}, {"woman of 15", "K", "2011-01-01", true},
        {"woman of 49", "K", "1977-12-31", true},  {"woman of 50", "K", "1976-01-01", false},
        {"man of 30", "E", "1996-05-05", false},
    };
    std::vector<LineKey> lines;
    int id = 601;
    for (const Case& c : cases) lines.push_back(ExaminedPatient(id++, c.sex, c.born, (int)lines.size() + 1));
    RunScreen([&](CDoktorForm& d) {
        CDoktorHastaIlkIslem& page = Exam(d);
        for (size_t i = 0; i < lines.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            const size_t boxes = host.BoxTexts().size();
            SelectLine(d, lines[i]);
            d.m_Tab.SelectTab(1);
            TestHost::Pump();
            EXPECT_EQ(page.m_bGebelikUygun != 0, c.asked);
            for (int control : {IDC_DHI_GEBELIK, IDC_DHI_GEBE_EVET, IDC_DHI_GEBE_HAYIR})
                EXPECT_EQ(Shown(page, control), c.asked);
            ClickTab(d, 0);
            if (!c.asked) {
                EXPECT_EQ(d.m_Tab.GetCurSel(), 0);
                EXPECT_EQ(Saved(lines[i], "GEBELIK_DURUMU"), "H");
                continue;
            }
            ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
            EXPECT_EQ(host.BoxTexts().back(), "Gebelik Durumu Giriniz");
            EXPECT_EQ(d.m_Tab.GetCurSel(), 1) << "the page is current again";
            EXPECT_TRUE(page.IsWindowVisible());
            EXPECT_EQ(Saved(lines[i], "GEBELIK_DURUMU"), "<none>");
            // the boxes exclude each other
            TestHost::Check(page, IDC_DHI_GEBE_HAYIR, true);
            TestHost::Check(page, IDC_DHI_GEBE_EVET, true);
            EXPECT_FALSE(page.IsDlgButtonChecked(IDC_DHI_GEBE_HAYIR));
            ClickTab(d, 0);
            EXPECT_EQ(d.m_Tab.GetCurSel(), 0);
            EXPECT_EQ(Saved(lines[i], "GEBELIK_DURUMU"), "E");
        }
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// "Çık", Esc and the close box leave the page first, which saves what was
// typed; with the pregnancy unanswered the screen stays open and nothing is
// saved. A long complaint and treatment are kept whole.
TEST_F(Examination, ClosingTheScreenSavesThePage) {
    CString longText;
    while (longText.GetLength() < 9000) longText += "Öksürük, ateş ve 'halsizlik' [3 gündür] %50_ ";
    struct Case {
        const char* what;
        std::function<void(CDoktorForm&)> close;
    };
    const Case cases[] = {
        {"Çık", [](CDoktorForm& d) { TestHost::Press(d, IDCANCEL); }},
        {"Esc in the complaint", [](CDoktorForm& d) {
             Exam(d).GetDlgItem(IDC_DHI_SIKAYET)->SetFocus();
             TestHost::KeyPress(VK_ESCAPE);
         }},
        {"Esc on the tabs", [](CDoktorForm& d) {
             d.m_Tab.SetFocus();
             TestHost::KeyPress(VK_ESCAPE);
         }},
        {"the close box", [](CDoktorForm& d) { d.SendMessage(WM_CLOSE); }},
    };
    int patient = 611;
    std::vector<LineKey> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineKey k = ExaminedPatient(patient++, "K", "2000-01-01");
        lines.push_back(k);
        bool closed = false;
        std::vector<CString> boxes;
        host.OnModal<CDoktorForm>([&](CDoktorForm& d) {
            SelectLine(d, k);
            d.m_Tab.SelectTab(1);
            TestHost::Pump();
            CDoktorHastaIlkIslem& page = Exam(d);
            page.SetDlgItemText(IDC_DHI_SIKAYET, longText);
            page.SetDlgItemText(IDC_DHI_TEDAVI, "İSTİRAHAT");
            const size_t before = host.BoxTexts().size();
            c.close(d);
            TestHost::Pump();
            EXPECT_TRUE(d.IsModalRunning()) << "the pregnancy is not given yet";
            boxes = BoxesSince(before);
            EXPECT_EQ(Saved(k, "SIKAYET"), "<none>");
            EXPECT_EQ(d.m_Tab.GetCurSel(), 1);
            TestHost::Check(page, IDC_DHI_GEBE_HAYIR, true);
            c.close(d);
            TestHost::Pump();
            closed = !d.IsModalRunning();
        });
        CDoktorForm screen;
        screen.DoModal();
        EXPECT_EQ(boxes, (std::vector<CString>{"Gebelik Durumu Giriniz"}));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(Saved(k, "SIKAYET") == longText.GetString()) << Saved(k, "SIKAYET").size();
        EXPECT_EQ(Saved(k, "TEDAVI"), "İSTİRAHAT");
        EXPECT_EQ(Saved(k, "GEBELIK_DURUMU"), "H");
    }
    EXPECT_TRUE(host.LeftOpen().empty());
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    // loaded again whole
    Examine(lines[0], [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        EXPECT_TRUE(TextOf(page, IDC_DHI_SIKAYET) == longText);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_DHI_GEBE_HAYIR));
    });
}

// Enter saves the page and the screen stays on it; the other pages' Enter
// saves nothing of this one.
TEST_F(Examination, EnterSavesWithoutLeaving) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    Examine(k, [&](CDoktorForm& d, CDoktorHastaIlkIslem& page) {
        page.GetDlgItem(IDC_DHI_SIKAYET)->SetFocus();
        TestHost::Type("BAŞ AĞRISI");
        TestHost::KeyPress(VK_RETURN);
        TestHost::Pump();
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_EQ(d.m_Tab.GetCurSel(), 1);
        EXPECT_EQ(Saved(k, "SIKAYET"), "BAŞ AĞRISI");
        EXPECT_EQ(Saved(k, "GEBELIK_DURUMU"), "H");
        // a second Enter updates the one row
        page.SetDlgItemText(IDC_DHI_TEDAVI, "PARASETAMOL");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Saved(k, "TEDAVI"), "PARASETAMOL");
        EXPECT_EQ(Count("DOKTOR_TANI_TEDAVI_SEVK"), 1);
    });
}

// The page works on the examined row selected when it opens: another line
// saves the old one and loads the new one's texts, drugs and diagnoses; no
// selection sends the doctor back to the list; a new treatment recolours the
// examined row of a line with requests.
TEST_F(Examination, TheLineFollowsTheExaminedSelection) {
    const LineKey a = AddLine(Line().Patient(501).No(1).Given());
    const LineKey b = AddLine(Line().Patient(502).No(2).Given());
    CString sql;
    sql.Format("INSERT INTO DOKTOR_TANI_TEDAVI_SEVK (BIRIM_KOD, FORM_ID, ITEM_ID, SIKAYET, TEDAVI, GSS_RECETE_TAKIP_NO, "
               "GEBELIK_DURUMU) VALUES ('012', %d, %d, 'BULANTI', 'DİYET', 'RT-77', 'E')",
               b.formId, b.itemId);
    Run(sql);
    AddDrugRow(b, "MAJEZİK", "2x1");
    AddDiagnosisRow(b, "A01.0");
    // another line of another file with the same numbers does not show
    sql.Format("INSERT INTO DOKTOR_ILACLAR (FORM_ID, ITEM_ID, ILAC_ID, BIRIM_KOD, DOZAS) VALUES (%d, %d, %d, '013', '')",
               b.formId, b.itemId, drugs.at("PAROL 500 MG"));
    Run(sql);
    sql.Format("INSERT INTO DOKTOR_ISTEKLER (BIRIM_KOD, FORM_ID, DOKTOR_ITEM_ID, FORM_ITEM_ID) VALUES ('012', %d, %d, 0)",
               a.formId, a.itemId);
    Run(sql);
    RunScreen([&](CDoktorForm& d) {
        CDoktorHastaIlkIslem& page = Exam(d);
        CFListCtrl& examined = Page(d).m_lstMuayene;
        auto colourOf = [&](const LineKey& k) {
            for (int r = 0; r < examined.GetItemCount(); ++r) {
                int item = 0, renk = -1;
                examined.GetItemValue(r, CString("ITEM_ID"), item);
                examined.GetItemValue(r, CString("RENK"), renk);
                if (item == k.itemId) return renk;
            }
            return -1;
        };
        // no selection: back to the list
        Select(examined, -1);
        d.m_Tab.SelectTab(1);
        TestHost::Pump();
        EXPECT_EQ(Boxes(host), (std::vector<std::string>{
                                   "Lütfen Hastayı Muayeneye Alınız veya Muayene Edilmiş Bir Hastayı Seçiniz"}));
        EXPECT_EQ(d.m_Tab.GetCurSel(), 0);

        SelectLine(d, a);
        d.m_Tab.SelectTab(1);
        EXPECT_EQ(page.m_bNewLine, 1);
        EXPECT_EQ(colourOf(a), 12);
        page.SetDlgItemText(IDC_DHI_SIKAYET, "ÖKSÜRÜK");
        page.SetDlgItemText(IDC_DHI_TEDAVI, "ŞURUP");
        d.m_Tab.SelectTab(2);
        EXPECT_EQ(colourOf(a), 5) << "the row follows the treatment";
        // the same line again: nothing loaded anew
        d.m_Tab.SelectTab(1);
        EXPECT_EQ(page.m_bNewLine, 0);
        EXPECT_EQ(TextOf(page, IDC_DHI_TEDAVI), "ŞURUP");

        d.m_Tab.SelectTab(0);
        SelectLine(d, b);
        d.m_Tab.SelectTab(1);
        EXPECT_EQ(page.m_bNewLine, 1);
        EXPECT_EQ(page.ITEM_ID, b.itemId);
        EXPECT_EQ(TextOf(page, IDC_DHI_SIKAYET), "BULANTI");
        EXPECT_EQ(TextOf(page, IDC_DHI_TEDAVI), "DİYET");
        EXPECT_EQ(TextOf(page, IDC_DHI_RECETE_TAKIP_NO), "RT-77");
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_DHI_GEBE_EVET));
        EXPECT_FALSE(page.IsDlgButtonChecked(IDC_DHI_GEBE_HAYIR));
        EXPECT_EQ(Column(page.m_lstIlaclar, "ILAC_ADI"), (std::vector<std::string>{"MAJEZİK"}));
        EXPECT_EQ(Column(page.m_lstIlaclar, "DOZAS"), (std::vector<std::string>{"2x1"}));
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"A01.0"}));
        EXPECT_EQ(Column(page.m_lstTanilar, "TESHIS_ADI"), (std::vector<std::string>{"Tifo"}));
        SavePicture(page, "DoktorHastaIlkIslem.png");
    });
    EXPECT_EQ(Saved(a, "SIKAYET"), "ÖKSÜRÜK");
    EXPECT_EQ(Saved(b, "SIKAYET"), "BULANTI");
    EXPECT_EQ(Saved(b, "GEBELIK_DURUMU"), "E");
    EXPECT_EQ(Saved(a, "GEBELIK_DURUMU"), "H") << "a man's line answers no";
}

// "Ekle" with a code: a given code of more than three characters is added at
// once; any other text asks whether to choose from the list, and no text
// opens the list. Quotes and wildcards are only text.
TEST_F(Examination, ATypedCodeIsAddedOrThePickerOffered) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    struct Case {
        const char* typed;
        int answer;             // to the question, 0 when none is asked
        const char* added;      // the code added, or null
        bool picker;            // the picker shows
    };
    const Case cases[] = {
        {"  A00.0 ", 0, "A00.0", false},
        {"a01.1", 0, "A01.1", false},
        {"A01", IDNO, nullptr, false},          // a category
        {"A00-A09", IDNO, nullptr, false},      // a block
        {"J06.0", 0, "J06.0", false},           // TIP NULL counts as 0
        {"X'[_%", IDNO, nullptr, false},
        {"Z99.9", IDYES, nullptr, true},
        {"", 0, nullptr, true},
    };
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            const size_t shown = host.BoxTexts().size();
            if (c.answer) host.QueueAnswer(c.answer);
            if (CWnd* picker = TheMexorApp().m_pTaniSecim) picker->ShowWindow(SW_HIDE);
            const int before = page.m_lstTanilar.GetItemCount();
            page.SetDlgItemText(IDC_DHI_TANI_KODU, c.typed);
            TestHost::Press(page, IDC_DHI_TANI_EKLE);
            const std::vector<CString> asked =
                c.answer ? std::vector<CString>{"Aradığınız Tanı Kodu Bulunamadı\nListeden Eklemek İster misiniz?"}
                         : std::vector<CString>{};
            EXPECT_EQ(BoxesSince(shown), asked);
            EXPECT_EQ(TextOf(page, IDC_DHI_TANI_KODU), "");
            EXPECT_EQ(page.m_lstTanilar.GetItemCount(), before + (c.added ? 1 : 0));
            if (c.added) EXPECT_EQ(Column(page.m_lstTanilar, "KOD").back(), c.added);
            CWnd* picker = TheMexorApp().m_pTaniSecim;
            EXPECT_EQ(picker && picker->IsWindowVisible(), c.picker) << picker;
        }
    });
    EXPECT_EQ(Count("DOKTOR_TANI WHERE TIP = ''"), 3);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A notifiable disease asks its case type among the allowed ones and the
// patient's phone and address, which go into the patient's record; blanks are
// refused, each with its focus. Cancelled, nothing is added.
TEST_F(Examination, ANotifiableDiagnosisTakesTheCaseTypeAndTheContact) {
    Run("UPDATE HASTA SET TEL = '0312 111', ADRES = 'ESKİ ADRES' WHERE HASTA_ID = 501");
    const LineKey k = AddLine(Line().Patient(501).Given());
    std::vector<std::string> steps;
    host.OnModal<CDoktorTaniEk>([&](CDoktorTaniEk& e) {
        CString caption;
        e.GetWindowText(caption);
        EXPECT_EQ(caption, "Bu Tanı Bildirimi Zorunludur.!!!!!!");
        EXPECT_EQ(TextOf(e, IDC_DTE_HASTALIK), "TİFO");
        EXPECT_EQ(TextOf(e, IDC_DTE_TEL), "0312 111");
        EXPECT_EQ(TextOf(e, IDC_DTE_ADRES), "ESKİ ADRES");
        std::vector<bool> enabled;
        for (int id : {IDC_DTE_KESIN, IDC_DTE_OLASI, IDC_DTE_VAKA, IDC_DTE_OLUM})
            enabled.push_back(e.GetDlgItem(id)->IsWindowEnabled() != FALSE);
        EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false}));
        struct Step {
            const char* tel;
            const char* adres;
            int radio;  // 0: none ticked
            const char* message;
            int focus;
        };
        const Step refused[] = {
            {"   ", "ESKİ ADRES", 0, "Lütfen Telefonunu Giriniz", IDC_DTE_TEL},
            {" 0555 222 ", " \r\n ", 0, "Lütfen Adresini Giriniz", IDC_DTE_ADRES},
            {" 0555 222 ", " Yeni Mah. 3 ", IDC_DTE_VAKA, "Lütfen Tanının Tipini Belirtiniz", 0},
        };
        for (const Step& s : refused) {
            TestHost::SetText(e, IDC_DTE_TEL, s.tel);
            TestHost::SetText(e, IDC_DTE_ADRES, s.adres);
            if (s.radio) TestHost::Check(e, s.radio, true);  // disabled: stays off
            TestHost::Press(e, IDOK);
            EXPECT_TRUE(e.IsModalRunning());
            ASSERT_FALSE(host.BoxTexts().empty());
            steps.push_back(host.BoxTexts().back().GetString());
            TestHost::Pump();
            CWnd* f = CWnd::GetFocus();
            if (s.focus) EXPECT_EQ(f, e.GetDlgItem(s.focus)) << s.message;
        }
        TestHost::Check(e, IDC_DTE_OLASI, true);
        TestHost::Press(e, IDOK);
    });
    host.OnModal<CDoktorTaniEk>([&](CDoktorTaniEk& e) {
        SavePicture(e, "DoktorTaniEk.png");
        TestHost::Press(e, IDCANCEL);
    });
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        page.SetDlgItemText(IDC_DHI_TANI_KODU, "A01.0");
        TestHost::Press(page, IDC_DHI_TANI_EKLE);
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"A01.0"}));
        // cancelled: nothing more
        Run("DELETE FROM DOKTOR_TANI");
        page.m_lstTanilar.DeleteAllItems();
        EXPECT_FALSE(page.AddDiagnosis(ids.at("A01.0")));
        EXPECT_EQ(page.m_lstTanilar.GetItemCount(), 0);
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"Lütfen Telefonunu Giriniz", "Lütfen Adresini Giriniz",
                                               "Lütfen Tanının Tipini Belirtiniz"}));
    EXPECT_EQ(Text("SELECT TEL + '|' + ADRES FROM HASTA WHERE HASTA_ID = 501"), "0555 222|Yeni Mah. 3");
    EXPECT_EQ(Count("DOKTOR_TANI"), 0);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A diagnosis given on another line of the file is refused only while the
// current line's list has rows; a failed write to the patient adds nothing.
TEST_F(Examination, TheDuplicateRuleAndAFailedPatientWrite) {
    const LineKey first = AddLine(Line().Patient(501).No(1).Given());
    const LineKey second = AddLine(Line().Patient(501).No(2).Given().Form(first.formId));
    AddDiagnosisRow(first, "A00.0");
    Examine(second, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        EXPECT_TRUE(page.AddDiagnosis(ids.at("A00.0"))) << "an empty list takes it";
        EXPECT_TRUE(host.BoxTexts().empty());
        EXPECT_FALSE(page.AddDiagnosis(ids.at("A00.0")));
        EXPECT_EQ(Boxes(host), (std::vector<std::string>{"Bu Tanıyı Zaten Eklemişsiniz"}));
        EXPECT_TRUE(page.AddDiagnosis(ids.at("A15.0")));
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"A00.0", "A15.0"}));

        Raw("CREATE TRIGGER MX_HASTA_REFUSE BEFORE UPDATE ON HASTA BEGIN SELECT RAISE(ABORT, 'refused'); END");
        host.OnModal(kErrorWindow, [](CDialog& e) { e.EndDialog(IDOK); });
        host.OnModal<CDoktorTaniEk>([](CDoktorTaniEk& e) {
            TestHost::Check(e, IDC_DTE_KESIN, true);
            TestHost::SetText(e, IDC_DTE_TEL, "1");
            TestHost::SetText(e, IDC_DTE_ADRES, "2");
            TestHost::Press(e, IDOK);
        });
        EXPECT_FALSE(page.AddDiagnosis(ids.at("A01.0")));
        EXPECT_EQ(page.m_lstTanilar.GetItemCount(), 2);
    });
    EXPECT_EQ(Count("DOKTOR_TANI"), 3);
}

// "Sil": a selection is asked for and confirmed; the first selected
// diagnosis goes; the selected drugs go row by row, and a failure stops there.
TEST_F(Examination, DeletesAskAndTakeTheSelectedRows) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    AddDiagnosisRow(k, "A00.0");
    AddDiagnosisRow(k, "A15.0");
    for (const char* drug : {"PAROL 500 MG", "MAJEZİK", "BETADİN", "ABACAVİR"}) AddDrugRow(k, drug);
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        auto selectRows = [](CFListCtrl& list, std::vector<int> rows) {
            Select(list, -1);
            for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        };
        Select(page.m_lstTanilar, -1);
        TestHost::Press(page, IDC_DHI_TANI_SIL);
        Select(page.m_lstIlaclar, -1);
        TestHost::Press(page, IDC_DHI_ILAC_SIL);
        selectRows(page.m_lstTanilar, {0, 1});
        host.QueueAnswer(IDNO);
        TestHost::Press(page, IDC_DHI_TANI_SIL);
        EXPECT_EQ(page.m_lstTanilar.GetItemCount(), 2);
        host.QueueAnswer(IDYES);
        TestHost::Press(page, IDC_DHI_TANI_SIL);
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"A15.0"}));

        // three of four with one confirmation
        selectRows(page.m_lstIlaclar, {0, 1, 3});
        host.QueueAnswer(IDYES);
        TestHost::Press(page, IDC_DHI_ILAC_SIL);
        EXPECT_EQ(Column(page.m_lstIlaclar, "ILAC_ADI"), (std::vector<std::string>{"BETADİN"}));
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Lütfen Tanı Seçiniz", "Lütfen İlaç Seçiniz",
                                                          "Silmek İstediğinizden Emin misiniz",
                                                          "Silmek İstediğinizden Emin misiniz",
                                                          "Silmek İstediğinizden Emin misiniz"}));
    });
    EXPECT_EQ(Count("DOKTOR_ILACLAR"), 1);
    EXPECT_EQ(Count("DOKTOR_TANI"), 1);

    // a refused delete stops the loop: the rows before it are gone, the rest stay
    for (const char* drug : {"PAROL 500 MG", "MAJEZİK", "ABACAVİR"}) AddDrugRow(k, drug);
    CString trigger;
    trigger.Format("CREATE TRIGGER MX_ILAC_REFUSE BEFORE DELETE ON DOKTOR_ILACLAR WHEN OLD.ILAC_ID = %d "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                   drugs.at("MAJEZİK"));
    Raw(trigger.GetString());
    host.OnModal(kErrorWindow, [](CDialog& e) { e.EndDialog(IDOK); });
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        CFListCtrl& list = page.m_lstIlaclar;
        ASSERT_EQ(list.GetItemCount(), 4);
        for (int r = 0; r < 4; ++r) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        host.QueueAnswer(IDYES);
        TestHost::Press(page, IDC_DHI_ILAC_SIL);
        EXPECT_EQ(Column(list, "ILAC_ADI"), (std::vector<std::string>{"MAJEZİK", "ABACAVİR"}));
    });
    EXPECT_EQ(Count("DOKTOR_ILACLAR"), 2);
}

// The complaint picker: the catalogue under its headings, five boxes to a
// line; the ticked ones are appended in catalogue order after what was typed;
// "Vazgeç" appends nothing and every opening starts unticked.
TEST_F(Examination, TheComplaintPickerAppendsTheTickedComplaints) {
    const char* rows[][2] = {
        {"GENEL", "ATEŞ"},   {"GENEL", "HALSİZLİK"}, {"GENEL", "İŞTAHSIZLIK"}, {"GENEL", "KİLO KAYBI"},
        {"GENEL", "TERLEME"}, {"GENEL", "ÜŞÜME"},     {"SOLUNUM", "BALGAM"},    {"SOLUNUM", "ÖKSÜRÜK"},
    };
    for (auto& r : rows) {
        CString sql;
        sql.Format("INSERT INTO HASTA_SIKAYETLERI (BASLIK, SIKAYET) VALUES ('%s', '%s')", r[0], r[1]);
        Run(sql);
    }
    const LineKey k = AddLine(Line().Patient(501).Given());
    auto boxOf = [](CDoktorHastaSikayet& s, const char* text) -> int {
        for (size_t i = 0; i < s.m_Checks.size(); ++i) {
            CString t;
            s.m_Checks[i]->GetWindowText(t);
            if (t == text) return s.m_Checks[i]->GetDlgCtrlID();
        }
        return 0;
    };
    host.OnModal<CDoktorHastaSikayet>([&](CDoktorHastaSikayet& s) {
        ASSERT_EQ(s.m_Checks.size(), 8u);
        ASSERT_EQ(s.m_Headings.size(), 1u);
        EXPECT_EQ(TextOf(s, IDC_DHS_BASLIK), "GENEL");
        EXPECT_FALSE(s.GetDlgItem(IDC_DHS_CHECK)->IsWindowVisible());
        std::vector<CRect> r;
        for (auto& c : s.m_Checks) {
            CRect rc;
            c->GetWindowRect(&rc);
            s.ScreenToClient(&rc);
            r.push_back(rc);
        }
        CRect heading;
        s.m_Headings[0]->GetWindowRect(&heading);
        s.ScreenToClient(&heading);
        const int w = r[0].Width(), h = r[0].Height();
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(r[i].left, r[0].left + w * i);
            EXPECT_EQ(r[i].top, r[0].top);
        }
        EXPECT_EQ(r[5].left, r[0].left) << "the sixth starts a line of its own";
        EXPECT_EQ(r[5].top, r[0].top + h);
        EXPECT_EQ(heading.top, r[5].top + h + 6);
        EXPECT_EQ(r[6].top, heading.top + h + 6);
        EXPECT_EQ(r[6].left, r[0].left);
        SavePicture(s, "DoktorHastaSikayet.png");
        for (const char* t : {"ÖKSÜRÜK", "ATEŞ", "ÜŞÜME"}) TestHost::Check(s, boxOf(s, t), true);
        TestHost::Press(s, IDOK);
    });
    host.OnModal<CDoktorHastaSikayet>([&](CDoktorHastaSikayet& s) {
        for (auto& c : s.m_Checks) EXPECT_EQ(c->GetCheck(), BST_UNCHECKED);
        TestHost::Check(s, boxOf(s, "BALGAM"), true);
        TestHost::Press(s, IDCANCEL);
    });
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        page.SetDlgItemText(IDC_DHI_SIKAYET, "2 GÜNDÜR");
        TestHost::Press(page, IDC_DHI_SIKAYET_LISTESI);
        EXPECT_EQ(TextOf(page, IDC_DHI_SIKAYET), "2 GÜNDÜR - ATEŞ - ÜŞÜME - ÖKSÜRÜK");
        TestHost::Press(page, IDC_DHI_SIKAYET_LISTESI);
        EXPECT_EQ(TextOf(page, IDC_DHI_SIKAYET), "2 GÜNDÜR - ATEŞ - ÜŞÜME - ÖKSÜRÜK");
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// More complaints than the window holds: the message, and no box below the line.
TEST_F(Examination, TheComplaintPickerStopsAtTheBottom) {
    for (int i = 0; i < 60; ++i) {
        CString sql;
        sql.Format("INSERT INTO HASTA_SIKAYETLERI (BASLIK, SIKAYET) VALUES ('BAŞLIK %02d', 'ŞİKAYET %02d')", i, i);
        Run(sql);
    }
    size_t made = 0;
    int lowest = 0;
    host.OnModal<CDoktorHastaSikayet>([&](CDoktorHastaSikayet& s) {
        made = s.m_Checks.size();
        CRect last, before;
        s.m_Checks.back()->GetWindowRect(&last);
        s.m_Checks[made - 2]->GetWindowRect(&before);
        s.ScreenToClient(&last);
        s.ScreenToClient(&before);
        lowest = last.top;
        EXPECT_LE(before.top, CDoktorHastaSikayet::kLowestTop);
        TestHost::Press(s, IDCANCEL);
    });
    CDoktorHastaSikayet picker;
    picker.DoModal();
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Hepsi Ekranda Gösterilemiyor"}));
    EXPECT_LT(made, 60u);
    EXPECT_GT(lowest, CDoktorHastaSikayet::kLowestTop);
}

// "Recete Bildir" saves a line without a number and refuses one that has
// it; "Hasta Detay" shows the patient read-only.
TEST_F(Examination, ThePrescriptionReportAndThePatientsDetail) {
    const LineKey k = AddLine(Line().Patient(501).Given());
    int shownPatient = 0;
    bool saveOff = false;
    host.OnModal(kHastaGiris, [&](CDialog& g) {
        shownPatient = 1;
        saveOff = !g.GetDlgItem(IDOK)->IsWindowEnabled();
        g.EndDialog(IDCANCEL);
    });
    Examine(k, [&](CDoktorForm&, CDoktorHastaIlkIslem& page) {
        page.SetDlgItemText(IDC_DHI_TEDAVI, "REÇETE");
        TestHost::Press(page, IDC_DHI_RECETE_BILDIR);
        EXPECT_EQ(Saved(k, "TEDAVI"), "REÇETE");
        EXPECT_TRUE(host.BoxTexts().empty());
        Run("UPDATE DOKTOR_TANI_TEDAVI_SEVK SET GSS_RECETE_TAKIP_NO = 'G1'");
        page.SetDlgItemText(IDC_DHI_RECETE_TAKIP_NO, "G1");
        page.SetDlgItemText(IDC_DHI_TEDAVI, "BAŞKA");
        TestHost::Press(page, IDC_DHI_RECETE_BILDIR);
        EXPECT_EQ(Boxes(host), (std::vector<std::string>{"Zaten Recete Bildirimiş"}));
        EXPECT_EQ(Saved(k, "TEDAVI"), "REÇETE");
        TestHost::Press(page, IDC_DHI_HASTA_DETAY);
    });
    EXPECT_EQ(shownPatient, 1);
    EXPECT_TRUE(saveOff) << "read-only";
}
}  // namespace
