#include "OnlineDrivers.h"
#include "OnlineBCC300Plus.h"
#include "OnlineBeckmanHemogram.h"

namespace {
template <class Driver>
COnline* DriverMake() {
    return new Driver;
}

const COnlineDriverKind kDriverDrivers[] = {
    {1001, &DriverMake<COnlineBeckmanHemogram>, 0, nullptr, nullptr},
    {1005, &DriverMake<COnlineBCC300Plus>, 0, nullptr, nullptr},
};
}  // namespace

const COnlineDriverKind* FindDriverKind(int type) {
    for (const COnlineDriverKind& k : kDriverDrivers)
        if (k.type == type) return &k;
    return nullptr;
}
