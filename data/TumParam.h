#pragma once
// The main program's parameter object: its application object holds one for
// its whole run. It has no data and no operations of its own.
#include "platform/base/AfxBase.h"

class CTumParam : public CObject {
public:
    CTumParam() {}
    ~CTumParam() override {}
};
