/*
 * Processes a message in record order, saving results as they arrive and leaving the answer to a
 * query until the end. The latest order record determines the target of its results: a non-empty
 * control name leads to the control table, otherwise they go to the resolved sample. SendOrders
 * works from the fields filled by the last query, so it may run only after the loop.
 */
#include "OnlineCobasE411.h"
#include "CobasE411Protocol.h"

namespace {
const char kE411NoTube[] = "%s Nolu Tüp Bulunamadı";
}  // namespace

void COnlineCobasE411::ParseMessage() {
    m_strSampleText.Empty();
    ORNEK_ID = 0;
    BIRIM_KOD.Empty();
    CString control, sex;
    bool query = false;
    for (const cobas_e411::Event& e : cobas_e411::ReadMessage(MessageText)) {
        switch (e.kind) {
        case cobas_e411::Event::kOrder: {
            // Emptied at each order record, or results of a patient after a control would be
            // stored as control values.
            control.Empty();
            m_strSampleText = e.sample;
            if (e.control) {
                control = e.sample;
                break;
            }
            ResolveSample(m_strSampleText, ORNEK_ID, BIRIM_KOD);
            std::vector<PendingRow> rows;
            if (QueryPendingTests(ORNEK_ID, BIRIM_KOD, kPendingPlain, rows) && !rows.empty()) sex = rows[0].CINSIYET;
            break;
        }
        case cobas_e411::Event::kResult: {
            const CCihazKod* kod = FindTestCode(e.code);
            // Skips results with an unknown code, a code without a test or no value; the rest of
            // the message is still read.
            if (!kod || kod->HIZMET_ID <= 0 || e.value.IsEmpty()) break;
            if (!control.IsEmpty()) {
                // A failed control insert ends the message at once, so a query in the same message
                // gets no answer.
                if (!InsertControlResult(kod->HIZMET_ID, e.value, control, control)) return;
            } else if (ORNEK_ID > 0) {
                // The women's range applies for K, the general one for everything else.
                const bool female = sex == "K";
                SaveItemResult(ORNEK_ID, BIRIM_KOD, kod->HIZMET_ID, e.value, female ? kod->m_strMinBayan : kod->MIN,
                               female ? kod->m_strMaxBayan : kod->MAX);
                RecountSample(ORNEK_ID, BIRIM_KOD);
            }
            break;
        }
        case cobas_e411::Event::kQuery:
            query = true;
            m_strSampleText = e.sample;
            m_strSequenceNo = e.sequence;
            m_strCarrierNo = e.carrier;
            m_strPositionNo = e.position;
            ResolveSample(m_strSampleText, ORNEK_ID, BIRIM_KOD);
            break;
        }
    }
    if (query && !m_strSampleText.IsEmpty()) SendOrders();
}

void COnlineCobasE411::SendOrders() {
    std::vector<PendingRow> rows;
    QueryPendingTests(ORNEK_ID, BIRIM_KOD, kPendingPlain, rows);
    // The analyser is answered even when nothing is pending. The return also protects rows[0]
    // below, which needs at least one row.
    if (rows.empty()) {
        LogFormatted("R", kE411NoTube, m_strSampleText);
        QueueReply(cobas_e411::NoOrderFrames());
        return;
    }
    const PendingRow& first = rows[0];
    cobas_e411::Order order;
    order.hastaId = first.HASTA_ID;
    order.adi = OrderName(first.ADI);
    order.soyadi = OrderName(first.SOYADI);
    order.birthDate = first.DOGUM_TARIHI.Format("%Y%m%d");
    order.sex = SexLetter(first.CINSIYET);
    order.sample = m_strSampleText;
    order.sequence = m_strSequenceNo;
    order.carrier = m_strCarrierNo;
    order.position = m_strPositionNo;
    for (const PendingRow& row : rows)
        for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
            const CCihazKod* kod = TestCodes.GetNext(pos);
            // The search goes on after a match, so a pending test with two sendable codes puts
            // both into the order. Codes whose CIHAZA_GONDER is not E are left out.
            if (kod->HIZMET_ID == row.HIZMET_ID && kod->CIHAZA_GONDER == "E") order.codes.push_back(kod->CIHAZ_KOD);
        }
    QueueReply(cobas_e411::ReplyFrames(order));
}
