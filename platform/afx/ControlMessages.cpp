// The messages the edit, list box and combo box answer (EM_, LB_, CB_), for
// code that sends them rather than calling the wrappers, and the line
// arithmetic of multi-line edits. A message is answered by the control's own
// wrapper behaviour, whatever object is attached to the window.
#include "WndImpl.h"
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include "platform/afx/ReportView.h"
#include "platform/afx/RichEditCtrl.h"
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

namespace mexor_afx {
namespace {
// Qt keeps one character per line break, the control's text two ("\r\n"): a
// position in block n is n characters further on in the text.
int TextPos(const QTextDocument* d, int qtPos) { return qtPos + d->findBlock(qtPos).blockNumber(); }

int QtPos(const QTextDocument* d, int textPos) {
    if (textPos <= 0) return 0;
    int lo = 0, hi = d->blockCount() - 1;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (d->findBlockByNumber(mid).position() + mid <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    QTextBlock b = d->findBlockByNumber(lo);
    // inside a line break: the end of its line
    return b.position() + std::min(textPos - (b.position() + lo), b.length() - 1);
}

QTextBlock BlockAt(const QPlainTextEdit* p, int index) {
    const QTextDocument* d = p->document();
    return index < 0 ? p->textCursor().block() : d->findBlock(QtPos(d, index));
}

// Wrapper behaviour on a window whatever object owns it: a stand-in object
// names the window for the length of one message.
template <class T>
struct Borrowed {
    explicit Borrowed(HWND h) { obj.m_hWnd = h; }
    ~Borrowed() { obj.m_hWnd = nullptr; }
    T obj;
};

int CopyLimited(const CString& s, LPTSTR buf, int max) {
    if (!buf || max <= 0) return 0;
    int n = std::min(s.GetLength(), max);
    memcpy(buf, s.GetString(), (size_t)n);
    return n;
}

LRESULT EditMessage(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Borrowed<CEdit> b(h);
    CEdit& e = b.obj;
    switch (m) {
    case EM_GETSEL: {
        int s = 0, t = 0;
        e.GetSel(s, t);
        if (wp) *(DWORD*)wp = (DWORD)s;
        if (lp) *(DWORD*)lp = (DWORD)t;
        return (s > 0xFFFF || t > 0xFFFF) ? -1 : MAKELONG(s, t);
    }
    case EM_SETSEL: e.SetSel((int)wp, (int)lp); return 0;
    case EM_REPLACESEL: e.ReplaceSel((LPCTSTR)lp, (BOOL)wp); return 0;
    case EM_GETLINECOUNT: return e.GetLineCount();
    case EM_LINEINDEX: return e.LineIndex((int)wp);
    case EM_LINELENGTH: return e.LineLength((int)wp);
    case EM_LINEFROMCHAR: return e.LineFromChar((int)wp);
    case EM_GETFIRSTVISIBLELINE: return e.GetFirstVisibleLine();
    case EM_LINESCROLL: e.LineScroll((int)lp, (int)wp); return TRUE;
    case EM_SCROLLCARET: {
        if (auto* p = qobject_cast<QPlainTextEdit*>(e.GetWidget())) p->ensureCursorVisible();
        return TRUE;
    }
    case EM_SETREADONLY: return e.SetReadOnly((BOOL)wp);
    case EM_LIMITTEXT: e.SetLimitText((UINT)wp); return 0;
    case EM_GETLIMITTEXT: return e.GetLimitText();
    case EM_GETMODIFY: return e.GetModify();
    case EM_SETMODIFY: e.SetModify((BOOL)wp); return 0;
    case EM_CANUNDO: {
        QWidget* w = e.GetWidget();
        if (auto* l = qobject_cast<QLineEdit*>(w)) return l->isUndoAvailable();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->document()->isUndoAvailable();
        return FALSE;
    }
    case EM_UNDO:
    case WM_UNDO: return e.Undo();
    case EM_SETPASSWORDCHAR: e.SetPasswordChar((char)wp); return 0;
    case EM_GETLINE: {
        // the buffer's first word holds its size; the line is copied without a NUL
        auto* buf = (LPTSTR)lp;
        if (!buf) return 0;
        WORD size = 0;
        memcpy(&size, buf, sizeof size);
        CString line;
        if (auto* p = qobject_cast<QPlainTextEdit*>(e.GetWidget())) {
            QTextBlock blk = p->document()->findBlockByNumber((int)wp);
            if (!blk.isValid()) return 0;
            line = FromQ(blk.text());
        } else {
            e.GetWindowText(line);
        }
        return CopyLimited(line, buf, size);
    }
    case WM_CUT: e.Cut(); return 0;
    case WM_COPY: e.Copy(); return 0;
    case WM_PASTE: e.Paste(); return 0;
    case WM_CLEAR: e.Clear(); return 0;
    default: return 0;
    }
}

LRESULT ListBoxMessage(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Borrowed<CListBox> b(h);
    CListBox& l = b.obj;
    switch (m) {
    case LB_ADDSTRING: return l.AddString((LPCTSTR)lp);
    case LB_INSERTSTRING: return l.InsertString((int)wp, (LPCTSTR)lp);
    case LB_DELETESTRING: return l.DeleteString((UINT)wp);
    case LB_RESETCONTENT: l.ResetContent(); return 0;
    case LB_SETSEL: return l.SetSel((int)lp, (BOOL)wp);
    case LB_SETCURSEL: return l.SetCurSel((int)wp);
    case LB_GETSEL: return l.GetSel((int)wp);
    case LB_GETCURSEL: return l.GetCurSel();
    case LB_GETTEXT: return l.GetText((int)wp, (LPTSTR)lp);
    case LB_GETTEXTLEN: return l.GetTextLen((int)wp);
    case LB_GETCOUNT: return l.GetCount();
    case LB_SELECTSTRING: return l.SelectString((int)wp, (LPCTSTR)lp);
    case LB_GETTOPINDEX: return l.GetTopIndex();
    case LB_SETTOPINDEX: return l.SetTopIndex((int)wp);
    case LB_FINDSTRING: return l.FindString((int)wp, (LPCTSTR)lp);
    case LB_FINDSTRINGEXACT: return l.FindStringExact((int)wp, (LPCTSTR)lp);
    case LB_GETSELCOUNT: return l.GetSelCount();
    case LB_GETSELITEMS: return l.GetSelItems((int)wp, (LPINT)lp);
    case LB_GETITEMDATA: return (LRESULT)l.GetItemData((int)wp);
    case LB_SETITEMDATA: return l.SetItemData((int)wp, (DWORD_PTR)lp);
    default: return 0;
    }
}

LRESULT ComboBoxMessage(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Borrowed<CComboBox> b(h);
    CComboBox& c = b.obj;
    switch (m) {
    case CB_LIMITTEXT: return c.LimitText((int)wp);
    case CB_SETEDITSEL: return c.SetEditSel((short)LOWORD(lp), (short)HIWORD(lp));
    case CB_ADDSTRING: return c.AddString((LPCTSTR)lp);
    case CB_DELETESTRING: return c.DeleteString((UINT)wp);
    case CB_GETCOUNT: return c.GetCount();
    case CB_GETCURSEL: return c.GetCurSel();
    case CB_GETLBTEXT: return c.GetLBText((int)wp, (LPTSTR)lp);
    case CB_GETLBTEXTLEN: return c.GetLBTextLen((int)wp);
    case CB_INSERTSTRING: return c.InsertString((int)wp, (LPCTSTR)lp);
    case CB_RESETCONTENT: c.ResetContent(); return 0;
    case CB_FINDSTRING: return c.FindString((int)wp, (LPCTSTR)lp);
    case CB_FINDSTRINGEXACT: return c.FindStringExact((int)wp, (LPCTSTR)lp);
    case CB_SELECTSTRING: return c.SelectString((int)wp, (LPCTSTR)lp);
    case CB_SETCURSEL: return c.SetCurSel((int)wp);
    case CB_SHOWDROPDOWN: c.ShowDropDown((BOOL)wp); return TRUE;
    case CB_GETITEMDATA: return (LRESULT)c.GetItemData((int)wp);
    case CB_SETITEMDATA: return c.SetItemData((int)wp, (DWORD_PTR)lp);
    case CB_GETDROPPEDSTATE: return c.GetDroppedState();
    case CB_SETITEMHEIGHT: return c.SetItemHeight((int)wp, (UINT)lp);
    case CB_GETITEMHEIGHT: return c.GetItemHeight((int)wp);
    default: return 0;
    }
}

bool IsEditMessage(UINT m) { return (m >= EM_GETSEL && m <= EM_GETLIMITTEXT) || (m >= WM_CUT && m <= WM_UNDO); }
}  // namespace

void SetMultiLineSel(QPlainTextEdit* p, int start, int end, BOOL noScroll) {
    QTextDocument* d = p->document();
    QTextCursor c = p->textCursor();
    if (start < 0) {
        c.clearSelection();
    } else {
        int len = MultiLineTextLength(p);
        if (end < 0 || end > len) end = len;
        c.setPosition(QtPos(d, std::min(start, len)));
        c.setPosition(QtPos(d, end), QTextCursor::KeepAnchor);
    }
    p->setTextCursor(c);
    if (!noScroll) p->ensureCursorVisible();
}

void GetMultiLineSel(const QPlainTextEdit* p, int& start, int& end) {
    const QTextDocument* d = p->document();
    QTextCursor c = p->textCursor();
    start = TextPos(d, c.selectionStart());
    end = TextPos(d, c.selectionEnd());
}

int MultiLineTextLength(const QPlainTextEdit* p) {
    const QTextDocument* d = p->document();
    return d->characterCount() - 1 + d->blockCount() - 1;
}

int MultiLineIndex(const QPlainTextEdit* p, int line) {
    const QTextDocument* d = p->document();
    if (line < 0) line = p->textCursor().blockNumber();
    if (line >= d->blockCount()) return -1;
    return d->findBlockByNumber(line).position() + line;
}

int MultiLineLength(const QPlainTextEdit* p, int index) {
    if (index > MultiLineTextLength(p)) return 0;
    QTextBlock b = BlockAt(p, index);
    return b.isValid() ? b.length() - 1 : 0;
}

int MultiLineFromChar(const QPlainTextEdit* p, int index) {
    QTextBlock b = BlockAt(p, index);
    return b.isValid() ? b.blockNumber() : 0;
}

int MultiLineFirstVisible(const QPlainTextEdit* p) { return p->cursorForPosition(QPoint(0, 0)).blockNumber(); }

void MultiLineScroll(QPlainTextEdit* p, int lines, int chars) {
    if (lines) p->verticalScrollBar()->setValue(p->verticalScrollBar()->value() + lines);
    if (chars)
        p->horizontalScrollBar()->setValue(p->horizontalScrollBar()->value() +
                                           chars * QFontMetrics(p->font()).averageCharWidth());
}

LRESULT ControlMessage(CWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* widget = w ? w->GetWidget() : nullptr;
    if (!widget) return 0;
    HWND h = w->m_hWnd;
    if (IsRichEditWidget(widget) && (IsEditMessage(message) || (message >= EM_CANPASTE && message <= EM_STREAMOUT)))
        return RichEditMessage(h, message, wParam, lParam);
    if (IsEditMessage(message) && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)))
        return EditMessage(h, message, wParam, lParam);
    if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT && IsComboListWidget(widget))
        return ComboListMessage(widget, message, wParam, lParam);
    if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT && qobject_cast<QListWidget*>(widget))
        return ListBoxMessage(h, message, wParam, lParam);
    if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT && qobject_cast<QComboBox*>(widget))
        return ComboBoxMessage(h, message, wParam, lParam);
    LRESULT r = 0;
    if (ReportMessage(widget, message, wParam, lParam, &r)) return r;
    return 0;
}
}  // namespace mexor_afx
