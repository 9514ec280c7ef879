#pragma once
// A site with what invoices are made of: institutions under one upper
// institution and an unrelated one, main institutions with price lists (one
// of them the doctors'), services with list prices (one free, two billed to
// doctors, "902290" among them), patients, a doctor, patient files with
// service lines (cancelled, unapproved, of an unknown department, with the
// patient's share) and bundles (of institutions, of the doctor, one already
// invoiced). MexorDLL is loaded through the binder (MexorSite).
#include "registration/tests/MexorSite.h"
#include "data/FaturaKesBilgi.h"
#include "data/SqlLiteral.h"
#include "platform/ado/Ado.h"
#include <sqlite3.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace invoicing_site {
enum Ids {
    kUstKurum = 10,      // "SGK İl Müdürlüğü", main institution 1
    kSubeMerkez = 11,    // under 10, main institution 1
    kSubeBati = 12,      // under 10, main institution 3
    kBelediye = 20,      // unrelated, main institution 3
    kMuayene = 1,        // 10,00; main institution 1's list: 12,00 and 11,00; 3's: 3,3333
    kHemogram = 2,       // 20,00; main institution 1: 18,25
    kEnjeksiyon = 3,     // 0,50
    kUcretsiz = 4,       // 0,00
    kDoktorHizmeti = 5,  // 30,00, billed to doctors; the doctors' list (2): 25,00
    kOzel = 6,           // "902290", 5,00, billed to doctors; the doctors' list: 4,00
    kDoktor = 71,
    kBalya = 45,         // institution 11, contract 101: files A and B
    kDoktorBalya = 46,   // the doctor's: file D
    kFaturaliBalya = 47, // invoiced (900): file E
    kYuzlukBalya = 48,   // institution 20: file F, 5 hemograms = 100,00
    kPoliklinik = 14,
    kLaboratuar = 15,
};

class InvoicingSite : public MexorSite {
protected:
    void SetUp() override {
        MexorSite::SetUp();
        if (HasFatalFailure()) return;
        Run({"INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'Merkez Sağlık Ocağı')",
             "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('013', 'Çamlık Sağlık Ocağı')",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (1, 'SGK')",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (2, 'Hekim Fiyatları')",
             "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (3, 'Belediyeler')",
             "SET IDENTITY_INSERT ANLASMALI_KURUM ON "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, ADRES, VERGI_DAIRESI, VERGI_NO) "
             "VALUES (10, 1, 'SGK İl Müdürlüğü', 'Atatürk Cad. No:1', 'Kavaklıdere', '1234567890') "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, UST_KURUM_ID) "
             "VALUES (11, 1, 'SGK Merkez Şube', 10) "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, UST_KURUM_ID) "
             "VALUES (12, 3, 'SGK Batı Şube', 10) "
             "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_ADI, ADRES, VERGI_DAIRESI, VERGI_NO) "
             "VALUES (20, 3, 'O''Neil %50 [Belediye]', 'Çarşı _ Mah.', 'Ulus', '99') "
             "SET IDENTITY_INSERT ANLASMALI_KURUM OFF",
             "INSERT INTO DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID, ADI) VALUES (1, 101, 'SGK Döner Sermaye')",
             "INSERT INTO DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID, ADI) VALUES (1, 102, 'Başka Sözleşme')",
             "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (14, 'Poliklinik')",
             "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI) VALUES (15, 'Laboratuar')",
             "SET IDENTITY_INSERT HIZMETLER ON "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI, DOKTORA_FATURA_EDILSIN) "
             "VALUES (1, '520030', 'Muayene', 10, 0) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI) VALUES (2, '901620', 'Hemogram', 20) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI) VALUES (3, '530010', 'Enjeksiyon', 0.5) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI) VALUES (4, '999999', 'Ücretsiz Hizmet', 0) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI, DOKTORA_FATURA_EDILSIN) "
             "VALUES (5, '700100', 'Hekim Hizmeti', 30, 1) "
             "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI, DOKTORA_FATURA_EDILSIN) "
             "VALUES (6, '902290', 'Özel Hizmet', 5, 1) "
             "SET IDENTITY_INSERT HIZMETLER OFF",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (1, 1, 12)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (1, 1, 11)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (1, 2, 18.25)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 5, 25)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (2, 6, 4)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (3, 5, 7)",
             "INSERT INTO FIYAT_LISTESI (KURUM_ID, HIZMET_ID, KURUM_TUTAR) VALUES (3, 1, 3.3333)",
             "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, DIPLOMA_NO, BIRIM_KOD) "
             "VALUES (71, 'Veli', 'Yılmaz', '4711', '012')",
             "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, ADRES, TC_NO, SICIL_NO) "
             "VALUES (501, 'Ali', 'Kaya', 'Çankaya', '11111111111', 'S-1')",
             "INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, ADRES) VALUES (502, 'Ayşe', 'Demir', 'Keçiören')",
             "INSERT INTO MUDURLUK (ADI, TAHAKKUK_MEMURU, TAHAKKUK_MEMURU_UNVANI, VERGINO, HESAPNO) "
             "VALUES ('Döner Sermaye Müdürlüğü', 'Şükrü Öztürk', 'Tahakkuk Memuru', 'VN-778', 'TR12 0001')",
             "INSERT INTO FATURA_KDV_TEVKIFATI (ADI, ORAN) VALUES ('5/10', 0.5)",
             "SET IDENTITY_INSERT BALYA ON "
             "INSERT INTO BALYA (BALYA_ID, KURUM_ID, SOZLESME_ID, FATURA_ID) VALUES (45, 11, 101, NULL) "
             "INSERT INTO BALYA (BALYA_ID, KURUM_ID, SOZLESME_ID, PERSONEL_ID, FATURA_ID) VALUES (46, 0, 0, 71, 0) "
             "INSERT INTO BALYA (BALYA_ID, KURUM_ID, SOZLESME_ID, FATURA_ID) VALUES (47, 11, 101, 900) "
             "INSERT INTO BALYA (BALYA_ID, KURUM_ID, SOZLESME_ID, FATURA_ID) VALUES (48, 20, 0, 0) "
             "SET IDENTITY_INSERT BALYA OFF"});
        // A (012, institution 11) and B (013, institution 12) in bundle 45
        A = File("012", 501, kSubeMerkez, kBalya);
        Line(A, "012", kMuayene, 1);
        Line(A, "012", kHemogram, 2);
        Line(A, "012", kEnjeksiyon, 1, "E");                        // cancelled
        Line(A, "012", kUcretsiz, 1);                               // no list price
        Line(A, "012", kDoktorHizmeti, 1, "H", true);               // approved
        Line(A, "012", kDoktorHizmeti, 1, "H", false);              // not yet approved
        Line(A, "012", kOzel, 1, "H", true);
        Line(A, "012", kMuayene, 1, "H", false, 99);                // unknown department
        B = File("013", 501, kSubeBati, kBalya);
        Line(B, "013", kMuayene, 3);  // 3 x 3,3333 is 10,00 to the kuruş
        // C: the unrelated institution's, with the patient's shares
        C = File("012", 502, kBelediye, 0);
        Share(Line(C, "012", kMuayene, 1), "3", "0.5");             // 2,50
        Share(Line(C, "012", kHemogram, 1), "2", nullptr);          // 2,00
        Share(Line(C, "012", kEnjeksiyon, 1), "1", "1");            // nothing left
        Share(Line(C, "012", kMuayene, 1), "4", nullptr, 5);        // invoiced to the patient
        Share(Line(C, "012", kMuayene, 1, "E"), "6", nullptr);      // cancelled
        // D: the doctor's bundle
        D = File("012", 501, kSubeMerkez, kDoktorBalya);
        Line(D, "012", kDoktorHizmeti, 2, "H", true);
        Line(D, "012", kDoktorHizmeti, 1, "H", false);
        Line(D, "012", kOzel, 1, "H", true);
        Line(D, "012", kMuayene, 1, "H", true);
        // E: in the invoiced bundle; F: in the bundle of 100,00
        E = File("012", 501, kSubeMerkez, kFaturaliBalya);
        Line(E, "012", kMuayene, 1);
        F = File("012", 502, kBelediye, kYuzlukBalya);
        Line(F, "012", kHemogram, 5);
    }

    // A file of the patient and institution, in the bundle (0: none).
    int File(const char* unit, int hasta, int kurum, int balya) {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, KURUM_ID, SOZLESME_ID, TARIH, BALYA_ID, BALYA_TARIH, "
                   "PROVIZYON_NO) VALUES ('%s', %d, %d, 101, '2026-03-02 09:00:00', %d, '2026-03-05 10:00:00', 'P-%d')",
                   unit, hasta, kurum, balya, hasta);
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
        return LastId("HASTA_FORM", "FORM_ID");
    }
    // A service line; approved: the line's approval is set.
    int Line(int form, const char* unit, int hizmet, int miktar, const char* iptal = "H", bool approved = false,
             int servis = kPoliklinik) {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM_ITEM (BIRIM_KOD, FORM_ID, TARIH, HIZMET_ID, SERVIS_ID, MIKTAR, "
                   "UYGULAYAN_DOKTOR_ID, ISTEYEN_DOKTOR_ID, IPTAL_FLG, ONAY_TARIH) VALUES ('%s', %d, "
                   "'2026-03-02 09:30:00', %d, %d, %d, 71, 72, '%s', %s)",
                   unit, form, hizmet, servis, miktar, iptal, approved ? "'2026-03-02 12:00:00'" : "NULL");
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
        return LastId("HASTA_FORM_ITEM", "ITEM_ID");
    }
    static void Share(int item, const char* tutar, const char* indirim, int faturaId = 0) {
        CString sql;
        sql.Format("UPDATE HASTA_FORM_ITEM SET HASTA_TUTAR = %s, HASTA_INDIRIM = %s, HASTA_FATURA_ID = %d "
                   "WHERE ITEM_ID = %d",
                   tutar, indirim ? indirim : "NULL", faturaId, item);
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
    }
    static int LastId(const char* table, const char* column) {
        return Int(CString("SELECT MAX(") + column + ") FROM " + table);
    }
    static int Int(const CString& sql) {
        CAdoCtrl q;
        q.SetSQL(sql);
        int v = 0;
        if (q.Refresh() && q.RowCount() > 0) q.GetValue(0, v);
        return v;
    }
    static CString Key(int form, const char* unit) {
        CString k;
        k.Format("%d%s", form, unit);
        return k;
    }
    // Behind the program's back: statements the engine's dialect does not
    // carry (triggers), on the site's database file.
    static void Raw(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(mexor_ado::EmbeddedDatabasePath("FORMDB"), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_create_collation(db, "TURKISH_CI_AS", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     const int c = memcmp(a, b, std::min(n1, n2));
                                     return c ? c : n1 - n2;
                                 });
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string said = error ? error : "";
        sqlite3_free(error);
        sqlite3_close_v2(db);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << said;
    }
    // Every table's rows but the failed-statement log's, as text, on the
    // site's file.
    static std::string AllTables() {
        sqlite3* db = nullptr;
        std::string all;
        if (sqlite3_open_v2(mexor_ado::EmbeddedDatabasePath("FORMDB"), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return "(no database)";
        sqlite3_stmt* tables = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'SQL_HATA_LOGLARI' "
                           "ORDER BY name",
                           -1, &tables, nullptr);
        while (tables && sqlite3_step(tables) == SQLITE_ROW) {
            const std::string name = (const char*)sqlite3_column_text(tables, 0);
            all += "[" + name + "]\n";
            sqlite3_stmt* rows = nullptr;
            // the failed statements' log counts its rows there
            const std::string where = name == "sqlite_sequence" ? " WHERE name <> 'SQL_HATA_LOGLARI'" : "";
            sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\"" + where + " ORDER BY rowid").c_str(), -1, &rows,
                               nullptr);
            if (!rows) sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\"").c_str(), -1, &rows, nullptr);
            while (rows && sqlite3_step(rows) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    const unsigned char* t = sqlite3_column_text(rows, c);
                    all += t ? (const char*)t : "<NULL>";
                    all += "|";
                }
                all += "\n";
            }
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
        sqlite3_close_v2(db);
        return all;
    }

    // The lines of one text that the other lacks, each marked; empty when
    // both hold the same lines in the same order.
    static std::string Changes(const std::string& before, const std::string& after) {
        if (before == after) return std::string();
        auto lines = [](const std::string& t) {
            std::vector<std::string> out;
            size_t at = 0;
            for (size_t nl; (nl = t.find('\n', at)) != std::string::npos; at = nl + 1) out.push_back(t.substr(at, nl - at));
            return out;
        };
        const std::vector<std::string> a = lines(before), b = lines(after);
        std::string out;
        for (const std::string& l : a)
            if (std::find(b.begin(), b.end(), l) == b.end()) out += "- " + l + "\n";
        for (const std::string& l : b)
            if (std::find(a.begin(), a.end(), l) == a.end()) out += "+ " + l + "\n";
        return out.empty() ? "(the same lines in another order)" : out;
    }

    int A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
};
}  // namespace invoicing_site
