#pragma once
// A site for the invoice tracking: invoices of every customer kind and both
// invoice kinds in March 2026 (the server's month), one on the month's last
// second, others just outside it, a cancelled one and one of another
// directorate, with lines over patient files; income codes for the
// institutions, the services and the doctors' work. The view opens from
// MexorDLL's template in the host's frame, as the main program opens it.
#include "BundleSite.h"

namespace tracking_site {
using namespace bundle_site;

enum Invoices {
    kBundled = 801,     // 'K' 11, bundle 60 of contract 1: "SGK Döner Sermaye"; 100,00 / 118,00; files A, A, B
    kCounter = 802,     // 'K' 11 over the counter without a name, bundle 60
    kTyped = 803,       // 'H' 0 over the counter, "O'Neil [%_"
    kDoctor = 804,      // 'P' 71
    kPatient = 805,     // 'H' 501
    kFebruary = 806,    // 'K' 20, 28 February 23:59:59, user AYSE
    kLastSecond = 807,  // 'K' 20, 31 March 23:59:59, user AYSE
    kApril = 808,       // 'K' 20, 1 April 00:00:00
    kCancelled = 809,
    kOtherOffice = 810,
};
const int kTrackingTemplate = 4;
const int kTrackingBundle = 60;

class TrackingSite : public BundleSite {
protected:
    void SetUp() override {
        BundleSite::SetUp();
        if (HasFatalFailure()) return;
        m_office = Int("SELECT ID FROM MUDURLUK WHERE ADI = 'Döner Sermaye Müdürlüğü'");
        Run({"INSERT INTO MUDURLUK (ADI) VALUES ('İkinci Müdürlük')",
             "UPDATE PERSONEL SET DIPLOMA_NO = '4711', BIRIM_KOD = '001', TC_NO = '12345678901' WHERE PERSONEL_ID = 71",
             "UPDATE PERSONEL SET BIRIM_KOD = '042' WHERE PERSONEL_ID = 274000",
             "INSERT INTO DONER_KURUM_ADI (ANA_KURUM_ID, SOZLESME_ID, ADI) VALUES (1, 1, 'SGK Döner Sermaye')",
             "SET IDENTITY_INSERT BALYA ON INSERT INTO BALYA (BALYA_ID, KURUM_ID, SOZLESME_ID, FATURA_ID) "
             "VALUES (60, 11, 1, 801) SET IDENTITY_INSERT BALYA OFF"});
        const int other = Int("SELECT ID FROM MUDURLUK WHERE ADI = 'İkinci Müdürlük'");
        Invoice(kBundled, "K", 11, "2026-03-05 10:00:00", "100", "118", "NULL", "", kTrackingBundle, "ADMIN");
        Invoice(kCounter, "K", 11, "2026-03-06 10:00:00", "10", "10", "'E'", "", kTrackingBundle, "ADMIN");
        Invoice(kTyped, "H", 0, "2026-03-07 10:00:00", "20.5", "24.19", "'E'", "O'Neil [%_", 0, "ADMIN");
        Invoice(kDoctor, "P", 71, "2026-03-08 10:00:00", "30", "30", "'H'", "", 0, "ADMIN");
        Invoice(kPatient, "H", 501, "2026-03-09 10:00:00", "40", "40", "NULL", "", 0, "ADMIN");
        Invoice(kFebruary, "K", 20, "2026-02-28 23:59:59", "1", "1", "NULL", "", 0, "AYSE");
        Invoice(kLastSecond, "K", 20, "2026-03-31 23:59:59", "2", "2", "NULL", "", 0, "AYSE");
        Invoice(kApril, "K", 20, "2026-04-01 00:00:00", "4", "4", "NULL", "", 0, "AYSE");
        Invoice(kCancelled, "K", 20, "2026-03-10 09:00:00", "8", "8", "NULL", "", 0, "ADMIN", "E");
        Invoice(kOtherOffice, "K", 20, "2026-03-10 09:00:00", "16", "16", "NULL", "", 0, "ADMIN", "H", other);
        m_a = File("001", bundle_site::kAli, 11);
        m_b = File("001", bundle_site::kAyse, 11);
        ItemOf(kBundled, m_a, "001", bundle_site::kMuayene, 1, "10");
        ItemOf(kBundled, m_a, "001", bundle_site::kHemogram, 2, "40");
        ItemOf(kBundled, m_b, "001", bundle_site::kMuayene, 5, "50");
    }
    void TearDown() override {
        if (m_view) Close(m_view);
        m_view = nullptr;
        BundleSite::TearDown();
    }

    void Invoice(int id, const char* tip, int musteri, const char* tarih, const char* tutar, const char* genel,
                 const char* elden, const char* adi, int balya, const char* user, const char* iptal = "H",
                 int office = -1) {
        CString sql;
        sql.Format("SET IDENTITY_INSERT FATURA ON INSERT INTO FATURA (FATURA_ID, TARIH, IPTAL_FLG, MUDURLUK_ID, "
                   "CARI_MUSTERI_TIP, CARI_MUSTERI_ID, CARI_MUSTERI_ADI, FAT_TUTAR, FAT_KDV, FAT_GENEL_TOPLAM, "
                   "USERNAME, BALYA_ID, ELDEN_FATURA) VALUES (%d, '%s', '%s', %d, '%s', %d, %s, %s, %s - %s, %s, "
                   "%s, %d, %s) SET IDENTITY_INSERT FATURA OFF",
                   id, tarih, iptal, office < 0 ? m_office : office, tip, musteri, SqlText(adi).GetString(), tutar,
                   genel, tutar, genel, SqlText(user).GetString(), balya, elden);
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
    }
    static void ItemOf(int invoice, int form, const char* unit, int hizmet, int miktar, const char* tutar) {
        CString sql;
        sql.Format("INSERT INTO FATURA_ITEM (FATURA_ID, KURUM_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, SERVIS_ID, "
                   "MIKTAR, TUTAR, TARIH) VALUES (%d, 0, %d, '%s', 0, %d, 14, %d, %s, '2026-03-05 09:00:00')",
                   invoice, form, unit, hizmet, miktar, tutar);
        EXPECT_TRUE(velkor_site::Site::Run(sql)) << sql.GetString();
    }

    CView* OpenTracking() {
        m_view = Open(kTrackingTemplate);
        // the site's own directorate, not the first row's
        if (m_view) ChooseText(*m_view, IDC_FTK_MUDURLUK, "Döner Sermaye Müdürlüğü");
        return m_view;
    }
    // The invoice numbers listed, sorted (the totals row left out).
    static std::vector<int> Listed(CWnd& view) {
        std::vector<int> out;
        CListCtrl& list = TrackingList(view);
        for (int r = 0; r < list.GetItemCount(); ++r) {
            const int id = atoi(list.GetItemText(r, 2));
            if (id > 0) out.push_back(id);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static CListCtrl& TrackingList(CWnd& view) { return *static_cast<CListCtrl*>(view.GetDlgItem(IDC_FTK_LISTE)); }
    static int RowOfInvoice(CWnd& view, int id) {
        CListCtrl& list = TrackingList(view);
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (atoi(list.GetItemText(r, 2)) == id) return r;
        return -1;
    }
    static void SelectInvoice(CWnd& view, int id) {
        CListCtrl& list = TrackingList(view);
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        const int row = RowOfInvoice(view, id);
        if (row >= 0) list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static CString CellOf(CWnd& view, int id, int column) {
        const int row = RowOfInvoice(view, id);
        return row < 0 ? CString("(not listed)") : TrackingList(view).GetItemText(row, column);
    }
    static void SetDate(CWnd& view, int id, const COleDateTime& date) {
        static_cast<CDateTimeCtrl*>(view.GetDlgItem(id))->SetTime(date);
    }

    int m_office = 0;
    int m_a = 0, m_b = 0;
    CView* m_view = nullptr;
};
}  // namespace tracking_site
