// Recordsets saved as XML in the shape of the persisted rowset format: a
// schema part naming each field with its type, then <rs:data> with one
// <z:row> per row whose attributes are the non-NULL values. The file is UTF-8;
// rs:adotype keeps the exact ADO type so a file reads back as it was saved.
#include "AdoInternal.h"
#include "platform/system/System.h"
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include "XmlAttribute.h"

namespace mexor_ado {
namespace {

[[noreturn]] void ThrowBadFile() {
    ThrowAdo(E_FAIL, "Recordset cannot be created. Source XML is incomplete or invalid.");
}

// The true makes apostrophes entities as well. SaveXml puts its attribute values in single quotes,
// so a raw one would end the value early: O'Brien has to go out as O&apos;Brien.
std::string Escape(const std::string& utf8) {
    std::string out;
    AppendXmlAttribute(out, utf8, true);
    return out;
}

// Tells whether a column name can serve unchanged as an attribute name. SaveXml writes the
// accepted name into each row without escaping or conversion to UTF-8, so only ASCII letters,
// digits, '_', '-' and '.' pass, and the first character must be a letter or '_'. An empty name
// fails.
bool SafeXmlName(const CString& n) {
    if (n.IsEmpty() || !(cp1254::IsAsciiLetter(n[0]) || n[0] == '_')) return false;
    // XML reserves names that begin with "xml" in any letter case.
    if (n.GetLength() >= 3 && Upper(n.Left(3)) == "XML") return false;
    for (int i = 0; i < n.GetLength(); ++i) {
        char c = n[i];
        if (!(cp1254::IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) return false;
    }
    return true;
}

// Type name for other readers of the file. Several ADO types share one name here, so LoadXml
// ignores it and takes the type from rs:adotype.
const char* DtType(int t) {
    switch (t) {
    case adInteger: return "int";
    case adSmallInt: return "i2";
    case adTinyInt: return "i1";
    case adUnsignedTinyInt: return "ui1";
    case adBigInt: return "i8";
    case adSingle: return "r4";
    case adDouble: return "float";
    case adCurrency: case adNumeric: case adDecimal: return "number";
    case adBoolean: return "boolean";
    case adDate: case adDBDate: case adDBTime: case adDBTimeStamp: return "dateTime";
    case adBinary: case adVarBinary: case adLongVarBinary: return "bin.hex";
    case adGUID: return "uuid";
    default: return "string";
    }
}

// Turns a currency value, held as an integer count of ten-thousandths, into text with exactly four
// decimals: -12345 becomes "-1.2345".
CString CurrencyText(long long v) {
    CString s;
    // Negating v directly would overflow for the smallest long long, so one is added before the
    // negation and given back in unsigned arithmetic: -12345 gives 12344, then 12345.
    unsigned long long a = v < 0 ? (unsigned long long)(-(v + 1)) + 1 : (unsigned long long)v;
    s.Format("%s%llu.%04llu", v < 0 ? "-" : "", a / 10000, a % 10000);
    return s;
}

// Text of one non-NULL value, ready to stand between the quotes of an attribute. The form follows
// the variant's own type, while ParseValue reads by the column's ADO type; a change to the text on
// one side needs the matching change on the other.
std::string ValueText(const COleVariant& v) {
    CString s;
    switch (v.vt) {
    case VT_I2: s.Format("%d", (int)v.iVal); break;
    case VT_I4: case VT_INT: s.Format("%ld", (long)v.lVal); break;
    case VT_UI1: s.Format("%u", (unsigned)v.bVal); break;
    case VT_UI4: case VT_UINT: s.Format("%lu", (unsigned long)v.ulVal); break;
    case VT_I8: case VT_I1: case VT_UI2: case VT_UI8: s.Format("%lld", (long long)v.llVal); break;
    // Nine significant digits for a float, and seventeen for the double below, are enough to read
    // back the identical binary value.
    case VT_R4: s.Format("%.9g", (double)v.fltVal); break;
    case VT_R8: s.Format("%.17g", v.dblVal); break;
    case VT_CY: s = CurrencyText(v.cyVal.int64); break;
    case VT_DECIMAL: s = DecimalToText(v.decVal); break;
    case VT_BOOL: s = v.boolVal ? "True" : "False"; break;
    case VT_DATE: {
        COleDateTime d(v.date);
        s = d.Format("%Y-%m-%dT%H:%M:%S");
        // Keep fractions of a second that a value may carry.
        double secs = (v.date - std::floor(v.date)) * 86400.0;
        // The small addition before floor keeps a whole second that came out a hair too low, such
        // as 29.99999999, from counting as 29 plus a large fraction. Anything within half a
        // millisecond of a whole second gets no fraction; a quarter second is appended as ".250".
        double frac = secs - std::floor(secs + 1e-7);
        if (frac > 0.0005 && frac < 0.9995) s.AppendFormat(".%03d", (int)std::lround(frac * 1000));
        break;
    }
    // The text is converted to UTF-8 first and escaped after. The other cases produce no markup
    // characters, so they skip the escaping.
    case VT_BSTR: return Escape(cp1254::ToUtf8(v.strVal.str()));
    default:
        if (v.IsBytes()) {
            std::string hex;
            static const char* digits = "0123456789abcdef";
            // High nibble first, two digits per byte: 0x3F becomes "3f". ParseValue relies on this
            // fixed width.
            for (BYTE b : v.arrayVal) { hex += digits[b >> 4]; hex += digits[b & 15]; }
            return hex;
        }
        return std::string();
    }
    return s.str();
}

// ---- reading ----

std::string Decode(const std::string& s) {
    // Resolves the five named entities and numeric references in one pass, so "&amp;lt;" yields
    // the text "&lt;" and is not decoded twice. An unknown name or a missing semicolon rejects the
    // file.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') { out += s[i]; continue; }
        size_t semi = s.find(';', i);
        if (semi == std::string::npos) ThrowBadFile();
        std::string e = s.substr(i + 1, semi - i - 1);
        if (e == "amp") out += '&';
        else if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (!e.empty() && e[0] == '#') {
            // Numeric references may be hexadecimal, as Escape writes them, or decimal: "#xA" and
            // "#10" both give a line feed.
            unsigned long cp = e.size() > 1 && (e[1] == 'x' || e[1] == 'X') ? strtoul(e.c_str() + 2, nullptr, 16)
                                                                              : strtoul(e.c_str() + 1, nullptr, 10);
            // Encodes the code point as UTF-8, since the surrounding text is still UTF-8 at this
            // stage. For example 0x130 takes two bytes, 0xC4 and 0xB0.
            if (cp < 0x80) out += (char)cp;
            else if (cp < 0x800) { out += (char)(0xC0 | (cp >> 6)); out += (char)(0x80 | (cp & 0x3F)); }
            else if (cp < 0x10000) {
                out += (char)(0xE0 | (cp >> 12)); out += (char)(0x80 | ((cp >> 6) & 0x3F)); out += (char)(0x80 | (cp & 0x3F));
            } else {
                out += (char)(0xF0 | (cp >> 18)); out += (char)(0x80 | ((cp >> 12) & 0x3F));
                out += (char)(0x80 | ((cp >> 6) & 0x3F)); out += (char)(0x80 | (cp & 0x3F));
            }
        } else {
            ThrowBadFile();
        }
        // Moves to the semicolon; the loop's increment then steps past it.
        i = semi;
    }
    return out;
}

// One tag with its attributes. A self-closing tag looks the same as an opening one; only a leading
// slash sets closing.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;  // values decoded, UTF-8
    bool closing = false;
    // Returns the first attribute with that name, or null if there is none. The pointer refers
    // into attrs and is valid only while the tag is unchanged.
    const std::string* Attr(const char* n) const {
        for (auto& a : attrs)
            if (a.first == n) return &a.second;
        return nullptr;
    }
};

// The tags of the file in order (text between tags is not part of the format).
std::vector<Tag> Tags(const std::string& xml) {
    std::vector<Tag> tags;
    size_t i = 0;
    while ((i = xml.find('<', i)) != std::string::npos) {
        // Comments and processing instructions are skipped whole, so a leading <?xml ...?> does
        // not become the first tag that LoadXml checks.
        if (xml.compare(i, 4, "<!--") == 0) {
            size_t e = xml.find("-->", i);
            if (e == std::string::npos) ThrowBadFile();
            i = e + 3;
            continue;
        }
        if (xml.compare(i, 2, "<?") == 0) {
            size_t e = xml.find("?>", i);
            if (e == std::string::npos) ThrowBadFile();
            i = e + 2;
            continue;
        }
        Tag t;
        size_t p = i + 1;
        if (p < xml.size() && xml[p] == '/') { t.closing = true; ++p; }
        while (p < xml.size() && !isspace((unsigned char)xml[p]) && xml[p] != '>' && xml[p] != '/') t.name += xml[p++];
        for (;;) {
            while (p < xml.size() && isspace((unsigned char)xml[p])) ++p;
            if (p >= xml.size()) ThrowBadFile();
            if (xml[p] == '>') { ++p; break; }
            if (xml[p] == '/' && p + 1 < xml.size() && xml[p + 1] == '>') { p += 2; break; }
            std::string name;
            while (p < xml.size() && xml[p] != '=' && !isspace((unsigned char)xml[p]) && xml[p] != '>') name += xml[p++];
            while (p < xml.size() && isspace((unsigned char)xml[p])) ++p;
            if (p >= xml.size() || xml[p] != '=') ThrowBadFile();
            ++p;
            while (p < xml.size() && isspace((unsigned char)xml[p])) ++p;
            if (p >= xml.size() || (xml[p] != '"' && xml[p] != '\'')) ThrowBadFile();
            // The value runs to the next quote of the same kind, so a '>' or the other quote
            // inside it does no harm. Decoding comes after the end is found; otherwise a decoded
            // &apos; could be taken for the closing quote.
            char q = xml[p++];
            size_t e = xml.find(q, p);
            if (e == std::string::npos) ThrowBadFile();
            t.attrs.emplace_back(name, Decode(xml.substr(p, e - p)));
            p = e + 1;
        }
        tags.push_back(std::move(t));
        i = p;
    }
    return tags;
}

// Reads one attribute value back according to the column's ADO type. LoadXml calls it only for
// attributes that are present, so NULL never arrives here.
COleVariant ParseValue(const std::string& utf8, const ColumnInfo& c) {
    VARTYPE vt = VarTypeOf(c.adoType);
    const char* s = utf8.c_str();
    char* end = nullptr;
    switch (vt) {
    case VT_I2: return COleVariant((short)strtol(s, &end, 10));
    case VT_I4: return COleVariant((int)strtol(s, &end, 10));
    case VT_UI1: { COleVariant v((int)strtol(s, &end, 10)); v.ChangeType(VT_UI1); return v; }
    case VT_UI4: { COleVariant v; v.vt = VT_UI4; v.ulVal = (ULONG)strtoul(s, &end, 10); return v; }
    case VT_I8: case VT_I1: case VT_UI2: case VT_UI8: return COleVariant((LONGLONG)strtoll(s, &end, 10), vt);
    case VT_R4: return COleVariant((float)strtod(s, &end));
    case VT_R8: return COleVariant(strtod(s, &end));
    case VT_CY: case VT_DECIMAL: {
        bool ok;
        DECIMAL d = DecimalFromText(s, ok);
        if (!ok) ThrowBadFile();
        if (vt == VT_DECIMAL) return COleVariant(d);
        // Brings the decimal's digits to the four places of a currency value. 1.25 is 125 at scale
        // 2 and is multiplied twice to 12500; 1.23456 is 123456 at scale 5 and is divided once to
        // 12345, which cuts off the fifth decimal without rounding.
        long long m = (long long)d.Lo64;
        for (int k = d.scale; k < 4; ++k) m *= 10;
        for (int k = d.scale; k > 4; --k) m /= 10;
        CY cy;
        cy.int64 = (d.sign & DECIMAL_NEG) ? -m : m;
        return COleVariant(COleCurrency(cy));
    }
    // Any text other than these three spellings reads as false.
    case VT_BOOL: return COleVariant(utf8 == "True" || utf8 == "true" || utf8 == "1");
    case VT_DATE: {
        DATE d;
        if (!ParseIsoDate(s, true, d)) ThrowBadFile();
        return COleVariant(COleDateTime(d));
    }
    case VT_BSTR: return COleVariant(CString(cp1254::FromUtf8(utf8)));
    default: {
        // Whatever type is left is read as hex pairs, so an odd length means a damaged value.
        if (utf8.size() % 2) ThrowBadFile();
        std::vector<BYTE> bytes;
        for (size_t i = 0; i < utf8.size(); i += 2) bytes.push_back((BYTE)strtoul(utf8.substr(i, 2).c_str(), nullptr, 16));
        return COleVariant::Bytes(bytes.data(), bytes.size());
    }
    }
}
}  // namespace

// Writes the given rows, in the order passed, with all columns of the store. The whole document is
// built in memory before the file is opened, so an exception while reading cells leaves an
// existing file untouched.
void SaveXml(const RowStore& store, const std::vector<RowData*>& rows, const char* path) {
    std::vector<std::string> names;
    std::set<std::string> used;
    for (size_t i = 0; i < store.columns.size(); ++i) {
        CString n = store.columns[i].name;
        // A name that is unsafe or already used is replaced by "c" and the column's position from
        // 1: a third column called "Order No" becomes c3. The real name is kept in rs:name.
        std::string x = SafeXmlName(n) && !used.count(n.str()) ? n.str() : "c" + std::to_string(i + 1);
        used.insert(x);
        names.push_back(x);
    }
    std::ostringstream o;
    o << "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
         "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
         "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
         "\txmlns:z='#RowsetSchema'>\n"
         "<s:Schema id='RowsetSchema'>\n"
         "\t<s:ElementType name='row' content='eltOnly'>\n";
    for (size_t i = 0; i < store.columns.size(); ++i) {
        const ColumnInfo& c = store.columns[i];
        o << "\t\t<s:AttributeType name='" << Escape(names[i]) << "' rs:number='" << i + 1 << "' rs:name='"
          << Escape(cp1254::ToUtf8(c.name.str())) << "'";
        // These flags are spelled out for other readers; LoadXml restores nullability and the like
        // from the number in rs:attributes.
        if (c.attributes & adFldIsNullable) o << " rs:nullable='true'";
        if (c.attributes & adFldUpdatable) o << " rs:writeunknown='true'";
        if (c.key) o << " rs:keycolumn='true'";
        if (c.autoIncrement) o << " rs:autoincrement='true'";
        if (!c.baseTable.IsEmpty())
            o << " rs:basetable='" << Escape(cp1254::ToUtf8(c.baseTable.str())) << "' rs:basecolumn='"
              << Escape(cp1254::ToUtf8(c.baseColumn.str())) << "'";
        o << ">\n\t\t\t<s:datatype dt:type='" << DtType(c.adoType) << "' rs:adotype='" << c.adoType
          << "' dt:maxLength='" << c.definedSize << "' rs:precision='" << (int)c.precision << "' rs:scale='"
          << (int)c.scale << "' rs:attributes='" << c.attributes << "'";
        if (c.attributes & adFldFixed) o << " rs:fixedlength='true'";
        if (c.attributes & adFldLong) o << " rs:long='true'";
        o << "/>\n\t\t</s:AttributeType>\n";
    }
    o << "\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n";
    COleVariant v;
    for (auto* r : rows) {
        o << "\t<z:row";
        for (size_t i = 0; i < store.columns.size(); ++i) {
            store.Read(*r, i, v);
            // NULL is expressed by leaving the attribute out. An empty string is still written, as
            // an empty attribute, which keeps the two apart.
            if (v.vt == VT_NULL || v.vt == VT_EMPTY) continue;
            o << " " << names[i] << "='" << ValueText(v) << "'";
        }
        o << "/>\n";
    }
    o << "</rs:data>\n</xml>\n";
    mexor_paths::EnsureParent(path);
    std::ofstream f(path, std::ios::binary);
    f << o.str();
    // Closing flushes the buffered data, so the test below also catches errors that appear only
    // then, such as a full disk.
    f.close();
    if (!f) ThrowAdo(E_FAIL, "The file could not be written.");
}

// Fills out in a single pass over the tags. out.columns must be empty on entry, because names and
// columns are matched by index. Columns and rows are added as they are met, so an exception can
// leave out partly filled.
void LoadXml(const char* path, ResultSet& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) ThrowAdo(E_FAIL, "File could not be opened.");
    std::stringstream ss;
    ss << f.rdbuf();
    std::vector<Tag> tags = Tags(ss.str());
    if (tags.empty() || tags[0].name != "xml") ThrowBadFile();
    std::vector<std::string> names;
    bool inData = false, sawData = false;
    for (size_t i = 0; i < tags.size(); ++i) {
        const Tag& t = tags[i];
        if (t.name == "s:AttributeType" && !t.closing) {
            const std::string* n = t.Attr("name");
            if (!n) ThrowBadFile();
            ColumnInfo c;
            const std::string* real = t.Attr("rs:name");
            c.name = CString(cp1254::FromUtf8(real ? *real : *n));
            // Only the presence of this attribute and the next counts, not the value; SaveXml
            // writes them only when they are true.
            if (t.Attr("rs:keycolumn")) c.key = true;
            if (t.Attr("rs:autoincrement")) c.autoIncrement = true;
            if (auto b = t.Attr("rs:basetable")) c.baseTable = CString(cp1254::FromUtf8(*b));
            if (auto b = t.Attr("rs:basecolumn")) c.baseColumn = CString(cp1254::FromUtf8(*b));
            // The datatype must be the very next tag after its column. If it is not, the column
            // keeps the defaults of ColumnInfo.
            if (i + 1 < tags.size() && tags[i + 1].name == "s:datatype") {
                const Tag& d = tags[i + 1];
                if (auto a = d.Attr("rs:adotype")) c.adoType = atoi(a->c_str());
                if (auto a = d.Attr("dt:maxLength")) c.definedSize = atol(a->c_str());
                if (auto a = d.Attr("rs:precision")) c.precision = (BYTE)atoi(a->c_str());
                if (auto a = d.Attr("rs:scale")) c.scale = (BYTE)atoi(a->c_str());
                // The updatable bit is cleared, so loaded columns are not marked updatable even if
                // they were when saved.
                if (auto a = d.Attr("rs:attributes")) c.attributes = atol(a->c_str()) & ~(long)adFldUpdatable;
            }
            names.push_back(*n);
            out.columns.push_back(c);
        } else if (t.name == "rs:data") {
            inData = !t.closing;
            // The cell store is sized by the column count, so the schema has to come before the
            // data.
            if (inData) out.cells.Reset(out.columns.size());
            sawData = true;
        } else if (t.name == "z:row" && inData) {
            // Every cell starts as NULL and only attributes found in the row replace it, the
            // counterpart of SaveXml leaving NULLs out.
            std::vector<COleVariant> row(out.columns.size(), COleVariant::Null());
            for (auto& a : t.attrs) {
                size_t k = 0;
                while (k < names.size() && names[k] != a.first) ++k;
                // An attribute that the schema did not declare has no column to go to and rejects
                // the file.
                if (k == names.size()) ThrowBadFile();
                row[k] = ParseValue(a.second, out.columns[k]);
            }
            out.AddRow(row);
        }
    }
    // A schema without a data section is treated as incomplete, while a data section without rows
    // is a valid empty recordset.
    if (!sawData) ThrowBadFile();
}
}  // namespace mexor_ado
