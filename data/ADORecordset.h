#pragma once
// The system's result object: one ADO Recordset bound to the connection of a
// CADODatabase. Opens queries, tables, procedure calls and persisted XML files,
// reads field values converted to the program's types, writes new and edited
// rows, and shows what ADO said when a call failed.
#include "ADODatabase.h"

class CADOCommand;

// Description of one field; cleared to zeros before it is filled.
struct AdoFieldInfo {
    char m_strName[200];
    SHORT m_nType;
    LONG m_lSize;          // actual size in the current row, 0 at the end
    LONG m_lDefinedSize;
    LONG m_lAttributes;
};

class CADORecordset {
public:
    // Open options.
    enum cadoOpenEnum { openUpdatable = 0, openQuery = 1, openTable = 2, openStoredProc = 3 };
    // Edit status.
    enum cadoEditEnum { dbEditNone = 0, dbEditNew = 1, dbEdit = 2 };
    enum cadoSearchEnum { searchForward = 1, searchBackward = -1 };

    CADORecordset();
    explicit CADORecordset(CADODatabase* pAdoDatabase);
    CADORecordset(const CADORecordset&) = default;
    // Copies every member; the ADO objects become shared.
    CADORecordset& operator=(const CADORecordset&) = default;
    // A fresh recordset handed over (the query object's "replace by a fresh
    // one") gives its members up instead of sharing them.
    CADORecordset(CADORecordset&&) = default;
    CADORecordset& operator=(CADORecordset&&) = default;
    virtual ~CADORecordset();

    BOOL Open(LPCTSTR lpstrExec, int nOption);
    BOOL Open(_ConnectionPtr mpdb, LPCTSTR lpstrExec, int nOption);
    BOOL OpenXml(LPCTSTR lpstrXmlFile);
    BOOL OpenSchema(int nSchema, LPCTSTR SchemaID = "");
    BOOL Execute(CADOCommand* pCommand);
    void Close();
    BOOL IsOpen();
    BOOL IsConnectionOpen();

    BOOL AddNew();
    void Edit();
    BOOL Update();
    void CancelUpdate();
    BOOL Delete();
    int GetEditStatus() const { return m_nEditStatus; }

    HRESULT MoveFirst();
    HRESULT MoveNext();
    HRESULT MovePrevious();
    HRESULT MoveLast();
    BOOL IsEof();
    BOOL IsBof();

    DWORD GetRecordCount();
    DWORD GetRecordCount(_RecordsetPtr rs);
    int GetFieldCount();
    BOOL GetFieldInfo(int nIndex, AdoFieldInfo* fldInfo);
    BOOL GetFieldInfo(LPCTSTR lpFieldName, AdoFieldInfo* fldInfo);

    // Readers: FALSE with the out value untouched when the value's type does
    // not convert, or after a captured ADO error.
    BOOL GetFieldValue(int nIndex, int& nValue);
    BOOL GetFieldValue(LPCTSTR lpFieldName, int& nValue);
    BOOL GetFieldValue(int nIndex, long& lValue);
    BOOL GetFieldValue(LPCTSTR lpFieldName, long& lValue);
    BOOL GetFieldValue(int nIndex, ULONG& ulValue);
    BOOL GetFieldValue(LPCTSTR lpFieldName, ULONG& ulValue);
    BOOL GetFieldValue(int nIndex, double& dbValue);
    BOOL GetFieldValue(LPCTSTR lpFieldName, double& dbValue);
    BOOL GetFieldValue(int nIndex, CString& strValue, CString strDateFormat = "");
    BOOL GetFieldValue(LPCTSTR lpFieldName, CString& strValue, CString strDateFormat = "");
    BOOL GetFieldValue(int nIndex, COleCurrency& cyValue);
    BOOL GetFieldValue(LPCTSTR lpFieldName, COleCurrency& cyValue);
    BOOL GetFieldValue(int nIndex, COleDateTime& time);
    BOOL GetFieldValue(LPCTSTR lpFieldName, COleDateTime& time);
    BOOL GetFieldValue(int nIndex, _variant_t& vtValue);
    BOOL GetFieldValue(LPCTSTR lpFieldName, _variant_t& vtValue);
    BOOL GetFieldValue(int nIndex, bool& bValue);
    BOOL GetFieldValue(LPCTSTR lpFieldName, bool& bValue);

    BOOL IsFieldNull(int nIndex);
    BOOL IsFieldNull(LPCTSTR lpFieldName);
    BOOL IsFieldEmpty(int nIndex);
    BOOL IsFieldEmpty(LPCTSTR lpFieldName);

    // Writers: only while AddNew or Edit is pending.
    BOOL SetFieldValue(int nIndex, int nValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, int nValue);
    BOOL SetFieldValue(int nIndex, long lValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, long lValue);
    BOOL SetFieldValue(int nIndex, ULONG ulValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, ULONG ulValue);
    BOOL SetFieldValue(int nIndex, double dblValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, double dblValue);
    BOOL SetFieldValue(int nIndex, CString strValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, CString strValue);
    // A text literal is a text, not a bool.
    BOOL SetFieldValue(int nIndex, LPCTSTR strValue) { return SetFieldValue(nIndex, CString(strValue)); }
    BOOL SetFieldValue(LPCTSTR lpFieldName, LPCTSTR strValue) { return SetFieldValue(lpFieldName, CString(strValue)); }
    BOOL SetFieldValue(int nIndex, COleCurrency cyValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, COleCurrency cyValue);
    BOOL SetFieldValue(int nIndex, COleDateTime time);
    BOOL SetFieldValue(LPCTSTR lpFieldName, COleDateTime time);
    BOOL SetFieldValue(int nIndex, _variant_t vtValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, _variant_t vtValue);
    BOOL SetFieldValue(int nIndex, bool bValue);
    BOOL SetFieldValue(LPCTSTR lpFieldName, bool bValue);
    BOOL SetFieldEmpty(int nIndex);
    BOOL SetFieldEmpty(LPCTSTR lpFieldName);

    BOOL Find(LPCTSTR lpFind, int nSearchDirection = searchForward);
    BOOL FindFirst(LPCTSTR lpFind);
    BOOL FindNext();

    BOOL SetFilter(LPCTSTR strFilter);
    BOOL SetSort(LPCTSTR lpstrCriteria);
    BOOL Requery();
    BOOL Clone(CADORecordset& pRs);
    BOOL SaveXml(LPCTSTR lpstrXmlFile);
    // Delimiters default to tab and carriage return; 0 rows means all.
    CString GetString(LPCTSTR lpCols, LPCTSTR lpRows, long numRecords = 0);

    BOOL AppendChunk(FieldPtr pField, LPVOID lpData, UINT nBytes);
    BOOL AppendChunk(int nIndex, LPVOID lpData, UINT nBytes);
    BOOL AppendChunk(LPCTSTR lpFieldName, LPVOID lpData, UINT nBytes);
    BOOL GetChunk(FieldPtr pField, CString& strValue);
    BOOL GetChunk(FieldPtr pField, LPVOID pData);
    BOOL GetChunk(int nIndex, CString& strValue);
    BOOL GetChunk(LPCTSTR lpFieldName, CString& strValue);
    BOOL GetChunk(int nIndex, LPVOID pData);
    BOOL GetChunk(LPCTSTR lpFieldName, LPVOID pData);

    CString GetQuery() { return m_strQuery; }
    CString GetLastErrorText() { return m_strLastError; }
    DWORD GetLastError() const { return m_dwLastError; }
    _RecordsetPtr GetRecordset() { return m_pRecordset; }

protected:
    // Captures an ADO error: keeps its description and code and shows the
    // description.
    void RecordComError(const _com_error& e);
    BOOL PutFieldValue(const COleVariant& index, const COleVariant& value);
    BOOL ReadValue(const COleVariant& index, COleVariant& value);
    BOOL ReadValue(int nIndex, COleVariant& value);
    BOOL Chunks(FieldPtr pField, CString* strValue, LPVOID pData);

public:
    _RecordsetPtr m_pRecordset;
    _CommandPtr m_pCmd;
    _ConnectionPtr m_pConnection;
    int m_nSearchDirection = searchForward;
    CString m_strFind;
    _variant_t m_varBookFind;
    int m_nEditStatus = dbEditNone;
    CString m_strLastError;
    DWORD m_dwLastError = 0;
    CString m_strQuery;

private:
    // The value being converted by a reader by position; kept so that its
    // text buffer is reused from one read to the next.
    COleVariant m_scratch;
};

// The readers' conversion of one value, shared with the parameter readers
// and the tests. byName picks the two forms in which the readers by name
// differ. Each returns FALSE, leaving out alone, for a value it refuses.
namespace mexor_adoconv {
BOOL ToInt(const COleVariant& v, int& out);
BOOL ToLong(const COleVariant& v, long& out);
BOOL ToULong(const COleVariant& v, ULONG& out);
BOOL ToDouble(const COleVariant& v, double& out, bool byName);
BOOL ToText(const COleVariant& v, CString& out, const CString& dateFormat, bool byName);
BOOL ToBool(const COleVariant& v, bool& out);
BOOL ToCurrency(const COleVariant& v, COleCurrency& out, bool byName);
BOOL ToDate(const COleVariant& v, COleDateTime& out);
// The numeric value of a decimal: mantissa, sign and scale.
double DecimalValue(const DECIMAL& d);
CString Gcvt(double value, int digits);
}
