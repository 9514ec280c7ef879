#pragma once
// The AxSYM immunoassay analyser (type 1003) on a serial line, family B
// with a reply of two blocks: final results with their interpretation into
// the first item of the test code, samples named by id and unit code.
#include "OnlineAstm.h"

class COnlineAxsym : public COnlineAstm {
public:
    COnlineAxsym() : COnlineAstm(1003) {}
    ~COnlineAxsym() override {}
    void ParseMessage() override;
};
