/*
 * Prints the approved laboratory samples of a date range as a numbered register. OnInitDialog
 * proposes a number and a day from the stored parameters, OnOK checks the choices, and
 * PrintRegister runs the query, opens the printer and feeds each row to a CRegisterLayout. The
 * layout groups rows by sample: a change of sample finishes the old one and prints a new header,
 * while the rows in between only add to a text. Add therefore depends on the query's order, and
 * Finish must follow the last row. The stored number and date are written only after the document
 * has ended.
 */
#include "LabProtokolDefteri.h"
#include "LabFields.h"
#include "controls/PrinterDC.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

namespace {
const char kRegisterChooseKind[] = "Döküm Tipini Seçiniz";
const char kRegisterNothing[] = "Yazdırılacak Kayıt Bulunamadı";
const char kRegisterTitle[] = "LABORATUVAR KAYIT DEFTERİ";
const char kRegisterLineBreak[] = "\r\n";

// Rows of the detailed listing end at 80 (portrait), of the summary at 50
// (landscape), in cells of the 9-point font.
const int kRegisterDetailedLastRow = 80, kRegisterSummaryLastRow = 50;
// The right edge in columns: titles are centred up to it, the rule above each header runs to it
// and wrapped text stops at it.
const int kRegisterDetailedWidth = 147, kRegisterSummaryWidth = 197;
// The summary's tube list beside the header.
const int kRegisterTubesColumn = 147;
}  // namespace

// One printout's layout: the current row, the register number, the sample
// whose header is printed and the body text gathered for it.
class CRegisterLayout {
public:
    // The first free row lies under the title. In the detailed listing that is 4, so the first
    // header draws its rule at row 5 and its text at 6 and 7, and the body starts at 9.
    CRegisterLayout(CLabProtokolDefteri& owner, CPrinterDC& dc, BOOL detailed, int firstNumber)
        : m_Owner(owner), m_Dc(dc), m_bDetailed(detailed), m_nNumber(firstNumber),
          m_nRow(detailed ? 4 : 2), m_nWidth(detailed ? kRegisterDetailedWidth : kRegisterSummaryWidth) {}

    // Leaves the font at 9 points and normal weight again, because the listing that follows counts
    // its rows and columns in cells of that size.
    void Title() {
        m_Dc.SetBold();
        m_Dc.SetFontSize(12);
        if (m_bDetailed) m_Dc.TextCenterInBox(2, kRegisterDetailedWidth, 2, 4, CString(kRegisterTitle));
        else m_Dc.TextCenterInBox(2, kRegisterSummaryWidth, 1, 3, CString(kRegisterTitle));
        m_Dc.SetFontSize(9);
        m_Dc.SetNormal();
    }

    // A row of the listing, in order.
    void Add(CAdoCtrl& q) {
        int sample = 0;
        q.GetValue("ORNEK_ID", sample);
        // The flag makes the first row open a header even if its sample number is 0, the initial
        // value of m_nSample.
        if (!m_bStarted || sample != m_nSample) {
            if (m_bStarted) FinishSample();
            Header(q);
            m_bStarted = true;
            m_nSample = sample;
        }
        CString tube, test, sub;
        q.GetValue("TUPADI", tube);
        q.GetValue("ADI", test);
        q.GetValue("ALT_ADI", sub);
        if (!m_bDetailed) {
            // Only a tube equal to the one just before it is dropped: rows A, A, B give "A, B".
            // The summary needs no results, so the row ends here.
            if (tube != m_strTube) m_strBody += (m_strBody.IsEmpty() ? "" : ", ") + tube;
            m_strTube = tube;
            return;
        }
        // Each change of tube starts a block. The first needs no line breaks before it; a later
        // one gets two, to end the running line and leave a blank one.
        if (tube != m_strTube) {
            if (m_bFirstTube) m_strBody += tube + ":" + kRegisterLineBreak;
            else m_strBody += CString(kRegisterLineBreak) + kRegisterLineBreak + tube + ":" + kRegisterLineBreak;
            m_bFirstTube = false;
            m_strTube = tube;
        }
        // A test with sub-tests gets a heading line when its name differs from the previous row's.
        // A test without them is named in the result itself.
        if (!sub.IsEmpty() && test != m_strTest) m_strBody += CString(kRegisterLineBreak) + test + ":" + kRegisterLineBreak;
        m_strTest = test;
        CString result, text, unit;
        q.GetValue("BULGU", result);
        q.GetValue("TEXT_BULGU", text);
        q.GetValue("BIRIM", unit);
        // Results follow each other on one running line. A test Na with result 140, no text and
        // unit mmol/L adds "Na:140 mmol/L ".
        m_strBody.AppendFormat("%s:%s%s %s ", (sub.IsEmpty() ? test : sub).GetString(), result.GetString(),
                               text.GetString(), unit.GetString());
    }

    // After the last row.
    void Finish() {
        if (m_bStarted) FinishSample();
    }
    // One past the last number printed: starting from 120, three samples take 120 to 122 and this
    // returns 123.
    int NextNumber() const { return m_nNumber; }

private:
    static CString Number(int value) {
        CString text;
        text.Format("%d", value);
        return text;
    }
    // The hook runs while the old page is still open. Only the summary asks for the title again;
    // detailed pages continue without it.
    void NewPage(bool title) {
        m_Owner.OnRegisterPage(m_Dc);
        m_Dc.EndPage();
        m_Dc.StartPage();
        if (title) Title();
    }
    void Label(int column, int row, const char* text) {
        m_Dc.SetBold();
        m_Dc.TextOut(column, row, CString(text));
        m_Dc.SetNormal();
    }
    // Takes its values from the sample's first row, so they are expected to be the same on the
    // sample's other rows.
    void Header(CAdoCtrl& q) {
        const int r = m_nRow;
        m_Dc.DrawHLine(2, m_nWidth, (float)(r + 1));
        int form = 0, sample = 0;
        COleDateTime accepted, born;
        CString department, patient, sex, institution;
        q.GetValue("FORM_ID", form);
        q.GetValue("ORNEK_ID", sample);
        q.GetValue("KABUL_TARIHI", accepted);
        q.GetValue("SERVIS_ADI", department);
        q.GetValue("HASTA_ADI_SOYADI", patient);
        q.GetValue("DOGUM_TARIHI", born);
        q.GetValue("CINSIYET", sex);
        q.GetValue("KURUM_ADI", institution);
        // From column 115, 25 characters end before column 140, short of the tube list at 147. The
        // detailed listing prints nothing to the right, so it keeps the full name.
        if (!m_bDetailed) department = department.Left(25);
        Label(2, r + 2, "No:");
        m_Dc.TextOut(7, r + 2, Number(m_nNumber++));
        Label(27, r + 2, "Kayıt Tarihi:");
        m_Dc.TextOut(41, r + 2, accepted.Format("%d.%m.%Y %H:%M"));
        Label(62, r + 2, "Dosya No:");
        m_Dc.TextOut(74, r + 2, Number(form));
        Label(87, r + 2, "Örnek No:");
        m_Dc.TextOut(99, r + 2, Number(sample));
        Label(107, r + 2, "Servis:");
        m_Dc.TextOut(115, r + 2, department);
        Label(2, r + 3, "Adı Soyadı:");
        m_Dc.TextOut(16, r + 3, patient);
        Label(62, r + 3, "D.Tarihi:");
        m_Dc.TextOut(74, r + 3, born.Format("%d.%m.%Y"));
        Label(87, r + 3, "Cinsiyet:");
        m_Dc.TextOut(99, r + 3, sex);
        Label(107, r + 3, "Kurum:");
        m_Dc.TextOut(115, r + 3, institution.Left(25));
        // Kept for the summary, whose tube list starts beside the header's first line instead of
        // under it.
        m_nHeaderRow = r + 2;
        m_nRow = r + 5;
        // Forgetting the last tube and test makes the new sample print its own headings, even
        // where the names equal those of the sample before.
        m_strBody.Empty();
        m_strTube.Empty();
        m_strTest.Empty();
        m_bFirstTube = true;
    }
    void FinishSample() {
        CStringArray lines;
        if (m_bDetailed) {
            // The wrapped lines are collected first and drawn one at a time, so that a page can
            // end between any two of them.
            m_Dc.WrapText(2, kRegisterDetailedWidth, m_strBody, &lines);
            for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
                // An empty line draws nothing but still takes up its row. Row 80 is the last one
                // used: after it the counter reaches 81, a new page opens and the text goes on at
                // row 2.
                if (!lines[i].IsEmpty()) m_Dc.TextOut(2, m_nRow, lines[i]);
                if (++m_nRow > kRegisterDetailedLastRow) {
                    NewPage(false);
                    m_nRow = 2;
                }
            }
            return;
        }
        m_Dc.WrapText(kRegisterTubesColumn, kRegisterSummaryWidth, m_strBody, &lines);
        int row = m_nHeaderRow;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            m_Dc.TextOut(kRegisterTubesColumn, row, lines[i]);
            if (++row > kRegisterSummaryLastRow) {
                NewPage(true);
                row = 2;
            }
        }
        // the header's two rows at least: the next sample's line comes under them
        if (lines.GetSize() < 2) row += 2 - (int)lines.GetSize();
        // Replaces the value Header set. With the header at row 4, three tube lines fill rows 4 to
        // 6 and leave 7; a single line leaves 5, raised to 6 above.
        m_nRow = row;
    }

    CLabProtokolDefteri& m_Owner;
    CPrinterDC& m_Dc;
    const BOOL m_bDetailed;
    int m_nNumber;
    int m_nRow;
    const int m_nWidth;
    int m_nHeaderRow = 0;
    bool m_bStarted = false;
    int m_nSample = 0;
    CString m_strBody, m_strTube, m_strTest;
    bool m_bFirstTube = true;
};

CLabProtokolDefteri::CLabProtokolDefteri(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabProtokolDefteri::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LPD_BASLAMA, m_Baslama);
    DDX_Control(pDX, IDC_LPD_BITIS, m_Bitis);
}

// Both hooks do nothing here. They are virtual, so a derived class can act on the context, and the
// layout reaches the page hook as a friend.
void CLabProtokolDefteri::OnRegisterStart(CPrinterDC&) {}
void CLabProtokolDefteri::OnRegisterPage(CPrinterDC&) {}

BOOL CLabProtokolDefteri::OnInitDialog() {
    CFDialog::OnInitDialog();
    int number = 0;
    COleDateTime last;
    m_Ado.SetSQL("SELECT TOP 1 LAB_PROTOKOL_DEFTER_ENSON_SIRANO, LAB_PROTOKOL_DEFTER_ENSON_TARIH FROM PARAMETRELER "
                 "(NOLOCK)");
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
        m_Ado.GetValue("LAB_PROTOKOL_DEFTER_ENSON_SIRANO", number);
        m_Ado.GetValue("LAB_PROTOKOL_DEFTER_ENSON_TARIH", last);
    }
    // The stored number is already the next one to print, so it is shown without adding one.
    lab_fields::SetInt(*this, IDC_LPD_SIRA_NO, number);
    // Both ends of the period are set to the day after the last printed one: after the 14th, both
    // show the 15th. If the stored date is not valid, today is used.
    const COleDateTime start =
        last.GetStatus() == COleDateTime::valid ? last + COleDateTimeSpan(1, 0, 0, 0) : COleDateTime::GetCurrentTime();
    m_Baslama.SetTime(start);
    m_Bitis.SetTime(start);
    return TRUE;
}

// The base handler is not called, so the dialog stays open after printing.
void CLabProtokolDefteri::OnOK() {
    // 1.
    int number = 0;
    if (!lab_fields::TypedInt(*this, IDC_LPD_SIRA_NO, number)) return;
    const bool detailed = IsDlgButtonChecked(IDC_LPD_DETAYLI) == BST_CHECKED;
    const bool summary = IsDlgButtonChecked(IDC_LPD_OZET) == BST_CHECKED;
    // Equal values mean that both kinds or neither are ticked; exactly one is needed.
    if (detailed == summary) {
        AfxMessageBox(kRegisterChooseKind);
        return;
    }
    COleDateTime from, to;
    m_Baslama.GetTime(from);
    m_Bitis.GetTime(to);
    PrintRegister(from, to, number, detailed);
}

BOOL CLabProtokolDefteri::PrintRegister(const COleDateTime& from, const COleDateTime& to, int firstNumber,
                                        BOOL detailed) {
    // 2.
    CString sql;
    // Rows with the same acceptance time are ordered by sample, which keeps a sample's rows
    // together for the layout; tube, test and sub-test order then shape its text. The inner joins
    // drop samples without a patient or form row, while a missing department or institution only
    // leaves its field without a value.
    sql.Format("SELECT V.ORNEK_ID, V.FORM_ID, V.KABUL_TARIHI, V.TUPADI, V.ADI, V.ALT_ADI, V.BULGU, V.TEXT_BULGU, "
               "V.BIRIM, HASTA_ADI_SOYADI = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, ''), H.DOGUM_TARIHI, "
               "H.CINSIYET, S.SERVIS_ADI, K.KURUM_ADI FROM LAB_ORNEKLERI_VIEW V (NOLOCK) "
               "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = V.HASTA_ID "
               "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = V.FORM_ID AND HF.BIRIM_KOD = V.BIRIM_KOD "
               "LEFT OUTER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = V.ISTEYEN_SERVIS_ID "
               "LEFT OUTER JOIN ANLASMALI_KURUM K (NOLOCK) ON K.KURUM_ID = HF.KURUM_ID "
               "WHERE V.ONAY_TARIH IS NOT NULL AND V.REFERANS_SIRA <= 1 AND V.KABUL_TARIHI BETWEEN %s AND %s "
               "ORDER BY V.KABUL_TARIHI, V.ORNEK_ID, V.TUPSIRA, V.HIZMETSIRA, V.ALTGRUPSIRA",
               SqlDayStart(from).GetString(), SqlDayEnd(to).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) {
        AfxMessageBox(kRegisterNothing);
        return FALSE;
    }
    // 3.
    auto* dc = new CPrinterDC;
    // Must agree with the layout's widths: the summary's 197 columns are meant for landscape, the
    // detailed 147 for portrait. It is set before the printer is created.
    dc->m_bLandscape = !detailed;
    OnRegisterStart(*dc);
    if (!dc->CreatePrinterDC(TRUE) || !dc->StartDoc()) {
        // No page has been started yet, so deleting the context is all there is to undo.
        delete dc;
        return FALSE;
    }
    dc->StartPage();
    // 4.
    dc->SelectFont(dc->CreateFont(9, 6));
    CRegisterLayout layout(*this, *dc, detailed, firstNumber);
    layout.Title();
    // 5. to 8.
    for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) layout.Add(m_Ado);
    layout.Finish();
    // 9. the context is gone from here on
    OnRegisterPage(*dc);
    dc->EndPage();
    dc->EndDoc();
    // 10.
    CExecSql exec(&m_Ado);
    // The layout is still usable at this point because NextNumber reads only its own counter and
    // not the context.
    exec.SetValue("LAB_PROTOKOL_DEFTER_ENSON_SIRANO", layout.NextNumber());
    exec.SetValue("LAB_PROTOKOL_DEFTER_ENSON_TARIH", to);
    // The condition matches every row, so the row that OnInitDialog reads with TOP 1 carries the
    // new values whichever it is.
    exec.ExecuteUpdate("PARAMETRELER", "WHERE 1 = 1");
    return TRUE;
}
