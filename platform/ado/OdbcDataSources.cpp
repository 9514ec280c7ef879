#include "platform/ado/OdbcDataSources.h"
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

namespace mexor_odbc {
std::string ReadDsnValue(const char* dataSource, const char* valueName) {
    char value[257] = {0};
    SQLGetPrivateProfileString(dataSource, valueName, "", value, 256, "odbc.ini");
    return value;
}

bool ListDataSources(std::vector<std::string>& out) {
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLCHAR dsn[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR desc[512];
    SQLSMALLINT dsnLen = 0, descLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // a bounded walk: a driver manager that keeps failing must not loop forever
    for (int guard = 0; guard < 100000; ++guard) {
        SQLRETURN rc = SQLDataSources(env, direction, dsn, sizeof dsn, &dsnLen, desc, sizeof desc, &descLen);
        direction = SQL_FETCH_NEXT;
        if (rc == SQL_NO_DATA) break;
        if (SQL_SUCCEEDED(rc)) out.emplace_back(reinterpret_cast<const char*>(dsn));
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return true;
}
}  // namespace mexor_odbc
