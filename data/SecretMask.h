#pragma once
// Secrets out of failure texts before they are recorded or shown: the values
// of connection-string passwords and of the password columns of statements.
#include "platform/base/String.h"

// Each value becomes "***", its quotes or braces kept:
// - "Password=" and "Pwd=" (any case, blanks around "=" allowed): a value in
//   braces ("}}" inside), in quotes (doubled inside), else up to ";" or the line's end;
// - the columns PASSWORD, SIFRE and TC_SIFRE (bare, bracketed or qualified) compared
//   or assigned with =, <>, != or LIKE, and at their place in the value lists of
//   INSERT ... (columns) VALUES (...), (...). A literal in apostrophes (doubled
//   inside, N prefix kept) or one token.
// Only the structure decides: the same text elsewhere in the statement stays.
void MaskSecrets(CString& text);
