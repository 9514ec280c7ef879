#include "PasswordHash.h"
#include <crypt.h>
#include <cstring>
#include <memory>

namespace {
const char kPrefix[] = "$y$";

// crypt_r's work area is 32 kB; it is wiped before it goes, as it held the phrase.
struct CryptArea {
    CryptArea() : data(new crypt_data()) {}
    ~CryptArea() { explicit_bzero(data.get(), sizeof(crypt_data)); }
    std::unique_ptr<crypt_data> data;
};
}  // namespace

CString CPasswordHash::Make(const CString& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // count 0: the method's default cost; no random bytes given: libxcrypt takes its own.
    if (!crypt_gensalt_rn(kPrefix, 0, nullptr, 0, setting, sizeof setting)) return CString();
    CryptArea area;
    const char* hash = crypt_r(password.GetString(), setting, area.data.get());
    if (!hash || hash[0] == '*' || strncmp(hash, kPrefix, sizeof kPrefix - 1) != 0) return CString();
    return CString(hash);
}

BOOL CPasswordHash::IsHash(const CString& stored) { return stored.Left(3) == kPrefix; }

BOOL CPasswordHash::SameBytes(const CString& a, const CString& b) {
    size_t la = (size_t)a.GetLength(), lb = (size_t)b.GetLength();
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.GetString());
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.GetString());
    // Every byte of the longer text is looked at, whatever differs first.
    size_t n = la > lb ? la : lb;
    unsigned diff = (unsigned)(la ^ lb);
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < la ? pa[i] : 0;
        unsigned char y = i < lb ? pb[i] : 0;
        diff |= (unsigned)(x ^ y);
    }
    return diff == 0;
}

CPasswordHash::Result CPasswordHash::Check(const CString& typed, const CString& stored) {
    if (!IsHash(stored)) return SameBytes(typed, stored) ? kMatchClearText : kNoMatch;
    CryptArea area;
    const char* hash = crypt_r(typed.GetString(), stored.GetString(), area.data.get());
    // "*0" and "*1" are crypt_r's failures: a damaged setting never matches.
    if (!hash || hash[0] == '*') return kNoMatch;
    return SameBytes(CString(hash), stored) ? kMatch : kNoMatch;
}
