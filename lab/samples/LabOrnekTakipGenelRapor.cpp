// The printed result report of the general result entry: the page heading
// with the patient block, then per tube a band with its dates and the
// approved results row by row, and the report mark on the sample.
//
// Positions are character cells of the report font (Arial 8 points): columns
// across, rows down at the font's height plus 20 device units.
#include "LabOrnekTakipGenel.h"

#include "controls/PrinterDC.h"
#include "data/InstallSettings.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

namespace {
const int kReportFontSize = 8;
const int kReportFontKind = 6;
const int kTitleFontSize = 13;
const int kRowPitchExtra = 20;  // device units below every row's text
const int kLastRow = 66;        // the first row past a page
const char kDateForm[] = "%d.%m.%Y %H:%M";

CString ReportDate(const COleDateTime& when) { return when.Format(kDateForm); }

// The text starts empty, so a column the grid gives no value for counts as blank; the emptiness
// tests in PrintResults depend on that.
CString ReportText(CFListCtrl& grid, int row, LPCTSTR column) {
    CString text;
    grid.GetItemValue(row, CString(column), text);
    return text;
}

// Starts from 0, which PrintResults treats like any id of 0 or less: no item, no sample.
int ReportInt(CFListCtrl& grid, int row, LPCTSTR column) {
    int value = 0;
    grid.GetItemValue(row, CString(column), value);
    return value;
}

// The text with every kind of line break made CR LF, where the word wrap cuts.
CString ReportCrLf(CString text) {
    // The order matters. Joining CR LF to one LF first keeps the next step from turning it into
    // two breaks. "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    text.Replace("\n", "\r\n");
    return text;
}
}  // namespace

// Returns the last row it used, so callers go on at that row plus 1. The two titles stand at the
// fixed rows 3 and 5, while the patient block and column headings move with m_nReportTop, which
// must be set before the first call. With a top of 4 and column headings it returns 14 and the
// results begin at row 15. It leaves the report font size and normal weight selected.
int CLabOrnekTakipGenel::PrintHeading(CPrinterDC* pDC, BOOL bColumnHeadings) {
    const int top = m_nReportTop;
    pDC->SetFontSize(kTitleFontSize);
    pDC->SetBold();
    pDC->TextCenter(39, 117, 3, CInstallSettings::LabReportTitle());
    pDC->TextCenter(39, 117, 5, CString("LABORATUVAR SONUÇLARI"));
    pDC->SetFontSize(kReportFontSize);

    pDC->TextOut(1, top + 5, "Hasta");
    pDC->TextOut(1, top + 6, "Cinsiyet-Yaş");
    pDC->TextOut(1, top + 7, "ASM");
    pDC->TextOut(1, top + 8, "Doktoru");
    pDC->TextOut(112, top + 6, "İstem Tarihi");
    pDC->TextOut(112, top + 7, "Form No");

    pDC->SetNormal();
    CString text;
    text.Format(": %s %s", m_strAdi.GetString(), m_strSoyadi.GetString());
    pDC->TextOut(16, top + 5, text);
    text.Format(": %s - %s", m_strCinsiyet.GetString(), m_strYas.GetString());
    pDC->TextOut(16, top + 6, text);
    text.Format(": %s", m_strSaglikOcagi.GetString());
    pDC->TextOut(16, top + 7, text);
    text.Format(": %s", m_strDoktor.GetString());
    pDC->TextOut(16, top + 8, text);
    text.Format(": %s", ReportDate(m_dtFormTarihi).GetString());
    pDC->TextOut(132, top + 6, text);
    text.Format(": %d", FORM_ID);
    pDC->TextOut(132, top + 7, text);

    pDC->DrawBox(0.0f, 160.0f, top + 4.5f, top + 9.0f);

    if (!bColumnHeadings) return top + 9;
    const struct {
        int column;
        const char* text;
    } headings[] = {{1, "Tahlil Adı"}, {39, "Bulgu"},  {49, "DY"},   {56, "Text Bulgu"}, {92, "Normal Text"},
                    {107, "Birim"},    {117, "Min."}, {127, "Max."}, {139, "Açıklama"}};
    pDC->SetBold();
    // These columns pair with the TextOut columns in PrintResults, so move both together. Only the
    // text result differs: it starts at 57, or at 40 when the row has no BULGU.
    for (const auto& h : headings) pDC->TextOut(h.column, top + 10, h.text);
    pDC->SetNormal();
    return top + 10;
}

void CLabOrnekTakipGenel::NextReportRow(CPrinterDC* pDC) {
    // Row 65 is the last one written: going from 64 to 65 returns here, going from 65 to 66 closes
    // the page and goes on under a fresh heading. Rows must be advanced through this method, or
    // the page end goes unnoticed.
    if (++m_nReportRow < kLastRow) return;
    pDC->EndPage();
    pDC->StartPage();
    m_nReportRow = PrintHeading(pDC, TRUE) + 1;
}

// Walks the grid once and tells the rows apart by KAYIT, ORNEKITEMID and ACIKLAMA: an item without
// an approver is left out, a row with none of the three is a tube's heading, and the rest print as
// tests or reference lines. With bSelectedOnly, unselected rows are passed over before any of
// this.
void CLabOrnekTakipGenel::PrintResults(BOOL bSelectedOnly) {
    auto* dc = new CPrinterDC;
    // Leaving here also skips the report mark, so a document that never started is not recorded as
    // printed.
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    dc->StartPage();
    dc->SelectFont(dc->CreateFont(kReportFontSize, kReportFontKind));
    dc->m_nCharHeight += kRowPitchExtra;
    m_nReportPitch = dc->m_nCharHeight;
    // Must precede PrintHeading, which reads it here and again on each new page.
    m_nReportTop = TheMexorApp().m_SecenekTable.GetFirstInt("ANTETLI_YUKSEKLIK");
    m_nReportRow = PrintHeading(dc, TRUE) + 1;

    CFListCtrl& grid = m_Grid;
    const int rows = grid.GetItemCount();
    int lastRow = -1;  // the last row considered: its sample gets the report mark
    BOOL skippedTest = FALSE;
    for (int row = 0; row < rows; ++row) {
        if (bSelectedOnly && !(grid.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        // Set before the approval check, so a row left out as unapproved still names the sample;
        // the query at the end then decides about the mark.
        lastRow = row;
        const CString flag = ReportText(grid, row, "HLAYAR");
        if (flag == "H" || flag == "L") dc->SetBold();
        else dc->SetNormal();

        const BOOL saved = ReportText(grid, row, "KAYIT") == "E";
        const int itemId = ReportInt(grid, row, "ORNEKITEMID");
        const CString note = ReportText(grid, row, "ACIKLAMA");
        // An item nobody approved is not printed, and skippedTest makes the reference lines below
        // it go too.
        if (itemId > 0 && ReportText(grid, row, "ONAYLAYAN").IsEmpty()) {
            skippedTest = TRUE;
            continue;
        }
        if (!saved && itemId <= 0 && note.IsEmpty()) {
            // a tube's heading: its band, then the dates of the tube's sample
            skippedTest = FALSE;
            dc->TextInFilledCell(m_nReportRow, 1, 159, ReportText(grid, row, "TETKIKADI"), 11);
            const int tube = ReportInt(grid, row, "TUP_ID");
            COleDateTime resulted(1900, 1, 1, 0, 0, 0);
            // The result date is the latest approval among the tube's saved rows. It is searched
            // in the whole grid, so printing a selection does not change it: approvals at 09:10
            // and 11:40 give 11:40 even if only the first is selected.
            for (int other = 0; other < rows; ++other) {
                if (ReportText(grid, other, "KAYIT") != "E" || ReportInt(grid, other, "TUP_ID") != tube) continue;
                COleDateTime approved;
                grid.GetItemValue(other, CString("ONAYTARIH"), approved);
                if (approved.GetStatus() == COleDateTime::valid && approved > resulted) resulted = approved;
            }
            COleDateTime taken, received;
            grid.GetItemValue(row, CString("ALINDI_TARIH"), taken);
            grid.GetItemValue(row, CString("TESLIM_TARIH"), received);
            CString text;
            text.Format("Numune Alındı Tarihi : %s", ReportDate(taken).GetString());
            dc->TextInFilledCell(m_nReportRow + 1, 1, 159, text, 13);
            text.Format("Lab.Teslim Tarihi : %s", ReportDate(received).GetString());
            // Each of the three date cells runs to column 159, so they are drawn from left to
            // right; the one starting at 1, drawn last, would cover the other two.
            dc->TextInFilledCell(m_nReportRow + 1, 49, 159, text, 13);
            text.Format("Sonuç Tarihi : %s", ReportDate(resulted).GetString());
            dc->TextInFilledCell(m_nReportRow + 1, 107, 159, text, 13);
            // Band, dates and one empty row. Single steps instead of adding 3 let a page end in
            // between be noticed.
            for (int i = 0; i < 3; ++i) NextReportRow(dc);
            continue;
        }
        // A reference line of a test left out goes with it (it would stand
        // under the test before).
        if (!saved && itemId <= 0 && skippedTest) continue;
        // A test that is printed ends the skipping, so its own reference lines appear.
        if (itemId > 0 || saved) skippedTest = FALSE;

        dc->TextOut(1, m_nReportRow, ReportText(grid, row, "TETKIKADI").Left(30));
        // An approved item without a saved result or a note gets its name only.
        if (!saved && note.IsEmpty()) {
            NextReportRow(dc);
            continue;
        }
        const CString bulgu = ReportText(grid, row, "BULGU");
        const CString normal = ReportText(grid, row, "NORMAL_TEXT");
        dc->TextOut(39, m_nReportRow, bulgu);
        if (flag == "H") dc->TextOut(49, m_nReportRow, "Y");
        else if (flag == "L") dc->TextOut(49, m_nReportRow, "D");
        dc->TextOut(107, m_nReportRow, ReportText(grid, row, "BIRIM"));
        dc->TextOut(117, m_nReportRow, ReportText(grid, row, "MINIMUM"));
        dc->TextOut(127, m_nReportRow, ReportText(grid, row, "MAXIMUM"));
        dc->TextOut(139, m_nReportRow, note);
        dc->TextOut(92, m_nReportRow, normal);

        CStringArray lines;
        // The text takes over the space of empty neighbours: with both BULGU and NORMAL_TEXT
        // filled it wraps between 57 and 92, with both empty between 40 and 107.
        dc->WrapText(bulgu.IsEmpty() ? 40 : 57, normal.IsEmpty() ? 107 : 92,
                     ReportCrLf(ReportText(grid, row, "BULGUTEXT")), &lines);
        if (lines.GetSize() == 0) {
            NextReportRow(dc);
            continue;
        }
        const int left = bulgu.IsEmpty() ? 40 : 57;
        // The first line shares the row of the values above, and the row moves on after each line,
        // so three lines use three rows and the next test starts below them.
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            dc->TextOut(left, m_nReportRow, lines[i]);
            NextReportRow(dc);
        }
    }
    dc->EndPage();
    dc->EndDoc();

    // Nothing selected is nothing printed: no sample is marked as reported.
    if (lastRow < 0) return;
    const int sample = ReportInt(grid, lastRow, "ORNEK_ID");
    if (sample <= 0) return;
    CString sql;
    // One item without an approval date is enough to withhold the mark, hence TOP 1.
    sql.Format("SELECT TOP 1 ORNEKITEMID FROM LAB_ORNEKLERI_ITEM (NOLOCK) WHERE ORNEK_ID = %s AND BIRIM_KOD = %s "
               "AND ONAY_TARIHI IS NULL",
               SqlInt(sample).GetString(), SqlText(BIRIM_KOD).GetString());
    m_Ado.SetSQL(sql);
    // A failed query also leaves the sample unmarked.
    if (!m_Ado.Refresh() || m_Ado.RowCount() > 0) return;
    // Printing again moves RAPOR_TARIHI to the database server's current time.
    sql.Format("UPDATE LAB_ORNEKLERI SET YAZDIRILDI = 'E', RAPOR_TARIHI = GETDATE() WHERE ORNEK_ID = %s AND "
               "BIRIM_KOD = %s",
               SqlInt(sample).GetString(), SqlText(BIRIM_KOD).GetString());
    m_Ado.Execute(sql);
}
