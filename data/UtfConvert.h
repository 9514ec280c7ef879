#pragma once
// Code page 1254 to UTF-8 and back by table, for text that leaves the system
// in UTF-8 (web-service requests). Only the upper half of the code page is in
// the table; bytes below 128 are the same in both encodings.
#include "platform/base/AfxBase.h"

class CUtfConvert : public CObject {
public:
    CUtfConvert();
    ~CUtfConvert() override;

    // cp1254 -> UTF-8: each byte found in the table becomes its UTF-8 sequence.
    CString Convert(const CString& text);
    // UTF-8 -> cp1254: every sequence of the table, in table order, becomes its byte.
    CString ConvertBack(const CString& text);

    // Entry i of one list stands for entry i of the other (127 entries each).
    CStringArray m_Utf8List;
    CStringArray m_CodePageList;
};

// Optionally Turkish upper case first, then the text is replaced by its UTF-8 form.
void ConvertToUtf8(CString& text, BOOL upperFirst);
