#include "ADODatabase.h"

CADODatabase::CADODatabase() {
    // Without the object every later call fails with the invalid-pointer result.
    try {
        m_pConnection.CreateInstance();
    } catch (...) {
        m_pConnection.Release();
    }
}

CADODatabase::~CADODatabase() {
    Close();
    m_pConnection.Release();
    m_strConnection.Empty();
    m_strLastError.Empty();
    m_strErrorDescription.Empty();
    m_dwLastError = 0;
}

BOOL CADODatabase::Open(LPCTSTR lpstrConnection, LPCTSTR lpstrUserID, LPCTSTR lpstrPassword) {
    if (IsOpen()) Close();
    if (lpstrConnection && *lpstrConnection) m_strConnection = lpstrConnection;
    try {
        HRESULT hr = m_pConnection->Open(m_strConnection, lpstrUserID ? lpstrUserID : "",
                                         lpstrPassword ? lpstrPassword : "", 0);
        return hr == S_OK;
    } catch (const _com_error& e) {
        RecordComError(e);
        return FALSE;
    }
}

void CADODatabase::Close() {
    if (!IsOpen()) return;
    try {
        m_pConnection->Close();
    } catch (const _com_error&) {
        // Nobody expects Close to fail; the connection counts as closed.
    }
}

BOOL CADODatabase::IsOpen() {
    if (!m_pConnection) return FALSE;
    try {
        // Connecting, executing and fetching count as open too.
        return m_pConnection->GetState() != adStateClosed;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CADODatabase::Execute(LPCTSTR lpstrExec) {
    m_nRecordsAffected = 0;
    try {
        m_pConnection->PutCursorLocation(adUseClient);
        // The count is asked for, so a caller can tell an update that found
        // its row from one that found none (the row changed meanwhile).
        COleVariant affected;
        _RecordsetPtr rs = m_pConnection->Execute(lpstrExec, &affected, adCmdUnknown);
        rs.Release();
        if (affected.vt == VT_I4 && affected.lVal > 0) m_nRecordsAffected = (int)affected.lVal;
        return TRUE;
    } catch (const _com_error& e) {
        RecordComError(e);
        return FALSE;
    }
}

BOOL CADODatabase::ExecuteReadField(LPCTSTR lpstrExec, const COleVariant& field, int& nValue) {
    try {
        m_pConnection->PutCursorLocation(adUseClient);
        _RecordsetPtr rs = m_pConnection->Execute(lpstrExec, nullptr, adCmdUnknown);
        COleVariant v = rs->GetFields()->GetItem(field)->GetValue();
        if (v.vt == VT_I4) {
            nValue = v.lVal;
        } else if (v.vt == VT_DECIMAL) {
            // Identity values come back as decimals: the low 32 bits of the mantissa.
            nValue = (int)(uint32_t)(v.decVal.Lo64 & 0xffffffffu);
        } else {
            COleVariant i4(v);
            HRESULT hr = i4.ChangeType(VT_I4);
            if (FAILED(hr)) throw _com_error(hr, "");
            nValue = i4.lVal;
        }
        return TRUE;
    } catch (const _com_error& e) {
        RecordComError(e);
        return FALSE;
    }
}

BOOL CADODatabase::ExecuteReadId(LPCTSTR lpstrExec, int& nId) {
    return ExecuteReadField(lpstrExec, COleVariant("ID"), nId);
}

BOOL CADODatabase::ExecuteReadFirstColumn(LPCTSTR lpstrExec, int& nValue) {
    return ExecuteReadField(lpstrExec, COleVariant((short)0), nValue);
}

void CADODatabase::RecordComError(const _com_error& e) {
    m_strErrorDescription = e.Description();
    m_strLastError = m_strErrorDescription;
    m_dwLastError = (DWORD)e.Error();
}
