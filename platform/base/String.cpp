#include "String.h"
#include "CodePage.h"
#include "Collation.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace mexor_detail {
std::string VFormat(const char* fmt, ...) {
    if (!fmt) return std::string();
    va_list ap;
    va_start(ap, fmt);
    char small[512];
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string out;
    if (n < 0) {
        out.clear();
    } else if ((size_t)n < sizeof small) {
        out.assign(small, (size_t)n);
    } else {
        std::vector<char> big((size_t)n + 1);
        vsnprintf(big.data(), big.size(), fmt, ap2);
        out.assign(big.data(), (size_t)n);
    }
    va_end(ap2);
    return out;
}
}  // namespace mexor_detail

namespace {
const char kWhite[] = " \t\r\n\v\f";
bool InSet(char c, const char* set) { return c != '\0' && set && std::strchr(set, c) != nullptr; }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first >= GetLength()) return CString();
    if (count > GetLength() - first) count = GetLength() - first;
    return CString(m_s.substr((size_t)first, (size_t)count));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    if (count < 0) count = 0;
    if (count >= GetLength()) return *this;
    return CString(m_s.substr((size_t)(GetLength() - count)));
}

CString CString::SpanIncluding(const char* set) const {
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
    size_t n = 0;
    while (n < m_s.size() && !InSet(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    size_t p = m_s.find(ch, (size_t)start);
    return p == std::string::npos ? -1 : (int)p;
}

int CString::Find(const char* sub, int start) const {
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t p = m_s.find(sub, (size_t)start);
    return p == std::string::npos ? -1 : (int)p;
}

int CString::ReverseFind(char ch) const {
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : (int)p;
}

int CString::FindOneOf(const char* set) const {
    for (size_t i = 0; i < m_s.size(); ++i)
        if (InSet(m_s[i], set)) return (int)i;
    return -1;
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (char& c : m_s)
        if (c == from) { c = to; ++n; }
    return n;
}

int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    std::string f(from), t(to ? to : "");
    std::string out;
    int n = 0;
    size_t pos = 0, hit;
    while ((hit = m_s.find(f, pos)) != std::string::npos) {
        out.append(m_s, pos, hit - pos);
        out += t;
        pos = hit + f.size();
        ++n;
    }
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch) {
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return (int)(before - m_s.size());
}

int CString::Insert(int index, char ch) { return Insert(index, CString(ch).GetString()); }

int CString::Insert(int index, const char* s) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    m_s.insert((size_t)index, s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase((size_t)index, (size_t)count);
    return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimRight() { return TrimRight(kWhite); }
CString& CString::TrimLeft(char ch) { char set[2] = {ch, 0}; return TrimLeft(set); }
CString& CString::TrimRight(char ch) { char set[2] = {ch, 0}; return TrimRight(set); }

CString& CString::TrimLeft(const char* set) {
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight(const char* set) {
    size_t n = m_s.size();
    while (n > 0 && InSet(m_s[n - 1], set)) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::MakeUpper() {
    for (char& c : m_s) c = (char)cp1254::ToUpper((unsigned char)c);
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_s) c = (char)cp1254::ToLower((unsigned char)c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Compare(const char* s) const {
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* s) const {
    const unsigned char* a = (const unsigned char*)m_s.c_str();
    const unsigned char* b = (const unsigned char*)(s ? s : "");
    for (;; ++a, ++b) {
        unsigned char x = cp1254::ToLower(*a), y = cp1254::ToLower(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

int CString::Collate(const char* s) const {
    return cp1254::Collate(m_s.data(), m_s.size(), s, s ? strlen(s) : 0, cp1254::kCollateCase);
}

int CString::CollateNoCase(const char* s) const {
    return cp1254::Collate(m_s.data(), m_s.size(), s, s ? strlen(s) : 0, cp1254::kCollateIgnoreCase);
}

CString CString::Tokenize(const char* tokens, int& start) const {
    if (start < 0) return CString();
    int n = GetLength();
    int i = start;
    while (i < n && InSet(m_s[(size_t)i], tokens)) ++i;
    if (i >= n) {
        start = -1;
        return CString();
    }
    int j = i;
    while (j < n && !InSet(m_s[(size_t)j], tokens)) ++j;
    start = j + 1;
    return Mid(i, j - i);
}

char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_s.resize((size_t)minLength);
    return &m_s[0];
}

char* CString::GetBufferSetLength(int length) {
    m_s.resize(length > 0 ? (size_t)length : 0);
    return &m_s[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) newLength = (int)std::strlen(m_s.c_str());
    if ((size_t)newLength < m_s.size()) m_s.resize((size_t)newLength);
}
