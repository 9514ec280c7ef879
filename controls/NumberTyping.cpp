#include "controls/NumberTyping.h"
#include "platform/system/Keyboard.h"

namespace mexor_numedit {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SetCaret(CEdit& edit, int pos) { edit.SetSel(pos, pos, FALSE); }

// Shows the zero text with the caret after its first character.
void ShowZero(CEdit& edit, const CString& zeroText) {
    edit.SetWindowText(zeroText);
    SetCaret(edit, 1);
}

bool WholeTextSelected(const CEdit& edit, int length) {
    int start = 0, end = 0;
    edit.GetSel(start, end);
    return start == 0 && end == length;
}

// The digits of an integer part without its sign and dots.
CString DigitsOf(const CString& integerPart) {
    CString digits;
    for (int i = 0; i < integerPart.GetLength(); ++i)
        if (IsDigit(integerPart[i])) digits += integerPart[i];
    return digits;
}

// Writes a new integer part in front of the "," and puts the caret before it.
void ReplaceIntegerPart(CEdit& edit, const CString& text, int comma, const CString& integerPart) {
    edit.SetWindowText(integerPart + text.Mid(comma));
    SetCaret(edit, integerPart.GetLength());
}
}  // namespace

CString GroupIntegerPart(const CString& integerPart) {
    CString plain = integerPart;
    plain.Remove('.');
    int digits = 0;
    for (int i = 0; i < plain.GetLength(); ++i)
        if (IsDigit(plain[i])) ++digits;
    CString out;
    int seen = 0;
    for (int i = 0; i < plain.GetLength(); ++i) {
        out += plain[i];
        if (!IsDigit(plain[i])) continue;
        int still = digits - ++seen;
        if (still > 0 && still % 3 == 0) out += '.';
    }
    return out;
}

bool TakesInput(const CEdit& edit) { return edit.IsWindowEnabled() && !(edit.GetStyle() & ES_READONLY); }

void TypeChar(CEdit& edit, UINT ch, int n, const CString& zeroText) {
    if (!TakesInput(edit)) return;
    CString text;
    edit.GetWindowText(text);
    int start = 0, caret = 0;
    edit.GetSel(start, caret);
    // A text that lost the shape (pasted or set by code) starts again from
    // the zero text, so every position below lies inside it.
    int len = text.GetLength();
    bool shaped = len >= n + 1 && text[len - n - 1] == ',';
    if ((start == 0 && caret == len) || !shaped) {
        ShowZero(edit, zeroText);
        if (ch == VK_BACK) return;
        text = zeroText;
        caret = 1;
        len = text.GetLength();
    }
    const int comma = len - n - 1;
    const int after = len - caret;
    if (after > n) {
        caret = comma;
        SetCaret(edit, caret);
    }

    if (ch == VK_BACK) {
        if (after == n) {
            SetCaret(edit, comma);
        } else if (after < n) {
            text.SetAt(caret - 1, '0');
            edit.SetWindowText(text);
            SetCaret(edit, caret - 1);
        } else {
            CString integerPart = text.Left(comma);
            if (integerPart == "0") return;
            if (integerPart.GetLength() == 1) {
                integerPart = "0";
            } else {
                integerPart.Remove('.');
                integerPart = integerPart.Left(integerPart.GetLength() - 1);
                // a sign that a setter put in front does not outlive its last digit
                integerPart = DigitsOf(integerPart).IsEmpty() ? CString("0") : GroupIntegerPart(integerPart);
            }
            ReplaceIntegerPart(edit, text, comma, integerPart);
        }
        return;
    }
    if (ch == ',' || ch == '.') {
        if (after == n + 1) SetCaret(edit, comma + 1);
        return;
    }
    if (ch > 0xFF || !IsDigit((char)ch)) return;
    if (after <= n && n > 0) {
        // the last decimal when the caret stands at the end
        int at = caret < len ? caret : len - 1;
        text.SetAt(at, (char)ch);
        edit.SetWindowText(text);
        SetCaret(edit, at + 1);
        return;
    }
    CString integerPart = text.Left(comma);
    if (DigitsOf(integerPart) == "0") {
        // a zero (also one a setter gave a sign) is replaced, not followed
        integerPart = (integerPart[0] == '-' ? CString("-") : CString()) + (char)ch;
    } else {
        integerPart = GroupIntegerPart(integerPart + (char)ch);
    }
    ReplaceIntegerPart(edit, text, comma, integerPart);
}

bool KeyDown(CEdit& edit, UINT key, const CString& zeroText) {
    if (!TakesInput(edit)) return false;
    if (key != VK_DELETE) return true;
    CString text;
    edit.GetWindowText(text);
    if (WholeTextSelected(edit, text.GetLength())) ShowZero(edit, zeroText);
    return false;
}
}  // namespace mexor_numedit
