/*
 * Each receive notice takes the gathered text, reads one block from it and lets Answer fill a
 * reply, which is sent at once or left in m_strPending for the timer. Until the first data arrives
 * the timer repeats the poll; after that it fires once to send what is pending and stops. A "62"
 * block fills m_SampleQueue and OrderForHead takes one number off it per turn. Lookups, open items
 * and writes all go through Query, so the rows of one must be used up before the next begins.
 */
#include "OnlineCobasIntegra400.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"
#include "platform/afx/Wnd.h"
#include <map>

namespace {
const char kIntegraNoData[] = "Cihazdan Veri Alınamadı. Tekrar Bağlantı Kurmaya Çalışılıyor";
const char kIntegraNothingToRun[] = "%d Nolu Tüpü İçin Çalşacak Test Yok";
const char kIntegraBadNumber[] = "%d Nolu Tüp Numarası Hatalı";
const char kIntegraBadText[] = "%s Nolu Tüp Numarası Hatalı";
const char kIntegraOrderSent[] = "%d Nolu Tüpün Order Gönderildi";
const char kIntegraApproved[] = "Sonuç Onaylanmış.Kaydedilemez";
const char kIntegraAck[] = "10 01\n";
const char kIntegraAccept[] = "40 1\n";
const UINT kIntegraResendMs = 3000;

// The driver of each running timer: a second driver's timer must not take the first's.
std::map<UINT_PTR, COnlineCobasIntegra400*>& IntegraTimers() {
    static std::map<UINT_PTR, COnlineCobasIntegra400*> timers;
    return timers;
}

// FindSampleByBarcode takes text, so a queued number is turned back into plain decimal digits: 123
// gives "123", without leading zeros.
CString IntegraNumberText(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}
}  // namespace

using namespace cobas_integra;

COnlineCobasIntegra400::COnlineCobasIntegra400() {}

// Stopping the timer also takes this driver out of IntegraTimers; otherwise a later tick would
// call a destroyed object.
COnlineCobasIntegra400::~COnlineCobasIntegra400() { StopResendTimer(); }

void COnlineCobasIntegra400::Initialize() {
    ReceiveBuffer.Empty();
    LoadSettings();
    m_nReplyToggle = 1;
    m_bDataReceived = 0;
}

// The timer has no window, so its id is the only way back to the driver. A tick that comes after
// StopResendTimer finds no entry and does nothing.
void COnlineCobasIntegra400::ResendTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = IntegraTimers().find(id);
    if (it != IntegraTimers().end()) it->second->OnResendTimer();
}

// A running timer is left alone, so a second call neither restarts the wait nor loses the first
// id. Without a window the system picks the id, hence the returned value is kept. If SetTimer
// fails the id stays 0 and a later call tries again.
void COnlineCobasIntegra400::StartResendTimer() {
    if (m_nTimerId > 0) return;
    m_nTimerId = ::SetTimer(nullptr, 0, kIntegraResendMs, &ResendTimerProc);
    if (m_nTimerId > 0) IntegraTimers()[m_nTimerId] = this;
}

void COnlineCobasIntegra400::StopResendTimer() {
    if (m_nTimerId <= 0) return;
    ::KillTimer(nullptr, m_nTimerId);
    IntegraTimers().erase(m_nTimerId);
    m_nTimerId = 0;
}

// Sends before it looks at m_bDataReceived: a deferred reply is set up after data has come, so the
// tick must send it once before it stops the timer. Without data the same text goes out again: a
// poll sent at 0 s is repeated at 3 s, 6 s and so on.
void COnlineCobasIntegra400::OnResendTimer() {
    if (!m_strPending.IsEmpty()) SendText(m_strPending);
    if (m_bDataReceived) StopResendTimer();
    else WriteLog("R", kIntegraNoData);
}

// Sends at once and leaves the same text pending. When Answer calls this for a "99" block,
// m_bDataReceived is already 1, so the poll is repeated at most once.
void COnlineCobasIntegra400::SendPoll() {
    const CString poll = PollBlock();
    SendText(poll);
    StartResendTimer();
    m_strPending = poll;
}

void COnlineCobasIntegra400::OnDataReceived() {
    m_bDataReceived = 1;
    // Even part of a block shows that the analyser is there, so the polling stops before the text
    // is checked.
    StopResendTimer();
    CString work;
    if (!TakeReceived(ReceiveBuffer, work)) return;
    const Block block = ReadBlock(work);
    if (!block.complete) {
        // The partial block goes back in front of what may have come in meanwhile, so the bytes
        // keep their order and the next notice reads them together.
        ReceiveBuffer = work + ReceiveBuffer;
        Busy = 0;
        return;
    }
    WriteLog("R", work);
    // Emptied before Answer, not after: for a "99" block Answer calls SendPoll, which puts a new
    // poll here. A reply still waiting from an earlier block is dropped.
    m_strPending.Empty();
    Reply reply;
    Answer(block, reply);
    if (reply.send) {
        const CString text = Compose(reply.code, reply.body, block.replyFlag);
        if (reply.deferred) {
            StartResendTimer();
            m_strPending = text;
        } else {
            SendText(text);
        }
    }
    // what follows the first block is dropped
    Busy = 0;
}

// The reply starts as an echo: a code without a branch sends the analyser its own code and body
// back. A branch that sets deferred has its text sent at the next tick.
void COnlineCobasIntegra400::Answer(const Block& block, Reply& reply) {
    const std::vector<CString> lines = BodyLines(block.body);
    const CString& code = block.code;
    reply.code = code;
    reply.body = block.body;
    if (code == "00" || code == "60") {
        reply.code = m_nReplyToggle == 1 ? "60" : "09";
        reply.body = m_nReplyToggle == 1 ? kIntegraAccept : kIntegraAck;
        // Flips at each use: after Initialize, three such blocks in a row get "60", "09" and "60".
        m_nReplyToggle = m_nReplyToggle == 1 ? 0 : 1;
        reply.deferred = true;
    } else if (code == "99") {
        SendPoll();
    } else if (code == "69") {
        reply.code = "09";
        reply.body = kIntegraAck;
        reply.deferred = true;
    } else if (code == "49") {
        if (!m_SampleQueue.empty()) {
            OrderForHead(reply);
        } else {
            reply.code = "09";
            reply.body = kIntegraAck;
            reply.deferred = true;
        }
    } else if (code == "02" || code == "03" || code == "04") {
        reply.code = "09";
        reply.body = kIntegraAck;
        if (!StoreResults(lines)) reply.send = false;
    } else if (code == "62") {
        // The new list replaces the old one, so samples still waiting from an earlier "62" are
        // dropped. With 101, 102 and 103 the order for 101 answers this block, and each later
        // "49", or "19" with answer "00", takes the next one. Without a "42" line the queue stays
        // empty and the block is echoed.
        m_SampleQueue.clear();
        for (const CString& line : lines) {
            if (line.Left(2) != "42") continue;
            int n = 0;
            online_text::ReadSampleNumber(Columns(line, 14, 28).Trim(), n);
            m_SampleQueue.push_back(n);
        }
        if (!m_SampleQueue.empty()) OrderForHead(reply);
    } else if (code == "19") {
        AnswerAnalyser(lines, block, reply);
    }
}

// m_nOrnekId and m_strBirimKod must be set first. An item is open while its BULGU is blank, and
// the inner joins give no row at all for a sample whose items all have results, so its patient is
// missing then too.
BOOL COnlineCobasIntegra400::OpenItems() {
    CString sql;
    sql.Format("SELECT H.ADI, H.SOYADI, H.DOGUM_TARIHI, H.CINSIYET, I.HIZMET_ID FROM LAB_ORNEKLERI O (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_ITEM I (NOLOCK) ON I.ORNEK_ID = O.ORNEK_ID AND I.BIRIM_KOD = O.BIRIM_KOD "
               "INNER JOIN HASTA H (NOLOCK) ON H.HASTA_ID = O.HASTA_ID "
               "INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = O.BIRIM_KOD "
               "WHERE O.ORNEK_ID = %d AND O.BIRIM_KOD = %s AND LTRIM(RTRIM(ISNULL(I.BULGU, ''))) = '' "
               "ORDER BY I.ORNEKITEMID",
               m_nOrnekId, SqlText(m_strBirimKod).GetString());
    Query.SetSQL(sql);
    return Query.Refresh();
}

// The queue must not be empty. The number is taken off before the lookup, so a sample that is
// unknown or has nothing to run is answered with "41" and not tried again.
void COnlineCobasIntegra400::OrderForHead(Reply& reply) {
    const int number = m_SampleQueue.front();
    m_SampleQueue.erase(m_SampleQueue.begin());
    reply.deferred = false;
    CString tests;
    int ornekId = 0;
    CString birimKod;
    if (FindSampleByBarcode(IntegraNumberText(number), ornekId, birimKod)) {
        m_nOrnekId = ornekId;
        m_strBirimKod = birimKod;
        if (OpenItems()) {
            for (long r = 0; r < Query.RowCount(); ++r, Query.MoveNext()) {
                int hizmetId = 0;
                Query.GetValue("HIZMET_ID", hizmetId);
                // An item is ordered only through a code with its HIZMET_ID and CIHAZA_GONDER "E".
                // The break keeps a second matching code from ordering the same item twice.
                for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
                    CCihazKod* kod = TestCodes.GetNext(pos);
                    if (kod->HIZMET_ID == hizmetId && kod->CIHAZA_GONDER == "E") {
                        tests += Line55(kod->CIHAZ_KOD);
                        break;
                    }
                }
            }
        }
    }
    if (!tests.IsEmpty()) {
        reply.code = "10";
        reply.body = Line50(number) + Line53(IntegraNumberText(number)) + Line54() + tests;
        return;
    }
    CString text;
    text.Format(kIntegraNothingToRun, number);
    WriteLog("M", text);
    reply.code = "41";
    reply.body = Line50(number);
}

void COnlineCobasIntegra400::AnswerAnalyser(const std::vector<CString>& lines, const Block& block, Reply& reply) {
    if (lines.empty() || lines[0].Left(2) != "96") return;  // echoed
    const CString answer = Columns(lines[0], 3, 4);
    if (answer == "11") {
        int number = 0;
        online_text::ReadSampleNumber(lines.size() > 1 ? Columns(lines[1], 3, 17) : CString(), number);
        int ornekId = 0;
        CString birimKod;
        if (!FindSampleByBarcode(IntegraNumberText(number), ornekId, birimKod)) {
            CString text;
            text.Format(kIntegraBadNumber, number);
            WriteLog("E", text);
            reply.send = false;
            return;
        }
        m_nOrnekId = ornekId;
        m_strBirimKod = birimKod;
        CString birth, name;
        bool male = false;
        // The patient comes only with an open item. Without a row the answer still goes out, with
        // birth and name blank and male false.
        if (OpenItems() && Query.RowCount() > 0) {
            CString adi, soyadi, sex;
            COleDateTime born;
            Query.GetValue("ADI", adi);
            Query.GetValue("SOYADI", soyadi);
            Query.GetValue("CINSIYET", sex);
            Query.GetValue("DOGUM_TARIHI", born);
            if (born.GetStatus() == COleDateTime::valid) birth = born.Format("%d/%m/%Y");
            male = sex == "E";
            name = adi + " " + soyadi;
            TurkishToAscii(name);
        }
        reply.code = "40";
        reply.body = Line50(number) + Line51(birth, male, name);
        return;
    }
    CString text;
    if (answer == "00") {
        if (!m_SampleQueue.empty()) text.Format(kIntegraOrderSent, m_SampleQueue.front());
    } else {
        text = AnswerText(answer);
    }
    WriteLog("M", text);
    if (answer == "00") {
        reply.code = "60";
        reply.body = kIntegraAccept;
        // OrderForHead replaces the "60" just set, with an order or with "41"; the "60" goes out
        // only when no sample is waiting.
        if (!m_SampleQueue.empty()) OrderForHead(reply);
    } else {
        reply.code = "09";
        reply.body = kIntegraAck;
    }
    (void)block;
}

// The lines build up a state: "02" sets the batch, "53" the sample, "55" the test, and a "00" line
// stores its result under whatever was set last. Their order in the block therefore matters.
BOOL COnlineCobasIntegra400::StoreResults(const std::vector<CString>& lines) {
    CString batch, testCode;
    // each result block names its own sample
    m_strSampleText.Empty();
    m_nOrnekId = 0;
    m_strBirimKod.Empty();
    for (const CString& line : lines) {
        const CString lineCode = line.Left(2);
        WriteLog("LineCode", lineCode);
        WriteLog("LineData", line);
        if (lineCode == "02") {
            batch = line.Mid(3).Trim();
            WriteLog("LotNo", batch);
        } else if (lineCode == "53") {
            m_strSampleText = Columns(line, 3, 17).Trim();
            // Cleared before the lookup, so that the results of an unknown number cannot land on
            // the sample named before it.
            m_nOrnekId = 0;
            m_strBirimKod.Empty();
            int ornekId = 0;
            CString birimKod;
            if (FindSampleByBarcode(m_strSampleText, ornekId, birimKod)) {
                m_nOrnekId = ornekId;
                m_strBirimKod = birimKod;
            } else {
                CString text;
                text.Format(kIntegraBadText, m_strSampleText.GetString());
                WriteLog("E", text);
            }
        } else if (lineCode == "55") {
            testCode = Columns(line, 3, 5).Trim();
        } else if (lineCode == "00") {
            const CString result = ResultText(line);
            if (testCode.IsEmpty() || result.IsEmpty()) continue;
            int hizmetId = 0;
            CString min, max;
            // Runs to the end of the list: if several entries carry the code, the last one counts.
            for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
                CCihazKod* kod = TestCodes.GetNext(pos);
                if (kod->CIHAZ_KOD == testCode) {
                    hizmetId = kod->HIZMET_ID;
                    min = kod->MIN;
                    max = kod->MAX;
                }
            }
            // A batch makes the result a control, even if a sample was named. The line "02 L7"
            // gives "L7", which is stored as both SEVIYE and LOTNO.
            if (!batch.IsEmpty()) {
                CExecSql exec(&Query);
                exec.SetValue("BULGU", SqlText(result), TRUE);
                exec.SetValue("SEVIYE", SqlText(batch), TRUE);
                exec.SetValue("LOTNO", SqlText(batch), TRUE);
                exec.SetValue("CIHAZ_ID", CIHAZ_ID);
                exec.SetValue("ALT_GRUP_ID", 0);
                exec.SetValue("HIZMET_ID", hizmetId);
                if (!exec.ExecuteInsert("LAB_CIHAZ_KALITE_KONTROL")) return FALSE;
                continue;
            }
            // no sample named in this block: nothing to store on
            if (m_nOrnekId == 0) continue;
            // Asked for each result, so an approval given while the block is being stored stops
            // the results still to come. A refused result is skipped and the block is still
            // acknowledged.
            if (SampleApproved(m_nOrnekId, m_strBirimKod)) {
                WriteLog("Hata", kIntegraApproved);
                continue;
            }
            SaveItemResult(m_nOrnekId, m_strBirimKod, hizmetId, result, min, max);
            // Must follow the save, since the count is taken from the stored results.
            RecountSample(m_nOrnekId, m_strBirimKod, TRUE);
        }
    }
    return TRUE;
}
