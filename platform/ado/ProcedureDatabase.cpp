// The statement runner the database's procedures and functions get: one
// SQLite statement, parameters bound in order, rows back as variants in
// cp1254; and the call of a registered function from a statement.
#include "Procedures.h"
#include "platform/base/CodePage.h"
#include <climits>
#include <map>
#include <sqlite3.h>
#include <string>

namespace mexor_sql {
// Statements by their text; finalized with the cache, which lives no longer
// than the statement whose rows call the function.
class ProcedureDatabase::StatementCache {
public:
    ~StatementCache() {
        for (auto& s : m_statements) sqlite3_finalize(s.second);
    }
    sqlite3_stmt* Find(const char* sql) {
        auto it = m_statements.find(sql);
        return it == m_statements.end() ? nullptr : it->second;
    }
    void Keep(const char* sql, sqlite3_stmt* st) { m_statements[sql] = st; }

private:
    std::map<std::string, sqlite3_stmt*> m_statements;
};

namespace {
bool Bind(sqlite3_stmt* st, int at, const COleVariant& value) {
    COleVariant v = value;
    switch (v.vt) {
    case VT_EMPTY: case VT_NULL: return sqlite3_bind_null(st, at) == SQLITE_OK;
    case VT_R4: case VT_R8: v.ChangeType(VT_R8); return sqlite3_bind_double(st, at, v.dblVal) == SQLITE_OK;
    case VT_BSTR: {
        std::string utf8 = cp1254::ToUtf8(v.strVal.str());
        return sqlite3_bind_text(st, at, utf8.c_str(), (int)utf8.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default:
        if (v.ChangeType(VT_I8) != S_OK) return false;
        return sqlite3_bind_int64(st, at, v.llVal) == SQLITE_OK;
    }
}

COleVariant Column(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return COleVariant::Null();
    case SQLITE_INTEGER: {
        sqlite3_int64 n = sqlite3_column_int64(st, i);
        if (n >= INT_MIN && n <= INT_MAX) return COleVariant((int)n);
        return COleVariant((LONGLONG)n, (VARTYPE)VT_I8);
    }
    case SQLITE_FLOAT: return COleVariant(sqlite3_column_double(st, i));
    default: return COleVariant(CString(cp1254::FromUtf8((const char*)sqlite3_column_text(st, i))));
    }
}

// A statement's argument as the function's body reads it.
COleVariant ArgumentOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return COleVariant::Null();
    case SQLITE_INTEGER: {
        sqlite3_int64 n = sqlite3_value_int64(v);
        if (n >= INT_MIN && n <= INT_MAX) return COleVariant((int)n);
        return COleVariant((LONGLONG)n, (VARTYPE)VT_I8);
    }
    case SQLITE_FLOAT: return COleVariant(sqlite3_value_double(v));
    default: {
        const char* text = (const char*)sqlite3_value_text(v);
        return COleVariant(CString(cp1254::FromUtf8(text ? text : "")));
    }
    }
}

// The body's result as the engine keeps a value of its type: an amount with
// no fraction as a whole number, as a money column stores it.
void ResultOf(sqlite3_context* ctx, const COleVariant& value) {
    COleVariant v = value;
    switch (v.vt) {
    case VT_EMPTY: case VT_NULL: sqlite3_result_null(ctx); return;
    case VT_CY:
        if (v.cyVal.int64 % 10000 == 0) sqlite3_result_int64(ctx, v.cyVal.int64 / 10000);
        else sqlite3_result_double(ctx, (double)v.cyVal.int64 / 10000.0);
        return;
    case VT_BSTR: {
        std::string utf8 = cp1254::ToUtf8(v.strVal.str());
        sqlite3_result_text(ctx, utf8.c_str(), (int)utf8.size(), SQLITE_TRANSIENT);
        return;
    }
    case VT_DATE: {
        std::string text = COleDateTime(v.date).Format("%Y-%m-%d %H:%M:%S").str();
        sqlite3_result_text(ctx, text.c_str(), (int)text.size(), SQLITE_TRANSIENT);
        return;
    }
    case VT_R4: case VT_R8: case VT_DECIMAL:
        if (v.ChangeType(VT_R8) == S_OK) { sqlite3_result_double(ctx, v.dblVal); return; }
        break;
    default:
        if (v.ChangeType(VT_I8) == S_OK) { sqlite3_result_int64(ctx, v.llVal); return; }
        break;
    }
    sqlite3_result_error(ctx, "A function's result has a type the engine cannot keep.", -1);
}

// A function found for a statement, with the statements its body runs.
struct KeptFunction {
    ScalarFunction function;
    ProcedureDatabase::StatementCache statements;
};

// mx_dbo_function('NAME', args...): the registered function of that name. The
// function found, and what its body prepares, is kept with the statement for
// its further rows (SQLite may drop it at any time: it is then found again).
void CallScalarFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1) return sqlite3_result_error(ctx, "mx_dbo_function needs the function's name.", -1);
    auto* kept = static_cast<KeptFunction*>(sqlite3_get_auxdata(ctx, 0));
    if (!kept) {
        ScalarFunction function;
        const char* name = (const char*)sqlite3_value_text(argv[0]);
        std::string bare = cp1254::FromUtf8(name ? name : "");
        if (!FindScalarFunction(bare, &function) || !function.body) {
            std::string error = cp1254::ToUtf8("Cannot find either column \"dbo\" or the user-defined function "
                                               "or aggregate \"dbo." + bare + "\", or the name is ambiguous.");
            return sqlite3_result_error(ctx, error.c_str(), (int)error.size());
        }
        sqlite3_set_auxdata(ctx, 0, new KeptFunction{function, {}}, [](void* p) { delete (KeptFunction*)p; });
        kept = static_cast<KeptFunction*>(sqlite3_get_auxdata(ctx, 0));
        if (!kept) {
            // not kept: this row's call runs on its own
            std::vector<COleVariant> args;
            for (int i = 1; i < argc; ++i) args.push_back(ArgumentOf(argv[i]));
            ProcedureDatabase db(sqlite3_context_db_handle(ctx));
            COleVariant result = COleVariant::Null();
            std::string error;
            if (!function.body(db, args, result, error)) {
                std::string utf8 = cp1254::ToUtf8(error);
                return sqlite3_result_error(ctx, utf8.c_str(), (int)utf8.size());
            }
            return ResultOf(ctx, result);
        }
    }
    const ScalarFunction& function = kept->function;
    std::vector<COleVariant> args;
    args.reserve((size_t)argc - 1);
    for (int i = 1; i < argc; ++i) args.push_back(ArgumentOf(argv[i]));
    ProcedureDatabase db(sqlite3_context_db_handle(ctx), &kept->statements);
    COleVariant result = COleVariant::Null();
    std::string error;
    if (!function.body(db, args, result, error)) {
        std::string utf8 = cp1254::ToUtf8(error);
        return sqlite3_result_error(ctx, utf8.c_str(), (int)utf8.size());
    }
    ResultOf(ctx, result);
}
}  // namespace

void RegisterScalarFunctionCall(sqlite3* db) {
    // not deterministic: a body reads tables, which change between statements
    sqlite3_create_function_v2(db, "mx_dbo_function", -1, SQLITE_UTF8, nullptr, CallScalarFunction, nullptr, nullptr,
                               nullptr);
}

bool ProcedureDatabase::Query(const char* sql, const std::vector<COleVariant>& params,
                              std::vector<std::vector<COleVariant>>& rows, std::string& error) {
    rows.clear();
    sqlite3_stmt* st = m_cache ? m_cache->Find(sql) : nullptr;
    if (!st) {
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            error = cp1254::FromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        if (m_cache) m_cache->Keep(sql, st);
    }
    // a kept statement is reset after every run; one of this call only is finalized
    auto done = [&] {
        if (m_cache) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        } else {
            sqlite3_finalize(st);
        }
    };
    for (size_t i = 0; i < params.size(); ++i) {
        if (Bind(st, (int)i + 1, params[i])) continue;
        error = "A procedure's parameter cannot be bound.";
        done();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<COleVariant> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(Column(st, i));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) error = cp1254::FromUtf8(sqlite3_errmsg(m_db));
    done();
    return rc == SQLITE_DONE;
}
}  // namespace mexor_sql
