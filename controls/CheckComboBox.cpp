#include "controls/CheckComboBox.h"
#include <cstdlib>

namespace {
// The list separator of the users' Turkish locale, with the one blank the
// edit part puts after it.
const char kListSeparator[] = "; ";

bool AllDigits(const CString& s) {
    if (s.IsEmpty()) return false;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

CCheckComboBox::CCheckComboBox() { m_bMultiCheck = 1; }

CCheckComboBox::~CCheckComboBox() {}

// ---- checks ----------------------------------------------------------------------

void CCheckComboBox::SetCheck(int nIndex, BOOL bCheck) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    for (INT_PTR i = 0; i < m_Checked.GetSize(); ++i) {
        if ((int)m_Checked[i] != nIndex) continue;
        if (!bCheck) {
            m_Checked.RemoveAt(i);
            TextChanged();
        }
        return;
    }
    if (!bCheck) return;
    m_Checked.Add((DWORD)nIndex);
    TextChanged();
}

void CCheckComboBox::SetCheckAll(BOOL bCheck) {
    for (int i = 0; i < GetCount(); ++i) SetCheck(i, bCheck);
}

BOOL CCheckComboBox::IsChecked(int nIndex) const {
    for (INT_PTR i = 0; i < m_Checked.GetSize(); ++i)
        if ((int)m_Checked[i] == nIndex) return TRUE;
    return FALSE;
}

BOOL CCheckComboBox::HasChecked() const { return m_Checked.GetSize() > 0; }

void CCheckComboBox::UncheckAll() {
    m_Checked.RemoveAll();
    TextChanged();
}

void CCheckComboBox::TextChanged() {
    m_bTextUpdated = 0;
    if (m_hWnd) Invalidate();
}

void CCheckComboBox::ClearAll() {
    UncheckAll();
    CFComboBox::ClearAll();
}

void CCheckComboBox::ResetContent() { ClearAll(); }

void CCheckComboBox::SetCheckById(int id) {
    UncheckAll();
    for (int i = 0; i < GetCount(); ++i) {
        if ((int)GetItemData(i) == id) {
            SetCheck(i, TRUE);
            break;
        }
    }
    SelectById(id);
}

int CCheckComboBox::ItemOfCode(const CString& code) {
    for (INT_PTR i = 0; i < m_Codes.GetSize() && i < m_Texts.GetSize(); ++i) {
        if (m_Codes[i] != code) continue;
        for (int n = 0; n < GetCount(); ++n) {
            CString text;
            GetLBText(n, text);
            if (text == m_Texts[i]) return n;
        }
        return -1;
    }
    return -1;
}

void CCheckComboBox::SetCheckedList(CString list) {
    UncheckAll();
    if (list.IsEmpty()) return;
    bool coded = m_Codes.GetSize() > 0;
    for (int start = 0; start <= list.GetLength();) {
        int comma = list.Find(',', start);
        if (comma < 0) comma = list.GetLength();
        CString element = list.Mid(start, comma - start);
        start = comma + 1;
        if (coded) {
            SetCheck(ItemOfCode(element), TRUE);
            continue;
        }
        int id = atoi(element);
        for (int n = 0; n < GetCount(); ++n) {
            if ((int)GetItemData(n) == id) {
                SetCheck(n, TRUE);
                break;
            }
        }
    }
}

CString CCheckComboBox::GetCheckedList() {
    CString list;
    if (m_Codes.GetSize() == 0) {
        for (INT_PTR i = 0; i < m_Checked.GetSize(); ++i)
            list.AppendFormat(i ? ",%d" : "%d", (int)GetItemData((int)m_Checked[i]));
        return list;
    }
    bool quoted = false;
    for (INT_PTR i = 0; i < m_Checked.GetSize(); ++i)
        if (!AllDigits(GetSelectedCode((int)m_Checked[i]))) quoted = true;
    for (INT_PTR i = 0; i < m_Checked.GetSize(); ++i) {
        CString code = GetSelectedCode((int)m_Checked[i]);
        if (quoted) code.Replace("'", "''");  // a code stays one literal of the list
        list.AppendFormat(quoted ? (i ? ",'%s'" : "'%s'") : (i ? ",%s" : "%s"), (LPCTSTR)code);
    }
    return list;
}

CString CCheckComboBox::GetCheckedValues() {
    CString list;
    bool coded = m_Codes.GetSize() > 0;
    for (INT_PTR i = 0; i < m_Checked.GetSize(); ++i) {
        int n = (int)m_Checked[i];
        if (coded) list.AppendFormat(i ? ",%s" : "%s", (LPCTSTR)GetSelectedCode(n));
        else list.AppendFormat(i ? ",%d" : "%d", (int)GetItemData(n));
    }
    return list;
}

CString CCheckComboBox::GetCheckedText() {
    if (m_bTextUpdated) return m_strText;
    m_strText.Empty();
    for (int n = 0; n < GetCount(); ++n) {
        if (!IsChecked(n)) continue;
        CString text;
        GetLBText(n, text);
        if (!m_strText.IsEmpty()) m_strText += kListSeparator;
        m_strText += text;
    }
    m_bTextUpdated = 1;
    return m_strText;
}
