// The doctor's accrual list: what "Göster" lists for the period and the
// filters, files added by referral number, and the printed sheet with the
// stamp it leaves on its file.
#include "AdmissionSite.h"
#include "admission/DoktorHastaListesi.h"
#include "admission/HastaForm.h"
#include "controls/PrinterDC.h"
#include "data/InstallSettings.h"
#include "platform/gdi/TestPrinters.h"
#include "shell/resource.h"
#include <algorithm>
#include <set>
#include <string>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
const int kPrintDialog = 1538;
const int kErrorDialog = 9000;  // VelkorDll's, for a failed statement
const COleDateTime kAccrualNow(2026, 3, 9, 14, 0, 0);

// The accrual list with each sheet's pages kept as their recorded texts.
class RecordingListesi : public CDoktorHastaListesi {
public:
    std::vector<std::vector<CString>> pages;

protected:
    void OnSheetStart(CPrinterDC& dc) override { dc.m_bRecordText = 1; }
    void OnSheetPage(CPrinterDC& dc) override {
        std::vector<CString> texts;
        for (INT_PTR i = 0; i < dc.m_arrTexts.GetSize(); ++i) texts.push_back(dc.m_arrTexts[i]);
        pages.push_back(texts);
    }
};

class AccrualList : public AdmissionSite {
protected:
    void SetUp() override {
        AdmissionSite::SetUp();
        mexor_clock::SetClock(kAccrualNow);
        Run("DELETE FROM SAGLIK_OCAKLARI WHERE BIRIM_KOD IN ('012', '013')");
        Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'Merkez Sağlık Ocağı')");
        Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('013', 'Yeni Mahalle Sağlık Ocağı')");
        Run("INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (1, 'SGK')");
        Run("INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (3, 'DİĞER KURUMLAR')");
        Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (1, 'SGK ÇALIŞAN')");
        sgk = LastId("ANLASMALI_KURUM", "KURUM_ID");
        Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (3, 'BELEDİYE')");
        belediye = LastId("ANLASMALI_KURUM", "KURUM_ID");
        Run("INSERT INTO SOZLESME (ANA_KURUM_ID, SOZLESME_ADI) VALUES (1, 'SGK SİGORTALI')");
        sozlesme = LastId("SOZLESME", "SOZLESME_ID");
        Run("INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (901, 'MY')");
        Run("INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (902, 'LB')");
        Run("INSERT INTO HIZMETLER (KOD_TEXT, ADI, TUR_ID) VALUES ('520030', 'Muayene', 901)");
        muayene = LastId("HIZMETLER", "KOD_ID");
        Run("INSERT INTO HIZMETLER (KOD_TEXT, ADI, TUR_ID) VALUES ('901620', 'Hemogram', 902)");
        hemogram = LastId("HIZMETLER", "KOD_ID");
        Run("INSERT INTO PERSONEL (PERSONEL_ID, BIRIM_KOD, ADI, SOYADI, DIPLOMA_NO) VALUES (71, '012', 'Veli', 'Yılmaz', "
            "'4711')");
        Run("INSERT INTO PERSONEL (PERSONEL_ID, BIRIM_KOD, ADI, SOYADI) VALUES (72, '012', 'Ayten', 'Er')");
        veli = 71;
        ayten = 72;
        Run("INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, TC_NO, SICIL_NO) VALUES (501, 'Ali', 'Kaya', '11111111111', 'S-1')");
        Run("INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, TC_NO) VALUES (502, 'Ayşe', 'Demir', '22222222222')");
    }
    // A file and its lines: (service, doctor, given, line time).
    int File(const char* unit, int hasta, int kurum, const char* tip, const char* tarih, const char* acikKapali = nullptr,
             const char* kapat = nullptr) {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, KURUM_ID, SOZLESME_ID, FORM_TIP, TARIH, ACIK_KAPALI, "
                   "KAPAT_TARIH) VALUES ('%s', %d, %d, %d, '%s', '%s', %s, %s)",
                   unit, hasta, kurum, sozlesme, tip, tarih, acikKapali ? SqlText(acikKapali).GetString() : "NULL",
                   kapat ? SqlText(kapat).GetString() : "NULL");
        Run(sql);
        return LastId("HASTA_FORM", "FORM_ID");
    }
    void Line(const char* unit, int formId, int hizmet, int doktor, int given, const char* tarih,
              const char* iptal = "H") {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, HIZMET_ID, UYGULAYAN_DOKTOR_ID, HIZMET_VERILDI, "
                   "TARIH, ISLEM_TARIHI, MIKTAR, IPTAL_FLG) VALUES ('%s', %d, %d, %d, %d, '%s', '%s', 1, '%s')",
                   unit, formId, hizmet, doktor, given, tarih, tarih, iptal);
        Run(sql);
    }
    // The period's files: A, B, C outpatient; E and G emergency, closed in
    // the period; the rest never listed.
    void Period() {
        A = File("012", 501, sgk, "P", "2026-03-09 09:00:00");
        Line("012", A, muayene, veli, 1, "2026-03-09 10:00:00");
        B = File("012", 502, belediye, "P", "2026-03-09 10:30:00");
        Line("012", B, muayene, ayten, 1, "2026-03-09 11:00:00");
        Line("012", B, hemogram, ayten, 1, "2026-03-09 11:05:00");
        C = File("013", 501, sgk, "P", "2026-03-09 12:00:00");
        Line("013", C, muayene, veli, 1, "2026-03-09 12:10:00");
        // not given, cancelled, out of the period: none listed
        const int notGiven = File("012", 501, sgk, "P", "2026-03-09 13:00:00");
        Line("012", notGiven, muayene, veli, 0, "2026-03-09 13:00:00");
        const int cancelled = File("012", 501, sgk, "P", "2026-03-09 13:10:00");
        Line("012", cancelled, muayene, veli, 1, "2026-03-09 13:10:00", "E");
        const int before = File("012", 501, sgk, "P", "2026-03-08 23:59:00");
        Line("012", before, muayene, veli, 1, "2026-03-08 23:59:59");
        // opened before the period, closed in it
        E = File("012", 502, sgk, "A", "2026-03-07 22:00:00", "K", "2026-03-09 01:00:00");
        Line("012", E, muayene, veli, 0, "2026-03-07 22:10:00");
        G = File("013", 501, sgk, "A", "2026-03-09 08:00:00", nullptr, nullptr);
        Line("013", G, muayene, veli, 1, "2026-03-09 08:05:00");
        // still open, or closed before the period
        const int open = File("012", 502, sgk, "A", "2026-03-09 09:00:00", "A", "2026-03-09 09:00:00");
        Line("012", open, muayene, veli, 1, "2026-03-09 09:10:00");
        const int closedBefore = File("012", 502, sgk, "A", "2026-03-08 09:00:00", "K", "2026-03-08 20:00:00");
        Line("012", closedBefore, muayene, veli, 1, "2026-03-08 09:10:00");
    }
    static int IndexOf(CDialog& d, int id, const char* text) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
        return combo ? combo->FindStringExact(-1, text) : -1;
    }
    static std::multiset<int> Files(CDoktorHastaListesi& l) {
        std::multiset<int> ids;
        for (int row = 0; row < l.m_List.GetItemCount(); ++row) {
            int id = 0;
            l.m_List.GetItemValue(row, CString("FORM_ID"), id);
            ids.insert(id);
        }
        return ids;
    }
    static CString Count(CDialog& d) {
        CString t;
        d.GetDlgItemText(IDC_DHL_ADET, t);
        return t;
    }
    // Runs the list; the handler works it and it is closed after.
    void WithList(CDoktorHastaListesi& dlg, const std::function<void(CDoktorHastaListesi&)>& work) {
        host.OnModal(IDD_DOKTOR_HASTA_LISTESI, [&](CDialog& d) {
            work(static_cast<CDoktorHastaListesi&>(d));
            TestHost::Press(d, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().back().GetString();
    }

    TestHost host;
    int sgk = 0, belediye = 0, sozlesme = 0, muayene = 0, hemogram = 0, veli = 0, ayten = 0;
    int A = 0, B = 0, C = 0, E = 0, G = 0;
};

TEST_F(AccrualList, GosterListsThePeriodsExaminationsByTheFilters) {
    Period();
    CString twoHundred;
    for (int i = 0; i < 200; ++i) twoHundred += (char)('0' + i % 10);
    struct Case {
        const char* name;
        const char* centre;  // nullptr: none chosen
        const char* tcNo;
        const char* doctor;
        const char* kurum;
        bool muayeneHaric;
        std::multiset<int> files;
    };
    const Case kCases[] = {
        {"no centre, no id: closed emergency files of every centre", nullptr, "", nullptr, nullptr, false, {E, G}},
        {"a centre", "Merkez Sağlık Ocağı", "", nullptr, nullptr, false, {A, B, E}},
        {"an id: the patient's at every centre", nullptr, "11111111111", nullptr, nullptr, false, {A, C, G}},
        {"an id and a centre: the emergency part keeps the centre", "Yeni Mahalle Sağlık Ocağı", "11111111111",
         nullptr, nullptr, false, {A, C, G}},
        {"not only the examination", "Merkez Sağlık Ocağı", "", nullptr, nullptr, true, {B, E}},
        {"a doctor", "Merkez Sağlık Ocağı", "", "Ayten Er", nullptr, false, {B}},
        {"a main institution", "Merkez Sağlık Ocağı", "", nullptr, "DİĞER KURUMLAR", false, {B}},
        {"an apostrophe in the id", nullptr, "1' OR '1' = '1", nullptr, nullptr, false, {}},
        {"200 characters", nullptr, twoHundred, nullptr, nullptr, false, {}},
    };
    CDoktorHastaListesi dlg;
    WithList(dlg, [&](CDoktorHastaListesi& d) {
        EXPECT_EQ(d.m_cmbSaglikOcagi.GetCurSel(), -1) << "the centre is the user's choice";
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_DHL_RESMI_HARIC));
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            d.m_cmbSaglikOcagi.SetCurSel(c.centre ? IndexOf(d, IDC_DHL_SAGLIK_OCAGI, c.centre) : -1);
            d.m_cmbDoktor.SetCurSel(c.doctor ? IndexOf(d, IDC_DHL_DOKTOR, c.doctor) : -1);
            d.m_cmbKurum.SetCurSel(c.kurum ? IndexOf(d, IDC_DHL_KURUM, c.kurum) : -1);
            TestHost::SetText(d, IDC_DHL_TC_NO, c.tcNo);
            TestHost::Check(d, IDC_DHL_MUAYENE_HARIC, c.muayeneHaric);
            TestHost::Press(d, IDC_DHL_GOSTER);
            EXPECT_EQ(Files(d), c.files);
            CString count;
            count.Format("%d Adet", (int)c.files.size());
            EXPECT_STREQ(Count(d), count);
            EXPECT_EQ((int)d.m_List.GetSelectedCount(), d.m_List.GetItemCount()) << "every row selected";
        }
        // the row's own columns
        d.m_cmbSaglikOcagi.SetCurSel(IndexOf(d, IDC_DHL_SAGLIK_OCAGI, "Merkez Sağlık Ocağı"));
        TestHost::SetText(d, IDC_DHL_TC_NO, "");
        TestHost::Check(d, IDC_DHL_MUAYENE_HARIC, false);
        d.m_cmbDoktor.SetCurSel(-1);
        d.m_cmbKurum.SetCurSel(-1);
        TestHost::Press(d, IDC_DHL_GOSTER);
        ASSERT_EQ(d.m_List.GetItemCount(), 3);
        for (int row = 0; row < 3; ++row) {
            int id = 0, itemId = -1;
            CString hasta, kurum, tip, birimAdi;
            d.m_List.GetItemValue(row, CString("FORM_ID"), id);
            d.m_List.GetItemValue(row, CString("ITEM_ID"), itemId);
            d.m_List.GetItemValue(row, CString("HASTA"), hasta);
            d.m_List.GetItemValue(row, CString("KURUM"), kurum);
            d.m_List.GetItemValue(row, CString("FORMTIP"), tip);
            d.m_List.GetItemValue(row, CString("BIRIM_ADI"), birimAdi);
            EXPECT_STREQ(birimAdi, "Merkez Sağlık Ocağı");
            if (id == B) {
                EXPECT_STREQ(hasta, CString("Ayşe Demir (Protokol No: ") + SqlInt(B) + ")");
                EXPECT_STREQ(kurum, "BELEDİYE") << "main institution 3 shows the institution's own name";
                EXPECT_STREQ(tip, "Poliklinik");
                EXPECT_GT(itemId, 0);
            } else if (id == E) {
                EXPECT_STREQ(kurum, "SGK");
                EXPECT_STREQ(tip, "Acil");
                EXPECT_EQ(itemId, 0);
            }
        }
        // sorted by institution, then by the file's date, as the list's column sort leaves it
        int last = -1;
        for (int row = 0; row < 3; ++row) {
            COleDateTime t;
            d.m_List.GetItemValue(row, CString("TARIH"), t);
            int minutes = (int)(t.m_dt * 24 * 60);
            EXPECT_GE(minutes, last);
            last = minutes;
        }

        // a statement that cannot run leaves the list as it was
        Run("DROP TABLE SAGLIK_OCAKLARI");
        int errors = 0;
        host.OnModal(kErrorDialog, [&](CDialog& e) {
            ++errors;
            TestHost::Press(e, IDOK);
        });
        TestHost::Press(d, IDC_DHL_GOSTER);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(d.m_List.GetItemCount(), 3);
        EXPECT_STREQ(Count(d), "3 Adet");

        TestHost::Press(d, IDC_DHL_TEMIZLE);
        EXPECT_EQ(d.m_List.GetItemCount(), 0);
        EXPECT_STREQ(Count(d), "0 Adet");
        EXPECT_EQ(d.m_cmbDoktor.GetCurSel(), -1);
    });
}

TEST_F(AccrualList, SevktenOkuAddsTheFileTheNumberNamesAndRefusesShortNumbers) {
    Period();
    // of any period, given or not, without an institution
    const int other = File("013", 502, 0, "P", "2026-03-01 09:00:00");
    Line("013", other, muayene, veli, 0, "2026-03-01 09:00:00");
    CDoktorHastaListesi dlg;
    auto enter = [&](int number) {
        host.OnModal(IDD_SEVK_GIRISI, [&, number](CDialog& s) {
            TestHost::SetText(s, IDC_SEVK_NO, SqlInt(number));
            TestHost::Press(s, IDOK);
        });
    };
    WithList(dlg, [&](CDoktorHastaListesi& d) {
        enter(A * 1000 + 12);
        enter(123);
        TestHost::Press(d, IDC_DHL_SEVKTEN_OKU);
        EXPECT_EQ(Files(d), (std::multiset<int>{A}));
        EXPECT_EQ(host.BoxTexts().back(), CString("Hatalı Sevk Numarası"));
        // the last three digits are the unit; a series ends when the entry is cancelled
        enter(C * 1000 + 13);
        enter(A * 1000 + 13);
        enter(other * 1000 + 13);
        host.OnModal(IDD_SEVK_GIRISI, [&](CDialog& s) { TestHost::Press(s, IDCANCEL); });
        TestHost::Press(d, IDC_DHL_SEVKTEN_OKU);
        EXPECT_EQ(Files(d), (std::multiset<int>{A, C, other}));
        EXPECT_STREQ(Count(d), "3 Adet");
        EXPECT_EQ((int)d.m_List.GetSelectedCount(), 3);
        CString kurum;
        d.m_List.GetItemValue(2, CString("KURUM"), kurum);
        EXPECT_STREQ(kurum, "Üçretli");
    });
}

TEST_F(AccrualList, DetayOpensTheRowsFileInTheAdmissionScreen) {
    Period();
    CDoktorHastaListesi dlg;
    int formId = -1, hastaId = -1, acil = -1;
    CString unit;
    WithList(dlg, [&](CDoktorHastaListesi& d) {
        TestHost::Press(d, IDC_DHL_DETAY);  // no row: nothing
        TestHost::SetText(d, IDC_DHL_TC_NO, "22222222222");
        TestHost::Press(d, IDC_DHL_GOSTER);
        ASSERT_EQ(d.m_List.GetItemCount(), 2);  // B and E
        int first = 0;
        d.m_List.GetItemValue(0, CString("FORM_ID"), first);
        d.m_List.SetItemState(first == B ? 1 : 0, 0, LVIS_SELECTED);
        host.OnModal(IDD_HASTA_FORM, [&](CDialog& f) {
            auto& form = static_cast<CHastaForm&>(f);
            formId = form.FORM_ID;
            hastaId = form.HASTA_ID;
            unit = form.BIRIM_KOD;
            acil = form.m_nAcil;
            TestHost::Press(f, IDCANCEL);
        });
        TestHost::Press(d, IDC_DHL_DETAY);
    });
    EXPECT_EQ(formId, B);
    EXPECT_EQ(hastaId, 502);
    EXPECT_STREQ(unit, "012");
    EXPECT_EQ(acil, 0);
}
// Texts of the sheets' pages that hold the text.
std::vector<std::vector<CString>> PagesWith(const std::vector<std::vector<CString>>& pages, const CString& text) {
    std::vector<std::vector<CString>> out;
    for (const auto& p : pages)
        if (std::find(p.begin(), p.end(), text) != p.end()) out.push_back(p);
    return out;
}
bool Has(const std::vector<CString>& page, const CString& text) {
    return std::find(page.begin(), page.end(), text) != page.end();
}
int CountOf(const std::vector<CString>& page, const CString& text) {
    return (int)std::count(page.begin(), page.end(), text);
}

TEST_F(AccrualList, TahakkukYazdirPrintsASheetPerSelectedRowAndStampsItsFile) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    CPrinterDC::Kept().device.Empty();
    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kDirectorateName, "DORLAK İL SAĞLIK MÜDÜRLÜĞÜ"));
    Period();
    // B: a diagnosis and an approved result of the laboratory 77
    Run("INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('J06', 'Akut üst solunum yolu enfeksiyonu', 0)");
    Run("INSERT INTO DOKTOR_TANI (BIRIM_KOD, FORM_ID, TESHIS_ID) VALUES ('012', " + SqlInt(B) + ", " +
        SqlInt(LastId("TESHISLER", "TESHIS_ID")) + ")");
    Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (77, 'Laboratuar', 'B')");
    Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (78, 'Poliklinik Lab', 'L')");
    Run("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, KISA_ADI) VALUES (77, " + SqlInt(hemogram) + ", 'HGB')");
    Run("SET IDENTITY_INSERT LAB_ORNEKLERI ON INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, "
        "LABORATUAR_ID, ONAY_TARIH) VALUES (1, '012', 502, " + SqlInt(B) +
        ", 77, '2026-03-09 12:00:00') SET IDENTITY_INSERT LAB_ORNEKLERI OFF");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, MINIMUM, MAXIMUM) VALUES "
        "(1, '012', " + SqlInt(hemogram) + ", '13.5', '12', '16')");
    // E: so many requested tests that the sheet goes on to a second page
    for (int i = 0; i < 45; ++i) {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, HIZMET_ID, SERVIS_ID, UYGULAYAN_DOKTOR_ID, "
                   "HIZMET_VERILDI, TARIH, MIKTAR) VALUES ('012', %d, %d, 78, %d, 1, '2026-03-08 0%d:%02d:00', 1)",
                   E, hemogram, veli, i / 60, i % 60);
        Run(sql);
    }

    RecordingListesi dlg;
    WithList(dlg, [&](CDoktorHastaListesi& d) {
        TestHost::Press(d, IDC_DHL_TAHAKKUK_YAZDIR);
        EXPECT_EQ(host.BoxTexts().back(), CString("Lütfen Hasta Seçiniz"));
        d.m_cmbSaglikOcagi.SetCurSel(IndexOf(d, IDC_DHL_SAGLIK_OCAGI, "Merkez Sağlık Ocağı"));
        TestHost::Press(d, IDC_DHL_GOSTER);
        ASSERT_EQ(Files(d), (std::multiset<int>{A, B, E}));
        // a cancelled print dialog prints and stamps nothing
        int dialogs = 0;
        host.OnModal(kPrintDialog, [&](CDialog& p) {
            ++dialogs;
            TestHost::Press(p, IDCANCEL);
        });
        d.m_List.SetItemState(1, 0, LVIS_SELECTED);
        d.m_List.SetItemState(2, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_DHL_TAHAKKUK_YAZDIR);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM WHERE TAHAKKUK IS NOT NULL"), 0);
        EXPECT_EQ(d.m_List.GetSelectedCount(), 0u);

        for (int row = 0; row < 3; ++row) d.m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        host.OnModal(kPrintDialog, [&](CDialog& p) {
            ++dialogs;
            auto* list = static_cast<CComboBox*>(p.GetDlgItem(1139));
            ASSERT_NE(list, nullptr);
            const int at = list->FindStringExact(-1, queue.Name());
            ASSERT_GE(at, 0);
            TestHost::Choose(p, 1139, at);
            TestHost::Press(p, IDOK);
        });
        TestHost::Press(d, IDC_DHL_TAHAKKUK_YAZDIR);
        EXPECT_EQ(dialogs, 2) << "the printer chosen once serves the other sheets";
    });
    ASSERT_EQ(queue.WaitForOutput(), "");
    EXPECT_EQ(queue.Jobs().size(), 3u);
    // stamped with the server's time
    for (int id : {A, B, E})
        EXPECT_STREQ(Text("SELECT CONVERT(VARCHAR(19), TAHAKKUK, 120) FROM HASTA_FORM WHERE FORM_ID = " + SqlInt(id)),
                     "2026-03-09 14:00:00");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM WHERE TAHAKKUK IS NOT NULL"), 3);

    const auto key = [](int id) { return SqlInt(id) + "012"; };
    // B: the head, the diagnosis, the results and the signature
    const auto b = PagesWith(dlg.pages, "Form:" + key(B));
    ASSERT_EQ(b.size(), 1u);
    for (const char* t : {"DORLAK İL SAĞLIK MÜDÜRLÜĞÜ", "MERKEZ SAĞLIK OCAĞI", "Hasta", "Kurum ", " : BELEDİYE / SGK SİGORTALI",
                          "Tc No", ": 22222222222", "Hizmet Kodu", "Hizmet Adı", "Miktar", "520030", "Muayene",
                          "Teşhis : J06 Akut üst solunum yolu enfeksiyonu ", "Laboratuar Sonuçları", "Adı", "Bulgu",
                          "Min - Max", "HGB", "13.5", "12 - 16", "Dr. Ayten Er", "Dip. No:", "Merkez Sağlık Ocağı"})
        EXPECT_TRUE(Has(b[0], t)) << t;
    EXPECT_TRUE(Has(b[0], "*" + key(B) + "*"));
    EXPECT_EQ(CountOf(b[0], "Tarih"), 1) << "an outpatient sheet has no date column";
    // A: the doctor's diploma number
    const auto a = PagesWith(dlg.pages, "Form:" + key(A));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_TRUE(Has(a[0], "Dip. No:4711"));
    EXPECT_TRUE(Has(a[0], " : S-1 "));
    // E: the emergency sheet's date column, and a second page with the head again
    const auto e = PagesWith(dlg.pages, "Form:" + key(E));
    ASSERT_EQ(e.size(), 2u);
    for (const auto& page : e) {
        EXPECT_TRUE(Has(page, "*" + key(E) + "*"));
        EXPECT_TRUE(Has(page, "DORLAK İL SAĞLIK MÜDÜRLÜĞÜ"));
        EXPECT_EQ(CountOf(page, "Tarih"), 2) << "the head's label and the date column";
    }
    EXPECT_TRUE(Has(e[0], "Doktorun İsteği Tahliller"));
    EXPECT_TRUE(Has(e[0], "07.03.2026"));
    EXPECT_TRUE(Has(e[1], "08.03.2026"));
    EXPECT_EQ(CountOf(e[0], "901620") + CountOf(e[1], "901620"), 45);

    // the last job is the last row's sheet; the key is drawn as bars, not letters
    ASSERT_EQ(dlg.pages.size(), 4u);
    int lastId = 0;
    for (int id : {A, B, E})
        if (Has(dlg.pages.back(), "Form:" + key(id))) lastId = id;
    const std::string pdf = mexor_test::PdfText(queue.OutputFile());
    EXPECT_NE(pdf.find(std::string("Form:") + key(lastId).GetString()), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("DORLAK İL SAĞLIK MÜDÜRLÜĞÜ"), std::string::npos);
    EXPECT_EQ(pdf.find(std::string("*") + key(lastId).GetString() + "*"), std::string::npos);

    // printed files stay out of the list with "Daha Önce Yazdıralanlar Gelmesin"
    CDoktorHastaListesi again;
    WithList(again, [&](CDoktorHastaListesi& d) {
        d.m_cmbSaglikOcagi.SetCurSel(IndexOf(d, IDC_DHL_SAGLIK_OCAGI, "Merkez Sağlık Ocağı"));
        TestHost::Press(d, IDC_DHL_GOSTER);
        EXPECT_EQ(d.m_List.GetItemCount(), 3);
        TestHost::Check(d, IDC_DHL_YAZDIRILANLAR_HARIC, true);
        TestHost::Press(d, IDC_DHL_GOSTER);
        EXPECT_EQ(d.m_List.GetItemCount(), 0);
        EXPECT_STREQ(Count(d), "0 Adet");
    });
    CPrinterDC::Kept().device.Empty();
}
}  // namespace
