#pragma once
// What the ASTM drivers share on top of the driver base: the link of their
// family with their choices (AstmLink), the pending tests of a queried
// sample, the texts of an order's patient, and the control row of a result.
// A driver adds its ParseMessage and, when it answers queries, SendOrders.
#include "AstmLink.h"
#include "Online.h"
#include <vector>

class COnlineAstm : public COnline, public astm::LinkState, protected astm::LinkHost {
public:
    explicit COnlineAstm(int type);
    ~COnlineAstm() override {}
    // Settings and test codes; then the receive buffer, the message and the
    // reply queue emptied (the reply blocks are kept).
    void Initialize() override;
    void OnDataReceived() override;
    // The message in MessageText read at the analyser's EOT.
    virtual void ParseMessage() = 0;

    // One pending test of a sample with its patient.
    struct PendingRow {
        int HIZMET_ID = 0;
        int HASTA_ID = 0;
        CString ADI, SOYADI, CINSIYET, SERVIS;
        COleDateTime DOGUM_TARIHI;  // status null without a birth date
        CString CIHAZ_KOD;          // kPendingDeviceCode: the analyser's code of the test
        int YAS = 0;                // kPendingAge: calendar years
    };
    enum PendingForm { kPendingPlain, kPendingDeviceCode, kPendingAge };
    // The sample's items whose trimmed BULGU is empty, in their order.
    BOOL QueryPendingTests(int ornekId, const CString& birimKod, PendingForm form, std::vector<PendingRow>& rows);
    // "M" for "E", "F" for anything else.
    static CString SexLetter(const CString& cinsiyet);
    // A name as an order carries it: ASCII letters, no delimiter.
    static CString OrderName(const CString& name);

protected:
    // A control result of the test into LAB_CIHAZ_KALITE_KONTROL; FALSE when the insert failed.
    BOOL InsertControlResult(int hizmetId, const CString& value, const CString& level, const CString& batch);
    // Scheme B; "%s Nolu Tüp Numarası Hatalı" (kind "E") when it names no sample.
    BOOL ResolveSample(const CString& number, int& ornekId, CString& birimKod);
    // The frames queued behind what still waits, EOT after them, then ENQ.
    void QueueReply(const std::vector<CString>& frames) { astm::QueueReply(*this, *this, frames); }
    // The line of the format with the text, logged with the kind.
    void LogFormatted(const char* kind, const char* format, const CString& text);

    void LinkSend(const CString& bytes) override;
    void LinkLog(const char* kind, const CString& text) override { WriteLog(kind, text); }
    void LinkParse() override { ParseMessage(); }

    const astm::LinkChoices& m_Link;
};
