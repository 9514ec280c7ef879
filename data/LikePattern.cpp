#include "data/LikePattern.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

CString LikePattern(CString text) {
    ToSqlLikeText(text);
    if (text.Find('%') < 0) text += "%";
    return SqlText(text);
}
