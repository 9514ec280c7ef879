#pragma once
// Tokens of a SQL Server statement text. Literals and quoted names are taken
// whole, so nothing inside them is ever read as a keyword; comments are
// dropped.
#include <string>
#include <vector>

namespace mexor_sql {
struct Token {
    enum Kind { Word, QuotedName, String, Number, HexNumber, Variable, Symbol, End };
    Kind kind = End;
    // Word/Number/Symbol/Variable: the text as written. QuotedName: the name
    // without its brackets or quotes. String: the value between the quotes,
    // with doubled apostrophes made single. HexNumber: the hex digits.
    std::string text;
    size_t offset = 0;  // where it starts in the statement text

    bool Is(const char* word) const;  // a Word, compared without case
    bool IsSymbol(const char* s) const { return kind == Symbol && text == s; }
};

// False with a description for an unterminated literal, quoted name or
// comment.
bool Tokenize(const std::string& text, std::vector<Token>& tokens, std::string& error);
}
