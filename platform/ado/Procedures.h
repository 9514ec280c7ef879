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
    // The statements a function runs for every row of the statement calling
    // it, kept prepared while that statement runs.
    class StatementCache;
    explicit ProcedureDatabase(sqlite3* db, StatementCache* cache = nullptr) : m_db(db), m_cache(cache) {}
    // Runs one statement of the engine's own dialect with ?1, ?2 ... bound to
    // params in order (texts cp1254; integers, doubles, NULL); rows receives
    // its rows (texts cp1254, integers as int where they fit). On failure
    // FALSE with the engine's text in error.
    bool Query(const char* sql, const std::vector<COleVariant>& params,
               std::vector<std::vector<COleVariant>>& rows, std::string& error);

private:
    sqlite3* m_db;
    StatementCache* m_cache;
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

// Scalar functions of the embedded engine: C++ bodies of what the server
// holds as user functions (dbo.NAME in a statement), registered by name with
// the server type of their result, which the statement's result columns and
// arithmetic take. They run on every connection, on the connection of the
// statement that calls them.
// args: the call's arguments in order (texts cp1254, NULL as VT_NULL). The
// body sets result (VT_NULL for NULL; VT_CY for money); on failure it returns
// false with the text the caller sees in error.
typedef bool (*ScalarFunctionBody)(ProcedureDatabase& db, const std::vector<COleVariant>& args, COleVariant& result,
                                   std::string& error);
struct ScalarFunction {
    std::string resultType;  // the server's type name: "MONEY", "INT", "VARCHAR(50)", ...
    ScalarFunctionBody body = nullptr;
};
// Names compare as procedures' do ("dbo.[A.B]" is "A.B"); the last
// registration of a name answers, and each copy takes back only its own.
void RegisterScalarFunction(const std::string& name, const std::string& resultType, ScalarFunctionBody body);
void UnregisterScalarFunction(const std::string& name, ScalarFunctionBody body);
// The function a statement names by its bare name, as written between the
// brackets or after "dbo." (without case); false when none is registered.
bool FindScalarFunction(const std::string& bareName, ScalarFunction* function);
// The engine's call of a registered function on a connection, which the
// dialect rewrite writes for dbo.NAME(...) as mx_dbo_function('NAME', ...).
void RegisterScalarFunctionCall(sqlite3* db);

// The value of an argument of a call text: numbers as int, bigint or float,
// texts as written, NULL; DEFAULT is empty.
COleVariant ArgumentValue(const CallArgument& argument);
}
