#include "OnlineDrivers.h"
#include "OnlineBCC300Plus.h"
#include "OnlineBeckmanHemogram.h"
#include "OnlineCobasIntegra400.h"
#include "OnlineHemogramYeni.h"
#include "OnlineMedonic.h"
#include "OnlineSwelab.h"
#include "OnlineTalesemiKiseno.h"

namespace {
template <class Driver>
COnline* DriverMake() {
    return new Driver;
}

void DriverIntegraPoll(COnline* driver) { static_cast<COnlineCobasIntegra400*>(driver)->SendPoll(); }

const COnlineDriverKind kDriverDrivers[] = {
    {1001, &DriverMake<COnlineBeckmanHemogram>, 0, nullptr, nullptr},
    {1005, &DriverMake<COnlineBCC300Plus>, 0, nullptr, nullptr},
    {1007, &DriverMake<COnlineHemogramYeni>, 1, nullptr, nullptr},
    {1008, &DriverMake<COnlineSwelab>, 0, nullptr, nullptr},
    {1009, &DriverMake<COnlineTalesemiKiseno>, 0, nullptr, nullptr},
    {1010, &DriverMake<COnlineCobasIntegra400>, 0, &DriverIntegraPoll, nullptr},
    {1011, &DriverMake<COnlineMedonic>, 0, nullptr, nullptr},
};
}  // namespace

const COnlineDriverKind* FindDriverKind(int type) {
    for (const COnlineDriverKind& k : kDriverDrivers)
        if (k.type == type) return &k;
    return nullptr;
}
