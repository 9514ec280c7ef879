#pragma once
// The laboratory's sample screens on a site: tubes, laboratory tests with
// their tube and limits, sub-parameters, visits with requested lines and
// samples written as rows; either on the definitions' logged-in site
// (SamplesSite) or in the program started through its login (StartedProgram,
// a user of a health centre or of the directorate).
#include "lab/definitions/tests/LabSite.h"
#include "lab/samples/LabHastaOrn.h"
#include "lab/samples/LabOrnekTakip.h"
#include "lab/samples/LabOrnekleriTeslimAlma.h"
#include "shell/MainFrm.h"
#include "shell/UserGiris.h"
#include "shell/tests/ShellSite.h"
#include <sqlite3.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace samples_site {
using lab_site::Strings;
using mexor_test::TestHost;

// The tubes, the laboratory departments and the tests of every site here.
const int kSari = 1, kMor = 2;               // LAB_TUPLERI identities
const int kBiyokimya = 20, kHematoloji = 21;  // SERVIS
const int kLaboratuar = 9;                    // the default group "LABORATUAR"
const COleDateTime kNow(2026, 3, 9, 10, 0, 0);
const char kToday[] = "2026-03-09";
const char kUserPassword[] = "Lab'in 9";

// Statements and reads on the logged-in session of either site.
struct Rows {
    static void Run(const CString& sql) {
        CAdoCtrl q;
        ASSERT_TRUE(q.Execute(sql)) << sql.GetString() << ": " << q.GetLastErrorText().GetString();
    }
    static int Int(const CString& sql) {
        CAdoCtrl q;
        q.SetSQL(sql);
        if (!q.Refresh() || q.RowCount() < 1 || q.IsFieldNull(0)) return -1;
        int v = 0;
        q.GetValue(0, v);
        return v;
    }
    // The first column's texts, NULL as "<NULL>".
    static Strings Column(const CString& sql) {
        Strings out;
        CAdoCtrl q;
        q.SetSQL(sql);
        if (!q.Refresh()) return {"(failed)"};
        for (long r = 0; r < q.RowCount(); ++r, q.MoveNext()) {
            CString v;
            if (q.IsFieldNull(0)) v = "<NULL>";
            else q.GetValue(0, v);
            out.push_back(v);
        }
        return out;
    }
    static int LastId(const char* table, const char* column) {
        CString sql;
        sql.Format("SELECT MAX(%s) FROM %s", column, table);
        return Int(sql);
    }
    static CString Num(long long n) {
        CString s;
        s.Format("%lld", n);
        return s;
    }
    static CString Q(const char* text) { return text ? SqlText(text) : CString("NULL"); }

    // The reference rows: departments, tubes and tests (GLUKOZ and ÜRE of the
    // chemistry on the yellow tube, ALT of the haematology on it too, HEMOGRAM
    // on the purple tube with three live sub-parameters out of SIRA order).
    struct Tests {
        int glukoz = 0, ure = 0, alt = 0, hemogram = 0;
        int wbc = 0, rbc = 0, hgb = 0;  // ALT_GRUP_ID
    };
    static Tests AddReference() {
        Tests t;
        Run("INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (52, 'LAB')");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (20, 'BİYOKİMYA', 'L')");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (21, 'HEMATOLOJİ', 'L')");
        Run("INSERT INTO LAB_TUPLERI (ADI, ORNEK_TIPI, METERYAL, ETIKET, FORM_TIP) "
            "VALUES ('SARI KAPAK', 'SERUM', 'KAN', 'Biy', 0)");
        Run("INSERT INTO LAB_TUPLERI (ADI, ORNEK_TIPI, METERYAL, ETIKET, FORM_TIP) "
            "VALUES ('MOR KAPAK', 'TAM KAN', 'KAN', 'Hem', 2)");
        t.glukoz = AddLabTest("GLU", "GLUKOZ", kBiyokimya, kSari, "70", "110", "60", "100", "mg/dL");
        t.ure = AddLabTest("URE", "ÜRE", kBiyokimya, kSari, "10", "50", "15", "45", "mg/dL");
        t.alt = AddLabTest("ALT", "ALT", kHematoloji, kSari);
        t.hemogram = AddLabTest("HEM", "HEMOGRAM", kHematoloji, kMor);
        t.wbc = AddSubParameter(t.hemogram, kHematoloji, "WBC", 2);
        t.rbc = AddSubParameter(t.hemogram, kHematoloji, "RBC", 1);
        AddSubParameter(t.hemogram, kHematoloji, "PLT", 4, 1);  // cancelled
        t.hgb = AddSubParameter(t.hemogram, kHematoloji, "HGB", 3);
        // the same test in another department has sub-parameters of its own
        AddSubParameter(t.hemogram, kBiyokimya, "BAŞKA", 1);
        return t;
    }
    static int AddLabTest(const char* code, const char* name, int department, int tube, const char* eMin = nullptr,
                          const char* eMax = nullptr, const char* kMin = nullptr, const char* kMax = nullptr,
                          const char* unit = nullptr) {
        CString sql;
        sql.Format("INSERT INTO HIZMETLER (KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (%s, %s, 52, 10)",
                   SqlText(code).GetString(), SqlText(name).GetString());
        Run(sql);
        const int id = LastId("HIZMETLER", "KOD_ID");
        sql.Format("INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID, TUP_ID, E_MIN, E_MAX, K_MIN, K_MAX, BIRIM) "
                   "VALUES (%d, %d, %d, %s, %s, %s, %s, %s)",
                   department, id, tube, Q(eMin).GetString(), Q(eMax).GetString(), Q(kMin).GetString(),
                   Q(kMax).GetString(), Q(unit).GetString());
        Run(sql);
        return id;
    }
    static int AddSubParameter(int test, int department, const char* name, int order, int cancelled = 0) {
        CString sql;
        sql.Format("INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, SERVIS_ID, ADI, SIRA, IPTAL_FLG) "
                   "VALUES (%d, %d, %s, %d, %d)",
                   test, department, SqlText(name).GetString(), order, cancelled);
        Run(sql);
        return LastId("LAB_HASHIZ_ALTGRUP", "ALT_GRUP_ID");
    }
    static void AddPatient(int id, const char* adi, const char* soyadi, const char* sex, const char* unit = "012") {
        CString sql;
        sql.Format("INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, BABA_ADI, TC_NO, SICIL_NO, CINSIYET, "
                   "DOGUM_TARIHI, ADRES, TEL, YAKINLIK_KODU) VALUES (%d, %s, %s, %s, 'MEHMET', '12345678901', '445566', "
                   "%s, '1980-05-17 00:00:00', 'Çarşı Sk. 5', '0555', 'K')",
                   id, SqlText(unit).GetString(), SqlText(adi).GetString(), SqlText(soyadi).GetString(),
                   SqlText(sex).GetString());
        Run(sql);
    }
    // A visit of the patient at the time; its FORM_ID.
    static int AddVisit(int patient, const char* unit, const char* when, int institution = 0) {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, KURUM_ID, ACIK_KAPALI, FORM_TIP) "
                   "VALUES (%s, %d, %s, %d, 'A', 'P')",
                   SqlText(unit).GetString(), patient, SqlText(when).GetString(), institution);
        Run(sql);
        return LastId("HASTA_FORM", "FORM_ID");
    }
    // A requested line of the visit; its ITEM_ID.
    static int AddRequest(int form, const char* unit, int test, int department, const char* when,
                          int requester = 0, const char* iptal = "H", int given = 0) {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, "
                   "HIZMET_VERILDI, ISTEYEN_DOKTOR_ID, UYGULAYAN_DOKTOR_ID, IPTAL_FLG) "
                   "VALUES (%s, %d, %s, %d, %d, 1, %d, %d, 0, %s)",
                   SqlText(unit).GetString(), form, SqlText(when).GetString(), test, department, given, requester,
                   SqlText(iptal).GetString());
        Run(sql);
        return LastId("HASTA_FORM_ITEM", "ITEM_ID");
    }
    struct Sample {
        int patient;
        int form;
        int tube;
        const char* unit = "012";
        const char* taken = nullptr;
        const char* handedOver = nullptr;
        const char* approved = nullptr;
        int services = 1;
        int resulted = 0;
        int number = 0;   // ID, 0 for none
        int barcode = 0;  // BARKOD_NO and its LAB_ORNEKLERI_BARKOD row, 0 for none
        int department = kBiyokimya;
        int device = 0;
        int requester = 0;
    };
    // A sample as the screens write it; its ORNEK_ID.
    static int AddSample(const Sample& s) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI (BIRIM_KOD, ID, HASTA_ID, FORM_ID, TUP_ID, LABORATUAR_ID, "
                   "ISTEYEN_DOKTOR_ID, ALINDI_TARIH, TESLIM_TARIH, ONAY_TARIH, HIZMET_SAYISI, SONUCLANAN_SAYISI, "
                   "BARKOD_NO, CIHAZ_ID) VALUES (%s, %s, %d, %d, %d, %d, %s, %s, %s, %s, %d, %d, %s, %s)",
                   SqlText(s.unit).GetString(), s.number ? Num(s.number).GetString() : "NULL", s.patient, s.form,
                   s.tube, s.department, s.requester ? Num(s.requester).GetString() : "NULL", Q(s.taken).GetString(),
                   Q(s.handedOver).GetString(), Q(s.approved).GetString(), s.services, s.resulted,
                   s.barcode ? Num(s.barcode).GetString() : "NULL", s.device ? Num(s.device).GetString() : "NULL");
        Run(sql);
        const int id = LastId("LAB_ORNEKLERI", "ORNEK_ID");
        if (s.barcode) {
            sql.Format("INSERT INTO LAB_ORNEKLERI_BARKOD (BARKOD_NO, ORNEK_ID, BIRIM_KOD) VALUES (%d, %d, %s)",
                       s.barcode, id, SqlText(s.unit).GetString());
            Run(sql);
        }
        return id;
    }
    // An item of the sample for a line of its visit.
    static void AddItem(int ornekId, const char* unit, int test, int itemId) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ITEM_ID) VALUES (%d, %s, %d, %d)",
                   ornekId, SqlText(unit).GetString(), test, itemId);
        Run(sql);
    }

    // Behind the program's back on a database file: triggers and reads in the
    // embedded engine's own terms (the row order of a table without identity).
    static sqlite3* OpenRaw(const char* database) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(mexor_ado::EmbeddedDatabasePath(database), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            return nullptr;
        sqlite3_busy_timeout(db, 5000);
        sqlite3_create_collation(db, "TURKISH_CI_AS", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     const int c = memcmp(a, b, std::min(n1, n2));
                                     return c ? c : n1 - n2;
                                 });
        return db;
    }
    static void RawOn(const char* database, const std::string& sql) {
        sqlite3* db = OpenRaw(database);
        ASSERT_NE(db, nullptr);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string said = error ? error : "";
        sqlite3_free(error);
        sqlite3_close_v2(db);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << said;
    }
    static std::vector<std::string> RawColumn(const char* database, const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = OpenRaw(database);
        if (!db) return {"(no database)"};
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                out.push_back(t ? reinterpret_cast<const char*>(t) : "<NULL>");
            }
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        return out;
    }

    // Where a test leaves a screen's picture: the program folder.
    static std::string Png(const char* name) {
        return std::string(mexor_paths::ProgramFolder().GetString()) + "/" + name;
    }
    // The application's tables of the last site are read afresh.
    static void ForgetRunTables() { TheMexorApp().m_LabAltGrupTable.m_bLoaded = FALSE; }
};

// The tube list's rows as "tube name|colour".
inline Strings Tubes(CLabHastaOrn& d) {
    Strings out;
    for (int r = 0; r < d.m_lstTup.GetItemCount(); ++r) {
        CString name;
        int colour = -1;
        d.m_lstTup.GetItemValue(r, CString("ADI"), name);
        d.m_lstTup.GetItemValue(r, CString("RENK"), colour);
        CString row;
        row.Format("%s|%d", name.GetString(), colour);
        out.push_back(row);
    }
    return out;
}
// Rows selected as the user selects them: only these.
inline void SelectOnly(CListCtrl& list, std::vector<int> rows) {
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    TestHost::Pump();
}
inline std::vector<int> SelectedRows(CListCtrl& list) {
    std::vector<int> out;
    for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list.GetNextItem(r, LVNI_SELECTED)) out.push_back(r);
    return out;
}

// The definitions' site, logged in as ADMIN of unit 012 with the session set
// as the login sets it.
class SamplesSite : public lab_site::LabSite, public Rows {
protected:
    void SetUp() override {
        AdmissionSite::SetUp();
        if (HasFatalFailure()) return;
        for (INT_PTR i = 0; i < g_SqlLists.GetSize(); ++i) delete g_SqlLists[i];
        g_SqlLists.RemoveAll();
        ForgetRunTables();
        mexor_clock::SetClock(kNow);
        Session().GRUP_ID = kLaboratuar;
        // each test writes its own patients
        Run("DELETE FROM HASTA");
        tests = AddReference();
        if (HasFatalFailure()) return;
        Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('034', 'YENİMAHALLE SAĞLIK OCAĞI')");
    }
    void TearDown() override {
        ForgetRunTables();
        LabSite::TearDown();
    }
    using Rows::AddPatient;
    using Rows::Png;
    using Rows::Int;
    using Rows::LastId;
    using Rows::Run;
    static void Raw(const std::string& sql) { RawOn("FORMDB", sql); }
    // The session of a health centre's user or of the directorate's.
    static void As(const char* unit, int group = kLaboratuar) {
        Session().BIRIM_KOD = unit;
        Session().GRUP_ID = group;
    }

    Tests tests;
};

// The program started on a site of the directorate's database, its login
// typed by a laboratory user of unit 012 (LAB012) or of the directorate
// (LAB000); both in the default group "LABORATUAR", whose tube rights are
// the yellow tube.
class StartedProgram : public ::testing::Test, public Rows {
protected:
    void SetUp() override {
        mexor_clock::SetClock(kNow);
        ASSERT_TRUE(site.Make("000"));
        ForgetRunTables();
        for (INT_PTR i = 0; i < g_SqlLists.GetSize(); ++i) delete g_SqlLists[i];
        g_SqlLists.RemoveAll();
        for (const char* user : {"LAB012", "LAB000"}) {
            CString sql;
            sql.Format("INSERT INTO GRUP_BIRIM_USER (USERNAME, PASSWORD, BIRIM_KOD, GRUP_ID) VALUES (%s, %s, %s, %d)",
                       SqlText(user).GetString(), SqlText(shell_site::CheapHash(kUserPassword)).GetString(),
                       SqlText(user + 3).GetString(), kLaboratuar);
            ASSERT_TRUE(shell_site::Site::Run(sql.GetString()));
        }
        for (const char* sql : {"INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'MERKEZ SAĞLIK OCAĞI')",
                                "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('034', 'YENİMAHALLE SAĞLIK OCAĞI')",
                                "INSERT INTO GRUP_LAB_YETKI2 (GRUP_ID, TUP_ID, BIRIM_KOD) VALUES (9, 1, '012')"})
            ASSERT_TRUE(shell_site::Site::Run(sql));
        ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", shell_site::kOperatorPassword, "MERKEZ"));
        tests = AddReference();
    }
    void TearDown() override {
        if (CWnd* main = TheMexorApp().m_pMainWnd) {
            main->PostMessage(WM_CLOSE);
            TheMexorApp().Run();
        }
        ForgetRunTables();
        mexor_clock::ResetClock();
    }
    // The program started by the user's login.
    ::testing::AssertionResult Start(const char* user) {
        host.OnModal(IDD_USERGIRIS, [user](CDialog& d) {
            TestHost::SetText(d, IDC_USERNAME, user);
            TestHost::SetText(d, IDC_PASSWORD, kUserPassword);
            TestHost::Press(d, IDOK);
        });
        if (!TheMexorApp().InitInstance()) return ::testing::AssertionFailure() << "the program did not start";
        frame = dynamic_cast<CMainFrame*>(TheMexorApp().m_pMainWnd);
        if (!frame) return ::testing::AssertionFailure() << "no main window";
        TestHost::Pump();
        return ::testing::AssertionSuccess();
    }
    // Another user logs in over the running program.
    bool LogsIn(const char* user) {
        host.OnModal(IDD_USERGIRIS, [user](CDialog& d) {
            TestHost::SetText(d, IDC_USERNAME, user);
            TestHost::SetText(d, IDC_PASSWORD, kUserPassword);
            TestHost::Press(d, IDOK);
        });
        CUserGiris login;
        return login.DoModal() == IDOK;
    }
    // "Hastadan Örnek Alma" chosen from the menu; the user's acts on the
    // screen, which closes after them.
    bool TakeSamplesFromTheMenu(std::function<void(CLabHastaOrn&)> act) {
        bool shown = false;
        host.OnModal<CLabHastaOrn>([&](CLabHastaOrn& d) {
            shown = true;
            act(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDC_LHO_KAPAT);
        });
        if (!TestHost::ChooseFromMenuBar(*frame, "Laboratuar", "Hastadan Örnek Alma")) return false;
        TestHost::Pump();
        return shown;
    }
    static void Raw(const std::string& sql) { RawOn("SHELLDB", sql); }

    shell_site::Site site;
    TestHost host;
    CMainFrame* frame = nullptr;
    Tests tests;
};
}  // namespace samples_site
