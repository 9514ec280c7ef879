#pragma once
// This test program stands in for MexorDLL's forms and members: its own
// FormCagir and GetMember exports answer the binder, a form by a handler the
// test installs, a member by the address the test gives it.
#include "platform/base/AfxBase.h"
#include <functional>
#include <vector>

namespace mexor_standin {
// Runs like the form: reads and writes the record, returns TRUE for OK.
using Form = std::function<BOOL(void* record)>;
struct Opened {
    CString name;
    void* record;
};
// A form not installed answers FALSE and writes nothing.
void OnForm(const char* name, Form form);
const std::vector<Opened>& OpenedForms();
int TimesOpened(const char* name);
// The unit code GetMember gives under "ServerBirimKod".
void SetServerUnit(const char* unitCode);
// Forgets the forms and the openings; GetMember then answers null.
void Reset();
}
