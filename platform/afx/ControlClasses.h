#pragma once
// The names of the control classes and script statements of ControlClasses.def,
// for the readers that make no windows (the resource-script reader, the build's
// generator). The window layer reads the same rows with their makers.
#include "platform/afx/Styles.h"
#include <cstring>
#include <string>
#include <strings.h>

namespace control_classes {

struct Statement {
    const char* keyword;
    const char* className;
    enum Lead { Text, NoText, Image } lead;  // what comes before the id
    DWORD style;                             // implied, WS_CHILD | WS_VISIBLE aside
};

inline const Statement* FindStatement(const char* keyword) {
    static const Statement kStatements[] = {
#define CONTROL_STATEMENT(Keyword, Class, Lead, Style) {Keyword, Class, Statement::Lead, (DWORD)(Style)},
#include "platform/afx/ControlClasses.def"
#undef CONTROL_STATEMENT
    };
    for (const Statement& s : kStatements)
        if (strcasecmp(keyword, s.keyword) == 0) return &s;
    return nullptr;
}

// The spelling in the row (name, or one of the "|"-separated aliases) of a
// class name written in any case; null when the row does not name it.
inline const char* SpelledBy(const char* written, const char* name, const char* aliases, size_t* length) {
    size_t n = strlen(written);
    if (strcasecmp(written, name) == 0) {
        *length = n;
        return name;
    }
    for (const char* a = aliases; *a;) {
        const char* end = strchr(a, '|');
        size_t len = end ? (size_t)(end - a) : strlen(a);
        if (len == n && strncasecmp(a, written, n) == 0) {
            *length = len;
            return a;
        }
        a += len + (end ? 1 : 0);
    }
    return nullptr;
}

// The table's spelling of a class name written in any case; empty for a
// class no row names.
inline std::string Spelling(const char* written) {
    static const struct {
        const char* name;
        const char* aliases;
    } kClasses[] = {
#define CONTROL_CLASS(Name, Aliases, ...) {Name, Aliases},
#include "platform/afx/ControlClasses.def"
#undef CONTROL_CLASS
    };
    for (const auto& c : kClasses) {
        size_t len = 0;
        if (const char* s = SpelledBy(written, c.name, c.aliases, &len)) return std::string(s, len);
    }
    return std::string();
}

// A class of Windows itself that the layer does not build ("#..." names are
// Windows' own too).
inline bool IsUnbuiltWindowsClass(const char* written) {
    static const char* const kClasses[] = {
#define WINDOWS_CLASS(Name) Name,
#include "platform/afx/ControlClasses.def"
#undef WINDOWS_CLASS
    };
    if (written[0] == '#') return Spelling(written).empty();
    for (const char* c : kClasses)
        if (strcasecmp(written, c) == 0) return true;
    return false;
}

}  // namespace control_classes
