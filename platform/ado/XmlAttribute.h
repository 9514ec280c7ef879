#pragma once
// Attribute values in XML: the markup characters and every control character
// as entities. SQL Server's FOR XML leaves the apostrophe alone; our saved
// recordsets escape it too.
#include <cstdio>
#include <string>

namespace mexor_ado {
inline void AppendXmlAttribute(std::string& out, const std::string& s, bool escapeApostrophe) {
    for (char ch : s) {
        unsigned char c = (unsigned char)ch;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c == '\'' && escapeApostrophe) {
                out += "&apos;";
            } else if (c < 0x20) {
                char buf[8];
                snprintf(buf, sizeof buf, "&#x%X;", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
}
}  // namespace mexor_ado
