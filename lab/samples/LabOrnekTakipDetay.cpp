/*
 * Shows the services recorded in one sample and adds or removes one, keeping the sample, its item
 * and sub-parameter rows and the visit's service lines in step. The opener sets ORNEK_ID and
 * m_strBirimKod before the dialog runs, because the list query is built from them as it opens.
 * Hidden list columns then carry the keys that both operations read back. Each operation does its
 * database work in one transaction and touches the list only after the commit.
 */
#include "LabOrnekTakipDetay.h"
#include "SampleRows.h"
#include "data/ExecSql.h"
#include "data/Hizmet.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CLabOrnekTakipDetay, CFDialog)
ON_BN_CLICKED(IDC_LOD_EKLE, AddService)
ON_BN_CLICKED(IDC_LOD_SIL, RemoveService)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kLodConfirm[] = "Silmek İsteğinizden Emin misiniz";

// The value starts at 0, so a cell that GetItemValue leaves untouched reads as 0.
int LodInt(CFListCtrl& list, int row, const char* field) {
    int v = 0;
    list.GetItemValue(row, CString(field), v);
    return v;
}
CString LodText(CFListCtrl& list, int row, const char* field) {
    CString v;
    list.GetItemValue(row, CString(field), v);
    return v;
}
}  // namespace

CLabOrnekTakipDetay::CLabOrnekTakipDetay(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabOrnekTakipDetay::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOD_LISTE, m_List);
}

BOOL CLabOrnekTakipDetay::OnInitDialog() {
    CFDialog::OnInitDialog();
    // Zero-width columns keep keys out of sight. Their names must match the fields of the query
    // below, since LodInt and LodText look cells up by those names.
    m_List.AddColumn("FORM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("KOD_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("KOD_TEXT", "Kodu", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 450, VT_BSTR, 0);
    m_List.AddColumn("ITEM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("KURUM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("SOZLESME_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("BIRIM_KOD", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    CString sql;
    // The inner joins leave out an item whose visit or service row is missing. FORM_ID, KURUM_ID,
    // SOZLESME_ID and BIRIM_KOD come from the sample's one visit, so they repeat on the rows.
    sql.Format("SELECT LO.FORM_ID, HF.KURUM_ID, HF.SOZLESME_ID, LOI.ITEM_ID, HF.BIRIM_KOD, H.KOD_ID, H.KOD_TEXT, H.ADI "
               "FROM LAB_ORNEKLERI LO (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_ITEM LOI (NOLOCK) ON LOI.ORNEK_ID = LO.ORNEK_ID AND LOI.BIRIM_KOD = LO.BIRIM_KOD "
               "INNER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = LO.FORM_ID AND HF.BIRIM_KOD = LO.BIRIM_KOD "
               "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = LOI.HIZMET_ID "
               "WHERE LO.ORNEK_ID = %s AND LO.BIRIM_KOD = %s",
               SqlInt(ORNEK_ID).GetString(), SqlText(m_strBirimKod).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

void CLabOrnekTakipDetay::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LOD_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabOrnekTakipDetay::AddService() {
    // 1.
    CTable& subParameters = lab_samples::SubParameterTable(&m_Ado);
    // 2.
    if (m_List.GetItemCount() < 1) return;
    // Any row would do, as all belong to the same visit. An empty list offers no visit to attach a
    // service to, hence the return above.
    const CString birimKod = LodText(m_List, 0, "BIRIM_KOD");
    // 3.
    CHizmet service(&m_Ado);
    service.KURUM_ID = LodInt(m_List, 0, "KURUM_ID");
    service.SOZLESME_ID = LodInt(m_List, 0, "SOZLESME_ID");
    service.BIRIM_KOD = birimKod;
    if (!service.SelectService()) return;
    // 4. to 7. as one: a refusal at any step leaves the sample and the visit as they were
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    service.FORM_ID = LodInt(m_List, 0, "FORM_ID");
    // Add has to come first: the ITEM_ID it yields links the sample's item row to the visit's
    // line, so a value of 0 or less ends the attempt.
    if (!service.Add() || service.ITEM_ID <= 0) {
        exec.RollbackIfOpen();
        return;
    }
    // 5.
    exec.SetValue("ORNEK_ID", ORNEK_ID);
    exec.SetValue("HIZMET_ID", service.HIZMET_ID);
    exec.SetValue("ITEM_ID", service.ITEM_ID);
    exec.SetValue("BIRIM_KOD", birimKod);
    if (!exec.ExecuteInsert("LAB_ORNEKLERI_ITEM")) return;
    if (!service.SetGiven()) {
        exec.RollbackIfOpen();
        return;
    }
    // 6.
    if (!lab_samples::InsertSubParameters(exec, subParameters, ORNEK_ID, service.HIZMET_ID, service.SERVIS_ID,
                                          birimKod))
        return;
    // 7.
    CString sql;
    // ISNULL lets a count that was never set start from zero: NULL becomes 1, and 2 becomes 3.
    sql.Format("UPDATE LAB_ORNEKLERI SET HIZMET_SAYISI = ISNULL(HIZMET_SAYISI, 0) + 1 WHERE ORNEK_ID = %s "
               "AND BIRIM_KOD = %s",
               SqlInt(ORNEK_ID).GetString(), SqlText(m_strBirimKod).GetString());
    if (!exec.Execute(sql)) return;
    // 8.
    if (!exec.CommitTrans()) return;
    m_List.Refresh();
}

void CLabOrnekTakipDetay::RemoveService() {
    // 1.
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    // 2.
    if (AfxMessageBox(kLodConfirm, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 3.
    const int itemId = LodInt(m_List, row, "ITEM_ID"), hizmetId = LodInt(m_List, row, "KOD_ID");
    const int formId = LodInt(m_List, row, "FORM_ID");
    const CString birimKod = LodText(m_List, row, "BIRIM_KOD");
    // The spaces at both ends let the condition follow a table name and take a further AND; the
    // same text serves the statements below.
    CString sample;
    sample.Format(" WHERE ORNEK_ID = %s AND BIRIM_KOD = %s ", SqlInt(ORNEK_ID).GetString(),
                  SqlText(m_strBirimKod).GetString());
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    // 4.
    if (!exec.Execute("DELETE FROM LAB_ORNEKLERI_ITEM" + sample + "AND ITEM_ID = " + SqlInt(itemId))) return;
    if (!exec.Execute("DELETE FROM LAB_ORNEKLERI_ALTGRUP" + sample + "AND HIZMET_ID = " + SqlInt(hizmetId))) return;
    // 5.
    const bool last = m_List.GetItemCount() == 1;
    if (!exec.Execute(last ? "DELETE FROM LAB_ORNEKLERI" + sample
                           : "UPDATE LAB_ORNEKLERI SET HIZMET_SAYISI = ISNULL(HIZMET_SAYISI, 0) - 1" + sample))
        return;
    // 6.
    CHizmet line(&m_Ado);
    // These three keys were copied from the row earlier and identify the visit's line, which is
    // reset rather than deleted here.
    line.FORM_ID = formId;
    line.ITEM_ID = itemId;
    line.BIRIM_KOD = birimKod;
    if (!line.ResetGiven()) return;
    // 7.
    if (!exec.CommitTrans()) return;
    m_List.DeleteItem(row);
    // With no rows left the sample itself has been deleted, so there is nothing more to edit and
    // the dialog closes.
    if (m_List.GetItemCount() == 0) EndDialog(IDOK);
}
