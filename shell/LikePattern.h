#pragma once
// The search fields' texts as LIKE patterns of the operator's screens.
#include "platform/base/AfxBase.h"

// The quoted pattern of a typed text: apostrophes out, "*" as "%", and a
// text that names no wildcard of its own matches what begins with it.
CString LikePattern(CString text);
