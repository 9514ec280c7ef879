/*
 * Shows one sample's tests in two columns for entry, and saves and prints them. LoadSample reads
 * the items into COrnItem rows kept in m_Rows and makes each row's controls from hidden template
 * controls; the other methods then walk through m_Rows. Typed values stay in the controls until
 * ReadControls copies them into the row, so evaluating, checking for approval and saving call it
 * first. A test has either a numeric range with a rerun field or reference lines in words, and
 * that choice decides its controls, its flag and its printed form.
 */
#include "LabOrnekTakipOtoAnalizor.h"
#include "data/ExecSql.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

namespace {
const char kLoaNoRight[] = "Sizin Değiştirme Yetkiniz Yok";
const char kLoaNoApprovalRight[] = "Onaylama Yetkiniz Yok";
const char kLoaEmpty[] = "Test Sonuçunu Boş Olduğunda Onaylama Yapamazsınız";
// A column's templates: name, flag, value, unit, minimum, maximum, rerun, reference line.
const int kLoaLeft[] = {IDC_LRF_ADI, IDC_LRF_HL,  IDC_LRF_BULGU, IDC_LRF_BIRIM,
                        IDC_LRF_MIN, IDC_LRF_MAX, IDC_LOA_RERUN, IDC_LOA_REFERANS};
// Same slot order as kLoaLeft, so one index means the same field in both columns: column[4] is the
// minimum on either side.
const int kLoaRight[] = {IDC_LRF_ADI2, IDC_LRF_HL2,  IDC_LRF_BULGU2, IDC_LRF_BIRIM2,
                         IDC_LRF_MIN2, IDC_LRF_MAX2, IDC_LOA_RERUN2, IDC_LOA_REFERANS2};
// The left column's last line for a test, and for a reference line.
const int kLoaLastTestLine = 23, kLoaLastReferenceLine = 22;
UINT g_nOtoAnalizorNextId = 0;
}  // namespace

BEGIN_MESSAGE_MAP(CLabOrnekTakipOtoAnalizor, CLabResultForm)
END_MESSAGE_MAP()

CLabOrnekTakipOtoAnalizor::CLabOrnekTakipOtoAnalizor(CWnd* pParent) : CLabResultForm(IDD, pParent) {}

// Returns a reference, so an id taken through it moves the counter on for all forms of this class.
UINT& CLabOrnekTakipOtoAnalizor::ControlIdCounter() { return g_nOtoAnalizorNextId; }

void CLabOrnekTakipOtoAnalizor::DoDataExchange(CDataExchange* pDX) {
    CLabResultForm::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOA_LOG_ACKLM, m_strLogAcklm);
}

void CLabOrnekTakipOtoAnalizor::COrnItem::ReadControls() {
    ReadValue();
    // Tests with reference lines in words have no rerun control; their RERUN stays as loaded, and
    // SaveRows writes it back unchanged.
    if (!m_pRerun) return;
    m_pRerun->GetWindowText(RERUN);
    RERUN.Trim();
}

void CLabOrnekTakipOtoAnalizor::COrnItem::Evaluate() {
    ReadControls();
    // reference lines in words: no flag, no panic check
    if (BULGU.IsEmpty() || m_ReferenceTexts.GetSize() > 0) HLAYAR.Empty();
    else EvaluateRange(TRUE);
    // Runs in both cases, so a flag from an earlier value disappears when the result is emptied.
    ShowFlag();
}

// Rebuilds the form for the current ORNEK_ID and BIRIM_KOD: header, query, then one set of
// controls per test. The templates are shown while the copies are made and hidden again at the
// end.
void CLabOrnekTakipOtoAnalizor::LoadSample() {
    // 1.
    ClearRows();
    const std::initializer_list<int> templates = {
        IDC_LRF_ADI,  IDC_LRF_HL,  IDC_LRF_BULGU,  IDC_LRF_BIRIM,  IDC_LRF_MIN,  IDC_LRF_MAX,  IDC_LOA_RERUN,
        IDC_LRF_ADI2, IDC_LRF_HL2, IDC_LRF_BULGU2, IDC_LRF_BIRIM2, IDC_LRF_MIN2, IDC_LRF_MAX2, IDC_LOA_RERUN2};
    const std::initializer_list<int> rightHeadings = {IDC_LRF_BASLIK_TEST, IDC_LRF_BASLIK_SONUC, IDC_LRF_BASLIK_BIRIM,
                                                      IDC_LRF_BASLIK_REFERANS};
    ShowControls(templates, TRUE);
    ShowControls({IDC_LOA_REFERANS, IDC_LOA_REFERANS2}, TRUE);
    ShowControls(rightHeadings, TRUE);
    m_strLogAcklm.Empty();
    if (!ReadHeader()) return;
    // Hides the templates at whichever return ends the method from here on, a failed query
    // included. ids refers to the array behind templates, which was declared earlier and so
    // outlives this object.
    struct HideTemplates {
        CLabOrnekTakipOtoAnalizor* form;
        std::initializer_list<int> ids;
        ~HideTemplates() {
            form->ShowControls(ids, FALSE);
            form->ShowControls({IDC_LOA_REFERANS, IDC_LOA_REFERANS2}, FALSE);
        }
    } hide{this, templates};
    // 2.
    m_OnayTarih.SetStatus(COleDateTime::null);
    CString sql;
    // The service's own settings are joined with LEFT JOIN, so a test without them still appears,
    // under its general name. Such a test sorts as 999, behind those with a lower SIRANO, and
    // equal places follow ORNEKITEMID.
    sql.Format("SELECT I.HIZMET_ID, ADI = ISNULL(SH.KISA_ADI, ISNULL(HZ.ADI, '')), BULGU = ISNULL(I.BULGU, ''), "
               "MINIMUM = ISNULL(I.MINIMUM, ''), MAXIMUM = ISNULL(I.MAXIMUM, ''), BIRIM = ISNULL(I.BIRIM, ''), "
               "DEF_BIRIM = ISNULL(SH.BIRIM, ''), E_MIN = ISNULL(SH.E_MIN, ''), E_MAX = ISNULL(SH.E_MAX, ''), "
               "K_MIN = ISNULL(SH.K_MIN, ''), K_MAX = ISNULL(SH.K_MAX, ''), RERUN = ISNULL(I.RERUN, ''), "
               "PANIK_MIN = ISNULL(HZ.PANIK_MIN, ''), PANIK_MAX = ISNULL(HZ.PANIK_MAX, ''), "
               "LOG_ACKLM = ISNULL(LO.LOG_ACKLM, ''), LO.ONAY_TARIH "
               "FROM LAB_ORNEKLERI_ITEM I (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI LO (NOLOCK) ON LO.ORNEK_ID = I.ORNEK_ID AND LO.BIRIM_KOD = I.BIRIM_KOD "
               "INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = I.HIZMET_ID "
               "LEFT JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.HIZMET_ID = I.HIZMET_ID AND SH.SERVIS_ID = LO.LABORATUAR_ID "
               "WHERE I.ORNEK_ID = %s AND I.BIRIM_KOD = %s ORDER BY ISNULL(SH.SIRANO, 999), I.ORNEKITEMID",
               SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    CAdoCtrl q;
    q.SetSQL(sql);
    if (!q.Refresh()) return;
    for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
        auto* row = new COrnItem;
        q.GetValue("HIZMET_ID", row->HIZMET_ID);
        q.GetValue("ADI", row->ADI);
        q.GetValue("BULGU", row->BULGU);
        q.GetValue("RERUN", row->RERUN);
        q.GetValue("PANIK_MIN", row->PANIK_MIN);
        q.GetValue("PANIK_MAX", row->PANIK_MAX);
        // The query is handed over while it still stands on this row's record; the range and unit
        // fields it selects are not read elsewhere in this loop.
        ChooseRange(q, *row);
        // These two fields belong to the sample, not to the test, so the first record is enough. A
        // null approval date leaves m_OnayTarih at the null status set above.
        if (i == 0) {
            q.GetValue("LOG_ACKLM", m_strLogAcklm);
            if (!q.IsFieldNull("ONAY_TARIH")) q.GetValue("ONAY_TARIH", m_OnayTarih);
        }
        m_Rows.AddTail(row);
    }
    // 3.
    int line = 1;
    BOOL right = FALSE;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        if (!ReadReferences(row->HIZMET_ID, nullptr, row->m_ReferenceTexts)) return;
        // Chosen once for the row, so the name, result and unit stay in the column where the test
        // began even if its reference lines run over into the other.
        const int* column = right ? kLoaRight : kLoaLeft;
        row->m_pAdi = static_cast<CEdit*>(MakeControl(*row, column[0], line, 1, TRUE, row->ADI));
        row->m_pBirim = static_cast<CStatic*>(MakeControl(*row, column[3], line, 1, TRUE, row->BIRIM));
        row->m_pBulgu = static_cast<CEdit*>(MakeControl(*row, column[2], line, 1, TRUE, row->BULGU));
        row->m_pFlag = static_cast<CStatic*>(MakeControl(*row, column[1], line, 1, TRUE, ""));
        if (row->m_ReferenceTexts.IsEmpty()) {
            row->m_pMin = static_cast<CStatic*>(MakeControl(*row, column[4], line, 1, TRUE, row->MINIMUM));
            row->m_pMax = static_cast<CStatic*>(MakeControl(*row, column[5], line, 1, TRUE, row->MAXIMUM));
            row->m_pRerun = static_cast<CEdit*>(MakeControl(*row, column[6], line, 1, TRUE, row->RERUN));
        }
        BOOL moved = FALSE;
        for (INT_PTR k = 0; k < row->m_ReferenceTexts.GetSize(); ++k) {
            if (k > 0) ++line;
            const int* at = right ? kLoaRight : kLoaLeft;
            auto* text = static_cast<CStatic*>(MakeControl(*row, at[7], line, 1, TRUE, row->m_ReferenceTexts[k]));
            row->m_References.Add(text);
            moved = FALSE;
            if (!right && line == kLoaLastReferenceLine) {
                right = TRUE;
                line = 0;
                moved = TRUE;
            }
        }
        // Has to follow the creation of the controls, since it reads the result back from them and
        // shows the flag in one.
        row->Evaluate();
        // The switch came with the test's last reference line, so line is still 0 and the next
        // test starts at the top.
        if (moved) line = 1;
        else if (!right && line == kLoaLastTestLine) {
            right = TRUE;
            line = 1;
        } else {
            ++line;
        }
    }
    // 4.
    if (!right) ShowControls(rightHeadings, FALSE);
    UpdateTitle();
    ShowPanicNotice();
    // Puts LOG_ACKLM, read with the first record, into its control.
    UpdateData(FALSE);
}

// Only a session of unit "000" may change results; MayApproveFirst applies the same test with its
// own message.
BOOL CLabOrnekTakipOtoAnalizor::MaySave() {
    if (TheMexorApp().m_Session.BIRIM_KOD == "000") return TRUE;
    AfxMessageBox(kLoaNoRight);
    return FALSE;
}

BOOL CLabOrnekTakipOtoAnalizor::MayApproveFirst() {
    if (TheMexorApp().m_Session.BIRIM_KOD == "000") return TRUE;
    AfxMessageBox(kLoaNoApprovalRight);
    return FALSE;
}

// Reads the controls, so a result typed but not yet saved counts. The first empty one stops the
// approval.
BOOL CLabOrnekTakipOtoAnalizor::MayApprove() {
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        row->ReadControls();
        if (!row->BULGU.IsEmpty()) continue;
        AfxMessageBox(kLoaEmpty);
        return FALSE;
    }
    return TRUE;
}

// Works inside the caller's exec and returns FALSE at the first failed update, leaving the end of
// the transaction to the caller.
BOOL CLabOrnekTakipOtoAnalizor::SaveRows(CExecSql& exec) {
    int resulted = 0;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        row->ReadControls();
        SetText(exec, "BULGU", row->BULGU);
        SetText(exec, "MINIMUM", row->MINIMUM);
        SetText(exec, "MAXIMUM", row->MAXIMUM);
        SetText(exec, "BIRIM", row->BIRIM);
        SetText(exec, "RERUN", row->RERUN);
        SetText(exec, "PANIK_MESAJ", row->m_strPanik);
        CString where;
        where.Format(" WHERE ORNEK_ID = %s AND HIZMET_ID = %s AND BIRIM_KOD = %s", SqlInt(ORNEK_ID).GetString(),
                     SqlInt(row->HIZMET_ID).GetString(), SqlText(BIRIM_KOD).GetString());
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM", where)) return FALSE;
        if (!row->BULGU.IsEmpty()) ++resulted;
    }
    // The number of tests with a result, counted after the controls were read: 12 tests with 9
    // filled in store 9.
    exec.SetValue("SONUCLANAN_SAYISI", resulted);
    exec.SetWhere("ORNEK_ID", ORNEK_ID);
    exec.SetWhere("BIRIM_KOD", BIRIM_KOD);
    return exec.ExecuteUpdate("LAB_ORNEKLERI");
}

// The edges follow from the character width and line height. With m_nCw 10 and m_nLh 20 they are
// 100, 405, 445, 605, 685, 765 and 865; the last is capped at 115 character widths, here 1150.
std::vector<int> CLabOrnekTakipOtoAnalizor::BandEdges() const {
    const int cw = m_nCw, lh = m_nLh;
    const int name = 10 * cw, flag = name + 5 + 15 * lh, value = flag + 2 * lh, unit = value + 8 * lh;
    const int max = unit + 8 * lh;
    return {name, flag, value, unit, unit + 4 * lh, max, std::min(max + 5 * lh, 115 * cw)};
}

void CLabOrnekTakipOtoAnalizor::PrintRows(CPrinterDC& dc, int& y) {
    const int cw = m_nCw, lh = m_nLh, rh = lh * 3 / 2;
    const std::vector<int> x = BandEdges();
    // The same positions as the last two edges of BandEdges, 765 and 865 in that example. A change
    // of the widths there has to be made here as well, or the text leaves its band.
    const int unitRight = x[3] + 8 * lh, right = std::min(unitRight + 5 * lh, 115 * cw);
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        CRect name(x[0] + 5, y, x[1], y + rh), flag(x[1], y, x[2], y + rh), value(x[2], y, x[2] + 10 * cw, y + rh);
        CRect unit(x[3], y, unitRight, y + rh);
        dc.DrawText(row->ADI, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(row->HLAYAR, &flag, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(row->BULGU, &value, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(row->BIRIM, &unit, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (row->m_ReferenceTexts.GetSize() > 0) {
            for (INT_PTR k = 0; k < row->m_ReferenceTexts.GetSize(); ++k) {
                CRect text(unitRight, y, unitRight + 15 * lh, y + rh);
                dc.DrawText(row->m_ReferenceTexts[k], &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                // y moves on only between reference lines, with a page check each time, and the
                // rectangle is built anew from it. After the last line y is left to EndPrintRow,
                // as for a plain row.
                if (k + 1 < row->m_ReferenceTexts.GetSize()) {
                    y += rh;
                    NewPageIfPast(dc, y, rh);
                }
            }
            EndPrintRow(dc, y, 10 * cw, unitRight + 15 * lh, rh, rh);
            continue;
        }
        CRect max(unitRight, y, right, y + rh);
        // The minimum shares the unit's rectangle: the unit stands at its left edge, the minimum
        // at its right.
        dc.DrawText(row->MINIMUM, &unit, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(row->MAXIMUM, &max, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        EndPrintRow(dc, y, 10 * cw, right, rh, rh);
    }
}
