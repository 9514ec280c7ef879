/*
 * Records, edits or cancels the rejection of one tube of a sample. OnInitDialog looks for a record
 * of the sample and tube: LoadRecord shows one that exists, otherwise the form is prepared for a
 * new one. m_nKayitId carries that decision through the class, as 0 means insert and a higher
 * value means update or delete. OnOK checks the input and leaves the writing to SaveAll, which
 * stores the header and then the checked reasons and errors in one transaction; OnIptalEt removes
 * the same rows. The lookups share m_Ado, so values are read out before the next query runs.
 */
#include "LabNumuneRed.h"
#include "LabFields.h"
#include "LabSql.h"
#include "data/Personel.h"
#include "shell/MEXORApp.h"

namespace {
const char kRejectNoLinkedStaff[] = "Kullanıcınız Herhangi Bir Personel Bağlı Olmadığı İçin İşlem Yapamazsınız";
const char kRejectNoRecord[] = "Form Bilgisine Ulaşılamadı";
const char kRejectChooseStaff[] = "Bildirim Yapılan Personeli Seçiniz";
const char kRejectChooseReason[] = "Red Nedenini Belirtiniz";
const char kRejectChooseError[] = "Servis Hata Kaynağını Belirtiniz";
const char kRejectNoTube[] = "Red Edilen Numune Belirtilmemiş";
const char kRejectSaved[] = "Kaydedildi";
const char kRejectFunctionOff[] = "Bu Fonksiyon Kapalı";
const char kRejectNotSaved[] = "Zaten Kayıtlı Değil";
const char kRejectCancelQuestion[] = "İptal Etmek İstediğinizden Emin misiniz";
const char kRejectCancelled[] = "İptal Edildi";
}  // namespace

BEGIN_MESSAGE_MAP(CLabNumuneRed, CFDialog)
ON_BN_CLICKED(IDC_LNR_IPTAL, OnIptalEt)
ON_BN_CLICKED(IDC_LNR_PERSONEL_SEC, OnPersonelSec)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabNumuneRed::CLabNumuneRed(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabNumuneRed::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LNR_PERSONEL, m_cmbPersonel);
    DDX_Control(pDX, IDC_LNR_NEDENLER, m_Nedenler);
    DDX_Control(pDX, IDC_LNR_HATALAR, m_Hatalar);
    DDX_Text(pDX, IDC_LNR_KAYIT_NO, m_nKayitId);
    DDX_DateTimeCtrl(pDX, IDC_LNR_TARIH, m_Tarih);
    DDX_Text(pDX, IDC_LNR_ACIKLAMA, m_strAciklama);
}

// Both lists get the same three columns. The names ID, ADI and SECIM must match the fields
// FillChoices selects, and Checked reads ID and SECIM back by name.
void CLabNumuneRed::SetUpList(CFListCtrl& list, const char* heading) {
    list.m_bCheckEdit = 1;
    list.AddColumn(0, "ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    list.AddColumn(1, "ADI", heading, LVCFMT_LEFT, 180, VT_BSTR, 0, 0);
    list.AddColumn(2, "SECIM", "Seçim", LVCFMT_CENTER, 70, VT_I4, 1, 0);
}

// SECIM comes out as 1 where the item table holds the choice for this form. For a new form
// m_nKayitId is 0, and since SaveAll writes items only under an id above 0, nothing starts
// checked. Table and column names go into the statement as they are, so pass literals only.
// Choices with IPTAL_FLG set are not listed.
void CLabNumuneRed::FillChoices(CFListCtrl& list, const char* table, const char* itemTable, const char* itemColumn) {
    CString sql;
    sql.Format("SELECT C.ID, C.ADI, SECIM = CASE WHEN EXISTS (SELECT 1 FROM %s I (NOLOCK) WHERE I.FORM_ID = %s "
               "AND I.%s = C.ID) THEN 1 ELSE 0 END FROM %s C (NOLOCK) WHERE ISNULL(C.IPTAL_FLG, 0) = 0 ORDER BY C.ADI",
               itemTable, SqlInt(m_nKayitId).GetString(), itemColumn, table);
    list.Refresh(sql, &m_Ado, TRUE);
}

// m_nServisId must be set before this call, as it picks the unit whose staff are offered. DISTINCT
// keeps a person with several rows in the view from appearing twice.
void CLabNumuneRed::FillStaff() {
    CString sql;
    sql.Format("SELECT DISTINCT PERSONEL_ID, PERSONEL_ADI FROM PERSONEL_SERVIS_VIEW (NOLOCK) WHERE SERVIS_ID = %s",
               SqlInt(m_nServisId).GetString());
    m_cmbPersonel.FillFromSql(&m_Ado, sql, TRUE);
}

BOOL CLabNumuneRed::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The columns have to exist before FillChoices loads rows into the lists, on either path
    // below.
    SetUpList(m_Nedenler, "Red Nedeni");
    SetUpList(m_Hatalar, "Servis Hata Nedeni");
    // 1.
    GetServerDate(m_Tarih);
    // 2.
    if (m_nOrnekId > 0 && m_nTupId > 0) {
        CString sql;
        sql.Format("SELECT ID FROM LAB_NUMUNE_RED_NEDENI_FORMU (NOLOCK) WHERE ORNEK_ID = %s AND TUP_ID = %s",
                   SqlInt(m_nOrnekId).GetString(), SqlInt(m_nTupId).GetString());
        m_Ado.SetSQL(sql);
        // If no record is found, m_nKayitId keeps its value and the form goes on as a new one.
        if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue("ID", m_nKayitId);
    }
    // 4.
    if (m_nKayitId > 0) {
        // A record that can't be read is reported, but the dialog still opens. The server date set
        // above stays unless LoadRecord replaces it with the stored one.
        if (!LoadRecord()) AfxMessageBox(kRejectNoRecord);
        UpdateData(FALSE);
        return TRUE;
    }
    // 3.
    const CMEXORApp& app = TheMexorApp();
    CString sql;
    sql.Format("SELECT SERVIS_ID = ISNULL(LO.ISTEYEN_SERVIS_ID, 0), S.SERVIS_ADI FROM LAB_ORNEKLERI LO (NOLOCK) "
               "LEFT OUTER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = LO.ISTEYEN_SERVIS_ID WHERE LO.ORNEK_ID = %s",
               SqlInt(m_nOrnekId).GetString());
    m_Ado.SetSQL(sql);
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
        CString servis;
        // The unit has to be known before FillStaff runs below. A sample without a requesting unit
        // gives 0 here, and the outer join still returns its row.
        m_Ado.GetValue("SERVIS_ID", m_nServisId);
        m_Ado.GetValue("SERVIS_ADI", servis);
        SetDlgItemText(IDC_LNR_SERVIS, servis);
    }
    SetDlgItemText(IDC_LNR_YAPAN, app.m_strPersonelAdi);
    FillStaff();
    sql.Format("SELECT ADI FROM LAB_TUPLERI (NOLOCK) WHERE TUP_ID = %s", SqlInt(m_nTupId).GetString());
    m_Ado.SetSQL(sql);
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
        CString tube;
        m_Ado.GetValue("ADI", tube);
        SetDlgItemText(IDC_LNR_NUMUNE, tube);
    }
    FillChoices(m_Nedenler, "LAB_NUMUNE_RED_NEDENLERI", "LAB_NUMUNE_RED_NEDENI_FORM_ITEM", "RED_NEDENI_ID");
    FillChoices(m_Hatalar, "LAB_NUMUNE_RED_SERVIS_HATALARI", "LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM", "SERVIS_HATA_ID");
    UpdateData(FALSE);
    // Only a new form needs a linked staff member, because SaveAll writes
    // BILDIRIM_YAPAN_PERSONEL_ID on insert alone. An existing record has returned above and can be
    // opened without one.
    if (app.m_nPersonelId <= 0) {
        AfxMessageBox(kRejectNoLinkedStaff);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

// Fills the members and controls from the record m_nKayitId names. The inner joins mean that a
// record whose unit or either staff member has no row of its own counts as not found; a missing
// tube only leaves its name empty. All fields are read before FillStaff, which starts another
// query and needs the m_nServisId read here.
BOOL CLabNumuneRed::LoadRecord() {
    CString sql;
    sql.Format("SELECT F.ORNEK_ID, F.TUP_ID, F.SERVIS_ID, F.TARIH, F.ACIKLAMA, F.BILDIRIM_YAPILAN_PERSONEL_ID, "
               "TUP_ADI = LT.ADI, S.SERVIS_ADI, YAPILAN = ISNULL(P1.ADI, '') + ' ' + ISNULL(P1.SOYADI, ''), "
               "YAPAN = ISNULL(P2.ADI, '') + ' ' + ISNULL(P2.SOYADI, '') "
               "FROM LAB_NUMUNE_RED_NEDENI_FORMU F (NOLOCK) "
               "LEFT OUTER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = F.TUP_ID "
               "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = F.SERVIS_ID "
               "INNER JOIN PERSONEL P1 (NOLOCK) ON P1.PERSONEL_ID = F.BILDIRIM_YAPILAN_PERSONEL_ID "
               "INNER JOIN PERSONEL P2 (NOLOCK) ON P2.PERSONEL_ID = F.BILDIRIM_YAPAN_PERSONEL_ID "
               "WHERE F.ID = %s",
               SqlInt(m_nKayitId).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return FALSE;
    CString tube, servis, yapilan, yapan;
    int told = 0;
    m_Ado.GetValue("ORNEK_ID", m_nOrnekId);
    m_Ado.GetValue("TUP_ID", m_nTupId);
    m_Ado.GetValue("SERVIS_ID", m_nServisId);
    m_Ado.GetValue("TARIH", m_Tarih);
    m_Ado.GetValue("ACIKLAMA", m_strAciklama);
    m_Ado.GetValue("BILDIRIM_YAPILAN_PERSONEL_ID", told);
    m_Ado.GetValue("TUP_ADI", tube);
    m_Ado.GetValue("SERVIS_ADI", servis);
    m_Ado.GetValue("YAPILAN", yapilan);
    m_Ado.GetValue("YAPAN", yapan);
    SetDlgItemText(IDC_LNR_NUMUNE, tube);
    SetDlgItemText(IDC_LNR_SERVIS, servis);
    SetDlgItemText(IDC_LNR_YAPAN, yapan);
    FillStaff();
    m_cmbPersonel.SelectById(told);
    // a member of another unit, chosen with "...", is added with his name
    if (m_cmbPersonel.GetCurSel() < 0 && told > 0) {
        const int at = m_cmbPersonel.AddString(yapilan);
        // AddString returns the position the entry really got, also in a sorted box, so the id and
        // the selection use that index rather than the last one.
        m_cmbPersonel.SetItemData(at, (DWORD_PTR)(unsigned)told);
        m_cmbPersonel.SetCurSel(at);
    }
    FillChoices(m_Nedenler, "LAB_NUMUNE_RED_NEDENLERI", "LAB_NUMUNE_RED_NEDENI_FORM_ITEM", "RED_NEDENI_ID");
    FillChoices(m_Hatalar, "LAB_NUMUNE_RED_SERVIS_HATALARI", "LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM", "SERVIS_HATA_ID");
    return TRUE;
}

void CLabNumuneRed::OnPersonelSec() {
    CPersonel personel;
    if (!personel.Select()) return;
    // Adds the person chosen to the box and selects him, whatever unit he belongs to. Cancelling
    // the search leaves the present selection alone.
    const int at = m_cmbPersonel.AddString(personel.m_strName);
    m_cmbPersonel.SetItemData(at, (DWORD_PTR)(unsigned)personel.PERSONEL_ID);
    m_cmbPersonel.SetCurSel(at);
}

// Gives the ids of the ticked rows in list order, and an empty array when none is ticked. OnOK
// tests its size and SaveAll stores its content.
CIntArray CLabNumuneRed::Checked(CFListCtrl& list) {
    CIntArray ids;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        int id = 0, checked = 0;
        list.GetItemValue(row, CString("SECIM"), checked);
        list.GetItemValue(row, CString("ID"), id);
        if (checked) ids.Add(id);
    }
    return ids;
}

void CLabNumuneRed::OnOK() {
    // 1.
    COleDateTime tarih = m_Tarih;
    CString aciklama = m_strAciklama;
    {
        // Only the date and the text are read, into locals, instead of a full UpdateData. A
        // refused save therefore leaves the members as they were.
        CDataExchange dx(this, TRUE);
        DDX_DateTimeCtrl(&dx, IDC_LNR_TARIH, tarih);
        DDX_Text(&dx, IDC_LNR_ACIKLAMA, aciklama);
    }
    const int told = m_cmbPersonel.GetCurSel() >= 0 ? m_cmbPersonel.GetSelectedId() : 0;
    // The checks are evaluated together but reported in order, and the first refusal ends the
    // save. With neither staff nor reason chosen, only the message about staff appears.
    const struct {
        bool refused;
        const char* message;
    } checks[] = {{told <= 0, kRejectChooseStaff},
                  {Checked(m_Nedenler).GetSize() == 0, kRejectChooseReason},
                  {Checked(m_Hatalar).GetSize() == 0, kRejectChooseError},
                  {m_nTupId < 1, kRejectNoTube}};
    for (const auto& c : checks)
        if (c.refused) {
            AfxMessageBox(c.message);
            return;
        }
    // SaveAll reads these two members, so they must be set before it is called.
    m_Tarih = tarih;
    m_strAciklama = aciklama;
    // 2. to 4. as one: a failed statement rolls the whole save back
    int recordId = m_nKayitId;
    if (!SaveAll(recordId)) return;
    // The id is taken over only after the commit. From here on a further save updates this record
    // instead of inserting a second one.
    m_nKayitId = recordId;
    // 5.
    UpdateData(FALSE);
    AfxMessageBox(kRejectSaved);
    AfxMessageBox(kRejectFunctionOff);
}

// Writes the header first, because the item rows need its id as FORM_ID. The sample, tube, unit
// and reporting staff member are set on insert and left alone by an update. On failure the caller
// must not use recordId, which may already hold the id of a row that was not committed.
BOOL CLabNumuneRed::SaveAll(int& recordId) {
    const int told = m_cmbPersonel.GetSelectedId();
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    // 2.
    if (recordId <= 0) {
        exec.SetValue("ORNEK_ID", m_nOrnekId);
        exec.SetValue("TUP_ID", m_nTupId);
        exec.SetValue("SERVIS_ID", m_nServisId);
    }
    exec.SetValue("TARIH", m_Tarih);
    lab_sql::SetTyped(exec, "ACIKLAMA", m_strAciklama);
    lab_sql::SetTyped(exec, "USERNAME", TheMexorApp().m_Session.UserName);
    exec.SetValue("BILDIRIM_YAPILAN_PERSONEL_ID", told);
    // 3.
    if (recordId > 0) {
        exec.SetWhere("ID", recordId);
        if (!exec.ExecuteUpdate("LAB_NUMUNE_RED_NEDENI_FORMU")) return FALSE;
    } else {
        exec.SetValue("BILDIRIM_YAPAN_PERSONEL_ID", TheMexorApp().m_nPersonelId);
        // An insert that yields no usable id counts as failed, since items could not be tied to
        // it.
        if (!exec.ExecuteAddNew("LAB_NUMUNE_RED_NEDENI_FORMU", &recordId) || recordId <= 0) {
            exec.RollbackIfOpen();
            recordId = 0;
            return FALSE;
        }
    }
    // 4.
    const struct {
        const char* table;
        const char* column;
        CIntArray ids;
    } sets[] = {{"LAB_NUMUNE_RED_NEDENI_FORM_ITEM", "RED_NEDENI_ID", Checked(m_Nedenler)},
                {"LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM", "SERVIS_HATA_ID", Checked(m_Hatalar)}};
    for (const auto& set : sets) {
        // The item rows are replaced as a whole. If reasons 2 and 5 were stored and 5 and 7 are
        // now checked, both old rows go and 5 and 7 are inserted, so no comparison is needed.
        if (!exec.Execute(CString("DELETE FROM ") + set.table + " WHERE FORM_ID = " + SqlInt(recordId))) return FALSE;
        for (INT_PTR i = 0; i < set.ids.GetSize(); ++i) {
            exec.SetValue("FORM_ID", recordId);
            exec.SetValue(set.column, set.ids[i]);
            if (!exec.ExecuteInsert(set.table)) return FALSE;
        }
    }
    return exec.CommitTrans();
}

void CLabNumuneRed::OnIptalEt() {
    // 1.
    UpdateData(FALSE);
    // 2.
    if (m_nKayitId <= 0) {
        AfxMessageBox(kRejectNotSaved);
        return;
    }
    // 3.
    if (AfxMessageBox(kRejectCancelQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 4. all of it or nothing
    CExecSql exec(&m_Ado);
    const CString id = SqlInt(m_nKayitId);
    // The item rows go before the header they point to. The conditions short-circuit, so the first
    // failing step skips those after it and the dialog stays open with its record.
    if (!exec.BeginTrans() || !exec.Execute("DELETE FROM LAB_NUMUNE_RED_NEDENI_FORM_ITEM WHERE FORM_ID = " + id) ||
        !exec.Execute("DELETE FROM LAB_NUMUNE_RED_NEDENI_FORM_HATA_ITEM WHERE FORM_ID = " + id) ||
        !exec.Execute("DELETE FROM LAB_NUMUNE_RED_NEDENI_FORMU WHERE ID = " + id) || !exec.CommitTrans())
        return;
    // 5.
    AfxMessageBox(kRejectCancelled);
    // The deleted id is still in m_nKayitId, so the dialog has to close here; a later save would
    // try to update a row that is gone.
    EndDialog(IDCANCEL);
}

void CLabNumuneRed::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LNR_NEDENLER) return m_Nedenler.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LNR_HATALAR) return m_Hatalar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
