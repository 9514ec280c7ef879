/*
 * Maps a device type number to the function that creates its driver and to the few steps in which
 * the drivers differ. A caller finds the row with FindDriverKind, creates the driver through it
 * and hands that same object to the row's other functions, which cast it to their own class. A new
 * analyser needs an include and a row here.
 */
#include "OnlineDrivers.h"
#include "OnlineAdamsA1C.h"
#include "OnlineAdviaCentuarSP.h"
#include "OnlineArt.h"
#include "OnlineAxsym.h"
#include "OnlineBCC300Plus.h"
#include "OnlineBeckmanCoulter.h"
#include "OnlineBeckmanHemogram.h"
#include "OnlineBio.h"
#include "OnlineCobas6000.h"
#include "OnlineCobasE411.h"
#include "OnlineCobasIntegra400.h"
#include "OnlineHemogramYeni.h"
#include "OnlineMedonic.h"
#include "OnlineSwelab.h"
#include "OnlineTalesemiKiseno.h"
#include "OnlineTosoh.h"

namespace {
// Gives each class a plain function of one signature, so the table can hold its address. The
// caller receives a new object and owns it.
template <class Driver>
COnline* DriverMake() {
    return new Driver;
}

// The cast is not checked at run time, so this may stand only in a row that creates a
// COnlineCobasIntegra400.
void DriverIntegraPoll(COnline* driver) { static_cast<COnlineCobasIntegra400*>(driver)->SendPoll(); }

// The ADVIA Centaur is told at once that the host is there.
void DriverAckAfterStart(COnline* driver) { driver->SendByte(6); }

void DriverAdviaSendTube(COnline* driver, int number) {
    auto* advia = static_cast<COnlineAdviaCentuarSP*>(driver);
    // Emptied first, so that SendOrders finds this tube alone and nothing left from an earlier
    // query.
    advia->QueryList.RemoveAll();
    advia->QueryList.Add(number);
    advia->SendOrders();
}

const COnlineDriverKind kDriverDrivers[] = {
    {1000, &DriverMake<COnlineBeckmanCoulter>, 0, nullptr, nullptr},
    {1001, &DriverMake<COnlineBeckmanHemogram>, 0, nullptr, nullptr},
    {1002, &DriverMake<COnlineTosoh>, 0, nullptr, nullptr},
    {1003, &DriverMake<COnlineAxsym>, 0, nullptr, nullptr},
    {1004, &DriverMake<COnlineArt>, 0, nullptr, nullptr},
    {1005, &DriverMake<COnlineBCC300Plus>, 0, nullptr, nullptr},
    {1006, &DriverMake<COnlineBio>, 0, nullptr, nullptr},
    {1007, &DriverMake<COnlineHemogramYeni>, 1, nullptr, nullptr},
    {1008, &DriverMake<COnlineSwelab>, 0, nullptr, nullptr},
    {1009, &DriverMake<COnlineTalesemiKiseno>, 0, nullptr, nullptr},
    {1010, &DriverMake<COnlineCobasIntegra400>, 0, &DriverIntegraPoll, nullptr},
    {1011, &DriverMake<COnlineMedonic>, 0, nullptr, nullptr},
    {1012, &DriverMake<COnlineCobasE411>, 0, nullptr, nullptr},
    {1013, &DriverMake<COnlineCobas6000>, 0, nullptr, nullptr},
    {1014, &DriverMake<COnlineAdamsA1C>, 0, nullptr, nullptr},
    {1015, &DriverMake<COnlineAdviaCentuarSP>, 0, &DriverAckAfterStart, &DriverAdviaSendTube},
};
}  // namespace

// The result points into a static table: it stays valid until the program ends and must not be
// freed.
const COnlineDriverKind* FindDriverKind(int type) {
    for (const COnlineDriverKind& k : kDriverDrivers)
        if (k.type == type) return &k;
    return nullptr;
}
