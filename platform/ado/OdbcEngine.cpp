// The ODBC engine (unixODBC): SQL Server through FreeTDS, or any data source
// the connection string names. Statement texts pass unchanged; texts cross
// the boundary as UTF-8.
#include "AdoInternal.h"
#include "platform/system/System.h"
// The driver manager's headers would repeat the Windows types of the base
// layer; its own ULONG, HWND and HINSTANCE are kept apart.
#define ULONG odbc_ULONG
#define HWND odbc_HWND
#define HINSTANCE odbc_HINSTANCE
#include <sql.h>
#include <sqlext.h>
#undef ULONG
#undef HWND
#undef HINSTANCE
#include <cmath>
#include <cstring>

namespace mexor_ado {
namespace {

CString FromUtf8(const std::string& s) { return CString(cp1254::FromUtf8(s)); }

// The diagnostics of a handle as one description; a connection-class state
// (08xxx) is a lost or refused connection.
[[noreturn]] void ThrowDiag(SQLSMALLINT type, SQLHANDLE h, bool connecting = false) {
    std::string text;
    bool connection = connecting;
    SQLCHAR state[6], msg[1024];
    SQLINTEGER native;
    SQLSMALLINT len;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, h, i, state, &native, msg, sizeof msg, &len) == SQL_SUCCESS; ++i) {
        if (!text.empty()) text += " ";
        text += (const char*)msg;
        if (strncmp((const char*)state, "08", 2) == 0) connection = true;
    }
    if (text.empty()) text = "The ODBC driver reported an error without a description.";
    if (connection) ThrowConnection(FromUtf8(text));
    ThrowProvider(FromUtf8(text));
}

void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h) {
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA) ThrowDiag(type, h);
}

struct Stmt {
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit Stmt(SQLHDBC dbc, long timeout) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) ThrowDiag(SQL_HANDLE_DBC, dbc);
        if (timeout > 0) SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)(intptr_t)timeout, 0);
    }
    ~Stmt() { if (h) SQLFreeHandle(SQL_HANDLE_STMT, h); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

std::string AttrText(SQLHSTMT st, SQLUSMALLINT col, SQLUSMALLINT field) {
    char buf[512] = {0};
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLColAttribute(st, col, field, buf, sizeof buf, &len, nullptr))) return std::string();
    return std::string(buf);
}

SQLLEN AttrNum(SQLHSTMT st, SQLUSMALLINT col, SQLUSMALLINT field) {
    SQLLEN n = 0;
    if (!SQL_SUCCEEDED(SQLColAttribute(st, col, field, nullptr, 0, nullptr, &n))) return 0;
    return n;
}

int AdoTypeOfSql(SQLSMALLINT t, bool isUnsigned) {
    switch (t) {
    case SQL_INTEGER: return isUnsigned ? adUnsignedInt : adInteger;
    case SQL_SMALLINT: return isUnsigned ? adUnsignedSmallInt : adSmallInt;
    case SQL_TINYINT: return adUnsignedTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT: case SQL_DOUBLE: return adDouble;
    case SQL_DECIMAL: case SQL_NUMERIC: return adNumeric;
    case SQL_BIT: return adBoolean;
    case SQL_TYPE_DATE: case SQL_DATE: return adDBDate;
    case SQL_TYPE_TIME: case SQL_TIME: return adDBTime;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return adDBTimeStamp;
    case SQL_CHAR: return adChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WCHAR: return adWChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    case SQL_GUID: return adGUID;
    default: return adVarChar;
    }
}

SQLSMALLINT SqlTypeOf(int adoType) {
    switch (adoType) {
    case adInteger: case adUnsignedInt: return SQL_INTEGER;
    case adSmallInt: case adUnsignedSmallInt: return SQL_SMALLINT;
    case adTinyInt: case adUnsignedTinyInt: return SQL_TINYINT;
    case adBigInt: case adUnsignedBigInt: return SQL_BIGINT;
    case adSingle: return SQL_REAL;
    case adDouble: return SQL_DOUBLE;
    case adCurrency: case adNumeric: case adDecimal: return SQL_DECIMAL;
    case adBoolean: return SQL_BIT;
    case adDate: case adDBDate: case adDBTime: case adDBTimeStamp: return SQL_TYPE_TIMESTAMP;
    case adBinary: case adVarBinary: return SQL_VARBINARY;
    case adLongVarBinary: return SQL_LONGVARBINARY;
    case adLongVarChar: case adLongVarWChar: return SQL_LONGVARCHAR;
    default: return SQL_VARCHAR;
    }
}

// Reads a long value in pieces until the driver has no more.
bool GetLong(SQLHSTMT st, SQLUSMALLINT col, SQLSMALLINT ctype, std::string& out) {
    out.clear();
    char buf[8192];
    for (;;) {
        SQLLEN ind = 0;
        SQLRETURN rc = SQLGetData(st, col, ctype, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) return true;
        if (!SQL_SUCCEEDED(rc)) ThrowDiag(SQL_HANDLE_STMT, st);
        if (ind == SQL_NULL_DATA) return false;
        size_t room = ctype == SQL_C_CHAR ? sizeof buf - 1 : sizeof buf;
        size_t got = (ind == SQL_NO_TOTAL || ind > (SQLLEN)room) ? room : (size_t)ind;
        out.append(buf, got);
        if (rc == SQL_SUCCESS) return true;
    }
}

struct Binder {
    std::vector<std::vector<char>> buffers;
    std::vector<SQLLEN> inds;
    explicit Binder(size_t n) : inds(n, 0) { buffers.reserve(n); }

    void Bind(SQLHSTMT st, SQLUSMALLINT i, const COleVariant& v, int adoType) {
        SQLLEN& ind = inds[i - 1];
        auto store = [&](const void* p, size_t n) -> SQLPOINTER {
            buffers.emplace_back((const char*)p, (const char*)p + n);
            buffers.back().push_back(0);
            return buffers.back().data();
        };
        SQLRETURN rc;
        switch (v.vt) {
        case VT_EMPTY: case VT_NULL:
            ind = SQL_NULL_DATA;
            rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_CHAR, SqlTypeOf(adoType), 1, 0, nullptr, 0, &ind);
            break;
        case VT_R4: case VT_R8: {
            double d = v.vt == VT_R4 ? v.fltVal : v.dblVal;
            rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, store(&d, sizeof d), 0, &ind);
            break;
        }
        case VT_CY: case VT_DECIMAL: {
            DECIMAL d = v.decVal;
            if (v.vt == VT_CY) { d = DecimalFromInt64(v.cyVal.int64); d.scale = 4; }
            std::string s = DecimalToText(d).str();
            ind = (SQLLEN)s.size();
            rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 38, d.scale, store(s.data(), s.size()),
                                  0, &ind);
            break;
        }
        case VT_BOOL: {
            unsigned char b = v.boolVal ? 1 : 0;
            rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, store(&b, 1), 0, &ind);
            break;
        }
        case VT_DATE: {
            SQL_TIMESTAMP_STRUCT ts{};
            struct tm t;
            if (!COleDateTime(v.date).GetParts(t)) ThrowAdo(DISP_E_TYPEMISMATCH, "Type mismatch.");
            ts.year = (SQLSMALLINT)(t.tm_year + 1900);
            ts.month = (SQLUSMALLINT)(t.tm_mon + 1);
            ts.day = (SQLUSMALLINT)t.tm_mday;
            ts.hour = (SQLUSMALLINT)t.tm_hour;
            ts.minute = (SQLUSMALLINT)t.tm_min;
            ts.second = (SQLUSMALLINT)t.tm_sec;
            rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                                  store(&ts, sizeof ts), 0, &ind);
            break;
        }
        case VT_BSTR: {
            std::string s = cp1254::ToUtf8(v.strVal.str());
            ind = (SQLLEN)s.size();
            rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_CHAR, s.size() > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR,
                                  s.empty() ? 1 : s.size(), 0, store(s.data(), s.size()), 0, &ind);
            break;
        }
        default:
            if (v.IsBytes()) {
                ind = (SQLLEN)v.arrayVal.size();
                rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_BINARY,
                                      v.arrayVal.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY,
                                      v.arrayVal.empty() ? 1 : v.arrayVal.size(), 0,
                                      store(v.arrayVal.data(), v.arrayVal.size()), 0, &ind);
            } else {
                COleVariant t(v);
                long long n = t.vt == VT_I8 ? t.llVal : 0;
                if (t.vt != VT_I8) {
                    if (FAILED(t.ChangeType(VT_R8))) ThrowAdo(DISP_E_TYPEMISMATCH, "Type mismatch.");
                    n = std::llround(t.dblVal);
                }
                rc = SQLBindParameter(st, i, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, store(&n, sizeof n), 0, &ind);
            }
        }
        Check(rc, SQL_HANDLE_STMT, st);
    }
};

class OdbcSession : public Session {
public:
    OdbcSession(SQLHENV env, SQLHDBC dbc, long timeout) : m_env(env), m_dbc(dbc), m_timeout(timeout) {}
    ~OdbcSession() override { Release(); }

    // The server reads its own dialect, batches, comments and EXEC included:
    // the text goes as written. Only stored-procedure commands are read here
    // (ParseExecCall), for the name and arguments of the ODBC call.
    ExecResult ExecuteText(const CString& text) override {
        CountStatement();
        Stmt st(m_dbc, m_timeout);
        std::string utf8 = cp1254::ToUtf8(text.str());
        SQLRETURN rc = SQLExecDirect(st.h, (SQLCHAR*)utf8.c_str(), SQL_NTS);
        if (rc != SQL_NO_DATA) Check(rc, SQL_HANDLE_STMT, st.h);
        return Collect(st.h);
    }

    ExecResult ExecuteProcedure(const CString& name, std::vector<ProcArg>& args, COleVariant& returnValue) override {
        CountStatement();
        Stmt st(m_dbc, m_timeout);
        CString call = "{? = call " + QuoteName(name) + "(";
        for (size_t i = 0; i < args.size(); ++i) call += i ? ", ?" : "?";
        call += ")}";
        SQLINTEGER ret = 0;
        SQLLEN retInd = 0;
        Check(SQLBindParameter(st.h, 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &ret, 0, &retInd),
              SQL_HANDLE_STMT, st.h);
        Binder in(args.size());
        // Output parameters come back through buffers of these shapes.
        std::vector<std::vector<char>> outBuf(args.size());
        std::vector<SQLLEN> outInd(args.size(), 0);
        for (size_t i = 0; i < args.size(); ++i) {
            SQLUSMALLINT n = (SQLUSMALLINT)(i + 2);
            ProcArg& a = args[i];
            if (a.direction == adParamOutput || a.direction == adParamInputOutput) {
                SQLSMALLINT io = a.direction == adParamOutput ? SQL_PARAM_OUTPUT : SQL_PARAM_INPUT_OUTPUT;
                VARTYPE vt = VarTypeOf(a.type);
                std::vector<char>& b = outBuf[i];
                SQLSMALLINT ctype;
                if (vt == VT_R8 || vt == VT_R4 || vt == VT_CY || vt == VT_DECIMAL) {
                    ctype = SQL_C_DOUBLE;
                    COleVariant d(a.value);
                    double x = SUCCEEDED(d.ChangeType(VT_R8)) ? d.dblVal : 0;
                    b.assign((char*)&x, (char*)&x + sizeof x);
                } else if (vt == VT_BSTR || vt == VT_DATE) {
                    ctype = SQL_C_CHAR;
                    std::string s = a.value.vt == VT_BSTR ? cp1254::ToUtf8(a.value.strVal.str()) : std::string();
                    b.assign(std::max<size_t>((size_t)std::max(a.size, 1L) * 4 + 1, s.size() + 1), 0);
                    memcpy(b.data(), s.data(), s.size());
                } else {
                    ctype = SQL_C_SBIGINT;
                    COleVariant d(a.value);
                    long long x = SUCCEEDED(d.ChangeType(VT_R8)) ? std::llround(d.dblVal) : 0;
                    b.assign((char*)&x, (char*)&x + sizeof x);
                }
                outInd[i] = (a.value.vt == VT_NULL || a.value.vt == VT_EMPTY) && io == SQL_PARAM_INPUT_OUTPUT
                                ? SQL_NULL_DATA
                                : (ctype == SQL_C_CHAR ? (SQLLEN)strlen(b.data()) : 0);
                Check(SQLBindParameter(st.h, n, io, ctype, SqlTypeOf(a.type), a.size > 0 ? a.size : 1, 0, b.data(),
                                       (SQLLEN)b.size(), &outInd[i]),
                      SQL_HANDLE_STMT, st.h);
            } else {
                in.Bind(st.h, n, a.value, a.type);
            }
        }
        std::string utf8 = cp1254::ToUtf8(call.str());
        SQLRETURN rc = SQLExecDirect(st.h, (SQLCHAR*)utf8.c_str(), SQL_NTS);
        if (rc != SQL_NO_DATA) Check(rc, SQL_HANDLE_STMT, st.h);
        ExecResult r = Collect(st.h);
        returnValue = retInd == SQL_NULL_DATA ? COleVariant::Null() : COleVariant((int)ret);
        for (size_t i = 0; i < args.size(); ++i) {
            ProcArg& a = args[i];
            if (a.direction != adParamOutput && a.direction != adParamInputOutput) continue;
            if (outInd[i] == SQL_NULL_DATA) { a.value = COleVariant::Null(); continue; }
            VARTYPE vt = VarTypeOf(a.type);
            COleVariant v;
            if (vt == VT_R8 || vt == VT_R4 || vt == VT_CY || vt == VT_DECIMAL) v = COleVariant(*(double*)outBuf[i].data());
            else if (vt == VT_BSTR || vt == VT_DATE) v = COleVariant(FromUtf8(outBuf[i].data()));
            else v = COleVariant((LONGLONG) * (long long*)outBuf[i].data(), (VARTYPE)VT_I8);
            COleVariant t;
            a.value = CoerceToType(v, a.type, 0, t) ? t : v;
        }
        return r;
    }

    long ExecuteInternal(const CString& sql, const std::vector<COleVariant>& params,
                         const std::vector<int>& types) override {
        Stmt st(m_dbc, m_timeout);
        Binder b(params.size());
        for (size_t i = 0; i < params.size(); ++i)
            b.Bind(st.h, (SQLUSMALLINT)(i + 1), params[i], i < types.size() ? types[i] : adVarChar);
        std::string utf8 = cp1254::ToUtf8(sql.str());
        SQLRETURN rc = SQLExecDirect(st.h, (SQLCHAR*)utf8.c_str(), SQL_NTS);
        if (rc == SQL_NO_DATA) return 0;
        Check(rc, SQL_HANDLE_STMT, st.h);
        SQLLEN n = 0;
        SQLRowCount(st.h, &n);
        return (long)n;
    }

    bool ReadInserted(const CString&, const std::vector<CString>&, std::vector<COleVariant>&) override {
        return false;  // no portable way to name the new row; the values stay as written
    }

    std::vector<CString> KeyColumns(const CString& table) override {
        std::vector<std::pair<int, CString>> keys;
        Stmt st(m_dbc, m_timeout);
        std::string t = cp1254::ToUtf8(table.str());
        if (SQL_SUCCEEDED(SQLPrimaryKeys(st.h, nullptr, 0, nullptr, 0, (SQLCHAR*)t.c_str(), SQL_NTS))) {
            while (SQL_SUCCEEDED(SQLFetch(st.h))) {
                char name[512] = {0};
                SQLLEN ind = 0;
                SQLSMALLINT seq = 0;
                SQLGetData(st.h, 4, SQL_C_CHAR, name, sizeof name, &ind);
                SQLGetData(st.h, 5, SQL_C_SSHORT, &seq, 0, &ind);
                keys.emplace_back(seq, FromUtf8(name));
            }
        }
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<CString> out;
        for (auto& k : keys) out.push_back(k.second);
        return out;
    }

    void Begin() override {
        Check(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0), SQL_HANDLE_DBC, m_dbc);
        m_inTrans = true;
    }
    void Commit() override { End(SQL_COMMIT); }
    void Rollback() override { End(SQL_ROLLBACK); }
    void SetTimeout(long seconds) override { m_timeout = seconds; }

    ResultSet Schema(int schema) override {
        Stmt st(m_dbc, m_timeout);
        SQLRETURN rc;
        if (schema == adSchemaTables)
            rc = SQLTables(st.h, nullptr, 0, nullptr, 0, nullptr, 0, (SQLCHAR*)"TABLE,VIEW", SQL_NTS);
        else if (schema == adSchemaColumns)
            rc = SQLColumns(st.h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        else
            ThrowAdo(ADO_E_FEATURENOTAVAILABLE, "Object or provider is not capable of performing requested operation.");
        Check(rc, SQL_HANDLE_STMT, st.h);
        ResultSet r = ReadResult(st.h);
        static const char* const names[] = {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME"};
        for (size_t i = 0; i < 3 && i < r.columns.size(); ++i) r.columns[i].name = names[i];
        if (schema == adSchemaTables && r.columns.size() > 3) r.columns[3].name = "TABLE_TYPE";
        return r;
    }

    void Release() override {
        if (!m_dbc) return;
        if (m_inTrans) SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_dbc = nullptr;
        m_env = nullptr;
    }

private:
    static CString QuoteName(const CString& name) {
        CString n = StripName(name);
        if (n.FindOneOf("[]\"';(){}") >= 0) ThrowProvider("Invalid procedure name.");
        return n;
    }

    void End(SQLSMALLINT how) {
        SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, how);
        m_inTrans = false;
        SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0);
        Check(rc, SQL_HANDLE_DBC, m_dbc);
    }

    // Every result of a batch in order; the last one with columns is kept.
    ExecResult Collect(SQLHSTMT st) {
        ExecResult out;
        for (;;) {
            SQLSMALLINT cols = 0;
            Check(SQLNumResultCols(st, &cols), SQL_HANDLE_STMT, st);
            if (cols > 0) {
                out.result = ReadResult(st);
                out.hasResult = true;
            } else {
                SQLLEN n = 0;
                if (SQL_SUCCEEDED(SQLRowCount(st, &n)) && n > 0) out.recordsAffected += (long)n;
            }
            SQLRETURN rc = SQLMoreResults(st);
            if (rc == SQL_NO_DATA) break;
            Check(rc, SQL_HANDLE_STMT, st);
        }
        return out;
    }

    ResultSet ReadResult(SQLHSTMT st) {
        ResultSet rs;
        SQLSMALLINT n = 0;
        Check(SQLNumResultCols(st, &n), SQL_HANDLE_STMT, st);
        for (SQLUSMALLINT i = 1; i <= (SQLUSMALLINT)n; ++i) {
            SQLCHAR name[512] = {0};
            SQLSMALLINT nameLen = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            Check(SQLDescribeCol(st, i, name, sizeof name, &nameLen, &sqlType, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, st);
            ColumnInfo c;
            c.name = FromUtf8((const char*)name);
            std::string typeName = AttrText(st, i, SQL_DESC_TYPE_NAME);
            if (typeName.empty() || !ColumnFromDeclaredType(CString(typeName), c)) {
                c.adoType = AdoTypeOfSql(sqlType, AttrNum(st, i, SQL_DESC_UNSIGNED) == SQL_TRUE);
                SetDefaultSizes(c);
            }
            if (!(c.attributes & adFldFixed) && !(c.attributes & adFldLong)) c.definedSize = size > 0 && size < 0x7fffffff ? (long)size : 1;
            if (c.adoType == adChar || c.adoType == adWChar || c.adoType == adBinary) {
                c.definedSize = size > 0 && size < 0x7fffffff ? (long)size : 1;
                c.attributes |= adFldFixed;
            }
            if (c.adoType == adNumeric || c.adoType == adDecimal) {
                c.precision = (BYTE)std::min<SQLULEN>(size ? size : 18, 38);
                c.scale = (BYTE)std::max<SQLSMALLINT>(digits, 0);
            }
            if (nullable != SQL_NO_NULLS) c.attributes |= adFldIsNullable | adFldMayBeNull;
            c.baseTable = FromUtf8(AttrText(st, i, SQL_DESC_BASE_TABLE_NAME));
            if (!c.baseTable.IsEmpty()) {
                c.baseColumn = FromUtf8(AttrText(st, i, SQL_DESC_BASE_COLUMN_NAME));
                if (c.baseColumn.IsEmpty()) c.baseColumn = c.name;
            }
            c.autoIncrement = AttrNum(st, i, SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
            rs.columns.push_back(c);
        }
        rs.cells.Reset(rs.columns.size());
        std::vector<COleVariant> row((size_t)n);
        for (;;) {
            SQLRETURN rc = SQLFetch(st);
            if (rc == SQL_NO_DATA) break;
            Check(rc, SQL_HANDLE_STMT, st);
            for (SQLUSMALLINT i = 1; i <= (SQLUSMALLINT)n; ++i) row[i - 1] = Value(st, i, rs.columns[i - 1]);
            rs.AddRow(row);
        }
        return rs;
    }

    COleVariant Value(SQLHSTMT st, SQLUSMALLINT i, const ColumnInfo& c) {
        VARTYPE vt = VarTypeOf(c.adoType);
        SQLLEN ind = 0;
        COleVariant v;
        switch (vt) {
        case VT_R4: case VT_R8: {
            double d = 0;
            Check(SQLGetData(st, i, SQL_C_DOUBLE, &d, 0, &ind), SQL_HANDLE_STMT, st);
            if (ind == SQL_NULL_DATA) return COleVariant::Null();
            v = COleVariant(d);
            break;
        }
        case VT_DATE: {
            SQL_TIMESTAMP_STRUCT ts{};
            Check(SQLGetData(st, i, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind), SQL_HANDLE_STMT, st);
            if (ind == SQL_NULL_DATA) return COleVariant::Null();
            COleDateTime d(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
            if (d.GetStatus() != COleDateTime::valid) ThrowProvider("The driver returned a date out of range.");
            d.m_dt += (d.m_dt >= 0 ? 1 : -1) * (ts.fraction / 1e9) / 86400.0;
            return COleVariant(d);
        }
        case VT_BSTR: {
            std::string s;
            if (!GetLong(st, i, SQL_C_CHAR, s)) return COleVariant::Null();
            return COleVariant(FromUtf8(s));
        }
        case VT_CY: case VT_DECIMAL: {
            std::string s;
            if (!GetLong(st, i, SQL_C_CHAR, s)) return COleVariant::Null();
            bool ok;
            DECIMAL d = DecimalFromText(s.c_str(), ok);
            if (!ok) v = COleVariant(strtod(s.c_str(), nullptr));
            else v = COleVariant(d);
            break;
        }
        default:
            if (vt == (VT_ARRAY | VT_UI1)) {
                std::string s;
                if (!GetLong(st, i, SQL_C_BINARY, s)) return COleVariant::Null();
                return COleVariant::Bytes(s.data(), s.size());
            } else {
                long long x = 0;
                Check(SQLGetData(st, i, SQL_C_SBIGINT, &x, 0, &ind), SQL_HANDLE_STMT, st);
                if (ind == SQL_NULL_DATA) return COleVariant::Null();
                v = COleVariant((LONGLONG)x, (VARTYPE)VT_I8);
                if (vt == VT_BOOL) return COleVariant(x != 0);
            }
        }
        COleVariant out;
        return CoerceToType(v, c.adoType, c.scale, out) ? out : v;
    }

    SQLHENV m_env;
    SQLHDBC m_dbc;
    long m_timeout;
    bool m_inTrans = false;
};
}  // namespace

std::unique_ptr<Session> OpenOdbcSession(const CString& odbcString, long timeoutSeconds) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        ThrowConnection("[ODBC] Connection failure: the driver manager could not be started.");
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        ThrowConnection("[ODBC] Connection failure: no connection handle.");
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, (SQLPOINTER)15, 0);
    std::string utf8 = cp1254::ToUtf8(odbcString.str());
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, (SQLCHAR*)utf8.c_str(), SQL_NTS, out, sizeof out, &outLen,
                                    SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        try {
            ThrowDiag(SQL_HANDLE_DBC, dbc, true);
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            SQLFreeHandle(SQL_HANDLE_ENV, env);
            throw;
        }
    }
    return std::make_unique<OdbcSession>(env, dbc, timeoutSeconds);
}
}  // namespace mexor_ado
