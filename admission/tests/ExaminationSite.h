#pragma once
// The doctor site with what the examination page and its pickers read: a
// small ICD code tree (two chapters, blocks, categories and codes), two
// diseases (one notifiable), drugs, and examined lines to work on. The
// pickers outlive a screen, as they do in the program: each test ends with
// them destroyed and the application's shared tables forgotten.
#include "DoctorSite.h"
#include "admission/DoktorIlaclar.h"
#include "admission/DoktorTaniKodlari.h"
#include "platform/system/Paths.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <map>

namespace admission_site {

class ExaminationSite : public DoctorSite {
protected:
    void SetUp() override {
        DoctorSite::SetUp();
        if (HasFatalFailure()) return;
        ForgetSharedTables();
        Run("INSERT INTO HASTALIKLAR (HASTALIK_ADI, FORM, TIP) VALUES ('TİFO', 'FORM17A', 'KO')");
        tifo = LastId("HASTALIKLAR", "HASTALIK_ID");
        Run("INSERT INTO HASTALIKLAR (HASTALIK_ADI, FORM, TIP) VALUES ('GRİP', '', '')");
        grip = LastId("HASTALIKLAR", "HASTALIK_ID");
        struct Code {
            const char* kod;
            const char* adi;
            const char* tip;  // NULL stays NULL
            int hastalik;
        };
        const Code codes[] = {
            {"A00-B99", "Enfeksiyon Hastalıkları", "3", 0},
            {"J00-J99", "Solunum Sistemi Hastalıkları", "3", 0},
            {"A00-A09", "Bağırsak Enfeksiyonları", "2", 0},
            {"A15-A19", "Tüberküloz", "2", 0},
            {"J00-J06", "Üst Solunum Yolu Enfeksiyonları", "2", 0},
            {"A00", "Kolera", "0", 0},
            {"A00.0", "Kolera, klasik", "0", 0},
            {"A01", "Tifo ve paratifo", "0", 0},
            {"A01.0", "Tifo", "0", tifo},
            {"A01.1", "Paratifo A", "0", 0},
            {"A15", "Solunum tüberkülozu", "0", 0},
            {"A15.0", "Akciğer tüberkülozu", "0", 0},
            {"A80", "Çocuk felci", "0", 0},
            {"A80.9", "ÇOCUK FELCİ, AKUT", "0", 0},
            {"J06", "Akut üst solunum yolu enfeksiyonları", "0", 0},
            {"J06.0", "Akut larenjofarenjit", "NULL", 0},
            {"J06.9", "Akut üst solunum yolu enfeksiyonu", "0", grip},
        };
        for (const Code& c : codes) {
            CString sql;
            sql.Format("INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP, HASTALIK_ID) VALUES (%s, %s, %s, %s)",
                       SqlText(c.kod).GetString(), SqlText(c.adi).GetString(), c.tip,
                       c.hastalik ? Num(c.hastalik).GetString() : "NULL");
            Run(sql);
            ids[c.kod] = LastId("TESHISLER", "TESHIS_ID");
        }
        for (const char* drug : {"PAROL 500 MG", "ABACAVİR", "ASPİRİN 100 MG", "ABDOMİNAL JEL", "MAJEZİK", "BETADİN"}) {
            CString sql;
            sql.Format("INSERT INTO ILACLAR (ILAC_ADI, TUTAR, ETKEN_MADDE, FIRMA) VALUES (%s, 12.5, 'ETKEN', 'FİRMA')",
                       SqlText(drug).GetString());
            Run(sql);
            drugs[drug] = LastId("ILACLAR", "ILAC_ID");
        }
    }
    void TearDown() override {
        CMEXORApp& app = TheMexorApp();
        for (CWnd** picker : {&app.m_pTaniSecim, &app.m_pIlacSecim}) {
            // the window deletes its own object and forgets itself
            if (*picker) (*picker)->DestroyWindow();
            EXPECT_EQ(*picker, nullptr);
            *picker = nullptr;
        }
        ForgetSharedTables();
        DoctorSite::TearDown();
    }
    static void ForgetSharedTables() {
        CMEXORApp& app = TheMexorApp();
        for (CTable* t : {&app.m_IlacTable, &app.m_SikayetTable, &app.m_TeshisTable}) {
            t->RemoveAll();
            t->m_bLoaded = FALSE;
        }
    }

    static CDoktorHastaIlkIslem& Exam(CDoktorForm& d) { return d.m_DoktorHastaIlkIslem; }
    static CDoktorTaniKodlari* TaniPicker() { return dynamic_cast<CDoktorTaniKodlari*>(TheMexorApp().m_pTaniSecim); }
    static CDoktorIlaclar* IlacPicker() { return dynamic_cast<CDoktorIlaclar*>(TheMexorApp().m_pIlacSecim); }

    // The examined row of a line selected, as the doctor clicks it.
    static void SelectLine(CDoktorForm& d, const LineKey& k) {
        CFListCtrl& examined = Page(d).m_lstMuayene;
        const std::vector<int> items = Ints(examined, "ITEM_ID");
        const auto it = std::find(items.begin(), items.end(), k.itemId);
        ASSERT_NE(it, items.end()) << "line " << k.itemId << " is not examined";
        Select(examined, (int)(it - items.begin()));
        TestHost::Pump();
    }
    // The screen on the examination page of a line.
    void Examine(const LineKey& k, const std::function<void(CDoktorForm&, CDoktorHastaIlkIslem&)>& act) {
        RunScreen([&](CDoktorForm& d) {
            SelectLine(d, k);
            d.m_Tab.SelectTab(1);
            TestHost::Pump();
            ASSERT_EQ(d.m_Tab.GetCurSel(), 1);
            act(d, Exam(d));
        });
    }
    // An examined line of a patient of this sex and birth day.
    LineKey ExaminedPatient(int id, const char* sex, const char* born, int siraNo = 1) {
        Patient(id, "HASTA", "KİŞİ", sex, born);
        return AddLine(Line().Patient(id).No(siraNo).Given());
    }
    // A tree's items, one line each, indented two blanks a level.
    static std::vector<std::string> TreeLines(CTreeCtrl& tree) {
        std::vector<std::string> out;
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                out.push_back(std::string(2 * depth, ' ') + tree.GetItemText(item).GetString());
                walk(tree.GetChildItem(item), depth + 1);
            }
        };
        walk(tree.GetRootItem(), 0);
        return out;
    }
    static HTREEITEM FindItem(CTreeCtrl& tree, int teshisId) {
        std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                if ((int)tree.GetItemData(item) == teshisId) return item;
                if (HTREEITEM found = walk(tree.GetChildItem(item))) return found;
            }
            return nullptr;
        };
        return walk(tree.GetRootItem());
    }
    static void SavePicture(CWnd& w, const char* name) {
        EXPECT_TRUE(TestHost::SavePng(w, (mexor_paths::ProgramFolder() + "/" + name).GetString()));
    }
    // The line's saved texts, "<none>" without a row.
    static std::string Saved(const LineKey& k, const char* column) {
        CString sql;
        sql.Format("SELECT COUNT(*) FROM DOKTOR_TANI_TEDAVI_SEVK WHERE FORM_ID = %d AND ITEM_ID = %d", k.formId,
                   k.itemId);
        if (Int(sql) < 1) return "<none>";
        sql.Format("SELECT ISNULL(%s, '<NULL>') FROM DOKTOR_TANI_TEDAVI_SEVK WHERE FORM_ID = %d AND ITEM_ID = %d",
                   column, k.formId, k.itemId);
        return Text(sql).GetString();
    }

    int tifo = 0, grip = 0;
    std::map<std::string, int> ids;    // TESHIS_ID by code
    std::map<std::string, int> drugs;  // ILAC_ID by name
};
}  // namespace admission_site
