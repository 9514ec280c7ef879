#pragma once
// The analyser driver base: one object per active analyser, made and owned
// by the analyser console. It keeps the analyser's settings and test codes,
// opens and closes its serial link or its listening TCP socket, sends, cuts fields out of received text,
// keeps its row of the console's device list, writes the traffic log
// (OnlineLog.cpp) and stores results (OnlineResults.cpp). A driver class adds
// only its protocol: Initialize, OnDataReceived and its destructor.
#include "data/AdoCtrl.h"
#include "lab/analysers/OnlineText.h"
#include "lab/analysers/SocketManageServer.h"
#include "lab/samples/ResultSummary.h"
#include "platform/base/Collections.h"

class CFListCtrl;
class CListCtrl;
class CWnd;
struct SerialPortInfo;

// One test code of an analyser.
class CCihazKod : public CObject {
public:
    int HIZMET_ID = 0;
    CString ADI;             // the test's name, trimmed
    CString CIHAZ_KOD;       // the analyser's code: the stored code before its first "#", trimmed
    CString m_strIkinciKod;  // after the first "#", trimmed; empty without one
    CString CIHAZA_GONDER;   // 'E': the test goes to the analyser in orders
    CString MIN, MAX;
    CString m_strMinBayan, m_strMaxBayan;  // the female limits
};

class COnline : public CObject {
public:
    COnline();
    // Closes an open link, frees the test codes.
    ~COnline() override;

    // Settings and test codes (LoadSettings), then what the protocol resets.
    virtual void Initialize() = 0;
    // Bytes may have arrived in the receive edit.
    virtual void OnDataReceived() = 0;

    // --- members in the design's order
    int TcpServerMode = 0;  // 1: a listening TCP socket; 0: a serial line
    CSocketManageServer Listener;  // TCP server mode's link
    CTypedPtrList<CPtrList, CCihazKod*> TestCodes;  // owned
    int CIHAZ_TIP = 0;
    int CIHAZ_ID = 0;
    CString CIHAZ_ADI;
    CString StatusText;                  // the device list's "Durum"
    SerialPortInfo* SerialPort = nullptr;  // null while no serial link is open
    CListCtrl* m_pLogList = nullptr;     // the console's message list (1009)
    CFListCtrl* m_pDeviceList = nullptr; // the console's device list (1152)
    CWnd* m_pConsole = nullptr;
    CString m_strLogPath;                // LOG_DOSYASI
    int LogFile = -1;                    // the open log file's descriptor, -1 for none
    int m_bLogReadOnly = 0;              // opened for reading only: no file lines
    UINT m_nNotifyMessage = 0;           // the serial reader's message to the console
    int m_nReceiveEditId = 0;            // the console's hidden receive edit
    CString m_strConnection;             // STR_COMPORT, or kNoConnection
    int m_nPortIndex = -1;               // 0 to 7 for COM1 to COM8; -1 for any other COM_PORT
    int m_nBaudRate = 0, m_nDataBits = 0, m_nParity = 0, m_nStopBits = 0;
    int m_nFlowControl = 0;              // always 0: COM_FLOW_CONTROL is not applied
    CString m_strTcpPort;                // ONLINE_CIHAZ_PORT
    int SentCount = 0;
    int LastSendLength = 0;
    CString ReceiveBuffer;               // received text the protocol has not taken
    CAdoCtrl Query;
    int Busy = 0;                        // the receive cycle runs
    int Row = 0;                         // the driver's row of the device list
    CString CHECK_DIGIT_ENABLE, TURKCEYICEVIR;
    int ControlChars[online_text::kControlCount];
    CString m_strLineEnd;                // CR LF

    static const char kNoConnection[];   // "Bağlantı Parametresi Yok"
    static const UINT kNotifyMessage = 0x8064;

    // --- settings and link
    void LoadSettings();
    BOOL Connect(int row);
    BOOL Disconnect(int row);
    // TCP: the listening socket and every connection closed, their threads
    // ended; nothing is delivered to the driver afterwards. Before a driver goes.
    void EndConnections();
    void SendByte(BYTE byte);
    void SendText(const CString& text);

    // --- text
    static void BuildFrame(CString& text, BYTE terminator) { online_text::BuildFrame(text, (char)terminator); }
    static void ExpandControlNames(CString& text) { online_text::ExpandControlNames(text); }
    static CString TextBetween(const CString& text, CString start, CString end) {
        return online_text::TextBetween(text, start, end);
    }
    static CString TextBetweenChars(const CString& text, BYTE start, BYTE end) {
        return online_text::TextBetweenChars(text, (char)start, (char)end);
    }
    static CString GetField(const CString& text, LPCTSTR separator, int index) {
        return online_text::GetFieldByChar(text, separator ? separator[0] : '\0', index);
    }
    static CString GetFieldByChar(const CString& text, BYTE separator, int index) {
        return online_text::GetFieldByChar(text, (char)separator, index);
    }
    // The test code of the analyser's code; null for none (an empty code matches none).
    CCihazKod* FindTestCode(const CString& code) const;

    // --- traffic log (OnlineLog.cpp)
    void WriteLog(LPCTSTR kind, const char* data, int length);
    void WriteLog(LPCTSTR kind, const CString& text) { WriteLog(kind, text.GetString(), text.GetLength()); }

    // --- results (OnlineResults.cpp); analyser text reaches SQL only as literals
    void SaveResult(int ornekId, const CString& birimKod, const CString& code, CString value);
    void SaveSubGroupResult(int ornekId, const CString& birimKod, const CString& name, const CString& value);
    void SaveQcResult(const CString& level, const CString& batch, const CString& code, CString value);
    void SaveQcSubGroupResult(const CString& batch, const CString& level, const CString& name, const CString& value);
    // Scheme B: LAB_ORNEKLERI_BARKOD's BARKOD_NO, else LAB_ORNEKLERI's ID.
    BOOL FindSampleByBarcode(const CString& number, int& ornekId, CString& birimKod);
    // Scheme I: LAB_ORNEKLERI's ID only.
    BOOL FindSampleById(const CString& number, int& ornekId, CString& birimKod);
    BOOL SampleApproved(int ornekId, const CString& birimKod);
    BOOL AnyItemApproved(int ornekId, const CString& birimKod);
    // Limits are written only when not empty.
    BOOL SaveItemResult(int ornekId, const CString& birimKod, int hizmetId, const CString& value, const CString& min,
                        const CString& max);
    BOOL RecountSample(int ornekId, const CString& birimKod, BOOL setAnalyser = FALSE);
    // ownItemsOnly: only the items of this analyser, with their result time
    // unless stampTime is FALSE.
    BOOL SaveSampleSummary(int ornekId, const CString& birimKod, const CString& summary,
                           SummaryPieces pieces = kSummaryTwoPieces, BOOL ownItemsOnly = FALSE, BOOL stampTime = TRUE);
    void NotifySampleChanged(int ornekId, const CString& birimKod);

protected:
    // Receive cycle steps 1 to 4 on a buffer: the receive edit's text taken
    // and appended; FALSE when there is nothing or a cycle runs (the text
    // waits in the buffer); else Busy is set and the buffer moved into local.
    BOOL TakeReceived(CString& buffer, CString& local);
    // The receive edit emptied.
    void ClearReceiveEdit();
    // A cell of the driver's row, when the driver has a list.
    void ShowInRow(int column, const CString& text);
    void ShowStatus();
    void SendBytes(const char* data, int length);
    // The test of the analyser's code in CIHAZ_TETKIK; FALSE (logged) when none.
    BOOL FindTest(const CString& code, int& hizmetId, CString& min, CString& max);
    // The first column of the statement's first row is above 0.
    BOOL CountAboveZero(const CString& sql);
    // The log file of LOG_DOSYASI opened at its end (Start), and closed.
    void OpenLog();
    void CloseLog();

private:
    void FreeTestCodes();
    void ShowLinkFailure(const char* format);
    BOOL ConnectTcp();
};
