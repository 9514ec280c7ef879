#pragma once
// SQL Server's dialect, as the system writes it, translated into SQLite.
#include <string>
#include <vector>

namespace mexor_sql {
// The collation every text column gets: Turkish, case-insensitive,
// accent-sensitive, trailing blanks ignored.
extern const char* const kTextCollation;

// Translates one statement text (a batch of one or more statements) into the
// SQLite statements that run it, in order. A procedure call ("EXEC name
// args") comes back as it is written, for the engine's procedure registry.
// False with a description naming the construct when it cannot be translated.
bool TranslateBatch(const std::string& text, std::vector<std::string>& statements, std::string& error);
}
