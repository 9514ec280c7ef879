/*
 * Builds a sample's result rows from two queries, lays them out as controls over pages, and saves
 * and prints them from the same row list. LoadSample has to run first: it reads the tests, turns a
 * test into a heading when sub-parameters come for it, and puts those sub-parameters after the
 * last test in m_Rows. Layout, saving and printing then go by m_nKind and find a heading's parts
 * by equal HIZMET_ID, not by their place in the list. Changing the page only shows and hides
 * controls, so edits on a hidden page stay there until SaveRows reads them.
 */
#include "LabOrnekTakipSerbest.h"
#include "data/ExecSql.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

namespace {
const char kLosNoRight[] = "Sizin Değiştirme Yetkiniz Yok";
const int kLosLinesPerPage = 22;
UINT g_nSerbestNextId = 0;
}  // namespace

BEGIN_MESSAGE_MAP(CLabOrnekTakipSerbest, CLabResultForm)
ON_BN_CLICKED(IDC_LOS_BIRINCI_SAYFA, OnFirstPage)
ON_BN_CLICKED(IDC_LOS_IKINCI_SAYFA, OnSecondPage)
END_MESSAGE_MAP()

CLabOrnekTakipSerbest::CLabOrnekTakipSerbest(CWnd* pParent) : CLabResultForm(IDD, pParent) {}

UINT& CLabOrnekTakipSerbest::ControlIdCounter() { return g_nSerbestNextId; }

BOOL CLabOrnekTakipSerbest::PreTranslateMessage(MSG* pMsg) {
    if (EnterMovesOn(pMsg)) return TRUE;
    return CLabResultForm::PreTranslateMessage(pMsg);
}

void CLabOrnekTakipSerbest::COrnItem::Evaluate() {
    if (m_nKind == kHeading) return;
    ReadValue();
    // Without a value or one of the limits there is nothing to compare, so an old flag is cleared.
    // A row with reference lines attached skips the comparison and keeps the flag it had, so it
    // matters whether LoadSample calls this before or after PlaceReferences.
    if (BULGU.IsEmpty() || MINIMUM.IsEmpty() || MAXIMUM.IsEmpty()) HLAYAR.Empty();
    else if (m_References.GetSize() == 0) EvaluateWords(TRUE);
    ShowFlag();
}

// Each pointer is tested because rows differ in their controls: a row with reference lines has no
// minimum and maximum controls, and LoadSample calls this before PlaceReferences could make them.
void CLabOrnekTakipSerbest::COrnItem::ShowValues() {
    if (m_pAdi) m_pAdi->SetWindowText(ADI);
    if (m_nKind == kHeading) return;
    if (m_pBirim) m_pBirim->SetWindowText(BIRIM);
    if (m_pBulgu) m_pBulgu->SetWindowText(BULGU);
    if (m_pMin) m_pMin->SetWindowText(MINIMUM);
    if (m_pMax) m_pMax->SetWindowText(MAXIMUM);
}

// Any unit may change a sample whose m_nCihazId is 0 or less; above 0 it takes unit 000. Approving
// and removing an approval use this same test, so the message can appear for them too.
BOOL CLabOrnekTakipSerbest::MaySave() {
    if (TheMexorApp().m_Session.BIRIM_KOD == "000" || m_nCihazId <= 0) return TRUE;
    AfxMessageBox(kLosNoRight);
    return FALSE;
}

BOOL CLabOrnekTakipSerbest::PlaceReferences(COrnItem& row, int& line, int& page,
                                            const std::function<void()>& nextLine) {
    CStringArray texts;
    const int altGrupId = row.m_nKind == kSubParameter ? row.ALT_GRUP_ID : 0;
    if (!ReadReferences(row.HIZMET_ID, &altGrupId, texts)) return FALSE;
    for (INT_PTR k = 0; k < texts.GetSize(); ++k) {
        if (k > 0) nextLine();
        auto* text = static_cast<CStatic*>(MakeControl(row, IDC_LOS_REFERANS, line, page, page == 1, texts[k]));
        row.m_References.Add(text);
    }
    if (texts.IsEmpty()) {
        row.m_pMin = static_cast<CStatic*>(MakeControl(row, IDC_LOS_MIN, line, page, page == 1, row.MINIMUM));
        row.m_pMax = static_cast<CStatic*>(MakeControl(row, IDC_LOS_MAX, line, page, page == 1, row.MAXIMUM));
    }
    return TRUE;
}

void CLabOrnekTakipSerbest::LoadSample() {
    // 1.
    ClearRows();
    const std::initializer_list<int> templates = {IDC_LOS_ADI, IDC_LOS_ALT_ADI, IDC_LOS_HL,  IDC_LOS_BULGU,
                                                  IDC_LOS_BIRIM, IDC_LOS_MIN,   IDC_LOS_MAX, IDC_LOS_REFERANS};
    ShowControls(templates, TRUE);
    ShowControls({IDC_LOS_BIRINCI_SAYFA, IDC_LOS_IKINCI_SAYFA}, TRUE);
    m_nPageNow = 1;
    if (!ReadHeader()) return;
    // Hides the template controls on every return from here on, failed queries included. The list
    // it holds only refers to the array behind templates, which therefore has to outlive it.
    struct HideTemplates {
        CLabOrnekTakipSerbest* form;
        std::initializer_list<int> ids;
        ~HideTemplates() { form->ShowControls(ids, FALSE); }
    } hide{this, templates};
    // Cleared first, because a null ONAY_TARIH leaves the member untouched below and the date of
    // the sample shown before would remain.
    m_OnayTarih.SetStatus(COleDateTime::null);
    // 2.
    CString sql;
    // The laboratory's settings are an outer join: a test without them keeps its row, takes its
    // name from HIZMETLER, gets empty default limits and sorts as 999.
    sql.Format("SELECT I.HIZMET_ID, ADI = CASE WHEN ISNULL(SH.KISA_ADI, '') <> '' THEN SH.KISA_ADI ELSE ISNULL(HZ.ADI, '') END, "
               "BULGU = ISNULL(I.BULGU, ''), MINIMUM = ISNULL(I.MINIMUM, ''), MAXIMUM = ISNULL(I.MAXIMUM, ''), "
               "BIRIM = ISNULL(I.BIRIM, ''), DEF_BIRIM = ISNULL(SH.BIRIM, ''), E_MIN = ISNULL(SH.E_MIN, ''), "
               "E_MAX = ISNULL(SH.E_MAX, ''), K_MIN = ISNULL(SH.K_MIN, ''), K_MAX = ISNULL(SH.K_MAX, ''), "
               "PANIK_MIN = ISNULL(HZ.PANIK_MIN, ''), PANIK_MAX = ISNULL(HZ.PANIK_MAX, ''), LO.ONAY_TARIH "
               "FROM LAB_ORNEKLERI_ITEM I (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI LO (NOLOCK) ON LO.ORNEK_ID = I.ORNEK_ID AND LO.BIRIM_KOD = I.BIRIM_KOD "
               "INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = I.HIZMET_ID "
               "LEFT JOIN SERVIS_HIZMET SH (NOLOCK) ON SH.HIZMET_ID = I.HIZMET_ID AND SH.SERVIS_ID = LO.LABORATUAR_ID "
               "WHERE I.ORNEK_ID = %s AND I.BIRIM_KOD = %s ORDER BY ISNULL(SH.SIRANO, 999), HZ.ADI, I.ORNEKITEMID",
               SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    CAdoCtrl q;
    q.SetSQL(sql);
    if (!q.Refresh()) return;
    for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
        auto* row = new COrnItem;
        q.GetValue("HIZMET_ID", row->HIZMET_ID);
        q.GetValue("ADI", row->ADI);
        q.GetValue("BULGU", row->BULGU);
        q.GetValue("PANIK_MIN", row->PANIK_MIN);
        q.GetValue("PANIK_MAX", row->PANIK_MAX);
        ChooseRange(q, *row);
        if (i == 0 && !q.IsFieldNull("ONAY_TARIH")) q.GetValue("ONAY_TARIH", m_OnayTarih);
        m_Rows.AddTail(row);
    }
    // 3.
    sql.Format("SELECT A.HIZMET_ID, A.ALT_GRUP_ID, ADI = ISNULL(D.ADI, ''), BULGU = ISNULL(A.BULGU, ''), "
               "MINIMUM = ISNULL(A.MINIMUM, ''), MAXIMUM = ISNULL(A.MAXIMUM, ''), BIRIM = ISNULL(A.BIRIM, ''), "
               "DEF_BIRIM = ISNULL(D.BIRIM, ''), E_MIN = ISNULL(D.E_MIN, ''), E_MAX = ISNULL(D.E_MAX, ''), "
               "K_MIN = ISNULL(D.K_MIN, ''), K_MAX = ISNULL(D.K_MAX, '') "
               "FROM LAB_ORNEKLERI_ALTGRUP A (NOLOCK) "
               "INNER JOIN HIZMETLER HZ (NOLOCK) ON HZ.KOD_ID = A.HIZMET_ID "
               "INNER JOIN LAB_HASHIZ_ALTGRUP D (NOLOCK) ON D.HIZMET_KOD_ID = A.HIZMET_ID "
               "AND D.ALT_GRUP_ID = A.ALT_GRUP_ID AND D.SERVIS_ID = %s "
               "WHERE A.ORNEK_ID = %s AND A.BIRIM_KOD = %s ORDER BY D.SIRA, A.ALT_GRUP_ID",
               SqlInt(m_nLaboratuarId).GetString(), SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    q.SetSQL(sql);
    if (!q.Refresh()) return;
    // Held apart until all are read, so the search below meets tests only and the count taken
    // after it is the number of tests.
    CTypedPtrList<CPtrList, CLabResultRow*> subParameters;
    for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
        auto* row = new COrnItem;
        row->m_nKind = kSubParameter;
        q.GetValue("HIZMET_ID", row->HIZMET_ID);
        q.GetValue("ALT_GRUP_ID", row->ALT_GRUP_ID);
        q.GetValue("ADI", row->ADI);
        q.GetValue("BULGU", row->BULGU);
        ChooseRange(q, *row);
        for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
            auto* test = static_cast<COrnItem*>(m_Rows.GetNext(pos));
            if (test->m_nKind == kSubParameter || test->HIZMET_ID != row->HIZMET_ID) continue;
            // The first test with the same HIZMET_ID becomes the heading, and further
            // sub-parameters find it again. It gets no value field of its own any more.
            test->m_nKind = kHeading;
            break;
        }
        subParameters.AddTail(row);
    }
    // Taken before the sub-parameters join the list: the layout loop walks just this many rows
    // from the head and reaches the parts through their headings.
    const INT_PTR testCount = m_Rows.GetCount();
    while (!subParameters.IsEmpty()) m_Rows.AddTail(subParameters.RemoveHead());
    // 4.
    int line = 1, page = 1;
    auto nextLine = [&] {
        if (++line == kLosLinesPerPage + 1) {
            ++page;
            line = 1;
        }
    };
    POSITION pos = m_Rows.GetHeadPosition();
    for (INT_PTR t = 0; t < testCount; ++t) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        row->m_nPage = page;
        const BOOL shown = page == 1;
        if (row->m_nKind == kTest) {
            const BOOL first = line == 1 && page == 1;
            row->m_pAdi = static_cast<CEdit*>(MakeControl(*row, IDC_LOS_ADI, line, page, shown, ""));
            row->m_pBirim = static_cast<CStatic*>(MakeControl(*row, IDC_LOS_BIRIM, line, page, shown, ""));
            row->m_pBulgu = static_cast<CEdit*>(MakeControl(*row, IDC_LOS_BULGU, line, page, shown, ""));
            row->m_pFlag = static_cast<CStatic*>(MakeControl(*row, IDC_LOS_HL, line, page, shown, ""));
            if (first && row->m_pBulgu) row->m_pBulgu->SetFocus();
            row->ShowValues();
            if (!PlaceReferences(*row, line, page, nextLine)) return;
            nextLine();
            row->Evaluate();
            continue;
        }
        row->m_pAdi = static_cast<CEdit*>(MakeControl(*row, IDC_LOS_ADI, line, page, shown, row->ADI));
        nextLine();
        for (POSITION sub = m_Rows.GetHeadPosition(); sub;) {
            auto* part = static_cast<COrnItem*>(m_Rows.GetNext(sub));
            if (part->m_nKind != kSubParameter || part->HIZMET_ID != row->HIZMET_ID) continue;
            part->m_nPage = page;
            const BOOL partShown = page == 1;
            part->m_pAdi = static_cast<CEdit*>(MakeControl(*part, IDC_LOS_ALT_ADI, line, page, partShown, ""));
            part->m_pBirim = static_cast<CStatic*>(MakeControl(*part, IDC_LOS_BIRIM, line, page, partShown, ""));
            part->m_pBulgu = static_cast<CEdit*>(MakeControl(*part, IDC_LOS_BULGU, line, page, partShown, ""));
            part->m_pFlag = static_cast<CStatic*>(MakeControl(*part, IDC_LOS_HL, line, page, partShown, ""));
            part->ShowValues();
            // flagged by its range before its reference lines are attached
            part->Evaluate();
            if (!PlaceReferences(*part, line, page, nextLine)) return;
            nextLine();
        }
    }
    // 5.
    if (page == 1 || m_Rows.IsEmpty()) ShowControls({IDC_LOS_BIRINCI_SAYFA, IDC_LOS_IKINCI_SAYFA}, FALSE);
    UpdateTitle();
    ShowPanicNotice();
}

void CLabOrnekTakipSerbest::ShowPage() {
    // Visibility goes by the page kept for each control, not by the row's m_nPage, because a row's
    // reference lines can run over to the next page. m_Controls and m_ControlPages share one index
    // and must stay equally long.
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        CLabResultRow* row = m_Rows.GetNext(pos);
        for (INT_PTR i = 0; i < row->m_Controls.GetSize(); ++i)
            row->m_Controls[i]->ShowWindow(row->m_ControlPages[i] == m_nPageNow ? SW_SHOW : SW_HIDE);
    }
}

// Goes back a single page, so from page 3 it shows page 2.
void CLabOrnekTakipSerbest::OnFirstPage() {
    if (m_nPageNow == 1) return;
    --m_nPageNow;
    ShowPage();
}

void CLabOrnekTakipSerbest::OnSecondPage() {
    // The number of pages is not stored, so a next page exists only if some control lies on it.
    // When exactly 22 lines are filled, the layout ends on an empty page 2 with the buttons
    // visible, and this search keeps the form on page 1.
    BOOL more = FALSE;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos && !more;) {
        CLabResultRow* row = m_Rows.GetNext(pos);
        for (INT_PTR i = 0; i < row->m_ControlPages.GetSize(); ++i)
            if (row->m_ControlPages[i] == m_nPageNow + 1) more = TRUE;
    }
    if (!more) return;
    ++m_nPageNow;
    ShowPage();
}

// Updates the value rows first, then the number of resulted tests in the sample record; the first
// failed update ends it with FALSE. Example: with one of two plain tests filled, and two of a
// heading's three parts filled, SONUCLANAN_SAYISI becomes 1 + 1 = 2.
BOOL CLabOrnekTakipSerbest::SaveRows(CExecSql& exec) {
    int resulted = 0;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        if (row->m_nKind == kHeading) continue;
        row->ReadValue();
        SetText(exec, "BULGU", row->BULGU);
        SetText(exec, "MINIMUM", row->MINIMUM);
        SetText(exec, "MAXIMUM", row->MAXIMUM);
        SetText(exec, "BIRIM", row->BIRIM);
        CString where;
        if (row->m_nKind == kTest) {
            SetText(exec, "PANIK_MESAJ", row->m_strPanik);
            where.Format(" WHERE ORNEK_ID = %s AND HIZMET_ID = %s AND BIRIM_KOD = %s", SqlInt(ORNEK_ID).GetString(),
                         SqlInt(row->HIZMET_ID).GetString(), SqlText(BIRIM_KOD).GetString());
            if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM", where)) return FALSE;
            if (!row->BULGU.IsEmpty()) ++resulted;
            continue;
        }
        where.Format(" WHERE ORNEK_ID = %s AND HIZMET_ID = %s AND ALT_GRUP_ID = %s AND BIRIM_KOD = %s",
                     SqlInt(ORNEK_ID).GetString(), SqlInt(row->HIZMET_ID).GetString(),
                     SqlInt(row->ALT_GRUP_ID).GetString(), SqlText(BIRIM_KOD).GetString());
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ALTGRUP", where)) return FALSE;
    }
    // a test with sub-parameters counts once when one of them has a value
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* test = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        if (test->m_nKind != kHeading) continue;
        for (POSITION sub = m_Rows.GetHeadPosition(); sub;) {
            auto* part = static_cast<COrnItem*>(m_Rows.GetNext(sub));
            if (part->m_nKind == kSubParameter && part->HIZMET_ID == test->HIZMET_ID && !part->BULGU.IsEmpty()) {
                ++resulted;
                break;
            }
        }
    }
    exec.SetValue("SONUCLANAN_SAYISI", resulted);
    exec.SetWhere("ORNEK_ID", ORNEK_ID);
    exec.SetWhere("BIRIM_KOD", BIRIM_KOD);
    return exec.ExecuteUpdate("LAB_ORNEKLERI");
}

std::vector<int> CLabOrnekTakipSerbest::BandEdges() const {
    // Seven edges bound six columns: name, flag, value, unit, minimum and maximum. PrintRow
    // repeats these numbers, so both must change together. With cw 10 and lh 20 the edges are 100,
    // 340, 380, 660, 760, 900 and 1250; the last is measured from 0, not from left.
    const int cw = m_nCw, lh = m_nLh, left = 10 * cw;
    return {left, left + 12 * lh, left + 14 * lh, left + 28 * lh, left + 33 * lh, left + 40 * lh, 125 * cw};
}

void CLabOrnekTakipSerbest::PrintRow(CPrinterDC& dc, int& y, COrnItem& row) {
    const int cw = m_nCw, lh = m_nLh, t = cw / 3, rh = lh * 3 / 2, left = 10 * cw;
    const BOOL sub = row.m_nKind == kSubParameter;
    CRect name(sub ? 17 * cw : left + t, y, left + 12 * lh, y + rh);
    dc.DrawText(row.ADI, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (row.m_nKind == kHeading) {
        y += rh;
        NewPageIfPast(dc, y, rh);
        return;
    }
    CRect flag(left + 12 * lh + t, y, left + 14 * lh, y + rh);
    dc.DrawText(row.HLAYAR, &flag, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and value keeps its
    // width.
    CRect value(left + 14 * lh, y, left + 28 * lh, y + rh), measured = value;
    dc.DrawText(row.BULGU, &measured, DT_LEFT | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    int height = std::max(rh, (int)measured.Height());
    value.bottom = y + height;
    // DT_VCENTER works only with DT_SINGLELINE, so a text that fits the normal row is centred and
    // a taller one wraps from the top. With rh 30, a measured 20 gives one centred line, while 60
    // gives wrapped text 60 high.
    dc.DrawText(row.BULGU, &value, DT_LEFT | DT_WORDBREAK | (height == rh ? DT_VCENTER | DT_SINGLELINE : 0) | DT_NOPREFIX);
    CRect unit(left + 28 * lh + t, y, left + 33 * lh, y + rh);
    dc.DrawText(row.BIRIM, &unit, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (row.m_References.GetSize() > 0) {
        int at = y;
        for (INT_PTR k = 0; k < row.m_References.GetSize(); ++k, at += rh) {
            CString text;
            // The row keeps its reference lines as controls, not strings, so printing needs the
            // form's windows to exist.
            row.m_References[k]->GetWindowText(text);
            CRect line(left + 33 * lh + t, at, 125 * cw, at + rh);
            dc.DrawText(text, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        height = std::max(height, at - y);
    } else {
        CRect min(left + 33 * lh + t, y, left + 40 * lh, y + rh), max(left + 40 * lh + t, y, 125 * cw, y + rh);
        dc.DrawText(row.MINIMUM, &min, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(row.MAXIMUM, &max, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPrintRow(dc, y, sub ? 17 * cw : left + t, 125 * cw, height, rh);
}

void CLabOrnekTakipSerbest::PrintRows(CPrinterDC& dc, int& y) {
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* test = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        // Parts stand after all the tests in the list, so they are passed over here and printed
        // under their heading below.
        if (test->m_nKind == kSubParameter) continue;
        PrintRow(dc, y, *test);
        if (test->m_nKind != kHeading) continue;
        for (POSITION sub = m_Rows.GetHeadPosition(); sub;) {
            auto* part = static_cast<COrnItem*>(m_Rows.GetNext(sub));
            if (part->m_nKind == kSubParameter && part->HIZMET_ID == test->HIZMET_ID) PrintRow(dc, y, *part);
        }
    }
}
