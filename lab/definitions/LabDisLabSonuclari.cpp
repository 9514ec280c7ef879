/*
 * Stores result files from outside laboratories in the database, one row per file under a form,
 * and lists, opens and deletes them. OnDosyaSec picks a path, and OnOK puts the file's bytes,
 * extension, description and date into LAB_DIS_LAB_SONUCLARI. OnGoster goes the other way: it
 * writes the bytes to a file in the TEMP folder and opens that copy. The statements are limited to
 * m_nFormId, so it must be set before the dialog opens.
 */
#include "LabDisLabSonuclari.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"
#include "platform/afx/FileDialog.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include <cstdio>

namespace {
const char kOutsideEnterText[] = "Açıklama Giriniz";
const char kOutsideEnterFile[] = "Dosya Giriniz";
const char kOutsideChooseRow[] = "Satır Seçiniz";
const char kOutsideDeleteQuestion[] = "Silmek İstediğinizden Emin misiniz";
const char kOutsideTempFolder[] = ".\\TEMP\\";
const char kOutsideTempFile[] = ".\\TEMP\\TEMP_%d.%s";
const char kOutsideCannotWrite[] = "Dosya Oluşturulamadı";
const int kOutsideMaxExtension = 10;
}  // namespace

BEGIN_MESSAGE_MAP(CLabDisLabSonuclari, CDialogEx)
ON_BN_CLICKED(IDC_LDL_DOSYA_SEC, OnDosyaSec)
ON_BN_CLICKED(IDC_LDL_SIL, OnSil)
ON_BN_CLICKED(IDC_LDL_GOSTER, OnGoster)
ON_NOTIFY(NM_DBLCLK, IDC_LDL_LISTE, OnListDblClk)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabDisLabSonuclari::CLabDisLabSonuclari(CWnd* pParent) : CDialogEx(IDD, pParent) {
    // Today's date with the time set to zero, as the starting value of the date field.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_Tarih = COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

// The result becomes part of a file name in OnGoster, so only ASCII letters and digits pass, ten
// at most. "pdf" comes back unchanged; an empty text, "a/b" or eleven letters give "bin".
CString CLabDisLabSonuclari::SafeExtension(const CString& extension) {
    if (extension.IsEmpty() || extension.GetLength() > kOutsideMaxExtension) return "bin";
    for (int i = 0; i < extension.GetLength(); ++i) {
        const char c = extension[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "bin";
    }
    return extension;
}

CString CLabDisLabSonuclari::ExtensionOf(const CString& path) {
    // the file's own name: after the last folder separator of either kind
    int name = 0;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\') name = i + 1;
    // A dot counts only inside the file's own name. In C:\a.b\rapor the dot is at 4 and the name
    // starts at 7, so the extension is empty and becomes "bin". Without a dot ReverseFind gives
    // -1, which ends the same way.
    const int dot = path.ReverseFind('.');
    return SafeExtension(dot >= name ? path.Mid(dot + 1) : CString());
}

void CLabDisLabSonuclari::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LDL_LISTE, m_List);
    DDX_DateTimeCtrl(pDX, IDC_LDL_TARIH, m_Tarih);
    DDX_Text(pDX, IDC_LDL_ACIKLAMA, m_strAciklama);
    DDX_Text(pDX, IDC_LDL_DOSYA, m_strDosya);
}

BOOL CLabDisLabSonuclari::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_List.AddColumn(0, "ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(1, "TARIH", "Tarih", LVCFMT_LEFT, 80, VT_DATE, 0, 0);
    m_List.AddColumn(2, "ACIKLAMA", "Açıklama", LVCFMT_LEFT, 300, VT_BSTR, 0, 0);
    CString sql;
    // The file contents are not read for the list; OnGoster fetches them for the one row it opens.
    sql.Format("SELECT ID, TARIH, ACIKLAMA FROM LAB_DIS_LAB_SONUCLARI (NOLOCK) WHERE FORM_ID = %s",
               SqlInt(m_nFormId).GetString());
    m_List.Refresh(sql, &m_Ado, TRUE);
    return TRUE;
}

void CLabDisLabSonuclari::OnDosyaSec() {
    // Takes over what has been typed so far; otherwise UpdateData(FALSE) below would put the old
    // description and date back into the fields.
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, this);
    if (dlg.DoModal() != IDOK) return;
    m_strDosya = dlg.GetPathName();
    UpdateData(FALSE);
}

// Checks the input, adds one row and reads the list again. The base OnOK is not called, so the
// dialog stays open for the next file.
void CLabDisLabSonuclari::OnOK() {
    // 1.
    if (!UpdateData(TRUE)) return;
    if (m_strAciklama.IsEmpty()) {
        AfxMessageBox(kOutsideEnterText);
        return;
    }
    if (m_strDosya.IsEmpty()) {
        AfxMessageBox(kOutsideEnterFile);
        return;
    }
    // 2.
    CString sql;
    // The SELECT gives AddNew the table's columns; ID = 0 avoids fetching the files already stored
    // for the form.
    sql.Format("SELECT * FROM LAB_DIS_LAB_SONUCLARI WHERE FORM_ID = %s AND ID = 0", SqlInt(m_nFormId).GetString());
    if (!m_Ado.AddNew(sql)) return;
    // 3. a file that cannot be read stores no row (its message has been shown)
    if (!m_Ado.SetFieldFromFile("DOSYA", m_strDosya)) return;
    m_Ado.SetFieldValue("DOSYA_UZANTISI", ExtensionOf(m_strDosya));
    m_Ado.SetFieldValue("ACIKLAMA", m_strAciklama);
    m_Ado.SetFieldValue("FORM_ID", (long)m_nFormId);
    m_Ado.SetFieldValue("TARIH", m_Tarih);
    if (!m_Ado.Update()) return;
    // 4.
    m_List.Refresh();
}

void CLabDisLabSonuclari::OnSil() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kOutsideChooseRow);
        return;
    }
    if (AfxMessageBox(kOutsideDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    CString sql;
    // The form is part of the condition as well, so the id alone is not enough to delete a row.
    sql.Format("DELETE FROM LAB_DIS_LAB_SONUCLARI WHERE ID = %s AND FORM_ID = %s", SqlInt(id).GetString(),
               SqlInt(m_nFormId).GetString());
    CExecSql exec(&m_Ado);
    if (exec.Execute(sql)) m_List.DeleteItem(row);
}

// Writes the stored file to disk and opens it. The id is part of the name, so row 12 with "pdf"
// becomes TEMP_12.pdf and different rows do not overwrite each other's copy.
void CLabDisLabSonuclari::OnGoster() {
    // 1.
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kOutsideChooseRow);
        return;
    }
    // 2.
    if (!mexor_paths::EnsureFolder(mexor_paths::Map(kOutsideTempFolder))) return;
    // 3.
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    CString sql;
    sql.Format("SELECT ID, DOSYA, DOSYA_UZANTISI FROM LAB_DIS_LAB_SONUCLARI (NOLOCK) WHERE FORM_ID = %s AND ID = %s",
               SqlInt(m_nFormId).GetString(), SqlInt(id).GetString());
    m_Ado.SetSQL(sql);
    // The row may have been deleted elsewhere since the list was read; then nothing is opened.
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    CString stored, name;
    m_Ado.GetValue("DOSYA_UZANTISI", stored);
    // The extension is checked again on the way out, because the stored text goes straight into
    // the path.
    name.Format(kOutsideTempFile, id, SafeExtension(stored).GetString());
    const CString path = mexor_paths::Map(name);
    if (path.IsEmpty()) return;
    // 4. the owner's alone, never a program
    COleVariant bytes;
    m_Ado.GetValue("DOSYA", &bytes);
    // An earlier copy of the same row is removed so that the file is created anew. On the first
    // opening there is none, so the result is not looked at.
    std::remove(path);
    // A row without contents gives a null pointer and length 0, which keeps data() from being used
    // on an empty array.
    const BYTE* data = bytes.IsBytes() && !bytes.arrayVal.empty() ? bytes.arrayVal.data() : nullptr;
    if (!mexor_paths::WriteOwnerOnly(path, data, data ? bytes.arrayVal.size() : 0)) {
        AfxMessageBox(kOutsideCannotWrite);
        return;
    }
    mexor_shell::OpenDocument(path);
}

void CLabDisLabSonuclari::OnListDblClk(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnGoster();
}

void CLabDisLabSonuclari::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LDL_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
