/*
 * Loads the sub-parameters of one sample, shows them as rows of controls in two columns, and saves
 * and prints them. LoadSample fills m_Rows, and SaveRows and PrintRows later work on that same
 * list, so it has to run first. A value found in the result summary takes precedence over the one
 * stored with the row, and saving rebuilds the summary from the rows. A row named "." is a spacer:
 * it takes up a line on the form and on paper but has no controls and is not saved.
 */
#include "LabOrnekTakipHemogram.h"
#include "ResultSummary.h"
#include "data/ExecSql.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

namespace {
// A column's templates: name, flag, value, unit, minimum, maximum.
const int kHemogramLeft[] = {IDC_LRF_ADI, IDC_LRF_HL, IDC_LRF_BULGU, IDC_LRF_BIRIM, IDC_LRF_MIN, IDC_LRF_MAX};
// Same order as kHemogramLeft, because LoadSample picks one of the two arrays and indexes it from
// 0 to 5.
const int kHemogramRight[] = {IDC_LRF_ADI2, IDC_LRF_HL2, IDC_LRF_BULGU2, IDC_LRF_BIRIM2, IDC_LRF_MIN2, IDC_LRF_MAX2};
// One counter for the whole process, shared by all instances of this form; ControlIdCounter hands
// it out by reference so that the base class can change it.
UINT g_nHemogramNextId = 0;
}  // namespace

BEGIN_MESSAGE_MAP(CLabOrnekTakipHemogram, CLabResultForm)
END_MESSAGE_MAP()

CLabOrnekTakipHemogram::CLabOrnekTakipHemogram(CWnd* pParent) : CLabResultForm(IDD, pParent) {}

UINT& CLabOrnekTakipHemogram::ControlIdCounter() { return g_nHemogramNextId; }

void CLabOrnekTakipHemogram::DoDataExchange(CDataExchange* pDX) {
    CLabResultForm::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOH_ACIKLAMA, m_strAciklama);
}

// Rows without a result edit, such as the "." spacers, are passed over. The value is read first so
// that the range check sees what is typed, and the flag is shown last because it depends on that
// check.
void CLabOrnekTakipHemogram::COrnItem::Evaluate() {
    if (!m_pBulgu) return;
    ReadValue();
    EvaluateRange(TRUE);
    ShowFlag();
}

CString CLabOrnekTakipHemogram::ApproverName() const { return TheMexorApp().m_Session.UserName; }

// Works in numbered steps, each needing the one before. A failed query returns early, after
// ClearRows, so rows of the previous sample do not remain in the list.
void CLabOrnekTakipHemogram::LoadSample() {
    // 1.
    ClearRows();
    const std::initializer_list<int> templates = {IDC_LRF_ADI,  IDC_LRF_HL,   IDC_LRF_BULGU,  IDC_LRF_BIRIM,
                                                  IDC_LRF_MIN,  IDC_LRF_MAX,  IDC_LRF_ADI2,   IDC_LRF_HL2,
                                                  IDC_LRF_BULGU2, IDC_LRF_BIRIM2, IDC_LRF_MIN2, IDC_LRF_MAX2};
    ShowControls(templates, TRUE);
    ShowControls({IDC_LRF_BASLIK_TEST, IDC_LRF_BASLIK_SONUC, IDC_LRF_BASLIK_BIRIM, IDC_LRF_BASLIK_REFERANS}, TRUE);
    m_strSummary.Empty();
    m_strAciklama.Empty();
    if (!ReadHeader()) return;
    // The destructor hides the templates on every return below this point, whether loading fails
    // halfway or finishes.
    struct HideTemplates {
        CLabOrnekTakipHemogram* form;
        // Copying an initializer_list does not copy its elements. This one refers to the array
        // behind templates, which is declared before hide and therefore outlives it.
        std::initializer_list<int> ids;
        ~HideTemplates() { form->ShowControls(ids, FALSE); }
    } hide{this, templates};
    // 2.
    CString sql;
    sql.Format("SELECT ACIKLAMA = ISNULL(ACIKLAMA, '') FROM LAB_ORNEKLERI (NOLOCK) WHERE ORNEK_ID = %s AND BIRIM_KOD = %s",
               SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    m_Ado.GetValue("ACIKLAMA", m_strAciklama);
    // 3.
    UpdateTitle();
    // Moves the note just read into its edit, so it must follow the query.
    UpdateData(FALSE);
    // 4.
    if (!ReadSummary(m_strSummary, FALSE)) return;
    // 5.
    sql.Format("SELECT A.HIZMET_ID, A.ALT_GRUP_ID, ADI = ISNULL(D.ADI, ''), BULGU = ISNULL(A.BULGU, ''), "
               "MINIMUM = ISNULL(A.MINIMUM, ''), MAXIMUM = ISNULL(A.MAXIMUM, ''), BIRIM = ISNULL(A.BIRIM, ''), "
               "DEF_BIRIM = ISNULL(D.BIRIM, ''), E_MIN = ISNULL(D.E_MIN, ''), E_MAX = ISNULL(D.E_MAX, ''), "
               "K_MIN = ISNULL(D.K_MIN, ''), K_MAX = ISNULL(D.K_MAX, ''), PANIK_MIN = ISNULL(D.PANIK_MIN, ''), "
               "PANIK_MAX = ISNULL(D.PANIK_MAX, '') "
               "FROM LAB_ORNEKLERI_ALTGRUP A (NOLOCK) "
               "INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = A.HIZMET_ID "
               "INNER JOIN LAB_HASHIZ_ALTGRUP D (NOLOCK) ON D.HIZMET_KOD_ID = A.HIZMET_ID "
               "AND D.ALT_GRUP_ID = A.ALT_GRUP_ID AND D.SERVIS_ID = %s "
               "WHERE A.ORNEK_ID = %s AND A.BIRIM_KOD = %s ORDER BY D.SIRA, A.ALT_GRUP_ID",
               SqlInt(m_nLaboratuarId).GetString(), SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    CAdoCtrl q;
    q.SetSQL(sql);
    if (!q.Refresh()) return;
    for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
        auto* row = new COrnItem;
        q.GetValue("HIZMET_ID", row->HIZMET_ID);
        q.GetValue("ALT_GRUP_ID", row->ALT_GRUP_ID);
        q.GetValue("ADI", row->ADI);
        q.GetValue("BULGU", row->BULGU);
        q.GetValue("PANIK_MIN", row->PANIK_MIN);
        q.GetValue("PANIK_MAX", row->PANIK_MAX);
        // The loop does not fetch the limits and the unit itself; this call gets the query for
        // that and must run while the query still stands on the row's record.
        ChooseRange(q, *row);
        m_Rows.AddTail(row);
    }
    // 6.
    int line = 1;
    const int* column = kHemogramLeft;
    BOOL plt = FALSE;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        if (row->ADI == "PLT" && !plt) {
            plt = TRUE;
            column = kHemogramRight;
            line = 1;
        }
        if (row->ADI == ".") {
            ++line;
            continue;
        }
        CString value;
        // Done before the controls are made, so the edit opens with the summary's value. The
        // stored BULGU changes only when SaveRows runs.
        if (FindSummaryValue(m_strSummary, row->ADI, FALSE, value)) row->BULGU = value;
        row->m_pAdi = static_cast<CEdit*>(MakeControl(*row, column[0], line, 1, TRUE, row->ADI));
        row->m_pFlag = static_cast<CStatic*>(MakeControl(*row, column[1], line, 1, TRUE, ""));
        row->m_pBulgu = static_cast<CEdit*>(MakeControl(*row, column[2], line, 1, TRUE, row->BULGU));
        row->m_pBirim = static_cast<CStatic*>(MakeControl(*row, column[3], line, 1, TRUE, row->BIRIM));
        row->m_pMin = static_cast<CStatic*>(MakeControl(*row, column[4], line, 1, TRUE, row->MINIMUM));
        row->m_pMax = static_cast<CStatic*>(MakeControl(*row, column[5], line, 1, TRUE, row->MAXIMUM));
        // Needs the value and flag controls made above: without m_pBulgu it would return at once.
        row->Evaluate();
        ++line;
    }
    // 7.
    if (!plt)
        ShowControls({IDC_LRF_BASLIK_TEST, IDC_LRF_BASLIK_SONUC, IDC_LRF_BASLIK_BIRIM, IDC_LRF_BASLIK_REFERANS}, FALSE);
    // 8.
    ShowPanicNotice();
}

// Writes each row, then the sample's own record, then the summary. It returns FALSE at the first
// update that fails and does not itself undo those already made.
BOOL CLabOrnekTakipHemogram::SaveRows(CExecSql& exec) {
    // Brings the typed note into m_strAciklama, which is written below.
    UpdateData(TRUE);
    CString summary;
    BOOL resulted = FALSE;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        if (row->ADI == ".") continue;
        row->ReadValue();
        SetText(exec, "BULGU", row->BULGU);
        SetText(exec, "MINIMUM", row->MINIMUM);
        SetText(exec, "MAXIMUM", row->MAXIMUM);
        SetText(exec, "BIRIM", row->BIRIM);
        SetText(exec, "PANIK_MESAJ", row->m_strPanik);
        CString where;
        where.Format(" WHERE ORNEK_ID = %s AND HIZMET_ID = %s AND BIRIM_KOD = %s AND ALT_GRUP_ID = %s",
                     SqlInt(ORNEK_ID).GetString(), SqlInt(row->HIZMET_ID).GetString(), SqlText(BIRIM_KOD).GetString(),
                     SqlInt(row->ALT_GRUP_ID).GetString());
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ALTGRUP", where)) return FALSE;
        CString entry;
        // Empty values get an entry too: WBC with 7.2 and RBC without a value give
        // "#WBC:7.2#RBC:". LoadSample looks values up by the same ADI.
        entry.Format("#%s:%s", row->ADI.GetString(), row->BULGU.GetString());
        summary += entry;
        if (!row->BULGU.IsEmpty()) resulted = TRUE;
    }
    // A yes or no rather than a count: one filled value makes it 1, and saving with all values
    // cleared sets it back to 0.
    exec.SetValue("SONUCLANAN_SAYISI", resulted ? 1 : 0);
    SetText(exec, "ACIKLAMA", m_strAciklama);
    exec.SetWhere("ORNEK_ID", ORNEK_ID);
    exec.SetWhere("BIRIM_KOD", BIRIM_KOD);
    if (!exec.ExecuteUpdate("LAB_ORNEKLERI")) return FALSE;
    // The key is given again for the summary's separate update of the same sample.
    exec.SetWhere("ORNEK_ID", ORNEK_ID);
    exec.SetWhere("BIRIM_KOD", BIRIM_KOD);
    return ExecuteSummaryUpdate(exec, summary, kSummaryTwoPieces);
}

// Seven edges bound six cells, cell i lying between edges i and i + 1. With m_nCw 10 and m_nLh 20
// they are 100, 405, 445, 515, 675, 775 and 875; the limit of 115 character widths, here 1150,
// applies to the last edge only.
std::vector<int> CLabOrnekTakipHemogram::BandEdges() const {
    const int cw = m_nCw, lh = m_nLh;
    const int name = 10 * cw, flag = name + 5 + 15 * lh, value = flag + 2 * lh, unit = value + 7 * cw;
    const int min = unit + 8 * lh, max = min + 5 * lh;
    return {name, flag, value, unit, min, max, std::min(max + 5 * lh, 115 * cw)};
}

void CLabOrnekTakipHemogram::PrintRows(CPrinterDC& dc, int& y) {
    const std::vector<int> x = BandEdges();
    // One and a half text lines in whole units: a line height of 21 gives 31.
    const int rh = m_nLh * 3 / 2;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        if (row->ADI == ".") {
            // an empty line, not underlined
            y += rh;
            NewPageIfPast(dc, y, rh);
            continue;
        }
        {
            CRect name(x[0] + 5, y, x[1], y + rh), flag(x[1], y, x[2], y + rh), value(x[2], y, x[3], y + rh);
            CRect unit(x[3], y, x[4], y + rh), min(x[4], y, x[5], y + rh), max(x[5], y, x[6], y + rh);
            // DT_NOPREFIX prints an ampersand as it is; otherwise DrawText would drop it and
            // underline the next letter.
            dc.DrawText(row->ADI, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.DrawText(row->HLAYAR, &flag, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.DrawText(row->BULGU, &value, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            // The value is right-aligned against the edge where the unit begins, so the leading
            // space keeps the two apart.
            dc.DrawText(" " + row->BIRIM, &unit, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.DrawText(row->MINIMUM, &min, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.DrawText(row->MAXIMUM, &max, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        EndPrintRow(dc, y, x[0], x[6], rh, rh);
    }
    if (m_strAciklama.IsEmpty()) return;
    CString notes;
    notes.Format("Notlar:%s", m_strAciklama.GetString());
    // Comes before the box is computed, because the box takes its position from y.
    NewPageIfPast(dc, y, 5 * m_nLh);
    CRect box(10 * m_nCw, y + m_nLh / 2, 125 * m_nCw, y + m_nLh / 2 + 5 * m_nLh);
    // Long notes wrap at the box width, and lines beyond its height are clipped.
    dc.DrawText(notes, &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
