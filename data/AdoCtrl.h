#pragma once
// The query object: one connection and one current result set. A screen sets
// a statement, runs it with Refresh and reads typed values by column name;
// inserts, updates and transactions go through the statement builder on the
// same object. The connection string is asked from VelkorDll once per object.
#include "ADOCommand.h"
#include <functional>
#include <vector>

class CDateTimeEdit;
class CEditFloat;
class CEditPara;
class CFComboBox;

class CAdoCtrl : public CObject {
public:
    CAdoCtrl();
    virtual ~CAdoCtrl();

    // Running statements.
    void SetSQL(LPCTSTR sql);
    BOOL Refresh();
    // Refresh for code that may run inside its caller's transaction: while the
    // transaction flag is set, the statement runs on the connection as it is,
    // which Refresh would reopen and so end the transaction; a failure then
    // rolls the transaction back and is recorded, as a failed write is.
    BOOL RefreshKeepingTransaction();
    BOOL RefreshProcedure(LPCTSTR call);
    BOOL LoadXml(LPCTSTR path);
    BOOL Execute(LPCTSTR sql);
    BOOL Execute(LPCTSTR sql, int* id);
    BOOL ExecuteValue(LPCTSTR sql, int* value);
    CString GetConnectionString();
    void SetCommandTimeout(long seconds);
    int GetRecordsAffected();

    // Reading the result.
    long RowCount();
    void MoveFirst();
    void MoveLast();
    void MovePrevious();
    HRESULT MoveNext();
    int FindIndex(LPCTSTR column);
    int ColumnIndex(LPCTSTR column);

    void GetValue(int column, int& out);
    void GetValue(int column, long& out);
    void GetValue(int column, float& out);
    void GetValue(int column, double& out);
    void GetValue(int column, VARIANT* out);
    void GetValue(int column, CString& out);
    void GetValue(int column, COleCurrency& out);
    void GetValue(int column, COleDateTime& out);
    void GetValue(int column, bool& out);
    // Into the shared controls: shown with the edit's own setter.
    void GetValue(int column, CDateTimeEdit* out);
    void GetValue(int column, CEditFloat* out);
    void GetValue(int column, CEditPara* out);
    // Selects the combo's item the column names (its check list, code or id).
    void GetValue(int column, CFComboBox* combo);
    template <class T>
    void GetValue(LPCTSTR column, T&& out) {
        GetValue(FindIndex(column), std::forward<T>(out));
    }

    BOOL IsFieldNull(int column);
    BOOL IsFieldNull(LPCTSTR column);
    BOOL SaveFieldToFile(int column, CString path);
    BOOL SaveFieldToFile(LPCTSTR column, CString path);

    // Writing rows through an updatable result.
    BOOL AddNew(CString sql);
    BOOL Edit(CString sql);
    template <class T>
    BOOL SetFieldValue(int column, T value) {
        return m_Recordset.SetFieldValue(column, value);
    }
    template <class T>
    BOOL SetFieldValue(LPCTSTR column, T value) {
        return m_Recordset.SetFieldValue(column, value);
    }
    BOOL SetFieldEmpty(int column) { return m_Recordset.SetFieldEmpty(column); }
    BOOL SetFieldEmpty(LPCTSTR column) { return m_Recordset.SetFieldEmpty(column); }
    BOOL SetFieldFromFile(LPCTSTR column, CString path);
    BOOL Update();

    // Names of the column list and their VARIANT types.
    const CStringArray& GetColumnNames() const { return m_ColumnNames; }
    const CDWordArray& GetColumnTypes() const { return m_ColumnTypes; }
    CString GetSQL() const { return m_strSQL; }
    CString GetLastErrorText() const { return m_strLastError; }

    // The VARIANT type a column of this ADO data type is recorded with; 0 for
    // a type the system does not map.
    static DWORD MapAdoType(int adoType);

    // How many times Refresh and RefreshProcedure reconnect (each after the
    // user confirms the message) before they give up.
    static constexpr int kReconnectAttempts = 3;

protected:
    // The debug display: entry 1 covers Execute and Refresh, entry 2 the id and
    // value forms and RefreshProcedure.
    void DebugDisplay(LPCTSTR sql, int entry);
    BOOL EnsureOpen();
    BOOL LoadColumns(const CString& statement);
    BOOL RunRowQuery(LPCTSTR text, int option, const char* reconnectMessage, bool recordFailure);

public:
    CString m_strConnectionString;
    LONG m_lRowCount = 0;
    BOOL m_bDebugDisplay = TRUE;
    // Set by the statement builder while "BEGIN TRANSACTION" is open on this connection.
    BOOL m_bTransaction = FALSE;
    CString m_strLastError;
    CString m_strSQL;
    CStringArray m_ColumnNames;
    CDWordArray m_ColumnTypes;
    CADORecordset m_Recordset;
    CADODatabase m_Database;

private:
    void IndexColumnNames();
    // Lists read a row column after column in the same order, so the column
    // after the last one found is tried first; it answers only when it is the
    // first column of its name.
    int m_lastColumn = -1;
    std::vector<bool> m_firstOfName;
    COleVariant m_scratch;
};

// Where query objects take their session values. The default asks VelkorDll
// through the binder; a test replaces it while it has no session to log into.
namespace mexor_adoctrl {
struct SessionSource {
    std::function<CString()> connectionString;
    std::function<CString()> userName;
    // VelkorDll's profile string (section, entry).
    std::function<CString(LPCTSTR section, LPCTSTR entry)> setting;
    // Shows a statement in the debug display (VelkorDll's error dialog).
    std::function<void(LPCTSTR sql)> showStatement;
};
// Members left empty keep the binder's answer.
void SetSessionSourceForTest(const SessionSource& source);
void ResetSessionSource();
// Who sees the debug display: VelkorDll's profile, section "DebugDisplay",
// entries "User1" (Execute, Refresh) and "User2" (the id and value forms,
// RefreshProcedure); an empty entry shows it to nobody.
CString DebugDisplayUser(int entry);
}
