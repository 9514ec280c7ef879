/*
 * Shows the sub-parameters of one sample with a curve of its stored points, and keeps each result
 * in two places: the sub-parameter table and one summary text of the sample. LoadSample reads the
 * table rows first and lets the summary, where it has an entry for the same ADI, overwrite them
 * before the controls are filled; SaveRows writes both back from the controls. The three check
 * boxes are stored together as letters in TALESEMI_DURUMU. MaySave and MayApproveFirst fetch the
 * boxes from the dialog, so they have to run before SaveRows or ApprovalValues uses them.
 */
#include "LabOrnekTakipTosoh.h"
#include "ResultSummary.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/InstallSettings.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

namespace {
const char kLtsNoRight[] = "Sizin Değiştirme Yetkiniz Yok";
const char kLtsApproved[] = "Zaten Onaylanmış";
const char kLtsRearrange[] = "Alt Parametreler Yeniden Düzenlecek. Devam Etmek İstiyor musunuz?";
// The haemoglobin-variant test whose live sub-parameters a rearranged sample gets.
const int kLtsVariantTest = 33027;
UINT g_nTosohNextId = 0;
}  // namespace

BEGIN_MESSAGE_MAP(CLabOrnekTakipTosoh, CLabResultForm)
ON_BN_CLICKED(IDC_LTS_YENIDEN_DUZENLE, OnRearrange)
END_MESSAGE_MAP()

CLabOrnekTakipTosoh::CLabOrnekTakipTosoh(CWnd* pParent) : CLabResultForm(IDD, pParent) {}

UINT& CLabOrnekTakipTosoh::ControlIdCounter() { return g_nTosohNextId; }

void CLabOrnekTakipTosoh::DoDataExchange(CDataExchange* pDX) {
    CLabResultForm::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LTS_GRAFIK, m_Chart);
    DDX_Check(pDX, IDC_LTS_HASTA, m_bHasta);
    DDX_Check(pDX, IDC_LTS_TASIYICI, m_bTasiyici);
    DDX_Check(pDX, IDC_LTS_ORAK, m_bOrak);
}

BOOL CLabOrnekTakipTosoh::OnInitDialog() {
    CLabResultForm::OnInitDialog();
    // The chart stays visible only when m_bYazdir is set or the user is an administrator. This
    // stands after the base call because the chart has a window only once DoDataExchange has bound
    // it.
    if (!m_bYazdir && !CInstallSettings::IsAdminUser(TheMexorApp().m_Session.UserName) && m_Chart.GetSafeHwnd())
        m_Chart.ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CLabOrnekTakipTosoh::PreTranslateMessage(MSG* pMsg) {
    if (EnterMovesOn(pMsg)) return TRUE;
    return CLabResultForm::PreTranslateMessage(pMsg);
}

// H, T and O come from the check boxes alone, while B, D and A have no box here and are carried
// over from the stored text, or a save would lose them. With only tasiyici set and HB stored, the
// result is TB.
CString CLabOrnekTakipTosoh::StateLetters(BOOL hasta, BOOL tasiyici, BOOL orak, const CString& kept) {
    CString letters;
    if (hasta) letters += "H";
    if (tasiyici) letters += "T";
    if (orak) letters += "O";
    for (const char* letter : {"B", "D", "A"})
        if (kept.Find(letter) >= 0) letters += letter;
    return letters;
}

void CLabOrnekTakipTosoh::ChartPoints(const CString& data, CArray<int, int>& points) {
    points.RemoveAll();
    CStringArray pieces;
    SplitToArray(data, ';', pieces);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        CString piece = pieces[i];
        // The dot is dropped, not rounded: 12.5;7.0 becomes 125 and 70. The points share one scale
        // only when all pieces have the same number of decimals. A piece that does not start with
        // a number counts as 0.
        piece.Remove('.');
        points.Add(atoi(piece));
    }
}

void CLabOrnekTakipTosoh::COrnItem::ReadControls() {
    ReadValue();
    if (m_pTime) {
        m_pTime->GetWindowText(TIME);
        TIME.Trim();
    }
    if (m_pArea) {
        m_pArea->GetWindowText(AREA);
        AREA.Trim();
    }
}

void CLabOrnekTakipTosoh::COrnItem::Evaluate() {
    ReadControls();
    if (BULGU.IsEmpty() || MINIMUM.IsEmpty() || MAXIMUM.IsEmpty()) HLAYAR.Empty();
    else EvaluateWords(FALSE);
    ShowFlag();
}

// The fields are read by position, in the order SaveRows writes them. An entry 2.8:3.60:1200 fills
// value, time and area and leaves the extras alone; fields past the sixth are dropped. Without an
// entry for this ADI the row keeps what the table gave. The extras get no control and no table
// column here and are held so that SaveRows can write them back.
void CLabOrnekTakipTosoh::COrnItem::TakeValueFromSummary(const CString& summary) {
    CString entry;
    if (!FindSummaryValue(summary, ADI, TRUE, entry)) return;
    CStringArray fields;
    SplitToArray(entry, ':', fields);
    CString* into[] = {&BULGU, &TIME, &AREA, &m_strExtra[0], &m_strExtra[1], &m_strExtra[2]};
    for (INT_PTR i = 0; i < fields.GetSize() && i < 6; ++i) *into[i] = fields[i];
}

void CLabOrnekTakipTosoh::LoadSample() {
    // 1.
    ClearRows();
    const std::initializer_list<int> templates = {IDC_LTS_ADI, IDC_LTS_HL,  IDC_LTS_BULGU, IDC_LTS_TIME,
                                                  IDC_LTS_AREA, IDC_LTS_MIN, IDC_LTS_MAX,   IDC_LTS_REFERANS};
    ShowControls(templates, TRUE);
    // Emptied before the first read that can fail, so the previous sample's texts are not left
    // behind.
    m_strGrafikVeri.Empty();
    m_strTalesemi.Empty();
    m_strSummary.Empty();
    if (!ReadHeader()) return;
    // Takes the templates out of sight on every return after this point. Its list only refers to
    // the array behind templates, so that variable has to be declared first.
    struct HideTemplates {
        CLabOrnekTakipTosoh* form;
        std::initializer_list<int> ids;
        ~HideTemplates() { form->ShowControls(ids, FALSE); }
    } hide{this, templates};
    // 2.
    CString sql;
    // The conversion cuts the stored points at 8000 characters, so a longer series is drawn only
    // as far as that.
    sql.Format("SELECT GRAFIK_VERI = ISNULL(CONVERT(VARCHAR(8000), GRAFIK_VERI), ''), "
               "TALESEMI_DURUMU = ISNULL(TALESEMI_DURUMU, '') FROM LAB_ORNEKLERI (NOLOCK) "
               "WHERE ORNEK_ID = %s AND BIRIM_KOD = %s",
               SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    m_Ado.GetValue("GRAFIK_VERI", m_strGrafikVeri);
    m_Ado.GetValue("TALESEMI_DURUMU", m_strTalesemi);
    m_bHasta = m_strTalesemi.Find('H') >= 0;
    m_bTasiyici = m_strTalesemi.Find('T') >= 0;
    m_bOrak = m_strTalesemi.Find('O') >= 0;
    // 3. one series of the points in their order
    m_Chart.RemoveAllValues();
    CArray<int, int> points;
    ChartPoints(m_strGrafikVeri, points);
    // Starting high at 1 keeps the scale above zero when there are no points or only zeros. A
    // highest point of 300 puts the band labels at 100 and 200; with no points both come out as 0
    // by whole-number division.
    int low = 0, high = 1;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) high = std::max(high, points[i]);
    m_Chart.m_dHours = std::max<INT_PTR>(1, points.GetSize());
    m_Chart.m_nRowsAbove = m_Chart.m_nRowsBelow = 1;
    m_Chart.m_strBandLow.Format("%d", low + (high - low) / 3);
    m_Chart.m_strBandHigh.Format("%d", low + 2 * (high - low) / 3);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        CString label;
        label.Format("%d", points[i]);
        m_Chart.AddValue((int)i, points[i], label);
    }
    if (m_Chart.GetSafeHwnd()) m_Chart.Invalidate();
    UpdateTitle();
    // Done before the summary and the rows are read, so the boxes are right even if one of those
    // reads ends the load early.
    UpdateData(FALSE);
    // 4.
    if (!ReadSummary(m_strSummary, TRUE)) return;
    // 5.
    sql.Format("SELECT A.HIZMET_ID, A.ALT_GRUP_ID, ADI = ISNULL(D.ADI, ''), BULGU = ISNULL(A.BULGU, ''), "
               "AREA = ISNULL(A.AREA, ''), TIME = ISNULL(A.TIME, ''), MINIMUM = ISNULL(A.MINIMUM, ''), "
               "MAXIMUM = ISNULL(A.MAXIMUM, ''), BIRIM = ISNULL(A.BIRIM, ''), DEF_BIRIM = ISNULL(D.BIRIM, ''), "
               "E_MIN = ISNULL(D.E_MIN, ''), E_MAX = ISNULL(D.E_MAX, ''), K_MIN = ISNULL(D.K_MIN, ''), "
               "K_MAX = ISNULL(D.K_MAX, '') "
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
        auto* row = new COrnItem(this);
        q.GetValue("HIZMET_ID", row->HIZMET_ID);
        q.GetValue("ALT_GRUP_ID", row->ALT_GRUP_ID);
        q.GetValue("ADI", row->ADI);
        q.GetValue("BULGU", row->BULGU);
        q.GetValue("AREA", row->AREA);
        q.GetValue("TIME", row->TIME);
        ChooseRange(q, *row);
        m_Rows.AddTail(row);
    }
    // 6.
    int line = 1;
    BOOL first = TRUE;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        row->m_pAdi = static_cast<CEdit*>(MakeControl(*row, IDC_LTS_ADI, line, 1, TRUE, ""));
        row->m_pArea = static_cast<CEdit*>(MakeControl(*row, IDC_LTS_AREA, line, 1, TRUE, ""));
        row->m_pBulgu = static_cast<CEdit*>(MakeControl(*row, IDC_LTS_BULGU, line, 1, TRUE, ""));
        row->m_pTime = static_cast<CEdit*>(MakeControl(*row, IDC_LTS_TIME, line, 1, TRUE, ""));
        row->m_pFlag = static_cast<CStatic*>(MakeControl(*row, IDC_LTS_HL, line, 1, TRUE, ""));
        if (first && row->m_pBulgu) row->m_pBulgu->SetFocus();
        first = FALSE;
        CStringArray texts;
        const int altGrupId = row->ALT_GRUP_ID;
        if (!ReadReferences(row->HIZMET_ID, &altGrupId, texts)) return;
        const int rowLine = line;
        for (INT_PTR k = 0; k < texts.GetSize(); ++k) {
            if (k > 0) ++line;
            row->m_References.Add(static_cast<CStatic*>(MakeControl(*row, IDC_LTS_REFERANS, line, 1, TRUE, texts[k])));
        }
        if (texts.IsEmpty()) {
            row->m_pMin = static_cast<CStatic*>(MakeControl(*row, IDC_LTS_MIN, rowLine, 1, TRUE, ""));
            row->m_pMax = static_cast<CStatic*>(MakeControl(*row, IDC_LTS_MAX, rowLine, 1, TRUE, ""));
        }
        // Has to come before the controls are filled: Evaluate reads them back into the row, so a
        // value taken later would be lost to the table's.
        row->TakeValueFromSummary(m_strSummary);
        row->m_pAdi->SetWindowText(row->ADI);
        row->m_pArea->SetWindowText(row->AREA);
        row->m_pBulgu->SetWindowText(row->BULGU);
        row->m_pTime->SetWindowText(row->TIME);
        if (row->m_pMin) row->m_pMin->SetWindowText(row->MINIMUM);
        if (row->m_pMax) row->m_pMax->SetWindowText(row->MAXIMUM);
        row->Evaluate();
        ++line;
    }
    // 7.
    UpdateData(FALSE);
}

BOOL CLabOrnekTakipTosoh::CentralUnit() const { return TheMexorApp().m_Session.BIRIM_KOD == "000"; }

BOOL CLabOrnekTakipTosoh::MaySave() {
    // Brings the boxes into their members for SaveRows, which uses m_bHasta and the others without
    // asking the dialog.
    UpdateData(TRUE);
    if (!CentralUnit()) {
        AfxMessageBox(kLtsNoRight);
        return FALSE;
    }
    return ValuesKeepSummary(TRUE);
}

BOOL CLabOrnekTakipTosoh::MayApproveFirst() {
    UpdateData(TRUE);
    if (CentralUnit()) return TRUE;
    AfxMessageBox(kLtsNoRight);
    return FALSE;
}

BOOL CLabOrnekTakipTosoh::MayRemoveApproval() {
    if (CentralUnit()) return TRUE;
    AfxMessageBox(kLtsNoRight);
    return FALSE;
}

CString CLabOrnekTakipTosoh::ApprovalValues() {
    // Begins with a comma because it is a piece to be added to a list of column settings, not a
    // statement of its own.
    return ", TALESEMI_DURUMU = " + SqlText(StateLetters(m_bHasta, m_bTasiyici, m_bOrak, m_strTalesemi));
}

BOOL CLabOrnekTakipTosoh::SaveRows(CExecSql& exec) {
    CString summary;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        row->ReadControls();
        SetText(exec, "BULGU", row->BULGU);
        SetText(exec, "MINIMUM", row->MINIMUM);
        SetText(exec, "MAXIMUM", row->MAXIMUM);
        SetText(exec, "TIME", row->TIME);
        SetText(exec, "AREA", row->AREA);
        CString where;
        where.Format(" WHERE ORNEK_ID = %s AND HIZMET_ID = %s AND ALT_GRUP_ID = %s AND BIRIM_KOD = %s",
                     SqlInt(ORNEK_ID).GetString(), SqlInt(row->HIZMET_ID).GetString(),
                     SqlInt(row->ALT_GRUP_ID).GetString(), SqlText(BIRIM_KOD).GetString());
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_ALTGRUP", where)) return FALSE;
        CString entry;
        // The order must match TakeValueFromSummary, and %% gives one percent sign. Hgb A2 with
        // 2.8, 3.60, 1200 and empty extras becomes #Hgb A2%:2.8:3.60:1200:::, where the colons of
        // the empty extras keep every field in its position.
        entry.Format("#%s%%:%s:%s:%s:%s:%s:%s", row->ADI.GetString(), row->BULGU.GetString(), row->TIME.GetString(),
                     row->AREA.GetString(), row->m_strExtra[0].GetString(), row->m_strExtra[1].GetString(),
                     row->m_strExtra[2].GetString());
        summary += entry;
    }
    // A fixed 1, however many rows there are or hold a value.
    exec.SetValue("SONUCLANAN_SAYISI", 1);
    SetText(exec, "TALESEMI_DURUMU", StateLetters(m_bHasta, m_bTasiyici, m_bOrak, m_strTalesemi));
    exec.SetWhere("ORNEK_ID", ORNEK_ID);
    exec.SetWhere("BIRIM_KOD", BIRIM_KOD);
    if (!exec.ExecuteUpdate("LAB_ORNEKLERI")) return FALSE;
    exec.SetWhere("ORNEK_ID", ORNEK_ID);
    exec.SetWhere("BIRIM_KOD", BIRIM_KOD);
    return ExecuteSummaryUpdate(exec, summary, kSummaryThreePieces);
}

void CLabOrnekTakipTosoh::OnRearrange() {
    // it wipes the sample's results: the central laboratory only, never an approved sample
    if (!CentralUnit()) {
        AfxMessageBox(kLtsNoRight);
        return;
    }
    if (Approved()) {
        AfxMessageBox(kLtsApproved);
        return;
    }
    if (AfxMessageBox(kLtsRearrange, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CString sample;
    sample.Format(" WHERE ORNEK_ID = %s AND BIRIM_KOD = %s", SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    CString sql;
    sql.Format("DELETE FROM LAB_ORNEKLERI_ALTGRUP%s "
               "INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU, MINIMUM, MAXIMUM, "
               "BIRIM) SELECT %s, %s, HIZMET_KOD_ID, ALT_GRUP_ID, '', K_MIN, K_MAX, BIRIM FROM LAB_HASHIZ_ALTGRUP "
               "WHERE HIZMET_KOD_ID = %d AND ISNULL(IPTAL_FLG, 0) = 0",
               sample.GetString(), SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString(), kLtsVariantTest);
    // Delete and insert run in one transaction, so the sample is not left with its old rows gone
    // and no new ones. The form is loaded again only after the commit, since its rows still show
    // the deleted records.
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    if (!exec.Execute(sql)) return;
    if (!exec.CommitTrans()) return;
    LoadSample();
}

std::vector<int> CLabOrnekTakipTosoh::BandEdges() const {
    const int cw = m_nCw, lh = m_nLh, left = 10 * cw;
    // Seven edges for the six headings below; PrintRows repeats the numbers, so they change
    // together. The last edge is capped: with cw 10 it is 900 at lh 20, but at lh 30 the sum of
    // 1250 gives way to 1150.
    return {left,          left + 10 * lh, left + 20 * lh, left + 25 * lh,
            left + 30 * lh, left + 35 * lh, std::min(20 * cw + 35 * lh, 115 * cw)};
}

std::vector<CString> CLabOrnekTakipTosoh::BandHeadings() const {
    return {"Tetkik & Tahlil Adı", "Sonuç", "Time", "Area", "Min", "Max"};
}

void CLabOrnekTakipTosoh::PrintRows(CPrinterDC& dc, int& y) {
    const int cw = m_nCw, lh = m_nLh, t = cw / 3, rh = lh * 3 / 2, left = 10 * cw;
    double totalArea = 0;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        auto* row = static_cast<COrnItem*>(m_Rows.GetNext(pos));
        totalArea += atof(row->AREA);
        const BOOL bold = row->ADI == "Hgb A2" && atoi(row->BULGU) > 3;
        if (bold) dc.SetBold();
        CRect name(left + t, y, left + 10 * lh, y + rh), value(left + 10 * lh + t, y, left + 20 * lh, y + rh);
        // The area ends 2 * cw short of its column edge, and the total at the bottom uses the same
        // right edge, so the figures line up.
        CRect time(left + 20 * lh + t, y, left + 25 * lh, y + rh), area(left + 25 * lh + t, y, 8 * cw + 30 * lh, y + rh);
        dc.DrawText(row->ADI, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText((row->BULGU.IsEmpty() ? CString("0") : row->BULGU) + " %", &value, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(row->TIME, &time, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(row->AREA, &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        int height = rh;
        if (row->m_References.GetSize() > 0) {
            for (INT_PTR k = 0; k < row->m_References.GetSize(); ++k) {
                CString text;
                row->m_References[k]->GetWindowText(text);
                CRect line(left + 30 * lh + t, y + (int)k * rh, 28 * cw + 35 * lh, y + (int)(k + 1) * rh);
                dc.DrawText(text, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            // Reference lines are stacked rh apart: with lh 20, rh is 30 and three of them make
            // the row 90 high.
            height = (int)row->m_References.GetSize() * rh;
        } else {
            CRect min(left + 30 * lh + t, y, left + 35 * lh, y + rh);
            CRect max(left + 35 * lh + t, y, std::min(20 * cw + 35 * lh, 115 * cw), y + rh);
            dc.DrawText(row->MINIMUM, &min, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc.DrawText(row->MAXIMUM, &max, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // Bold must end with the row it was set for, or the rows after it and the total would
        // print bold too.
        if (bold) dc.SetNormal();
        EndPrintRow(dc, y, left + t, std::min(20 * cw + 35 * lh, 115 * cw), height, rh);
    }
    CString total;
    // A sample without rows still gets this line, with 0.00.
    total.Format("TOPLAM AREA : %.02f", totalArea);
    CRect box(left + 10 * lh, y, 8 * cw + 30 * lh, y + rh);
    dc.DrawText(total, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
