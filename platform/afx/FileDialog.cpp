// The file choice laid out in code: the folder on top, its sub-folders ("[name]",
// "[..]" for the parent) and the files matching the name's pattern, the name
// edit and the read-only box. Names on disk are UTF-8; the dialog shows and
// gives cp1254.
#include "platform/afx/FileDialog.h"
#include "platform/base/CodePage.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Paths.h"
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {
const char kNoFolder[] = "Klasör bulunamadı. Yolu denetleyip tekrar deneyiniz.";
const char kNoFile[] = "Dosya bulunamadı. Dosya adını denetleyip tekrar deneyiniz.";

// The border between the two encodings: paths pass through OnDisk before a system call, and names
// read from the system pass through Shown before they reach a control or a member.
std::string OnDisk(const CString& cp1254Path) { return cp1254::ToUtf8(cp1254Path.str()); }
CString Shown(const std::string& utf8) { return CString(cp1254::FromUtf8(utf8).c_str()); }

// stat follows links, so a link to a folder counts as one. A path that is missing or cannot be
// read is neither folder nor file.
bool IsFolder(const CString& path) {
    struct stat st;
    return stat(OnDisk(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool IsFile(const CString& path) {
    struct stat st;
    return stat(OnDisk(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
// Only "*" and "?" make a pattern, so "a[1].txt" typed as a name is taken literally.
bool IsPattern(const CString& name) { return name.FindOneOf("*?") >= 0; }

// The path with "." and ".." taken out and no closing slash ("/" stays).
CString Normalised(const CString& path) {
    // "/a/./b//../c/" keeps a and b, drops "." and the empty parts, takes b off at ".." and adds
    // c, giving "/a/c". A ".." at the root has nothing to take off and is ignored.
    std::vector<CString> parts;
    const std::string all = path.str();
    size_t start = 0;
    while (start <= all.size()) {
        size_t slash = all.find('/', start);
        if (slash == std::string::npos) slash = all.size();
        const CString part(all.substr(start, slash - start).c_str());
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.IsEmpty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    CString out;
    for (const CString& p : parts) out += "/" + p;
    return out.IsEmpty() ? CString("/") : out;
}
// A name that starts with a slash replaces the folder. The double slash that the root "/" brings
// in goes in Normalised. The name must not be empty, which the callers see to.
CString Join(const CString& folder, const CString& name) {
    return Normalised(name[0] == '/' ? name : folder + "/" + name);
}
// Expects a normalised path: "/a/b" gives "/a", while "/a" and "/" both give "/".
CString Parent(const CString& path) {
    const int slash = path.ReverseFind('/');
    return slash <= 0 ? CString("/") : path.Left(slash);
}

// Positions and sizes are in dialog units. Each control starts visible, so one to be hidden has
// WS_VISIBLE taken off afterwards.
DialogControlTemplate Item(const char* kind, const char* cls, const char* text, int id, int x, int y, int cx, int cy,
                           DWORD style) {
    DialogControlTemplate c;
    c.kind = kind;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = style | WS_CHILD | WS_VISIBLE;
    return c;
}
}  // namespace

BEGIN_MESSAGE_MAP(CFileDialog, CDialog)
ON_LBN_SELCHANGE(IDC_FD_LIST, OnListChanged)
ON_LBN_DBLCLK(IDC_FD_LIST, OnListDoubleClicked)
END_MESSAGE_MAP()

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR,
                         CWnd* pParentWnd) {
    m_ofn.Flags = dwFlags;
    m_strDefExt = lpszDefExt ? lpszDefExt : "";
    CString given = lpszFileName ? lpszFileName : "";
    given.Trim();
    // the folder of the name given, else the current one
    char cwd[PATH_MAX];
    // The default, kept when no name is given or the name's folder does not exist. If even the
    // current folder cannot be read, the root is shown.
    m_strFolder = getcwd(cwd, sizeof cwd) ? Shown(cwd) : CString("/");
    CString mapped = given.IsEmpty() ? CString() : mexor_paths::Map(given);
    if (!mapped.IsEmpty() && IsFolder(mapped)) {
        m_strFolder = mapped;
    } else if (!mapped.IsEmpty()) {
        // "/data/x.txt" opens "/data" with "x.txt" in the name edit. If "/data" is missing, the
        // name is kept but the folder stays the current one.
        if (IsFolder(Parent(mapped))) m_strFolder = Parent(mapped);
        m_strName = mapped.Mid(mapped.ReverseFind('/') + 1);
    }
    m_strFolder = Normalised(m_strFolder);
    // A pattern given as the name also filters the first listing; otherwise it stays "*".
    if (IsPattern(m_strName)) m_strPattern = m_strName;

    m_t.id = IDD_FILE_DIALOG;
    m_t.cx = 280;
    m_t.cy = 200;
    m_t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    m_t.caption = bOpenFileDialog ? "Aç" : "Farklı Kaydet";
    m_t.fontName = "MS Sans Serif";
    m_t.controls = {
        Item("LTEXT", "Static", "Klasör:", -1, 7, 9, 34, 8, SS_LEFT),
        Item("EDITTEXT", "Edit", "", IDC_FD_FOLDER, 44, 7, 229, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER),
        Item("LISTBOX", "ListBox", "", IDC_FD_LIST, 7, 24, 266, 118,
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        Item("LTEXT", "Static", "Dosya adı:", -1, 7, 151, 34, 8, SS_LEFT),
        Item("EDITTEXT", "Edit", "", IDC_FD_NAME, 44, 149, 229, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        Item("CONTROL", "Button", "Salt okunur aç", IDC_FD_READONLY, 44, 165, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        Item("DEFPUSHBUTTON", "Button", bOpenFileDialog ? "Aç" : "Kaydet", IDOK, 169, 180, 50, 14,
             BS_DEFPUSHBUTTON | WS_TABSTOP),
        Item("PUSHBUTTON", "Button", "İptal", IDCANCEL, 223, 180, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    // The index counts the list above, so an item put in before the box shifts it.
    if (dwFlags & OFN_HIDEREADONLY) m_t.controls[5].style &= ~WS_VISIBLE;  // the read-only box
    // m_t is a member, so its address holds for as long as the dialog object lives.
    InitModalIndirect(&m_t, pParentWnd);
}

// Before a file is chosen the path is empty: ReverseFind gives -1, Mid starts at 0 and the name is
// empty too.
CString CFileDialog::GetFileName() const { return m_strPath.Mid(m_strPath.ReverseFind('/') + 1); }

BOOL CFileDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_FD_NAME, m_strName);
    // Set even when the box is hidden, because OnOK reads the box back into the flags;
    // OFN_READONLY passed by the caller thus survives.
    CheckDlgButton(IDC_FD_READONLY, (m_ofn.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    ShowFolder(m_strFolder);
    return TRUE;
}

// The folder must be normalised, since the test for the root below compares it with "/". A folder
// that cannot be opened shows no entries but "[..]".
void CFileDialog::ShowFolder(const CString& folder) {
    m_strFolder = folder;
    SetDlgItemText(IDC_FD_FOLDER, m_strFolder);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FD_LIST));
    if (!list) return;
    list->ResetContent();
    std::vector<std::string> folders, files;
    if (DIR* dir = opendir(OnDisk(m_strFolder).c_str())) {
        // Names are matched in their form on disk, so the pattern is converted too. "*.*" becomes
        // "*", because fnmatch would demand a dot and leave out a file such as "README".
        const std::string pattern = OnDisk(m_strPattern);
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            // Folders are listed whatever the pattern is, so the user can still move about.
            if (IsFolder(Join(m_strFolder, Shown(name)))) folders.push_back(name);
            else if (fnmatch(pattern == "*.*" ? "*" : pattern.c_str(), name.c_str(), 0) == 0) files.push_back(name);
        }
        closedir(dir);
    }
    // Sorted by bytes, so "B" comes before "a". The list box has no sorting style and keeps the
    // order of adding: parent, folders, files.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    if (m_strFolder != "/") list->AddString("[..]");
    for (const std::string& f : folders) list->AddString("[" + Shown(f) + "]");
    for (const std::string& f : files) list->AddString(Shown(f));
}

void CFileDialog::OnListChanged() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FD_LIST));
    const int at = list ? list->GetCurSel() : -1;
    if (at < 0) return;
    CString text;
    list->GetText(at, text);
    // A folder's row leaves the name as it is, so a typed file name is not lost while browsing.
    if (text.Left(1) != "[") SetDlgItemText(IDC_FD_NAME, text);
}

void CFileDialog::OnListDoubleClicked() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FD_LIST));
    const int at = list ? list->GetCurSel() : -1;
    if (at < 0) return;
    CString text;
    list->GetText(at, text);
    if (text == "[..]") return ShowFolder(Parent(m_strFolder));
    // Takes the brackets off: "[docs]" has 6 characters, and Mid(1, 4) gives "docs".
    if (text.Left(1) == "[") return ShowFolder(Join(m_strFolder, text.Mid(1, text.GetLength() - 2)));
    SetDlgItemText(IDC_FD_NAME, text);
    // A double-clicked file goes through the same checks as a typed one.
    OnOK();
}

// The order matters: a pattern, then a folder, then the extension, then the checks the flags ask
// for. Only a name that passes them all closes the dialog; every other way out leaves it open.
void CFileDialog::OnOK() {
    CString name;
    GetDlgItemText(IDC_FD_NAME, name);
    name.Trim();
    if (name.IsEmpty()) return;
    CString path = Join(m_strFolder, name);
    if (IsPattern(name)) {
        // a pattern: its folder's matching files
        const CString folder = Parent(path);
        if (!IsFolder(folder)) {
            AfxMessageBox(kNoFolder, MB_ICONWARNING);
            return;
        }
        m_strPattern = path.Mid(path.ReverseFind('/') + 1);
        SetDlgItemText(IDC_FD_NAME, m_strPattern);
        return ShowFolder(folder);
    }
    if (IsFolder(path)) {
        // Cleared so that the next OK does not look for the same name inside the folder just
        // entered.
        SetDlgItemText(IDC_FD_NAME, "");
        return ShowFolder(path);
    }
    // With "txt", "report" becomes "report.txt", unless a file "report" exists. Only the last part
    // is searched for a dot, so a folder "v1.2" does not count as an extension.
    if (!m_strDefExt.IsEmpty() && path.Mid(path.ReverseFind('/') + 1).Find('.') < 0 && !IsFile(path))
        path += "." + m_strDefExt;
    if ((m_ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(Parent(path))) {
        AfxMessageBox(kNoFolder, MB_ICONWARNING);
        return;
    }
    // Tested after the extension is added, so the name checked is the one returned.
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        AfxMessageBox(kNoFile, MB_ICONWARNING);
        return;
    }
    if (IsDlgButtonChecked(IDC_FD_READONLY)) m_ofn.Flags |= OFN_READONLY;
    else m_ofn.Flags &= ~OFN_READONLY;
    // Written only here, so a cancelled first run leaves the path empty.
    m_strPath = path;
    EndDialog(IDOK);
}
