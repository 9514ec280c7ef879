#pragma once
// The date and time field of the screens: an edit whose text always follows a
// mask such as "DD.MM.YYYY hh:mm:ss". Digits are typed over the mask's
// positions, Up and Down step the part under the caret, and a right-click
// menu sets the server's current time or the empty date. Every value shown
// through SetDateTime is announced to the parent with the registered message
// WM_DATETIME_EDIT (posted, wParam 1).
#include "FMenu.h"
#include "platform/afx/Controls.h"
#include "platform/afx/MsgMap.h"

// The same name gives the same number in every module.
extern const UINT WM_DATETIME_EDIT;

class CDateTimeEdit : public CEdit {
    DECLARE_MESSAGE_MAP()
public:
    // mask: null keeps the default "DD.MM.YYYY hh:mm:ss".
    explicit CDateTimeEdit(const char* mask = nullptr);
    ~CDateTimeEdit() override;

    // The text read by the mask; the invalid value when it cannot be read.
    COleDateTime GetDateTime() const;
    void SetDateTime(COleDateTime value);
    void SetDateTime(DATE value, int status);
    // A combination that is no date shows the invalid value.
    void SetDateTime(int year, int month, int day, int hour, int minute, int second);
    void SetDateTime(const CDateTimeEdit& other);

    // Parts of the value read; -1 when it is not valid.
    int GetYear() const;
    int GetDay() const;
    int GetHour() const;
    // A valid value after the year 1900 (01.01.1900 is the empty date).
    BOOL IsValid() const;
    // Shows the empty date, 01.01.1900 00:00:00.
    void Clear();
    // Today of the database server at 00:00:00; only while the edit is enabled.
    void SetTodayStart();
    // Today of the database server at 23:59:59, enabled or not.
    void SetTodayEnd();
    // The value shown again by the new mask.
    void SetMask(CString mask);

    // On the values read; closer than half a second is equal, two null values are equal.
    bool operator==(const CDateTimeEdit& o) const { return Compare(GetDateTime(), o.GetDateTime()) == 0; }
    bool operator<(const CDateTimeEdit& o) const { return Compare(GetDateTime(), o.GetDateTime()) < 0; }
    bool operator<=(const CDateTimeEdit& o) const { return Compare(GetDateTime(), o.GetDateTime()) <= 0; }
    bool operator>(const CDateTimeEdit& o) const { return Compare(GetDateTime(), o.GetDateTime()) > 0; }
    bool operator>=(const CDateTimeEdit& o) const { return Compare(GetDateTime(), o.GetDateTime()) >= 0; }
    bool operator==(const COleDateTime& o) const { return Compare(GetDateTime(), o) == 0; }
    bool operator<(const COleDateTime& o) const { return Compare(GetDateTime(), o) < 0; }
    bool operator<=(const COleDateTime& o) const { return Compare(GetDateTime(), o) <= 0; }
    bool operator>(const COleDateTime& o) const { return Compare(GetDateTime(), o) > 0; }
    bool operator>=(const COleDateTime& o) const { return Compare(GetDateTime(), o) >= 0; }

    CFMenu m_Menu;
    CString m_strMask;

protected:
    void PreSubclassWindow() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnMenuCommand(UINT nID);

private:
    static COleDateTime ParseText(const CString& text, const CString& mask);
    static CString FormatText(const COleDateTime& value, const CString& mask);
    // -1, 0 or 1; a value that is not valid is ordered by its number.
    static int Compare(const COleDateTime& a, const COleDateTime& b);
    // The caret's position: the end of the selection.
    int Caret() const;
    // Past the literal characters of the mask from pos on.
    int SkipLiterals(int pos) const;
};
