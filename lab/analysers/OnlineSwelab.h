#pragma once
// The Swelab blood count (type 1008): messages between "+++++" and "#####",
// values as "name=value" up to the next "O-"; it stores no RDW sub-parameter.
#include "OnlineMarkerBloodCount.h"

class COnlineSwelab : public COnlineMarkerBloodCount {
public:
    COnlineSwelab() : COnlineMarkerBloodCount(marker_blood_count::kSwelab) {}
    ~COnlineSwelab() override {}
};
