#include "data/SecretMask.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Edit {
    size_t from, to;  // the value's text [from, to)
    std::string with;
};

// Letters of cp1254 above 127 are name characters too.
bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

bool WordAt(const std::string& s, size_t at, const char* word) {
    size_t n = std::strlen(word);
    if (at + n > s.size()) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper((unsigned char)s[at + i]) != word[i]) return false;
    bool startOk = at == 0 || !IsNameChar((unsigned char)s[at - 1]);
    bool endOk = at + n == s.size() || !IsNameChar((unsigned char)s[at + n]);
    return startOk && endOk;
}

size_t SkipBlanks(const std::string& s, size_t at) {
    while (at < s.size() && std::isspace((unsigned char)s[at])) ++at;
    return at;
}

// The end of a value opened at `at` and ended by `close` (doubled inside);
// the text's end when unterminated.
size_t QuotedEnd(const std::string& s, size_t at, char close) {
    for (size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] != close) continue;
        if (i + 1 < s.size() && s[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

// A value at `at`: a quoted or braced one keeps its delimiters around "***".
// Unquoted, a connection-string value runs to ";" or the line's end, a
// statement's value is one token.
Edit ValueAt(const std::string& s, size_t at, bool connectionValue) {
    size_t start = at;
    std::string prefix;
    if ((s[at] == 'N' || s[at] == 'n') && at + 1 < s.size() && s[at + 1] == '\'') {
        prefix = s.substr(at, 1);
        ++at;
    }
    char c = s[at];
    if (c == '\'' || c == '"' || c == '{') {
        char close = c == '{' ? '}' : c;
        size_t end = QuotedEnd(s, at, close);
        return {start, end, prefix + c + "***" + close};
    }
    size_t end = at;
    if (connectionValue) {
        while (end < s.size() && s[end] != ';' && s[end] != '\r' && s[end] != '\n') ++end;
        while (end > at && std::isspace((unsigned char)s[end - 1])) --end;
    } else {
        while (end < s.size() && !std::isspace((unsigned char)s[end]) && std::strchr(",);", s[end]) == nullptr) ++end;
    }
    return {start, end, end > at ? "***" : ""};
}

const char* const kConnectionKeys[] = {"PASSWORD", "PWD"};
const char* const kSecretColumns[] = {"PASSWORD", "SIFRE", "TC_SIFRE"};

bool IsSecretColumn(const std::string& name) {
    std::string n;
    for (char c : name)
        if (c != '[' && c != ']' && c != '"' && !std::isspace((unsigned char)c)) n += (char)std::toupper((unsigned char)c);
    size_t dot = n.rfind('.');
    if (dot != std::string::npos) n = n.substr(dot + 1);
    for (const char* col : kSecretColumns)
        if (n == col) return true;
    return false;
}

// Skips a quoted literal or a bracketed name starting at i; i stays when none starts there.
size_t SkipQuoted(const std::string& s, size_t i) {
    if (s[i] == '\'') return QuotedEnd(s, i, '\'');
    if (s[i] == '[') return QuotedEnd(s, i, ']');
    if (s[i] == '"') return QuotedEnd(s, i, '"');
    return i;
}

// "key = value", "column <> value", "column LIKE value" wherever the name stands as a word.
void MaskAssignments(const std::string& s, std::vector<Edit>& edits) {
    // Literals are searched too: a connection string may stand in one.
    for (size_t i = 0; i < s.size(); ++i) {
        bool connectionKey = false, column = false;
        size_t nameEnd = i;
        for (const char* k : kConnectionKeys)
            if (WordAt(s, i, k)) connectionKey = true, nameEnd = i + std::strlen(k);
        for (const char* k : kSecretColumns)
            if (WordAt(s, i, k)) column = true, nameEnd = i + std::strlen(k);
        if (!connectionKey && !column) continue;
        size_t at = nameEnd;
        if (at < s.size() && (s[at] == ']' || s[at] == '"')) ++at;
        at = SkipBlanks(s, at);
        size_t op = at;
        if (at < s.size() && s[at] == '=') at += 1;
        else if (at + 1 < s.size() && (s.compare(at, 2, "<>") == 0 || s.compare(at, 2, "!=") == 0)) at += 2;
        else if (WordAt(s, at, "LIKE")) at += 4;
        if (at == op) continue;
        at = SkipBlanks(s, at);
        if (at >= s.size()) continue;
        // a connection string's key takes its value up to ";", a column one token
        Edit e = ValueAt(s, at, connectionKey && s[op] == '=');
        if (e.to > e.from) edits.push_back(e);
        i = std::max(i, e.to == 0 ? i : e.to - 1);
    }
}

// The items of a parenthesised list starting at `open`: [from, to) of each,
// blanks trimmed; `close` is set to the position after ")".
std::vector<std::pair<size_t, size_t>> ListItems(const std::string& s, size_t open, size_t& close) {
    std::vector<std::pair<size_t, size_t>> items;
    int depth = 0;
    size_t itemStart = open + 1;
    auto add = [&](size_t end) {
        size_t a = SkipBlanks(s, itemStart), b = end;
        while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
        items.push_back({a, b});
    };
    for (size_t i = open + 1; i < s.size(); ++i) {
        size_t skipped = SkipQuoted(s, i);
        if (skipped != i) {
            i = skipped - 1;
            continue;
        }
        if (s[i] == '(') ++depth;
        else if (s[i] == ')' && depth > 0) --depth;
        else if (s[i] == ')') {
            add(i);
            close = i + 1;
            return items;
        } else if (s[i] == ',' && depth == 0) {
            add(i);
            itemStart = i + 1;
        }
    }
    // unterminated: the list runs to the end of the text
    add(s.size());
    close = s.size();
    return items;
}

// INSERT [INTO] table (columns) VALUES (values)[, (values)...]
void MaskInsertLists(const std::string& s, std::vector<Edit>& edits) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\'') {
            i = QuotedEnd(s, i, '\'') - 1;
            continue;
        }
        if (!WordAt(s, i, "INSERT")) continue;
        size_t open = s.find('(', i);
        if (open == std::string::npos) return;
        size_t close = 0;
        std::vector<std::pair<size_t, size_t>> columns = ListItems(s, open, close);
        std::vector<size_t> secret;
        for (size_t c = 0; c < columns.size(); ++c)
            if (IsSecretColumn(s.substr(columns[c].first, columns[c].second - columns[c].first))) secret.push_back(c);
        size_t at = SkipBlanks(s, close);
        if (secret.empty() || !WordAt(s, at, "VALUES")) {
            i = close == 0 ? i : close - 1;
            continue;
        }
        at = SkipBlanks(s, at + 6);
        while (at < s.size() && s[at] == '(') {
            std::vector<std::pair<size_t, size_t>> row = ListItems(s, at, close);
            for (size_t c : secret)
                if (c < row.size() && row[c].second > row[c].first) {
                    // the whole value, an expression too; a literal keeps its quotes
                    size_t a = row[c].first;
                    bool national = (s[a] == 'N' || s[a] == 'n') && a + 1 < row[c].second && s[a + 1] == '\'';
                    std::string with = s[a] == '\'' ? "'***'" : national ? s.substr(a, 1) + "'***'" : "***";
                    edits.push_back({a, row[c].second, with});
                }
            at = SkipBlanks(s, close);
            if (at < s.size() && s[at] == ',') at = SkipBlanks(s, at + 1);
            else break;
        }
        i = at == 0 ? i : at - 1;
    }
}
}  // namespace

void MaskSecrets(CString& text) {
    std::string s(text.GetString(), text.GetLength());
    std::vector<Edit> edits;
    MaskAssignments(s, edits);
    MaskInsertLists(s, edits);
    // Later edits first; an edit inside an earlier one is dropped.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from > b.from; });
    size_t limit = s.size() + 1;
    for (const Edit& e : edits) {
        if (e.to > limit) continue;
        s.replace(e.from, e.to - e.from, e.with);
        limit = e.from;
    }
    text = CString(s.c_str());
}
