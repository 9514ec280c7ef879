// libFuzzer target: any text through the tokenizer and the translator, and
// the text matchers the registered functions use. Nothing may crash, hang or
// lose a literal of the statement.
#include "../DateValue.h"
#include "../Tokenizer.h"
#include "../Translator.h"
#include "../TurkishText.h"
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {
bool MayBeFoldedDate(const std::string& value) {
    mexor_sql::DateValue d;
    for (int style : {0, 1, 2, 3, 4, 8, 12, 23, 100, 101, 102, 103, 104, 108, 112, 120, 121, 126})
        if (mexor_sql::ParseDate(value, style, d)) return true;
    return false;
}

// Literal values; with names too for the output, where a literal that names
// a column ("SELECT X 'Adı'") has become a quoted name.
std::map<std::string, int> Literals(const std::vector<mexor_sql::Token>& tokens, bool names) {
    std::map<std::string, int> out;
    for (auto& t : tokens)
        if (t.kind == mexor_sql::Token::String || (names && t.kind == mexor_sql::Token::QuotedName)) ++out[t.text];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);
    std::vector<mexor_sql::Token> in;
    std::string error;
    bool tokenized = mexor_sql::Tokenize(text, in, error);

    mexor_sql::StatementList statements;
    bool ok = mexor_sql::TranslateBatch(text, statements, error);
    if (ok && !tokenized) abort();  // an unbalanced text must be refused
    if (!ok && error.empty()) abort();
    if (ok) {
        std::map<std::string, int> before = Literals(in, false), after;
        for (const mexor_sql::Statement& s : statements) {
            if (s.kind == mexor_sql::Statement::Call) {
                for (auto& a : s.arguments)
                    if (a.kind == mexor_sql::CallArgument::Text) ++after[a.value];
                continue;
            }
            std::vector<mexor_sql::Token> out;
            if (!mexor_sql::Tokenize(s.sql, out, error)) abort();  // output must stay balanced
            for (auto& kv : Literals(out, true)) after[kv.first] += kv.second;
        }
        for (auto& kv : before) {
            if (after[kv.first] < kv.second && !MayBeFoldedDate(kv.first)) abort();  // a literal was lost
        }
    }

    // The matchers: first byte splits pattern from value.
    if (size > 0 && size < 512) {
        size_t cut = data[0] % size;
        std::u32string pattern = mexor_sql::turkish::Decode((const char*)data + 1, cut > 0 ? cut - 1 : 0);
        std::u32string value = mexor_sql::turkish::Decode((const char*)data + cut, size - cut);
        mexor_sql::turkish::Like(pattern, value, data[0] & 1 ? U'!' : 0);
        mexor_sql::turkish::PatIndex(pattern, value);
        std::string a = mexor_sql::turkish::Encode(pattern), b = mexor_sql::turkish::Encode(value);
        int ab = mexor_sql::turkish::Compare(a.data(), a.size(), b.data(), b.size());
        int ba = mexor_sql::turkish::Compare(b.data(), b.size(), a.data(), a.size());
        if ((ab < 0) != (ba > 0) || (ab == 0) != (ba == 0)) abort();  // the collation must be antisymmetric
        mexor_sql::DateValue d;
        mexor_sql::ParseDate(text, data[0] % 2 ? 101 : 0, d);
    }
    return 0;
}
