#pragma once
// SQL Server's dialect, as the system writes it, translated into SQLite.
#include "../SqlDialect.h"
#include <string>
#include <vector>

namespace mexor_sql {
// The collation every text column gets: Turkish, case-insensitive,
// accent-sensitive, trailing blanks ignored.
extern const char* const kTextCollation;

// Translates one statement text (a batch of one or more statements) into the
// statements that run it, in order: SQLite statements and procedure calls for
// the engine's procedure registry. False with a description naming the
// construct when it cannot be translated.
bool TranslateBatch(const std::string& text, StatementList& statements, std::string& error);

// The grammar of ParseProcedureCall (SqlDialect.h), on the tokenizer.
bool TranslateProcedureCall(const std::string& text, Statement& call, std::string& error);
}
