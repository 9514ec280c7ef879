#pragma once
// Stored procedures of the embedded engine: C++ functions registered by name,
// run for "EXEC name args" texts and for commands of type adCmdStoredProc.
#include "platform/base/AfxBase.h"
#include "SqlDialect.h"
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace mexor_sql {
struct ProcedureResult {
    // The rows the call returns (cp1254 names and values); no columns means
    // no result set.
    std::vector<CString> columnNames;
    // ADO data type numbers per column; when empty, each column takes its
    // type from its first non-NULL value.
    std::vector<int> columnTypes;
    std::vector<std::vector<COleVariant>> rows;
    // The RETURN value, for a return-value parameter; VT_EMPTY when none.
    COleVariant returnValue;
};

// What a procedure's body may do on the embedded database it runs in, so the
// bodies (in db/) never reach the engine's own interface.
class ProcedureDatabase {
public:
    explicit ProcedureDatabase(sqlite3* db) : m_db(db) {}
    // Runs one statement of the engine's own dialect with ?1, ?2 ... bound to
    // params in order (texts cp1254; integers, doubles, NULL); rows receives
    // its rows (texts cp1254, integers as int where they fit). On failure
    // FALSE with the engine's text in error.
    bool Query(const char* sql, const std::vector<COleVariant>& params,
               std::vector<std::vector<COleVariant>>& rows, std::string& error);

private:
    sqlite3* m_db;
};

// args: the call's arguments in order (texts cp1254). A procedure may write
// the values of output parameters back into args. On failure it returns
// false and puts the text the caller sees in error.
typedef std::function<bool(ProcedureDatabase& db, std::vector<COleVariant>& args, ProcedureResult& result,
                           std::string& error)>
    Procedure;

typedef bool (*ProcedureFunction)(ProcedureDatabase& db, std::vector<COleVariant>& args, ProcedureResult& result,
                                  std::string& error);

// Names compare without case, with or without "dbo." and brackets. The last
// registration of a name answers; each library that holds the database's
// procedures registers its own copy as it loads.
void RegisterProcedure(const std::string& name, Procedure procedure);
bool FindProcedure(const std::string& name, Procedure* procedure);
// Takes back the registrations of name that are function, as a library
// that registered its own code unloads; an earlier one answers again.
void UnregisterProcedure(const std::string& name, ProcedureFunction function);
// "dbo.[GetSiraNo]" -> "GETSIRANO".
std::string NormalizeProcedureName(const std::string& name);

// The value of an argument of a call text: numbers as int, bigint or float,
// texts as written, NULL; DEFAULT is empty.
COleVariant ArgumentValue(const CallArgument& argument);
}
