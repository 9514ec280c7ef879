#pragma once
// The Tosoh haemoglobin analyser (type 1002) on a serial line: each frame
// acknowledged and kept, a query answered at the end of the transmission,
// and for each sample the summary of its peaks into every item and its
// chromatogram into GRAFIK_VERI.
#include "Online.h"
#include "platform/base/Collections.h"

class COnlineTosoh : public COnline {
public:
    COnlineTosoh() { CIHAZ_TIP = 1002; }
    ~COnlineTosoh() override {}
    // Settings; the receive buffer and the records emptied (a pending reply stays).
    void Initialize() override;
    void OnDataReceived() override;
    void ProcessRecords();

    CStringArray Records;    // the records of the transmission in hand
    CString PendingReply;    // the answer to a query, sent at the analyser's EOT
};
