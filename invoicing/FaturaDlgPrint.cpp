// The prints of a saved invoice: the invoice on the site's form
// (FATURA_DIZAYN), the summary of its files on pages or as 80-column raw text
// for a line printer, and the summary list.
#include "invoicing/FaturaDlg.h"
#include "controls/PrinterDC.h"
#include "data/FaturaKesBilgi.h"
#include "data/GlobalHelpers.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "invoicing/InvoicingSettings.h"
#include "platform/comm/RawPrinter.h"

namespace {
// A position beside another: off (-1) while the one it is counted from is
// off, and off when it falls below 0.
int Beside(int base, int offset) { return base < 0 ? -1 : base + offset; }

// Shared by all the prints, so an amount looks the same on the form, on the summary pages and in
// the raw text.
CString Money(const COleCurrency& amount) { return FormatCurrencyText(amount); }

// A date whose status is null or invalid gives empty text, so its place on the paper stays blank.
CString DateText(const COleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid ? date.Format("%d.%m.%Y") : CString();
}

// Amount over quantity, cut toward zero; empty for no quantity.
CString UnitPrice(const COleCurrency& amount, int quantity) {
    // A group's quantities can add up to 0, and then there is no quotient to print.
    return quantity != 0 ? Money(amount / quantity) : CString();
}

CString Dashes(int n) { return CString('-', n); }

// Provisions that record a failed request print empty.
CString ShownProvision(const CString& provision) {
    // Found anywhere in the text, so a provision that holds one of these among other words prints
    // empty too. The match is by exact case.
    for (const char* failed : {"BAĞLANTI HATASI", "RED EDİLDİ", "EKSİK BİLGİ"})
        if (provision.Find(failed) >= 0) return CString();
    return provision;
}

// Rows 0 to 67 of a summary page hold text; NextSummaryRow puts the page number on row 68 and
// turns the page.
const int kSummaryLastRow = 67;
// The raw text relies on this width: EndLine cuts or pads each line to it and sends no line break,
// so only a full line lets the next one begin at the left edge.
const int kFastLineWidth = 80;
// Lines EndLine writes before it adds the page number and a form feed. The lines sent by EmptyLine
// are not counted.
const int kFastLinesPerPage = 58;
// The list starts a new page when its next row would be this one. With the heads ending above row
// 8, a page holds rows 8 to 84, which is 77 files.
const int kListHeadRow = 85;
}  // namespace

// Invoice 12 reads "F12-3" when m_nBalyaNo is 3 and plain "F12" when it is 0.
CString CFaturaDlg::InvoiceNumberText() const {
    CString n;
    if (m_nBalyaNo > 0) n.Format("F%d-%d", m_pBilgi->FATURA_ID, m_nBalyaNo);
    else n.Format("F%d", m_pBilgi->FATURA_ID);
    return n;
}

// Fills m_Dizayn, from which OnPrint and PrintPageFrame take every position on the form; OnPrint
// stops when it fails.
BOOL CFaturaDlg::ReadLayout() { return m_Dizayn.Read(&m_Ado); }

// Fills the four office members that the prints show. It has no result: when the query fails or
// finds no office, the members keep what they held and the print goes on. It runs its own query on
// m_Ado, so it has to come before the query whose rows are to be printed.
void CFaturaDlg::ReadOffice() {
    CString sql;
    sql.Format("SELECT TAHAKKUK_MEMURU, TAHAKKUK_MEMURU_UNVANI, VERGINO, HESAPNO FROM MUDURLUK (NOLOCK) WHERE ID = %d",
               m_Mudurluk.GetSelectedId());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    m_Ado.GetValue("TAHAKKUK_MEMURU", m_strTahakkukMemuru);
    m_Ado.GetValue("TAHAKKUK_MEMURU_UNVANI", m_strTahakkukMemuruUnvani);
    m_Ado.GetValue("VERGINO", m_strMudurlukVergiNo);
    m_Ado.GetValue("HESAPNO", m_strMudurlukHesapNo);
}

// Prints the saved invoice with one row per service, the quantities and amounts of equal services
// summed. Everything that can stop the print, from the header and layout to the query of the
// groups, is settled before the printer is opened, so a refusal leaves no started document behind.
void CFaturaDlg::OnPrint() {
    if (!m_pBilgi || m_pBilgi->FATURA_ID < 1) return;
    UpdateData(TRUE);  // the check box; the header is read anew below
    if (!LoadInvoiceHeader()) return;
    if (!ReadLayout()) {
        // the form's positions are the site's: without them nothing lands right
        AfxMessageBox("Fatura Dizaynı Tanımlanmamış");
        return;
    }
    ReadOffice();
    const int id = m_pBilgi->FATURA_ID;
    CString sql;
    if (m_bHastaBilgileri) {
        // The person printed is the one on the invoice's earliest line. The inner joins leave out
        // lines whose unit or service is not found. With no row the three members keep their
        // values.
        sql.Format("SELECT TOP 1 ADI = ISNULL(D.ADI, '') + ' ' + ISNULL(D.SOYADI, ''), D.TCNO, D.SICILNO "
                   "FROM FATURA_ITEM I (NOLOCK) INNER JOIN HASTA_DIGER D (NOLOCK) ON D.FORM_ID = I.FORM_ID "
                   "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = I.BIRIM_KOD "
                   "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
                   "WHERE I.FATURA_ID = %d ORDER BY I.TARIH",
                   id);
        m_Ado.SetSQL(sql);
        if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
            m_Ado.GetValue("ADI", m_strHastaAdi);
            m_Ado.GetValue("TCNO", m_strHastaTcNo);
            m_Ado.GetValue("SICILNO", m_strHastaSicilNo);
        }
    }
    // the groups in the order of their service codes
    sql.Format("SELECT H.KOD_TEXT, H.ADI, MIKTAR = SUM(I.MIKTAR), TUTAR = SUM(I.TUTAR) "
               "FROM FATURA_ITEM I (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
               "WHERE I.FATURA_ID = %d GROUP BY H.KOD_TEXT, H.ADI ORDER BY H.KOD_TEXT, H.ADI",
               id);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    // From here to the end of the loop m_Ado holds the groups being printed, so nothing called in
    // between, PrintPageFrame included, may run another query on it.
    const long groups = m_Ado.RowCount();
    if (groups < 1) {
        AfxMessageBox("Yazdırılacak Kayıt Yok");
        return;
    }
    auto* dc = new CPrinterDC;
    dc->m_bPreview = FALSE;
    dc->m_nPaperWidth = 2100;
    dc->m_nPaperLength = 2800;
    dc->m_nPaperSize = 256;
    OnPrintStart(*dc);
    // On failure the device context is still this method's to delete, and no page has been
    // started.
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    dc->StartPage();
    dc->SelectFont(dc->CreateFont(9, 7));
    PrintPageFrame(dc);
    const CFaturaDizayn& f = m_Dizayn;
    // Withholding takes a row of its own above the grand total and pushes the page total up by
    // one. With GENELTOPLAMY at 50 the page total is on row 48 without withholding; with it,
    // withholding is on 49, VAT on 48 and the page total on 47.
    const int withheldRows = m_Tevkifat != COleCurrency(0, 0) ? 1 : 0;
    auto pageTotal = [&](const COleCurrency& total) {
        CString t;
        t.Format("Sayfa Toplamı       %s", (LPCTSTR)Money(total));
        dc->TextRight(f.GENELTOPLAMX, Beside(f.GENELTOPLAMY, -2 - withheldRows), t);
    };
    COleCurrency total(0, 0);
    // j counts the rows within the page, while n numbers the groups through the whole invoice and
    // does not start again on a new page.
    int j = 0;
    for (long n = 1; n <= groups; ++n, m_Ado.MoveNext()) {
        CString code, name, text;
        int quantity = 0;
        COleCurrency amount(0, 0);
        m_Ado.GetValue("KOD_TEXT", code);
        m_Ado.GetValue("ADI", name);
        m_Ado.GetValue("MIKTAR", quantity);
        m_Ado.GetValue("TUTAR", amount);
        // Goes through Beside so that a form with its rows switched off keeps them off: -1 plus j
        // would otherwise become a real row from the second group on.
        const int row = Beside(f.SATIRY, j);
        text.Format("%ld", n);
        dc->TextRight(f.SATIRX, row, text);
        dc->TextOut(f.KODX, row, code);
        dc->TextOut(f.ADIX, row, name);
        text.Format("%d", quantity);
        dc->TextRight(f.MIKTARX, row, text);
        dc->TextRight(f.FIYATX, row, UnitPrice(amount, quantity));
        dc->TextRight(f.TUTARX, row, Money(amount));
        total += amount;
        // Tested after the row is printed and with j counted from 0, so a setting of 20 puts 21
        // groups on a page. The last group never turns the page: its page gets its total after the
        // loop, and no empty page follows a full one.
        if (j == f.BIRSAYFADAKI_TOPLAM_SATIR_SAYISI && n < groups) {
            pageTotal(total);
            j = 0;
            // The next page total covers the groups of its own page only; the grand total comes
            // from the header and is on each page's frame.
            total = COleCurrency(0, 0);
            OnPrintPage(*dc);
            dc->EndPage();
            dc->StartPage();
            PrintPageFrame(dc);
        } else {
            ++j;
        }
    }
    // The last page never passes through the break above, so it is totalled and closed here. The
    // order is the same: total, OnPrintPage, then EndPage.
    pageTotal(total);
    OnPrintPage(*dc);
    dc->EndPage();
    dc->EndDoc();
}

// Prints what is the same on each page of the invoice: customer, number, date, office, totals and
// the second set of fields. OnPrint calls it after every StartPage. It works from members alone
// and leaves m_Ado untouched, since the groups are being read from it meanwhile.
void CFaturaDlg::PrintPageFrame(CPrinterDC* dc) {
    const CFaturaDizayn& f = m_Dizayn;
    const CString number = InvoiceNumberText(), date = DateText(m_dtTarih), grand = Money(m_GenelToplam);
    const bool withheld = m_Tevkifat != COleCurrency(0, 0);
    CString text;
    dc->TextOut(f.KURUMADIX, f.KURUMADIY, m_strMusteri);
    dc->TextOut(f.KURUMADIX, Beside(f.KURUMADIY, 1), m_strAdres);
    dc->TextOut(f.FATURANOX, f.FATURANOY, number);
    dc->TextOut(f.FATURATARIHX, f.FATURATARIHY, date);
    dc->TextOut(f.TAHAKKUKMEMURUX, f.TAHAKKUKMEMURUY, m_strTahakkukMemuru);
    // Some fields have no position of their own in the layout and are counted from a neighbour.
    // With VERGINOY at 20 the tax number goes to row 18 and the account number to row 20; with
    // VERGINOY at 1 the tax number falls to -1 and is off.
    dc->TextOut(Beside(f.TAHAKKUKMEMURUX, -10), Beside(f.TAHAKKUKMEMURUY, 1), m_strTahakkukMemuruUnvani);
    dc->TextOut(Beside(f.VERGINOX, -10), Beside(f.VERGINOY, -2), m_strMudurlukVergiNo);
    dc->TextOut(Beside(f.VERGINOX, -10), f.VERGINOY, m_strMudurlukHesapNo);
    dc->TextRight(f.GENELTOPLAMX, f.GENELTOPLAMY, grand);
    // VAT stands right above the grand total, or one row higher when withholding needs that place.
    // A zero amount leaves its row out.
    if (m_Kdv != COleCurrency(0, 0)) {
        text.Format("KDV        %s", (LPCTSTR)Money(m_Kdv));
        dc->TextRight(f.GENELTOPLAMX, Beside(f.GENELTOPLAMY, withheld ? -2 : -1), text);
    }
    if (withheld) {
        text.Format("Kdv Tefkifatı %s        %s", (LPCTSTR)m_TevkifatTuru.GetSelectedText(),
                    (LPCTSTR)Money(m_Tevkifat));
        dc->TextRight(f.GENELTOPLAMX, Beside(f.GENELTOPLAMY, -1), text);
    }
    dc->TextOut(f.KURUMADI2X, f.KURUMADI2Y, m_strMusteri);
    dc->TextOut(f.FATURANO2X, f.FATURANO2Y, number);
    dc->TextOut(f.FATURATARIH2X, f.FATURATARIH2Y, date);
    dc->TextOut(f.GENELTOPLAM2X, f.GENELTOPLAM2Y, grand);
    text.Format("HAZIRLAYAN : %s", m_pSession ? (LPCTSTR)m_pSession->UserName : "");
    dc->TextOut(f.HAZIRLAYANX, f.HAZIRLAYANY, text);
    text.Format("##%s##", (LPCTSTR)AmountToTurkishWords(m_GenelToplam, FALSE));
    dc->TextOut(f.YAZIILEX, f.YAZIILEY, text);
    // These follow the customer's name and address, which take KURUMADIY and the row below it.
    // With KURUMADIY at 10 they land on rows 12, 13 and 14.
    if (m_bHastaBilgileri) {
        text.Format("Hasta: %s", (LPCTSTR)m_strHastaAdi);
        dc->TextOut(f.KURUMADIX, Beside(f.KURUMADIY, 2), text);
        text.Format("TC No: %s", (LPCTSTR)m_strHastaTcNo);
        dc->TextOut(f.KURUMADIX, Beside(f.KURUMADIY, 3), text);
        text.Format("Sicil No: %s", (LPCTSTR)m_strHastaSicilNo);
        dc->TextOut(f.KURUMADIX, Beside(f.KURUMADIY, 4), text);
    }
}

// ---- the summary -----------------------------------------------------------

CString CFaturaDlg::SummarySql(BOOL fast) const {
    const int id = m_pBilgi->FATURA_ID;
    CString sql;
    if (!IsHandWritten()) {
        // The diagnosis is a subquery with TOP 1, not a join: a line with several diagnoses would
        // otherwise come back several times and be added to the totals each time.
        sql.Format("SELECT HASTA_ADI = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, ''), H.TC_NO, H.SICIL_NO, "
                   "S.BIRIM_ADI, I.BIRIM_KOD, I.FORM_ID, F.TARIH, HIZMET_ADI = Z.ADI, Z.KOD_TEXT, I.MIKTAR, "
                   "I.TUTAR, TANI = (SELECT TOP 1 T.KOD + ' - ' + T.TESHIS_ADI FROM DOKTOR_TANI DT (NOLOCK) "
                   "INNER JOIN TESHISLER T (NOLOCK) ON T.TESHIS_ID = DT.TESHIS_ID WHERE DT.FORM_ID = I.FORM_ID "
                   "AND DT.BIRIM_KOD = I.BIRIM_KOD AND DT.ITEM_ID = I.ITEM_ID ORDER BY DT.ID), F.PROVIZYON_NO "
                   "FROM FATURA_ITEM I (NOLOCK) "
                   "INNER JOIN HASTA_FORM F (NOLOCK) ON F.FORM_ID = I.FORM_ID AND F.BIRIM_KOD = I.BIRIM_KOD "
                   "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = F.HASTA_ID "
                   "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = I.BIRIM_KOD "
                   "INNER JOIN HIZMETLER Z (NOLOCK) ON Z.KOD_ID = I.HIZMET_ID "
                   "WHERE I.FATURA_ID = %d ORDER BY F.BALYA_TARIH, I.ID",
                   id);
    } else {
        // The LEFT JOIN keeps the lines of a person without a diagnosis; an inner join would drop
        // them and their amounts.
        sql.Format("SELECT HASTA_ADI = ISNULL(D.ADI, '') + ' ' + ISNULL(D.SOYADI, ''), TC_NO = '', "
                   "SICIL_NO = D.SICILNO, S.BIRIM_ADI, I.BIRIM_KOD, I.FORM_ID, D.TARIH, HIZMET_ADI = Z.ADI, "
                   "Z.KOD_TEXT, I.MIKTAR, I.TUTAR, TANI = T.KOD + ' - ' + T.TESHIS_ADI, PROVIZYON_NO = '' "
                   "FROM FATURA_ITEM I (NOLOCK) INNER JOIN HASTA_DIGER D (NOLOCK) ON D.FORM_ID = I.FORM_ID "
                   "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = I.BIRIM_KOD "
                   "INNER JOIN HIZMETLER Z (NOLOCK) ON Z.KOD_ID = I.HIZMET_ID "
                   "LEFT JOIN TESHISLER T (NOLOCK) ON T.TESHIS_ID = D.TESHIS_ID "
                   "WHERE I.FATURA_ID = %d ORDER BY %s",
                   id, fast ? "I.FORM_ID, I.ID" : "I.TARIH, I.ID");
    }
    return sql;
}

// Copies the whole result into memory, which lets the prints compare neighbouring rows and leaves
// m_Ado free. TRUE promises at least one row. A failed query returns FALSE without a message, an
// empty result with one.
BOOL CFaturaDlg::ReadSummaryRows(BOOL fast, std::vector<SummaryRow>& rows) {
    rows.clear();
    m_Ado.SetSQL(SummarySql(fast));
    if (!m_Ado.Refresh()) return FALSE;
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
        SummaryRow r;
        // Declared inside the loop, as the row is, so nothing read for one line can carry over to
        // the next.
        COleDateTime date;
        m_Ado.GetValue("HASTA_ADI", r.name);
        m_Ado.GetValue("TC_NO", r.tcNo);
        m_Ado.GetValue("SICIL_NO", r.sicilNo);
        m_Ado.GetValue("BIRIM_ADI", r.unitName);
        m_Ado.GetValue("BIRIM_KOD", r.unit);
        m_Ado.GetValue("FORM_ID", r.formId);
        m_Ado.GetValue("TARIH", date);
        m_Ado.GetValue("HIZMET_ADI", r.service);
        m_Ado.GetValue("KOD_TEXT", r.code);
        m_Ado.GetValue("MIKTAR", r.quantity);
        m_Ado.GetValue("TUTAR", r.amount);
        m_Ado.GetValue("TANI", r.diagnosis);
        m_Ado.GetValue("PROVIZYON_NO", r.provision);
        r.date = DateText(date);
        r.provision = ShownProvision(r.provision);
        rows.push_back(r);
    }
    if (rows.empty()) {
        AfxMessageBox("Yazdırılacak Kayıt Yok");
        return FALSE;
    }
    return TRUE;
}

// For invoice 12 with m_nBalyaNo 3 the heading ends in "12-3 İcmal No:3"; a hand-written invoice
// shows only its own number. The fast wording is the shorter one, and its caller cuts it at 80
// columns.
CString CFaturaDlg::SummaryHeading(BOOL fast) const {
    CString heading;
    const int id = m_pBilgi->FATURA_ID;
    if (IsHandWritten())
        heading.Format("Kurum :%s Fatura: %s-%d ", (LPCTSTR)m_strMusteri, (LPCTSTR)DateText(m_dtTarih), id);
    else if (fast)
        heading.Format("Kurum :%s Fatura: %s-%d-%d İcmal No:%d", (LPCTSTR)m_strMusteri, (LPCTSTR)DateText(m_dtTarih),
                       id, m_nBalyaNo, m_nBalyaNo);
    else
        heading.Format("Kurum :%s Fatura İcmali Fatura Tar-No: %s-%d-%d İcmal No:%d", (LPCTSTR)m_strMusteri,
                       (LPCTSTR)DateText(m_dtTarih), id, m_nBalyaNo, m_nBalyaNo);
    return heading;
}

// Prints the files of the invoice one after another, each with a head, its lines and a total,
// either on pages here or as raw text through PrintSummaryFast.
void CFaturaDlg::OnPrintSummary() {
    const bool fast = AfxMessageBox("Hızlı Yazmak İster misiniz", MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (!m_pBilgi || m_pBilgi->FATURA_ID < 1) return;
    if (fast) {
        PrintSummaryFast();
        return;
    }
    // Unlike OnPrint, the header is not loaded again here: the heading, VAT and grand total come
    // from what the members hold at this point.
    UpdateData(TRUE);
    ReadOffice();
    std::vector<SummaryRow> rows;
    if (!ReadSummaryRows(FALSE, rows)) return;
    auto* dc = new CPrinterDC;
    dc->m_bPreview = FALSE;
    dc->m_nPaperWidth = 2500;
    dc->m_nPaperLength = 2800;
    dc->m_nPaperSize = 256;
    OnPrintStart(*dc);
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    dc->StartPage();
    dc->SelectFont(dc->CreateFont(9, 7));
    dc->TextOut(0, 0, SummaryHeading(FALSE));
    dc->TextOut(0, 1, Dashes(147));
    // The heading and the dashes take rows 0 and 1 of the first page. Later pages have no heading
    // and start at row 0.
    int row = 2, protocol = 1;
    COleCurrency fileTotal(0, 0);
    CString text;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SummaryRow& r = rows[i];
        // A file is known by its form number together with its unit, as in the join to HASTA_FORM.
        // Comparing the form number alone would run two units' files together when their numbers
        // are equal.
        if (i == 0 || r.formId != rows[i - 1].formId || r.unit != rows[i - 1].unit) {
            if (i > 0) {
                text.Format("Toplam Tutar :    %s", (LPCTSTR)Money(fileTotal));
                dc->TextRight(95, row, text);
                NextSummaryRow(dc, row);
                if (row != 3) dc->TextOut(5, row, Dashes(147));
                NextSummaryRow(dc, row);
            }
            // Cleared only after the previous file's total has been printed from it.
            fileTotal = COleCurrency(0, 0);
            text.Format("Adı: %s", (LPCTSTR)r.name);
            dc->TextOut(0, row, text);
            text.Format("Sicil No: %s", (LPCTSTR)r.sicilNo);
            dc->TextOut(35, row, text);
            text.Format("Tc No: %s", (LPCTSTR)r.tcNo);
            dc->TextOut(60, row, text);
            // Two numbers: the form number, then the file's running number within this print.
            text.Format("Protokol No:%d  %d", r.formId, protocol++);
            dc->TextOut(80, row, text);
            NextSummaryRow(dc, row);
            text.Format("S.O: %s", (LPCTSTR)r.unitName);
            dc->TextOut(0, row, text);
            text.Format("Tarih: %s", (LPCTSTR)r.date);
            dc->TextOut(35, row, text);
            text.Format("Provizyon No: %s", (LPCTSTR)r.provision);
            dc->TextOut(60, row, text);
            NextSummaryRow(dc, row);
            // The head shows the diagnosis of the file's first line; those of its other lines are
            // not printed.
            text.Format("Tanı: %s", (LPCTSTR)r.diagnosis);
            dc->TextOut(0, row, text);
            NextSummaryRow(dc, row);
            dc->TextOut(0, row, "Kod");
            dc->TextOut(20, row, "Adı");
            dc->TextOut(65, row, "Adet");
            dc->TextRight(75, row, "Fiyat");
            dc->TextRight(90, row, "Tutar");
            NextSummaryRow(dc, row);
        }
        dc->TextOut(0, row, r.code);
        dc->TextOut(20, row, r.service);
        text.Format("%d", r.quantity);
        dc->TextOut(65, row, text);
        dc->TextRight(75, row, UnitPrice(r.amount, r.quantity));
        dc->TextRight(90, row, Money(r.amount));
        NextSummaryRow(dc, row);
        fileTotal += r.amount;
    }
    text.Format("Toplam Tutar :    %s", (LPCTSTR)Money(fileTotal));
    dc->TextRight(90, row, text);
    NextSummaryRow(dc, row);
    NextSummaryRow(dc, row);
    if (m_Kdv != COleCurrency(0, 0)) {
        text.Format("KDV :    %s", (LPCTSTR)Money(m_Kdv));
        dc->TextRight(90, row, text);
        NextSummaryRow(dc, row);
    }
    text.Format("GENEL TOPLAM :    %s", (LPCTSTR)Money(m_GenelToplam));
    dc->TextRight(90, row, text);
    // Three steps leave two empty rows above the signature. Empty rows also go through
    // NextSummaryRow, so the signature cannot fall below the last row of a page.
    for (int k = 0; k < 3; ++k) NextSummaryRow(dc, row);
    text.Format("Tahakkuk Memuru : %s", (LPCTSTR)m_strTahakkukMemuru);
    dc->TextRight(90, row, text);
    text.Format("Sayfa : %d", dc->m_nPageCount);
    // The last page is not closed by NextSummaryRow, so its number is written here, four rows
    // under the signature: a signature on row 40 puts it on row 44.
    dc->TextOut(85, row + 4, text);
    OnPrintPage(*dc);
    dc->EndPage();
    dc->EndDoc();
}

// Moves to the next row and turns the page when the current one is full. It has to be called after
// each printed row, with row always naming the next free one. At row 67 the step gives 68, so the
// page number is printed there, the page is closed and row becomes 0. A file's head may therefore
// be split between two pages.
void CFaturaDlg::NextSummaryRow(CPrinterDC* dc, int& row) {
    if (++row <= kSummaryLastRow) return;
    CString text;
    text.Format("Sayfa : %d", dc->m_nPageCount);
    dc->TextOut(85, kSummaryLastRow + 1, text);
    OnPrintPage(*dc);
    dc->EndPage();
    dc->StartPage();
    row = 0;
}

// ---- the fast summary: 80-column raw text ----------------------------------

void CFaturaDlg::AppendField(const CString& text, int width, BOOL rightAligned) {
    CString field = text.GetLength() > width ? text.Left(width) : text;
    CString pad(' ', width - field.GetLength());
    m_strLine += rightAligned ? pad + field : field + pad;
}

// Sends m_strLine as one line of 80 characters and empties it for the next. After the 58th line it
// also writes the page number and a form feed.
void CFaturaDlg::EndLine() {
    CString line = m_strLine.GetLength() > kFastLineWidth ? m_strLine.Left(kFastLineWidth) : m_strLine;
    line += CString(' ', kFastLineWidth - line.GetLength());
    TurkishToAscii(line);
    DWORD written = 0;
    WritePrinter(m_hPrinter, (LPVOID)line.GetString(), (DWORD)line.GetLength(), &written);
    m_strLine.Empty();
    if (++m_nLineCount < kFastLinesPerPage) return;
    CString page;
    page.Format("Sayfa No : %d", ++m_nPageNo);
    m_strLine.Empty();
    // The page number is sent directly, not by a call to EndLine: the count still stands at 58, so
    // that call would find the page full again and never come back. Its text has no Turkish letter
    // to convert.
    AppendField(page, kFastLineWidth, TRUE);
    WritePrinter(m_hPrinter, (LPVOID)m_strLine.GetString(), (DWORD)m_strLine.GetLength(), &written);
    WritePrinter(m_hPrinter, (LPVOID) "\f", 1, &written);
    m_strLine.Empty();
    m_nLineCount = 0;
}

// Sends a bare line feed, leaving m_strLine and the line count as they are.
void CFaturaDlg::EmptyLine() {
    DWORD written = 0;
    WritePrinter(m_hPrinter, (LPVOID) "\n", 1, &written);
}

// Writes the summary straight to the print spooler. The rows are read and the printer is chosen
// first; then printer, document and page are opened in that order, and each failure closes what is
// already open and sets m_hPrinter back to null. EndLine and EmptyLine work only while that handle
// is open.
void CFaturaDlg::PrintSummaryFast() {
    UpdateData(TRUE);
    std::vector<SummaryRow> rows;
    if (!ReadSummaryRows(TRUE, rows)) return;
    CString printer;
    {
        // the printer is chosen as for a page print; no page goes through it
        auto* dc = new CPrinterDC;
        dc->m_bPreview = FALSE;
        dc->m_nPaperWidth = 2500;
        dc->m_nPaperLength = 2800;
        dc->m_nPaperSize = 256;
        OnPrintStart(*dc);
        const BOOL chosen = dc->CreatePrinterDC(TRUE);
        // Copied before the delete, as the name belongs to the device context.
        printer = dc->m_strDevice;
        delete dc;
        if (!chosen || printer.IsEmpty()) return;
    }
    if (!OpenPrinter(printer.GetBuffer(), &m_hPrinter, nullptr)) {
        m_hPrinter = nullptr;
        return;
    }
    char docName[] = "Fatura İcmal";
    char dataType[] = "RAW";
    DOC_INFO_1 doc;
    doc.pDocName = docName;
    doc.pDatatype = dataType;
    if (StartDocPrinter(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
        ClosePrinter(m_hPrinter);
        m_hPrinter = nullptr;
        return;
    }
    if (!StartPagePrinter(m_hPrinter)) {
        EndDocPrinter(m_hPrinter);
        ClosePrinter(m_hPrinter);
        m_hPrinter = nullptr;
        return;
    }
    m_strLine.Empty();
    // These members keep their values from one print to the next, so they are cleared for each.
    // EndLine raises the page number before printing it, which makes the first page 1.
    m_nLineCount = m_nPageNo = 0;
    CString text;
    AppendField(SummaryHeading(TRUE), kFastLineWidth, FALSE);
    EndLine();
    // AppendField cuts the 147 dashes to 80.
    AppendField(Dashes(147), kFastLineWidth, FALSE);
    EndLine();
    EmptyLine();
    int protocol = 1;
    COleCurrency fileTotal(0, 0), grand(0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SummaryRow& r = rows[i];
        if (i == 0 || r.formId != rows[i - 1].formId || r.unit != rows[i - 1].unit) {
            if (i > 0) {
                text.Format("Toplam Tutar :    %s", (LPCTSTR)Money(fileTotal));
                AppendField(text, kFastLineWidth, TRUE);
                EndLine();
                AppendField(Dashes(147), kFastLineWidth, FALSE);
                EndLine();
            }
            fileTotal = COleCurrency(0, 0);
            text.Format("Adı: %s", (LPCTSTR)r.name);
            // The five widths, 20, 25, 20, 12 and 3, fill the 80 columns exactly. A wider field
            // here would push the running number past the edge, where EndLine cuts it off.
            AppendField(text, 20, FALSE);
            text.Format("Sicil No: %s", (LPCTSTR)r.sicilNo);
            AppendField(text, 25, FALSE);
            text.Format("Tc No: %s", (LPCTSTR)r.tcNo);
            AppendField(text, 20, FALSE);
            text.Format("Prt:%d", r.formId);
            AppendField(text, 12, FALSE);
            text.Format("%d", protocol++);
            AppendField(text, 3, TRUE);
            EndLine();
            text.Format("S.O: %s", (LPCTSTR)r.unitName);
            AppendField(text, 20, FALSE);
            text.Format("Tarih: %s", (LPCTSTR)r.date);
            AppendField(text, 25, FALSE);
            text.Format("Provizyon No: %s", (LPCTSTR)r.provision);
            AppendField(text, 20, FALSE);
            EndLine();
            // These widths are those of the service lines below, 12, 33, 10, 10 and 15, and have
            // to change together with them.
            AppendField("Kod", 12, FALSE);
            AppendField("Adı", 33, FALSE);
            AppendField("Adet", 10, FALSE);
            AppendField("Fiyat", 10, FALSE);
            AppendField("Tutar", 15, TRUE);
            EndLine();
            text.Format("Tanı: %s", (LPCTSTR)r.diagnosis);
            // Wider than the line on purpose of the call alone: EndLine cuts it, so at most 80
            // characters of the diagnosis are printed.
            AppendField(text, 100, FALSE);
            EndLine();
        }
        AppendField(r.code, 12, FALSE);
        AppendField(r.service, 33, FALSE);
        // The five blanks are part of the text, so the number ends in the fifth of its ten places:
        // 3 becomes four blanks, the 3 and five blanks.
        text.Format("%d     ", r.quantity);
        AppendField(text, 10, TRUE);
        // a price of a thousand or more kept whole, right in its six places
        // and the four blanks after them
        AppendField(UnitPrice(r.amount, r.quantity), 10, TRUE);
        AppendField(Money(r.amount), 15, TRUE);
        EndLine();
        fileTotal += r.amount;
        // The grand total here is the sum of the printed rows; the page summary prints
        // m_GenelToplam instead.
        grand += r.amount;
    }
    text.Format("Toplam Tutar :    %s", (LPCTSTR)Money(fileTotal));
    AppendField(text, kFastLineWidth, TRUE);
    EndLine();
    EmptyLine();
    EmptyLine();
    text.Format("GENEL TOPLAM :    %s", (LPCTSTR)Money(grand));
    AppendField(text, kFastLineWidth, TRUE);
    EndLine();
    for (int k = 0; k < 4; ++k) EmptyLine();
    // The signature comes from a setting, not from the office record, which is why ReadOffice is
    // not called on this path.
    text.Format("Tahakkuk Memuru : %s",
                (LPCTSTR)mexor_invoicing::SettingText(mexor_invoicing::kFaturaIcmalTahakkukMemuru));
    AppendField(text, 50, FALSE);
    EndLine();
    DWORD written = 0;
    // Pushes out the last page, which EndLine ejects only when it is full.
    WritePrinter(m_hPrinter, (LPVOID) "\f", 1, &written);
    EndPagePrinter(m_hPrinter);
    EndDocPrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
}

// ---- the summary list --------------------------------------------------------

void CFaturaDlg::OnPrintSummaryList() {
    if (!m_pBilgi || m_pBilgi->FATURA_ID < 1) return;
    UpdateData(TRUE);
    const int id = m_pBilgi->FATURA_ID;
    CString sql;
    if (!IsHandWritten())
        sql.Format("SELECT HASTA_ADI = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, ''), "
                   "PROTOKOL_NO = CONVERT(VARCHAR(12), I.FORM_ID), I.BIRIM_KOD, TUTAR = SUM(I.TUTAR) "
                   "FROM FATURA_ITEM I (NOLOCK) "
                   "INNER JOIN HASTA_FORM F (NOLOCK) ON F.FORM_ID = I.FORM_ID AND F.BIRIM_KOD = I.BIRIM_KOD "
                   "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = F.HASTA_ID WHERE I.FATURA_ID = %d "
                   "GROUP BY H.ADI, H.SOYADI, I.FORM_ID, I.BIRIM_KOD, F.BALYA_TARIH "
                   "ORDER BY F.BALYA_TARIH, I.FORM_ID, I.BIRIM_KOD",
                   id);
    else
        sql.Format("SELECT HASTA_ADI = ISNULL(D.ADI, '') + ' ' + ISNULL(D.SOYADI, ''), PROTOKOL_NO = D.SICILNO, "
                   "D.TARIH, TUTAR = SUM(I.TUTAR) FROM FATURA_ITEM I (NOLOCK) "
                   "INNER JOIN HASTA_DIGER D (NOLOCK) ON D.FORM_ID = I.FORM_ID WHERE I.FATURA_ID = %d "
                   "GROUP BY D.ADI, D.SOYADI, D.SICILNO, D.TARIH, I.FORM_ID ORDER BY D.TARIH, I.FORM_ID",
                   id);
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    const long files = m_Ado.RowCount();
    if (files < 1) {
        AfxMessageBox("Yazdırılacak Kayıt Yok");
        return;
    }
    auto* dc = new CPrinterDC;
    dc->m_bPreview = FALSE;
    OnPrintStart(*dc);
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    dc->StartPage();
    dc->SelectFont(dc->CreateFont(8, 6));
    const CString date = DateText(m_dtTarih), number = InvoiceNumberText();
    int row = 0;
    // Prints the heads in bold and sets row back to 8, the first row under them. It runs for the
    // first page and again after each page turn.
    auto heads = [&] {
        CString text;
        dc->SetBold();
        dc->TextOut(3, 3, "FATURA İÇMAL LİSTESİ");
        text.Format("Kurum :%s", (LPCTSTR)m_strMusteri);
        dc->TextOut(3, 4, text);
        dc->TextOut(3, 7, "S.No");
        dc->TextOut(14, 7, "Protokol No");
        dc->TextOut(29, 7, "Adı-Soyadı");
        dc->TextOut(88, 7, "Fatura Tarih");
        dc->TextOut(102, 7, "Fatura No");
        dc->TextRight(133, 7, "Fatura Tutar");
        dc->SetNormal();
        row = 8;
    };
    heads();
    CString text;
    for (long n = 1; n <= files; ++n, m_Ado.MoveNext()) {
        // Tested before a row is printed, not after: 77 files fill one page exactly, and only a
        // 78th opens another.
        if (row >= kListHeadRow) {
            OnPrintPage(*dc);
            dc->EndPage();
            dc->StartPage();
            heads();
        }
        CString name, protocol;
        COleCurrency amount(0, 0);
        m_Ado.GetValue("HASTA_ADI", name);
        m_Ado.GetValue("PROTOKOL_NO", protocol);
        m_Ado.GetValue("TUTAR", amount);
        text.Format("%ld", n);
        dc->TextRight(8, row, text);
        dc->TextOut(14, row, protocol);
        dc->TextOut(29, row, name);
        dc->TextOut(88, row, date);
        dc->TextOut(102, row, number);
        dc->TextRight(133, row, Money(amount));
        ++row;
    }
    ++row;  // one row left empty
    if (m_Kdv != COleCurrency(0, 0)) {
        text.Format("KDV :    %s", (LPCTSTR)Money(m_Kdv));
        dc->TextRight(133, row++, text);
    }
    dc->SetBold();
    text.Format("Genel Toplam : %s", (LPCTSTR)Money(m_GenelToplam));
    dc->TextRight(133, row, text);
    dc->SetNormal();
    OnPrintPage(*dc);
    dc->EndPage();
    dc->EndDoc();
}
