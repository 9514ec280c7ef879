/*
 * Carries a laboratory result form from loading to the printed page, leaving the rows, the save
 * statements and the print columns to derived forms. LoadSample is run on opening and again by
 * Step; ReadHeader, MakeControl and the other loading helpers serve it. Each row owns the controls
 * made for it and turns its value into a flag and a panic text, which OnCtlColor and ShowPanic
 * bring to the user. Saving, approval and its removal go through RunInTransaction, and the state
 * on screen changes only after the commit. m_OnayTarih is the shared approval state: a valid date
 * allows printing and blocks a second approval.
 */
#include "LabResultForm.h"
#include "ResultSummary.h"
#include "resource.h"
#include "controls/FListCtrl.h"
#include "data/ExecSql.h"
#include "data/FnkDll.h"
#include "data/GlobalHelpers.h"
#include "data/InstallSettings.h"
#include "data/SessionContext.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
const char kLrfNotFound[] = "Örnek Bilgisine Ulaşılamadı";
const char kLrfApproved[] = "Zaten Onaylanmış";
const char kLrfNotApproved[] = "Zaten Onaylı Değil";
const char kLrfPrintUnapproved[] = "Onaylanmadığı İçin Yazdıramazsınız";
// The leading line break lets ShowPanicNotice join the rows' texts with nothing between them and
// still get one per line.
const char kLrfPanicMin[] = "\n*%s Tetkik Panik Minimum Değerinden Düşük";
const char kLrfPanicMax[] = "\n*%s Tetkik Panik Maximum Değerinden Yüksek";
const char kLrfHash[] = "Sonuç Değerlerinde '#' Karakteri Kullanılamaz";
const char kLrfHashColon[] = "Sonuç Değerlerinde '#' ve ':' Karakterleri Kullanılamaz";
const COLORREF kLrfRed = RGB(255, 0, 0);
}  // namespace

// ---- rows -----------------------------------------------------------------------

CLabResultRow::~CLabResultRow() {
    // The handle is checked because a control's window may already be gone by the time its row is
    // deleted. m_pBulgu and the other typed pointers must not be deleted as well when they point
    // at owned controls.
    for (INT_PTR i = 0; i < m_Controls.GetSize(); ++i) {
        if (m_Controls[i]->GetSafeHwnd()) m_Controls[i]->DestroyWindow();
        delete m_Controls[i];
    }
}

// The two arrays run in parallel: the page at an index belongs to the control at the same index,
// so both must grow together.
void CLabResultRow::Own(CWnd* control, int page) {
    m_Controls.Add(control);
    m_ControlPages.Add(page);
}

void CLabResultRow::ReadValue() {
    // A row without a value edit keeps the BULGU it already has.
    if (!m_pBulgu) return;
    m_pBulgu->GetWindowText(BULGU);
    BULGU.Trim();
}

void CLabResultRow::EvaluateRange(BOOL panicCheck) {
    if (BULGU.IsEmpty()) {
        HLAYAR.Empty();
        return;
    }
    const double value = atof(BULGU);
    // The limits are not symmetric. With 3.5 and 5.0, a value of 5.0 is "H", 3.5 has no flag and
    // 3.4 is "L".
    if (value >= atof(MAXIMUM)) HLAYAR = "H";
    else if (value < atof(MINIMUM)) HLAYAR = "L";
    else HLAYAR.Empty();
    if (!panicCheck) return;
    CString name;
    if (m_pAdi) m_pAdi->GetWindowText(name);
    // Format replaces the text, so a row holds one panic message at most, and the maximum's wins
    // if both limits are met.
    if (!PANIK_MIN.IsEmpty() && value <= atof(PANIK_MIN)) m_strPanik.Format(kLrfPanicMin, name.GetString());
    if (!PANIK_MAX.IsEmpty() && value >= atof(PANIK_MAX)) m_strPanik.Format(kLrfPanicMax, name.GetString());
}

void CLabResultRow::EvaluateWords(BOOL panicCheck) {
    // The upper-casing is done on a copy, so BULGU keeps the spelling that was typed.
    CString upper = BULGU;
    ToUpperTurkish(upper);
    // "NEG" is looked for first, so a text holding both words ends without a flag. A match on
    // either word also skips the panic limits, which only EvaluateRange looks at.
    if (upper.Find("NEG") >= 0) HLAYAR.Empty();
    else if (upper.Find("POZ") >= 0) HLAYAR = "H";
    else EvaluateRange(panicCheck);
}

void CLabResultRow::ShowFlag() {
    if (!m_pFlag) return;
    m_pFlag->SetWindowText(HLAYAR);
    // The repaint makes the static ask OnCtlColor again, which picks the colours from the new
    // HLAYAR.
    m_pFlag->Invalidate();
}

// ---- the form ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLabResultForm, CDialog)
ON_BN_CLICKED(IDC_LRF_YAZDIR, OnPrint)
ON_BN_CLICKED(IDC_LRF_ONAYLA, OnApprove)
ON_BN_CLICKED(IDC_LRF_ONAY_KALDIR, OnRemoveApproval)
ON_BN_CLICKED(IDC_LRF_SONRAKI, OnNext)
ON_BN_CLICKED(IDC_LRF_ONCEKI, OnPrevious)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CLabResultForm::CLabResultForm(UINT idd, CWnd* pParent) : CDialog(idd, pParent) {
    // Approved() reads the status and not the date, so both dates must start as null.
    m_TeslimTarih.SetStatus(COleDateTime::null);
    m_OnayTarih.SetStatus(COleDateTime::null);
    // OnCtlColor hands this brush to Windows, so it has to outlive the message; hence a member
    // made once.
    m_FlagBrush.CreateSolidBrush(kLrfRed);
}

// After OnDestroy the list is already empty and this does nothing; it matters for a form whose
// window was never created.
CLabResultForm::~CLabResultForm() { ClearRows(); }

CString CLabResultForm::AgeSexText(const CString& cinsiyet, const COleDateTime& birth, const COleDateTime& now) {
    const CString sex = cinsiyet == "E" ? "Erkek" : "Bayan";
    // The first unit that gives at least one is used, with whole-number division: 800 days give
    // "2", 200 days "6 Aylık" and 20 days "2 Haftalık". Under a week the text says 0 weeks.
    const long days = (now - birth).GetDays();
    CString text;
    if (days / 365 > 0) text.Format("%ld - %s", days / 365, sex.GetString());
    else if (days / 30 > 0) text.Format("%ld Aylık - %s", days / 30, sex.GetString());
    else text.Format("%ld Haftalık - %s", days / 7, sex.GetString());
    return text;
}

CString CLabResultForm::SummaryBreaker(const CString& value, BOOL variantForm) {
    // The variant form refuses ':' as well as '#'; the other forms accept a colon.
    if (variantForm) return value.FindOneOf("#:") >= 0 ? kLrfHashColon : "";
    return value.Find('#') >= 0 ? kLrfHash : "";
}

BOOL CLabResultForm::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bClosing = FALSE;
    LoadSample();
    // m_bClosing is set when ReadHeader found no sample and has already ended the dialog, so
    // nothing is printed then. With m_bYazdir the dialog closes even if OnPrint refused an
    // unapproved sample.
    if (m_bYazdir && !m_bClosing) {
        OnPrint();
        EndDialog(IDOK);
    }
    return TRUE;
}

void CLabResultForm::OnDestroy() {
    // The rows' controls are children of this window, so they are destroyed while it still exists.
    ClearRows();
    CDialog::OnDestroy();
}

void CLabResultForm::ClearRows() {
    while (!m_Rows.IsEmpty()) delete m_Rows.RemoveHead();
}

BOOL CLabResultForm::OnCommand(WPARAM wParam, LPARAM lParam) {
    // a value left: the row is evaluated again and its panic text shown
    if (HIWORD(wParam) == EN_KILLFOCUS && lParam && PanicOnKillFocus() && IsModalRunning() && !m_bClosing) {
        for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
            CLabResultRow* row = m_Rows.GetNext(pos);
            // The edit that lost the focus is found by its window handle. Edits that are no row's
            // value edit fall through to the base class.
            if (!row->m_pBulgu || row->m_pBulgu->m_hWnd != (HWND)lParam) continue;
            row->Evaluate();
            ShowPanic(row->m_strPanik);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CLabResultForm::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    for (POSITION pos = m_Rows.GetHeadPosition(); pWnd && pos;) {
        CLabResultRow* row = m_Rows.GetNext(pos);
        // Only a flag static whose row is "H" or "L" is coloured; an empty flag keeps the dialog's
        // usual colours.
        if (row->m_pFlag != pWnd || (row->HLAYAR != "H" && row->HLAYAR != "L")) continue;
        // For red letters only the text colour is set, and the base class below still supplies the
        // background.
        if (RedFlagText()) {
            pDC->SetTextColor(kLrfRed);
            break;
        }
        pDC->SetTextColor(RGB(255, 255, 255));
        // The background colour fills behind the letters and the returned brush fills the rest of
        // the static, so both must be the same red.
        pDC->SetBkColor(kLrfRed);
        return (HBRUSH)m_FlagBrush.GetSafeHandle();
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CLabResultForm::EnterMovesOn(MSG* pMsg) {
    // FALSE leaves the key to the caller's normal handling. That covers other keys, a focus
    // outside this dialog's children, and a button, where Enter should press it.
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN) return FALSE;
    CWnd* focus = GetFocus();
    if (!focus || !IsChild(focus)) return FALSE;
    char className[100] = {0};
    ::GetClassName(focus->m_hWnd, className, sizeof className);
    if (strcmp(className, "Button") == 0) return FALSE;
    CWnd* next = focus->GetWindow(GW_HWNDNEXT);
    // On the last child the key counts as handled although the focus stays where it is.
    if (!next) return TRUE;
    next->SetFocus();
    if (strcmp(className, "Edit") == 0) next->SendMessage(EM_SETSEL, 0, -1);
    return TRUE;
}

BOOL CLabResultForm::ReadHeader() {
    // Step loads one sample after another into the same form, so everything is cleared first and a
    // failed read leaves no data of the previous patient.
    m_strHasta.Empty();
    m_strDoktor.Empty();
    m_strYasCinsiyet.Empty();
    m_strBirimAdi.Empty();
    m_strCinsiyet.Empty();
    m_TeslimTarih.SetStatus(COleDateTime::null);
    m_OnayTarih.SetStatus(COleDateTime::null);
    m_nFormId = m_nLaboratuarId = m_nCihazId = 0;
    CString sql;
    // The inner joins make a sample without its patient, laboratory, tube or unit row count as not
    // found, as does one not yet received. Only the doctor may be missing, and then the name is
    // empty.
    sql.Format("SELECT LO.FORM_ID, LO.LABORATUAR_ID, CIHAZ_ID = ISNULL(LO.CIHAZ_ID, 0), LO.TESLIM_TARIH, LO.ONAY_TARIH, "
               "HASTA = ISNULL(H.ADI, '') + ' ' + ISNULL(H.SOYADI, '') + ' (' + CONVERT(VARCHAR(12), H.HASTA_ID) + ')', "
               "DOKTOR = CASE WHEN P.PERSONEL_ID IS NULL THEN '' ELSE ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, '') END, "
               "SO.BIRIM_ADI, CINSIYET = ISNULL(H.CINSIYET, ''), H.DOGUM_TARIHI "
               "FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = LO.HASTA_ID "
               "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = LO.LABORATUAR_ID "
               "INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
               "INNER JOIN SAGLIK_OCAKLARI SO (NOLOCK) ON SO.BIRIM_KOD = LO.BIRIM_KOD "
               "LEFT JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = LO.ISTEYEN_DOKTOR_ID "
               "WHERE LO.ORNEK_ID = %s AND LO.BIRIM_KOD = %s AND LO.TESLIM_TARIH IS NOT NULL",
               SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) {
        AfxMessageBox(kLrfNotFound);
        // Set before EndDialog, since focus messages can still arrive while the dialog closes and
        // OnCommand must ignore them.
        m_bClosing = TRUE;
        EndDialog(IDOK);
        return FALSE;
    }
    // A null column leaves the 0 or null date set at the top.
    if (!m_Ado.IsFieldNull("FORM_ID")) m_Ado.GetValue("FORM_ID", m_nFormId);
    if (!m_Ado.IsFieldNull("LABORATUAR_ID")) m_Ado.GetValue("LABORATUAR_ID", m_nLaboratuarId);
    m_Ado.GetValue("CIHAZ_ID", m_nCihazId);
    m_Ado.GetValue("TESLIM_TARIH", m_TeslimTarih);
    if (!m_Ado.IsFieldNull("ONAY_TARIH")) m_Ado.GetValue("ONAY_TARIH", m_OnayTarih);
    m_Ado.GetValue("HASTA", m_strHasta);
    m_Ado.GetValue("DOKTOR", m_strDoktor);
    m_Ado.GetValue("BIRIM_ADI", m_strBirimAdi);
    m_Ado.GetValue("CINSIYET", m_strCinsiyet);
    COleDateTime birth;
    birth.SetStatus(COleDateTime::null);
    if (!m_Ado.IsFieldNull("DOGUM_TARIHI")) m_Ado.GetValue("DOGUM_TARIHI", birth);
    // Without a birth date the age and sex text stays empty altogether.
    if (birth.GetStatus() == COleDateTime::valid)
        m_strYasCinsiyet = AgeSexText(m_strCinsiyet, birth, CFnkDll::GetCurrentDateTime());
    return TRUE;
}

void CLabResultForm::UpdateTitle() {
    CString title;
    // The sample number and the unit code share one bracket: sample 15 of unit "034" shows as
    // [15034].
    title.Format("[ %s ] [ %s ] [%d%s] %s", m_strBirimAdi.GetString(), m_strHasta.GetString(), ORNEK_ID,
                 BIRIM_KOD.GetString(), Approved() ? "[ONAYLI]" : "[ONAYSIZ]");
    SetWindowText(title);
}

CWnd* CLabResultForm::MakeControl(CLabResultRow& row, int templateId, int line, int page, BOOL visible,
                                  const CString& text) {
    // A dialog without this template yields no control, so callers must be ready for nullptr.
    CWnd* model = GetDlgItem(templateId);
    if (!model) return nullptr;
    CRect r;
    model->GetWindowRect(&r);
    ScreenToClient(&r);
    r.OffsetRect(0, (line - 1) * (r.Height() + 3));
    const CString className = model->GetClassName();
    CWnd* control = nullptr;
    // The C++ class follows the template's window class, so a caller may store the result as CEdit
    // or CStatic only if the template is of that kind.
    if (className.CompareNoCase("Edit") == 0) control = new CEdit;
    else if (className.CompareNoCase("Static") == 0) control = new CStatic;
    else control = new CWnd;
    // ids only keep the controls apart: one counter per form class, above the
    // templates' ids and below the range of system ids
    UINT& next = ControlIdCounter();
    const UINT first = 3000;
    // A counter starting at 0 jumps to 3000 here, and one that reaches 0x8000 starts over.
    if (next < first || next >= 0x8000) next = first;
    const UINT id = next++;
    // The template's own visibility is masked out; the argument alone decides.
    const DWORD style = (model->GetStyle() & ~WS_VISIBLE) | WS_CHILD | (visible ? WS_VISIBLE : 0);
    if (!control->CreateEx(model->GetExStyle(), className, text, style, r, this, id)) {
        // The row has not taken the control yet, so it is deleted here and no row ever lists a
        // control whose window failed.
        delete control;
        return nullptr;
    }
    // A window made by CreateEx does not take over the template's font by itself.
    control->SetFont(model->GetFont(), FALSE);
    row.Own(control, page);
    return control;
}

void CLabResultForm::ShowControls(std::initializer_list<int> ids, BOOL show) {
    for (int id : ids)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CLabResultForm::ReadSummary(CString& summary, BOOL threePieces) {
    summary.Empty();
    CString sql;
    // BULGU3 is selected as an empty text when only two pieces are wanted, so the reading and
    // joining below serve both kinds of form.
    sql.Format("SELECT BULGU = ISNULL(BULGU, ''), BULGU2 = ISNULL(BULGU2, ''), BULGU3 = %s FROM LAB_ORNEKLERI_ITEM "
               "(NOLOCK) WHERE ORNEK_ID = %s AND BIRIM_KOD = %s ORDER BY ORNEKITEMID",
               threePieces ? "ISNULL(CONVERT(VARCHAR(8000), BULGU3), '')" : "''", SqlInt(ORNEK_ID).GetString(),
               SqlText(BIRIM_KOD).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return FALSE;
    CString b1, b2, b3;
    m_Ado.GetValue("BULGU", b1);
    m_Ado.GetValue("BULGU2", b2);
    m_Ado.GetValue("BULGU3", b3);
    summary = JoinSummary(b1, b2, b3);
    return TRUE;
}

BOOL CLabResultForm::ReadReferences(int kodId, const int* altGrupId, CStringArray& texts) {
    texts.RemoveAll();
    CString sql;
    sql.Format("SELECT TEXT = ISNULL(TEXT, '') FROM LAB_AYRINTILI_REFERANS (NOLOCK) WHERE KOD_ID = %s",
               SqlInt(kodId).GetString());
    // A null pointer means no filter at all, while a pointer to 0 picks only the lines without a
    // sub-group.
    if (altGrupId) sql += " AND ISNULL(ALT_GRUP_ID, 0) = " + SqlInt(*altGrupId);
    sql += " ORDER BY ITEM_ID";
    // A separate CAdoCtrl keeps the result set that m_Ado may be holding.
    CAdoCtrl q;
    q.SetSQL(sql);
    if (!q.Refresh()) return FALSE;
    for (long i = 0; i < q.RowCount(); ++i, q.MoveNext()) {
        CString text;
        q.GetValue("TEXT", text);
        texts.Add(text);
    }
    return TRUE;
}

void CLabResultForm::ChooseRange(CAdoCtrl& q, CLabResultRow& row) {
    CString min, max, eMin, eMax, kMin, kMax, unit, defUnit;
    q.GetValue("MINIMUM", min);
    q.GetValue("MAXIMUM", max);
    q.GetValue("E_MIN", eMin);
    q.GetValue("E_MAX", eMax);
    q.GetValue("K_MIN", kMin);
    q.GetValue("K_MAX", kMax);
    q.GetValue("BIRIM", unit);
    q.GetValue("DEF_BIRIM", defUnit);
    const BOOL male = m_strCinsiyet == "E";
    // Minimum, maximum and unit are chosen independently: a row with its own minimum but no
    // maximum takes only the maximum by sex. Any sex other than "E" uses the K_ limits.
    row.MINIMUM = !min.IsEmpty() ? min : male ? eMin : kMin;
    row.MAXIMUM = !max.IsEmpty() ? max : male ? eMax : kMax;
    row.BIRIM = !unit.IsEmpty() ? unit : defUnit;
}

void CLabResultForm::ShowPanic(const CString& text) {
    // Rows without a panic text reach this too, and must not open an empty warning.
    if (text.IsEmpty()) return;
    CFnkDll::FormCagir("Uyari", (void*)text.GetString());
}

void CLabResultForm::SetText(CExecSql& exec, LPCTSTR column, const CString& value) {
    exec.SetValue(column, SqlText(value), TRUE);
}

BOOL CLabResultForm::ValuesKeepSummary(BOOL variantForm) {
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) {
        CLabResultRow* row = m_Rows.GetNext(pos);
        if (!row->m_pBulgu) continue;
        CString typed;
        // The check reads the edit itself, because BULGU may still hold the value from before the
        // last typing.
        row->m_pBulgu->GetWindowText(typed);
        const CString refusal = SummaryBreaker(typed, variantForm);
        if (refusal.IsEmpty()) continue;
        AfxMessageBox(refusal);
        row->m_pBulgu->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void CLabResultForm::ShowPanicNotice() {
    CString all;
    for (POSITION pos = m_Rows.GetHeadPosition(); pos;) all += m_Rows.GetNext(pos)->m_strPanik;
    ShowPanic(all);
}

// ---- saving and approval --------------------------------------------------------------

BOOL CLabResultForm::RunInTransaction(const std::function<BOOL(CExecSql&)>& statements) {
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    // Statements that return FALSE undo everything done since BeginTrans. Success is reported only
    // if the commit succeeds too, which is what lets callers update the screen afterwards.
    if (!statements(exec)) {
        exec.RollbackIfOpen();
        return FALSE;
    }
    return exec.CommitTrans();
}

void CLabResultForm::OnOK() {
    // The base OnOK is not called, so saving leaves the dialog open.
    if (!MaySave()) return;
    RunInTransaction([this](CExecSql& exec) { return SaveRows(exec); });
}

CString CLabResultForm::ApproverName() const {
    const auto* user = static_cast<const CString*>(CFnkDll::GetMember("UserName"));
    // GetMember hands back an untyped pointer; a null one gives an empty user name.
    return user ? *user : CString();
}

BOOL CLabResultForm::SetServiceLinesApproved(CExecSql& exec, BOOL approved) {
    CString sql;
    // The sub-select limits the update to visit lines that this sample's items refer to; lines of
    // the visit's other samples keep their state. The time here is the database server's, whereas
    // OnApprove writes its own value on the sample row.
    sql.Format("UPDATE HASTA_FORM_ITEM SET ONAY_TARIH = %s WHERE FORM_ID = %s AND BIRIM_KOD = %s AND ITEM_ID IN "
               "(SELECT ITEM_ID FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %s AND BIRIM_KOD = %s)",
               approved ? "GETDATE()" : "NULL", SqlInt(m_nFormId).GetString(), SqlText(BIRIM_KOD).GetString(),
               SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
    return exec.Execute(sql);
}

void CLabResultForm::OnApprove() {
    // This check comes before the approval state and can refuse even an approved sample;
    // MayApprove is asked only for one still unapproved.
    if (!MayApproveFirst()) return;
    if (Approved()) {
        AfxMessageBox(kLrfApproved);
        return;
    }
    if (!MayApprove() || !MaySave()) return;
    // Taken once, so the date in the database and the one kept in m_OnayTarih are the same.
    const COleDateTime now = CFnkDll::GetCurrentDateTime();
    const CString user = ApproverName();
    // the save, the sample, its lines and the queue row stand or fall together
    const BOOL done = RunInTransaction([&](CExecSql& exec) {
        if (!SaveRows(exec)) return FALSE;
        CString sql;
        // ApprovalValues is appended directly after the user name, so an override must begin its
        // text with a comma.
        sql.Format("UPDATE LAB_ORNEKLERI SET ONAY_TARIH = %s, ONAY_USER = %s%s WHERE ORNEK_ID = %s AND BIRIM_KOD = %s",
                   SqlDateTime(now).GetString(), SqlText(user).GetString(), ApprovalValues().GetString(),
                   SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
        if (!exec.Execute(sql) || !SetServiceLinesApproved(exec, TRUE)) return FALSE;
        // TRUE here still commits the save and the approval, only without a queue row.
        if (!WritesQueueRow()) return TRUE;
        CString queued;
        // Sample 125 is queued as "L125".
        queued.Format("L%d", ORNEK_ID);
        sql.Format(" INSERT INTO SERVER_SQL (SQL_TEXT,SEND_BIRIMKOD,TIP,BIRIM_KOD,TABLENAME) VALUES "
                   "(%s,%s,'L','000','HASTA_FORM_ITEM') ",
                   SqlText(queued).GetString(), SqlText(BIRIM_KOD).GetString());
        return exec.Execute(sql);
    });
    // After a rollback the date, title and list colour stay as they were.
    if (!done) return;
    m_OnayTarih = now;
    UpdateTitle();
    // The form may be opened without a list, or with nothing selected in it; the approval stands
    // without the recolouring.
    if (m_pOrnekList && m_pOrnekList->GetSelectedItem() >= 0) m_pOrnekList->SetItemColor(m_pOrnekList->GetSelectedItem(), 5);
}

void CLabResultForm::OnRemoveApproval() {
    if (!MayRemoveApproval()) return;
    if (!Approved()) {
        AfxMessageBox(kLrfNotApproved);
        return;
    }
    const BOOL done = RunInTransaction([&](CExecSql& exec) {
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI SET ONAY_TARIH = NULL, ONAY_USER = '' WHERE ORNEK_ID = %s AND BIRIM_KOD = %s",
                   SqlInt(ORNEK_ID).GetString(), SqlText(BIRIM_KOD).GetString());
        // The service lines are touched only if the sample row was updated, and both changes share
        // one transaction.
        return exec.Execute(sql) && SetServiceLinesApproved(exec, FALSE);
    });
    if (!done) return;
    // The null status makes Approved() false again, so it must be set before UpdateTitle builds
    // the title.
    m_OnayTarih.SetStatus(COleDateTime::null);
    UpdateTitle();
    if (m_pOrnekList && m_pOrnekList->GetSelectedItem() >= 0) m_pOrnekList->SetItemColor(m_pOrnekList->GetSelectedItem(), 1);
}

// ---- previous and next ------------------------------------------------------------------

void CLabResultForm::Step(int direction) {
    if (!m_pOrnekList) return;
    CFListCtrl& list = *m_pOrnekList;
    const int row = list.GetSelectedItem();
    if (row < 0) return;
    int kind = 0;
    list.GetItemValue(row, CString("FORM_TIP"), kind);
    // Rows of another FORM_TIP are skipped, since this form can show only its own kind. With kinds
    // 1, 2, 1 and the first row selected, next goes to the third. At either end of the list
    // nothing happens; there is no wrapping round.
    for (int r = row + direction; r >= 0 && r < list.GetItemCount(); r += direction) {
        int other = 0;
        list.GetItemValue(r, CString("FORM_TIP"), other);
        if (other != kind) continue;
        // The old row is deselected first, so that GetSelectedItem finds the new one at the next
        // step and when an approval recolours the list.
        list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.EnsureVisible(r, FALSE);
        // LoadSample reads the sample by these two members, so both are replaced before the call.
        // Step itself saves nothing.
        list.GetItemValue(r, CString("ORNEK_ID"), ORNEK_ID);
        list.GetItemValue(r, CString("BIRIM_KOD"), BIRIM_KOD);
        LoadSample();
        return;
    }
}

// ---- printing -----------------------------------------------------------------------------

void CLabResultForm::Etched(CPrinterDC& dc, int left, int right, int y) {
    CRect line(left, y - 2, right, y);
    dc.m_pDC->DrawEdge(&line, EDGE_ETCHED, BF_BOTTOM);
}

void CLabResultForm::PrintBand(CPrinterDC& dc, int top, int bottom) {
    // the band ends at 115 characters even where rows reach further
    std::vector<int> edges = BandEdges();
    // An edge at 120 characters is drawn at 115, the right side of the box PrintPageHead draws.
    for (int& x : edges) x = std::min(x, 115 * m_nCw);
    const std::vector<CString> names = BandHeadings();
    // Each heading needs a left and a right edge, so the loop ends with whichever list runs out
    // first.
    for (size_t i = 0; i + 1 < edges.size() && i < names.size(); ++i) {
        CRect cell(edges[i], top, edges[i + 1], bottom);
        dc.DrawText(names[i], &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The first column gets no divider because the box already has a line there.
        if (i > 0) {
            dc.m_pDC->MoveTo(edges[i], top);
            dc.m_pDC->LineTo(edges[i], bottom);
        }
    }
}

std::vector<CString> CLabResultForm::BandHeadings() const {
    // These six headings need seven edges from BandEdges; a form with other columns overrides
    // both.
    return {"Tetkik & Tahlil Adı", "HL", "Sonuç", "Birim", "Min", "Max"};
}

void CLabResultForm::PrintPageHead(CPrinterDC& dc) {
    const int cw = m_nCw, lh = m_nLh;
    // The caller's font is remembered and selected again after the titles, so rows continuing on a
    // new page print in the same font.
    CFont* text = dc.m_pDC->GetCurrentFont();
    dc.SelectFont(dc.CreateFont(16, 6));
    CRect title(0, 2 * lh, dc.m_nPageWidth, 4 * lh);
    dc.DrawText(CInstallSettings::DirectorateName(), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    CRect lab(0, 4 * lh, dc.m_nPageWidth, 6 * lh);
    dc.DrawText(LaboratoryTitle(), &lab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectFont(text);
    CString date = m_TeslimTarih.GetStatus() == COleDateTime::valid ? m_TeslimTarih.Format("%d.%m.%Y") : CString();
    CString value;
    struct HeadLine {
        const char* left;
        CString leftValue;
        const char* right;
        CString rightValue;
    };
    CString number;
    number.Format(" : %d", ORNEK_ID);
    const HeadLine lines[] = {
        {"Hasta", ": " + m_strHasta, "Birim ", " : " + m_strBirimAdi},
        {"Yaş/Cinsiyet ", ": " + m_strYasCinsiyet, "Tarih", " : " + date},
        {"Doktor", ": " + m_strDoktor, "Örnek No", number},
    };
    int y = 7 * lh;
    for (const HeadLine& l : lines) {
        dc.TextOutDevice(10 * cw, y, l.left);
        dc.TextOutDevice(22 * cw, y, l.leftValue);
        dc.TextOutDevice(80 * cw, y, l.right);
        dc.TextOutDevice(90 * cw, y, l.rightValue);
        y += lh;
    }
    const int top = 12 * lh, bottom = top + lh * 3 / 2;
    // The grey goes first, as it would cover the box and the headings.
    dc.m_pDC->FillSolidRect(CRect(10 * cw, top, 115 * cw, bottom), ColorCodeToRgb(11));
    dc.DrawBoxDevice(10 * cw, 115 * cw, top, bottom);
    // texts keep the paper under them, the band's grey too
    dc.m_pDC->SetBkMode(TRANSPARENT);
    PrintBand(dc, top, bottom);
}

void CLabResultForm::NewPageIfPast(CPrinterDC& dc, int& y, int nextHeight) {
    // With a line height of 20 the limit is 1400: a row of 40 starting at 1360 still fits, one at
    // 1380 goes to a new page.
    if (y + nextHeight <= 70 * m_nLh) return;
    dc.EndPage();
    dc.StartPage();
    PrintPageHead(dc);
    y = m_nLh * 27 / 2;
}

void CLabResultForm::EndPrintRow(CPrinterDC& dc, int& y, int left, int right, int height, int nextHeight) {
    // y is the caller's own variable and moves to the row's bottom. The underline is drawn before
    // the page check, so it stays on the page of the row it closes.
    y += height;
    Etched(dc, left, right, y);
    NewPageIfPast(dc, y, nextHeight);
}

void CLabResultForm::OnPrint() {
    if (!Approved()) {
        AfxMessageBox(kLrfPrintUnapproved);
        return;
    }
    auto* dc = new CPrinterDC;
    dc->m_bPreview = FALSE;
    // If no printer is obtained or the document does not start, nothing has been printed and the
    // object is deleted here.
    if (!dc->CreatePrinterDC(PrintChoosesAgain()) || !dc->StartDoc()) {
        delete dc;
        return;
    }
    dc->StartPage();
    dc->SelectFont(dc->CreateFont(10, 6));
    // PrintPageHead and the row printing measure everything in these two units, so they must be
    // set before either runs.
    m_nCw = dc->m_nCharWidth;
    m_nLh = dc->m_nCharHeight;
    PrintPageHead(*dc);
    int y = m_nLh * 27 / 2;
    // The rows move y on and may start further pages through NewPageIfPast, so the EndPage below
    // closes whichever page is then open.
    PrintRows(*dc, y);
    dc->EndPage();
    dc->EndDoc();
}
