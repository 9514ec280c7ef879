#pragma once
// The administrator's statement screen: the typed statement runs as it is
// on the local database. Only the administrator user of a logged-in session
// gets the screen, and the right is checked again before each run.
#include "controls/FComboBox.h"
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CExecuteSql : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_EXECUTE_SQL };
    explicit CExecuteSql(CWnd* pParent = nullptr);

    CString m_strSql;
    CString m_strTableName;
    int m_bSadeceGonder = 0;
    CFComboBox m_SaglikOcagi;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnExecute();
};

// MexorDLL's FormCagir under "ExecuteSql": the dialog's result.
BOOL FormExecuteSql(void* arg);
