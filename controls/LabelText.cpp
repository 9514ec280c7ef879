#include "LabelText.h"

CString Epl2FieldText(const CString& data) {
    CString out;
    for (int i = 0; i < data.GetLength(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}
