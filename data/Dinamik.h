#pragma once
// The argument record of VelkorDll's described dialog "DinamikDlg": which
// description to open, the row to edit (0 or less: a new one), the caller's
// list to refill after a save and extra values written into every save.
#include "platform/base/AfxBase.h"

class CFListCtrl;

class CDinamik : public CObject {
public:
    // A column and the raw SQL value written into it on every save.
    class ColonValue {
    public:
        ColonValue(LPCTSTR column = "", LPCTSTR value = "") : m_strColon(column), m_strValue(value) {}
        virtual ~ColonValue() {}
        CString m_strColon;
        CString m_strValue;
    };

    CDinamik() {}
    ~CDinamik() override {
        while (!m_ColonValues.IsEmpty()) delete m_ColonValues.RemoveHead();
    }
    CDinamik(const CDinamik&) = delete;
    CDinamik& operator=(const CDinamik&) = delete;

    void Set(CString name, CFListCtrl* list) {
        m_strName = name;
        m_pList = list;
    }
    // Opens the described dialog on this record; TRUE however it ends.
    BOOL Show();

    CString m_strName;
    int m_nId = 0;
    CFListCtrl* m_pList = nullptr;  // not owned; may be null
    CTypedPtrList<CPtrList, ColonValue*> m_ColonValues;  // owned
};
