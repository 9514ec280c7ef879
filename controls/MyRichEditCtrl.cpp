// The system's rich edit control: the context menu, RTF through strings, the selection's formats.
#include "controls/MyRichEditCtrl.h"
#include "platform/afx/Menu.h"
#include "platform/system/Keyboard.h"
#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CMyRichEditCtrl, CRichEditCtrl)
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_RICHEDIT_COPY, OnCopy)
    ON_COMMAND(ID_RICHEDIT_PASTE, OnPaste)
    ON_COMMAND(ID_RICHEDIT_CUT, OnCut)
    ON_COMMAND(ID_RICHEDIT_BOLD, OnBold)
END_MESSAGE_MAP()

namespace {
// The stream reads the text from its front, as much as the control asks for.
struct RtfSource {
    const CString* text;
    int pos;
};
DWORD ReadFromString(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
    auto* src = (RtfSource*)cookie;
    LONG n = std::max<LONG>(0, std::min<LONG>(cb, src->text->GetLength() - src->pos));
    memcpy(buf, src->text->GetString() + src->pos, (size_t)n);
    src->pos += n;
    *pcb = n;
    return 0;
}
DWORD AppendToString(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
    *(CString*)cookie += CString((const char*)buf, (int)cb);
    *pcb = cb;
    return 0;
}
}  // namespace

CMyRichEditCtrl::CMyRichEditCtrl() {
    memset(&m_cf, 0, sizeof m_cf);
    m_cf.cbSize = sizeof(CHARFORMAT);
    memset(&m_pf, 0, sizeof m_pf);
    m_pf.cbSize = sizeof(PARAFORMAT);
}

DWORD CMyRichEditCtrl::ReadCharFormat() {
    m_cf.cbSize = sizeof(CHARFORMAT);
    return GetSelectionCharFormat(m_cf);
}

DWORD CMyRichEditCtrl::ReadParaFormat() {
    m_pf.cbSize = sizeof(PARAFORMAT);
    return GetParaFormat(m_pf);
}

void CMyRichEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == 'A' && GetKeyState(VK_CONTROL) < 0) SetSel(0, -1);
    CRichEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMyRichEditCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_RICHEDIT_COPY, "Kopyala");
    menu.AppendMenu(MF_STRING, ID_RICHEDIT_PASTE, "Yapıştır");
    menu.AppendMenu(MF_STRING, ID_RICHEDIT_CUT, "Kes");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_RICHEDIT_BOLD, "Koyulaştır");
    POINT at;
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    CRichEditCtrl::OnRButtonDown(nFlags, point);
}

void CMyRichEditCtrl::OnCopy() { Copy(); }
void CMyRichEditCtrl::OnPaste() {
    if (CanPaste()) Paste();
}
void CMyRichEditCtrl::OnCut() { Cut(); }
void CMyRichEditCtrl::OnBold() { ToggleBold(); }

void CMyRichEditCtrl::SetRtf(CString rtf) {
    RtfSource src{&rtf, 0};
    EDITSTREAM es;
    es.dwCookie = (DWORD_PTR)&src;
    es.pfnCallback = ReadFromString;
    StreamIn(SF_RTF, es);
}

CString CMyRichEditCtrl::GetRtf() {
    CString out;
    EDITSTREAM es;
    es.dwCookie = (DWORD_PTR)&out;
    es.pfnCallback = AppendToString;
    StreamOut(SF_RTF, es);
    return out;
}

void CMyRichEditCtrl::ToggleBold() {
    DWORD mask = ReadCharFormat();
    if (mask & CFM_BOLD) m_cf.dwEffects ^= CFE_BOLD;
    else m_cf.dwEffects |= CFE_BOLD;
    m_cf.dwMask = CFM_BOLD;
    SetSelectionCharFormat(m_cf);
}

int CMyRichEditCtrl::ToggleItalic() {
    m_cf.cbSize = sizeof(CHARFORMAT);
    m_cf.dwMask = CFM_ITALIC;
    m_cf.dwEffects = m_nItalic == 1 ? CFE_ITALIC : 0;
    SetSelectionCharFormat(m_cf);
    m_nItalic = m_nItalic ? 0 : 1;
    return m_nItalic;
}

int CMyRichEditCtrl::ToggleUnderline() {
    m_cf.cbSize = sizeof(CHARFORMAT);
    m_cf.dwMask = CFM_UNDERLINE;
    m_cf.dwEffects = m_nUnderline == 1 ? CFE_UNDERLINE : 0;
    SetSelectionCharFormat(m_cf);
    m_nUnderline = m_nUnderline ? 0 : 1;
    return m_nUnderline;
}

BOOL CMyRichEditCtrl::IsBold() {
    ReadCharFormat();
    return (m_cf.dwEffects & CFE_BOLD) != 0;
}
BOOL CMyRichEditCtrl::IsItalic() {
    ReadCharFormat();
    return (m_cf.dwEffects & CFE_ITALIC) != 0;
}
BOOL CMyRichEditCtrl::IsUnderline() {
    ReadCharFormat();
    return (m_cf.dwEffects & CFE_UNDERLINE) != 0;
}

void CMyRichEditCtrl::SetTextColor(COLORREF color) {
    m_cf.cbSize = sizeof(CHARFORMAT);
    m_cf.dwMask = CFM_COLOR;
    m_cf.dwEffects &= ~CFE_AUTOCOLOR;
    m_cf.crTextColor = color;
    SetSelectionCharFormat(m_cf);
}

void CMyRichEditCtrl::SetFontName(CString face) {
    m_cf.cbSize = sizeof(CHARFORMAT);
    m_cf.dwMask = CFM_FACE;
    memset(m_cf.szFaceName, 0, sizeof m_cf.szFaceName);
    strncpy(m_cf.szFaceName, face.GetString(), 31);
    SetSelectionCharFormat(m_cf);
}

void CMyRichEditCtrl::SetFontSize(int value) {
    m_cf.cbSize = sizeof(CHARFORMAT);
    m_cf.dwMask = CFM_SIZE;
    m_cf.yHeight = 2 * value;
    SetSelectionCharFormat(m_cf);
}

void CMyRichEditCtrl::ToggleBullet() {
    DWORD mask = ReadParaFormat();
    if ((mask & PFM_NUMBERING) && m_pf.wNumbering == PFN_BULLET) {
        m_pf.wNumbering = 0;
        m_pf.dxStartIndent = 0;
        m_pf.dxOffset = 0;
        m_pf.dwMask = PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET;
    } else {
        m_pf.wNumbering = PFN_BULLET;
        m_pf.dwMask = PFM_NUMBERING;
        if (m_pf.dxOffset == 0) {
            m_pf.dxOffset = 4;
            m_pf.dwMask |= PFM_OFFSET;
        }
    }
    SetParaFormat(m_pf);
}

void CMyRichEditCtrl::AlignLeft() {
    m_pf.cbSize = sizeof(PARAFORMAT);
    m_pf.dwMask = PFM_ALIGNMENT;
    m_pf.wAlignment = PFA_LEFT;
    SetParaFormat(m_pf);
}
void CMyRichEditCtrl::AlignCenter() {
    m_pf.cbSize = sizeof(PARAFORMAT);
    m_pf.dwMask = PFM_ALIGNMENT;
    m_pf.wAlignment = PFA_CENTER;
    SetParaFormat(m_pf);
}
void CMyRichEditCtrl::AlignRight() {
    m_pf.cbSize = sizeof(PARAFORMAT);
    m_pf.dwMask = PFM_ALIGNMENT;
    m_pf.wAlignment = PFA_RIGHT;
    SetParaFormat(m_pf);
}

BOOL CMyRichEditCtrl::IsBullet() {
    ReadParaFormat();
    return m_pf.wNumbering == PFN_BULLET;
}
BOOL CMyRichEditCtrl::IsLeft() {
    ReadParaFormat();
    return m_pf.wAlignment == PFA_LEFT;
}
BOOL CMyRichEditCtrl::IsCenter() {
    ReadParaFormat();
    return m_pf.wAlignment == PFA_CENTER;
}
BOOL CMyRichEditCtrl::IsRight() {
    ReadParaFormat();
    return m_pf.wAlignment == PFA_RIGHT;
}
