/*
 * Cuts a statement text into tokens in one pass from left to right, choosing the token's kind by
 * its first character or two. Token::Is and the two name tests serve the comparison and the
 * scanning of words. The list ends with an End token that carries the text's length as its offset;
 * on an error the scan stops and the tokens found so far remain in the list.
 */
#include "Tokenizer.h"
#include "platform/base/CodePage.h"
#include <cctype>
#include <strings.h>

namespace mexor_sql {
// The length test at the end is needed because the loop stops with word: "SELECTED" matches all
// six letters of "SELECT" and is refused only there.
bool Token::Is(const char* word) const {
    if (kind != Word) return false;
    size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size() || toupper((unsigned char)text[i]) != toupper((unsigned char)word[i])) return false;
    }
    return i == text.size();
}

namespace {
// Bytes from 0x80 up are judged as cp1254 letters, so Turkish names need no quoting. '#' starts a
// name so that a temporary table arrives as one word.
bool IsNameStart(unsigned char c) { return isalpha(c) || c == '_' || c == '#' || (c >= 0x80 && cp1254::IsAlpha(c)); }
bool IsNamePart(unsigned char c) { return IsNameStart(c) || isdigit(c) || c == '$' || c == '@'; }
}

bool Tokenize(const std::string& s, std::vector<Token>& out, std::string& error) {
    out.clear();
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        if (isspace(c) || c == 0) { ++i; continue; }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            // Block comments nest on the server.
            size_t start = i;
            int depth = 0;
            while (i < n) {
                if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') { ++depth; i += 2; }
                else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') { i += 2; if (--depth == 0) break; }
                else ++i;
            }
            if (depth != 0) { error = "unterminated comment at offset " + std::to_string(start); return false; }
            continue;
        }
        Token t;
        t.offset = i;
        // The N prefix must be tested before names are, or N'x' would come out as the word N
        // followed by a literal.
        if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'')) {
            if (c != '\'') ++i;
            size_t start = i++;
            std::string v;
            bool closed = false;
            while (i < n) {
                if (s[i] == '\'') {
                    // A doubled apostrophe is one apostrophe of the value: 'O''Neil' gives O'Neil.
                    if (i + 1 < n && s[i + 1] == '\'') { v += '\''; i += 2; continue; }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) { error = "unbalanced quote: the literal at offset " + std::to_string(start) + " is not closed"; return false; }
            t.kind = Token::String;
            t.text = v;
        } else if (c == '[' || c == '"') {
            char close = c == '[' ? ']' : '"';
            size_t start = i++;
            std::string v;
            bool closed = false;
            while (i < n) {
                if (s[i] == close) {
                    // The closing mark doubled belongs to the name: [a]]b] gives a]b.
                    if (i + 1 < n && s[i + 1] == close) { v += close; i += 2; continue; }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) {
                error = std::string("unbalanced ") + (c == '[' ? "bracket" : "quote") + ": the name at offset " +
                        std::to_string(start) + " is not closed";
                return false;
            }
            t.kind = Token::QuotedName;
            t.text = v;
        } else if (c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            i += 2;
            size_t start = i;
            while (i < n && isxdigit((unsigned char)s[i])) ++i;
            t.kind = Token::HexNumber;
            // "0x" with no digits after it gives a token with empty text.
            t.text = s.substr(start, i - start);
        } else if (isdigit(c) || (c == '.' && i + 1 < n && isdigit((unsigned char)s[i + 1]))) {
            size_t start = i;
            while (i < n && isdigit((unsigned char)s[i])) ++i;
            if (i < n && s[i] == '.') { ++i; while (i < n && isdigit((unsigned char)s[i])) ++i; }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                // An exponent counts only with a digit behind it: "1e5" is one number, while
                // "1else" is the number 1 and the word else.
                size_t k = i + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < n && isdigit((unsigned char)s[k])) {
                    i = k;
                    while (i < n && isdigit((unsigned char)s[i])) ++i;
                }
            }
            t.kind = Token::Number;
            t.text = s.substr(start, i - start);
        } else if (c == '@') {
            size_t start = i++;
            // "@@ROWCOUNT" keeps both signs in its text; the translator tells it from a local
            // variable by them.
            if (i < n && s[i] == '@') ++i;
            while (i < n && IsNamePart((unsigned char)s[i])) ++i;
            t.kind = Token::Variable;
            t.text = s.substr(start, i - start);
        } else if (IsNameStart(c)) {
            size_t start = i;
            while (i < n && IsNamePart((unsigned char)s[i])) ++i;
            t.kind = Token::Word;
            t.text = s.substr(start, i - start);
        } else {
            static const char* kPairs[] = {"<>", "<=", ">=", "!=", "!<", "!>", "||"};
            t.kind = Token::Symbol;
            t.text = std::string(1, (char)c);
            // The pairs are tried before a single character is accepted, so "<=" is never "<" and
            // "=". A "*=" is not among them and stays two symbols.
            for (const char* p : kPairs) {
                if (i + 1 < n && s[i] == p[0] && s[i + 1] == p[1]) { t.text = p; break; }
            }
            i += t.text.size();
        }
        out.push_back(std::move(t));
    }
    // Readers may look at the current token without a bounds check because the list is never empty
    // and ends here.
    Token end;
    end.kind = Token::End;
    end.offset = n;
    out.push_back(end);
    return true;
}
}
