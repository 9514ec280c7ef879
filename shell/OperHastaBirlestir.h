#pragma once
// The patient merge ("Hasta Birleştir"): a person registered twice has two
// patient rows; everything on the record to delete moves to the main record,
// or is dropped where the main record has its own, and the record to delete
// goes, all in one transaction.
#include "controls/FDialog.h"
#include "data/AdoCtrl.h"
#include "resource.h"

class CExecSql;

class COperHastaBirlestir : public CFDialog {
public:
    enum { IDD = IDD_OPER_HASTA_BIRLESTIR };
    explicit COperHastaBirlestir(CWnd* pParent = nullptr);

    CString m_strSilinecek;  // 1048: the record to delete, "%s %s [ %d ]"
    CString m_strAsil;       // 1004: the main record
    int m_nSilinecekId = 0;
    int m_nAsilId = 0;
    CAdoCtrl m_Ado;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSilinecekSec();
    void OnAsilSec();
    void OnAktar();
    DECLARE_MESSAGE_MAP()

private:
    // A patient from the search form into one side; FALSE when the search was cancelled.
    BOOL ChoosePatient(CString& text, int& id);
    // The first personal health record id of a patient into id, 0 for none;
    // FALSE when it could not be read.
    BOOL ReadHealthRecord(int hastaId, int& id);
    // The statements of the merge inside the open transaction; FALSE when one
    // failed (already rolled back) or the main record's id is negative
    // (rolled back here, "Hata" shown: *stopped set).
    BOOL RunStatements(CExecSql& exec, int kT, int kS, bool* stopped);
};
