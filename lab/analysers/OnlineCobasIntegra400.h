#pragma once
// The Cobas Integra chemistry analyser (type 1010) on a serial line, driven
// by the host: a poll repeated every 3 s until the analyser answers, then a
// block of the host's for each complete block of the analyser's (some sent
// 3 s later by the re-send timer). It downloads the open tests of the
// samples the analyser reports, answers its requests for patient data, logs
// its error answers and stores patient and control results.
#include "CobasIntegraProtocol.h"
#include "Online.h"
#include <vector>

class COnlineCobasIntegra400 : public COnline {
public:
    COnlineCobasIntegra400();
    // Stops its timer.
    ~COnlineCobasIntegra400() override;
    void Initialize() override;
    void OnDataReceived() override;

    void SendPoll();
    void StartResendTimer();
    void StopResendTimer();
    void OnResendTimer();
    // Each timer calls the driver that set it.
    static void ResendTimerProc(HWND hWnd, UINT message, UINT_PTR id, DWORD time);

    // --- members in the design's order
    int m_nReplyToggle = 1;    // "00"/"60": 1 answers "60" with "40 1", else "09" with "10 01"
    int m_bDataReceived = 0;   // set at every receive notice
    CString m_strPending;      // what the next tick sends
    std::vector<int> m_SampleQueue;  // announced in a "62" block, oldest first
    CString m_strSampleText;   // of the last "53" line
    int m_nOrnekId = 0;        // the sample last resolved; 0 for none
    CString m_strBirimKod;
    UINT_PTR m_nTimerId = 0;   // 0: the timer does not run

private:
    struct Reply {
        bool send = true;      // false: no reply at all
        bool deferred = false;
        CString code, body;
    };
    void Answer(const cobas_integra::Block& block, Reply& reply);
    void OrderForHead(Reply& reply);
    void AnswerAnalyser(const std::vector<CString>& lines, const cobas_integra::Block& block, Reply& reply);
    // FALSE: a control row could not be stored and nothing is answered.
    BOOL StoreResults(const std::vector<CString>& lines);
    // The open items of the current sample with its patient; FALSE on a failed query.
    BOOL OpenItems();
};
