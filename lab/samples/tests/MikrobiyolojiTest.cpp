// The culture form: organisms with their group's panel, the grid's union of
// panels, codes typed, hidden pairs and ESBL saved and read again, approval
// with its guard and its removal, and a failing step that keeps what was
// stored.
#include "CultureSite.h"

using namespace culture_site;

namespace {
class Culture : public CultureSite {
protected:
    // The grid's shown texts of a column, top to bottom.
    static Strings GridColumn(CLabOrnekTakipMikrobiyoloji& d, int col) {
        Strings out;
        for (int r = 0; r < d.m_Grid.GetItemCount(); ++r) out.push_back(d.m_Grid.GetItemText(r, col));
        return out;
    }
    // A cell typed as the in-cell editor writes it back.
    static void TypeCell(CLabOrnekTakipMikrobiyoloji& d, int row, int col, const char* text) {
        d.m_Grid.SetItemText(row, col, text);
        d.m_Grid.SetItemChanged(row, col, 1);
    }
    static int Ticked(CLabOrnekTakipMikrobiyoloji& d, int row, int col) {
        int v = -1;
        d.m_Grid.GetItemValue(row, col, v);
        return v;
    }
};

// A new organism starts resistant to every antibiotic of its group and is
// grey (and closed to typing) where another group's antibiotic stands; two
// groups give the union of their panels, by name; the choice offers only
// organisms not yet recorded, and one recorded is refused.
TEST_F(Culture, NewOrganismsBringTheirPanelsAndTheGridIsTheirUnion) {
    CultureSample(801);
    OpenCulture(801, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        EXPECT_EQ(Caption(d), "İDRAR KÜLTÜRÜ");
        TestHost::Press(d, IDC_LOM_EKLE);
        EXPECT_EQ(host.BoxTexts().back(), "Mikroorganizma Seçiniz");
        AddOrganismNamed(d, "E. COLI");
        EXPECT_EQ(GridColumn(d, 1), (Strings{"AMİKASİN", "SEFTRİAKSON"}));
        EXPECT_EQ(GridColumn(d, 2), (Strings{"Dirençli", "Dirençli"}));
        EXPECT_EQ(d.m_Grid.GetCellBkColor(0, 2), 1);
        AddOrganismNamed(d, "S. AUREUS");
        ASSERT_EQ(d.m_Grid.GetColumnCount(), 6);
        EXPECT_EQ(GridColumn(d, 1), (Strings{"AMİKASİN", "SEFTRİAKSON", "VANKOMİSİN"}));
        EXPECT_EQ(GridColumn(d, 2), (Strings{"Dirençli", "Dirençli", ""}));
        EXPECT_EQ(GridColumn(d, 4), (Strings{"", "Dirençli", "Dirençli"}));
        const struct {
            int row, col;
        } grey[] = {{2, 2}, {0, 4}};
        for (const auto& g : grey) {
            SCOPED_TRACE(g.row * 10 + g.col);
            EXPECT_EQ(d.m_Grid.GetCellBkColor(g.row, g.col), 12);
            EXPECT_EQ(d.m_Grid.GetCellTextColor(g.row, g.col), 9);
            EXPECT_FALSE(d.m_Grid.IsCellEditable(g.row, g.col));
        }
        EXPECT_TRUE(d.m_Grid.IsCellEditable(1, 2));
        EXPECT_TRUE(d.m_Grid.IsCellEditable(1, 4));
        EXPECT_EQ(d.m_cmbOrganizma.GetCount(), 1);
        EXPECT_EQ(Texts(d, IDC_LOM_ORGANIZMALAR, "MIKROORGANIZMA_ADI"), (Strings{"E. COLI", "S. AUREUS"}));
        // a second window recorded it meanwhile
        Run("INSERT INTO LAB_ORNEKLERI_MIKROORGANIZMA (ORNEK_ID, TUP_ID, MIKROORGANIZMA_ID) VALUES (801, 5, 3)");
        AddOrganismNamed(d, "K. PNEUMONIAE");
        EXPECT_EQ(host.BoxTexts().back(), "Zaten Eklenmiş");
        TypeCell(d, 1, 2, "s");
        TypeCell(d, 1, 4, "i");
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabOrnekTakipMikrobiyoloji.png").c_str()));
    });
    EXPECT_EQ(Joined("SELECT DURUM FROM LAB_ORNEKLERI_MIKRO_ANTI ORDER BY MIKRO_IDENTYID, ANTIBIYOTIK_ID"),
              "C|C|C|C|") << "nothing typed is stored before a save";
}

// S/s, I/ı/i and D/d become the three words in their colours; any other
// letter shows the hint and empties the cell, which saves as an empty code.
TEST_F(Culture, TypedLettersBecomeTheWordsOrTheHint) {
    CultureSample(802);
    const struct {
        const char* typed;
        const char* shown;
        int color;
        const char* code;
    } cases[] = {{"s", "Duyarlı", 5, "A"}, {"S", "Duyarlı", 5, "A"}, {"ı", "Az Duyarlı", 3, "B"},
                 {"i", "Az Duyarlı", 3, "B"}, {"I", "Az Duyarlı", 3, "B"}, {"d", "Dirençli", 1, "C"},
                 {"x", "", 0, ""}, {"'", "", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenCulture(802, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
            if (d.m_lstOrganizma.GetItemCount() == 0) AddOrganismNamed(d, "E. COLI");
            TestHost::Choose(d, IDC_LOM_UREME, 0);
            const size_t boxes = host.BoxTexts().size();
            TypeCell(d, 0, 2, c.typed);
            EXPECT_EQ(d.m_Grid.GetItemText(0, 2), c.shown);
            EXPECT_EQ(d.m_Grid.GetCellBkColor(0, 2), c.color);
            if (!*c.code) {
                ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
                EXPECT_EQ(host.BoxTexts().back(),
                          "Duyarlı İçin [S]\nAz Duyarlı İçin [I]\nDirençli için [D] tuşuna basınız.");
            }
            TestHost::Press(d, IDOK);
        });
        EXPECT_EQ(Text("SELECT DURUM FROM LAB_ORNEKLERI_MIKRO_ANTI WHERE ANTIBIYOTIK_ID = 1"), c.code);
        EXPECT_EQ(Text("SELECT DURUM FROM LAB_ORNEKLERI_MIKRO_ANTI WHERE ANTIBIYOTIK_ID = 2"), "C");
    }
    // the empty code reads back as an empty, still editable cell
    OpenCulture(802, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        EXPECT_EQ(d.m_Grid.GetItemText(0, 2), "");
        EXPECT_TRUE(d.m_Grid.IsCellEditable(0, 2));
    });
}

// A ticked "Görünmesin" saves one pair naming the organism of the column
// before it; reopened it is ticked, unticked and saved it goes. The texts,
// colony counts and ESBL round-trip; the two ESBL boxes exclude each other.
TEST_F(Culture, HiddenPairsTextsAndEsblAreSavedAndReadAgain) {
    CultureSample(803);
    const CString note = "Kişi'nin \"örneği\" %_[ " + CString('ş', 480);
    OpenCulture(803, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        AddOrganismNamed(d, "E. COLI");
        AddOrganismNamed(d, "S. AUREUS");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts().back(), "Üreme Sonucunu Giriniz");
        EXPECT_EQ(Count("LAB_ORNEKLERI_MIKRO_ACIKLAMA"), 0);
        TestHost::Choose(d, IDC_LOM_UREME, 0);
        ClickRow(d, IDC_LOM_ANTIBIYOTIKLER, 1);
        ClickCell(d, IDC_LOM_ANTIBIYOTIKLER, 1, "AKTIF");
        EXPECT_EQ(Ticked(d, 1, 3), 1);
        EXPECT_EQ(Ticked(d, 1, 5), 0);
        TestHost::SetText(d, IDC_LOM_MIKROSKOBI, note);
        TestHost::SetText(d, IDC_LOM_ACIKLAMA, "Açıklama 'ğüşiöç'");
        d.m_lstOrganizma.SetItemText(0, CString("KOLONI"), ">100.000 'koloni'");
        TestHost::Check(d, IDC_LOM_ESBL_NEGATIF, true);
        TestHost::Check(d, IDC_LOM_ESBL_POZITIF, true);
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_LOM_ESBL_NEGATIF));
        TestHost::Press(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning()) << "saving keeps the form open";
    });
    EXPECT_EQ(Joined("SELECT CONVERT(VARCHAR, MIKROORGANIZMA_ID) + '/' + CONVERT(VARCHAR, ANTIBIYOTIK_ID) "
                     "FROM LAB_MIKRO_ANTI_GOSTERME WHERE ORNEK_ID = 803 AND TUP_ID = 5"),
              "1/2|");
    EXPECT_EQ(Text("SELECT ESBL FROM LAB_ORNEKLERI_MIKRO_ACIKLAMA"), "POZ");
    EXPECT_EQ(Text("SELECT MIKROSKOBISI FROM LAB_ORNEKLERI_MIKRO_ACIKLAMA"), note);
    EXPECT_EQ(Text("SELECT KOLONI FROM LAB_ORNEKLERI_MIKROORGANIZMA WHERE MIKROORGANIZMA_ID = 1"), ">100.000 'koloni'");
    OpenCulture(803, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        EXPECT_EQ(Ticked(d, 1, 3), 1);
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_LOM_ESBL_POZITIF));
        EXPECT_EQ(TextOf(d.GetDlgItem(IDC_LOM_MIKROSKOBI)), note);
        EXPECT_EQ(TextOf(d.GetDlgItem(IDC_LOM_ACIKLAMA)), "Açıklama 'ğüşiöç'");
        EXPECT_EQ(d.m_cmbUreme.GetCurSel(), 0);
        ClickRow(d, IDC_LOM_ANTIBIYOTIKLER, 1);
        ClickCell(d, IDC_LOM_ANTIBIYOTIKLER, 1, "AKTIF");
        TestHost::Check(d, IDC_LOM_ESBL_POZITIF, false);
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(Count("LAB_MIKRO_ANTI_GOSTERME"), 0);
    EXPECT_EQ(Text("SELECT ESBL FROM LAB_ORNEKLERI_MIKRO_ACIKLAMA"), "");
    EXPECT_EQ(Count("LAB_ORNEKLERI_MIKRO_ACIKLAMA"), 1) << "the summary is updated, not inserted again";
    // a status removed since: none shown, and the save asks for one
    Run("DELETE FROM LAB_MIKRO_SONUC WHERE SONUC_ID = 1");
    OpenCulture(803, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        EXPECT_EQ(d.m_cmbUreme.GetCurSel(), -1);
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts().back(), "Üreme Sonucunu Giriniz");
    });
}

// "Sil" needs a row and a Yes; it takes the organism with its panel.
TEST_F(Culture, RemovingAnOrganismTakesItsPanel) {
    CultureSample(804);
    OpenCulture(804, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        AddOrganismNamed(d, "E. COLI");
        AddOrganismNamed(d, "S. AUREUS");
        d.m_lstOrganizma.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
        TestHost::Press(d, IDC_LOM_SIL);
        EXPECT_EQ(host.BoxTexts().back(), "Satır Seçiniz");
        ClickRow(d, IDC_LOM_ORGANIZMALAR, 0);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LOM_SIL);
        EXPECT_EQ(host.BoxTexts().back(), "Silmek İstediğinizden Emin misiniz");
        EXPECT_EQ(Count("LAB_ORNEKLERI_MIKROORGANIZMA"), 2);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LOM_SIL);
        EXPECT_EQ(Texts(d, IDC_LOM_ORGANIZMALAR, "MIKROORGANIZMA_ADI"), Strings{"S. AUREUS"});
        EXPECT_EQ(GridColumn(d, 1), (Strings{"SEFTRİAKSON", "VANKOMİSİN"}));
        EXPECT_EQ(d.m_cmbOrganizma.GetCount(), 2);
        ClickRow(d, IDC_LOM_ORGANIZMALAR, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LOM_SIL);
        EXPECT_EQ(d.m_Grid.GetItemCount(), 0) << "no organism left: no rows";
    });
    EXPECT_EQ(Count("LAB_ORNEKLERI_MIKRO_ANTI"), 0);
    EXPECT_EQ(Count("LAB_ORNEKLERI_MIKROORGANIZMA"), 0);
}

// Approval stamps the tube's items and the owner's lines, and makes the form
// read-only but for "Onay Kaldır"; an approved tube (or one without tests)
// opens so; without an owner neither approval button is offered.
TEST_F(Culture, ApprovalItsRemovalAndTheStatesTheFormOpensIn) {
    CultureSample(805);
    mexor_clock::SetClock(COleDateTime(2026, 3, 9, 11, 30, 0));
    const int editable[] = {IDOK, IDC_LOM_ONAYLA, IDC_LOM_EKLE, IDC_LOM_SIL, IDC_LOM_MIKROSKOBI, IDC_LOM_ACIKLAMA};
    auto enabled = [](CWnd& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    OpenCulture(805, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        for (int id : editable) EXPECT_TRUE(enabled(d, id)) << id;
        TestHost::Press(d, IDC_LOM_ONAYLA);
        EXPECT_EQ(host.BoxTexts().back(), "Üreme Sonucunu Giriniz");
        EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ONAY_TARIHI IS NOT NULL"), 0);
        TestHost::Choose(d, IDC_LOM_UREME, 0);
        TestHost::Press(d, IDC_LOM_ONAYLA);
        for (int id : editable) EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(enabled(d, IDC_LOM_ONAY_KALDIR));
    });
    EXPECT_EQ(Text("SELECT CONVERT(VARCHAR, ONAY_TARIHI, 120) + ' ' + ONAY_USER FROM LAB_ORNEKLERI_ITEM"),
              "2026-03-09 11:30:00 ADMIN");
    EXPECT_EQ(Count("HASTA_FORM_ITEM WHERE ONAY_TARIH IS NOT NULL"), 1);
    EXPECT_EQ(Count("LAB_ORNEKLERI_MIKRO_ACIKLAMA WHERE SONUC_ID = 1"), 1) << "approval saves first";
    OpenCulture(805, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        for (int id : editable) EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(enabled(d, IDC_LOM_ONAY_KALDIR));
        TestHost::Press(d, IDC_LOM_ONAY_KALDIR);
        for (int id : editable) EXPECT_TRUE(enabled(d, id)) << id;
        EXPECT_FALSE(enabled(d, IDC_LOM_ONAY_KALDIR));
    });
    EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ONAY_TARIHI IS NULL AND ONAY_USER IS NULL"), 1);
    EXPECT_EQ(Count("HASTA_FORM_ITEM WHERE ONAY_TARIH IS NOT NULL"), 0);
    // no owner: no approval either way
    OpenCulture(805, false, [&](CLabOrnekTakipMikrobiyoloji& d) {
        EXPECT_TRUE(enabled(d, IDOK));
        EXPECT_FALSE(enabled(d, IDC_LOM_ONAYLA));
        EXPECT_FALSE(enabled(d, IDC_LOM_ONAY_KALDIR));
    });
    // a tube without any test counts as approved
    AddSample({806, kCultureTube});
    OpenCulture(806, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        for (int id : editable) EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(enabled(d, IDC_LOM_ONAY_KALDIR));
    });
}

// Nothing grew while the susceptibility test is still ordered: the save is
// made, the approval is not.
TEST_F(Culture, NoGrowthWithTheSusceptibilityTestStillOrderedIsNotApproved) {
    CultureSample(807);
    AddItem(807, "905610", "");
    OpenCulture(807, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        TestHost::Choose(d, IDC_LOM_UREME, 1);
        TestHost::Press(d, IDC_LOM_ONAYLA);
        EXPECT_EQ(host.BoxTexts().back(), "Mikroorganizma Üremediği İçin Antibiyotik Duyarlılık Testini Silmeniz "
                                          "Gerekir.\nLütfen Önce Silin Ondan Sonra Onaylayın");
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    });
    EXPECT_EQ(Count("LAB_ORNEKLERI_MIKRO_ACIKLAMA WHERE SONUC_ID = 2"), 1);
    EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ONAY_TARIHI IS NOT NULL"), 0);
}

// A summary step that fails: the hidden pairs and the codes stay as stored,
// and under "Onayla" the tube stays unapproved with its buttons as they were.
TEST_F(Culture, AFailingSummaryStepKeepsTheStoredResultAndApprovesNothing) {
    CultureSample(808);
    OpenCulture(808, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
        AddOrganismNamed(d, "E. COLI");
        TestHost::Choose(d, IDC_LOM_UREME, 0);
        ClickRow(d, IDC_LOM_ANTIBIYOTIKLER, 0);
        ClickCell(d, IDC_LOM_ANTIBIYOTIKLER, 0, "AKTIF");
        TestHost::Press(d, IDOK);
    });
    ASSERT_EQ(Count("LAB_MIKRO_ANTI_GOSTERME"), 1);
    Raw("CREATE TRIGGER MX_LOM_REFUSE BEFORE UPDATE ON LAB_ORNEKLERI_MIKRO_ACIKLAMA BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    for (int button : {IDOK, IDC_LOM_ONAYLA}) {
        SCOPED_TRACE(button);
        TakeErrorWindow();
        OpenCulture(808, true, [&](CLabOrnekTakipMikrobiyoloji& d) {
            TypeCell(d, 0, 2, "s");
            TestHost::Press(d, button);
            EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(IDC_LOM_ONAYLA)->IsWindowEnabled());
        });
        EXPECT_EQ(Count("LAB_MIKRO_ANTI_GOSTERME"), 1);
        EXPECT_EQ(Joined("SELECT DURUM FROM LAB_ORNEKLERI_MIKRO_ANTI ORDER BY ANTIBIYOTIK_ID"), "C|C|");
        EXPECT_EQ(Count("LAB_ORNEKLERI_ITEM WHERE ONAY_TARIHI IS NOT NULL"), 0);
        EXPECT_EQ(Count("HASTA_FORM_ITEM WHERE ONAY_TARIH IS NOT NULL"), 0);
    }
    Raw("DROP TRIGGER MX_LOM_REFUSE");
}
}  // namespace
