/*
 * Walks through the records of a message, stores results for patients or controls and, at the end,
 * answers a query. An order record decides where the results after it go: into the sample's items,
 * or into the control table under the control's name. The sample, sequence, carrier and position
 * are kept in fields because SendOrders reads them after the loop. Several queries in one message
 * thus lead to one answer, for the last of them.
 */
#include "OnlineCobas6000.h"
#include "Cobas6000Protocol.h"
#include "data/GlobalHelpers.h"

namespace {
const char kCobas6000NoTube[] = "%s Nolu Tüp Bulunamadı";
}  // namespace

void COnlineCobas6000::ParseMessage() {
    m_strSampleText.Empty();
    ORNEK_ID = 0;
    BIRIM_KOD.Empty();
    CString control, sex;
    bool query = false;
    for (const cobas6000::Event& e : cobas6000::ReadMessage(MessageText)) {
        switch (e.kind) {
        case cobas6000::Event::kOrder: {
            // every order decides anew whether the results after it are controls
            control.Empty();
            // For a control the sample fields are left alone; the non-empty name in control is
            // what redirects the results that follow.
            if (e.control) {
                control = e.sample;
                break;
            }
            m_strSampleText = e.sample;
            ResolveSample(m_strSampleText, ORNEK_ID, BIRIM_KOD);
            std::vector<PendingRow> rows;
            // The patient's sex is needed later to choose the reference range and is taken from
            // the first pending row.
            if (QueryPendingTests(ORNEK_ID, BIRIM_KOD, kPendingPlain, rows) && !rows.empty()) sex = rows[0].CINSIYET;
            break;
        }
        case cobas6000::Event::kResult:
            // an empty code names no test, whatever codes are stored empty
            if (e.value.IsEmpty() || e.code.IsEmpty()) break;
            // Goes through all test codes without stopping, so a code assigned to several tests
            // stores the value in each of them.
            for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
                const CCihazKod* kod = TestCodes.GetNext(pos);
                if (kod->CIHAZ_KOD != e.code || kod->HIZMET_ID <= 0) continue;
                if (!control.IsEmpty()) {
                    // a refused control row ends the message: no answer goes out
                    if (!InsertControlResult(kod->HIZMET_ID, e.value, control, control)) return;
                } else if (ORNEK_ID > 0) {
                    // K selects the range for women; any other value, an empty one included, takes
                    // the general MIN and MAX.
                    const bool female = sex == "K";
                    SaveItemResult(ORNEK_ID, BIRIM_KOD, kod->HIZMET_ID, e.value, female ? kod->m_strMinBayan : kod->MIN,
                                   female ? kod->m_strMaxBayan : kod->MAX);
                    RecountSample(ORNEK_ID, BIRIM_KOD);
                }
            }
            break;
        case cobas6000::Event::kQuery:
            query = true;
            m_strSampleText = e.sample;
            WriteLog("SAMPLENO", m_strSampleText);
            m_strSequenceNo = e.sequence;
            m_strCarrierNo = e.carrier;
            m_strPositionNo = e.position;
            ResolveSample(m_strSampleText, ORNEK_ID, BIRIM_KOD);
            break;
        }
    }
    if (query && !m_strSampleText.IsEmpty()) SendOrders();
}

void COnlineCobas6000::SendOrders() {
    std::vector<PendingRow> rows;
    QueryPendingTests(ORNEK_ID, BIRIM_KOD, kPendingPlain, rows);
    COleDateTime now;
    GetServerDate(now);
    // A sample without pending tests still gets a reply, one that says there is no order.
    if (rows.empty()) {
        LogFormatted("R", kCobas6000NoTube, m_strSampleText);
        QueueReply(cobas6000::NoOrderFrames());
        return;
    }
    const PendingRow& first = rows[0];
    cobas6000::Order order;
    order.hastaId = first.HASTA_ID;
    order.adi = OrderName(first.ADI);
    order.soyadi = OrderName(first.SOYADI);
    order.sex = SexLetter(first.CINSIYET);
    // without a birth date there is no age to count
    if (first.DOGUM_TARIHI.GetStatus() == COleDateTime::valid)
        order.age.Format("%ld", (now - first.DOGUM_TARIHI).GetDays() / 365);
    order.sample = m_strSampleText;
    order.sequence = m_strSequenceNo;
    order.carrier = m_strCarrierNo;
    order.position = m_strPositionNo;
    // The request time is set five minutes before the server time: 10:02:00 is sent as 09:57:00.
    order.requested = (now - COleDateTimeSpan(0, 0, 5, 0)).Format("%Y%m%d%H%M%S");
    for (const PendingRow& row : rows)
        for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
            const CCihazKod* kod = TestCodes.GetNext(pos);
            if (kod->HIZMET_ID == row.HIZMET_ID && kod->CIHAZA_GONDER == "E") {
                order.codes.push_back(kod->CIHAZ_KOD);
                // Only the first sendable code of a pending test is ordered, so a test with two
                // codes appears once.
                break;
            }
        }
    WriteLog("Order", cobas6000::OrderRecord(order));
    QueueReply(cobas6000::ReplyFrames(order));
}
