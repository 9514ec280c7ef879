#include "EmailGonderme.h"
#include "Forms.h"
#include "VelkorDllApp.h"
#include "controls/PrinterDC.h"
#include "data/Email.h"
#include "data/WindowHelpers.h"
#include "platform/base/CodePage.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

BEGIN_MESSAGE_MAP(CEmailGonderme, CFDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_FLIST, OnDblclkList)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
// The real path of a folder on the disk; empty when it is not there.
std::string RealFolder(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// Deletes an attached file when it is a plain file right inside the folder
// the printouts write to: the record is the caller's, and only those files
// are the form's to remove.
void DeleteAttachment(const CString& path) {
    static const std::string temp = RealFolder(cp1254::ToUtf8(mexor_paths::Map(MEXOR_TEMP_FOLDER).str()));
    const std::string file = cp1254::ToUtf8(mexor_paths::Map(path).str());
    const size_t slash = file.rfind('/');
    if (temp.empty() || file.empty() || slash == std::string::npos) return;
    if (RealFolder(file.substr(0, slash)) != temp) return;
    struct stat st;
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    unlink(file.c_str());  // errors ignored
}
}  // namespace

CEmailGonderme::CEmailGonderme(CEmail* pEmail, CWnd* pParent)
    : CFDialog(IDD, pParent), m_pEmail(pEmail), m_pApp(&theVelkorApp()) {}

void CEmailGonderme::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
    DDX_Text(pDX, IDC_EMAIL_GONDEREN, m_strGonderen);
    DDX_Text(pDX, IDC_EMAIL_KIME, m_strKime);
    DDX_Text(pDX, IDC_EMAIL_KONU, m_strKonu);
    DDX_Text(pDX, IDC_EMAIL_MESAJ, m_strMesaj);
}

BOOL CEmailGonderme::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    m_strGonderen = m_pEmail->m_strGonderen;
    m_strKime = m_pEmail->m_strKime;
    m_strKonu = m_pEmail->m_strKonu;
    m_strMesaj = m_pEmail->m_strMesaj;
    // 2.
    m_List.AddColumn("FILE", "Dosya", "", LVCFMT_LEFT, 400, VT_BSTR, 0);
    for (POSITION pos = m_pEmail->m_Dosyalar.GetHeadPosition(); pos;)
        m_List.InsertItem(m_List.GetItemCount(), m_pEmail->m_Dosyalar.GetNext(pos));
    // 3.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CEmailGonderme::PreTranslateMessage(MSG* pMsg) {
    if (PreTranslateDialogKeys(pMsg)) return TRUE;
    return CFDialog::PreTranslateMessage(pMsg);
}

// The checks only: the system has no mail to send with, and the form stays open.
void CEmailGonderme::OnOK() {
    if (!UpdateData(TRUE)) return;
    CString sender = m_strGonderen, recipient = m_strKime;
    sender.Trim();
    recipient.Trim();
    if (sender.IsEmpty()) {
        AfxMessageBox("Gönderen Kısmı Boş");
        return;
    }
    if (recipient.IsEmpty()) {
        AfxMessageBox("Gidecek Kısım Boş");
        return;
    }
    if (recipient.Find('@') < 0) {
        AfxMessageBox("Gidecek Kısmı Hatalı");
        return;
    }
    if (m_strKonu.IsEmpty()) {
        AfxMessageBox("Konu Boş");
        return;
    }
    CString server;
    m_pApp->GetGlobalValue("MAILSERVER", server);
    if (server.IsEmpty()) {
        AfxMessageBox("Mail Server Kaydedilmemiş");
        return;
    }
}

void CEmailGonderme::OnCancel() {
    for (POSITION pos = m_pEmail->m_Dosyalar.GetHeadPosition(); pos;) DeleteAttachment(m_pEmail->m_Dosyalar.GetNext(pos));
    CFDialog::OnCancel();
}

void CEmailGonderme::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    if (row < 0) return;
    mexor_shell::OpenDocument(mexor_paths::Map(m_List.GetItemText(row, 0)));
}

void CEmailGonderme::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the caller's record. The form cannot end with OK.
BOOL FormEmail(void* arg) {
    CEmailGonderme dlg(static_cast<CEmail*>(arg));
    return dlg.DoModal() == IDOK;
}
