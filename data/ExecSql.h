#pragma once
// The statement builder: inserts and updates assembled from column/value
// pairs, free statements, batches and transactions, all on one query object's
// connection. Every value is already SQL text made by the literal helpers.
#include "platform/base/AfxBase.h"

class CAdoCtrl;
class CDateTimeEdit;
class CEditPara;
class CFComboBox;

class CExecSql : public CObject {
public:
    class ColonValue : public CObject {
    public:
        ColonValue() {}
        ColonValue(LPCTSTR column, LPCTSTR value) : m_strColumn(column), m_strValue(value) {}
        virtual ~ColonValue() {}
        CString m_strColumn;
        // Exactly as it appears in the statement: a quoted literal, a number,
        // NULL, a CONVERT expression or a raw expression.
        CString m_strValue;
    };

    // The query object is not owned and must outlive the builder.
    explicit CExecSql(CAdoCtrl* query);
    virtual ~CExecSql();

    // raw: the text goes into the statement unchanged (GETDATE() and the like).
    void SetValue(LPCTSTR column, LPCTSTR value, BOOL raw = FALSE);
    void SetValue(LPCTSTR column, int value);
    void SetValue(LPCTSTR column, double value);
    void SetValue(LPCTSTR column, COleCurrency value);
    void SetValue(LPCTSTR column, bool value);
    // asText: a quoted day-first text instead of the CONVERT expression.
    void SetValue(LPCTSTR column, COleDateTime value, BOOL asText = FALSE);
    // The money edit's amount.
    void SetValue(LPCTSTR column, CEditPara* edit);
    // The date edit's date when it holds a valid one, otherwise NULL.
    void SetValue(LPCTSTR column, CDateTimeEdit* edit, BOOL asText = FALSE);
    // The selected item's id or code; a check list's ids or codes as one text.
    void SetValue(LPCTSTR column, CFComboBox* combo);

    void SetWhere(LPCTSTR column, LPCTSTR value);
    void SetWhere(LPCTSTR column, int value);
    void SetWhere(LPCTSTR column, double value);
    void SetWhere(LPCTSTR column, COleCurrency value);
    void SetWhere(LPCTSTR column, COleDateTime value);
    void AddWhere(LPCTSTR condition);

    void ClearValues();

    BOOL Execute(LPCTSTR sql);
    BOOL ExecuteInsert(LPCTSTR table);
    BOOL ExecuteAddNew(LPCTSTR table, int* newId);
    // A complete insert statement; the new identity, or 0.
    int ExecuteAddNew(CString insertSql);
    // where: the whole where part, keyword included.
    BOOL ExecuteUpdate(LPCTSTR table, LPCTSTR where);
    BOOL ExecuteUpdate(LPCTSTR table);

    void BeginBatch();
    void EndBatch();
    BOOL ExecuteAll();

    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL RollbackTrans();
    BOOL RollbackIfOpen();

    void EnableAudit();
    void SetLogText(CString text, int tableId);
    void WriteLog(CString table, CString text, int tableId);
    void WriteLogText(CString text);
    void WritePrintLog(CString table, CString text, int tableId);
    void LogScreenUsage(CString screenName, int screenId);

    int GetValueInt(LPCTSTR column);
    float GetValueFloat(LPCTSTR column);
    COleCurrency GetValueCurrency(LPCTSTR column);
    CString GetValueText(LPCTSTR column);
    COleDateTime GetValueDate(LPCTSTR column);

protected:
    void AddAuditPairs(LPCTSTR timeColumn, LPCTSTR userColumn);
    CString BuildSetList() const;
    CString BuildWherePart() const;
    // The pending pair of that column, or null.
    ColonValue* FindValue(LPCTSTR column) const;
    void ResetLog();
    void InsertChangeLog(LPCTSTR table);
    BOOL TransactionOpen() const;
    // Runs at once whatever the mode, with the failure handling of Execute.
    BOOL RunNow(const CString& statement);
    BOOL RunIdentityInsert(const CString& sql, int* newId);

public:
    CStringArray m_Batch;
    BOOL m_bImmediate = TRUE;
    CAdoCtrl* m_pQuery = nullptr;
    CTypedPtrList<CPtrList, ColonValue*> m_Values;
    CTypedPtrList<CPtrList, ColonValue*> m_Where;
    CStringArray m_Conditions;
    BOOL m_bAudit = FALSE;
    BOOL m_bChangeLog = FALSE;
    CString m_strLogText;
    int m_nLogTableId = 0;
};
