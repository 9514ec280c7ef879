// The invoice queries: a directorate's live invoices of the period grouped by
// main institution, service and unit price, and the laboratory's invoices to
// doctors with their ELISA share.
#include "AdmissionSite.h"
#include "admission/FaturaLabSorgulama.h"
#include "admission/FaturaSorgulama.h"
#include <set>
#include <string>
#include <vector>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
const COleDateTime kFaturaNow(2026, 3, 9, 11, 0, 0);

std::string FaturaRow(CListCtrl& list, int row) {
    std::string r;
    for (int col = 0; col < list.GetColumnCount(); ++col)
        r += (col ? "|" : "") + std::string(list.GetItemText(row, col).GetString());
    return r;
}
// The rows but the last (the totals), in any order: the query gives none.
std::multiset<std::string> FaturaRows(CListCtrl& list) {
    std::multiset<std::string> rows;
    for (int row = 0; row + 1 < list.GetItemCount(); ++row) rows.insert(FaturaRow(list, row));
    return rows;
}
std::vector<std::string> FaturaComboTexts(CComboBox& combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString t;
        combo.GetLBText(i, t);
        texts.push_back(t.GetString());
    }
    return texts;
}

class InvoiceQuery : public AdmissionSite {
protected:
    void SetUp() override {
        AdmissionSite::SetUp();
        mexor_clock::SetClock(kFaturaNow);
        if (Count("PARAMETRELER") < 1) Run("INSERT INTO PARAMETRELER (BIRIM_KOD) VALUES ('012')");
        Run("UPDATE PARAMETRELER SET IL_ID = 14");
        Run("INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (1401, 14, 'Merkez')");
        Run("INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (1403, 14, 'Gerede')");
        Run("INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (3401, 34, 'Kadıköy')");
        Run("UPDATE SAGLIK_OCAKLARI SET ILCE_ID = 1401 WHERE BIRIM_KOD = '012'");
        Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI, ILCE_ID) VALUES ('013', 'GEREDE SAĞLIK OCAĞI', 1403)");
        // the new site's own office gives way to the fixture's two
        Run("DELETE FROM MUDURLUK "
            "SET IDENTITY_INSERT MUDURLUK ON "
            "INSERT INTO MUDURLUK (ID, ADI) VALUES (1, 'İL SAĞLIK MÜDÜRLÜĞÜ') "
            "INSERT INTO MUDURLUK (ID, ADI) VALUES (2, 'HALK SAĞLIĞI LABORATUVARI') "
            "SET IDENTITY_INSERT MUDURLUK OFF");
        Run("INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (1, 'SGK')");
        Run("INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (2, 'DİĞER')");
        Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (1, 'SGK ÇALIŞAN')");
        sgk = LastId("ANLASMALI_KURUM", "KURUM_ID");
        Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (2, 'BELEDİYE')");
        belediye = LastId("ANLASMALI_KURUM", "KURUM_ID");
        Run("INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (11, 'ELISA')");
        Run("INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (15, 'ELISA HORMON')");
        elisa = AddService("E1", "HBSAG", 11, kGenelServis);
        hormon = AddService("E2", "TSH", 15, kGenelServis);
    }
    // An invoice and its items (unit, service, quantity, amount).
    struct Item {
        const char* unit;
        int service;
        int miktar;
        const char* tutar;
    };
    void Invoice(int mudurluk, const char* tip, int customer, const char* tarih, std::vector<Item> items,
                 const char* iptal = "H") {
        const int id = ++lastInvoice;
        CString sql;
        sql.Format("SET IDENTITY_INSERT FATURA ON "
                   "INSERT INTO FATURA (FATURA_ID, TARIH, IPTAL_FLG, MUDURLUK_ID, CARI_MUSTERI_TIP, CARI_MUSTERI_ID) "
                   "VALUES (%d, '%s', '%s', %d, '%s', %d) SET IDENTITY_INSERT FATURA OFF",
                   id, tarih, iptal, mudurluk, tip, customer);
        Run(sql);
        for (const Item& i : items) {
            sql.Format("INSERT INTO FATURA_ITEM (FATURA_ID, BIRIM_KOD, HIZMET_ID, MIKTAR, TUTAR) VALUES (%d, '%s', %d, "
                       "%d, %s)",
                       id, i.unit, i.service, i.miktar, i.tutar);
            Run(sql);
        }
    }
    template <class Dlg>
    void WithScreen(UINT idd, const std::function<void(Dlg&)>& work) {
        host.OnModal(idd, [&](CDialog& d) {
            work(static_cast<Dlg&>(d));
            TestHost::Press(d, IDCANCEL);
        });
        Dlg dlg;
        dlg.DoModal();
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().back().GetString();
    }

    TestHost host;
    int sgk = 0, belediye = 0, elisa = 0, hormon = 0, lastInvoice = 0;
};

TEST_F(InvoiceQuery, InvoicesOfTheDirectorateGroupByInstitutionServiceAndUnitPrice) {
    // directorate 1, the day's first and last second
    Invoice(1, "K", sgk, "2026-03-09 00:00:00",
            {{"012", kMuayene, 2, "50"}, {"012", kMuayene, 1, "30"}, {"013", kMuayene, 3, "75"}});
    // an item of quantity 0 among others: no unit price, and no failed statement
    Invoice(1, "K", belediye, "2026-03-09 23:59:59", {{"012", kLab, 0, "10"}, {"012", kLab, 2, "24"}});
    // cancelled, another directorate, the days around
    Invoice(1, "K", sgk, "2026-03-09 12:00:00", {{"012", kMuayene, 7, "700"}}, "E");
    Invoice(2, "K", sgk, "2026-03-09 12:00:00", {{"012", kMuayene, 9, "900"}});
    Invoice(1, "K", sgk, "2026-03-08 23:59:59", {{"012", kMuayene, 4, "400"}});
    Invoice(1, "K", sgk, "2026-03-10 00:00:00", {{"012", kMuayene, 5, "500"}});

    using Rows = std::multiset<std::string>;
    const Rows kAll = {"SGK|M1|MUAYENE|5|25,00|125,00", "SGK|M1|MUAYENE|1|30,00|30,00",
                       "DİĞER|L1|HEMOGRAM|0|0,00|10,00", "DİĞER|L1|HEMOGRAM|2|12,00|24,00"};
    struct Case {
        const char* name;
        const char* ilce;   // the combo's text
        const char* kurum;  // the combo's text
        Rows rows;
        const char* totals;
    };
    const Case kCases[] = {
        {"every district and institution", "", "", kAll, "<<Toplam>> 4 Satır|||8|67,00|189,00"},
        {"a district", "Gerede", "", {"SGK|M1|MUAYENE|3|25,00|75,00"}, "<<Toplam>> 1 Satır|||3|25,00|75,00"},
        {"a main institution", "", "DİĞER", {"DİĞER|L1|HEMOGRAM|0|0,00|10,00", "DİĞER|L1|HEMOGRAM|2|12,00|24,00"},
         "<<Toplam>> 2 Satır|||2|12,00|34,00"},
        {"texts that name none", "'[_%", "Ali'nin %", kAll, "<<Toplam>> 4 Satır|||8|67,00|189,00"},
    };
    WithScreen<CFaturaSorgulama>(IDD_FATURA_SORGULAMA, [&](CFaturaSorgulama& d) {
        EXPECT_EQ(FaturaComboTexts(d.m_cmbIlce), (std::vector<std::string>{"Gerede", "Merkez"}));
        EXPECT_EQ(FaturaComboTexts(d.m_cmbMudurluk),
                  (std::vector<std::string>{"İL SAĞLIK MÜDÜRLÜĞÜ", "HALK SAĞLIĞI LABORATUVARI"}));
        EXPECT_EQ(FaturaComboTexts(d.m_cmbKurum), (std::vector<std::string>{"DİĞER", "SGK"}));
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Müdürlük Belirtiniz"});
        EXPECT_EQ(d.m_List.GetItemCount(), 0);

        TestHost::Choose(d, IDC_FS_MUDURLUK, 0);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            TestHost::SetText(d, IDC_FS_ILCE, c.ilce);
            TestHost::SetText(d, IDC_FS_KURUM, c.kurum);
            TestHost::Press(d, IDOK);
            EXPECT_EQ(FaturaRows(d.m_List), c.rows);
            ASSERT_GT(d.m_List.GetItemCount(), 0);
            EXPECT_EQ(FaturaRow(d.m_List, d.m_List.GetItemCount() - 1), c.totals);
            EXPECT_TRUE(d.m_List.HasTotalsRow());
            EXPECT_STREQ(d.m_List.m_strPrintTitle1, "İL SAĞLIK MÜDÜRLÜĞÜ");
            EXPECT_STREQ(d.m_List.m_strPrintTitle2, c.ilce[0] && c.ilce[0] != '\'' ? c.ilce : "");
        }
        EXPECT_EQ(host.BoxTexts().size(), 1u);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/FaturaSorgulama.png").GetString()));
    });
}

TEST_F(InvoiceQuery, TheLaboratorysInvoicesToDoctorsShowTheirElisaShare) {
    // the directorate's laboratory (2) invoicing staff members ('P')
    Invoice(2, "P", kDoktor, "2026-03-09 00:00:00",
            {{"012", elisa, 2, "40"}, {"012", hormon, 1, "25"}, {"012", kLab, 3, "30"}});
    Invoice(2, "P", kDoktor, "2026-03-09 23:59:59", {{"013", elisa, 1, "20"}});
    Invoice(2, "P", kDisDoktoru, "2026-03-09 10:00:00", {{"013", kLab, 1, "10"}});
    // never: cancelled, another directorate, an institution as the customer, the days around
    Invoice(2, "P", kDoktor, "2026-03-09 12:00:00", {{"012", elisa, 7, "700"}}, "E");
    Invoice(1, "P", kDoktor, "2026-03-09 12:00:00", {{"012", elisa, 7, "700"}});
    Invoice(2, "K", kDoktor, "2026-03-09 12:00:00", {{"012", elisa, 7, "700"}});
    Invoice(2, "P", kDoktor, "2026-03-08 23:59:59", {{"012", elisa, 7, "700"}});
    Invoice(2, "P", kDoktor, "2026-03-10 00:00:00", {{"012", elisa, 7, "700"}});

    WithScreen<CFaturaLabSorgulama>(IDD_FATURA_LAB_SORGULAMA, [&](CFaturaLabSorgulama& d) {
        TestHost::Press(d, IDOK);
        std::vector<std::string> fields;
        for (INT_PTR i = 0; i < d.m_List.m_FieldNames.GetSize(); ++i) fields.push_back(d.m_List.m_FieldNames[i].GetString());
        EXPECT_EQ(fields, (std::vector<std::string>{"BIRIM_ADI", "DOKTOR", "ELISA_MIKTAR", "ELISA_TOPLAM", "TOPLAM_MIKTAR",
                                                    "TOPLAM_TUTAR"}));
        ASSERT_EQ(d.m_List.GetItemCount(), 4);
        // by the doctor's name; without an ELISA item both ELISA columns are 0
        EXPECT_EQ(FaturaRows(d.m_List), (std::multiset<std::string>{
                                            "MERKEZ SAĞLIK OCAĞI|AHMET YILMAZ|3|65,00|6|95,00",
                                            "GEREDE SAĞLIK OCAĞI|AHMET YILMAZ|1|20,00|1|20,00",
                                            "GEREDE SAĞLIK OCAĞI|ZEYNEP ÖZTÜRK|0|0,00|1|10,00"}));
        EXPECT_NE(FaturaRow(d.m_List, 2).find("ZEYNEP"), std::string::npos);
        EXPECT_EQ(FaturaRow(d.m_List, 3), "<<Toplam>> 3 Satır||4|85,00|8|125,00");
        EXPECT_STREQ(d.m_List.m_strPrintTitle1, "09.03.2026 - 09.03.2026 Tarihleri Arası");
        // a second run gives the same list, not a second totals row
        TestHost::Press(d, IDOK);
        EXPECT_EQ(d.m_List.GetItemCount(), 4);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/FaturaLabSorgulama.png").GetString()));
    });
}
}  // namespace
