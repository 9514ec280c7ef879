#pragma once
// The system's connection object: one ADO Connection that query objects,
// recordsets and commands run on. Keeps the description of its last failure
// and shows nothing itself.
#include "platform/ado/Ado.h"

class CADODatabase {
public:
    CADODatabase();
    virtual ~CADODatabase();

    // An empty connection string reopens with the one given last.
    BOOL Open(LPCTSTR lpstrConnection = "", LPCTSTR lpstrUserID = "", LPCTSTR lpstrPassword = "");
    void Close();
    BOOL IsOpen();

    // Any rows the statement returns are discarded.
    BOOL Execute(LPCTSTR lpstrExec);
    // Column "ID" of the first row; nId is left alone on failure.
    BOOL ExecuteReadId(LPCTSTR lpstrExec, int& nId);
    // The first column of the first row; nValue is left alone on failure.
    BOOL ExecuteReadFirstColumn(LPCTSTR lpstrExec, int& nValue);

    // A further reference: a recordset or command holding it keeps the
    // ADO Connection alive after this object is gone.
    _ConnectionPtr GetConnection() { return m_pConnection; }
    CString GetLastErrorText() { return m_strLastError; }
    CString GetConnectionString() const { return m_strConnection; }
    DWORD GetLastError() const { return m_dwLastError; }
    // The rows the last Execute inserted, updated or deleted (an update
    // counts the rows it found, changed or not); 0 after a query or a
    // failure. The reading calls leave it alone.
    int GetRecordsAffected() const { return m_nRecordsAffected; }

protected:
    void RecordComError(const _com_error& e);
    BOOL ExecuteReadField(LPCTSTR lpstrExec, const COleVariant& field, int& nValue);

public:
    _ConnectionPtr m_pConnection;
    CString m_strConnection;
    CString m_strLastError;
    CString m_strErrorDescription;
    DWORD m_dwLastError = 0;
    int m_nRecordsAffected = 0;
};
