#pragma once
// The report list's in-cell editors: one class per type word. The list makes
// each editor's window over the cell (FListCtrl::OpenEditor); the editor shows
// the cell's value, writes it back when it loses the focus, marks the cell
// changed when the value differs, and moves to the neighbouring cells on Enter
// and the arrow keys. A focus-driven editor frees itself once written back.
#include "controls/EditFloat.h"
#include "controls/EditPara.h"
#include "controls/FColorEdit.h"
#include "controls/FComboBox.h"
#include "platform/afx/Controls.h"
#include "platform/base/Currency.h"
#include "platform/base/DateTime.h"

class CFListCtrl;

// The list's editor factory (FListCtrlEditors.h): the editor of a type word
// (null for a word without an editor class), and its start.
CWnd* CreateFListEditor(const char* typeWord, CFListCtrl* list, int row, int col);
void InitFListEditor(CWnd* editor, const char* typeWord, const CString& param);

// "EditPara": an amount.
class CFListCtrlEditPara : public CEditPara {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlEditPara(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveUp();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CFListCtrl* m_pList;
    COleCurrency m_Initial;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    int m_nRow;
    int m_nCol;

protected:
    void OnKillFocus();
    void PostNcDestroy() override;
};

// "EditInt": a whole number, digits only.
class CFListCtrlEditInt : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlEditInt(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveUp();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CFListCtrl* m_pList;
    int m_nInitial = -999;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    int m_nRow;
    int m_nCol;

protected:
    void OnKillFocus();
    void PostNcDestroy() override;
};

// "EditText": a text over several lines; F2 opens the detail text.
class CFListCtrlEditText : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlEditText(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveUp();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strInitial = "-999";
    CFListCtrl* m_pList;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    int m_nRow;
    int m_nCol;
    int m_nNavRow;
    int m_nNavCol;

protected:
    void OnKillFocus();
    void PostNcDestroy() override;
};

// "ComboBox" and "ComboBoxSql": a text chosen from items, and the item's id.
class CFListCtrlComboBox : public CFComboBox {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlComboBox(CFListCtrl* list, int row, int col, BOOL sql);
    // param: the fixed choices, or the SQL in SQL mode.
    void Init(const CString& param);
    void MoveNext();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nRow;
    int m_nCol;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    CString m_strInitial = "-999";
    int m_bSql;
    CString m_strParam;
    CFListCtrl* m_pList;

protected:
    void OnKillFocus();
    void PostNcDestroy() override;
};

// "EditDouble": a decimal number with the column's decimals; F2 does nothing.
class CFListCtrlEditDouble : public CEditFloat {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlEditDouble(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveUp();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    double m_dInitial = -999.0;
    CFListCtrl* m_pList;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    int m_nRow;
    int m_nCol;

protected:
    void OnKillFocus();
    void PostNcDestroy() override;
};

// "DateTime" and "DateTimeSaat": a date, or a date and time; it stays open
// while its calendar is.
class CFListCtrlDateTime : public CDateTimeCtrl {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlDateTime(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CFListCtrl* m_pList;
    COleDateTime m_Initial;
    int m_bCalendarOpen = 0;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    int m_nRow;
    int m_nCol;

protected:
    void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCloseUp(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKillFocus(NMHDR* pNMHDR, LRESULT* pResult);
    void PostNcDestroy() override;
};

// "EditRich": a text of several lines in blue; Enter makes a new line, the
// arrows leave only from the first and the last line, Tab goes down, and the
// right button offers the detail text, copying and pasting.
class CFListCtrlEditRich : public CFColorEdit {
    DECLARE_MESSAGE_MAP()
public:
    enum { kDetailCommand = 10000, kCopyCommand = 10001, kPasteCommand = 10002 };
    CFListCtrlEditRich(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveUp();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strInitial = "-999";
    CFListCtrl* m_pList;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    int m_nRow;
    int m_nCol;
    int m_nNavRow;
    int m_nNavCol;

protected:
    void OnKillFocus();
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnDetail();
    void OnCopy();
    void OnPaste();
    void PostNcDestroy() override;
};
