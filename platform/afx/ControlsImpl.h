#pragma once
// Inside the window layer only: what the control families share, and the
// widget maker of each family, which the control factory calls.
#include "platform/afx/WndImpl.h"
#include <QString>
#include <cstring>

class QLineEdit;

namespace mexor_afx {
// Item data and the last check state seen, kept on list and tree items.
inline constexpr int kDataRole = Qt::UserRole;
inline constexpr int kCheckRole = Qt::UserRole + 1;

template <class T>
T* W(const CWnd* w) {
    return qobject_cast<T*>(w->GetWidget());
}
// Copies s with its terminator to buf (when given); returns its length.
inline int CopyOut(const CString& s, LPTSTR buf) {
    if (buf) memcpy(buf, s.GetString(), (size_t)s.GetLength() + 1);
    return s.GetLength();
}

// A static's text as shown: "&x" underlines x, "&&" is "&" (not with SS_NOPREFIX).
QString StaticText(const char* text, DWORD style);
// Windows line ends to Qt's.
QString FromCrLf(const char* text);
// Folds typed text to upper or lower case, the Turkish way (i and I).
void CaseFold(QLineEdit* e, bool upper);

// The widget makers, one per family.
QWidget* MakeEdit(DWORD style, const char* text, QWidget* parent);
QWidget* MakeButton(DWORD style, const char* text, QWidget* parent);
QWidget* MakeStatic(DWORD style, const char* text, QWidget* parent);
QWidget* MakeCombo(DWORD style, QWidget* parent);
QWidget* MakeListBox(DWORD style, QWidget* parent);
QWidget* MakeListView(DWORD style, QWidget* parent);
QWidget* MakeTree(DWORD style, QWidget* parent);
QWidget* MakeTab(DWORD style, QWidget* parent);
QWidget* MakeDateTime(DWORD style, QWidget* parent);
QWidget* MakeProgress(DWORD style, QWidget* parent);
QWidget* MakeSpin(DWORD style, QWidget* parent);
QWidget* MakeScrollBar(DWORD style, QWidget* parent);

// Automatic radio buttons of a dialog, exclusive within each WS_GROUP group.
void GroupRadios(QWidget* dialog);
}  // namespace mexor_afx
