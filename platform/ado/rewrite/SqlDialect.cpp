/*
 * Entry points of the rewrite for the rest of the program. RewriteForSqlite answers from one
 * process-wide cache keyed by the exact statement text; on a miss it translates with no lock held
 * and stores the outcome. The remaining functions read a lone procedure call, type result columns,
 * prepare a new connection and run ready SQLite text.
 */
#include "../SqlDialect.h"
#include "../Procedures.h"
#include "Catalogue.h"
#include "Functions.h"
#include "ResultTypes.h"
#include "Translator.h"
#include <sqlite3.h>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace mexor_sql {
namespace {
struct Rewritten {
    std::shared_ptr<const StatementList> statements;  // null when the text was refused
    std::string error;
};

// Statements repeat with the same text (list screens refresh, lookups), but
// texts carry their literals, so the cache is bounded and starts afresh when
// it is full.
class RewriteCache {
public:
    bool Find(const std::string& key, Rewritten& out) {
        std::shared_lock<std::shared_mutex> lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return false;
        out = it->second;
        return true;
    }
    void Store(const std::string& key, const Rewritten& value) {
        std::unique_lock<std::shared_mutex> lock(mutex_);
        // Emptying the map takes nothing from callers: lists already handed out live on through
        // their shared pointers.
        if (map_.size() >= kCapacity) map_.clear();
        // Two threads may miss on the same text and both translate it; emplace keeps the entry
        // that came first.
        map_.emplace(key, value);
    }

private:
    static const size_t kCapacity = 4096;
    std::shared_mutex mutex_;
    std::unordered_map<std::string, Rewritten> map_;
};

RewriteCache& Cache() {
    static RewriteCache cache;
    return cache;
}
}  // namespace

bool RewriteForSqlite(const std::string& sqlServerText, std::shared_ptr<const StatementList>& statements,
                      std::string& error) {
    Rewritten r;
    if (!Cache().Find(sqlServerText, r)) {
        auto list = std::make_shared<StatementList>();
        if (TranslateBatch(sqlServerText, *list, r.error)) r.statements = std::move(list);
        // Refusals are stored as well, so a text that cannot be translated is parsed once and its
        // error repeated from the cache.
        Cache().Store(sqlServerText, r);
    }
    statements = r.statements;
    error = r.statements ? std::string() : r.error;
    return r.statements != nullptr;
}

bool ParseProcedureCall(const std::string& text, Statement& call, std::string& error) {
    return TranslateProcedureCall(text, call, error);
}

std::vector<std::string> ResultColumnTypes(sqlite3* db, const char* rewrittenStatement) {
    return ResultTypes(db, rewrittenStatement);
}

void RegisterSqliteExtensions(sqlite3* db) {
    RegisterFunctions(db);
    RegisterScalarFunctionCall(db);
    CreateCatalogueViews(db);
    ResetConnectionOptions(db);  // a closed connection's handle may come back
}

bool ExecOnSqlite(sqlite3* db, const std::string& utf8Sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, utf8Sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    // message stays null when SQLite gave no text; sqlite3_free accepts null.
    sqlite3_free(message);
    return false;
}
}
