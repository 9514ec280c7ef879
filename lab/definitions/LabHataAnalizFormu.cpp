/*
 * Loads one error notification with its earlier analysis into the dialog, and on saving replaces
 * that analysis in one transaction. The three kind lists are filled first, then the notification
 * is shown, and last the recorded kinds are ticked, because ticking searches rows that must
 * already be loaded. The caller sets m_nBildirimId before the dialog opens: the notification, its
 * recorded kinds and the save are keyed by it. One ADO control serves the queries in turn, so a
 * result is copied out before the next statement takes its place.
 */
#include "LabHataAnalizFormu.h"
#include "LabFields.h"
#include "LabSql.h"
#include "data/GlobalHelpers.h"
#include "shell/MEXORApp.h"

namespace {
const char kAnalysisChooseError[] = "Lütfen Hata Seçiniz";
const char kAnalysisSaved[] = "Kaydedildi";
}  // namespace

BEGIN_MESSAGE_MAP(CLabHataAnalizFormu, CFDialog)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabHataAnalizFormu::CLabHataAnalizFormu(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabHataAnalizFormu::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LHA_PRE, m_Pre);
    DDX_Control(pDX, IDC_LHA_ANA, m_Ana);
    DDX_Control(pDX, IDC_LHA_POST, m_Post);
    DDX_Control(pDX, IDC_LHA_SEBEP, m_Sebep);
    DDX_Control(pDX, IDC_LHA_BILDIRIM_TARIHI, m_BildirimTarihi);
    DDX_Control(pDX, IDC_LHA_COZUM_TARIHI, m_CozumTarihi);
}

// Splits at the commas, trims the parts and joins again those that are numbers: " 12, x,7" gives
// "12,7". Text without a usable number gives an empty string, which the caller must check before
// building an IN list.
CString CLabHataAnalizFormu::ItemIds(const CString& itemIdList) {
    CStringArray parts;
    SplitBySeparatorChar(itemIdList, ',', parts);
    CString ids;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        CString part = parts[i];
        part.Trim();
        // Nine digits at most keep atoi within a 32-bit int: 999999999 fits, while a ten-digit
        // number may not.
        if (part.IsEmpty() || part.GetLength() > 9 || !IsDigits(part)) continue;
        if (!ids.IsEmpty()) ids += ",";
        ids += SqlInt(atoi(part));
    }
    return ids;
}

// SECIM is a constant 0 in the query, so rows start unticked and a tick lives in the list alone
// until OnOK reads it. Kinds with IPTAL_FLG set are not listed, so a kind deleted after an earlier
// analysis has no row to tick and is not carried over by the next save.
void CLabHataAnalizFormu::FillKinds(CFListCtrl& list, const char* phase) {
    list.m_bCheckEdit = 1;
    list.AddColumn(0, "ID", "Bildirim No", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    list.AddColumn(1, "ADI", "Hata", LVCFMT_LEFT, 180, VT_BSTR, 0, 0);
    list.AddColumn(2, "SECIM", "Seçim", LVCFMT_LEFT, 70, VT_I4, 1, 0);
    CString sql;
    sql.Format("SELECT ID, ADI, SECIM = 0 FROM LAB_HATA_BILDIRIM_ANALIZ (NOLOCK) WHERE ANALIZ = %s "
               "AND ISNULL(IPTAL_FLG, 0) = 0 ORDER BY ADI",
               SqlText(phase).GetString());
    list.Refresh(sql, &m_Ado, TRUE);
}

BOOL CLabHataAnalizFormu::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    FillKinds(m_Pre, "PRE");
    FillKinds(m_Ana, "ANA");
    FillKinds(m_Post, "POST");
    // 2. to 4.
    ShowNotification();
    // 5.
    CheckRecordedKinds();
    return TRUE;
}

void CLabHataAnalizFormu::ShowNotification() {
    CString sql;
    // a notification shows whatever of its file, patient or people is missing
    sql.Format("SELECT F.ID, F.TARIH, F.FORM_ID, F.ITEM_ID_LIST, F.ACIKLAMA, F.COZULDU, F.COZUM_TARIH, "
               "F.COZUM_ACIKLAMA, HATAYI_YAPAN_PERSONEL_ID = ISNULL(F.HATAYI_YAPAN_PERSONEL_ID, 0), S.SERVIS_ADI, "
               "BILDIREN = ISNULL(P.ADI, '') + ' ' + ISNULL(P.SOYADI, ''), "
               "HASTA = ISNULL(HH.ADI, '') + ' ' + ISNULL(HH.SOYADI, ''), "
               "SEBEP = CASE WHEN P2.PERSONEL_ID IS NULL THEN '' ELSE ISNULL(P2.ADI, '') + ' ' + ISNULL(P2.SOYADI, '') END "
               "FROM LAB_HATA_BILDIRIM_FORMU F (NOLOCK) "
               "LEFT OUTER JOIN HASTA_FORM HF (NOLOCK) ON HF.FORM_ID = F.FORM_ID "
               "LEFT OUTER JOIN HASTA HH (NOLOCK) ON HH.HASTA_ID = HF.HASTA_ID "
               "LEFT OUTER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = F.BILDIRIM_YAPAN_SERVIS_ID "
               "LEFT OUTER JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = F.BILDIRIM_YAPAN_PERSONEL_ID "
               "LEFT OUTER JOIN PERSONEL P2 (NOLOCK) ON P2.PERSONEL_ID = F.HATAYI_YAPAN_PERSONEL_ID "
               "WHERE F.ID = %s",
               SqlInt(m_nBildirimId).GetString());
    m_Ado.SetSQL(sql);
    // With a failed query or an unknown number the fields stay as they are, and the test names are
    // not looked up.
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    COleDateTime tarih, cozum;
    CString servis, bildiren, hasta, aciklama, itemIds, cozumAciklama, sebep;
    int form = 0, cozuldu = 0, sebepId = 0;
    m_Ado.GetValue("TARIH", tarih);
    m_Ado.GetValue("SERVIS_ADI", servis);
    m_Ado.GetValue("BILDIREN", bildiren);
    m_Ado.GetValue("HASTA", hasta);
    m_Ado.GetValue("ACIKLAMA", aciklama);
    m_Ado.GetValue("FORM_ID", form);
    m_Ado.GetValue("ITEM_ID_LIST", itemIds);
    m_Ado.GetValue("COZULDU", cozuldu);
    m_Ado.GetValue("COZUM_TARIH", cozum);
    m_Ado.GetValue("COZUM_ACIKLAMA", cozumAciklama);
    m_Ado.GetValue("HATAYI_YAPAN_PERSONEL_ID", sebepId);
    m_Ado.GetValue("SEBEP", sebep);
    m_BildirimTarihi.SetDateTime(tarih);
    SetDlgItemText(IDC_LHA_SERVIS, servis);
    SetDlgItemText(IDC_LHA_PERSONEL, bildiren);
    SetDlgItemText(IDC_LHA_HASTA, hasta);
    SetDlgItemText(IDC_LHA_ACIKLAMA, aciklama);
    lab_fields::SetInt(*this, IDC_LHA_FORM_NO, form);
    lab_fields::SetInt(*this, IDC_LHA_BILDIRIM_NO, m_nBildirimId);
    // 3.
    if (cozuldu == 1) {
        // A pending notification skips this block, so its solution fields keep their starting
        // state.
        m_CozumTarihi.SetDateTime(cozum);
        SetDlgItemText(IDC_LHA_HATA_ACIKLAMA, cozumAciklama);
        // OnOK saves m_nPersonelId, not the shown name, so the id has to be set together with the
        // text.
        m_Sebep.m_nPersonelId = sebepId;
        m_Sebep.m_strName = sebep;
        m_Sebep.ShowText();
    }
    // 4. only the list's numbers reach the statement
    const CString ids = ItemIds(itemIds);
    // An empty list would give "IN ()", which SQL Server rejects as a syntax error.
    if (ids.IsEmpty()) return;
    sql.Format("SELECT H.ADI FROM HASTA_FORM_ITEM HFI (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) "
               "ON H.KOD_ID = HFI.HIZMET_ID WHERE HFI.FORM_ID = %s AND HFI.ITEM_ID IN (%s)",
               SqlInt(form).GetString(), ids.GetString());
    // This replaces the notification's query in m_Ado, so form and the other values had to be read
    // into locals before it.
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    CString tests;
    for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
        CString name;
        m_Ado.GetValue("ADI", name);
        tests += (tests.IsEmpty() ? "" : " ") + name;
    }
    SetDlgItemText(IDC_LHA_TESTLER, tests);
}

// FORM_ID in LAB_HATA_ANALIZ_SONUC holds the notification's number, as OnOK writes it. In
// LAB_HATA_BILDIRIM_FORMU the same column name is the patient file's number, so the two must not
// be joined on it.
void CLabHataAnalizFormu::CheckRecordedKinds() {
    CString sql;
    sql.Format("SELECT HATA_ID FROM LAB_HATA_ANALIZ_SONUC (NOLOCK) WHERE FORM_ID = %s", SqlInt(m_nBildirimId).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
        int kind = 0;
        m_Ado.GetValue("HATA_ID", kind);
        // A recorded row names the kind but not its phase, so the three lists are all searched for
        // it.
        for (CFListCtrl* list : {&m_Pre, &m_Ana, &m_Post})
            for (int row = 0; row < list->GetItemCount(); ++row) {
                int id = 0;
                list->GetItemValue(row, CString("ID"), id);
                if (id == kind) list->SetItemText(row, CString("SECIM"), 1);
            }
    }
}

// Reads the ticks back from the lists rather than the database, so it gives what is on the screen
// now. An empty array means nothing is ticked, which OnOK refuses.
CIntArray CLabHataAnalizFormu::CheckedKinds() {
    CIntArray kinds;
    for (CFListCtrl* list : {&m_Pre, &m_Ana, &m_Post})
        for (int row = 0; row < list->GetItemCount(); ++row) {
            int id = 0, checked = 0;
            list->GetItemValue(row, CString("SECIM"), checked);
            list->GetItemValue(row, CString("ID"), id);
            if (checked) kinds.Add(id);
        }
    return kinds;
}

// The base class's OnOK is not called, since that would close the dialog.
void CLabHataAnalizFormu::OnOK() {
    // 1.
    CString aciklama = lab_fields::Text(*this, IDC_LHA_HATA_ACIKLAMA);
    const CIntArray kinds = CheckedKinds();
    // 4. refused before anything is deleted: the earlier analysis stays
    if (kinds.GetSize() == 0) {
        AfxMessageBox(kAnalysisChooseError);
        return;
    }
    // 2., 3. and 5. as one: a failed statement rolls the whole save back
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    // Deleting first makes the ticked kinds the whole record: with 3 and 5 stored and 5 and 8
    // ticked, 5 and 8 remain, and 5 is not stored twice.
    if (!exec.Execute("DELETE FROM LAB_HATA_ANALIZ_SONUC WHERE FORM_ID = " + SqlInt(m_nBildirimId))) return;
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
        exec.SetValue("HATA_ID", kinds[i]);
        exec.SetValue("FORM_ID", m_nBildirimId);
        if (!exec.ExecuteInsert("LAB_HATA_ANALIZ_SONUC")) return;
    }
    exec.SetValue("COZULDU", 1);
    exec.SetValue("HATAYI_YAPAN_PERSONEL_ID", m_Sebep.m_nPersonelId);
    lab_sql::SetTyped(exec, "COZUM_ACIKLAMA", aciklama);
    exec.SetValue("COZUM_TARIH", &m_CozumTarihi);
    // The signed-in user is recorded as the one who resolved it, apart from the staff member
    // chosen in m_Sebep.
    lab_sql::SetTyped(exec, "COZUM_USERNAME", TheMexorApp().m_Session.UserName);
    exec.SetWhere("ID", m_nBildirimId);
    // The message that it was saved must wait for the commit, as until then nothing is final.
    if (!exec.ExecuteUpdate("LAB_HATA_BILDIRIM_FORMU") || !exec.CommitTrans()) return;
    AfxMessageBox(kAnalysisSaved);
}

// The lists are owner-drawn and Windows sends the request to the dialog, so it is passed to the
// list with that control ID.
void CLabHataAnalizFormu::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LHA_PRE) return m_Pre.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LHA_ANA) return m_Ana.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LHA_POST) return m_Post.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
