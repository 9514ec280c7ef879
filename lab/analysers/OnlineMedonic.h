#pragma once
// The Medonic blood count (type 1011): messages between "<sample>" and
// "</sample>", values in "<p><n>name</n><v>value</v>".
#include "OnlineMarkerBloodCount.h"

class COnlineMedonic : public COnlineMarkerBloodCount {
public:
    COnlineMedonic() : COnlineMarkerBloodCount(marker_blood_count::kMedonic) {}
    ~COnlineMedonic() override {}
};
