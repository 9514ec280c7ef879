#pragma once
// This test program answers VelkorDll's forms by name and its preview export:
// a test says how a form answers; what was opened is kept.
#include "platform/base/AfxBase.h"
#include <functional>
#include <vector>

class CPrinterDC;
class CTable;

namespace forms_fake {
using Form = std::function<BOOL(void* arg)>;
// The form of that name answers so from now on; an unknown name gives FALSE.
void On(const char* name, Form form);
void Reset();
// The forms opened, in order.
const std::vector<CString>& Opened();
// The printing contexts handed to the preview; the test owns them.
std::vector<CPrinterDC*>& Previews();
// The screen table VelkorDll's GetEkranTable answers for the key (the test
// owns it); null forgets it. Reset forgets them all.
void SetScreenTable(const char* key, CTable* table);
}
