// The invoice tracking's printouts: the six revenue reports of the listed
// invoices and the cover letter asking one customer to pay its invoices.
// Positions are character cells of the reports' font, column first.
#include "controls/PrinterDC.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/ListeSecim.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "invoicing/FaturaTakip.h"
#include "invoicing/FaturaTakipSozlesmeSec.h"
#include "invoicing/InvoicingSettings.h"
#include "invoicing/LibraryResources.h"
#include <algorithm>

namespace {
// Turns the formatter's output parameter into a return value, so that an amount can be used
// directly as a print argument or inside another Format call.
CString ReportMoney(const COleCurrency& amount) {
    CString text;
    FormatMoneyText(amount, text);
    return text;
}
CString MoneyTotal(const COleCurrency& amount) {
    CString text;
    // The cast is needed because Format takes variable arguments and cannot convert a CString by
    // itself. The temporary from ReportMoney lives until the whole statement ends, so its text is
    // still valid while Format reads it.
    text.Format("TOPLAM:    %s", (LPCTSTR)ReportMoney(amount));
    return text;
}
CString CountTotal(long count) {
    CString text;
    text.Format("TOPLAM:    %ld", count);
    return text;
}
CString ReportNumber(long n) {
    CString text;
    text.Format("%ld", n);
    return text;
}
// Amount over quantity; empty for no quantity.
CString ReportUnitPrice(const COleCurrency& amount, int quantity) {
    // The zero test comes before the division, so a line without quantity gives an empty text
    // rather than a division error. For example, an amount of 90 over a quantity of 4 gives the
    // money text of 22.5.
    return quantity != 0 ? ReportMoney(amount / quantity) : CString();
}

// The column headings stand on row 10 and the rule on row 11, so 12 is the first free row. Moving
// the headings means moving this too.
const int kReportFirstRow = 12;
// The last row that may hold a service line, which gives 59 - 12 + 1 = 48 lines a page. The
// closing rule and total are placed below it, so the paper needs room for a few rows more.
const int kReportLastRow = 59;
// Letter rows start at 26, so 25 of them fill rows 26 to 50 and leave the totals block of a full
// page its fixed place from row 52.
const int kLetterRowsPerPage = 25;
}  // namespace

// --- the common steps

BOOL CFaturaTakip::IntegrityCheckFails(const CString& sql, const char* message) {
    // The check runs on the same m_Ado that the report later uses. It must therefore be finished
    // before the report's own statement is set, and its rows are gone afterwards.
    m_Ado.SetSQL(sql);
    // a failed check was shown by the data layer: nothing is printed either
    if (!m_Ado.Refresh()) return TRUE;
    if (m_Ado.RowCount() < 1) return FALSE;
    AfxMessageBox(message);
    CListeSecim choice;
    choice.m_nKind = 4;
    choice.m_strCaption = "Gelir Kodu Belli Olmayanlar";
    // The choice list is given the same statement, so it shows the rows that stopped the report.
    // The callers keep to the column names KOD_TEXT and ADI for this, with aliases where the
    // table's columns are called otherwise.
    choice.m_strFilter = sql;
    choice.Select();
    return TRUE;
}

// Prepares a print job and returns it with the document and first page open and the font selected.
// If the printer cannot be set up or the document not started, the context is deleted here and
// null is returned, so a caller only has to leave.
CPrinterDC* CFaturaTakip::StartReport() {
    auto* dc = new CPrinterDC;
    dc->m_bPreview = FALSE;
    dc->m_nPaperWidth = 2100;
    dc->m_nPaperLength = 2800;
    dc->m_nPaperSize = 256;
    // The hook runs after the paper fields are filled and before the printer context is created,
    // so an override sees these values and can still change them in time.
    OnPrintStart(*dc);
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return nullptr;
    }
    dc->StartPage();
    dc->SelectFont(dc->CreateFont(10, 7));
    return dc;
}

// Draws the part of the head that the revenue and test reports share. The left and right columns
// bound the title, and the right one also aligns the period, so a caller passes the edges of its
// own table. The dates come from the members, which is why UpdateData(TRUE) has to run first.
void CFaturaTakip::ReportHead(CPrinterDC* dc, const char* title, int left, int right) {
    CStringArray lines;
    lines.Add("T.C");
    lines.Add("SAĞLIK BAKANLIĞI");
    lines.Add(DirectorateText());
    dc->TextLinesCenter(0, 40, 2, 7, &lines);
    dc->TextCenter(left, right, 7, title);
    CString period;
    period.Format("Dönem:%s- %s", (LPCTSTR)m_Tarih1.Format("%d.%m.%Y"), (LPCTSTR)m_Tarih2.Format("%d.%m.%Y"));
    dc->TextRight(right, 5, period);
    dc->SetFontSize(10);
}

// After a call with FALSE a new blank page is open. The caller must draw its head again and set
// its row back to the first one, since nothing here keeps track of the position.
void CFaturaTakip::EndReportPage(CPrinterDC* dc, BOOL last) {
    OnPrintPage(*dc);
    dc->EndPage();
    if (last) dc->EndDoc();
    else dc->StartPage();
}

// --- the income-code lists

void CFaturaTakip::PrintCodeAmounts(const CString& sql) {
    // Expects the columns KOD, ACIKLAMA and TUTAR, one record per code and already in print order.
    // The statement is run before the printer is asked for, so a failed query opens no print job.
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    CPrinterDC* dc = StartReport();
    if (!dc) return;
    ReportHead(dc, "GELİR DAĞILIMI", 6, 126);
    dc->TextOut(6, 10, "Gelir Kodu");
    dc->TextOut(26, 10, "Adı");
    dc->TextRight(126, 10, "Tutar");
    dc->DrawHLine(6, 126, 11);
    int row = kReportFirstRow;
    COleCurrency total(0, 0);
    // Record and print row advance in the loop header, not in the body. The continue for a code
    // without an amount therefore still moves to the next record and leaves its code and name on a
    // row of their own.
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext(), ++row) {
        CString code, name;
        m_Ado.GetValue("KOD", code);
        m_Ado.GetValue("ACIKLAMA", name);
        dc->TextOut(6, row, code);
        dc->TextOut(26, row, name);
        // a code without lines shows no amount
        if (m_Ado.IsFieldNull("TUTAR")) continue;
        COleCurrency amount(0, 0);
        m_Ado.GetValue("TUTAR", amount);
        dc->TextRight(126, row, ReportMoney(amount));
        total += amount;
    }
    // After the loop row is the first free row. With three codes on rows 12 to 14 the rule is
    // drawn at 15 and the total on 16; with none the rule is at 12 and the total shows zero.
    dc->DrawHLine(6, 126, row);
    dc->TextRight(126, row + 1, MoneyTotal(total));
    EndReportPage(dc, TRUE);
}

// Prints one row per code with file count, referral count and amount. The withReferrals flag
// decides two things: whether the statement has a SEVK column to read, and whether an empty result
// is still printed.
void CFaturaTakip::PrintCodeCounts(const CString& sql, const char* title, BOOL withReferrals) {
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    // the institutions' report prints its head even without a row
    if (!withReferrals && m_Ado.RowCount() < 1) return;
    CPrinterDC* dc = StartReport();
    if (!dc) return;
    ReportHead(dc, title, 3, 113);
    dc->TextOut(3, 10, "Gelir Kodu");
    dc->TextOut(23, 10, "Adı");
    dc->TextRight(73, 10, "Toplam Sayı");
    dc->TextRight(93, 10, "Sevkli Sayı");
    dc->TextRight(113, 10, "Toplam");
    dc->DrawHLine(3, 113, 11);
    int row = kReportFirstRow;
    long files = 0, referrals = 0;
    COleCurrency total(0, 0);
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext(), ++row) {
        CString code, name;
        int count = 0, referred = 0;
        COleCurrency amount(0, 0);
        m_Ado.GetValue("KOD", code);
        m_Ado.GetValue("ACIKLAMA", name);
        m_Ado.GetValue("SAYI", count);
        // The doctors' statement selects no SEVK column, so it is not read there. The count keeps
        // its initial 0, and the column prints zeros with a zero total.
        if (withReferrals) m_Ado.GetValue("SEVK", referred);
        // A SUM over nothing but nulls is null in SQL. The amount then stays at the zero set
        // above, so unlike in PrintCodeAmounts the row prints a zero amount.
        if (!m_Ado.IsFieldNull("TUTAR")) m_Ado.GetValue("TUTAR", amount);
        dc->TextOut(3, row, code);
        dc->TextOut(23, row, name);
        dc->TextRight(73, row, ReportNumber(count));
        dc->TextRight(93, row, ReportNumber(referred));
        dc->TextRight(113, row, ReportMoney(amount));
        files += count;
        referrals += referred;
        total += amount;
    }
    dc->DrawHLine(3, 113, row);
    dc->TextRight(73, row + 1, CountTotal(files));
    dc->TextRight(93, row + 1, CountTotal(referrals));
    dc->TextRight(113, row + 1, MoneyTotal(total));
    EndReportPage(dc, TRUE);
}

// Reports income by the code assigned to each institution, using invoice totals. The directorate
// is only required to be chosen here; the rows are limited by the listed invoices.
void CFaturaTakip::OnKurumlaraGoreGelir() {
    if (!UpdateData(TRUE) || DirectorateId(TRUE) < 1) return;
    const CString listed = ListedInvoicesCondition("F.FATURA_ID");
    // The report joins the income codes with an inner join, so an institution with a null or zero
    // code would drop out and the total would be too low. The check stops the report before that.
    // The listed condition is appended straight after the last test, so it has to bring its own
    // AND.
    if (IntegrityCheckFails("SELECT DISTINCT K.KURUM_KOD AS KOD_TEXT, K.KURUM_ADI AS ADI FROM FATURA F (NOLOCK) "
                            "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = F.CARI_MUSTERI_ID "
                            "WHERE F.CARI_MUSTERI_TIP = 'K' AND F.IPTAL_FLG = 'H' AND ISNULL(K.GELIR_KOD_ID, 0) = 0" +
                                listed,
                            "Gelir Kodu Belli Olmayan Kurumlar Var"))
        return;
    const CSessionContext* session = Session();
    CString files;
    // Counts the files per invoice first, so that the outer statement joins at most one record to
    // each invoice. Joining the lines directly would repeat the invoice amount: an invoice of 300
    // with 4 lines would add 1200. The CASE has no ELSE, so forms without the referral service
    // give null, which COUNT leaves out.
    files.Format("SELECT I.FATURA_ID, COUNT(DISTINCT I.FORM_ID) AS SAYI, "
                 "COUNT(DISTINCT CASE WHEN I.HIZMET_ID = %d THEN I.FORM_ID END) AS SEVK "
                 "FROM FATURA_ITEM I (NOLOCK) WHERE 1 = 1 %s GROUP BY I.FATURA_ID",
                 session ? session->SEVK_KODID : 0, (LPCTSTR)ListedInvoicesCondition("I.FATURA_ID"));
    // The outer join keeps an invoice that has no lines, with its counts taken as 0 and its amount
    // still summed. A form that appears on two invoices is counted once for each of them, because
    // the distinct count is made per invoice.
    PrintCodeCounts("SELECT G.KOD, G.ACIKLAMA, SUM(ISNULL(X.SAYI, 0)) AS SAYI, SUM(ISNULL(X.SEVK, 0)) AS SEVK, "
                    "SUM(F.FAT_TUTAR) AS TUTAR FROM FATURA F (NOLOCK) "
                    "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = F.CARI_MUSTERI_ID "
                    "INNER JOIN GELIR_KODLARI G (NOLOCK) ON G.ID = K.GELIR_KOD_ID "
                    "LEFT OUTER JOIN (" +
                        files +
                        ") X ON X.FATURA_ID = F.FATURA_ID "
                        "WHERE F.CARI_MUSTERI_TIP = 'K' AND F.IPTAL_FLG = 'H'" +
                        listed + " GROUP BY G.KOD, G.ACIKLAMA ORDER BY G.KOD, G.ACIKLAMA",
                    "GELİR DAĞILIMI", TRUE);
}

// Reports income by the code of each service, so the amounts are summed from the invoice lines and
// not from the invoice totals. One invoice can be spread over several codes this way.
void CFaturaTakip::OnHizmetlereGoreGelir() {
    if (!UpdateData(TRUE) || DirectorateId(TRUE) < 1) return;
    const CString listed = ListedInvoicesCondition("F.FATURA_ID");
    if (IntegrityCheckFails("SELECT DISTINCT H.KOD_TEXT, H.ADI FROM FATURA_ITEM I (NOLOCK) "
                            "INNER JOIN FATURA F (NOLOCK) ON F.FATURA_ID = I.FATURA_ID "
                            "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
                            "WHERE F.IPTAL_FLG = 'H' AND ISNULL(H.GELIR_KOD_ID, 0) = 0" +
                                listed,
                            "Gelir Kodu Belli Olmayan Hizmetler Var"))
        return;
    // The statement starts from the income codes and joins the sums to them, so every code with
    // TIP 'H' gets a row even when nothing was invoiced under it. The filters on the invoices stay
    // inside the subquery; in the outer WHERE they would remove those empty codes.
    PrintCodeAmounts("SELECT G.KOD, G.ACIKLAMA, X.TUTAR FROM GELIR_KODLARI G (NOLOCK) LEFT OUTER JOIN "
                     "(SELECT H.GELIR_KOD_ID, SUM(I.TUTAR) AS TUTAR FROM FATURA_ITEM I (NOLOCK) "
                     "INNER JOIN FATURA F (NOLOCK) ON F.FATURA_ID = I.FATURA_ID "
                     "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID WHERE F.IPTAL_FLG = 'H'" +
                     listed +
                     " GROUP BY H.GELIR_KOD_ID) X ON X.GELIR_KOD_ID = G.ID WHERE G.TIP = 'H' "
                     "ORDER BY G.KOD, G.ACIKLAMA");
}

// Works on invoice totals of institutions, like the institutions' report, but groups them by
// GELIR_600_KOD_ID. The check has to test that same column, because an institution may have one of
// the two codes and lack the other.
void CFaturaTakip::OnHizmetlereGoreGelir2() {
    if (!UpdateData(TRUE) || DirectorateId(TRUE) < 1) return;
    const CString listed = ListedInvoicesCondition("F.FATURA_ID");
    if (IntegrityCheckFails("SELECT DISTINCT K.KURUM_KOD AS KOD_TEXT, K.KURUM_ADI AS ADI FROM FATURA F (NOLOCK) "
                            "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = F.CARI_MUSTERI_ID "
                            "WHERE F.CARI_MUSTERI_TIP = 'K' AND F.IPTAL_FLG = 'H' "
                            "AND ISNULL(K.GELIR_600_KOD_ID, 0) = 0" +
                                listed,
                            "Gelir Kodu Belli Olmayan Kurumlar Var"))
        return;
    PrintCodeAmounts("SELECT G.KOD, G.ACIKLAMA, X.TUTAR FROM GELIR_KODLARI G (NOLOCK) LEFT OUTER JOIN "
                     "(SELECT K.GELIR_600_KOD_ID, SUM(F.FAT_TUTAR) AS TUTAR FROM FATURA F (NOLOCK) "
                     "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = F.CARI_MUSTERI_ID "
                     "WHERE F.CARI_MUSTERI_TIP = 'K' AND F.IPTAL_FLG = 'H'" +
                     listed +
                     " GROUP BY K.GELIR_600_KOD_ID) X ON X.GELIR_600_KOD_ID = G.ID WHERE G.TIP = 'H' "
                     "ORDER BY G.KOD, G.ACIKLAMA");
}

void CFaturaTakip::OnDoktorTetkikleri() {
    if (!UpdateData(TRUE)) return;
    const int directorate = DirectorateId(TRUE);
    if (directorate < 1) return;
    // The check and the report are built from the same joins and base conditions, so a change here
    // reaches both. The form is matched by number and unit together, so a form number that occurs
    // in two units does not double a line.
    const CString from = " FROM FATURA_ITEM I (NOLOCK) INNER JOIN FATURA F (NOLOCK) ON F.FATURA_ID = I.FATURA_ID "
                         "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = I.FORM_ID AND HF.BIRIM_KOD = I.BIRIM_KOD "
                         "INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = HF.KURUM_ID";
    const CString where = " WHERE F.CARI_MUSTERI_TIP = 'P' AND F.IPTAL_FLG = 'H'" + PeriodCondition("F.TARIH");
    if (IntegrityCheckFails("SELECT DISTINCT K.KURUM_KOD AS KOD_TEXT, K.KURUM_ADI AS ADI" + from + where +
                                " AND ISNULL(K.GELIR_KOD_ID, 0) = 0" + ListedInvoicesCondition("F.FATURA_ID"),
                            "Gelir Kodu Belli Olmayan Kurumlar Var"))
        return;
    // every doctor's invoice of the directorate and period, listed or not
    PrintCodeCounts("SELECT G.KOD, G.ACIKLAMA, COUNT(DISTINCT I.FORM_ID) AS SAYI, SUM(I.TUTAR) AS TUTAR" + from +
                        " INNER JOIN GELIR_KODLARI G (NOLOCK) ON G.ID = K.GELIR_KOD_ID" + where +
                        " AND F.MUDURLUK_ID = " + SqlInt(directorate) +
                        " GROUP BY G.KOD, G.ACIKLAMA ORDER BY G.KOD, G.ACIKLAMA",
                    "DOKTOR TETKİKLERİ GELİR DAĞILIMI", FALSE);
}

// --- the test reports

void CFaturaTakip::PrintServiceRows(const CString& sql, BOOL groupByCode, const std::vector<CString>& headLines) {
    // Expects KOD_TEXT, ADI, MIKTAR and TUTAR, and for a grouped report also KOD and ACIKLAMA.
    // Nothing is printed for an empty result, and the later call to rows.front() relies on that
    // return.
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    struct Row {
        CString code, description, service, name;
        int quantity = 0;
        COleCurrency amount;
    };
    // The records are copied first because the page logic compares each row with the one before it
    // and needs the first row for the opening head.
    std::vector<Row> rows;
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
        Row r;
        if (groupByCode) {
            m_Ado.GetValue("KOD", r.code);
            m_Ado.GetValue("ACIKLAMA", r.description);
        }
        m_Ado.GetValue("KOD_TEXT", r.service);
        m_Ado.GetValue("ADI", r.name);
        m_Ado.GetValue("MIKTAR", r.quantity);
        r.amount = COleCurrency(0, 0);
        if (!m_Ado.IsFieldNull("TUTAR")) m_Ado.GetValue("TUTAR", r.amount);
        rows.push_back(r);
    }
    CPrinterDC* dc = StartReport();
    if (!dc) return;
    auto head = [&](const Row& current) {
        ReportHead(dc, "TETKİK RAPORU", 5, 120);
        if (groupByCode) {
            CString code;
            // This text and the first of the head lines use the same place, column 5 of row 8. The
            // callers use only one of them: the grouped report passes no head lines, and the other
            // is not grouped.
            code.Format("%s  - %s", (LPCTSTR)current.code, (LPCTSTR)current.description);
            dc->TextOut(5, 8, code);
        }
        // the filters' lines: main institution, district, health centre
        if (headLines.size() == 3) {
            if (!headLines[0].IsEmpty()) dc->TextOut(5, 8, headLines[0]);
            if (!headLines[1].IsEmpty()) dc->TextRight(120, 6, headLines[1]);
            if (!headLines[2].IsEmpty()) dc->TextRight(120, 7, headLines[2]);
        }
        dc->TextOut(5, 10, "Sıra");
        dc->TextOut(15, 10, "Kodu");
        dc->TextOut(30, 10, "Adı");
        dc->TextRight(80, 10, "Adet");
        dc->TextRight(100, 10, "Birim Fiyat");
        dc->TextRight(120, 10, "Tutar");
        dc->DrawHLine(5, 120, 11);
    };
    int row = kReportFirstRow;
    // The number is not reset at a page or code change, so it runs through the whole report. The
    // total is carried over full pages and starts again only at a new code; in the ungrouped
    // report it covers all rows.
    long number = 0;
    COleCurrency total(0, 0);
    head(rows.front());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // The comparison with the previous row works only if equal codes stand together, so a
        // grouped statement must sort by KOD and ACIKLAMA first. This case is tested before the
        // full page. When both apply at once, the sub-total still goes on the old page and only
        // one new page is begun.
        if (groupByCode && i > 0 && (r.code != rows[i - 1].code || r.description != rows[i - 1].description)) {
            // the finished code's sub-total, and the next code on a page of its own
            dc->DrawHLine(5, 120, row + 1);
            dc->TextRight(120, row + 2, MoneyTotal(total));
            total = COleCurrency(0, 0);
            EndReportPage(dc, FALSE);
            head(r);
            row = kReportFirstRow;
        } else if (row > kReportLastRow) {
            EndReportPage(dc, FALSE);
            head(r);
            row = kReportFirstRow;
        }
        dc->TextOut(5, row, ReportNumber(++number));
        dc->TextOut(15, row, r.service);
        dc->TextOut(30, row, r.name);
        dc->TextRight(80, row, ReportNumber(r.quantity));
        if (r.quantity != 0) dc->TextRight(100, row, ReportUnitPrice(r.amount, r.quantity));
        dc->TextRight(120, row, ReportMoney(r.amount));
        total += r.amount;
        ++row;
    }
    dc->DrawHLine(5, 120, row);
    // In a grouped report this is the last code's sub-total, as the earlier ones were printed when
    // their code ended. Otherwise it is the total of the whole report.
    dc->TextRight(120, row + 1, MoneyTotal(total));
    EndReportPage(dc, TRUE);
}

void CFaturaTakip::OnGelirKodlarinaGoreTetkik() {
    if (!UpdateData(TRUE) || DirectorateId(TRUE) < 1) return;
    // The sort order puts the income code first, which the page change per code depends on.
    // Services are joined to their code with an inner join, so the report has rows only for
    // services that have one.
    PrintServiceRows("SELECT G.KOD, G.ACIKLAMA, H.KOD_TEXT, H.ADI, SUM(I.MIKTAR) AS MIKTAR, SUM(I.TUTAR) AS TUTAR "
                     "FROM FATURA_ITEM I (NOLOCK) INNER JOIN FATURA F (NOLOCK) ON F.FATURA_ID = I.FATURA_ID "
                     "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
                     "INNER JOIN GELIR_KODLARI G (NOLOCK) ON G.ID = H.GELIR_KOD_ID WHERE F.IPTAL_FLG = 'H'" +
                         ListedInvoicesCondition("F.FATURA_ID") + PeriodCondition("F.TARIH") +
                         " GROUP BY G.KOD, G.ACIKLAMA, H.KOD_TEXT, H.ADI ORDER BY G.KOD, G.ACIKLAMA, H.KOD_TEXT",
                     TRUE, {});
}

void CFaturaTakip::OnTetkikRaporu() {
    // neither the directorate nor the income codes are asked for here
    if (!UpdateData(TRUE)) return;
    CString joins, conditions;
    // All three places are created even if they stay empty, because PrintServiceRows prints head
    // lines only when it gets exactly three and then skips the empty ones.
    std::vector<CString> headLines(3);
    // An unselected box counts as 0, the same as an entry with id 0, and both mean no filter. The
    // join and its condition are added together, so the statement never names a table it has not
    // joined.
    const int anaKurum = m_AnaKurum.GetCurSel() >= 0 ? m_AnaKurum.GetSelectedId() : 0;
    if (anaKurum > 0) {
        // only an institution's invoice has an institution for its customer id
        joins += " INNER JOIN ANLASMALI_KURUM K (NOLOCK) ON F.CARI_MUSTERI_TIP = 'K' AND K.KURUM_ID = F.CARI_MUSTERI_ID";
        conditions += " AND K.ANA_KURUM_ID = " + SqlInt(anaKurum);
        headLines[0].Format("KURUM : %s", (LPCTSTR)m_AnaKurum.GetSelectedText());
    }
    const int ilce = m_Ilce.GetCurSel() >= 0 ? m_Ilce.GetSelectedId() : 0;
    if (ilce > 0) {
        // The district is found through the unit of each invoice line, so one invoice may be
        // counted in part. The sums hold as long as a unit code matches one health centre record.
        joins += " INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = I.BIRIM_KOD";
        conditions += " AND S.ILCE_ID = " + SqlInt(ilce);
        headLines[1].Format("İLÇE ADI:%s", (LPCTSTR)m_Ilce.GetSelectedText());
    }
    if (m_Asm.GetCurSel() >= 0) {
        // The unit code is a text and goes through SqlText, which the numeric ids above do not
        // need. It is compared on the line itself, so no further join is required.
        conditions += " AND I.BIRIM_KOD = " + SqlText(m_Asm.GetSelectedDataText());
        headLines[2].Format("ASM:%s", (LPCTSTR)m_Asm.GetSelectedText());
    }
    PrintServiceRows("SELECT H.KOD_TEXT, H.ADI, SUM(I.MIKTAR) AS MIKTAR, SUM(I.TUTAR) AS TUTAR "
                     "FROM FATURA_ITEM I (NOLOCK) INNER JOIN FATURA F (NOLOCK) ON F.FATURA_ID = I.FATURA_ID "
                     "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID" +
                         joins + " WHERE F.IPTAL_FLG = 'H'" + ListedInvoicesCondition("F.FATURA_ID") +
                         PeriodCondition("F.TARIH") + conditions + " GROUP BY H.KOD_TEXT, H.ADI ORDER BY H.KOD_TEXT",
                     FALSE, headLines);
}

// --- the cover letter

void CFaturaTakip::OnOnYazi() {
    if (!m_bInvoiceList) return;
    struct Row {
        int id = 0, bundle = 0, patients = 0;
        COleDateTime date;
        COleCurrency amount;
        CString customer;
    };
    std::vector<Row> rows;
    // The totals row is counted as a list item but is no invoice. It is left out here, since its
    // amount would otherwise double the sum of the letter.
    const int listed = m_List.GetItemCount() - (m_List.HasTotalsRow() ? 1 : 0);
    for (int i = 0; i < listed; ++i) {
        Row r;
        r.amount = COleCurrency(0, 0);
        m_List.GetItemValue(i, CString("FATURA_ID"), r.id);
        m_List.GetItemValue(i, CString("BALYA_ID"), r.bundle);
        m_List.GetItemValue(i, CString("HASTASAYISI"), r.patients);
        m_List.GetItemValue(i, CString("TARIH"), r.date);
        m_List.GetItemValue(i, CString("FAT_TUTAR"), r.amount);
        m_List.GetItemValue(i, CString("MUSTERI_ADI"), r.customer);
        rows.push_back(r);
    }
    if (rows.empty()) return;
    // Collects each customer name once, in the order of the list. A letter addresses a single
    // customer, so the user is asked only when there is more than one name, and cancelling ends
    // without printing.
    std::vector<CString> names;
    for (const Row& r : rows)
        if (std::find(names.begin(), names.end(), r.customer) == names.end()) names.push_back(r.customer);
    CString customer = names.front();
    if (names.size() > 1) {
        LibraryResources resources;
        CFaturaTakipSozlesmeSec choice(this);
        choice.m_Names = names;
        if (choice.DoModal() != IDOK) return;
        customer = choice.m_strChosen;
    }
    // These sums are made before printing because the letter's text on the first page already
    // states them. They cover the whole list of the chosen customer and stay the same on every
    // page.
    long count = 0, patients = 0;
    COleCurrency listTotal(0, 0);
    for (const Row& r : rows)
        if (r.customer == customer) {
            ++count;
            patients += r.patients;
            listTotal += r.amount;
        }
    const COleDateTime today = CFnkDll::GetCurrentDateTime();
    const CString bankLine = mexor_invoicing::SettingText(mexor_invoicing::kFaturaOnyaziBankaSatiri);
    const CString signature = mexor_invoicing::SettingText(mexor_invoicing::kFaturaOnyaziImza);
    CPrinterDC* dc = StartReport();
    if (!dc) return;
    // Draws the complete letter text, signatures and table headings, and is called again for each
    // further page. It captures by reference, so the counts and the chosen customer must be final
    // before the first call.
    auto head = [&]() {
        CStringArray lines;
        lines.Add("T.C");
        lines.Add("SAĞLIK BAKANLIĞI");
        lines.Add(DirectorateText());
        dc->TextLinesCenter(0, 125, 1, 5, &lines);
        CString text;
        text.Format("Sayı : BIM/%d", today.GetYear());
        dc->TextOut(5, 7, text);
        dc->TextRight(125, 7, today.Format("%d.%m.%Y"));
        dc->TextOut(5, 9, "Konu : Tedavi Faturaları Ödemeleri Hk.");
        text.Format("KURUMU : %s", (LPCTSTR)customer);
        dc->TextOut(5, 13, text);
        text.Format("  Aşağıdaki belirtilen %ld adet fatura karşılığı %s YTL.yi (%ld Hasta) Kurumumuz", count,
                    (LPCTSTR)ReportMoney(listTotal), patients);
        dc->TextOut(5, 15, text);
        // Rows 15 to 18 form one sentence and this setting is its middle part. Its text therefore
        // has to continue row 15 and lead into row 17.
        dc->TextOut(5, 16, bankLine);
        dc->TextOut(5, 17, "yatırmanızı ve ödemeye ilişkin Fatura kuponlarını Saymanlığımıza göndermenizi arz / rica");
        dc->TextOut(5, 18, "ederiz.");
        // the official's line stays, empty while the setting is
        dc->TextCenter(100, 120, 20, signature);
        dc->TextCenter(100, 120, 21, "Tahakkuk Memuru");
        dc->TextOut(5, 20, "Döner Sermaye Sorumlusu");
        const struct {
            int column;
            const char* text;
        } kHeadings[] = {{5, "S.No"},      {15, "Fatura No"}, {35, "Tarihi"},       {50, "İcmal No"},
                         {65, "Protokol"}, {80, "Açıklama"},  {100, "Fatura Bedeli"}};
        for (const auto& h : kHeadings) dc->TextOut(h.column, 24, h.text);
        dc->DrawHLine(5, 115, 25);
    };
    // Draws the rule at the given row and the two totals on the two rows below it. The page total
    // is passed in because it changes, while the list total is taken from the surrounding method.
    auto totals = [&](int lineRow, const COleCurrency& pageTotal) {
        CString text;
        dc->DrawHLine(80, 115, lineRow);
        text.Format("Sayfa Toplamı       %s", (LPCTSTR)ReportMoney(pageTotal));
        dc->TextRight(115, lineRow + 1, text);
        text.Format("Liste Toplamı       %s", (LPCTSTR)ReportMoney(listTotal));
        dc->TextRight(115, lineRow + 2, text);
    };
    head();
    // Counts the rows printed on the current page, not the position in the list. Rows of other
    // customers are skipped without raising it, so they leave no gaps.
    int place = 0;
    COleCurrency pageTotal(0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (r.customer != customer) continue;
        const int row = 26 + place;
        CString text;
        // The serial number comes from the place on the page, so it begins at 1 again on each
        // page.
        text.Format("%d", place + 1);
        dc->TextRight(9, row, text);
        text.Format("F%d", r.id);
        dc->TextOut(15, row, text);
        // A missing or invalid date leaves the cell blank instead of printing the text Format
        // gives for such a value.
        dc->TextOut(35, row, r.date.GetStatus() == COleDateTime::valid ? r.date.Format("%d.%m.%Y") : CString());
        // An invoice outside any bundle shows its own number here: invoice 812 with bundle 0
        // prints 812, with bundle 40 it prints 40.
        text.Format("%d", r.bundle > 0 ? r.bundle : r.id);
        dc->TextRight(60, row, text);
        dc->TextOut(65, row, "TOPLU");
        text.Format("%d Hasta", r.patients);
        dc->TextOut(80, row, text);
        dc->TextRight(115, row, ReportMoney(r.amount));
        pageTotal += r.amount;
        // a full page closes while any row of the list follows
        if (++place == kLetterRowsPerPage && i + 1 < rows.size()) {
            totals(52, pageTotal);
            EndReportPage(dc, FALSE);
            head();
            place = 0;
            pageTotal = COleCurrency(0, 0);
        }
    }
    // The last page's totals follow the rows actually printed. With 3 rows on 26 to 28 the rule is
    // drawn at 31 and the two totals stand on 32 and 33.
    totals(28 + place, pageTotal);
    EndReportPage(dc, TRUE);
}
