#pragma once
// The report list's in-cell editors: one class per type word. The list makes
// each editor's window over the cell (FListCtrl::OpenEditor); the editor shows
// the cell's value, writes it back when it loses the focus, marks the cell
// changed when the value differs, and moves to the neighbouring cells on Enter
// and the arrow keys. A focus-driven editor frees itself once written back.
#include "controls/EditFloat.h"
#include "controls/EditPara.h"
#include "controls/EditSecim.h"
#include "controls/FColorEdit.h"
#include "controls/FComboBox.h"
#include "controls/FListCtrl.h"
#include "data/AdoCtrl.h"
#include "data/Table.h"
#include "platform/afx/Controls.h"
#include "platform/base/Currency.h"
#include "platform/base/DateTime.h"

class CAdoCtrl;

// The quick-entry texts of the whole program (HIZLI_GIRIS_TEXT), loaded once
// by the first quick-entry editor that needs them.
extern CTable g_HizliGirisTable;
// For the screen that defines the texts: marks them unloaded and loads them again.
void ReloadHizliGirisTable(CAdoCtrl* query);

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

class CFListCtrlEditTextAuto;

// The quick-entry editor's drop-down of texts, a list under the editor.
class CFListCtrlEditTextAutoList : public CFListCtrl {
    DECLARE_MESSAGE_MAP()
public:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CFListCtrlEditTextAuto* m_pOwner = nullptr;

protected:
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKillFocus(CWnd* pNewWnd);
    // The chosen row's text into the editor, which takes the focus again.
    void Choose();
};

// "EditTextAuto": a text editor that offers the row's quick-entry texts
// starting with what is typed.
class CFListCtrlEditTextAuto : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlEditTextAuto(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveUp();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The editor's text set to a drop-down row's, the caret at its end.
    void TakeText(const CString& text, BOOL focus);
    BOOL DropDownShown();

    CString m_strInitial = "-999";
    CFListCtrlEditTextAutoList m_DropDown;
    CFListCtrl* m_pList;
    CTable m_Texts;
    int m_nNextCol = -1;
    int m_nNextRow = -1;
    int m_nRow;
    int m_nCol;
    CAdoCtrl m_Ado;
    int m_bTextsLoaded = 0;
    int m_nNavRow;
    int m_nNavCol;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus();
    void PostNcDestroy() override;
    void LoadTexts();
    void MakeDropDown();
    void HideDropDown();
};

// "EditSecim": a record chosen through the selection edit of the column's
// screen key; the text goes into the cell and the id into "<column>_ID".
// The list destroys it when it opens the next editor; it writes back then.
class CFListCtrlEditSecim : public CEditSecim {
    DECLARE_MESSAGE_MAP()
public:
    CFListCtrlEditSecim(CFListCtrl* list, int row, int col);
    void Init();
    void MoveNext();
    void MoveUp();
    void MoveDown();
    void OpenNext();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CFListCtrl* m_pList;
    int m_nRow;
    int m_nCol;
    int m_nNextCol = -1;
    int m_nNextRow = -1;

protected:
    void OnDestroy();
    CString IdColumn() const;
};
