#pragma once
// The Bio analyser (type 1006) on a serial line, family B: results into the
// last item of the test code, samples named by their ID only, every query
// of a message answered with an order message of one record per test.
#include "OnlineAstm.h"

class COnlineBio : public COnlineAstm {
public:
    COnlineBio() : COnlineAstm(1006) {}
    ~COnlineBio() override {}
    void ParseMessage() override;

private:
    // The sample of an ID; "%s Nolu Tüp Numarası Hatalı" (kind "E") when none.
    BOOL ResolveById(const CString& number, int& ornekId, CString& birimKod);
};
