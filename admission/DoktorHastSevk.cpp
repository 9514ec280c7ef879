#include "DoktorHastSevk.h"
#include "DoktorForm.h"
#include "ExaminedRow.h"
#include "data/ExecSql.h"
#include "data/Hizmet.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

BEGIN_MESSAGE_MAP(CDoktorHastSevk, CFTabPageDlg)
ON_BN_CLICKED(IDC_DSV_GSS_BILDIR, OnGssSevkBildir)
END_MESSAGE_MAP()

namespace {
// The widths of the columns the texts go to.
const int kSevkNedenLength = 500;
const int kSevkNotlarLength = 2000;
}  // namespace

CDoktorHastSevk::CDoktorHastSevk() : CFTabPageDlg(IDD) {}

void CDoktorHastSevk::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DSV_BOLUM, m_cmbSevkBolum);
    DDX_Text(pDX, IDC_DSV_NOTLAR, m_strNotlar);
    DDX_Text(pDX, IDC_DSV_NEDEN, m_strSevkNedeni);
    DDX_Text(pDX, IDC_DSV_TAKIP_NO, m_strTakipNo);
}

BOOL CDoktorHastSevk::OnInitDialog() {
    CFTabPageDlg::OnInitDialog();
    m_pDoktorForm = dynamic_cast<CDoktorForm*>(GetParent());
    ASSERT(m_pDoktorForm);
    CTable& departments = TheMexorApp().m_SevkBolumTable;
    departments.Load("SELECT  BOLUM_ADI, BOLUM_ID FROM SEVK_BOLUMLERI (NOLOCK) ", &m_pDoktorForm->m_Ado);
    departments.FillComboBox(&m_cmbSevkBolum, 0);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_DSV_NEDEN))) edit->LimitText(kSevkNedenLength);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_DSV_NOTLAR))) edit->LimitText(kSevkNotlarLength);
    return TRUE;
}

void CDoktorHastSevk::OnTabActivate() {
    const int row = mexor_examined::RequireRow(*m_pDoktorForm);
    if (row < 0) return;
    CFListCtrl& examined = m_pDoktorForm->m_DoktorHastalari.m_lstMuayene;
    examined.GetItemValue(row, CString("ITEM_ID"), ITEM_ID);
    examined.GetItemValue(row, CString("FORM_ID"), FORM_ID);
    examined.GetItemValue(row, CString("BIRIM_KOD"), BIRIM_KOD);
    LoadReferral();
}

void CDoktorHastSevk::OnTabDeactivate() { SaveReferral(); }

void CDoktorHastSevk::OnGssSevkBildir() { SaveReferral(); }

void CDoktorHastSevk::OnOK() { m_pDoktorForm->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

void CDoktorHastSevk::LoadReferral() {
    m_strSevkNedeni.Empty();
    m_strNotlar.Empty();
    m_strTakipNo.Empty();
    ESKI_HIZMET_ID = 0;
    SEVK_BOLUM_ID = 0;
    m_cmbSevkBolum.SetCurSel(-1);
    CAdoCtrl& ado = m_pDoktorForm->m_Ado;
    CString sql;
    sql.Format("SELECT SEVK_NEDENI, SEVK_NOTLAR, SEVK_BOLUM_ID, ESKI_HIZMET_ID, GSS_SEVK_TAKIP_NO "
               "FROM DOKTOR_TANI_TEDAVI_SEVK (NOLOCK) WHERE BIRIM_KOD = %s AND FORM_ID = %d AND ITEM_ID = %d ",
               SqlText(BIRIM_KOD).GetString(), FORM_ID, ITEM_ID);
    ado.SetSQL(sql);
    if (ado.Refresh() && ado.RowCount() > 0) {
        ado.GetValue("SEVK_NEDENI", m_strSevkNedeni);
        ado.GetValue("SEVK_NOTLAR", m_strNotlar);
        ado.GetValue("SEVK_BOLUM_ID", SEVK_BOLUM_ID);
        ado.GetValue("ESKI_HIZMET_ID", ESKI_HIZMET_ID);
        ado.GetValue("GSS_SEVK_TAKIP_NO", m_strTakipNo);
    }
    m_cmbSevkBolum.SelectById(SEVK_BOLUM_ID);
    UpdateData(FALSE);
}

int CDoktorHastSevk::ChosenDepartment() {
    // The combo's text can be typed or emptied: it stands for the department
    // whose name it is.
    CString text;
    m_cmbSevkBolum.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty()) return 0;
    const int item = m_cmbSevkBolum.FindStringExact(-1, text);
    return item >= 0 ? (int)m_cmbSevkBolum.GetItemData(item) : 0;
}

BOOL CDoktorHastSevk::WriteRow(int department) {
    CAdoCtrl& ado = m_pDoktorForm->m_Ado;
    CString where;
    where.Format(" WHERE BIRIM_KOD = %s AND FORM_ID = %d AND ITEM_ID = %d  ", SqlText(BIRIM_KOD).GetString(), FORM_ID,
                 ITEM_ID);
    ado.SetSQL("SELECT ITEM_ID FROM DOKTOR_TANI_TEDAVI_SEVK (NOLOCK) " + where);
    if (!ado.RefreshKeepingTransaction()) return FALSE;
    const bool exists = ado.RowCount() > 0;
    CExecSql exec(&ado);
    exec.SetValue("BIRIM_KOD", BIRIM_KOD);
    exec.SetValue("FORM_ID", FORM_ID);
    exec.SetValue("ITEM_ID", ITEM_ID);
    exec.SetValue("SEVK_BOLUM_ID", department);
    exec.SetValue("SEVK_NEDENI", m_strSevkNedeni);
    exec.SetValue("SEVK_NOTLAR", m_strNotlar);
    exec.SetValue("ESKI_HIZMET_ID", ESKI_HIZMET_ID);
    exec.SetValue("GSS_SEVK_TAKIP_NO", m_strTakipNo);
    return exists ? exec.ExecuteUpdate("DOKTOR_TANI_TEDAVI_SEVK", where) : exec.ExecuteInsert("DOKTOR_TANI_TEDAVI_SEVK");
}

BOOL CDoktorHastSevk::SaveReferral() {
    if (FORM_ID < 1 || ITEM_ID < 1) return FALSE;
    const int row = mexor_examined::SelectedRow(*m_pDoktorForm);
    if (row < 0) return FALSE;
    UpdateData(TRUE);
    CFListCtrl& examined = m_pDoktorForm->m_DoktorHastalari.m_lstMuayene;
    CString birimKod;
    int servisId = 0, hizmetId = 0;
    examined.GetItemValue(row, CString("BIRIM_KOD"), birimKod);
    examined.GetItemValue(row, CString("SERVIS_ID"), servisId);
    examined.GetItemValue(row, CString("HIZMET_ID"), hizmetId);
    const int department = ChosenDepartment();
    const int loaded = SEVK_BOLUM_ID;
    int eskiHizmetId = ESKI_HIZMET_ID;
    CHizmet line(&m_pDoktorForm->m_Ado);
    line.FORM_ID = FORM_ID;
    line.ITEM_ID = ITEM_ID;
    line.BIRIM_KOD = birimKod;
    line.USER_NAME = m_pDoktorForm->m_pSession->UserName;
    // The change of service and the row that remembers the old one go in
    // together: a lost row would lose the examination service for good.
    CExecSql exec(&m_pDoktorForm->m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    bool changed = false;
    if (loaded == 0 && department > 0 && eskiHizmetId == 0) {
        if (!line.ChangeService(m_pDoktorForm->m_pSession->SEVK_KODID, servisId)) {
            exec.RollbackIfOpen();
            return FALSE;
        }
        eskiHizmetId = hizmetId;
        changed = true;
    } else if (loaded > 0 && department == 0 && eskiHizmetId > 0) {
        if (!line.ChangeService(eskiHizmetId, servisId)) {
            exec.RollbackIfOpen();
            return FALSE;
        }
        eskiHizmetId = 0;
        changed = true;
    }
    const int kept = ESKI_HIZMET_ID;
    ESKI_HIZMET_ID = eskiHizmetId;
    if (!WriteRow(department) || !exec.CommitTrans()) {
        exec.RollbackIfOpen();
        ESKI_HIZMET_ID = kept;
        return FALSE;
    }
    // what is stored now is what the next save starts from
    SEVK_BOLUM_ID = department;
    if (changed) {
        CString extra;
        extra.Format(" AND HFI.FORM_ID = %d AND HFI.ITEM_ID = %d ", FORM_ID, ITEM_ID);
        mexor_examined::Reread(*m_pDoktorForm, extra);
    }
    return TRUE;
}
