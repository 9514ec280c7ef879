#pragma once
// The login: the user picks a data source and gives name and password; OK
// hands the session to the libraries and VelkorDll, checks the password
// against the users' table, fills the session, refuses a user of another unit
// on a health centre's database and prunes the menu to the user's rights.
#include "data/AdoCtrl.h"
#include "platform/afx/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "resource.h"

class CSessionContext;

class CUserGiris : public CDialog {
public:
    enum { IDD = IDD_USERGIRIS };
    explicit CUserGiris(CWnd* pParent = nullptr);

    // The build text the version label shows.
    static const char kBuild[];
    // The identity columns' list of the database (login step 10), in the server's catalogue words.
    static const char kIdentityColumnsSql[];

    CString m_strUserName;   // 1000
    CString m_strPassword;   // 1001
    // The role name of the user's group, for the menu pruning.
    CString m_strGrupAdi;
    // Every login query runs on it.
    CAdoCtrl m_Query;
    CBitmap m_Bitmap;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnKillFocusUserName();
    DECLARE_MESSAGE_MAP()

private:
    // The names of the settings file's data sources, in file order.
    void FillDataSources();
    // Step 7: the first of the name's rows (by unit) the password opens; its
    // unit and group. A row still in clear text gets the hash.
    BOOL CheckPassword(CString& birimKod, int& grupId);
    void StoreHash();
    // Step 9; FALSE after its message.
    BOOL LoadSession(CSessionContext& session, const CString& birimKod, int grupId);
    // The role name of the group; FALSE when the group has none.
    BOOL LoadRoleName(int grupId);
    // The staff member whose USERNAME is the user's into the application
    // object; none: 0 and empty.
    void LoadLinkedStaff();

    CComboBox m_cmbOdbcName;
};
