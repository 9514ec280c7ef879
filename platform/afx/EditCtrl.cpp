// Edit controls: the single-line and multi-line widgets and CEdit.
#include "platform/afx/Controls.h"
#include "platform/afx/ControlsImpl.h"
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <cstring>

using mexor_afx::Q;
using mexor_afx::Rec;
using mexor_afx::WndRecord;
using mexor_afx::W;
using mexor_afx::FromCrLf;

namespace mexor_afx {
// Qt's text widgets break lines on a bare "\n", so each "\r\n" pair is collapsed: "a\r\nb" goes in
// as "a\nb". GetEditText puts the pairs back on the way out.
QString FromCrLf(const char* text) {
    QString s = Q(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// Works on textEdited, which Qt emits for the user's edits and not for setText. The setText below
// therefore does not call this again, and a text set from code keeps its case.
void CaseFold(QLineEdit* e, bool upper) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e, upper](const QString& t) {
        // Turkish rules keep the dotted and dotless letters apart: "i" becomes "İ" and "ı" becomes
        // "I", where the default rules would turn "i" into "I".
        QLocale tr(QLocale::Turkish, QLocale::Turkey);
        QString c = upper ? tr.toUpper(t) : tr.toLower(t);
        if (c == t) return;
        // setText moves the cursor to the end, so a letter typed in the middle would throw the
        // user there without this save and restore.
        int pos = e->cursorPosition();
        e->setText(c);
        e->setCursorPosition(pos);
    });
}

// The first text is set before textChanged is connected, so making an edit sends no EN_CHANGE. The
// parent owns the widget returned.
QWidget* MakeEdit(DWORD style, const char* text, QWidget* parent) {
    if (style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setTabChangesFocus(true);
        e->setPlainText(FromCrLf(text));
        e->setReadOnly(style & ES_READONLY);
        e->setLineWrapMode((style & ES_AUTOHSCROLL) && !(style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                                            : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // The edit is also the connection's context object, so the captured pointer is not used
        // after the widget is gone.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] { mexor_afx::NotifyCommand(e, EN_CHANGE); });
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setText(Q(text));
    e->setReadOnly(style & ES_READONLY);
    if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
    // The pattern refuses typed letters but accepts an empty text. The edit owns the validator.
    if (style & ES_NUMBER) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    if (style & ES_UPPERCASE) CaseFold(e, true);
    if (style & ES_LOWERCASE) CaseFold(e, false);
    // ES_RIGHT is tested first and wins if ES_CENTER is set too.
    e->setAlignment((style & ES_RIGHT) ? Qt::AlignRight | Qt::AlignVCenter
                    : (style & ES_CENTER) ? Qt::AlignHCenter | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { mexor_afx::NotifyCommand(e, EN_CHANGE); });
    return e;
}
bool IsEditWidget(const QWidget* w) { return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w); }
// The style matters only to widgets that are not edits. A changed text passes through textChanged,
// so EN_CHANGE is notified here as it is for typing.
void SetEditText(QWidget* w, const char* text, DWORD style) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(Q(text));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(FromCrLf(text));
    else SetTitleText(w, text, style);
}
// The text returned can be longer than the one the widget counts: "a\nb" has 3 characters inside
// and 4 here. Positions from GetSel on a multi-line edit should not be applied to it blindly.
CString GetEditText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return FromQ(e->text());
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
        QString s = p->toPlainText();
        s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return FromQ(s);
    }
    return GetTitleText(w);
}
}  // namespace mexor_afx

// --- CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}
// In a single-line edit a negative start drops the selection, and a negative or too large end
// means the end of the text. With 5 characters, (0, -1) selects all 5 and (2, 99) selects the last
// 3.
void CEdit::SetSel(int nStart, int nEnd, BOOL bNoScroll) {
    MEXOR_UI_CALL(SetSel(nStart, nEnd, bNoScroll));
    if (auto* e = W<QLineEdit>(this)) {
        int len = (int)e->text().size();
        if (nStart < 0) {
            e->deselect();
            return;
        }
        if (nEnd < 0 || nEnd > len) nEnd = len;
        // Qt takes a length, not an end. An end before the start gives a negative length, which
        // selects backwards from the start.
        e->setSelection(nStart, nEnd - nStart);
    } else if (auto* p = W<QPlainTextEdit>(this)) {
        mexor_afx::SetMultiLineSel(p, nStart, nEnd, bNoScroll);
    }
}
void CEdit::GetSel(int& s, int& e) const {
    MEXOR_UI_CALL(GetSel(s, e));
    s = e = 0;
    MEXOR_UI_CALL(GetSel(s, e));
    // With no edit widget behind the object both ends stay 0.
    if (auto* l = W<QLineEdit>(this)) {
        // Without a selection selectionStart gives -1, so the cursor position stands for both
        // ends. The end is exclusive: "bc" selected in "abcd" gives 1 and 3.
        if (l->hasSelectedText()) {
            s = l->selectionStart();
            e = s + (int)l->selectedText().size();
        } else {
            s = e = l->cursorPosition();
        }
    } else if (auto* p = W<QPlainTextEdit>(this)) {
        mexor_afx::GetMultiLineSel(p, s, e);
    }
}
DWORD CEdit::GetSel() const {
    MEXOR_UI_CALL(GetSel());
    int s, e;
    GetSel(s, e);
    // The start goes into the low word and the end into the high one, so 1 and 3 give 0x00030001.
    // Each keeps only 16 bits; longer texts need the form with two references.
    return (DWORD)MAKELONG(s, e);
}
void CEdit::ReplaceSel(LPCTSTR text, BOOL bCanUndo) {
    MEXOR_UI_CALL(ReplaceSel(text, bCanUndo));
    // insert replaces the selection, or adds at the cursor if there is none, and keeps to the
    // validator and the maximum length.
    if (auto* l = W<QLineEdit>(this)) l->insert(Q(text));
    else if (auto* p = W<QPlainTextEdit>(this)) {
        p->insertPlainText(FromCrLf(text));
        p->ensureCursorVisible();
    }
}
void CEdit::SetLimitText(UINT nMax) {
    MEXOR_UI_CALL(SetLimitText(nMax));
    // 0 asks for the largest limit, 32767, which is also QLineEdit's default. Capping before the
    // cast keeps a huge UINT from turning negative. Qt cuts a text already longer than the new
    // limit.
    if (auto* l = W<QLineEdit>(this)) l->setMaxLength(nMax ? (int)std::min<UINT>(nMax, 32767) : 32767);
}
UINT CEdit::GetLimitText() const {
    MEXOR_UI_CALL(GetLimitText());
    auto* l = W<QLineEdit>(this);
    return l ? (UINT)l->maxLength() : 32767;
}
BOOL CEdit::SetReadOnly(BOOL b) {
    MEXOR_UI_CALL(SetReadOnly(b));
    if (auto* l = W<QLineEdit>(this)) l->setReadOnly(b);
    else if (auto* p = W<QPlainTextEdit>(this)) p->setReadOnly(b);
    else return FALSE;
    // The window record's style is kept in step with the widget, so both tell the same state. A
    // window that is no edit has returned before this and keeps its style.
    if (WndRecord* r = Rec(m_hWnd)) r->style = b ? (r->style | ES_READONLY) : (r->style & ~ES_READONLY);
    return TRUE;
}
void CEdit::SetPasswordChar(char ch) {
    MEXOR_UI_CALL(SetPasswordChar(ch));
    // The character only switches masking on or off; the mask drawn is the one Qt's style chooses.
    if (auto* l = W<QLineEdit>(this)) l->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}
int CEdit::GetLineCount() const {
    MEXOR_UI_CALL(GetLineCount());
    // Counts the document's blocks, so a paragraph wrapped over three rows is one line, and an
    // empty text still has one.
    if (auto* p = W<QPlainTextEdit>(this)) return p->document()->blockCount();
    return 1;
}
int CEdit::LineIndex(int nLine) const {
    MEXOR_UI_CALL(LineIndex(nLine));
    if (auto* p = W<QPlainTextEdit>(this)) return mexor_afx::MultiLineIndex(p, nLine);
    return nLine <= 0 ? 0 : -1;
}
int CEdit::LineLength(int nIndex) const {
    MEXOR_UI_CALL(LineLength(nIndex));
    if (auto* p = W<QPlainTextEdit>(this)) return mexor_afx::MultiLineLength(p, nIndex);
    if (auto* l = W<QLineEdit>(this)) return (int)l->text().size();
    return 0;
}
int CEdit::LineFromChar(int nIndex) const {
    MEXOR_UI_CALL(LineFromChar(nIndex));
    if (auto* p = W<QPlainTextEdit>(this)) return mexor_afx::MultiLineFromChar(p, nIndex);
    return 0;
}
int CEdit::GetFirstVisibleLine() const {
    MEXOR_UI_CALL(GetFirstVisibleLine());
    if (auto* p = W<QPlainTextEdit>(this)) return mexor_afx::MultiLineFirstVisible(p);
    return 0;
}
void CEdit::LineScroll(int nLines, int nChars) {
    MEXOR_UI_CALL(LineScroll(nLines, nChars));
    if (auto* p = W<QPlainTextEdit>(this)) mexor_afx::MultiLineScroll(p, nLines, nChars);
}
void CEdit::Clear() {
    MEXOR_UI_CALL(Clear());
    if (auto* l = W<QLineEdit>(this)) l->del();
    else if (auto* p = W<QPlainTextEdit>(this)) p->textCursor().removeSelectedText();
}
void CEdit::Copy() {
    MEXOR_UI_CALL(Copy());
    if (auto* l = W<QLineEdit>(this)) l->copy();
    else if (auto* p = W<QPlainTextEdit>(this)) p->copy();
}
void CEdit::Cut() {
    MEXOR_UI_CALL(Cut());
    if (auto* l = W<QLineEdit>(this)) l->cut();
    else if (auto* p = W<QPlainTextEdit>(this)) p->cut();
}
void CEdit::Paste() {
    MEXOR_UI_CALL(Paste());
    if (auto* l = W<QLineEdit>(this)) l->paste();
    else if (auto* p = W<QPlainTextEdit>(this)) p->paste();
}
// TRUE tells that there was an edit to ask, not that anything was undone.
BOOL CEdit::Undo() {
    MEXOR_UI_CALL(Undo());
    if (auto* l = W<QLineEdit>(this)) { l->undo(); return TRUE; }
    if (auto* p = W<QPlainTextEdit>(this)) { p->undo(); return TRUE; }
    return FALSE;
}
BOOL CEdit::GetModify() const {
    MEXOR_UI_CALL(GetModify());
    // QLineEdit sets this flag on the user's edits and clears it on setText.
    if (auto* l = W<QLineEdit>(this)) return l->isModified();
    if (auto* p = W<QPlainTextEdit>(this)) return p->document()->isModified();
    return FALSE;
}
void CEdit::SetModify(BOOL b) {
    MEXOR_UI_CALL(SetModify(b));
    if (auto* l = W<QLineEdit>(this)) l->setModified(b);
    else if (auto* p = W<QPlainTextEdit>(this)) p->document()->setModified(b);
}
