/*
 * Translates SQL Server statements to SQLite by recursive descent, writing the new text while it
 * reads the tokens. Expressions return as Ex values, which carry the SQL together with what is
 * known of its type, so that operators can choose a collation, a conversion or an mx_ function.
 * Queries leave side answers in members such as lastColumns_ and singleRow_, to be read before
 * another query is parsed. Type notes go in as markers first, because a select list is read before
 * its FROM clause, and are filled in afterwards. A refusal anywhere is thrown and ends the whole
 * batch.
 */
#include "Translator.h"
#include "../Procedures.h"
#include "DateValue.h"
#include "ResultTypes.h"
#include "Tokenizer.h"
#include <algorithm>
#include <cctype>
#include <map>
#include <strings.h>

namespace mexor_sql {
const char* const kTextCollation = "TURKISH_CI_AS";

namespace {
// The one exception the parser throws. TranslateBatch and TranslateProcedureCall catch it and hand
// its message to their caller, so it does not leave this translation unit.
struct RewriteError {
    std::string message;
};

// Unknown means the value may be of any type, as with a column; Null is kept apart from it because
// a bare NULL takes the type of whatever it stands beside.
enum class Ty { Unknown, Text, Number, Date, Null };

// A translated expression with what is known of it without the schema.
struct Ex {
    // Many places build an Ex as {sql, type, atomic}, so these three fields have to stay first and
    // in this order.
    std::string sql;
    Ty ty = Ty::Unknown;
    // False for text with an operator at its top level, which Operand must wrap before another
    // operator is set beside it.
    bool atomic = true;   // usable as an operand without parentheses
    // Parentheses, COLLATE and operators all give an Ex without this mark. The rules that consult
    // a column's declared type apply only while it is set.
    bool column = false;  // a bare column reference
    // Stays false for a literal already in the stored date form, which is treated as a date and so
    // gets no collation.
    bool textLiteral = false;
    bool numberLiteral = false;
    bool qualified = false;  // a column named with its table
    // For a negated number literal the sign is part of it, as in "-5".
    std::string value;    // the literal's value, or the column's own name
    std::string qualifier;  // the table or alias a qualified column names
    // Read by XmlQuery, which passes it on so that the value is written in the form of that type.
    std::string type;       // the server type a CONVERT or CAST gives
    // May still name columns without their tables; SelectCore resolves it once the FROM clause has
    // been read.
    TypeRef rt;             // how the server types its value; none when unknown
};

// An expression with how the server types it.
Ex Typed(Ex e, TypeRef rt) {
    e.rt = std::move(rt);
    return e;
}

// Works byte by byte. Keywords, type names and the keys of column look-ups go through it, so both
// sides of such a comparison have to.
std::string Upper(std::string s) {
    for (char& c : s) c = (char)toupper((unsigned char)c);
    return s;
}

// Doubles inner quotes, so a name can hold any character: a"b becomes "a""b". Names taken from the
// statement go through here before they enter the SQL.
std::string QuoteName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The counterpart for values: O'Neil becomes 'O''Neil'. The tokenizer has already undone the
// server's doubling, so it is applied exactly once more.
std::string QuoteText(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Parentheses are added from the expression's own mark, so the order of evaluation the parser
// found survives even where SQLite ranks operators differently.
std::string Operand(const Ex& e) { return e.atomic ? e.sql : "(" + e.sql + ")"; }

// COLLATE binds tighter than the other binary operators in SQLite, so the operand is wrapped
// first; otherwise the collation would reach only its last part.
std::string Collated(const Ex& e) { return Operand(e) + " COLLATE " + kTextCollation; }

// The words are compared exactly; the caller passes text already put in upper case.
bool OneOf(const std::string& upper, std::initializer_list<const char*> words) {
    for (const char* w : words) if (upper == w) return true;
    return false;
}

// Words that end an expression or a list item, so they are never aliases.
bool IsReserved(const Token& t) {
    if (t.kind != Token::Word) return false;
    // A word in this list cannot serve as an unquoted name or alias here. Adding one therefore
    // also refuses statements that use it as a column name without brackets.
    static const char* kWords[] = {
        "SELECT", "FROM", "WHERE", "GROUP", "BY", "HAVING", "ORDER", "UNION", "ALL", "EXCEPT", "INTERSECT",
        "INSERT", "UPDATE", "DELETE", "SET", "VALUES", "INTO", "ON", "JOIN", "INNER", "LEFT", "RIGHT", "FULL",
        "CROSS", "OUTER", "AS", "WHEN", "THEN", "ELSE", "END", "AND", "OR", "NOT", "IN", "LIKE", "BETWEEN",
        "IS", "NULL", "EXISTS", "CASE", "ASC", "DESC", "BEGIN", "COMMIT", "ROLLBACK", "IF", "EXEC", "EXECUTE",
        "CREATE", "DROP", "ALTER", "TOP", "DISTINCT", "WITH", "FOR", "OPTION", "DECLARE", "PRINT", "RETURN",
        "GO", "WHILE", "COLLATE", "ESCAPE", "OVER", "APPLY", "PIVOT", "UNPIVOT", "TRUNCATE", "USE", "OUTPUT",
        "PRIMARY", "KEY", "UNIQUE", "DEFAULT", "CONSTRAINT", "REFERENCES", "FOREIGN", "CHECK", "IDENTITY",
        "LOOP", "HASH", "MERGE", "TABLE", "INDEX", "VIEW", "PROCEDURE", "PROC", "FUNCTION", "TRIGGER",
        "GRANT", "REVOKE", "DENY", "WAITFOR", "GOTO", "BREAK", "CONTINUE", "RAISERROR", "THROW", "FETCH",
        "OPEN", "CLOSE", "DEALLOCATE", "CURSOR", "TRAN", "TRANSACTION", "SAVE", "COMPUTE", "BROWSE"};
    // Sorted once, on first use, for the binary search below; the list above may be kept in any
    // order.
    static const std::vector<std::string> sorted = [] {
        std::vector<std::string> v(std::begin(kWords), std::end(kWords));
        std::sort(v.begin(), v.end());
        return v;
    }();
    // A cheap way out before the upper-case copy is made. The longest listed word, TRANSACTION,
    // has 11 letters, so a word longer than 12 must raise this limit.
    if (t.text.size() > 12) return false;
    return std::binary_search(sorted.begin(), sorted.end(), Upper(t.text));
}

// Also tells "T (NOLOCK)" from a call such as "F (X)": PrimarySource looks at the first word in
// the parentheses with this test.
bool IsTableHint(const std::string& u) {
    return OneOf(u, {"NOLOCK", "READUNCOMMITTED", "UPDLOCK", "ROWLOCK", "HOLDLOCK", "TABLOCK", "TABLOCKX",
                     "PAGLOCK", "READPAST", "XLOCK", "NOWAIT", "READCOMMITTED", "READCOMMITTEDLOCK",
                     "REPEATABLEREAD", "SERIALIZABLE", "FASTFIRSTROW", "FORCESEEK", "FORCESCAN", "NOEXPAND",
                     "INDEX", "KEEPIDENTITY", "KEEPDEFAULTS", "IGNORE_CONSTRAINTS", "IGNORE_TRIGGERS"});
}

// SQL Server's date-part names and abbreviations.
const char* DatePart(const std::string& u) {
    static const std::pair<const char*, const char*> kParts[] = {
        {"YEAR", "year"}, {"YY", "year"}, {"YYYY", "year"}, {"QUARTER", "quarter"}, {"QQ", "quarter"},
        {"Q", "quarter"}, {"MONTH", "month"}, {"MM", "month"}, {"M", "month"}, {"DAYOFYEAR", "dayofyear"},
        {"DY", "dayofyear"}, {"Y", "dayofyear"}, {"DAY", "day"}, {"DD", "day"}, {"D", "day"},
        {"WEEK", "week"}, {"WK", "week"}, {"WW", "week"}, {"WEEKDAY", "weekday"}, {"DW", "weekday"},
        {"HOUR", "hour"}, {"HH", "hour"}, {"MINUTE", "minute"}, {"MI", "minute"}, {"N", "minute"},
        {"SECOND", "second"}, {"SS", "second"}, {"S", "second"}};
    // Takes the name in upper case and gives the unit's name as the mx_ date functions receive it,
    // so DD, D and DAY all come to "day". Null means an unknown part, which the caller refuses.
    for (auto& p : kParts) if (u == p.first) return p.second;
    return nullptr;
}

// A type as it stands in CREATE TABLE, CAST or CONVERT. name serves look-ups, text keeps the size
// and scale for the written SQL.
struct TypeSpec {
    std::string name;   // upper case
    std::string text;   // as declared, e.g. "VARCHAR(20)"
    enum Kind { Text, Date, Integer, Float, Money, Decimal, Binary, Other } kind = Other;
};

// Expects the bare upper-case name: "DECIMAL(5,2)" would come out as Other, so callers cut the
// size off first.
TypeSpec::Kind KindOf(const std::string& u) {
    if (OneOf(u, {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT", "SYSNAME"})) return TypeSpec::Text;
    if (OneOf(u, {"DATETIME", "SMALLDATETIME", "DATE", "DATETIME2"})) return TypeSpec::Date;
    if (OneOf(u, {"INT", "INTEGER", "SMALLINT", "TINYINT", "BIGINT", "BIT"})) return TypeSpec::Integer;
    if (OneOf(u, {"FLOAT", "REAL"})) return TypeSpec::Float;
    if (OneOf(u, {"MONEY", "SMALLMONEY"})) return TypeSpec::Money;
    if (OneOf(u, {"DECIMAL", "NUMERIC"})) return TypeSpec::Decimal;
    if (OneOf(u, {"IMAGE", "VARBINARY", "BINARY"})) return TypeSpec::Binary;
    return TypeSpec::Other;
}

// Binary and the remaining types have no counterpart among the expression types and give Unknown.
Ty TyOf(TypeSpec::Kind k) {
    switch (k) {
    case TypeSpec::Text: return Ty::Text;
    case TypeSpec::Date: return Ty::Date;
    case TypeSpec::Integer: case TypeSpec::Float: case TypeSpec::Money: case TypeSpec::Decimal: return Ty::Number;
    default: return Ty::Unknown;
    }
}

// The type several values share (CASE branches, ISNULL, COALESCE).
Ty Merge(Ty a, Ty b) {
    // A NULL takes the other side's type, so CASE WHEN A = 1 THEN 5 ELSE NULL END is a number; two
    // different types leave the result unknown.
    if (a == Ty::Null) return b;
    if (b == Ty::Null) return a;
    return a == b ? a : Ty::Unknown;
}

// One item of a select list. The list of them is what ORDER BY, GROUP BY, FOR XML, INSERT and the
// queries around this one look names up in.
struct SelectColumn {
    std::string name;  // upper case
    Ex expr;
    std::string label;  // as written
    // Built by Tokens, which ignores case and spacing, so "a+1" in the list matches "A + 1" in
    // GROUP BY.
    std::string tokens;  // the expression's tokens, to tell the same expression written twice
};

// A table, view or derived table of a FROM clause.
struct Source {
    std::string alias;    // as written; empty without one
    std::string table;    // the stored table or view; empty for a derived table
    // Differs from table when a schema is written: "dbo.T" here, "T" there. Columns may be
    // qualified with either while no alias is given.
    std::string written;  // the name as the FROM clause writes it
    bool derived = false;  // a query in parentheses or a WITH query
    // Also filled for a WITH query's name, from the columns its definition gave.
    std::vector<SelectColumn> columns;  // a derived table's columns
};

// SQL Server's name for the column of a top-level FOR XML query.
const char* const kXmlColumn = "XML_F52E2B61-18A1-11d1-B105-00805F49916B";

// A plain XML name: letters (those of cp1254 too), digits, '_', '-', '.',
// not beginning with a digit, '-' or '.'. The server would encode others.
bool IsXmlName(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        bool letter = isalpha(c) || c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
        // Digits, '-' and '.' are allowed only after the first character: "AD2" passes, "2AD" does
        // not.
        bool other = isdigit(c) || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return false;
    }
    return true;
}

// Where the parser puts the statements it translates.
struct Out {
    // A reference to the caller's list, so statements are appended in the order they are to run
    // and one source statement may add several.
    StatementList& list;
    void push_back(std::string sql) {
        // Named in full, here and in the parser, because the parser has a method called Statement
        // that hides the type.
        mexor_sql::Statement s;
        s.sql = std::move(sql);
        list.push_back(std::move(s));
    }
    void push_back(mexor_sql::Statement s) { list.push_back(std::move(s)); }
};

// The type names the server knows; any other is refused, as the server does.
bool IsKnownType(const std::string& upper) {
    // KindOf covers the types that can be converted; the list adds those accepted only as a
    // column's declared type.
    return KindOf(upper) != TypeSpec::Other ||
           OneOf(upper, {"UNIQUEIDENTIFIER", "TIMESTAMP", "ROWVERSION", "SQL_VARIANT", "XML", "TIME",
                         "DATETIMEOFFSET"});
}

class Parser {
public:
    // Both the text and the tokens are held by reference and must outlive the parser.
    Parser(const std::string& text, const std::vector<Token>& tokens) : text_(text), t_(tokens) {
        // Reserved words are looked up once per token here, since the parser asks about the same
        // token many times while it tries alternatives.
        reserved_.reserve(tokens.size());
        for (const Token& t : tokens) reserved_.push_back(IsReserved(t));
    }

    void Batch(Out& out) {
        while (Cur().kind != Token::End) {
            if (AcceptSym(";")) continue;
            // The names of WITH queries last for one statement, so a later statement may use the
            // same name for a stored table.
            cteColumns_.clear();
            // Remembers where this statement's output begins, as one source statement can give
            // none (SET NOCOUNT), one, or several (IF).
            size_t first = out.list.size();
            hints_.clear();
            Statement("", out);
            // The hints go on the first statement written, even when the source statement was an
            // IF and gave several.
            if (!hints_.empty() && first < out.list.size()) out.list[first].indexHints = std::move(hints_);
            // Type notes no query took up (a CONVERT outside a select list)
            // are written as they stand: their columns stay unknown.
            for (size_t i = first; i < out.list.size(); ++i) PutNotes(out.list[i].sql, nullptr);
            // Cleared only after the markers are replaced; marker numbers then start again at 0
            // for the next statement.
            notes_.clear();
        }
    }

    // A text that is one procedure call, its keyword optional.
    mexor_sql::Statement SingleCall() {
        // Used for a text handed over as a procedure call. Anything after the call other than
        // semicolons is an error, unlike in Batch, where it would start the next statement.
        if (Cur().kind == Token::End) Unexpected("expected a procedure name");
        mexor_sql::Statement call = ProcedureCall(At("EXEC") || At("EXECUTE"));
        while (AcceptSym(";")) {}
        if (Cur().kind != Token::End) Unexpected("expected the end of the procedure call");
        return call;
    }

private:
    const std::string& text_;
    const std::vector<Token>& t_;
    // Index of the token to be read next. The End token is not consumed, so Cur stays within the
    // list.
    size_t p_ = 0;
    // Counts nested statements, queries and expressions together; see Depth.
    int depth_ = 0;
    // A name is in here just while its own definition is read, which is how PrimarySource notices
    // a query that refers to itself.
    std::vector<std::string> ctes_;  // names of the WITH queries being defined
    std::vector<bool> reserved_;     // per token, whether it is a reserved word
    // PrimarySource adds to this list. It is set only during a FROM clause and put back after it,
    // so a derived table fills its own list and not the outer one.
    std::vector<Source>* sources_ = nullptr;  // the FROM clause being read
    // Used by TablesOf to name the tables a compared column may belong to.
    const std::vector<Source>* scope_ = nullptr;  // the sources the conditions being read name
    // Query sets this on each of its ways out, so it describes the query that ended last, not the
    // one that began last.
    bool xmlQuery_ = false;          // the last query read was shaped as XML
    // A one-time permission: Query takes it and clears it at its start, so that queries nested
    // inside do not inherit it.
    bool orderAllowed_ = false;      // the next query read may have an ORDER BY without TOP
    // SelectCore saves the outer count and starts from 0, so an aggregate inside a sub-query does
    // not make the query around it an aggregated one.
    int aggregates_ = 0;             // aggregates read in the select list being read
    // Left empty when the number of columns cannot be told, as with "*". A FOR XML query does not
    // set it, so xmlQuery_ has to be checked first.
    std::vector<SelectColumn> lastColumns_;  // the select list of the last query read
    // Looked up by PrimarySource, which then treats the name as a derived table with these
    // columns.
    std::map<std::string, std::vector<SelectColumn>> cteColumns_;  // upper-case name -> columns
    // The type of a CONVERT's value, for the conversion at run time; written
    // into the text as a marker until the query's sources are known.
    std::vector<std::pair<std::string, TypeRef>> notes_;
    std::vector<IndexHint> hints_;   // the index hints of the statement being read
    // Primary reads it to decide whether a scalar sub-query needs its rows counted. It speaks of
    // one row at most, since TOP 0 and a WHERE that fails give none.
    bool singleRow_ = false;         // the last query read gives one row at most

    // Finds the token's index from its address, so t has to be an element of t_ itself. A copy of
    // a token would read outside reserved_.
    bool Reserved(const Token& t) const { return reserved_[(size_t)(&t - t_.data())]; }

    // Held on the stack by the methods that call themselves through others, so a long run of
    // parentheses or NOTs gives an error and not a stack overflow. The hundred levels are shared
    // by all of them.
    struct Depth {
        Parser& p;
        explicit Depth(Parser& parser) : p(parser) {
            if (++p.depth_ > 100) p.Fail("the statement is nested too deeply");
        }
        ~Depth() { --p.depth_; }
    };

    const Token& Cur() const { return t_[p_]; }
    // Clamped to the last token, which is End, so looking ahead near the end of the text gives End
    // and not an access past the list.
    const Token& Peek(size_t k = 1) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
    bool At(const char* w) const { return Cur().Is(w); }
    bool AtSym(const char* s) const { return Cur().IsSymbol(s); }
    // Moves on only when the word matches; the parser is built on trying one alternative after
    // another this way with nothing to undo.
    bool Accept(const char* w) {
        if (!At(w)) return false;
        ++p_;
        return true;
    }
    bool AcceptSym(const char* s) {
        if (!AtSym(s)) return false;
        ++p_;
        return true;
    }
    void Expect(const char* w) {
        if (!Accept(w)) Unexpected(std::string("expected ") + w);
    }
    void ExpectSym(const char* s) {
        if (!AcceptSym(s)) Unexpected(std::string("expected \"") + s + "\"");
    }

    // Every refusal ends here. Parser members are left as they are, which does no harm because the
    // parser is given up with the batch.
    [[noreturn]] void Fail(const std::string& message) { throw RewriteError{message}; }

    static std::string Describe(const Token& t) {
        switch (t.kind) {
        case Token::End: return "the end of the statement";
        // Long literals are cut to 30 bytes to keep the message readable.
        case Token::String: return "the literal '" + t.text.substr(0, 30) + "'";
        case Token::QuotedName: return "[" + t.text + "]";
        case Token::HexNumber: return "0x" + t.text;
        default: return "\"" + t.text + "\"";
        }
    }
    [[noreturn]] void Unexpected(const std::string& what) {
        Fail(what + ", found " + Describe(Cur()) + " at offset " + std::to_string(Cur().offset));
    }
    // For constructs that are understood but have no translation; Unexpected is for text that does
    // not parse.
    [[noreturn]] void Unsupported(const std::string& construct) {
        Fail("not supported on the embedded database: " + construct);
    }

    // ---- names -------------------------------------------------------------

    bool AtName() const { return (Cur().kind == Token::Word && !Reserved(Cur())) || Cur().kind == Token::QuotedName; }

    std::string Name() {
        // Checked before anything else, so a temporary table is named as the reason in place of a
        // general syntax error.
        if (Cur().kind == Token::Word && Cur().text[0] == '#') Unsupported("temporary table " + Cur().text);
        if (!AtName()) Unexpected("expected a name");
        return t_[p_++].text;
    }

    std::vector<std::string> NameParts() {
        std::vector<std::string> parts{Name()};
        // After a dot any word is taken, reserved or not, as no keyword can follow there. The look
        // at the next token leaves "T.*" for SelectItem.
        while (AtSym(".") && (Peek().kind == Token::Word || Peek().kind == Token::QuotedName)) {
            ++p_;
            parts.push_back(t_[p_++].text);
        }
        return parts;
    }

    // A table, view or procedure name: "dbo." and brackets go, other schemas
    // and databases are refused.
    std::string ObjectName(const std::vector<std::string>& parts) {
        // [dbo].[T] and T both come to T. Two parts with another schema, and three or more parts,
        // are refused, so every table name that gets past here is a single name.
        if (parts.size() == 1) return parts[0];
        if (parts.size() == 2 && strcasecmp(parts[0].c_str(), "dbo") == 0) return parts[1];
        if (parts.size() == 2) Unsupported("schema " + parts[0] + " (" + parts[0] + "." + parts[1] + ")");
        Unsupported("a name in another database (" + parts[0] + "." + parts[1] + "." + parts[2] + ")");
    }

    std::string TableName() { return ObjectName(NameParts()); }

    // ---- statements --------------------------------------------------------

    // "EXEC name args": a call for the engine's procedure registry. The
    // arguments are literals, NULL or DEFAULT, each perhaps named
    // ("@NO = 41") and marked OUTPUT; the call ends with its last argument.
    mexor_sql::Statement ProcedureCall(bool keyword) {
        mexor_sql::Statement call;
        call.kind = mexor_sql::Statement::Call;
        if (keyword) ++p_;
        if (Cur().kind == Token::Variable) Unsupported("EXEC " + Cur().text + " = (a return value into a variable)");
        if (AtSym("(")) Unsupported("EXEC of a statement text");
        call.procedure = ObjectName(NameParts());
        if (Cur().kind == Token::End || AtSym(";") || (Cur().kind == Token::Word && Reserved(Cur()))) return call;
        do {
            CallArgument a;
            // A variable is a parameter's name only with "=" behind it; alone it would be a value,
            // which is refused below.
            if (Cur().kind == Token::Variable && Peek().IsSymbol("=")) {
                a.name = Cur().text;
                p_ += 2;
            }
            std::string sign;
            if (AtSym("-") || AtSym("+")) {
                // A plus sign is dropped and a minus kept in front of the digits: "- 5" gives the
                // value "-5".
                sign = AtSym("-") ? "-" : "";
                ++p_;
                if (Cur().kind != Token::Number) Unexpected("expected a number");
            }
            const Token& t = Cur();
            if (t.kind == Token::Variable) Unsupported("variable " + t.text + " as a procedure argument");
            if (t.kind == Token::Number) {
                // A point or an exponent makes it a decimal; "41" is an integer and "41.0" is not.
                a.kind = t.text.find_first_of(".eE") == std::string::npos ? CallArgument::Integer : CallArgument::Decimal;
                a.value = sign + t.text;
            } else if (t.kind == Token::String) {
                a.kind = CallArgument::Text;
                a.value = t.text;
            } else if (t.Is("NULL")) {
                a.kind = CallArgument::Null;
            } else if (t.Is("DEFAULT")) {
                a.kind = CallArgument::Default;
            } else {
                Unexpected("expected a literal argument");
            }
            ++p_;
            // Taken after any value, as the word follows the value and not the name.
            if (Accept("OUTPUT") || Accept("OUT")) a.output = true;
            call.arguments.push_back(std::move(a));
        } while (AcceptSym(","));
        return call;
    }

    void Statement(const std::string& guard, Out& out) {
        Depth d(*this);
        const Token& t = Cur();
        // A guard is the condition text an IF puts on its branch. It is carried in a WHERE, so
        // only statements that can take one are let through; SET is let through here and judges
        // for itself below.
        if (!guard.empty() && !(At("INSERT") || At("UPDATE") || At("DELETE") || At("SET"))) {
            if (At("IF")) Unsupported("IF inside IF");
            Unsupported(Describe(t) + " inside IF");
        }
        if (At("SELECT") || At("WITH") || (AtSym("(") && Peek().Is("SELECT"))) {
            // The first argument marks a statement of its own: its types are noted at its head,
            // and its ORDER BY needs no TOP.
            out.push_back(Query(true, false));
        } else if (At("INSERT")) {
            out.push_back(Insert(guard));
        } else if (At("UPDATE")) {
            out.push_back(Update(guard));
        } else if (At("DELETE")) {
            out.push_back(Delete(guard));
        } else if (At("SET")) {
            ++p_;
            if (Accept("NOCOUNT")) {
                // NOCOUNT writes no statement, so it may also stand inside an IF without effect.
                if (!Accept("ON") && !Accept("OFF")) Unexpected("expected ON or OFF");
            } else if (Accept("IDENTITY_INSERT")) {
                // A connection's option, set as the statement runs: an IF
                // cannot guard it here.
                if (!guard.empty()) Unsupported("SET IDENTITY_INSERT inside IF");
                mexor_sql::Statement set;
                set.kind = mexor_sql::Statement::IdentityInsert;
                set.table = TableName();
                // The word is looked at before the next line consumes it.
                set.on = At("ON");
                if (!Accept("ON") && !Accept("OFF")) Unexpected("expected ON or OFF");
                out.push_back(std::move(set));
            } else {
                Unsupported("SET " + Cur().text);
            }
        } else if (At("BEGIN")) {
            ++p_;
            if (!Accept("TRAN") && !Accept("TRANSACTION")) Unsupported("a BEGIN ... END block outside IF");
            // The next statement's keyword is reserved and so is not mistaken for a transaction
            // name; a word with a dot behind it is left alone too.
            if (AtName() && !Peek().IsSymbol(".")) ++p_;  // transaction name
            out.push_back("BEGIN IMMEDIATE");  // see the engine's Begin: the write lock is taken here
        } else if (At("COMMIT") || At("ROLLBACK")) {
            std::string word = Upper(t_[p_++].text);
            // TRAN, TRANSACTION and WORK are all optional; the word written out is COMMIT or
            // ROLLBACK alone.
            if (!Accept("TRAN") && !Accept("TRANSACTION")) Accept("WORK");
            if (AtName()) ++p_;
            out.push_back(word);
        } else if (At("IF")) {
            If(out);
        } else if (At("CREATE")) {
            Create(out);
        } else if (At("DROP")) {
            out.push_back(Drop());
        } else if (At("EXEC") || At("EXECUTE")) {
            out.push_back(ProcedureCall(true));
        } else if (t.kind == Token::Word) {
            Unsupported("statement " + Upper(t.text));
        } else {
            Unexpected("expected a statement");
        }
    }

    // SQLite has no IF. The condition becomes a SELECT that stores its outcome through mx_if_set,
    // and each statement of the branches is written with mx_if() or its negation in its WHERE. The
    // statements therefore always run, in this order, and do nothing in the branch not chosen.
    void If(Out& out) {
        Expect("IF");
        Ex cond = Expr();
        // The CASE turns an unknown condition into 0, so a comparison with NULL runs the ELSE
        // branch, as on the server.
        out.push_back("SELECT mx_if_set(CASE WHEN " + cond.sql + " THEN 1 ELSE 0 END)");
        Branch("mx_if()", out);
        // Semicolons may stand between the branch and ELSE; without this loop Batch would meet
        // ELSE as a statement.
        while (AcceptSym(";")) {}
        if (Accept("ELSE")) Branch("NOT mx_if()", out);
    }

    void Branch(const std::string& guard, Out& out) {
        // BEGIN TRAN is not a block. It goes on to Statement, which refuses it under a guard.
        if (At("BEGIN") && !Peek().Is("TRAN") && !Peek().Is("TRANSACTION")) {
            ++p_;
            while (!At("END")) {
                // Without this check a block that is never closed would be reported as a bad
                // statement rather than as a missing END.
                if (Cur().kind == Token::End) Unexpected("expected END");
                if (AcceptSym(";")) continue;
                Statement(guard, out);
            }
            ++p_;
        } else {
            Statement(guard, out);
        }
    }

    static std::string Guarded(const std::string& guard, const std::string& where) {
        // The parentheses around the statement's own condition matter: A = 1 OR B = 2 must become
        // mx_if() AND (A = 1 OR B = 2), or the second half would escape the guard.
        if (guard.empty()) return where.empty() ? "" : " WHERE " + where;
        return " WHERE " + guard + (where.empty() ? "" : " AND (" + where + ")");
    }

    // A text of a date's shape written for or compared with a date column is
    // read as a date there, as the server reads it; the column's declared type
    // decides when the statement runs (the tables are listed with commas).
    static bool DateLike(const Ex& v) {
        // Eight characters is the length of "20160102" and "1.1.2016", the shortest texts
        // considered. The first must be a digit, so ordinary words are dismissed at once.
        if (!v.textLiteral || v.value.size() < 8 || !isdigit((unsigned char)v.value[0])) return false;
        DateValue d;
        if (ParseDate(v.value, 0, d)) return true;
        // Of a date's shape but no date ("31.02.2016"): the server refuses it.
        size_t sep = v.value.find_first_of("./-");
        // Asks for a separator after one to four leading characters and nothing but date and time
        // characters: "31.02.2016" has it at 2. Such a text is still sent to the run-time check,
        // not compared as plain text.
        return sep >= 1 && sep <= 4 && v.value.find_first_not_of("0123456789./-: T") == std::string::npos;
    }
    static std::string ColumnValue(const Ex& v, const std::string& tables, const std::string& column) {
        // Only the shape is known here. '01.02.2016' compared with a text column must stay a text,
        // so the function is given the tables and the column to look up. Any other value passes
        // through unchanged.
        if (DateLike(v) && !column.empty())
            return "mx_column_value(" + v.sql + ", " + QuoteText(tables) + ", " + QuoteText(column) + ")";
        return v.sql;
    }

    // A value written into a column: converted to the column's declared type,
    // or refused, as the server does when the statement runs (the column by
    // its place, "#0", where the INSERT lists none). A value whose type
    // matters for the conversion (money into an int) carries a note of it.
    std::string StoredValue(const Ex& v, const std::string& table, const std::string& column, bool insert) {
        // Literals go without a note, as the value itself shows what it is. The note is a marker
        // at this point and is replaced before the statement leaves the parser.
        std::string note = v.rt && !v.textLiteral && !v.numberLiteral ? NoteMarker(v.rt) : std::string();
        return std::string(insert ? "mx_insert_value(" : "mx_update_value(") + v.sql + ", " + QuoteText(table) +
               ", " + QuoteText(column) + (note.empty() ? "" : ", " + note) + ")";
    }
    // Counts from 0: the second value of an INSERT without a column list is stored for "#1".
    static std::string Place(size_t i) { return "#" + std::to_string(i); }

    // The stored tables a column reference may name, from the query it is in.
    std::string TablesOf(const Ex& c) const {
        // Gives the names joined with commas, as the mx_ functions expect them; an unqualified
        // column gives every stored table of the scope, since the schema is not known here.
        std::string tables;
        if (!scope_) return tables;
        for (const Source& s : *scope_) {
            // Derived tables have no declared types to look up.
            if (s.derived || s.table.empty()) continue;
            // An alias hides the table's own name: with FROM T A, A.X matches and T.X does not.
            // Without an alias both the bare and the written name count.
            bool named = !c.qualified || (s.alias.empty() ? strcasecmp(c.qualifier.c_str(), s.table.c_str()) == 0 ||
                                                                strcasecmp(c.qualifier.c_str(), s.written.c_str()) == 0
                                                          : strcasecmp(c.qualifier.c_str(), s.alias.c_str()) == 0);
            if (named) tables += (tables.empty() ? "" : ",") + s.table;
        }
        return tables;
    }

    // Makes the sources of a statement the scope of its conditions while it
    // is read, and puts the outer scope back after.
    struct Scope {
        Parser& p;
        const std::vector<Source>* saved;
        // saved is initialised before the body replaces scope_, and the destructor puts it back on
        // a thrown error as well.
        Scope(Parser& parser, const std::vector<Source>* sources) : p(parser), saved(parser.scope_) { p.scope_ = sources; }
        ~Scope() { p.scope_ = saved; }
    };

    // "WITH" must have a parenthesis behind it to be a hint; otherwise it is left for the caller.
    void SkipHintsAfterTarget(const std::string& table) {
        if (At("WITH") && Peek().IsSymbol("(")) {
            ++p_;
            HintList(table);
        }
    }

    // The INSERT with what the engine checks before it runs: its table, the
    // columns it names, and where a column list goes when it names none.
    mexor_sql::Statement Insert(const std::string& guard) {
        Expect("INSERT");
        if (At("TOP")) Unsupported("INSERT TOP");
        Accept("INTO");
        std::string table = TableName();
        SkipHintsAfterTarget(table);
        std::vector<std::string> columns;
        std::string sql = "INSERT INTO " + QuoteName(table);
        mexor_sql::Statement statement;
        statement.table = table;
        // The place just after the table's name in the SQL built so far. It is set to npos further
        // down when a list is written or none is possible.
        statement.columnListAt = sql.size();
        // A parenthesis here opens a column list, unless a query starts right inside it, as in
        // INSERT INTO T (SELECT ...).
        if (AtSym("(") && !Peek().Is("SELECT") && !Peek().Is("WITH")) {
            ++p_;
            do columns.push_back(Name()); while (AcceptSym(","));
            ExpectSym(")");
            sql += " (";
            for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + QuoteName(columns[i]);
            sql += ")";
        }
        if (At("OUTPUT")) Unsupported("OUTPUT clause");
        if (Accept("VALUES")) {
            std::vector<std::string> rows;
            do {
                ExpectSym("(");
                std::string row;
                size_t i = 0;
                do {
                    Ex v = Expr();
                    // Without a column list the value is stored by its place. A value beyond the
                    // end of the list gets an empty column name, and the row is left for SQLite to
                    // refuse by its count.
                    row += (i ? ", " : "") + StoredValue(v, table, columns.empty() ? Place(i) : i < columns.size() ? columns[i] : "", true);
                    ++i;
                } while (AcceptSym(","));
                ExpectSym(")");
                rows.push_back(row);
            } while (AcceptSym(","));
            // VALUES cannot carry a WHERE, so under an IF one row is written as SELECT ... WHERE
            // mx_if() and several as a SELECT from a VALUES list with the same guard.
            if (guard.empty()) {
                sql += " VALUES ";
                for (size_t i = 0; i < rows.size(); ++i) sql += (i ? ", (" : "(") + rows[i] + ")";
            } else if (rows.size() == 1) {
                sql += " SELECT " + rows[0] + Guarded(guard, "");
            } else {
                sql += " SELECT * FROM (VALUES ";
                for (size_t i = 0; i < rows.size(); ++i) sql += (i ? ", (" : "(") + rows[i] + ")";
                sql += ")" + Guarded(guard, "");
            }
        } else if (At("SELECT") || At("WITH") || AtSym("(")) {
            orderAllowed_ = true;  // the rows an INSERT takes may come in an order
            std::string q = Query(false);
            // The query's columns are named here to be converted one by one;
            // a "*" leaves their number unknown where no column list tells it.
            size_t n = columns.empty() ? lastColumns_.size() : columns.size();
            // Nothing to convert by: the query is passed as it is, and wrapped only when a guard
            // needs a WHERE of its own.
            if (n == 0) {
                sql += guard.empty() ? " " + q : " SELECT * FROM (" + q + ")" + Guarded(guard, "");
            } else {
                std::string names, values;
                for (size_t i = 0; i < n; ++i) {
                    // The query's own column names may be missing or repeated, so the columns are
                    // renamed mx_c0, mx_c1 and so on through the column list of a WITH query, and
                    // each is then wrapped by name.
                    std::string name = QuoteName("mx_c" + std::to_string(i));
                    names += (i ? ", " : "") + name;
                    Ex c;
                    c.sql = name;
                    values += (i ? ", " : "") + StoredValue(c, table, columns.empty() ? Place(i) : columns[i], true);
                }
                sql += " WITH \"mx_source\" (" + names + ") AS (" + q + ") SELECT " + values + " FROM \"mx_source\"" +
                       Guarded(guard, "");
            }
        } else if (Accept("DEFAULT")) {
            Expect("VALUES");
            // DEFAULT VALUES has no place for a condition, so it cannot be guarded.
            if (!guard.empty()) Unsupported("INSERT ... DEFAULT VALUES inside IF");
            sql += " DEFAULT VALUES";
            statement.columnListAt = std::string::npos;
        } else if (At("EXEC") || At("EXECUTE")) {
            Unsupported("INSERT ... EXEC");
        } else {
            Unexpected("expected VALUES or SELECT");
        }
        // A position is left in the statement only when the source text named no columns.
        if (!columns.empty()) statement.columnListAt = std::string::npos;
        statement.columns = std::move(columns);
        statement.sql = std::move(sql);
        return statement;
    }

    std::string Update(const std::string& guard) {
        Expect("UPDATE");
        if (At("TOP")) Unsupported("UPDATE TOP");
        std::string table = TableName();
        SkipHintsAfterTarget(table);
        Expect("SET");
        std::string sql = "UPDATE " + QuoteName(table) + " SET ";
        bool first = true;
        do {
            if (Cur().kind == Token::Variable) Unsupported("variable " + Cur().text);
            std::vector<std::string> parts = NameParts();
            if (parts.size() > 2) Unsupported("a qualified column in SET");
            // T.X = 5 is accepted when T is the table being updated, and the qualifier is dropped,
            // since SQLite allows only a bare name before "=".
            if (parts.size() == 2 && strcasecmp(parts[0].c_str(), table.c_str()) != 0)
                Unsupported("UPDATE through an alias (" + parts[0] + "." + parts[1] + ")");
            std::string column = parts.back();
            if (!AcceptSym("=")) Unexpected("expected \"=\" after the column " + column);
            Ex v = Expr();
            // The column is named to the conversion function as well, so the value is checked
            // against that column's type when the row is written.
            sql += (first ? "" : ", ") + QuoteName(column) + " = " + StoredValue(v, table, column, false);
            first = false;
        } while (AcceptSym(","));
        if (At("OUTPUT")) Unsupported("OUTPUT clause");
        if (At("FROM")) Unsupported("UPDATE ... FROM");
        std::string where;
        // An UPDATE has one source, the target itself. It is the scope for the date rules in the
        // WHERE and then for resolving the notes of the whole text.
        std::vector<Source> target(1);
        target[0].table = target[0].written = table;
        Scope scope(*this, &target);
        if (Accept("WHERE")) where = Expr().sql;
        sql += Guarded(guard, where);
        // Done here, while the target is at hand; Batch would fill the remaining markers with
        // unresolved columns.
        PutNotes(sql, &target);
        return sql;
    }

    std::string Delete(const std::string& guard) {
        Expect("DELETE");
        if (At("TOP")) Unsupported("DELETE TOP");
        Accept("FROM");
        std::string table = TableName();
        SkipHintsAfterTarget(table);
        if (At("OUTPUT")) Unsupported("OUTPUT clause");
        if (At("FROM")) Unsupported("DELETE ... FROM");
        std::string where;
        // Set up as in Update, so a date text in the WHERE is compared by the declared type of the
        // target's column.
        std::vector<Source> target(1);
        target[0].table = target[0].written = table;
        Scope scope(*this, &target);
        if (Accept("WHERE")) where = Expr().sql;
        std::string sql = "DELETE FROM " + QuoteName(table) + Guarded(guard, where);
        PutNotes(sql, &target);
        return sql;
    }

    // ---- queries -----------------------------------------------------------

    struct Core {
        // One SELECT of a query, without its ORDER BY and TOP, which Query adds because their
        // place depends on whether the SELECT stands alone or in a UNION.
        std::string sql;
        // The text for LIMIT; empty when no TOP was written.
        std::string top;
        std::vector<SelectColumn> columns;
        // Kept apart from the select list because XmlQuery writes a list of its own in front of
        // the same FROM.
        std::string tail;  // FROM ... HAVING
        bool distinct = false, star = false, parenthesised = false;
        // Together with a TOP of 0 or 1, this is what sets singleRow_.
        bool oneRow = false;  // no FROM, or aggregated without GROUP BY
        std::vector<Source> sources;
    };

    // topLevel: a statement of its own; scalar: a sub-query giving one value.
    std::string Query(bool topLevel, bool scalar = false) {
        Depth d(*this);
        // The permission is read and cleared before anything nested is parsed; see orderAllowed_.
        bool orderAllowed = topLevel || orderAllowed_;
        orderAllowed_ = false;
        std::string with;
        if (Accept("WITH")) {
            with = "WITH ";
            do {
                std::string name = Name();
                // The name is registered before its body is read and removed straight after, so a
                // definition may use the ones before it but not itself.
                ctes_.push_back(name);
                with += QuoteName(name);
                std::vector<std::string> names;
                if (AcceptSym("(")) {
                    with += " (";
                    bool first = true;
                    do {
                        names.push_back(Name());
                        with += (first ? "" : ", ") + QuoteName(names.back());
                        first = false;
                    } while (AcceptSym(","));
                    ExpectSym(")");
                    with += ")";
                }
                Expect("AS");
                ExpectSym("(");
                with += " AS (" + Query(false) + ")";
                ExpectSym(")");
                ctes_.pop_back();
                // lastColumns_ still belongs to the query just read, so it has to be copied before
                // the next definition is parsed.
                std::vector<SelectColumn> columns = lastColumns_;
                // Names in the list after the WITH name replace the query's own, by position. The
                // smaller of the two counts limits the loop, as the query's columns may be
                // unknown.
                for (size_t i = 0; i < names.size() && i < columns.size(); ++i) columns[i].name = Upper(names[i]);
                cteColumns_[Upper(name)] = columns;
                if (AtSym(",")) with += ", ";
            } while (AcceptSym(","));
            with += " ";
        }
        std::vector<Core> members;
        std::vector<std::string> operators;
        for (;;) {
            if (AtSym("(")) {
                ++p_;
                Core c;
                orderAllowed_ = orderAllowed;  // a member in parentheses orders as its statement may
                // SQLite takes no parenthesised member in a UNION, so the inner query is wrapped
                // as a derived table.
                c.sql = "SELECT * FROM (" + Query(false) + ")";
                c.parenthesised = true;
                c.columns = lastColumns_;
                ExpectSym(")");
                members.push_back(c);
            } else {
                // Only the first member counts as top level for the naming of its columns, because
                // a UNION takes its names from there.
                members.push_back(SelectCore(topLevel && members.empty()));
            }
            if (At("UNION")) {
                ++p_;
                operators.push_back(Accept("ALL") ? "UNION ALL" : "UNION");
            } else if (At("EXCEPT") || At("INTERSECT")) {
                operators.push_back(Upper(t_[p_++].text));
            } else {
                break;
            }
        }
        std::string order, resolvedOrder, badPosition;
        if (Accept("ORDER")) {
            Expect("BY");
            // ORDER BY may name columns of the first member only, as those name the result. The
            // DISTINCT rule is applied just to a single SELECT.
            order = " ORDER BY " + OrderList(members.front().columns, resolvedOrder, badPosition,
                                             members.size() == 1 && members[0].distinct);
        }
        if (At("FOR") && Peek().Is("XML")) {
            XmlShape shape = ForXml();
            if (At("COMPUTE")) Unsupported("COMPUTE");
            if (Accept("OPTION")) SkipOptionList();
            // FOR XML yields one text, so it is refused where rows are expected, as in a derived
            // table or IN.
            if (!topLevel && !scalar) Unsupported("FOR XML elsewhere than in a SELECT statement or a scalar sub-query");
            if (members.size() > 1) Unsupported("FOR XML on " + operators[0]);
            // Here every wrong position fails, since the XML form orders by the resolved
            // expressions and could not use a bare number.
            if (!badPosition.empty()) Fail(badPosition);
            xmlQuery_ = true;
            singleRow_ = true;
            return with + XmlQuery(members[0], shape, resolvedOrder, topLevel);
        }
        if (At("FOR")) Unsupported("FOR " + Upper(Peek().text) + " (a query for browsing)");
        if (At("COMPUTE")) Unsupported("COMPUTE");
        if (Accept("OPTION")) SkipOptionList();  // query hints only steer the plan
        // Only the DISTINCT message begins with "ORDER BY". A position out of range is let through
        // for SQLite to judge, because a "*" in the list adds no entry to the known columns and
        // the count may be too low.
        if (!badPosition.empty() && badPosition.compare(0, 8, "ORDER BY") == 0) Fail(badPosition);
        // Rows of a derived table, sub-query, view or WITH query have no
        // order of their own: the server refuses one unless TOP picks rows.
        bool anyTop = false;
        // A TOP in one member is enough to allow the ORDER BY.
        for (const Core& m : members) anyTop = anyTop || !m.top.empty();
        if (!order.empty() && !orderAllowed && !anyTop)
            Fail("The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, and common "
                 "table expressions, unless TOP, OFFSET or FOR XML is also specified.");
        xmlQuery_ = false;
        // TOP is compared as text, so TOP 1 and TOP (1) both count while TOP (2 - 1) does not;
        // that query is then checked at run time, which costs time but changes no result.
        singleRow_ = members.size() == 1 && (members[0].oneRow || members[0].top == "0" || members[0].top == "1");
        lastColumns_ = MemberColumns(members);
        std::string sql = with;
        if (topLevel) {
            std::vector<TypeRef> types;
            for (const SelectColumn& c : lastColumns_) types.push_back(c.expr.rt);
            // The note goes in front of everything, the WITH included, as ResultColumnTypes reads
            // it from the statement's start.
            sql = ResultTypesNote(types) + sql;
        }
        if (members.size() == 1) {
            sql += members[0].sql + order;
            // SQLite has no TOP. LIMIT comes after ORDER BY, so the rows kept are the first in
            // that order.
            if (!members[0].top.empty()) sql += " LIMIT " + members[0].top;
            return sql;
        }
        for (size_t i = 0; i < members.size(); ++i) {
            if (i) sql += " " + operators[i - 1] + " ";
            // In a compound query SQLite applies LIMIT to the whole, so a member with its own TOP
            // is put in a sub-query to limit that member alone.
            if (members[i].top.empty()) sql += members[i].sql;
            else sql += "SELECT * FROM (" + members[i].sql + " LIMIT " + members[i].top + ")";
        }
        return sql + order;
    }

    // The columns a query gives, typed as the server types a UNION: by the
    // highest type among its members. None when a member has "*".
    static std::vector<SelectColumn> MemberColumns(const std::vector<Core>& members) {
        // Members that differ in their number of columns also give an empty list; SQLite refuses
        // the statement itself.
        for (const Core& m : members)
            if (m.star || m.columns.size() != members[0].columns.size()) return {};
        std::vector<SelectColumn> columns = members[0].columns;
        if (members.size() == 1) return columns;
        for (size_t i = 0; i < columns.size(); ++i) {
            std::vector<TypeRef> types;
            for (const Core& m : members) types.push_back(m.columns[i].expr.rt);
            // Name, label and SQL are those of the first member; just the type is formed from all
            // members.
            columns[i].expr.rt = OperationType("merge", types);
        }
        return columns;
    }

    // A parenthesised list of option words, names and numbers (index hints,
    // query hints, index options): nothing in it may carry a value.
    void SkipOptionList() {
        // Reads up to the closing parenthesis. A literal, a variable or a nested parenthesis in
        // the list is refused rather than dropped in silence.
        ExpectSym("(");
        while (!AcceptSym(")")) {
            const Token& t = Cur();
            bool plain = t.kind == Token::Word || t.kind == Token::QuotedName || t.kind == Token::Number ||
                         t.IsSymbol("=") || t.IsSymbol(",");
            if (!plain) Unexpected("expected an option name");
            ++p_;
        }
    }

    // The tokens from one place to another, upper case, each with its kind.
    std::string Tokens(size_t from, size_t to) const {
        // Each token carries its kind, so the literal 'A' and the name A stay different. Literals
        // keep their case, and a control character ends each token so that neighbours do not run
        // together.
        std::string out;
        for (size_t i = from; i < to && i < t_.size(); ++i)
            out += std::to_string((int)t_[i].kind) + ":" + (t_[i].kind == Token::String ? t_[i].text : Upper(t_[i].text)) + "\x01";
        return out;
    }

    // The ORDER BY terms; resolved gets them with select-list names and
    // positions replaced by their expressions, for the places (a window's
    // ORDER BY) where SQLite does not look them up.
    std::string OrderList(const std::vector<SelectColumn>& columns, std::string& resolved, std::string& badPosition,
                          bool distinct = false) {
        std::string out;
        do {
            size_t start = p_;
            Ex e = Expr();
            // e is the term as written and r the expression it stands for; the two part ways only
            // for a position or a name found in the select list.
            Ex r = e;
            // After DISTINCT the server orders only by what the list gives.
            if (distinct && !columns.empty() && badPosition.empty() && !e.numberLiteral) {
                bool listed = false;
                std::string tokens = Tokens(start, p_);
                for (const SelectColumn& c : columns) {
                    // A term counts as listed if its tokens equal an item's, if it is an item's
                    // alias, or if both are the same column, one perhaps unqualified. So SELECT
                    // DISTINCT T.A ... ORDER BY A passes.
                    listed = c.tokens == tokens || (e.column && !e.qualified && c.name == Upper(e.value)) ||
                             (e.column && c.expr.column && strcasecmp(c.expr.value.c_str(), e.value.c_str()) == 0 &&
                              (!e.qualified || !c.expr.qualified ||
                               strcasecmp(c.expr.qualifier.c_str(), e.qualifier.c_str()) == 0));
                    if (listed) break;
                }
                if (!listed) badPosition = "ORDER BY items must appear in the select list if SELECT DISTINCT is specified.";
            }
            if (e.numberLiteral && e.value.find_first_not_of("0123456789") == std::string::npos) {
                // A number longer than nine digits counts as 0, which is never a valid position,
                // so atol cannot overflow. ORDER BY 2 takes the second column's expression; ORDER
                // BY 0 sets the message.
                size_t k = e.value.size() > 9 ? 0 : (size_t)atol(e.value.c_str());
                if (k >= 1 && k <= columns.size()) r = columns[k - 1].expr;
                else if (badPosition.empty())
                    badPosition = "The ORDER BY position number " + e.value +
                                  " is out of range of the number of items in the select list.";
            } else if (e.column && !e.qualified) {
                for (auto& c : columns) {
                    // The first item with the name wins. An alias and a plain column's own name
                    // are both found, since SelectItem stores either as name.
                    if (c.name == Upper(e.value)) { r = c.expr; break; }
                }
            }
            // A schema column brings its own collation; a computed text has none in SQLite and
            // would sort by bytes, so it is given one.
            bool resolvedText = !r.column && !r.numberLiteral && UnknownOrText(r);
            bool textual = e.ty == Ty::Text || e.ty == Ty::Unknown;
            // A COLLATE on a position would turn the number into an ordinary expression, and
            // SQLite would no longer read it as a position.
            if (e.numberLiteral) textual = false;
            if (e.column && textual) {
                // A bare name keeps its column's collation, unless it names a
                // select-list expression, which has none.
                textual = false;
                std::string u = Upper(e.value);
                for (auto& c : columns) {
                    if (!e.qualified && c.name == u && !c.expr.column) {
                        // ORDER BY AD, where the list says UPPER(X) AS AD, is collated; ORDER BY
                        // AD for the column AD itself is not.
                        textual = c.expr.ty == Ty::Text || c.expr.ty == Ty::Unknown;
                        break;
                    }
                }
            }
            std::string term = textual ? Collated(e) : e.sql;
            std::string resolvedTerm = resolvedText ? Collated(r) : r.sql;
            // The direction is added to both forms, which have to order the rows alike.
            if (Accept("DESC")) { term += " DESC"; resolvedTerm += " DESC"; }
            else if (Accept("ASC")) { term += " ASC"; resolvedTerm += " ASC"; }
            out += (out.empty() ? "" : ", ") + term;
            resolved += (resolved.empty() ? "" : ", ") + resolvedTerm;
        } while (AcceptSym(","));
        return out;
    }

    struct XmlShape {
        std::string mode;     // "RAW" or "AUTO"
        std::string element;  // RAW's element name
    };

    // Reads what follows the query and gives only its shape; XmlQuery does the writing. Any option
    // after a comma is refused by name.
    XmlShape ForXml() {
        Expect("FOR");
        Expect("XML");
        XmlShape shape;
        if (Accept("RAW")) {
            shape.mode = "RAW";
            // The element name RAW uses when none is given in parentheses.
            shape.element = "row";
            if (AcceptSym("(")) {
                if (Cur().kind != Token::String) Unexpected("expected the element name of FOR XML RAW");
                shape.element = t_[p_++].text;
                ExpectSym(")");
            }
        } else if (Accept("AUTO")) {
            shape.mode = "AUTO";
        } else if (At("PATH") || At("EXPLICIT")) {
            Unsupported("FOR XML " + Upper(Cur().text));
        } else {
            Unexpected("expected RAW, AUTO, PATH or EXPLICIT after FOR XML");
        }
        if (AcceptSym(",")) {
            if (Cur().kind != Token::Word) Unexpected("expected an option of FOR XML");
            std::string option = Upper(Cur().text);
            // BINARY is only half of the option's name, so the message completes it.
            if (option == "BINARY") option += " BASE64";
            Unsupported("FOR XML " + shape.mode + ", " + option);
        }
        return shape;
    }

    // Attribute-centric FOR XML RAW and AUTO. Each row becomes one element
    // (mx_xml_row), numbered by row_number() in the query's ORDER BY; TOP
    // limits the rows before they are joined. mx_xml_concat sorts the
    // elements by that number itself, so their order does not depend on the
    // order in which SQLite feeds an aggregate, which it does not promise.
    std::string XmlQuery(const Core& c, const XmlShape& shape, const std::string& order, bool topLevel) {
        // The checks come first because each item needs a name and an expression of its own: a "*"
        // gives neither, and after DISTINCT the row numbers would make every row different.
        if (c.parenthesised) Unsupported("FOR XML on a query in parentheses");
        if (c.star) Unsupported("FOR XML with * in the select list");
        if (c.distinct) Unsupported("FOR XML with SELECT DISTINCT");
        std::string element = shape.element;
        if (shape.mode == "AUTO") {
            if (c.sources.empty()) Unsupported("FOR XML AUTO without a table");
            if (c.sources.size() > 1) Unsupported("FOR XML AUTO over more than one table (nested elements)");
            // AUTO names the element after the alias, or after the table as it was written;
            // "dbo.T" is still a valid XML name, as it may hold a dot.
            element = c.sources[0].alias.empty() ? c.sources[0].written : c.sources[0].alias;
        }
        if (!IsXmlName(element)) Unsupported("FOR XML with the element name '" + element + "'");
        std::string args;
        std::vector<std::string> seen;
        for (const SelectColumn& col : c.columns) {
            if (col.label.empty()) Unsupported("FOR XML with a column without a name");
            if (!IsXmlName(col.label)) Unsupported("FOR XML with the column name '" + col.label + "'");
            // Compared with case, so AD and Ad are two attributes.
            if (std::find(seen.begin(), seen.end(), col.label) != seen.end())
                Fail("Column name '" + col.label +
                     "' is repeated. The same attribute cannot be generated more than once on the same XML tag.");
            seen.push_back(col.label);
            // The declared type decides how a value is written: the column's
            // tables are named for a look-up, an expression gives its type.
            const Ex& e = col.expr;
            std::string tables, typeOrColumn;
            if (e.column) {
                // For a plain column the last two arguments are its tables and its name; for an
                // expression the tables are empty and the second is a type. An empty type means
                // that none is known.
                typeOrColumn = e.value;
                for (const Source& s : c.sources) {
                    bool named = e.qualified ? strcasecmp(e.qualifier.c_str(), (s.alias.empty() ? s.table : s.alias).c_str()) == 0
                                             : true;
                    if (named && !s.table.empty()) tables += (tables.empty() ? "" : ",") + s.table;
                }
            } else {
                // The type of a CONVERT or CAST comes first; otherwise a date and a text get a
                // general type, and a number gets none.
                typeOrColumn = !e.type.empty() ? e.type : e.ty == Ty::Date ? "DATETIME" : e.ty == Ty::Text ? "VARCHAR" : "";
            }
            args += ", " + QuoteText(col.label) + ", " + e.sql + ", " + QuoteText(tables) + ", " + QuoteText(typeOrColumn);
        }
        // order is the resolved form, because a window's ORDER BY does not see the aliases of the
        // select list. An empty window numbers the rows as they come.
        std::string window = order.empty() ? "" : "ORDER BY " + order;
        std::string inner = "SELECT mx_xml_row(" + QuoteText(element) + args + ") AS \"mx_xml\", row_number() OVER (" +
                            window + ") AS \"mx_seq\"" + c.tail;
        // The ORDER BY is repeated for LIMIT: the window's order alone does not settle which rows
        // are kept.
        if (!c.top.empty()) inner += (order.empty() ? "" : " ORDER BY " + order) + " LIMIT " + c.top;
        std::string concat = "mx_xml_concat(\"mx_seq\", \"mx_xml\")";
        // As a scalar sub-query the text, or NULL for no rows, is the value, so neither the column
        // name nor the filter for NULL is needed.
        if (!topLevel) return "SELECT " + concat + " FROM (" + inner + ")";
        // One row with the whole text; none when the query gives no rows.
        return "SELECT \"x\" AS " + QuoteName(kXmlColumn) + " FROM (SELECT " + concat + " AS \"x\" FROM (" + inner +
               ")) WHERE \"x\" IS NOT NULL";
    }

    Core SelectCore(bool topLevel) {
        Core c;
        // Points at this SELECT's own list, which is still empty while the select list is read and
        // fills up with the FROM clause.
        Scope scope(*this, &c.sources);
        Expect("SELECT");
        std::string sql = "SELECT ";
        if (Accept("DISTINCT")) { sql += "DISTINCT "; c.distinct = true; }
        else Accept("ALL");
        if (Accept("TOP")) {
            // TOP (expression) keeps the translated expression; the bare form allows only a
            // number, as otherwise the first column could not be told from it.
            if (AcceptSym("(")) {
                c.top = Expr().sql;
                ExpectSym(")");
            } else if (Cur().kind == Token::Number) {
                c.top = t_[p_++].text;
            } else {
                Unexpected("expected the number of TOP");
            }
            if (At("PERCENT")) Unsupported("TOP ... PERCENT");
            if (At("WITH") && Peek().Is("TIES")) Unsupported("TOP ... WITH TIES");
        }
        int outerAggregates = aggregates_;
        // Counting starts anew for this select list; the outer count is put back at the end.
        aggregates_ = 0;
        bool first = true;
        do {
            std::string item = SelectItem(topLevel, c.columns);
            // Only "*" and T.* end in a star; COUNT(*) ends with its parenthesis.
            if (item.back() == '*') c.star = true;
            sql += (first ? "" : ", ") + item;
            first = false;
        } while (AcceptSym(","));
        if (At("INTO")) Unsupported("SELECT ... INTO");
        // Taken before WHERE and HAVING are read, so an aggregate in HAVING alone does not count.
        bool aggregated = aggregates_ > 0;
        // From here on the text is the tail, which is cut off below and kept apart from the select
        // list.
        size_t tailStart = sql.size();
        c.oneRow = !At("FROM");
        if (Accept("FROM")) {
            sql += " FROM ";
            std::vector<Source>* outer = sources_;
            sources_ = &c.sources;
            // Puts sources_ back even when a refusal is thrown in the middle of the FROM clause.
            struct Restore {
                std::vector<Source>*& slot;
                std::vector<Source>* value;
                ~Restore() { slot = value; }
            } restore{sources_, outer};
            bool firstSource = true;
            do {
                sql += (firstSource ? "" : ", ") + TableSource();
                firstSource = false;
            } while (AcceptSym(","));
        }
        if (Accept("WHERE")) sql += " WHERE " + Expr().sql;
        std::vector<Ex> groups;
        std::vector<std::string> groupTokens;
        bool grouped = false;
        if (Accept("GROUP")) {
            Expect("BY");
            if (At("ALL")) Unsupported("GROUP BY ALL");
            sql += " GROUP BY ";
            bool firstTerm = true;
            do {
                size_t start = p_;
                groups.push_back(Expr());
                // The tokens are kept beside the expression so that CheckGrouped can match
                // expressions and not only columns.
                groupTokens.push_back(Tokens(start, p_));
                sql += (firstTerm ? "" : ", ") + groups.back().sql;
                firstTerm = false;
            } while (AcceptSym(","));
            if (At("WITH")) Unsupported("GROUP BY ... WITH " + Upper(Peek().text));
            grouped = true;
        }
        if (grouped || aggregated) CheckGrouped(c, groups, groupTokens);
        // Aggregates without GROUP BY fold all rows into one, even when there are none.
        if (aggregated && !grouped) c.oneRow = true;
        if (Accept("HAVING")) sql += " HAVING " + Expr().sql;
        // Possible only now: the select list came before the FROM clause that tells which tables
        // its columns are from.
        for (SelectColumn& col : c.columns) col.expr.rt = Resolve(col.expr.rt, c.sources);
        std::string tail = sql.substr(tailStart);
        sql.resize(tailStart);
        PutNotes(sql, &c.sources);
        PutNotes(tail, &c.sources);
        // The items hold their own copies of the SQL, and XmlQuery and OrderList write those
        // again, so the markers in them need replacing too.
        for (SelectColumn& col : c.columns) PutNotes(col.expr.sql, &c.sources);
        c.sql = sql + tail;
        c.tail = tail;
        // Last, so that all sub-queries of this SELECT have already settled their own counts.
        aggregates_ = outerAggregates;
        return c;
    }

    // A column of a grouped or aggregated query's select list must be one it
    // groups by, as the server requires (SQLite would pick any row's value).
    // A column named with a table of an outer query is that query's.
    void CheckGrouped(const Core& c, const std::vector<Ex>& groups, const std::vector<std::string>& groupTokens) {
        for (const SelectColumn& col : c.columns) {
            const Ex& e = col.expr;
            // Only plain columns are checked; an expression that mixes grouped and other columns
            // passes through.
            if (!e.column) continue;
            std::string exposed;
            for (const Source& s : c.sources) {
                std::string name = s.alias.empty() ? s.written : s.alias;
                // An unqualified column is reported with the first source's name, as the schema
                // that would tell its real table is not at hand.
                if (!e.qualified) {
                    exposed = name;
                    break;
                }
                if (strcasecmp(e.qualifier.c_str(), name.c_str()) == 0 ||
                    (s.alias.empty() && strcasecmp(e.qualifier.c_str(), s.table.c_str()) == 0)) {
                    exposed = e.qualifier;
                    break;
                }
            }
            // No source here has that name, so the column is one of an outer query and constant
            // for this one.
            if (exposed.empty()) continue;
            bool listed = false;
            for (size_t i = 0; i < groups.size(); ++i) {
                const Ex& g = groups[i];
                // Matches by tokens or by column name, where a missing qualifier on either side is
                // accepted: SELECT T.A ... GROUP BY A is fine.
                listed = groupTokens[i] == col.tokens ||
                         (g.column && strcasecmp(g.value.c_str(), e.value.c_str()) == 0 &&
                          (!g.qualified || !e.qualified || strcasecmp(g.qualifier.c_str(), e.qualifier.c_str()) == 0));
                if (listed) break;
            }
            if (!listed)
                Fail("Column '" + exposed + "." + e.value + "' is invalid in the select list because it is not "
                     "contained in either an aggregate function or the GROUP BY clause.");
        }
    }

    // The columns a type names, looked up among the sources of the query
    // they are written in; a name none of them has is left for the query
    // around it (a correlated sub-query).
    static TypeRef Resolve(const TypeRef& t, const std::vector<Source>& sources) {
        if (!t) return t;
        // Rebuilds the operation only if an argument changed. Nodes are shared and constant, so a
        // changed type is always a new node.
        if (t->kind == TypeNode::Operation) {
            std::vector<TypeRef> args;
            bool changed = false;
            for (const TypeRef& a : t->args) {
                args.push_back(Resolve(a, sources));
                changed = changed || args.back() != a;
            }
            return changed ? OperationType(t->name, args) : t;
        }
        // A column once resolved is left alone, so an outer query with a table of the same name
        // cannot claim it.
        if (t->kind != TypeNode::Column || t->resolved) return t;
        const std::string& q = t->qualifier;
        std::vector<std::string> tables;
        for (const Source& s : sources) {
            bool named = q.empty() || (s.alias.empty() ? strcasecmp(q.c_str(), s.table.c_str()) == 0 ||
                                                             strcasecmp(q.c_str(), s.written.c_str()) == 0
                                                       : strcasecmp(q.c_str(), s.alias.c_str()) == 0);
            if (!named) continue;
            // A derived table's column already has its type from the inner query. A qualified name
            // it does not have is unknown; an unqualified one may still belong to the next source.
            if (s.derived) {
                for (const SelectColumn& c : s.columns)
                    if (c.name == Upper(t->column)) return c.expr.rt ? c.expr.rt : UnknownType();
                if (!q.empty()) return UnknownType();
                continue;
            }
            if (!s.table.empty()) tables.push_back(s.table);
        }
        // Left as it was, for the enclosing SelectCore to try with its own sources.
        if (tables.empty()) return t;
        auto resolved = std::make_shared<TypeNode>(*t);
        // Several tables are kept when the column is unqualified; which of them has it is left for
        // the schema to tell.
        resolved->tables = tables;
        resolved->resolved = true;
        return resolved;
    }

    // A marker no one else writes: control characters in a literal, used
    // only when the statement holds none.
    std::string NoteMarker(const TypeRef& type) {
        // With a control character in the source text a marker could be mistaken for a literal of
        // the statement, so no note is made. Callers then leave the note argument out.
        if (text_.find('\x01') != std::string::npos) return std::string();
        // The number is closed by a second control character, so marker 1 is not found inside
        // marker 10. The quotes around it belong to the marker and are replaced with it.
        std::string marker = "'\x01" + std::to_string(notes_.size()) + "\x01'";
        notes_.emplace_back(marker, type);
        return marker;
    }

    // Replaces the markers in sql by the notes, resolved against sources.
    void PutNotes(std::string& sql, const std::vector<Source>* sources) {
        // Runs on every SELECT, so the common case without markers leaves at once.
        if (notes_.empty() || sql.find('\x01') == std::string::npos) return;
        for (auto& n : notes_) {
            size_t at = sql.find(n.first);
            if (at == std::string::npos) continue;
            std::string note = QuoteText(TypeNoteText(sources ? Resolve(n.second, *sources) : n.second));
            // The search goes on behind the inserted note, and every occurrence is replaced, since
            // an expression may have been written more than once.
            for (; at != std::string::npos; at = sql.find(n.first, at + note.size())) sql.replace(at, n.first.size(), note);
        }
    }

    // A literal may name a column here, as in SELECT A 'Ad', which AtName does not allow for
    // tables.
    bool AtAliasToken() const {
        return (Cur().kind == Token::Word && !Reserved(Cur())) || Cur().kind == Token::QuotedName ||
               Cur().kind == Token::String;
    }

    std::string SelectItem(bool topLevel, std::vector<SelectColumn>& columns) {
        // A star adds no entry to columns. Code that counts them has to look at Core::star as
        // well.
        if (AcceptSym("*")) return "*";
        if ((Cur().kind == Token::Word || Cur().kind == Token::QuotedName) && Peek().IsSymbol(".") &&
            Peek(2).IsSymbol("*")) {
            // Three tokens are taken, the name, the dot and the star; a schema in front of the
            // name is not read here.
            std::string t = t_[p_].text;
            p_ += 3;
            return QuoteName(t) + ".*";
        }
        if (Cur().kind == Token::Variable && Peek().IsSymbol("=")) Unsupported("assignment to variable " + Cur().text);
        std::string alias;
        bool hasAlias = false;
        // "alias = expr" names the column; only a select list reads it so.
        if (AtAliasToken() && Peek().IsSymbol("=")) {
            alias = t_[p_].text;
            hasAlias = true;
            p_ += 2;
        }
        // Marks where the expression starts, behind an "alias =", so its tokens can be compared
        // with those of GROUP BY and ORDER BY.
        size_t start = p_;
        Ex e = Expr();
        std::string tokens = Tokens(start, p_);
        if (!hasAlias) {
            if (Accept("AS")) {
                // After AS any word will do, even a reserved one; without AS only a word that
                // cannot start the next clause is taken.
                if (!AtAliasToken() && Cur().kind != Token::Word) Unexpected("expected a column name after AS");
                alias = t_[p_++].text;
                hasAlias = true;
            } else if (AtAliasToken()) {
                alias = t_[p_++].text;
                hasAlias = true;
            }
        }
        // A literal text column of a derived table compares as the
        // database's texts do, as on the server.
        if (!topLevel && e.textLiteral) e.sql = Collated(e);
        // A plain column is known by its own name; an unnamed expression keeps an empty name,
        // which FOR XML refuses.
        std::string name = hasAlias ? alias : (e.column ? e.value : std::string());
        columns.push_back({Upper(name), e, name, tokens});
        if (hasAlias) return e.sql + " AS " + QuoteName(alias);
        // The server names a computed column with nothing; so does this.
        if (topLevel && !e.column) return e.sql + " AS \"\"";
        return e.sql;
    }

    // table: the stored table the hints follow, whose indexes an INDEX hint
    // names (empty for a WITH query's name); numbered indexes are not looked up.
    void HintList(const std::string& table) {
        ExpectSym("(");
        do {
            if (Cur().kind != Token::Word) Unexpected("expected a table hint");
            std::string hint = Upper(t_[p_++].text);
            if (!IsTableHint(hint)) Unsupported("table hint " + hint);
            if (hint == "INDEX") {
                // Notes the names among the tokens of a range and passes over numbers, commas and
                // parentheses, so INDEX(IX_A, 2) notes IX_A alone.
                auto named = [&](size_t from, size_t to) {
                    for (size_t i = from; i < to && !table.empty(); ++i)
                        if (t_[i].kind == Token::Word || t_[i].kind == Token::QuotedName)
                            hints_.push_back(IndexHint{table, t_[i].text});
                };
                if (AcceptSym("=")) {
                    if (Cur().kind != Token::Word && Cur().kind != Token::QuotedName && Cur().kind != Token::Number)
                        Unexpected("expected the index of the hint");
                    ++p_;
                    // The token just consumed is the whole range.
                    named(p_ - 1, p_);
                } else if (AtSym("(")) {
                    // The position before the parenthesis is kept because SkipOptionList only
                    // checks and skips; the names are picked from the same tokens afterwards.
                    size_t from = p_;
                    SkipOptionList();
                    named(from, p_);
                } else {
                    Unexpected("expected the index of the hint");
                }
            }
        } while (AcceptSym(","));
        ExpectSym(")");
    }

    // Hints after a table: "(NOLOCK)", "WITH (NOLOCK)", "WITH (INDEX(IDX))".
    bool SkipHints(const std::string& table) {
        bool any = false;
        for (;;) {
            if (At("WITH") && Peek().IsSymbol("(")) {
                // Steps over WITH so that HintList starts at the parenthesis in both forms.
                ++p_;
                HintList(table);
            } else if (AtSym("(") && Peek().kind == Token::Word && IsTableHint(Upper(Peek().text))) {
                HintList(table);
            } else {
                return any;
            }
            any = true;
        }
    }

    // Reads one item of the FROM list with all the joins that hang on it, left to right; the
    // sources themselves are recorded by PrimarySource.
    std::string TableSource() {
        Depth d(*this);
        std::string sql = PrimarySource();
        for (;;) {
            std::string join;
            if (Accept("INNER")) {
                join = "JOIN";
            } else if (At("LEFT") || At("RIGHT") || At("FULL")) {
                join = Upper(t_[p_++].text) + " JOIN";
                // OUTER adds nothing to LEFT, RIGHT or FULL and is dropped.
                Accept("OUTER");
            } else if (At("CROSS")) {
                if (Peek().Is("APPLY")) Unsupported("CROSS APPLY");
                ++p_;
                join = "CROSS JOIN";
            } else if (At("OUTER") && Peek().Is("APPLY")) {
                Unsupported("OUTER APPLY");
            } else if (At("JOIN")) {
                join = "JOIN";
            } else {
                break;
            }
            // A join hint such as LOOP or HASH tells the server how to join, not what; it is read
            // and left out.
            if (Accept("LOOP") || Accept("HASH") || Accept("MERGE") || Accept("REMOTE")) {}
            Expect("JOIN");
            sql += " " + join + " " + PrimarySource();
            // CROSS JOIN has no condition; for the others the server requires ON.
            if (join != "CROSS JOIN") {
                Expect("ON");
                sql += " ON " + Expr().sql;
            }
        }
        return sql;
    }

    std::string PrimarySource() {
        std::string sql;
        Source source;
        if (AtSym("(")) {
            ++p_;
            if (At("SELECT") || At("WITH")) {
                sql = "(" + Query(false) + ")";
                ExpectSym(")");
                source.derived = true;
                // Copied before anything else is parsed, as the next query overwrites
                // lastColumns_.
                source.columns = lastColumns_;
            } else {
                // Joins in parentheses: the inner calls have already recorded their tables, so
                // this branch returns without adding a source of its own.
                sql = "(" + TableSource() + ")";
                ExpectSym(")");
                return sql;
            }
        } else {
            if (Cur().kind == Token::Variable) Unsupported("table variable " + Cur().text);
            std::vector<std::string> parts = NameParts();
            // A parenthesis behind a name is a list of hints if it starts with a hint's name, and
            // otherwise a function's arguments.
            if (AtSym("(") && !(Peek().kind == Token::Word && IsTableHint(Upper(Peek().text))))
                Unsupported("table-valued function " + parts.back());
            std::string name = ObjectName(parts);
            for (const std::string& cte : ctes_) {
                // SQLite would recurse without the server's limit.
                if (strcasecmp(cte.c_str(), name.c_str()) == 0) Unsupported("a recursive WITH query (" + name + ")");
            }
            sql = QuoteName(name);
            source.table = name;
            // A WITH name is looked up before the name is taken for a stored table, so it hides a
            // table of the same name.
            auto cte = cteColumns_.find(Upper(name));
            if (cte != cteColumns_.end()) {
                source.derived = true;
                source.columns = cte->second;
            }
            // The parts are joined again with dots but without their brackets, for the matching of
            // qualifiers and for the element name of FOR XML AUTO.
            for (size_t i = 0; i < parts.size(); ++i) source.written += (i ? "." : "") + parts[i];
        }
        // Indexes belong to stored tables; for a derived table or a WITH name the empty text keeps
        // the hint from being recorded.
        const std::string hinted = source.derived ? std::string() : source.table;
        // Hints may stand before or after the alias, so they are looked for in both places.
        SkipHints(hinted);
        if (Accept("AS") || AtName()) {
            source.alias = Name();
            sql += " AS " + QuoteName(source.alias);
        }
        SkipHints(hinted);
        // Null outside a FROM clause, where there is no list to fill.
        if (sources_) sources_->push_back(source);
        return sql;
    }

    // ---- expressions -------------------------------------------------------

    Ex Expr() {
        // Lowest level of the expression grammar: OR, then AND, NOT, predicates, addition,
        // multiplication, signs and single values. Each level calls the next, so the binding of
        // the operators is fixed by the order of the calls.
        Depth d(*this);
        Ex l = AndExpr();
        while (Accept("OR")) {
            Ex r = AndExpr();
            // Both sides go through Operand, so A = 1 OR B = 2 AND C = 3 comes out with the AND
            // group in parentheses of its own.
            l = Ex{Operand(l) + " OR " + Operand(r), Ty::Number, false};
        }
        return l;
    }

    Ex AndExpr() {
        Ex l = NotExpr();
        while (Accept("AND")) {
            Ex r = NotExpr();
            l = Ex{Operand(l) + " AND " + Operand(r), Ty::Number, false};
        }
        return l;
    }

    Ex NotExpr() {
        if (Accept("NOT")) {
            // NOT calls itself without passing through Expr, so it has to count its own depth.
            Depth d(*this);
            Ex e = NotExpr();
            return Ex{"NOT " + Operand(e), Ty::Number, false};
        }
        return Predicate();
    }

    // A number beside a column compares as a number: on the server a text
    // column's value is converted ('05' = 5). The numeric affinity makes
    // SQLite convert a text operand; a numeric column keeps its index.
    static std::string NumberBesideColumn(const Ex& n) { return "CAST(" + n.sql + " AS NUMERIC)"; }

    // A text that is not a column and so brings no collation of its own.
    static bool TextOperand(const Ex& e) { return !e.column && e.ty == Ty::Text; }
    static bool UnknownOrText(const Ex& e) { return e.ty == Ty::Text || e.ty == Ty::Unknown; }

    // Text compares under the Turkish case-insensitive collation. Columns of
    // the schema carry it; literals and computed texts are given it here.
    Ex Compare(const Ex& l, const std::string& op, const Ex& r) {
        // The cases run from the most specific to the general and only the first that fits
        // applies. A date text beside a column is converted by the column's type; a number beside
        // a column gets numeric affinity; otherwise the text side that lacks a collation is given
        // one. A comparison with nothing known about either side is written as it stands.
        std::string ls = Operand(l), rs = Operand(r);
        if (l.column && DateLike(r)) rs = ColumnValue(r, TablesOf(l), l.value);
        else if (r.column && DateLike(l)) ls = ColumnValue(l, TablesOf(r), r.value);
        else if (l.column && r.numberLiteral) rs = NumberBesideColumn(r);
        else if (r.column && l.numberLiteral) ls = NumberBesideColumn(l);
        else if (r.textLiteral) rs = Collated(r);
        else if (l.textLiteral) ls = Collated(l);
        else if (TextOperand(l) || (!l.column && l.ty == Ty::Unknown && TextOperand(r))) ls = Collated(l);
        else if (TextOperand(r)) rs = Collated(r);
        // A comparison gives a truth value, typed as a number and marked as needing parentheses.
        return Ex{ls + " " + op + " " + rs, Ty::Number, false};
    }

    // The left side of IN and BETWEEN decides their collation.
    std::string LeftOfSet(const Ex& l) { return (!l.column && UnknownOrText(l) && !l.numberLiteral) ? Collated(l) : Operand(l); }

    Ex Predicate() {
        Ex l = Additive();
        static const std::pair<const char*, const char*> kCompare[] = {
            {"=", "="}, {"<>", "<>"}, {"!=", "<>"}, {"<", "<"}, {">", ">"}, {"<=", "<="}, {">=", ">="},
            {"!<", ">="}, {"!>", "<="}};
        for (auto& c : kCompare) {
            // The server's "!<" and "!>" are written as ">=" and "<="; the tokenizer already gives
            // each pair as one symbol, so "<" cannot match the start of "<=".
            if (AcceptSym(c.first)) {
                // ANY, ALL and SOME can only appear directly behind the operator, so testing here
                // gives a clear message before Additive fails on the word.
                if (At("ANY") || At("ALL") || At("SOME")) Unsupported("comparison with " + Upper(Cur().text));
                if (AtSym("*")) Unsupported("the old outer-join operator =*");
                return Compare(l, c.second, Additive());
            }
        }
        // Multiplicative leaves a "*" alone when "=" follows, so that it arrives here and is
        // refused as an outer join.
        if (AtSym("*") && Peek().IsSymbol("=")) Unsupported("the old outer-join operator *=");
        bool negated = false;
        // NOT is consumed only when one of the three words follows.
        if (At("NOT") && (Peek().Is("LIKE") || Peek().Is("IN") || Peek().Is("BETWEEN"))) {
            ++p_;
            negated = true;
        }
        std::string notText = negated ? " NOT" : "";
        if (Accept("LIKE")) {
            Ex pattern = Additive();
            // LIKE is written without a COLLATE, which has no influence on SQLite's LIKE.
            std::string sql = Operand(l) + notText + " LIKE " + Operand(pattern);
            if (Accept("ESCAPE")) sql += " ESCAPE " + Operand(Additive());
            return Ex{sql, Ty::Number, false};
        }
        if (Accept("IN")) {
            ExpectSym("(");
            std::string list;
            // A sub-query gives the list itself. It is read as an ordinary nested query, so an
            // ORDER BY in it without TOP is refused.
            if (At("SELECT") || At("WITH")) {
                list = Query(false);
            } else {
                if (AtSym(")")) Unexpected("expected the values of IN");
                do {
                    Ex v = Expr();
                    // Each date text in the list is converted on its own, by the declared type of
                    // the column on the left.
                    list += (list.empty() ? "" : ", ") + (l.column && DateLike(v) ? ColumnValue(v, TablesOf(l), l.value) : v.sql);
                } while (AcceptSym(","));
            }
            ExpectSym(")");
            return Ex{LeftOfSet(l) + notText + " IN (" + list + ")", Ty::Number, false};
        }
        if (Accept("BETWEEN")) {
            // The bounds are read one level below the predicates; read with Expr, the AND between
            // them would be taken as the logical one.
            Ex lo = Additive();
            Expect("AND");
            Ex hi = Additive();
            auto bound = [&](const Ex& b) {
                // A bound is treated like the right side of a comparison: dates by the column's
                // type, numbers with numeric affinity, the rest as they are.
                if (l.column && DateLike(b)) return ColumnValue(b, TablesOf(l), l.value);
                return l.column && b.numberLiteral ? NumberBesideColumn(b) : Operand(b);
            };
            return Ex{LeftOfSet(l) + notText + " BETWEEN " + bound(lo) + " AND " + bound(hi), Ty::Number, false};
        }
        if (negated) Unexpected("expected LIKE, IN or BETWEEN");
        if (Accept("IS")) {
            bool isNot = Accept("NOT");
            Expect("NULL");
            return Ex{Operand(l) + (isNot ? " IS NOT NULL" : " IS NULL"), Ty::Number, false};
        }
        // No operator followed: the value passes up unchanged with its marks, which is how a bare
        // column stays recognisable to the select list.
        return l;
    }

    Ex Additive() {
        Ex l = Multiplicative();
        for (;;) {
            if (AcceptSym("+")) {
                l = Plus(l, Multiplicative());
            } else if (AcceptSym("-")) {
                Ex r = Multiplicative();
                // Two numbers give a number, and a date less something that is not a date gives a
                // date. A date less a date is left unknown.
                Ty ty = l.ty == Ty::Number && r.ty == Ty::Number ? Ty::Number
                        : l.ty == Ty::Date && r.ty != Ty::Date   ? Ty::Date
                                                                 : Ty::Unknown;
                TypeRef rt = OperationType("sub", {l.rt, r.rt});
                l = Typed(Ex{Noted("mx_sub", l, r, rt), ty}, rt);
            } else if (AtSym("&") || AtSym("|")) {
                // The bit operators rank with "+" and "-" on the server, so they are read in the
                // same loop from left to right, and Operand writes that grouping out.
                std::string op = t_[p_++].text;
                Ex r = Multiplicative();
                l = Typed(Ex{Operand(l) + " " + op + " " + Operand(r), Ty::Number, false},
                          OperationType("merge", {l.rt, r.rt}));
            } else if (AtSym("^")) {
                Unsupported("the operator ^");
            } else if (AtSym("||")) {
                Unsupported("the operator ||");
            } else {
                return l;
            }
        }
    }

    // An operation's call with the type of its result, by which it keeps the
    // server's scale (money's four decimals, a decimal's scale) and range.
    std::string Noted(const char* fn, const Ex& l, const Ex& r, const TypeRef& rt) {
        // A call needs no outer parentheses, so the result is usable as an operand directly.
        // Without a marker the function gets two arguments and no type.
        std::string marker = rt ? NoteMarker(rt) : std::string();
        return std::string(fn) + "(" + l.sql + ", " + r.sql + (marker.empty() ? "" : ", " + marker) + ")";
    }

    // "+" as the server decides it by operand types: known here for literals,
    // decided by value otherwise (mx_add).
    Ex Plus(const Ex& l, const Ex& r) {
        TypeRef rt = OperationType("add", {l.rt, r.rt});
        // Two known texts are joined with "||", so '1' + '2' gives '12'. SQLite's "+" would add
        // them to 3.
        if (l.ty == Ty::Text && r.ty == Ty::Text) return Typed(Ex{Operand(l) + " || " + Operand(r), Ty::Text, false}, rt);
        Ty ty = Ty::Unknown;
        // One known number makes the sum a number, since the server converts the text beside it; a
        // date and a number give a date. Everything else, such as two columns, stays unknown.
        if (l.ty == Ty::Number && r.ty == Ty::Number) ty = Ty::Number;
        else if ((l.ty == Ty::Date && r.ty == Ty::Number) || (l.ty == Ty::Number && r.ty == Ty::Date)) ty = Ty::Date;
        else if (l.ty == Ty::Number || r.ty == Ty::Number) ty = Ty::Number;
        return Typed(Ex{Noted("mx_add", l, r, rt), ty}, rt);
    }

    Ex Multiplicative() {
        Ex l = Unary();
        for (;;) {
            // The look at "=" keeps "A *= B" whole for Predicate to refuse.
            if (AtSym("*") && !Peek().IsSymbol("=")) {
                ++p_;
                Ex r = Unary();
                // Checked: SQLite would turn an overflow into a float.
                TypeRef rt = OperationType("mul", {l.rt, r.rt});
                l = Typed(Ex{Noted("mx_mul", l, r, rt), Ty::Number}, rt);
            } else if (AcceptSym("/")) {
                Ex r = Unary();
                // The server refuses a division by zero, SQLite would give
                // NULL; and an amount stored as a whole number divides as money.
                TypeRef rt = OperationType("div", {l.rt, r.rt});
                // The type decides how the quotient is formed: two integers divide as integers on
                // the server, so 7 / 2 is 3.
                l = Typed(Ex{Noted("mx_div", l, r, rt), Ty::Number}, rt);
            } else if (AcceptSym("%")) {
                Ex r = Unary();
                TypeRef rt = OperationType("mod", {l.rt, r.rt});
                l = Typed(Ex{Noted("mx_mod", l, r, rt), Ty::Number}, rt);
            } else {
                return l;
            }
        }
    }

    Ex Unary() {
        if (AcceptSym("-")) {
            Depth d(*this);
            Ex e = Unary();
            // A sign joins the literal, which stays a literal: "-5" is written (-5) and still gets
            // the treatment of numbers beside columns. A second minus goes the other way and
            // wraps, since two minus signs in a row would start a comment.
            if (e.numberLiteral && e.value[0] != '-') {
                e.value = "-" + e.value;
                e.sql = "(" + e.value + ")";
                return e;
            }
            return Typed(Ex{"-" + Operand(e), e.ty == Ty::Number ? Ty::Number : Ty::Unknown, false},
                         OperationType("neg", {e.rt}));
        }
        // A plus sign changes nothing and is dropped.
        if (AcceptSym("+")) return Unary();
        if (AcceptSym("~")) {
            Depth d(*this);
            Ex e = Unary();
            // Turning the bits keeps the operand's type.
            return Typed(Ex{"~" + Operand(e), Ty::Number, false}, e.rt);
        }
        Ex e = Primary();
        if (Accept("COLLATE")) {
            std::string name = Name();
            // Only the collation that the database's texts already have is accepted. The result is
            // no longer a bare column, so the rules for columns stop applying to it.
            if (strcasecmp(name.c_str(), "Turkish_CI_AS") != 0) Unsupported("COLLATE " + name);
            e = Typed(Ex{Collated(e), e.ty, false}, e.rt);
        }
        return e;
    }

    static Ex TextLiteral(const std::string& value) {
        // Used for literals of the statement and for dates that ConvertTo has already worked out.
        Ex e{QuoteText(value), Ty::Text};
        e.value = value;
        e.textLiteral = true;
        if (IsStoredDateText(value.data(), value.size())) {
            // Read as a date, as a result text of this shape is.
            e.ty = Ty::Date;
            e.textLiteral = false;
        } else {
            // The length is counted in bytes of the text, and an empty one counts as 1, since a
            // VARCHAR cannot have length 0.
            e.rt = KnownType("VARCHAR(" + std::to_string(std::max<size_t>(value.size(), 1)) + ")");
        }
        return e;
    }

    // A number literal's type: an int, a decimal with the digits written, a
    // float with an exponent.
    static TypeRef NumberLiteralType(const std::string& text) {
        if (text.find_first_of("eE") != std::string::npos) return KnownType("FLOAT");
        size_t dot = text.find('.');
        std::string whole = text.substr(0, dot), fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
        // Leading zeros do not count towards the precision. For a whole part of zeros alone
        // find_first_not_of gives npos, and the minimum turns that into erasing all of it.
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
        // Ten digits are compared as text, which is right at equal length: 2147483647 is an INT
        // and 2147483648 becomes DECIMAL(10,0).
        if (dot == std::string::npos && (whole.size() < 10 || (whole.size() == 10 && whole <= "2147483647")))
            return KnownType("INT");
        // 12.50 has the digits 12 and 50 and gives DECIMAL(4,2); 0.05 gives DECIMAL(2,2), as its
        // whole part is empty by now.
        size_t precision = std::max<size_t>(whole.size() + fraction.size(), 1);
        // 38 digits are the most a server decimal can hold.
        if (precision > 38) return KnownType("FLOAT");
        return KnownType("DECIMAL(" + std::to_string(precision) + "," + std::to_string(fraction.size()) + ")");
    }

    Ex Primary() {
        // Reached for every value, so parentheses, CASE and nested calls all count towards the
        // limit on depth.
        Depth d(*this);
        const Token& t = Cur();
        switch (t.kind) {
        case Token::Number: {
            ++p_;
            Ex e{t.text, Ty::Number};
            e.numberLiteral = true;
            e.value = t.text;
            e.rt = NumberLiteralType(t.text);
            return e;
        }
        case Token::HexNumber:
            ++p_;
            // SQLite wants an even number of digits in a blob literal, so 0xABC is padded to
            // X'0ABC'.
            if (t.text.size() % 2) return Ex{"X'0" + t.text + "'", Ty::Unknown};
            return Ex{"X'" + t.text + "'", Ty::Unknown};
        case Token::String:
            ++p_;
            return TextLiteral(t.text);
        case Token::Variable: {
            std::string u = Upper(t.text);
            // The server's counters for the last insert and the last change map to SQLite's own,
            // which are kept per connection.
            if (u == "@@IDENTITY") { ++p_; return Ex{"last_insert_rowid()", Ty::Number}; }
            if (u == "@@ROWCOUNT") { ++p_; return Ex{"changes()", Ty::Number}; }
            Unsupported("variable " + t.text);
        }
        case Token::Symbol:
            if (t.text == "(") {
                ++p_;
                if (At("SELECT") || At("WITH")) {
                    // Marked as scalar, which is what allows FOR XML inside the parentheses.
                    std::string q = Query(false, true);
                    ExpectSym(")");
                    // A sub-query that may give more than one row is counted
                    // whole: SQLite would take its first row. Its value stays
                    // a column, with the affinity it has.
                    if (!singleRow_)
                        q = "WITH \"mx_scalar\" (\"mx_v\") AS (" + q + ") SELECT \"mx_v\" FROM (SELECT \"mx_v\", "
                            "count(*) OVER () AS \"mx_n\" FROM \"mx_scalar\") WHERE mx_single_row(\"mx_n\")";
                    // FOR XML gives a text.
                    return Typed(Ex{"(" + q + ")", xmlQuery_ ? Ty::Text : Ty::Unknown},
                                 !xmlQuery_ && !lastColumns_.empty() ? lastColumns_[0].expr.rt : nullptr);
                }
                Ex e = Expr();
                ExpectSym(")");
                // The parentheses are kept in the text. The marks of a column and of a text
                // literal go, as the rules for those expect a bare one; that of a number literal
                // stays.
                e.sql = "(" + e.sql + ")";
                e.atomic = true;
                e.column = false;
                e.textLiteral = false;
                return e;
            }
            Unexpected("expected a value");
        case Token::End: Unexpected("expected a value");
        default: break;
        }
        std::string u = Upper(t.text);
        if (t.kind == Token::Word) {
            if (u == "NULL") { ++p_; return Typed(Ex{"NULL", Ty::Null}, KnownType("NULL")); }
            if (u == "CASE") return Case();
            if (u == "EXISTS") {
                ++p_;
                ExpectSym("(");
                std::string q = Query(false);
                ExpectSym(")");
                return Ex{"EXISTS (" + q + ")", Ty::Number};
            }
            if (u == "CURRENT_TIMESTAMP") { ++p_; return Typed(Ex{"mx_getdate()", Ty::Date}, KnownType("DATETIME")); }
            if (u == "CAST" && Peek().IsSymbol("(")) return Cast();
            if (u == "CONVERT" && Peek().IsSymbol("(")) return Convert();
            // Both words are reserved because of the joins; the parenthesis shows the function, so
            // this test has to come before the one for reserved words.
            if ((u == "LEFT" || u == "RIGHT") && Peek().IsSymbol("(")) {
                ++p_;
                return Call({u});
            }
            // Stops a clause's keyword from being read as a column when a value is missing, as in
            // SELECT A, FROM T.
            if (Reserved(t)) Unexpected("expected a value");
        }
        std::vector<std::string> parts = NameParts();
        if (AtSym("(")) return Call(parts);
        // dbo.T.X is the same column as T.X; the schema goes, so that the qualifier can match a
        // source.
        if (parts.size() == 3 && strcasecmp(parts[0].c_str(), "dbo") == 0) parts.erase(parts.begin());
        if (parts.size() > 2) Unsupported("a name in another database or schema (" + parts[0] + "." + parts[1] + ")");
        std::string sql;
        for (size_t i = 0; i < parts.size(); ++i) sql += (i ? "." : "") + QuoteName(parts[i]);
        Ex e{sql, Ty::Unknown};
        e.column = true;
        e.qualified = parts.size() > 1;
        if (e.qualified) e.qualifier = parts[0];
        e.value = parts.back();
        // At first the type is just the column's name. Resolve adds the tables, and the schema
        // gives the type when the statement runs.
        e.rt = ColumnType(e.qualifier, e.value);
        return e;
    }

    Ex Case() {
        Expect("CASE");
        std::string sql = "CASE";
        // The simple form, CASE X WHEN 1, has an operand in front of WHEN; the searched form has
        // conditions and no operand.
        bool simple = !At("WHEN");
        if (simple) {
            Ex base = Expr();
            // The operand's collation decides the comparisons with the WHEN values, so a computed
            // text is given one here and a literal in a WHEN below.
            sql += " " + (TextOperand(base) ? Collated(base) : Operand(base));
        }
        Ty ty = Ty::Null;
        bool any = false;
        std::vector<TypeRef> types;
        while (Accept("WHEN")) {
            Ex w = Expr();
            Expect("THEN");
            Ex v = Expr();
            sql += " WHEN " + (simple && w.textLiteral ? Collated(w) : Operand(w)) + " THEN " + Operand(v);
            // The first branch sets the type and later ones are merged into it: 5 and NULL give a
            // number, 5 and 'a' give unknown.
            ty = any ? Merge(ty, v.ty) : v.ty;
            types.push_back(v.rt);
            any = true;
        }
        if (!any) Unexpected("expected WHEN");
        if (Accept("ELSE")) {
            Ex v = Expr();
            sql += " ELSE " + Operand(v);
            ty = Merge(ty, v.ty);
            types.push_back(v.rt);
        }
        Expect("END");
        // A missing ELSE adds nothing to the types, since the NULL it stands for fits any of them.
        return Typed(Ex{sql + " END", ty}, OperationType("merge", types));
    }

    // Reads a name with an optional size and scale: "decimal(5, 2)" comes back with the text
    // DECIMAL(5,2), without spaces. It does not check that the name is known; the callers do that.
    TypeSpec Type() {
        if (Cur().kind != Token::Word && Cur().kind != Token::QuotedName) Unexpected("expected a type");
        TypeSpec t;
        t.name = Upper(t_[p_++].text);
        t.text = t.name;
        t.kind = KindOf(t.name);
        // DOUBLE PRECISION is two words for FLOAT and is stored under that name from here on.
        if (t.name == "DOUBLE" && Accept("PRECISION")) { t.name = t.text = "FLOAT"; t.kind = TypeSpec::Float; }
        if (AcceptSym("(")) {
            if (Accept("MAX")) {
                t.text += "(MAX)";
            } else {
                if (Cur().kind != Token::Number) Unexpected("expected the size of the type");
                t.text += "(" + t_[p_++].text;
                if (AcceptSym(",")) {
                    if (Cur().kind != Token::Number) Unexpected("expected the scale of the type");
                    t.text += "," + t_[p_++].text;
                }
                t.text += ")";
            }
            ExpectSym(")");
        }
        return t;
    }

    Ex ConvertTo(const TypeSpec& type, const Ex& value, const std::string& style) {
        // Refused before anything is written: the remaining types have no conversion here.
        if (type.kind == TypeSpec::Other || type.kind == TypeSpec::Binary) Unsupported("CONVERT to " + type.text);
        if (type.kind == TypeSpec::Date && value.ty == Ty::Text && value.textLiteral) {
            // A date literal is turned into the stored form once, here.
            DateValue d;
            // A literal that cannot be read as a date falls through to mx_convert, so the decision
            // about it is left to the moment the statement runs.
            if (ParseDate(value.value, style.empty() ? 0 : atoi(style.c_str()), d))
                return Typed(TextLiteral(d.ToText()), ServerType(type));
        }
        if (type.kind == TypeSpec::Date && value.ty == Ty::Date && style.empty()) return Typed(value, ServerType(type));
        // A number becomes a text by its type (money's two decimals, a
        // decimal's scale), so the value's type goes along.
        std::string note = type.kind == TypeSpec::Text && value.rt ? NoteMarker(value.rt) : "";
        if (!note.empty()) note = ", " + note;
        // The target type goes as a text and a missing style as NULL, so the arguments keep their
        // places and the optional note is always the fourth.
        Ex e{"mx_convert(" + QuoteText(type.text) + ", " + value.sql + ", " + (style.empty() ? "NULL" : style) + note + ")",
             TyOf(type.kind)};
        e.type = type.text;
        e.rt = ServerType(type);
        return e;
    }

    // A text type without a length is 30 long in CONVERT and CAST.
    static TypeRef ServerType(const TypeSpec& type) {
        // CAST(X AS VARCHAR) is typed VARCHAR(30), while VARCHAR(20) keeps its own length. Only
        // the noted type is set here; mx_convert gets the text as it was written.
        if (type.kind == TypeSpec::Text && type.text == type.name) return KnownType(type.name + "(30)");
        return KnownType(type.text);
    }

    Ex Cast() {
        ++p_;
        ExpectSym("(");
        Ex v = Expr();
        Expect("AS");
        TypeSpec type = Type();
        ExpectSym(")");
        return ConvertTo(type, v, "");
    }

    Ex Convert() {
        ++p_;
        ExpectSym("(");
        TypeSpec type = Type();
        ExpectSym(",");
        Ex v = Expr();
        std::string style;
        if (AcceptSym(",")) {
            Ex s = Expr();
            // The style has to be known now, both to check it and to read a date literal by it.
            if (!s.numberLiteral) Unsupported("a CONVERT style that is not a number");
            style = s.value;
            if (type.kind == TypeSpec::Date || type.kind == TypeSpec::Text) {
                static const int kStyles[] = {0, 1, 2, 3, 4, 8, 12, 23, 100, 101, 102, 103, 104, 108, 112, 120, 121, 126};
                // Checked for dates and texts, where the style sets the format; for the other
                // targets it is passed on unchecked.
                int n = atoi(style.c_str());
                if (std::find(std::begin(kStyles), std::end(kStyles), n) == std::end(kStyles))
                    Unsupported("CONVERT style " + style);
            }
        }
        ExpectSym(")");
        return ConvertTo(type, v, style);
    }

    std::vector<Ex> Arguments() {
        ExpectSym("(");
        std::vector<Ex> args;
        // An empty list is valid here; the callers check the number of arguments for the functions
        // they know.
        if (AcceptSym(")")) return args;
        do args.push_back(Expr()); while (AcceptSym(","));
        ExpectSym(")");
        return args;
    }

    static std::string Joined(const std::vector<Ex>& args) {
        // Arguments are separated by commas, so their SQL goes in without Operand's parentheses.
        std::string s;
        for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i].sql;
        return s;
    }

    // The part is a bare word such as DD, which Expr would read as a column, so it is taken from
    // the token directly. DATEDIFF(DD, A, B) passes 'day' on.
    std::string DatePartArgument(const std::string& function) {
        if (Cur().kind != Token::Word && Cur().kind != Token::String) Unexpected("expected the date part of " + function);
        std::string unit = Upper(t_[p_++].text);
        const char* part = DatePart(unit);
        if (!part) Unsupported(function + " with the date part " + unit);
        return QuoteText(part);
    }

    // Expects the parser to stand on the opening parenthesis. Functions whose arguments are not
    // plain expressions, or which need marks such as DISTINCT, read them on their own further up;
    // the rest go through Arguments and the table at the end.
    Ex Call(const std::vector<std::string>& parts) {
        std::string display = parts.back();
        bool user = parts.size() > 1;
        // Two parts are allowed only with dbo in front, which marks a function of the database and
        // not a built-in one.
        if (parts.size() > 2 || (user && strcasecmp(parts[0].c_str(), "dbo") != 0))
            Unsupported("function " + parts[0] + "." + parts[1]);
        std::string u = Upper(display);
        if (user) {
            // The database's own functions: the engine's built-in ones, those
            // of the function registry (with their declared result type), and
            // the others as they are named in the schema.
            static const std::map<std::string, std::string> kRegistered = {
                {"MAKEFLOAT", "mx_makefloat"}, {"CASTFLOAT", "mx_castfloat"}};
            std::vector<Ex> args = Arguments();
            // Looked up first, so these two names go to the engine's functions even if the
            // registry has them as well.
            auto it = kRegistered.find(u);
            if (it != kRegistered.end())
                return Typed(Ex{it->second + "(" + Joined(args) + ")", Ty::Number}, KnownType("FLOAT"));
            ScalarFunction function;
            if (FindScalarFunction(display, &function)) {
                std::string type = function.resultType;
                // The function's name travels as a text in front of its arguments, so one SQL
                // function serves the whole registry.
                std::string call = "mx_dbo_function(" + QuoteText(display) + (args.empty() ? "" : ", ") + Joined(args) + ")";
                // The size is cut off for the look-up, "DECIMAL(18,2)" becoming "DECIMAL", while
                // the noted type keeps it.
                return Typed(Ex{call, TyOf(KindOf(type.substr(0, type.find('('))))}, KnownType(type));
            }
            return Ex{QuoteName(display) + "(" + Joined(args) + ")", Ty::Unknown};
        }
        // Counts from lo to hi are accepted, both included.
        auto arity = [&](const std::vector<Ex>& a, size_t lo, size_t hi) {
            if (a.size() < lo || a.size() > hi) Fail("wrong number of arguments for " + u);
        };
        if (u == "COUNT") {
            ExpectSym("(");
            std::string inner;
            if (AcceptSym("*")) inner = "*";
            else if (Accept("DISTINCT")) inner = "DISTINCT " + Expr().sql;
            else { Accept("ALL"); inner = Expr().sql; }
            ExpectSym(")");
            // Counted while the select list is read; SelectCore learns from it that the query is
            // aggregated.
            ++aggregates_;
            return After(Typed(Ex{"COUNT(" + inner + ")", Ty::Number}, KnownType("INT")));
        }
        if (u == "SUM" || u == "AVG" || u == "MIN" || u == "MAX") {
            ExpectSym("(");
            std::string distinct = Accept("DISTINCT") ? "DISTINCT " : "";
            if (distinct.empty()) Accept("ALL");
            Ex a = Expr();
            ExpectSym(")");
            // SQLite's AVG is always a float; the argument's type tells an
            // average of integers from one of amounts stored as whole numbers.
            std::string name = u == "AVG" ? "mx_avg" : u, note;
            // With DISTINCT the note is left out, as SQLite allows only one argument to a DISTINCT
            // aggregate.
            if (u == "AVG" && distinct.empty() && a.rt) note = NoteMarker(a.rt);
            if (!note.empty()) note = ", " + note;
            ++aggregates_;
            std::string call = name + "(" + distinct + a.sql + note + ")";
            // The server refuses the sum of a flag; the column's type is
            // looked at once when the statement runs.
            if ((u == "SUM" || u == "AVG") && a.column && a.rt) {
                // Only for a plain column, whose declared type may turn out to be a flag. The CASE
                // around the call tests the type and then gives the aggregate's own value.
                std::string typeNote = NoteMarker(a.rt);
                if (!typeNote.empty())
                    call = "CASE WHEN mx_summable(" + typeNote + ", " + QuoteText(Lower(u)) + ") THEN " + call + " END";
            }
            return After(Typed(Ex{call, (u == "MIN" || u == "MAX") ? a.ty : Ty::Number, false},
                               OperationType(Lower(u), {a.rt})));
        }
        if (u == "DATEDIFF" || u == "DATEADD") {
            ExpectSym("(");
            // DATEADD and DATEDIFF share the form of part, value, value and differ just in the
            // result: a date for the first, an INT for the second.
            std::string part = DatePartArgument(u);
            ExpectSym(",");
            Ex a = Expr();
            ExpectSym(",");
            Ex b = Expr();
            ExpectSym(")");
            return Typed(Ex{"mx_" + Lower(u) + "(" + part + ", " + a.sql + ", " + b.sql + ")",
                            u == "DATEADD" ? Ty::Date : Ty::Number},
                         KnownType(u == "DATEADD" ? "DATETIME" : "INT"));
        }
        if (u == "DATEPART") {
            ExpectSym("(");
            std::string part = DatePartArgument(u);
            ExpectSym(",");
            Ex a = Expr();
            ExpectSym(")");
            return Typed(Ex{"mx_datepart(" + part + ", " + a.sql + ")", Ty::Number}, KnownType("INT"));
        }
        if (u == "DATENAME") Unsupported("function DATENAME");
        if (u == "IIF") {
            ExpectSym("(");
            Ex cond = Expr();
            ExpectSym(",");
            Ex a = Expr();
            ExpectSym(",");
            Ex b = Expr();
            ExpectSym(")");
            // Written as a CASE with one branch, whose branches share a type the way those of any
            // CASE do.
            return Typed(Ex{"CASE WHEN " + cond.sql + " THEN " + Operand(a) + " ELSE " + Operand(b) + " END", Merge(a.ty, b.ty)},
                         OperationType("merge", {a.rt, b.rt}));
        }
        // From here on the arguments are ordinary expressions, so they are read at once and each
        // function checks their number.
        std::vector<Ex> a = Arguments();
        if (u == "YEAR" || u == "MONTH" || u == "DAY") {
            arity(a, 1, 1);
            // Short forms of DATEPART: YEAR(X) becomes mx_datepart('year', X).
            return Typed(Ex{"mx_datepart(" + QuoteText(Lower(u)) + ", " + a[0].sql + ")", Ty::Number}, KnownType("INT"));
        }
        if (u == "ISNULL") {
            arity(a, 2, 2);
            TypeRef rt = OperationType("isnull", {a[0].rt, a[1].rt});
            // The replacement takes the value's type when the statement runs.
            std::string note = a[0].rt && !a[0].textLiteral && !a[0].numberLiteral && a[0].ty != Ty::Null
                                   ? NoteMarker(a[0].rt) : std::string();
            // Without a note there is no type to convert the replacement to, so SQLite's own
            // function will do.
            if (note.empty()) return Typed(Ex{"IFNULL(" + Joined(a) + ")", Merge(a[0].ty, a[1].ty)}, rt);
            return Typed(Ex{"mx_isnull(" + Joined(a) + ", " + note + ")", Merge(a[0].ty, a[1].ty)}, rt);
        }
        if (u == "COALESCE") {
            // The upper limit of 64 is a bound of this translator; the server needs at least two
            // as well.
            arity(a, 2, 64);
            Ty ty = a[0].ty;
            std::vector<TypeRef> types;
            for (auto& x : a) { ty = Merge(ty, x.ty); types.push_back(x.rt); }
            return Typed(Ex{"COALESCE(" + Joined(a) + ")", ty}, OperationType("merge", types));
        }
        // The result is the first argument or NULL, so its type is the first argument's.
        if (u == "NULLIF") { arity(a, 2, 2); return Typed(Ex{"NULLIF(" + Joined(a) + ")", a[0].ty}, a[0].rt); }
        // The server type of each: a type, an operation on the first
        // argument's type, or none (a text's length is read from its values).
        struct Builtin { const char* name; const char* sqlite; size_t lo, hi; Ty ty; const char* type; };
        // An entry gives the server's name, the SQLite function, the least and most arguments, the
        // type known here and the server type. A lower-case server type names an operation on the
        // first argument, so such an entry must require at least one.
        static const Builtin kBuiltins[] = {
            {"GETDATE", "mx_getdate", 0, 0, Ty::Date, "DATETIME"},     {"LEN", "mx_len", 1, 1, Ty::Number, "INT"},
            {"SUBSTRING", "mx_substring", 3, 3, Ty::Text, "text"},         {"LEFT", "mx_left", 2, 2, Ty::Text, "text"},
            {"RIGHT", "mx_right", 2, 2, Ty::Text, "text"},                 {"LTRIM", "mx_ltrim", 1, 1, Ty::Text, "text"},
            {"RTRIM", "mx_rtrim", 1, 1, Ty::Text, "text"},                 {"UPPER", "mx_upper", 1, 1, Ty::Text, "text"},
            {"LOWER", "mx_lower", 1, 1, Ty::Text, "text"},                 {"REPLACE", "mx_replace", 3, 3, Ty::Text, "text"},
            {"CHARINDEX", "mx_charindex", 2, 3, Ty::Number, "INT"},    {"PATINDEX", "mx_patindex", 2, 2, Ty::Number, "INT"},
            {"NEWID", "mx_newid", 0, 0, Ty::Text, ""},                 {"HOST_NAME", "mx_host_name", 0, 0, Ty::Text, ""},
            {"USER_ID", "mx_user_id", 0, 1, Ty::Number, "INT"},        {"SERVERPROPERTY", "mx_serverproperty", 1, 1, Ty::Unknown, ""},
            {"ABS", "ABS", 1, 1, Ty::Number, "abs"},                   {"ROUND", "mx_round", 2, 3, Ty::Number, "round"},
            {"FLOOR", "mx_floor", 1, 1, Ty::Number, "floor"},          {"CEILING", "mx_ceiling", 1, 1, Ty::Number, "floor"},
            {"SCOPE_IDENTITY", "last_insert_rowid", 0, 0, Ty::Number, ""}};
        for (const Builtin& b : kBuiltins) {
            if (u == b.name) {
                arity(a, b.lo, b.hi);
                TypeRef rt;
                // The case of the first letter tells "text" or "round", which are operations, from
                // "INT", which is a type. An empty text is neither and leaves the type unset.
                if (islower((unsigned char)b.type[0])) rt = OperationType(b.type, {a[0].rt});
                else if (b.type[0]) rt = KnownType(b.type);
                return After(Typed(Ex{std::string(b.sqlite) + "(" + Joined(a) + ")", b.ty}, rt));
            }
        }
        // A name not in the table is refused here, when the text is translated, and not first by
        // SQLite.
        Unsupported("function " + u);
    }

    Ex After(const Ex& e) {
        // Called after a built-in's closing parenthesis, the only place where OVER can stand.
        if (At("OVER")) Unsupported("window function (OVER)");
        return e;
    }

    static std::string Lower(std::string s) {
        for (char& c : s) c = (char)tolower((unsigned char)c);
        return s;
    }

    // ---- schema ------------------------------------------------------------

    void Create(Out& out) {
        Expect("CREATE");
        if (Accept("TABLE")) return CreateTable(out);
        bool unique = Accept("UNIQUE");
        // CLUSTERED and NONCLUSTERED tell how the server lays out its storage and are read over,
        // here and with the keys of a table.
        if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {}
        if (Accept("INDEX")) return CreateIndex(unique, out);
        // UNIQUE was consumed above, so a UNIQUE VIEW has to be kept out here explicitly.
        if (!unique && Accept("VIEW")) {
            std::string name = TableName();
            std::string sql = "CREATE VIEW " + QuoteName(name);
            if (AcceptSym("(")) {
                sql += " (";
                bool first = true;
                do { sql += (first ? "" : ", ") + QuoteName(Name()); first = false; } while (AcceptSym(","));
                ExpectSym(")");
                sql += ")";
            }
            if (At("WITH")) Unsupported("CREATE VIEW ... WITH " + Upper(Peek().text));
            Expect("AS");
            // Read as a nested query, so an ORDER BY without TOP is refused, as the server does
            // for views.
            std::string query = Query(false);
            // The types of the view's columns, for the queries that read them.
            std::vector<TypeRef> types;
            for (const SelectColumn& c : lastColumns_) types.push_back(c.expr.rt);
            // The note stands inside the view's text, between AS and the query, and so is stored
            // with the view in the schema.
            out.push_back(sql + " AS " + ResultTypesNote(types) + query);
            return;
        }
        Unsupported("CREATE " + Upper(Cur().text));
    }

    // "ON [PRIMARY]", "TEXTIMAGE_ON [PRIMARY]" and index options only place or
    // tune storage.
    void SkipStorage() {
        for (;;) {
            // ON and its target are two tokens. The loop allows the options in any order and
            // number and ends at the first word that is none of them.
            if ((At("ON") || At("TEXTIMAGE_ON")) && (Peek().kind == Token::QuotedName || Peek().kind == Token::Word)) p_ += 2;
            else if (At("WITH") && Peek().IsSymbol("(")) { ++p_; SkipOptionList(); }
            else return;
        }
    }

    std::string ColumnList() {
        ExpectSym("(");
        std::string sql = "(";
        bool first = true;
        do {
            sql += (first ? "" : ", ") + QuoteName(Name());
            // ASC is the default and is left out, so a key on one column compares equal to the
            // plain form that CreateTable builds.
            if (Accept("DESC")) sql += " DESC";
            else Accept("ASC");
            first = false;
        } while (AcceptSym(","));
        ExpectSym(")");
        return sql + ")";
    }

    void CreateTable(Out& out) {
        // Columns and checks are collected in elements while the keys wait in keys, because how a
        // key is written depends on whether an identity column turns up, perhaps after it.
        std::string table = TableName();
        ExpectSym("(");
        std::vector<std::string> elements;
        std::string identity;
        // The server's default for IDENTITY without numbers, and the number AUTOINCREMENT starts
        // with anyway.
        long seed = 1;
        // The keys keep their constraint names, which index hints may name.
        struct Key {
            std::string kind, columns, name;
        };
        std::vector<Key> keys;
        // Index in elements of the identity column. Elements are only appended, so it stays right
        // until the column is rewritten at the end.
        size_t identityElement = 0;
        std::string identityConstraints;
        do {
            std::string constraint;
            // The name is read ahead of the kind of constraint. Keys keep it; a CHECK is written
            // without it.
            if (Accept("CONSTRAINT")) constraint = Name();
            if (Accept("PRIMARY")) {
                Expect("KEY");
                if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {}
                keys.push_back({"PRIMARY KEY", ColumnList(), constraint});
                SkipStorage();
                // In a do loop continue goes to the condition, so the comma behind the constraint
                // is still consumed.
                continue;
            }
            if (Accept("UNIQUE")) {
                if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {}
                keys.push_back({"UNIQUE", ColumnList(), constraint});
                SkipStorage();
                continue;
            }
            if (Accept("CHECK")) {
                ExpectSym("(");
                elements.push_back("CHECK (" + Expr().sql + ")");
                ExpectSym(")");
                continue;
            }
            if (At("FOREIGN")) Unsupported("FOREIGN KEY");
            std::string column = Name();
            TypeSpec type = Type();
            // The type goes into the SQLite text as written: a bracketed name
            // could carry anything.
            if (!IsKnownType(type.name)) Unsupported("type " + QuoteName(type.name) + " of column " + column);
            std::string sql = QuoteName(column) + " ";
            std::string constraints;
            bool isIdentity = false;
            // The column's options may come in any order and are read until a token fits none of
            // them.
            for (;;) {
                if (Accept("IDENTITY")) {
                    isIdentity = true;
                    if (AcceptSym("(")) {
                        // Read with Unary so that a signed seed is accepted; both numbers have to
                        // be literals.
                        Ex s = Unary();
                        ExpectSym(",");
                        Ex i = Unary();
                        ExpectSym(")");
                        if (!s.numberLiteral || !i.numberLiteral) Unexpected("expected IDENTITY(seed, increment)");
                        // AUTOINCREMENT counts by one, so no other step can be kept.
                        if (atol(i.value.c_str()) != 1) Unsupported("IDENTITY with an increment other than 1");
                        seed = atol(s.value.c_str());
                    }
                } else if (Accept("NOT")) {
                    Expect("NULL");
                    // The row id is never null, so the words are not needed behind IDENTITY.
                    if (!isIdentity) constraints += " NOT NULL";
                } else if (Accept("NULL")) {
                } else if (At("CONSTRAINT") || At("DEFAULT")) {
                    std::string constraint;
                    if (Accept("CONSTRAINT")) constraint = Name();
                    if (Accept("DEFAULT")) {
                        Ex v = Unary();
                        // SQLite needs parentheses around a default that is not a plain literal; a
                        // second pair around one that has them does no harm.
                        constraints += " DEFAULT (" + v.sql + ")";
                    } else if (Accept("PRIMARY")) {
                        Expect("KEY");
                        if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {}
                        // A key declared with its column is stored like one declared on its own,
                        // with a list of that one column, so the loop below treats both alike.
                        keys.push_back({"PRIMARY KEY", "(" + QuoteName(column) + ")", constraint});
                    } else if (Accept("UNIQUE")) {
                        if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {}
                        keys.push_back({"UNIQUE", "(" + QuoteName(column) + ")", constraint});
                    } else {
                        Unexpected("expected DEFAULT, PRIMARY KEY or UNIQUE");
                    }
                } else if (Accept("PRIMARY")) {
                    Expect("KEY");
                    if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {}
                    keys.push_back({"PRIMARY KEY", "(" + QuoteName(column) + ")", ""});
                } else if (Accept("UNIQUE")) {
                    if (Accept("CLUSTERED") || Accept("NONCLUSTERED")) {}
                    keys.push_back({"UNIQUE", "(" + QuoteName(column) + ")", ""});
                } else if (Accept("ROWGUIDCOL")) {
                } else if (At("COLLATE")) {
                    ++p_;
                    std::string name = Name();
                    if (strcasecmp(name.c_str(), "Turkish_CI_AS") != 0) Unsupported("COLLATE " + name);
                } else if (At("REFERENCES")) {
                    Unsupported("FOREIGN KEY");
                } else if (At("CHECK")) {
                    ++p_;
                    ExpectSym("(");
                    constraints += " CHECK (" + Expr().sql + ")";
                    ExpectSym(")");
                } else {
                    break;
                }
            }
            if (isIdentity) {
                // A table can have one row id, and SQLite builds the identity on it.
                if (!identity.empty()) Unsupported("a second IDENTITY column");
                if (type.kind != TypeSpec::Integer && type.kind != TypeSpec::Decimal) Unsupported("IDENTITY on " + type.text);
                identity = column;
                // The row id: numbers are never reused, as on the server.
                // Written once the keys are known, for a key's name.
                identityElement = elements.size();
                // Kept aside because the text pushed for this column below is only a placeholder
                // and is replaced once the keys are known.
                identityConstraints = constraints;
            } else {
                // The declared type stays as written so that the engine maps it;
                // SQLite reads no (MAX), so a length of 0 stands for it, which the
                // checks of stored values read as no limit (a bare VARCHAR is one).
                sql += type.text == "VARCHAR(MAX)" || type.text == "NVARCHAR(MAX)" || type.text == "VARBINARY(MAX)"
                           ? type.name + "(0)" : type.text;
                // Every text column gets the collation here. Compare, Predicate and OrderList rely
                // on that when they leave a column without one.
                if (type.kind == TypeSpec::Text) sql += std::string(" COLLATE ") + kTextCollation;
            }
            elements.push_back(sql + constraints);
        } while (AcceptSym(","));
        ExpectSym(")");
        SkipStorage();
        auto named = [](const Key& k) { return k.name.empty() ? std::string() : "CONSTRAINT " + QuoteName(k.name) + " "; };
        std::string identityName;
        for (const Key& k : keys) {
            // A key on the identity column alone is already given by its PRIMARY KEY
            // AUTOINCREMENT, so it is not written again; just its name is taken over, from the
            // first such key that has one.
            if (!identity.empty() && k.columns == "(" + QuoteName(identity) + ")") {
                if (identityName.empty()) identityName = named(k);
                continue;
            }
            // SQLite has one key, the identity; the table's key stays unique.
            std::string kind = !identity.empty() && k.kind == "PRIMARY KEY" ? "UNIQUE" : k.kind;
            elements.push_back(named(k) + kind + " " + k.columns);
        }
        // Replaces the placeholder. SQLite accepts AUTOINCREMENT only on a column typed exactly
        // INTEGER, so the declared type does not appear here.
        if (!identity.empty())
            elements[identityElement] =
                QuoteName(identity) + " INTEGER " + identityName + "PRIMARY KEY AUTOINCREMENT" + identityConstraints;
        std::string sql = "CREATE TABLE " + QuoteName(table) + " (";
        for (size_t i = 0; i < elements.size(); ++i) sql += (i ? ", " : "") + elements[i];
        out.push_back(sql + ")");
        // SQLite keeps the last number used, so the seed less one is stored: IDENTITY(1000, 1)
        // writes 999 and the first row gets 1000. It has to follow the CREATE TABLE, which brings
        // sqlite_sequence into being.
        if (!identity.empty() && seed != 1)
            out.push_back("INSERT INTO sqlite_sequence (name, seq) VALUES (" + QuoteText(table) + ", " +
                          std::to_string(seed - 1) + ")");
    }

    void CreateIndex(bool unique, Out& out) {
        std::string name = Name();
        Expect("ON");
        std::string table = TableName();
        // The column list is reused as it comes, with its parentheses and any DESC.
        std::string columns = ColumnList();
        if (Accept("INCLUDE")) ColumnList();  // covering columns only speed reads
        if (At("WHERE")) Unsupported("a filtered index");
        // Everything behind the columns concerns storage and is dropped, so nothing that changes a
        // result is left out here.
        SkipStorage();
        // Index names are per table on the server, per database here.
        out.push_back(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + QuoteName(table + "." + name) +
                      " ON " + QuoteName(table) + " " + columns);
    }

    std::string Drop() {
        Expect("DROP");
        std::string kind;
        if (Accept("TABLE")) kind = "TABLE";
        else if (Accept("VIEW")) kind = "VIEW";
        else if (Accept("INDEX")) kind = "INDEX";
        else Unsupported("DROP " + Upper(Cur().text));
        // Both words are consumed together, after both have been seen, so IF alone is left to fail
        // as a name.
        std::string ifExists = (At("IF") && Peek().Is("EXISTS")) ? (p_ += 2, " IF EXISTS") : "";
        std::vector<std::string> parts = NameParts();
        if (kind == "INDEX") {
            std::string table, index;
            // Both forms, "IX ON T" and "T.IX", come to the name "T.IX", which is how CreateIndex
            // stored it. A change to one of the two must be made in the other.
            if (Accept("ON")) { index = ObjectName(parts); table = TableName(); }
            else if (parts.size() == 2) { table = parts[0]; index = parts[1]; }
            else Unexpected("expected table.index");
            return "DROP INDEX" + ifExists + " " + QuoteName(table + "." + index);
        }
        return "DROP " + kind + ifExists + " " + QuoteName(ObjectName(parts));
    }
};
}  // namespace

// All or nothing: if any statement is refused, the list is emptied, so a caller never runs the
// first half of a batch.
bool TranslateBatch(const std::string& text, StatementList& statements, std::string& error) {
    statements.clear();
    error.clear();
    std::vector<Token> tokens;
    // The tokenizer reports through its return value and not by throwing, so its errors are passed
    // on here.
    if (!Tokenize(text, tokens, error)) return false;
    try {
        Parser parser(text, tokens);
        Out out{statements};
        parser.Batch(out);
    } catch (const RewriteError& e) {
        statements.clear();
        error = e.message;
        return false;
    }
    return true;
}

// For texts known to be a procedure call, where EXEC may be missing. TranslateBatch would refuse
// such a text, as it does not begin with a statement's keyword.
bool TranslateProcedureCall(const std::string& text, Statement& call, std::string& error) {
    error.clear();
    std::vector<Token> tokens;
    if (!Tokenize(text, tokens, error)) return false;
    try {
        Parser parser(text, tokens);
        // Assigned only after the whole text has been read, so on a refusal call is left as it
        // was.
        call = parser.SingleCall();
    } catch (const RewriteError& e) {
        error = e.message;
        return false;
    }
    return true;
}
}
