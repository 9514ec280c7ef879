#include "data/UtfConvert.h"
#include "data/GlobalHelpers.h"

namespace {
CString Utf8Of(char32_t cp) {
    CString out;
    if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
    return out;
}

// The typographic characters come first in the table, the rest from 0x81 up.
const unsigned char kTypographic[] = {0x80, 0x82, 0x84, 0x85, 0x86, 0x87, 0x89, 0x8B, 0x91,
                                      0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x99, 0x9B};
}  // namespace

CUtfConvert::CUtfConvert() {
    bool listed[256] = {};
    auto add = [&](unsigned char b) {
        listed[b] = true;
        m_Utf8List.Add(Utf8Of(cp1254::ToUnicode(b)));
        m_CodePageList.Add(CString((char)b));
    };
    for (unsigned char b : kTypographic) add(b);
    // 0xFF is left out: its UTF-8 form would be taken for two code-page letters.
    for (int b = 0x81; b <= 0xFE; ++b)
        if (!listed[b]) add((unsigned char)b);
}

CUtfConvert::~CUtfConvert() {
    m_Utf8List.RemoveAll();
    m_CodePageList.RemoveAll();
}

CString CUtfConvert::Convert(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char ch = text[i];
        INT_PTR found = -1;
        for (INT_PTR k = 0; k < m_CodePageList.GetSize(); ++k) {
            if (m_CodePageList[k][0] == ch) {
                found = k;
                break;
            }
        }
        if (found >= 0)
            out += m_Utf8List[found];
        else
            out += ch;
    }
    return out;
}

CString CUtfConvert::ConvertBack(const CString& text) {
    CString out(text);
    for (INT_PTR k = 0; k < m_Utf8List.GetSize(); ++k) out.Replace(m_Utf8List[k], m_CodePageList[k]);
    return out;
}

void ConvertToUtf8(CString& text, BOOL upperFirst) {
    if (upperFirst) ToUpperTurkish(text);
    CUtfConvert conv;
    text = conv.Convert(text);
}
