#include "ResultTypes.h"
#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

namespace mexor_sql {
namespace {
const char kNoteStart[] = "/*mx-types ";

// Names travel in the note with everything but letters, digits and '_'
// written as %XX, so that no name can end the comment or split the note.
std::string Encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (isalnum(c) || c == '_') out += (char)c;
        else { out += '%'; out += hex[c >> 4]; out += hex[c & 15]; }
    }
    return out;
}

std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += (char)strtol(s.substr(i + 1, 2).c_str(), nullptr, 16);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void Write(const TypeNode& n, std::string& out) {
    switch (n.kind) {
    case TypeNode::Unknown: out += "u"; return;
    case TypeNode::Known: out += "t:" + Encode(n.name); return;
    case TypeNode::Column: {
        std::string tables;
        for (size_t i = 0; i < n.tables.size(); ++i) tables += (i ? "," : "") + n.tables[i];
        out += "c:" + Encode(tables) + ":" + Encode(n.column);
        return;
    }
    case TypeNode::Operation:
        out += n.name + "(";
        for (size_t i = 0; i < n.args.size(); ++i) {
            if (i) out += ",";
            Write(*n.args[i], out);
        }
        out += ")";
        return;
    }
}

// ---- the server's types and its rules ---------------------------------------

// In the server's order of precedence: a value of a lower type beside one of
// a higher type is converted to the higher.
enum class K { Unknown, Null, Text, Bit, TinyInt, SmallInt, Int, BigInt, SmallMoney, Money, Decimal, Real, Float,
               Date, SmallDateTime, DateTime };

struct Type {
    K k = K::Unknown;
    int precision = 0, scale = 0;
    long length = 0;  // text; 0 when not known
};

bool IsInteger(K k) { return k == K::Bit || k == K::TinyInt || k == K::SmallInt || k == K::Int || k == K::BigInt; }
bool IsNumber(K k) { return IsInteger(k) || k == K::SmallMoney || k == K::Money || k == K::Decimal || k == K::Real || k == K::Float; }
bool IsDate(K k) { return k == K::Date || k == K::SmallDateTime || k == K::DateTime; }

Type Parse(const std::string& declared) {
    std::string d;
    for (char c : declared) d += (char)toupper((unsigned char)c);
    size_t open = d.find('(');
    std::string base = d.substr(0, open);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    size_t sp = base.find(' ');
    if (sp != std::string::npos && base.compare(0, 16, "DOUBLE PRECISION") != 0) base = base.substr(0, sp);
    long a = 0, b = 0;
    if (open != std::string::npos) {
        a = atol(d.c_str() + open + 1);
        size_t comma = d.find(',', open);
        if (comma != std::string::npos) b = atol(d.c_str() + comma + 1);
    }
    static const std::pair<const char*, K> kNames[] = {
        {"BIT", K::Bit}, {"TINYINT", K::TinyInt}, {"SMALLINT", K::SmallInt}, {"INT", K::Int}, {"INTEGER", K::Int},
        {"BIGINT", K::BigInt}, {"SMALLMONEY", K::SmallMoney}, {"MONEY", K::Money}, {"DECIMAL", K::Decimal},
        {"NUMERIC", K::Decimal}, {"REAL", K::Real}, {"FLOAT", K::Float}, {"DOUBLE", K::Float},
        {"DOUBLE PRECISION", K::Float}, {"DATE", K::Date}, {"SMALLDATETIME", K::SmallDateTime},
        {"DATETIME", K::DateTime}, {"DATETIME2", K::DateTime}, {"VARCHAR", K::Text}, {"NVARCHAR", K::Text},
        {"CHAR", K::Text}, {"NCHAR", K::Text}, {"SYSNAME", K::Text}, {"NULL", K::Null}};
    Type t;
    for (auto& n : kNames) if (base == n.first) t.k = n.second;
    if (t.k == K::Decimal) {
        t.precision = a > 0 && a <= 38 ? (int)a : 18;
        t.scale = b > 0 && b <= t.precision ? (int)b : 0;
    }
    if (t.k == K::Text) t.length = base == "SYSNAME" ? 128 : a > 0 ? a : open == std::string::npos ? 1 : 0;
    return t;
}

Type Decimal(int precision, int scale) {
    // Beyond 38 digits the server gives up scale, keeping at least 6.
    if (precision > 38) {
        int integral = precision - scale;
        scale = std::max(std::min(scale, 6), 38 - integral);
        precision = 38;
    }
    Type t;
    t.k = K::Decimal;
    t.precision = std::max(precision, 1);
    t.scale = std::max(std::min(scale, t.precision), 0);
    return t;
}

// A number as the decimal the server uses for it in decimal arithmetic.
Type AsDecimal(const Type& t) {
    switch (t.k) {
    case K::Bit: case K::TinyInt: return Decimal(3, 0);
    case K::SmallInt: return Decimal(5, 0);
    case K::Int: return Decimal(10, 0);
    case K::BigInt: return Decimal(19, 0);
    case K::SmallMoney: return Decimal(10, 4);
    case K::Money: return Decimal(19, 4);
    default: return t;
    }
}

Type Higher(const Type& a, const Type& b) {
    if (a.k == K::Null) return b;
    if (b.k == K::Null) return a;
    if (a.k == K::Unknown || b.k == K::Unknown) return Type{};
    if (a.k == K::Text && b.k == K::Text) {
        Type t = a;
        t.length = a.length && b.length ? std::max(a.length, b.length) : 0;
        return t;
    }
    if (a.k == K::Decimal && b.k == K::Decimal) {
        int scale = std::max(a.scale, b.scale);
        return Decimal(std::max(a.precision - a.scale, b.precision - b.scale) + scale, scale);
    }
    return a.k >= b.k ? a : b;
}

Type Arithmetic(const std::string& op, Type a, Type b) {
    if (a.k == K::Unknown || b.k == K::Unknown) return Type{};
    if (a.k == K::Null && b.k == K::Null) { Type t; t.k = K::Int; return t; }
    if (a.k == K::Null) a = b;
    if (b.k == K::Null) b = a;
    if (op == "add" && a.k == K::Text && b.k == K::Text) {
        Type t = a;
        t.length = a.length && b.length ? std::min(a.length + b.length, 8000L) : 0;
        return t;
    }
    if (a.k == K::Text && b.k == K::Text) return Type{};
    if (IsDate(a.k) || IsDate(b.k)) {
        if (op != "add" && op != "sub") return Type{};
        Type t;
        t.k = K::DateTime;
        return t;
    }
    // A text beside a number is converted to the number's type.
    if (a.k == K::Text) a = b;
    if (b.k == K::Text) b = a;
    Type h = Higher(a, b);
    if (h.k == K::Bit || h.k == K::TinyInt || h.k == K::SmallInt) h.k = K::Int;
    if (h.k != K::Decimal) return h;
    Type x = AsDecimal(a), y = AsDecimal(b);
    int p1 = x.precision, s1 = x.scale, p2 = y.precision, s2 = y.scale;
    if (op == "add" || op == "sub") {
        int s = std::max(s1, s2);
        return Decimal(std::max(p1 - s1, p2 - s2) + s + 1, s);
    }
    if (op == "mul") return Decimal(p1 + p2 + 1, s1 + s2);
    if (op == "div") {
        int s = std::max(6, s1 + p2 + 1);
        return Decimal(p1 - s1 + s2 + s, s);
    }
    return Decimal(std::min(p1 - s1, p2 - s2) + std::max(s1, s2), std::max(s1, s2));  // mod
}

Type Aggregate(const std::string& op, const Type& a) {
    Type t = a;
    switch (a.k) {
    case K::Null: case K::Bit: case K::TinyInt: case K::SmallInt: case K::Int: t.k = K::Int; return t;
    case K::BigInt: return t;
    case K::SmallMoney: case K::Money: t.k = K::Money; return t;
    case K::Decimal: return Decimal(38, op == "avg" ? std::max(a.scale, 6) : a.scale);
    case K::Real: case K::Float: t.k = K::Float; return t;
    default: return Type{};
    }
}

// ---- reading the note ---------------------------------------------------------

class NoteReader {
public:
    explicit NoteReader(const std::string& s) : s_(s) {}

    // A note nested deeper than the rewrite ever writes one is not its.
    TypeRef Node(int depth = 0) {
        if (depth > 200) {
            p_ = s_.size();
            return UnknownType();
        }
        size_t start = p_;
        while (p_ < s_.size() && !strchr("(), ", s_[p_])) ++p_;
        std::string atom = s_.substr(start, p_ - start);
        auto n = std::make_shared<TypeNode>();
        if (p_ < s_.size() && s_[p_] == '(') {
            ++p_;
            n->kind = TypeNode::Operation;
            n->name = atom;
            while (p_ < s_.size() && s_[p_] != ')') {
                n->args.push_back(Node(depth + 1));
                if (p_ < s_.size() && s_[p_] == ',') ++p_;
                else break;
            }
            if (p_ < s_.size() && s_[p_] == ')') ++p_;
            return n;
        }
        if (atom.compare(0, 2, "t:") == 0) {
            n->kind = TypeNode::Known;
            n->name = Decode(atom.substr(2));
        } else if (atom.compare(0, 2, "c:") == 0) {
            size_t colon = atom.find(':', 2);
            if (colon == std::string::npos) return n;
            n->kind = TypeNode::Column;
            std::string tables = Decode(atom.substr(2, colon - 2));
            n->column = Decode(atom.substr(colon + 1));
            size_t from = 0;
            while (from < tables.size()) {
                size_t comma = tables.find(',', from);
                if (comma == std::string::npos) comma = tables.size();
                n->tables.push_back(tables.substr(from, comma - from));
                from = comma + 1;
            }
        }
        return n;
    }

    bool AtEnd() const { return p_ >= s_.size(); }
    size_t Position() const { return p_; }
    void SkipBlank() { while (p_ < s_.size() && s_[p_] == ' ') ++p_; }

private:
    const std::string& s_;
    size_t p_ = 0;
};
std::string Text(const Type& t);

class Evaluator {
public:
    explicit Evaluator(sqlite3* db) : db_(db) {}

    Type Eval(const TypeNode& n) {
        switch (n.kind) {
        case TypeNode::Unknown: return Type{};
        case TypeNode::Known: return Parse(n.name);
        case TypeNode::Column: return ColumnOf(n.tables, n.column);
        case TypeNode::Operation: break;
        }
        std::vector<Type> a;
        for (auto& x : n.args) a.push_back(Eval(*x));
        const std::string& op = n.name;
        if (a.empty()) return Type{};
        if (op == "add" || op == "sub" || op == "mul" || op == "div" || op == "mod")
            return a.size() == 2 ? Arithmetic(op, a[0], a[1]) : Type{};
        if (op == "sum" || op == "avg") return Aggregate(op, a[0]);
        if (op == "min" || op == "max" || op == "abs" || op == "round") {
            if (a[0].k == K::Text && op != "min" && op != "max") return Type{};
            return a[0];
        }
        if (op == "neg") return IsNumber(a[0].k) || a[0].k == K::Null ? a[0] : Type{};
        if (op == "text") {
            // A text function keeps its argument's length; of any other
            // argument it gives a text of its values' length.
            Type t = a[0].k == K::Text ? a[0] : Type{};
            t.k = K::Text;
            return t;
        }
        if (op == "floor") return a[0].k == K::Decimal ? Decimal(a[0].precision, 0) : a[0];
        if (op == "isnull") return a[0].k == K::Null && a.size() > 1 ? a[1] : a[0];
        if (op == "merge") {
            Type t = a[0];
            for (size_t i = 1; i < a.size(); ++i) t = Higher(t, a[i]);
            return t;
        }
        return Type{};
    }

private:
    Type ColumnOf(const std::vector<std::string>& tables, const std::string& column) {
        for (const std::string& table : tables) {
            auto& columns = Table(table);
            for (auto& c : columns)
                if (strcasecmp(c.first.c_str(), column.c_str()) == 0) return Parse(c.second);
        }
        return Type{};
    }

    const std::vector<std::pair<std::string, std::string>>& Table(const std::string& table) {
        auto it = tables_.find(table);
        if (it != tables_.end()) return it->second;
        auto& columns = tables_[table];
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* name = sqlite3_column_text(st, 0);
                const unsigned char* type = sqlite3_column_text(st, 1);
                columns.emplace_back(name ? (const char*)name : "", type ? (const char*)type : "");
            }
        }
        sqlite3_finalize(st);
        st = nullptr;
        // A view's computed column has no declared type; the note the rewrite
        // put into the view's definition has it.
        bool untyped = false;
        for (auto& c : columns) untyped = untyped || c.second.empty();
        if (untyped && depth_ < 8 &&
            sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE", -1,
                               &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            std::string sql;
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) sql = (const char*)sqlite3_column_text(st, 0);
            sqlite3_finalize(st);
            size_t at = sql.find(kNoteStart), end = at == std::string::npos ? at : sql.find("*/", at);
            if (end != std::string::npos) {
                std::string note = sql.substr(at + sizeof kNoteStart - 1, end - at - (sizeof kNoteStart - 1));
                NoteReader reader(note);
                ++depth_;
                for (size_t i = 0; i < columns.size(); ++i) {
                    reader.SkipBlank();
                    if (reader.AtEnd()) break;
                    TypeRef n = reader.Node();
                    if (!columns[i].second.empty()) continue;
                    std::string type = Text(Eval(*n));
                    columns[i].second = type == "VARCHAR" ? "VARCHAR(0)" : type;
                }
                --depth_;
            }
        } else {
            sqlite3_finalize(st);
        }
        return columns;
    }

    int depth_ = 0;  // views whose notes are being read
    sqlite3* db_;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> tables_;
};

std::string Text(const Type& t) {
    char buf[40];
    switch (t.k) {
    case K::Unknown: return std::string();
    case K::Null: case K::Int: return "INT";
    case K::Bit: return "BIT";
    case K::TinyInt: return "TINYINT";
    case K::SmallInt: return "SMALLINT";
    case K::BigInt: return "BIGINT";
    case K::SmallMoney: return "SMALLMONEY";
    case K::Money: return "MONEY";
    case K::Decimal: snprintf(buf, sizeof buf, "DECIMAL(%d,%d)", t.precision, t.scale); return buf;
    case K::Real: return "REAL";
    case K::Float: return "FLOAT";
    case K::Date: return "DATE";
    case K::SmallDateTime: return "SMALLDATETIME";
    case K::DateTime: return "DATETIME";
    case K::Text:
        // A text whose length its values tell.
        if (!t.length) return "VARCHAR";
        snprintf(buf, sizeof buf, "VARCHAR(%ld)", t.length);
        return buf;
    }
    return std::string();
}

}  // namespace

TypeRef KnownType(const std::string& type) {
    auto n = std::make_shared<TypeNode>();
    n->kind = TypeNode::Known;
    n->name = type;
    return n;
}

TypeRef UnknownType() {
    static const TypeRef unknown = std::make_shared<TypeNode>();
    return unknown;
}

TypeRef ColumnType(const std::string& qualifier, const std::string& column) {
    auto n = std::make_shared<TypeNode>();
    n->kind = TypeNode::Column;
    n->qualifier = qualifier;
    n->column = column;
    return n;
}

TypeRef OperationType(const std::string& op, std::vector<TypeRef> args) {
    auto n = std::make_shared<TypeNode>();
    n->kind = TypeNode::Operation;
    n->name = op;
    for (auto& a : args) n->args.push_back(a ? a : UnknownType());
    return n;
}

std::string ResultTypesNote(const std::vector<TypeRef>& columns) {
    bool any = false;
    for (auto& c : columns) any = any || (c && c->kind != TypeNode::Unknown);
    if (!any) return std::string();
    std::string note = kNoteStart;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) note += " ";
        Write(columns[i] ? *columns[i] : *UnknownType(), note);
    }
    return note + " */ ";
}

std::string TypeNoteText(const TypeRef& type) {
    std::string out;
    Write(type ? *type : *UnknownType(), out);
    return out;
}

std::string EvaluateTypeNote(sqlite3* db, const std::string& note) {
    NoteReader reader(note);
    Evaluator eval(db);
    return Text(eval.Eval(*reader.Node()));
}

std::vector<std::string> ResultTypes(sqlite3* db, const char* statement) {
    std::vector<std::string> out;
    if (!statement) return out;
    while (*statement == ' ' || *statement == '\n' || *statement == '\t' || *statement == '\r') ++statement;
    size_t n = sizeof kNoteStart - 1;
    if (strncmp(statement, kNoteStart, n) != 0) return out;
    const char* end = strstr(statement + n, "*/");
    if (!end) return out;
    std::string note(statement + n, (size_t)(end - statement - (long)n));
    NoteReader reader(note);
    Evaluator eval(db);
    for (reader.SkipBlank(); !reader.AtEnd(); reader.SkipBlank()) {
        size_t before = reader.Position();
        out.push_back(Text(eval.Eval(*reader.Node())));
        if (reader.Position() == before) break;  // not a note this layer wrote
    }
    return out;
}
}
