// The pick records: each operation opens its MexorDLL form by name on the
// record's own address, and what the form writes on OK is what the caller reads.
#include "DomainSite.h"
#include "data/Hasta.h"
#include "data/Kurum.h"
#include "data/ListeSecim.h"
#include "data/Personel.h"
#include "data/TaniSec.h"
#include "data/TumParam.h"

namespace {
class RecordsTest : public DomainSite {};

TEST_F(RecordsTest, NewRecordsHoldTheirStartingValues) {
    CHasta hasta;
    EXPECT_EQ(hasta.HASTA_ID, 0);
    EXPECT_EQ(hasta.DOGUM_TARIHI.GetStatus(), COleDateTime::null);
    EXPECT_TRUE(hasta.ADI.IsEmpty() && hasta.m_strMode.IsEmpty());
    CKurum kurum;
    for (const CString* flag : {&kurum.SICIL_NO, &kurum.KARNE_NO, &kurum.YAKINLIK_KODU, &kurum.TAHSIS_NO, &kurum.TC_NO,
                                &kurum.EMEKLI_SICIL_NO})
        EXPECT_STREQ(*flag, "H");
    EXPECT_EQ(kurum.KURUM_ID, 0);
    CObject* param = new CTumParam;  // the application object keeps one and deletes it
    delete param;
}

TEST_F(RecordsTest, ClearEmptiesAPatientThatAFormFilled) {
    CHasta hasta;
    hasta.HASTA_ID = 5;
    hasta.KURUM_ID = hasta.SOZLESME_ID = 2;
    hasta.ADI = "AYŞE";
    hasta.ADRES = "Merkez";
    hasta.m_strMode = "EtiketYaz";
    hasta.DOGUM_TARIHI = COleDateTime(1980, 2, 3, 0, 0, 0);
    hasta.Clear();
    EXPECT_EQ(hasta.HASTA_ID + hasta.KURUM_ID + hasta.SOZLESME_ID, 0);
    EXPECT_TRUE(hasta.ADI.IsEmpty() && hasta.ADRES.IsEmpty() && hasta.m_strMode.IsEmpty());
    EXPECT_EQ(hasta.DOGUM_TARIHI.GetStatus(), COleDateTime::null);
}

// Every pick, its form, and the field the form fills on OK.
TEST_F(RecordsTest, EachPickOpensItsFormOnTheRecordAndReadsItsAnswer) {
    CHasta hasta;
    CKurum kurum;
    CListeSecim liste;
    CTaniSec tani;
    CPersonel personel;
    struct Case {
        const char* form;
        void* record;
        std::function<BOOL()> pick;
        std::function<void(void*)> fill;  // what the form writes on OK
        std::function<bool()> filled;
    } cases[] = {
        {"HastaArama", &hasta, [&] { return hasta.Search(); },
         [](void* r) { static_cast<CHasta*>(r)->HASTA_ID = 77; }, [&] { return hasta.HASTA_ID == 77; }},
        {"KurumArama", &kurum, [&] { return kurum.Search(); },
         [](void* r) { static_cast<CKurum*>(r)->TC_NO = "E"; }, [&] { return kurum.TC_NO == "E"; }},
        {"ListeSecimDlg", &liste, [&] { return liste.Select(); },
         [](void* r) { static_cast<CListeSecim*>(r)->m_nChosenId = 9; }, [&] { return liste.m_nChosenId == 9; }},
        {"TaniSec", &tani, [&] { return SelectDiagnosis(&tani); },
         [](void* r) { static_cast<CTaniSec*>(r)->KOD = "J06"; }, [&] { return tani.KOD == "J06"; }},
        {"PersonelSec", &personel, [&] { return personel.Select(); },
         [](void* r) { static_cast<CPersonel*>(r)->PERSONEL_ID = 3; }, [&] { return personel.PERSONEL_ID == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        mexor_standin::Reset();
        // Cancelled: FALSE, and the record is as the form left it (unchanged here).
        mexor_standin::OnForm(c.form, [](void*) { return FALSE; });
        EXPECT_FALSE(c.pick());
        EXPECT_FALSE(c.filled());
        mexor_standin::OnForm(c.form, [&](void* r) {
            c.fill(r);
            return TRUE;
        });
        EXPECT_TRUE(c.pick());
        EXPECT_TRUE(c.filled());
        ASSERT_EQ(mexor_standin::OpenedForms().size(), 2u);
        for (const auto& opened : mexor_standin::OpenedForms()) {
            EXPECT_STREQ(opened.name, c.form);
            EXPECT_EQ(opened.record, c.record);
        }
    }
}

// The form tells editing from searching by the id the caller sets.
TEST_F(RecordsTest, PatientSearchHandsTheFormTheIdAndTheFirstSearchText) {
    int seenId = -1;
    CString seenName;
    mexor_standin::OnForm("HastaArama", [&](void* r) {
        auto* h = static_cast<CHasta*>(r);
        seenId = h->HASTA_ID;
        seenName = h->ADI;
        return TRUE;
    });
    CHasta search;
    search.ADI = "MEH";
    EXPECT_TRUE(search.Search());
    EXPECT_EQ(seenId, 0);
    EXPECT_STREQ(seenName, "MEH");
    CHasta edit;
    edit.HASTA_ID = 5;
    EXPECT_TRUE(edit.Search());
    EXPECT_EQ(seenId, 5);
}
}  // namespace
