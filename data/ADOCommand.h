#pragma once
// An ADO Command with its text, type and parameters, one typed ADO Parameter,
// and the exception object of the ADO layer.
#include "ADORecordset.h"

class CADOParameter {
public:
    CADOParameter(int nType, long lSize = 0, int nDirection = adParamInput, CString strName = "");
    virtual ~CADOParameter();

    BOOL SetValue(int nValue);
    BOOL SetValue(long lValue);
    BOOL SetValue(double dbValue);
    BOOL SetValue(CString strValue);
    BOOL SetValue(LPCTSTR strValue) { return SetValue(CString(strValue)); }
    BOOL SetValue(COleDateTime time);
    BOOL SetValue(_variant_t vtValue);

    BOOL GetValue(int& nValue);
    BOOL GetValue(long& lValue);
    BOOL GetValue(double& dbValue);
    BOOL GetValue(CString& strValue, CString strDateFormat = "");
    BOOL GetValue(COleDateTime& time);
    BOOL GetValue(_variant_t& vtValue);

    _ParameterPtr GetParameter() { return m_pParameter; }
    CString GetLastErrorText() { return m_strLastError; }
    DWORD GetLastError() const { return m_dwLastError; }

protected:
    // Formats the whole error, keeps it and shows it with the error icon.
    void RecordComError(const _com_error& e);
    BOOL PutValue(const COleVariant& value, long sizeWhenZero);
    BOOL ReadValue(COleVariant& value);

public:
    _ParameterPtr m_pParameter;
    CString m_strName;
    int m_nType;
    CString m_strLastError;
    DWORD m_dwLastError = 0;
};

class CADOCommand {
public:
    CADOCommand(CADODatabase* pAdoDatabase, CString strCommandText = "", int nCommandType = adCmdStoredProc);
    virtual ~CADOCommand();

    void SetText(CString strCommandText);
    void SetType(int nCommandType);
    int GetType() { return m_nCommandType; }
    _CommandPtr GetCommand() { return m_pCommand; }

    BOOL AddParameter(CADOParameter* pAdoParameter);
    BOOL AddParameter(CString strName, int nType, int nDirection, long lSize, int nValue);
    BOOL AddParameter(CString strName, int nType, int nDirection, long lSize, long lValue);
    BOOL AddParameter(CString strName, int nType, int nDirection, long lSize, double dblValue, int nPrecision = 0,
                      int nScale = 0);
    BOOL AddParameter(CString strName, int nType, int nDirection, long lSize, CString strValue);
    BOOL AddParameter(CString strName, int nType, int nDirection, long lSize, LPCTSTR strValue) {
        return AddParameter(strName, nType, nDirection, lSize, CString(strValue));
    }
    BOOL AddParameter(CString strName, int nType, int nDirection, long lSize, COleDateTime time);
    BOOL AddParameter(CString strName, int nType, int nDirection, long lSize, _variant_t vtValue, int nPrecision = 0,
                      int nScale = 0);

    // Runs the command as a stored procedure; output values land in its parameters.
    BOOL Execute();

    CString GetLastErrorText() { return m_strLastError; }
    DWORD GetLastError() const { return m_dwLastError; }

protected:
    void RecordComError(const _com_error& e);
    BOOL CreateAndAppend(const CString& strName, int nType, int nDirection, long lSize, const COleVariant& value,
                         int nPrecision, int nScale);

public:
    _CommandPtr m_pCommand;
    int m_nCommandType;
    CString m_strCommandText;
    CString m_strLastError;
    DWORD m_dwLastError = 0;
};

class CADOException : public CException {
public:
    CADOException(int nCause = 0, CString strErrorString = "");
    virtual ~CADOException();

    int m_lErrorCode;
    CString m_strError;
};

// Throws a heap CADOException as a pointer; the catcher calls Delete.
void ThrowAdoException(int nADOError = 1000, CString strErrorString = "");
