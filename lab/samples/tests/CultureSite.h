/*
 * Gives culture tests their starting data and the helpers that drive the form. SetUp adds to the
 * base fixture's data and creates an owner window. A test then adds a sample with CultureSample
 * and passes its steps to OpenCulture, which runs them while the form is modal; AddOrganismNamed
 * belongs inside those steps.
 */
#pragma once
// A culture tube and a chemistry tube on the result forms' site: growth
// statuses, two organism groups with their antibiotic panels, and the
// culture and earlier-results screens run as their openers run them.
#include "ResultFormSite.h"
#include "lab/samples/LabHastaninSonuclari.h"
#include "lab/samples/LabOrnekTakipMikrobiyoloji.h"

namespace culture_site {
using namespace result_forms;
enum { kCultureTube = 5 };
enum { kGrowth = 1, kNoGrowth = 2 };
// These group numbers, like the antibiotic and organism numbers below, must follow the order of
// the inserts in SetUp, which name no ID: a row put in between would shift the later ones.
enum { kGramNeg = 1, kGramPos = 2 };
enum { kAmikasin = 1, kSeftriakson = 2, kVankomisin = 3 };
enum { kEcoli = 1, kSaureus = 2, kKlebsiella = 3 };

class CultureSite : public ResultFormSite {
protected:
    void SetUp() override {
        ResultFormSite::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before more rows are added.
        if (HasFatalFailure()) return;
        // Identity insert is switched on so that the tube gets exactly the ID in kCultureTube, and
        // off again in the same batch.
        Run("SET IDENTITY_INSERT LAB_TUPLERI ON INSERT INTO LAB_TUPLERI (TUP_ID, ADI, FORM_TIP, KULTUR, SIRA) "
            "VALUES (5, 'İDRAR KÜLTÜRÜ', 0, 'E', 9) SET IDENTITY_INSERT LAB_TUPLERI OFF");
        Run("INSERT INTO LAB_MIKRO_SONUC (SONUC_ID, SONUC_ADI) VALUES (1, 'ÜREME VAR')");
        Run("INSERT INTO LAB_MIKRO_SONUC (SONUC_ID, SONUC_ADI) VALUES (2, 'ÜREME YOK')");
        Run("INSERT INTO LAB_BAKTERI_GRUPLARI (GRUP_ADI) VALUES ('GRAM NEGATİF')");
        Run("INSERT INTO LAB_BAKTERI_GRUPLARI (GRUP_ADI) VALUES ('GRAM POZİTİF')");
        for (const char* a : {"AMİKASİN", "SEFTRİAKSON", "VANKOMİSİN"})
            Run("INSERT INTO LAB_ANTIBIYOTIK (ANTIBIYOTIK_ADI) VALUES (" + SqlText(a) + ")");
        // panels in ID order: the negatives' first antibiotic last
        const int panel[][2] = {{kGramNeg, kSeftriakson}, {kGramNeg, kAmikasin}, {kGramPos, kSeftriakson},
                                {kGramPos, kVankomisin}};
        // Seftriakson is in both panels, while amikasin is only in the negatives' and vankomisin
        // only in the positives', so a test can tell which panel was loaded.
        for (const auto& p : panel) {
            CString sql;
            sql.Format("INSERT INTO LAB_BAKTERI_ANTIBIYOTIK (GRUP_ID, ANTIBIYOTIK_ID) VALUES (%d, %d)", p[0], p[1]);
            Run(sql);
        }
        const struct {
            const char* name;
            int group;
        } organisms[] = {{"E. COLI", kGramNeg}, {"S. AUREUS", kGramPos}, {"K. PNEUMONIAE", kGramNeg}};
        for (const auto& o : organisms) {
            CString sql;
            sql.Format("INSERT INTO LAB_MIKROORGANIZMALAR (MIKROORGANIZMA_ADI, GRUP_ID) VALUES (%s, %d)",
                       SqlText(o.name).GetString(), o.group);
            Run(sql);
        }
        // Created without WS_VISIBLE: it serves as a parent and need not be shown.
        owner.CreateEx(0, "AfxWnd", "Genel", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    }
    void TearDown() override {
        // The handle is null if SetUp returned early, before the window was created.
        if (owner.GetSafeHwnd()) owner.DestroyWindow();
        ResultFormSite::TearDown();
    }
    // A culture sample with its test (approved when given); the test's KOD_ID.
    int CultureSample(int sample, const char* approved = nullptr, const char* test = "İDRAR KÜLTÜRÜ") {
        AddSample({sample, kCultureTube});
        const int kod = AddItem(sample, test, "");
        if (approved) {
            CString sql;
            // Narrowed by sample only, which is enough here because the sample has just received
            // its one test.
            sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = %s, ONAY_USER = 'ADMIN' WHERE ORNEK_ID = %d",
                       SqlText(approved).GetString(), sample);
            Run(sql);
        }
        return kod;
    }
    // The culture form on the sample's tube, with the owner or without.
    void OpenCulture(int sample, bool withOwner, std::function<void(CLabOrnekTakipMikrobiyoloji&)> act) {
        // Set by the callback, so a form that never opens fails the test instead of silently
        // skipping its checks.
        bool ran = false;
        host.OnModal<CLabOrnekTakipMikrobiyoloji>([&](CLabOrnekTakipMikrobiyoloji& d) {
            ran = true;
            act(d);
            // Steps that leave the form open would keep DoModal from returning; steps that closed
            // it themselves are left alone.
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        CLabOrnekTakipMikrobiyoloji form(withOwner ? &owner : nullptr);
        form.ORNEK_ID = sample;
        form.TUP_ID = kCultureTube;
        form.FORM_ID = file;
        form.DoModal();
        EXPECT_TRUE(ran) << "the culture form did not open";
    }
    // An organism added as the user adds it.
    static void AddOrganismNamed(CLabOrnekTakipMikrobiyoloji& d, const char* name) {
        // The search starts at the top and needs the whole name. A missing name ends only this
        // helper, so the calling test goes on.
        const int at = d.m_cmbOrganizma.FindStringExact(-1, name);
        ASSERT_GE(at, 0) << name;
        TestHost::Choose(d, IDC_LOM_ORGANIZMA_SEC, at);
        TestHost::Press(d, IDC_LOM_EKLE);
    }
    static CString Joined(const CString& sql) {
        CString out;
        // Every value is followed by a bar, the last one too: "a" and "b" give "a|b|", and no rows
        // give an empty text.
        for (const CString& v : Values(sql)) out += v + "|";
        return out;
    }
    CWnd owner;
};
}  // namespace culture_site
