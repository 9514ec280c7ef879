#pragma once
// The Beckman Coulter chemistry analyser (type 1000) on a serial line:
// bracketed records in transmissions of ENQ ... EOT, results stored for the
// sample of the last result header, order queries answered with one order
// record per sample. Its test codes are SERVIS_HIZMET's BECKMAN_KOD, not
// CIHAZ_TETKIK's.
#include "Online.h"
#include "platform/base/Collections.h"
#include <vector>

class COnlineBeckmanCoulter : public COnline {
public:
    COnlineBeckmanCoulter() { CIHAZ_TIP = 1000; }
    ~COnlineBeckmanCoulter() override {}
    // Settings and the test-code mapping; the buffer and the queues stay.
    void Initialize() override;
    void OnDataReceived() override;

    struct Mapping {
        int HIZMET_ID = 0;
        CString ADI, BECKMAN_KOD, BECKMAN_GONDER;
    };
    struct Entry {
        int HIZMET_ID = 0;
        CString code, value;
    };
    struct Sample {
        int ORNEK_ID = 0;
        CString BIRIM_KOD, text;
    };
    static const int kMaxEntries = 100;

    std::vector<Mapping> m_Mapping;
    Sample m_Current;
    int m_nHeader1 = 0, m_nHeader2 = 0;
    std::vector<Entry> m_Entries;
    CStringArray m_Records;     // of the transmission in hand
    CStringArray m_OrderQueue;  // order frames waiting to be sent
    std::vector<Sample> m_Requested, m_Ordered;
    char m_cLastReceived = 0;
    int m_nNakCount = 0;
    int m_nDerivedTestId = 33018, m_nLimitingTestId = 33024;

private:
    void SendBlock(const CString& block);
    void ProcessRecords();
    void StoreResults();
    void BuildOrders();
    BOOL BuildOrder(const Sample& s);
    void MarkOrdered();
    void LogSample(const char* format, int id, const CString& unit);

    CString m_strLastBlock;
    char m_cLastSent = 0;
};
