#pragma once
// This test program stands in for VelkorDll and MexorDLL: its own exports
// answer the binders, so what a binder makes of an answer can be tested.
#include "platform/base/AfxBase.h"
#include <utility>
#include <vector>

class CWinApp;

namespace binder_fake {
// Points the binders' VelkorDll, MexorDLL and ZEZA handles at this program;
// Release sets them back to null.
void UseThisProgram();
void Release();

// Answers of GetCurrentDateTime, in order; the last one repeats.
void SetServerDates(std::vector<COleDateTime> dates);
int ServerDateCalls();
// The application objects AddDocTemplate received, in order.
std::vector<CWinApp*>& TemplateCalls();
// GetRegister as it was called: export name,
// then the arguments joined with "|".
std::vector<std::pair<CString, CString>>& ExportCalls();
}
