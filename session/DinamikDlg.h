#pragma once
// The edit dialog of one row of one table whose controls are described by an
// XML text: it builds them at run time, loads the row and inserts or updates
// it on "Kaydet".
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "data/Dinamik.h"
#include "data/ExecSql.h"
#include "KCSideBannerWnd.h"
#include "resource.h"

class CTable;
class CVelkorDllApp;

// One created control with the strings of its description.
class CMyWnd : public CObject {
public:
    CMyWnd() {}
    ~CMyWnd() override {
        delete m_pCheck;
        delete m_pWnd;
    }
    CMyWnd(const CMyWnd&) = delete;
    CMyWnd& operator=(const CMyWnd&) = delete;

    CWnd* m_pWnd = nullptr;  // owned
    CString m_strControlTip;
    CString m_strDataType;
    CString m_strFieldName;
    CString m_strDefaultValue;
    CString m_strAllowNull;
    CString m_strComboData;
    CString m_strButtonGorevi;
    CString m_strToolTip;
    CString m_strSecimEkrani;
    CString m_strBosHataMesaji;
    // The check box that enables a date control; null for other controls.
    CButton* m_pCheck = nullptr;  // owned
};

class CDinamikDlg : public CFDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_DINAMIK_DLG };
    // The banner's child id.
    enum { kBannerId = 65520 };
    // Child ids of the described controls, and the commands matched against them.
    enum { kFirstControlId = 10000, kLastCommandId = 10300 };

    explicit CDinamikDlg(CWnd* pParent = nullptr);
    ~CDinamikDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strTableName;
    CString m_strIDFieldName;
    int m_nRecordId = 0;
    CAdoCtrl m_Ado;
    CAdoCtrl m_Ado2;
    CExecSql m_ExecSql{&m_Ado};
    CKCSideBannerWnd m_Banner;
    CString m_strResource;
    CTypedPtrList<CPtrList, CMyWnd*> m_Controls;  // owned
    CTable* m_pEkranTable = nullptr;                // VelkorDll's, not owned
    CToolTipCtrl m_ToolTip;
    int m_nDataControls = 0;
    CDinamik* m_pDinamik = nullptr;  // the caller's
    CVelkorDllApp* m_pApp = nullptr;

protected:
    BOOL OnInitDialog() override;
    // Enter ends nothing: only "Kapat" and the window's close do.
    void OnOK() override {}
    void OnControlCommand(UINT nID);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL OnEraseBkgnd(CDC* pDC);

    // Reads the description and builds its controls.
    void ReadResource();
    void CreateControl(CTable& controls, POSITION row, UINT& nextId);
    // Checks, labels and enables the date control (its check box too, when it has one).
    void EnableDate(CMyWnd* rec, BOOL enable);
    void LoadRow();
    // Writes the row; FALSE when a value is missing, a rule refuses or the statement fails.
    BOOL Save();
    void NewRecord();
    // The personnel working-period rules of a new row and of a change.
    BOOL CheckNewPeriod();
    BOOL CheckChangedPeriod();
    void ReleaseControls();

    CBrush m_StaticBrush;
};
