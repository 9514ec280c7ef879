#pragma once
// The file choice: a folder's sub-folders and files, the file's name typed or
// picked, and the chosen full path. It is laid out in code under the template
// id below, so a test scripts it as any dialog: the name into IDC_FD_NAME,
// then IDOK. Paths are POSIX paths in cp1254; a Windows path given as the
// initial name opens its folder under the installation root.
#include "platform/afx/Dialog.h"

// OPENFILENAME::Flags that the dialog acts on.
#define OFN_READONLY 0x00000001
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

enum { IDD_FILE_DIALOG = 1550, IDC_FD_FOLDER = 1551, IDC_FD_LIST = 1552, IDC_FD_NAME = 1553, IDC_FD_READONLY = 1554 };

struct OPENFILENAME {
    DWORD Flags = 0;
};

class CFileDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    // lpszFileName: the name shown first (a pattern such as "*.*" lists the
    // matching files); lpszFilter is not shown: every file is offered.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY, LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    OPENFILENAME m_ofn;

    // After IDOK: the chosen file's full path, its name, the read-only box.
    CString GetPathName() const { return m_strPath; }
    CString GetFileName() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // The folder the list shows.
    CString GetFolder() const { return m_strFolder; }

protected:
    BOOL OnInitDialog() override;
    // A pattern lists its files; a folder is entered; a file is checked
    // against the flags and chosen.
    void OnOK() override;
    void OnListChanged();
    void OnListDoubleClicked();

private:
    void ShowFolder(const CString& folder);
    DialogTemplate m_t;
    CString m_strFolder;   // no closing slash, "/" for the root
    CString m_strName;
    CString m_strPattern = "*";
    CString m_strDefExt;
    CString m_strPath;
};
