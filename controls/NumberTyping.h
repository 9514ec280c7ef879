#pragma once
// The typing model of the two number edits. Their text is always an integer
// part, "," and exactly n decimals. Digits typed into the integer part are
// added at its right end as on a calculator, digits typed into the decimals
// overwrite them, and no character reaches the edit control itself.
#include "platform/afx/Controls.h"

namespace mexor_numedit {
// Dots between groups of three digits of an integer part (dots it had are
// dropped first); a leading "-" stays in front of the first digit.
CString GroupIntegerPart(const CString& integerPart);

// Typing and keys are taken only while the edit is enabled and not read-only.
bool TakesInput(const CEdit& edit);

// A WM_CHAR of a number edit with n decimals and its zero text.
void TypeChar(CEdit& edit, UINT ch, int decimals, const CString& zeroText);

// A WM_KEYDOWN: true when the edit's default processing should run.
bool KeyDown(CEdit& edit, UINT key, const CString& zeroText);
}  // namespace mexor_numedit
