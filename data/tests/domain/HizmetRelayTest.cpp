// The service line's record through the real relay to the doctors' waiting
// lists. Disabled until the relay program (Selvari) is on main: with the
// placeholder no relay ever runs, so nothing could arrive. The coordinator
// enables it once the relay lands (and builds Selvari before this program).
#include "DomainSite.h"
#include "../BinderFake.h"
#include "data/Hizmet.h"
#include "data/Relay.h"
#include "platform/afx/MsgMap.h"
#include "platform/afx/TestHost.h"
#include <cstring>
#include <string>

namespace {
// A hidden window that keeps what the relay delivers to it.
class CLineReceiver : public CDialog {
public:
    BOOL Make() {
        m_template.cx = 100;
        m_template.cy = 40;
        m_template.style = WS_POPUP | WS_CAPTION;
        return CreateIndirect(&m_template);
    }
    BOOL OnCopyData(CWnd*, COPYDATASTRUCT* data) {
        received.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        return TRUE;
    }
    std::vector<std::string> received;
    DECLARE_MESSAGE_MAP()

private:
    DialogTemplate m_template;
};

BEGIN_MESSAGE_MAP(CLineReceiver, CDialog)
    ON_WM_COPYDATA()
END_MESSAGE_MAP()

class HizmetRelayTest : public DomainSite {
protected:
    void SetUp() override {
        DomainSite::SetUp();
        binder_fake::SetServerDates({COleDateTime(2026, 3, 4, 10, 20, 30)});
        RunAll({"INSERT INTO HIZMET_TURU (KOD_ID, ADI) VALUES (1, 'MY')",
                                "INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (10, 'MUA', 'Muayene', 1, 25.5)",
                                "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (1, 'Poliklinik', 'P')",
                                "INSERT INTO SERVIS_HIZMET (SERVIS_ID, HIZMET_ID) VALUES (1, 10)",
                                "INSERT INTO HASTA_FORM (FORM_ID, BIRIM_KOD, KURUM_ID) VALUES (1, '012', 0)"});
    }
    mexor_test::TestHost m_host;
};

TEST_F(HizmetRelayTest, DISABLED_AnAddedLineReachesTheWaitingListsOfItsChannelOnly) {
    ASSERT_NE(StartRelay(), 0);
    CLineReceiver waitingList, sampleTracking;
    ASSERT_TRUE(waitingList.Make() && sampleTracking.Make());
    RegisterWithRelay(&waitingList, RELAY_CHANNEL_PATIENT);
    RegisterWithRelay(&sampleTracking, RELAY_CHANNEL_LAB);

    CHizmet line(&m_query);
    line.FORM_ID = 1;
    line.BIRIM_KOD = "012";
    line.HIZMET_ID = 10;
    line.SERVIS_ID = 1;
    line.UYGULAYAN_DOKTOR_ID = 7;
    ASSERT_TRUE(line.SelectService());
    ASSERT_TRUE(line.Add());
    ASSERT_TRUE(mexor_afx::WaitServingCalls([&] { return !waitingList.received.empty(); }, 3000));
    ASSERT_EQ(waitingList.received.size(), 1u);
    ASSERT_EQ(waitingList.received[0].size(), sizeof(RelayPatientEvent));
    RelayPatientEvent e;
    std::memcpy(&e, waitingList.received[0].data(), sizeof e);
    EXPECT_EQ(e.Channel, RELAY_CHANNEL_PATIENT);
    EXPECT_STREQ(e.UnitCode, "012");
    EXPECT_EQ(e.FORM_ID, 1);
    EXPECT_EQ(e.ITEM_ID, line.ITEM_ID);
    EXPECT_EQ(e.HIZMET_ID, 10);
    EXPECT_EQ(e.SERVIS_ID, 1);
    EXPECT_EQ(e.UYGULAYAN_DOKTOR_ID, 7);
    EXPECT_EQ(e.EventDate, (DATE)COleDateTime(2026, 3, 4, 10, 20, 30));
    EXPECT_EQ(e.Operation, RELAY_LINE_ADDED);
    EXPECT_TRUE(sampleTracking.received.empty());

    // A line without a performing doctor is never announced.
    CHizmet quiet(&m_query);
    quiet.FORM_ID = 1;
    quiet.BIRIM_KOD = "012";
    quiet.HIZMET_ID = 10;
    quiet.SERVIS_ID = 1;
    ASSERT_TRUE(quiet.SelectService());
    ASSERT_TRUE(quiet.Add());
    SendRelayControl();  // acknowledged by the relay after the line's record
    mexor_afx::PumpMessages();
    EXPECT_EQ(waitingList.received.size(), 1u);
    UnregisterFromRelay(&waitingList);
    UnregisterFromRelay(&sampleTracking);
}
}  // namespace
