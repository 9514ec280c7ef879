#pragma once
// The server types of a query's result columns. SQLite types a computed
// column by its value, so the rewrite works out, for every select-list
// expression, how the server would type it (SQL Server's rules for literals,
// operators, functions and aggregates), leaving the declared types of the
// columns it names to be read from the schema when the statement runs.
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace mexor_sql {
// How one result value is typed: a known type, a column of the schema, or an
// operation on the types of its arguments.
struct TypeNode {
    enum Kind { Unknown, Known, Column, Operation } kind = Unknown;
    std::string name;       // Known: "MONEY", "DECIMAL(5,2)"; Operation: "add", "sum", ...
    std::string qualifier;  // Column: the table or alias written before it
    std::string column;     // Column: its name
    std::vector<std::string> tables;  // Column: the stored tables it may come from
    bool resolved = false;            // Column: tables were filled in
    std::vector<std::shared_ptr<const TypeNode>> args;
};
using TypeRef = std::shared_ptr<const TypeNode>;

TypeRef KnownType(const std::string& type);
TypeRef UnknownType();
TypeRef ColumnType(const std::string& qualifier, const std::string& column);
TypeRef OperationType(const std::string& op, std::vector<TypeRef> args);

// The note a rewritten query starts with, naming its columns' types; empty
// when no column needs one.
std::string ResultTypesNote(const std::vector<TypeRef>& columns);

// One type as the note writes it, and the declared-type text it comes to on
// db ("MONEY", "DECIMAL(5,2)"); empty when it cannot tell.
std::string TypeNoteText(const TypeRef& type);
std::string EvaluateTypeNote(sqlite3* db, const std::string& note);

// The declared-type text ("MONEY", "DECIMAL(38,2)", "DATETIME") the server
// would give each result column of a rewritten statement, read from its note
// and the schema of db; "VARCHAR" for a text whose length its values tell;
// an empty text where it cannot tell.
std::vector<std::string> ResultTypes(sqlite3* db, const char* rewrittenStatement);
}
