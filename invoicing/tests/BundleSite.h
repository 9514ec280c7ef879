#pragma once
// A site for the bundle screens: two units, institutions under an upper one
// and of other main institutions (one that the site's rules map, one of main
// institution 0, one of the dental contract filter's main institution),
// contracts, services with their departments (a dental examination, the
// service a doctor's bundle leaves out), the doctor whom the site's rules
// move, patients, an issuing office and users with awkward names; the
// server's clock fixed. The host program's frame takes MexorDLL's templates
// (through the binder), so the bundle views open as the main program opens
// them; the tests drive them through their controls.
#include "InvoicingSite.h"
#include "data/InstallSettings.h"
#include "data/MyDocManager.h"
#include "invoicing/resource.h"
#include "platform/afx/DocView.h"
#include "platform/base/DateTime.h"
#include <functional>
#include <set>

namespace bundle_site {
using mexor_test::TestHost;

enum Ids {
    kUst = 10,        // "SGK İl Müdürlüğü", main institution 1
    kSube = 11,       // under 10, its own maximum 2
    kBelediye = 20,   // main institution 3, mapped to 29737
    kKurumsuz = 30,   // main institution 0
    kBaskanlik = 40,  // main institution 11 (the dental contract filter's)
    kMuayene = 1, kHemogram = 2, kDisMuayene = 3, kSevk = 4, kHaric = 32851,
    kPoliklinik = 14, kLaboratuar = 15,
    kTasinan = 274000, kDoktor = 71,
    kAli = 501, kAyse = 502,
};
// The positions of MexorDLL's templates in the host.
enum { kBalyaTemplate = 1, kDoktorBalyaTemplate = 2 };

// The invoicing fixtures' own tools (the database file behind the
// program's back, one value of a statement), without their rows.
struct Tools : invoicing_site::InvoicingSite {
    using InvoicingSite::AllTables;
    using InvoicingSite::Changes;
    using InvoicingSite::Int;
    using InvoicingSite::LastId;
    using InvoicingSite::Raw;
};

// The bundle settings as the site leaves them: every one absent.
inline void ForgetBundleSettings() {
    for (const char* name : {"BALYA_MAX_FORM", "BALYA_SOZLESME_ID", "BALYA_ESLEME_ANA_KURUM_ID", "BALYA_ESLEME_KURUM_ID",
                             "BALYA_TASIMA_DOKTOR_ID", "BALYA_TASIMA_BIRIM_KOD", "BALYA_SOZLESME_FILTRESI",
                             "DOKTOR_BALYA_HARIC_HIZMET_ID"})
        CInstallSettings::Set(name, nullptr);
}

class BundleSite : public MexorSite {
protected:
    void SetUp() override {
        mexor_clock::SetClock(COleDateTime(2026, 3, 10, 10, 0, 0));
        MexorSite::SetUp();
        if (HasFatalFailure()) return;
        m_session.MUAYENE_KODID = kMuayene;
        m_session.DIS_KODID = kDisMuayene;
        m_session.SEVK_KODID = kSevk;
        ForgetBundleSettings();
        Run({"INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('001', 'Merkez ASM')",
             "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('042', 'Kuzey ASM')",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, MAX_FORM) VALUES (0, 'Ana Kurumsuz', 0)",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, MAX_FORM) VALUES (1, 'SGK', 0)",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, MAX_FORM) VALUES (3, 'Belediyeler', 0)",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, MAX_FORM) VALUES (11, 'SGK Başkanlığı', 0)",
             "SET IDENTITY_INSERT ANLASMALI_KURUM ON "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, MAX_FORM) VALUES (10, 1, 'SGK İl Müdürlüğü', 0) "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, UST_KURUM_ID, MAX_FORM) "
             "VALUES (11, 1, 'SGK Merkez Şube', 10, 2) "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, MAX_FORM) "
             "VALUES (20, 3, 'O''Neil %50 [Belediye]', 5) "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI) VALUES (30, 0, 'Kurumsuz Ana') "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI) VALUES (40, 11, 'SGK Başkanlığı İl') "
             "SET IDENTITY_INSERT ANLASMALI_KURUM OFF",
             "SET IDENTITY_INSERT SOZLESME ON "
             "INSERT INTO SOZLESME (SOZLESME_ID, ANA_KURUM_ID, SOZLESME_ADI) VALUES (1, 1, 'Çalışan') "
             "INSERT INTO SOZLESME (SOZLESME_ID, ANA_KURUM_ID, SOZLESME_ADI) VALUES (2, 1, 'Emekli') "
             "SET IDENTITY_INSERT SOZLESME OFF",
             "INSERT INTO DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID, ADI) VALUES (11, 0, 'SGK BAŞKANLIĞI DİŞ')",
             "INSERT INTO DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID, ADI) VALUES (11, 0, 'BİLİNMEYEN SÖZLEŞME')",
             "INSERT INTO DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID, ADI, IPTAL) VALUES (11, 0, 'İPTAL EDİLMİŞ', 'E')",
             "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (14, 'Poliklinik', 'A')",
             "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (15, 'Laboratuar', 'B')",
             "INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (1, 'Muayene')",
             "INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (2, 'Tahlil')",
             "SET IDENTITY_INSERT HIZMETLER ON "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (1, '520030', 'Muayene', 1, 10) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (2, '901620', 'Hemogram', 2, 20) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (3, '520040', 'Diş Muayenesi', 1, 15) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (4, '520050', 'Sevk', 1, 0) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (32851, '999100', 'Hariç', 1, 5) "
             "SET IDENTITY_INSERT HIZMETLER OFF",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, 1)",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (15, 2)",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, 3)",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, 4)",
             "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (14, 32851)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 1, 8)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 2, 16.5)",
             "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, GOREV_DISINDA) VALUES (274000, 'Taşınan', 'Hekim', 'H')",
             "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, GOREV_DISINDA) VALUES (71, 'Veli', 'Yılmaz', 'H')",
             "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, GOREV_DISINDA) VALUES (72, 'Görev', 'Dışı', 'E')",
             "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI) VALUES (501, 'Ali', 'Kaya')",
             "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI) VALUES (502, 'Ayşe', 'Demir')",
             "INSERT INTO GRUP_BIRIM_USER (USERNAME, BIRIM_KOD) VALUES ('O''Neil[%_', '001')",
             "INSERT INTO GRUP_BIRIM_USER (USERNAME, BIRIM_KOD) VALUES ('AYSE', '001')",
             "INSERT INTO MUDURLUK (ADI) VALUES ('Döner Sermaye Müdürlüğü')"});
        // the host's main window with MexorDLL's templates
        app.m_pDocManager = new CMyDocManager;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(1));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        CFnkDll::AddDocTemplate(&app);
    }
    void TearDown() override {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        TestHost::Pump();
        ForgetBundleSettings();
        MexorSite::TearDown();
        mexor_clock::ResetClock();
    }

    // A new view of the template as the main program opens it.
    CView* Open(int position) {
        auto* manager = static_cast<CMyDocManager*>(app.m_pDocManager);
        if (!manager->OpenNewDocument(position)) return nullptr;
        TestHost::Pump();
        CMDIChildWnd* child = main->MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    }
    static void Close(CView* view) {
        if (view && view->GetDocument()) view->GetDocument()->OnCloseDocument();
        TestHost::Pump();
    }

    // A patient file of the unit, dated; its id.
    static int File(const char* unit, int hasta, int kurum, int sozlesme = 1, int doktor = 0,
                    const char* tarih = "2026-03-09 09:00:00") {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, KURUM_ID, SOZLESME_ID, DOKTOR_ID, TARIH, BALYA_ID, "
                   "PROVIZYON_NO) VALUES ('%s', %d, %d, %d, %d, '%s', 0, 'PR-%d')",
                   unit, hasta, kurum, sozlesme, doktor, tarih, hasta);
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
        return Tools::LastId("HASTA_FORM", "FORM_ID");
    }
    // A service line of the file: live ('H') or cancelled ('E'), given or not.
    static int Line(int form, const char* unit, int hizmet, int miktar = 1, const char* kurumTutar = "10",
                    const char* iptal = "H", int verildi = 1, int servis = kPoliklinik,
                    const char* onay = "NULL") {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, HIZMET_VERILDI, "
                   "TUTAR, KURUM_TUTAR, HASTA_TUTAR, IPTAL_FLG, ONAY_TARIH, ISTEYEN_DOKTOR_ID, UYGULAYAN_DOKTOR_ID) "
                   "VALUES ('%s', %d, '2026-03-09 09:30:00', %d, %d, %d, %d, %s, %s, 0, '%s', %s, 71, 0)",
                   unit, form, hizmet, servis, miktar, verildi, kurumTutar, kurumTutar, iptal, onay);
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
        return Tools::LastId("HASTA_FORM_ITEM", "ITEM_ID");
    }
    // A file with one live line.
    static int LinedFile(const char* unit, int kurum, int sozlesme = 1, int doktor = 0, int hizmet = kMuayene) {
        const int form = File(unit, kAli, kurum, sozlesme, doktor);
        Line(form, unit, hizmet);
        return form;
    }
    static int Int(const CString& sql) { return Tools::Int(sql); }

    // --- the view through its controls

    static CListCtrl& List(CWnd& view) { return *static_cast<CListCtrl*>(view.GetDlgItem(IDC_BLY_LISTE)); }
    static CString Cell(CWnd& view, int row, int column) { return List(view).GetItemText(row, column); }
    static CString Text(CWnd& view, int id) {
        CString t;
        view.GetDlgItemText(id, t);
        return t;
    }
    // The FORM_IDs of the rows, in order (column 4 of both lists).
    static std::vector<int> Forms(CWnd& view) {
        std::vector<int> out;
        for (int r = 0; r < List(view).GetItemCount(); ++r) out.push_back(atoi(Cell(view, r, 4)));
        return out;
    }
    static int RowOf(CWnd& view, int form) {
        const std::vector<int> forms = Forms(view);
        for (size_t r = 0; r < forms.size(); ++r)
            if (forms[r] == form) return (int)r;
        return -1;
    }
    // Exactly these files' rows selected, as the user's clicks leave them.
    static void Select(CWnd& view, std::initializer_list<int> forms) {
        List(view).SetItemState(-1, 0, LVIS_SELECTED);
        for (int form : forms) {
            const int row = RowOf(view, form);
            EXPECT_GE(row, 0) << "file " << form << " is not listed";
            if (row >= 0) List(view).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    static std::vector<int> SelectedForms(CWnd& view) {
        std::vector<int> out;
        for (POSITION p = List(view).GetFirstSelectedItemPosition(); p;)
            out.push_back(atoi(Cell(view, List(view).GetNextSelectedItem(p), 4)));
        return out;
    }
    // "Göster" with every filter as the screen opens, then the change.
    static void Show(CWnd& view) { TestHost::Press(view, IDC_BLY_GOSTER); }
    static void ChooseText(CWnd& view, int id, const char* text) {
        auto* combo = static_cast<CComboBox*>(view.GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        const int at = combo->FindStringExact(-1, text);
        ASSERT_GE(at, 0) << text;
        TestHost::Choose(view, id, at);
    }
    // Scans the number into "Form No:" and runs "Kontrol Et".
    static void Scan(CWnd& view, const char* number) {
        TestHost::SetText(view, IDC_BLY_FORM_NO, number);
        TestHost::Press(view, IDC_BLY_KONTROL_ET);
    }
    static CString Key(int form, const char* unit) {
        CString k;
        k.Format("%d%s", form, unit);
        return k;
    }
    // The bundles and the files, as stored.
    static std::vector<CString> Bundles(const char* where = "1 = 1") {
        return mexor_site::Stored(CString("SELECT BALYA_ID, KURUM_ID, SOZLESME_ID, PERSONEL_ID, MAX_FORM, FORM_SAY, "
                                          "USERNAME FROM BALYA WHERE ") + where + " ORDER BY BALYA_ID",
                                  {"BALYA_ID", "KURUM_ID", "SOZLESME_ID", "PERSONEL_ID", "MAX_FORM", "FORM_SAY",
                                   "USERNAME"});
    }
    static int BundleOf(int form) { return Int("SELECT BALYA_ID FROM HASTA_FORM WHERE FORM_ID = " + SqlInt(form)); }
    // Every bundle's count is the number of its files.
    static void ExpectCountsHold() {
        EXPECT_EQ(Int("SELECT COUNT(*) FROM BALYA B WHERE B.FORM_SAY <> "
                      "(SELECT COUNT(*) FROM HASTA_FORM F WHERE F.BALYA_ID = B.BALYA_ID)"),
                  0);
    }

    CWinApp app{"invoicing_tests"};
    CMDIFrameWnd* main = nullptr;
    TestHost host;
};
}  // namespace bundle_site
