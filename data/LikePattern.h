#pragma once
// The search fields' texts as LIKE patterns of the definition screens, in the
// main program and in MexorDLL alike.
#include "platform/base/AfxBase.h"

// The quoted pattern of a typed text: apostrophes out, "*" as "%", and a
// text that names no wildcard of its own matches what begins with it.
CString LikePattern(CString text);
