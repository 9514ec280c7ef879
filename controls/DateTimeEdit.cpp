#include "DateTimeEdit.h"
#include "data/DllVelkor.h"
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

const UINT WM_DATETIME_EDIT = RegisterWindowMessage("WM_DATETIME_EDIT");

namespace {
const char kDefaultMask[] = "DD.MM.YYYY hh:mm:ss";

enum Part { kYear, kMonth, kDay, kHour, kMinute, kSecond, kParts };

// A mask letter's part and its ranges: what a read text is clamped to, and
// what a shown value is clamped to (an invalid value's -1 parts land on the
// lower bounds: 00.01.1000 00:00:00).
struct Field {
    char letter;
    Part part;
    int parseMin, parseMax;
    int showMin, showMax;
};
const Field kFields[] = {
    {'D', kDay, 1, 31, 0, 31},
    {'M', kMonth, 1, 12, 1, 12},
    {'Y', kYear, 1900, 9990, 1000, 9990},
    {'h', kHour, 0, 23, 0, 23},
    {'m', kMinute, 0, 59, 0, 59},
    {'s', kSecond, 0, 59, 0, 59},
};

const Field* FieldOf(char c) {
    for (const Field& f : kFields)
        if (f.letter == c) return &f;
    return nullptr;
}

int Clamp(long long v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : (int)v; }

// The length of the run of mask[i]'s letter starting at i.
int RunLength(const CString& mask, int i) {
    int n = 1;
    while (i + n < mask.GetLength() && mask[i + n] == mask[i]) ++n;
    return n;
}

COleDateTime InvalidValue() {
    COleDateTime v(0.0);
    v.SetStatus(COleDateTime::invalid);
    return v;
}

// Blanks removed, then only digits with an optional sign in front.
bool ReadInteger(const CString& piece, long long& out) {
    CString s;
    for (int i = 0; i < piece.GetLength(); ++i)
        if (piece[i] != ' ') s += piece[i];
    int i = 0;
    if (i < s.GetLength() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i == s.GetLength()) return false;
    for (int j = i; j < s.GetLength(); ++j)
        if (!isdigit((unsigned char)s[j])) return false;
    out = strtoll(s.GetString(), nullptr, 10);
    return true;
}

void PartsOf(const COleDateTime& v, int parts[kParts]) {
    struct tm t;
    if (v.GetStatus() != COleDateTime::valid || !v.GetParts(t)) {
        for (int i = 0; i < kParts; ++i) parts[i] = -1;
        return;
    }
    parts[kYear] = t.tm_year + 1900;
    parts[kMonth] = t.tm_mon + 1;
    parts[kDay] = t.tm_mday;
    parts[kHour] = t.tm_hour;
    parts[kMinute] = t.tm_min;
    parts[kSecond] = t.tm_sec;
}

COleDateTime FromParts(const int parts[kParts]) {
    COleDateTime v;
    if (v.SetDateTime(parts[kYear], parts[kMonth], parts[kDay], parts[kHour], parts[kMinute], parts[kSecond]) != 0)
        return InvalidValue();
    return v;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDateTimeEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(CFMenu::kFirstId, CFMenu::kLastId, OnMenuCommand)
END_MESSAGE_MAP()

CDateTimeEdit::CDateTimeEdit(const char* mask) : m_strMask(mask ? mask : kDefaultMask) {}
CDateTimeEdit::~CDateTimeEdit() {}

COleDateTime CDateTimeEdit::ParseText(const CString& text, const CString& mask) {
    // parts the mask leaves out come from the workstation's clock
    int parts[kParts];
    PartsOf(COleDateTime::GetCurrentTime(), parts);
    int at = 0;  // the next unread character of the text
    for (int i = 0; i < mask.GetLength();) {
        const Field* f = FieldOf(mask[i]);
        if (!f) {
            if (at >= text.GetLength() || text[at] != mask[i]) return InvalidValue();
            ++at;
            ++i;
            continue;
        }
        int width = RunLength(mask, i);
        CString piece = text.Mid(at, width);
        at += piece.GetLength();
        long long v;
        if (!ReadInteger(piece, v)) return InvalidValue();
        parts[f->part] = Clamp(v, f->parseMin, f->parseMax);
        i += width;
    }
    return FromParts(parts);
}

CString CDateTimeEdit::FormatText(const COleDateTime& value, const CString& mask) {
    int parts[kParts];
    PartsOf(value, parts);
    CString text;
    for (int i = 0; i < mask.GetLength();) {
        const Field* f = FieldOf(mask[i]);
        if (!f) {
            text += mask[i++];
            continue;
        }
        int width = RunLength(mask, i);
        CString format, field;
        format.Format("%%0%dd", width);
        field.Format(format, Clamp(parts[f->part], f->showMin, f->showMax));
        text += field;
        i += width;
    }
    return text;
}

COleDateTime CDateTimeEdit::GetDateTime() const {
    CString text;
    GetWindowText(text);
    return ParseText(text, m_strMask);
}

void CDateTimeEdit::SetDateTime(COleDateTime value) {
    CString text = FormatText(value, m_strMask);
    int start = 0, end = 0;
    GetSel(start, end);
    SetWindowText(text);
    SetSel(end, end);
    // posted even when the text stayed as it was
    if (CWnd* parent = GetParent()) ::PostMessage(parent->m_hWnd, WM_DATETIME_EDIT, 1, 0);
}

void CDateTimeEdit::SetDateTime(DATE value, int status) {
    COleDateTime v(value);
    v.SetStatus((COleDateTime::DateTimeStatus)status);
    SetDateTime(v);
}

void CDateTimeEdit::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    COleDateTime v;
    v.SetDateTime(year, month, day, hour, minute, second);
    SetDateTime(v);
}

void CDateTimeEdit::SetDateTime(const CDateTimeEdit& other) { SetDateTime(other.GetDateTime()); }

int CDateTimeEdit::GetYear() const {
    COleDateTime v = GetDateTime();
    return v.GetStatus() == COleDateTime::valid ? v.GetYear() : -1;
}
int CDateTimeEdit::GetDay() const {
    COleDateTime v = GetDateTime();
    return v.GetStatus() == COleDateTime::valid ? v.GetDay() : -1;
}
int CDateTimeEdit::GetHour() const {
    COleDateTime v = GetDateTime();
    return v.GetStatus() == COleDateTime::valid ? v.GetHour() : -1;
}

BOOL CDateTimeEdit::IsValid() const {
    COleDateTime v = GetDateTime();
    return v.GetStatus() == COleDateTime::valid && v.GetYear() > 1900;
}

void CDateTimeEdit::Clear() { SetDateTime(1900, 1, 1, 0, 0, 0); }

void CDateTimeEdit::SetTodayStart() {
    if (!IsWindowEnabled()) return;
    COleDateTime now = CDllVelkor::GetCurrentDateTime();
    SetDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

void CDateTimeEdit::SetTodayEnd() {
    COleDateTime now = CDllVelkor::GetCurrentDateTime();
    SetDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 23, 59, 59);
}

void CDateTimeEdit::SetMask(CString mask) {
    COleDateTime v = GetDateTime();
    m_strMask = mask;
    SetDateTime(v);
}

int CDateTimeEdit::Compare(const COleDateTime& a, const COleDateTime& b) {
    bool aValid = a.GetStatus() == COleDateTime::valid, bValid = b.GetStatus() == COleDateTime::valid;
    if (aValid && bValid) {
        double seconds = (a - b).GetTotalSeconds();
        return seconds <= -0.5 ? -1 : seconds >= 0.5 ? 1 : 0;
    }
    if (a.GetStatus() == b.GetStatus() && (a.GetStatus() == COleDateTime::null || a.m_dt == b.m_dt)) return 0;
    if (a.m_dt != b.m_dt) return a.m_dt < b.m_dt ? -1 : 1;
    return a.GetStatus() < b.GetStatus() ? -1 : 1;
}

void CDateTimeEdit::PreSubclassWindow() {
    SetDateTime(CDllVelkor::GetCurrentDateTime());
    CEdit::PreSubclassWindow();
}

int CDateTimeEdit::Caret() const {
    int start = 0, end = 0;
    GetSel(start, end);
    return end;
}

int CDateTimeEdit::SkipLiterals(int pos) const {
    while (pos < m_strMask.GetLength() && !FieldOf(m_strMask[pos])) ++pos;
    return pos;
}

void CDateTimeEdit::OnChar(UINT nChar, UINT, UINT) {
    // no character reaches the edit itself: the text only changes through SetDateTime
    if (!IsWindowEnabled()) return;
    CString text;
    GetWindowText(text);
    int start = 0, end = 0;
    GetSel(start, end);
    int c = (text.GetLength() > 0 && start == 0 && end == text.GetLength()) ? 0 : end;
    if (nChar == VK_BACK || nChar == '&') {
        if (c > 0) --c;
    } else if (nChar >= '0' && nChar <= '9') {
        bool refused = false;
        if (c < text.GetLength() && c < m_strMask.GetLength() && text[c] != (char)nChar && FieldOf(m_strMask[c])) {
            // the first digit of the year cannot be 0
            if (nChar == '0' && c == 6 && m_strMask[c] == 'Y') {
                refused = true;
            } else {
                CString typed = text;
                typed.SetAt(c, (char)nChar);
                COleDateTime v = ParseText(typed, m_strMask);
                // a digit that makes no date leaves the text as it is
                if (v.GetStatus() == COleDateTime::valid) SetDateTime(v);
            }
        }
        if (!refused) c = SkipLiterals(c + 1);
    } else {
        c = SkipLiterals(c + 1);
    }
    int length = GetWindowTextLength();
    if (c > length) c = length;
    SetSel(c, c);
}

void CDateTimeEdit::OnKeyDown(UINT nChar, UINT, UINT) {
    if (!IsWindowEnabled()) {
        Default();
        return;
    }
    switch (nChar) {
    case VK_UP:
    case VK_DOWN: {
        int pos = Caret();
        if (pos >= m_strMask.GetLength()) {
            Default();
            return;
        }
        if (!FieldOf(m_strMask[pos]) && pos > 0) --pos;
        const Field* f = FieldOf(m_strMask[pos]);
        if (!f) return;
        int parts[kParts];
        PartsOf(GetDateTime(), parts);
        // no carry: 59 minutes + 1 is no minute, and nothing changes
        parts[f->part] += nChar == VK_UP ? 1 : -1;
        COleDateTime stepped = FromParts(parts);
        if (stepped.GetStatus() == COleDateTime::valid) SetDateTime(stepped);
        return;
    }
    case VK_INSERT:
    case VK_DELETE: return;
    default:
        // Ctrl with a letter is a character on Windows (paste, cut, ...), and
        // characters never reach the edit
        if (nChar >= 'A' && nChar <= 'Z' && GetKeyState(VK_CONTROL) < 0) return;
        Default();
    }
}

void CDateTimeEdit::OnRButtonDown(UINT, CPoint) {
    if (IsWindowEnabled()) {
        m_Menu.Reset();
        m_Menu.AddItem("Bugün");
        m_Menu.AddItem("Boşalt");
        m_Menu.Show(this);
    }
    Default();
}

// The edit's own menu would cut and paste around the mask.
void CDateTimeEdit::OnContextMenu(CWnd*, CPoint) {}

void CDateTimeEdit::OnMenuCommand(UINT nID) {
    CString text = m_Menu.GetItemText(nID);
    if (text == "Bugün") SetDateTime(CDllVelkor::GetCurrentDateTime());
    else if (text == "Boşalt") Clear();
}
