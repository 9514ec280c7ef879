#pragma once
// The application object of VelkorDll: the session store of the whole system.
#include "platform/base/AfxBase.h"

class CVelkorDllApp {
public:
    void SetGlobalValue(const char* name, const char* value);
    void GetGlobalValue(const char* name, CString& value);

    // Names and values at the same index; names compare exactly; only grow.
    CStringArray m_GlobalNames;
    CStringArray m_GlobalValues;
};

CVelkorDllApp& theVelkorApp();
