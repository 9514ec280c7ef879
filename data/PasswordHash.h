#pragma once
// Operator passwords as salted yescrypt hashes (libxcrypt). A stored value
// that is no hash is a password of an older database in clear text (NULL is
// the empty one); it is still accepted, and the caller replaces it.
#include "platform/base/AfxBase.h"

class CPasswordHash {
public:
    // A new hash of the password with a fresh salt at the default cost;
    // empty when none could be made.
    static CString Make(const CString& password);
    // A hash this system writes ("$y$...").
    static BOOL IsHash(const CString& stored);

    enum Result { kNoMatch, kMatch, kMatchClearText };
    // The typed password against the stored value: a hash through crypt_r (a
    // damaged one never matches), anything else as clear text. Both compare
    // in constant time.
    static Result Check(const CString& typed, const CString& stored);

    // Equal bytes, in a time that depends on the lengths only.
    static BOOL SameBytes(const CString& a, const CString& b);
};
