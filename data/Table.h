#pragma once
// A whole query result kept in memory as typed values, read by row position
// and by column index or name without holding a result set open.
#include "platform/base/AfxBase.h"

class CAdoCtrl;
class CComboBox;

// One value of a row. The type is a VARIANT type code; the value is kept in
// the kind that code names (see CTable), or absent.
class CField : public CObject {
public:
    // What a field can hold; kNone when it holds nothing.
    enum Kind { kNone, kInt, kFloat, kDouble, kCurrency, kDate, kText };

    explicit CField(int type = 0) : m_nType(type) {}
    virtual ~CField() { FreeValue(); }
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;

    BOOL HasValue() const { return m_pValue != nullptr; }
    Kind ValueKind() const { return m_nKind; }
    void FreeValue();

    // Each allocates the value when the field has none of that kind; the type
    // code is left as it is.
    void Store(int value);
    void Store(float value);
    void Store(double value);
    void Store(const COleCurrency& value);
    void Store(const COleDateTime& value);
    void Store(const CString& value);

    int AsInt() const { return *static_cast<int*>(m_pValue); }
    float AsFloat() const { return *static_cast<float*>(m_pValue); }
    double AsDouble() const { return *static_cast<double*>(m_pValue); }
    const COleCurrency& AsCurrency() const { return *static_cast<COleCurrency*>(m_pValue); }
    const COleDateTime& AsDate() const { return *static_cast<COleDateTime*>(m_pValue); }
    const CString& AsText() const { return *static_cast<CString*>(m_pValue); }

    void* m_pValue = nullptr;
    int m_nType = 0;

private:
    template <class T>
    T& Slot(Kind kind);
    Kind m_nKind = kNone;
};

class CTable : public CObject {
public:
    class CRow : public CObject {
    public:
        CRow() {}
        virtual ~CRow() { RemoveAll(); }
        CRow(const CRow&) = delete;
        CRow& operator=(const CRow&) = delete;
        void RemoveAll() {
            while (!m_Fields.IsEmpty()) delete m_Fields.RemoveHead();
        }
        CTypedPtrList<CPtrList, CField*> m_Fields;
    };

    CTable() {}
    virtual ~CTable() { RemoveAll(); }
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    // Runs once: later calls keep the rows whatever their text, until Refresh.
    void Load(LPCTSTR sql, CAdoCtrl* query);
    void Refresh(CAdoCtrl* query);
    void LoadFromXml(CString xml, CString rowTag);
    // Appends rows typed by their values; the columns are left as they are.
    void LoadVariants(LPCTSTR sql, CAdoCtrl* query);
    void AddIdValueRow(int id, CString value);
    void RemoveAll();

    int GetCount() const { return (int)m_Rows.GetCount(); }
    POSITION GetHeadPosition() const { return m_Rows.GetHeadPosition(); }
    CRow* GetNext(POSITION& row) { return m_Rows.GetNext(row); }

    CField* GetField(POSITION row, int index);
    // -1, after the error dialog and a message box, when no column has the name.
    int FindIndex(LPCTSTR column);
    BOOL HasColumn(LPCTSTR column) const;

    void GetItem(POSITION row, int index, int& out);
    void GetItem(POSITION row, int index, float& out);
    void GetItem(POSITION row, int index, double& out);
    void GetItem(POSITION row, int index, CString& out);
    void GetItem(POSITION row, int index, COleCurrency& out);
    void GetItem(POSITION row, int index, COleDateTime& out);
    // Boolean columns (type 11); BOOL is an int, so it reads through the int form.
    void GetItem(POSITION row, int index, bool& out);
    template <class T>
    void GetItem(POSITION row, LPCTSTR column, T& out) { GetItem(row, FindIndex(column), out); }

    int GetFirstInt(LPCTSTR column);
    CString GetFirstText(LPCTSTR column);
    COleDateTime GetFirstDate(LPCTSTR column);
    POSITION FindRow(LPCTSTR column, int value);
    // Items from the first field's text, item data from the second's integer.
    void FillComboBox(CComboBox* combo, int selectId);

    void SetItem(POSITION row, int index, int value);
    void SetItem(POSITION row, int index, double value);
    void SetItem(POSITION row, int index, CString value);
    void SetItem(POSITION row, int index, COleCurrency value);
    void SetItem(POSITION row, int index, COleDateTime value);
    void SetItem(POSITION row, LPCTSTR column, int value) { SetItem(row, FindIndex(column), value); }
    void SetItem(POSITION row, LPCTSTR column, double value) { SetItem(row, FindIndex(column), value); }
    void SetItem(POSITION row, LPCTSTR column, CString value) { SetItem(row, FindIndex(column), value); }
    void SetItem(POSITION row, LPCTSTR column, COleCurrency value) { SetItem(row, FindIndex(column), value); }
    void SetItem(POSITION row, LPCTSTR column, COleDateTime value) { SetItem(row, FindIndex(column), value); }

    CTypedPtrList<CPtrList, CRow*> m_Rows;
    CString m_strSql;
    CArray<int, int> m_ColumnTypes;
    CStringArray m_ColumnNames;
    BOOL m_bLoaded = FALSE;

private:
    // The field to read, or null (with nothing shown) when it holds no value;
    // the preset stays in the caller's output in both cases.
    CField* ValueField(POSITION row, int index);
    void Mismatch(const CString& message);
};
