/*
 * Runs a serial dialogue that takes in test results and answers requests for orders.
 * OnDataReceived cuts the buffer into steps, answers them and collects the records; at EOT,
 * ProcessRecords turns the collected records into database updates and queued order frames. The
 * queued frames then go out one at a time as the analyser asks for the next, and when none is left
 * the ordered samples are marked as taken. Initialize must have loaded the test mapping first,
 * since both results and orders are translated through it. The last block sent is remembered,
 * because resending and the choice of the next answer depend on it.
 */
#include "OnlineBeckmanCoulter.h"
#include "BeckmanCoulterProtocol.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/InstallSettings.h"
#include "data/SqlLiteral.h"
#include "platform/afx/Wnd.h"
#include "platform/base/Atoi.h"
#include "shell/MEXORApp.h"

namespace {
const char kBcNoMapping[] = "Cihazın %s kodlu hizmet karşılığı bulunamadı";
const char kBcTooMany[] = "%d%s nolu tüpün 100'den fazla sonucu geldi, fazlası alınmadı";
const char kBcNoTube[] = "%d%s nolu tüp bulunamadı ";
const char kBcNoTests[] = "%d%s Nolu Tüpün Testlerine Ulaşılamadı";
const char kBcNotFound[] = "İstenen Örnek Kayıtlarda bulunamadı";
const char kBcNotDelivered[] = "İstenen Örnek Labaratuar tarafından teslim alınmamış";
const char kBcUnknownTest[] = "%d kodlu tanımsız hizmet bulundu";
const char kBcNotWorked[] = "%s %s isimli hastada %s tetkikini cihaz çalışmıyor";
const char kBcAlready[] = "%s %s isimli hastada %s tetkiki zaten istenmiş";
const char* const kBcStatus[] = {
    "%d%s nolu tüpün mesajında problem var.",
    "%d%s nolu tüp için cihaz mesgul",
    "%d%s nolu tüpün enaz bir tane testi configire edilmemiş",
    "%d%s nolu tüpün en azbir tane testi NON ORTAC edilmemiş",
    "%d%s nolu tüpün message contain chemistries with differnt dilkution factors",
    "%d%s nolu tüpün CONTROL NOT CONFIGURED",
    "%d%s nolu tüpün CALIBRATOR RACK ONLY",
};

// A text without a readable number gives ORNEK_ID 0, which StoreResults and BuildOrder both
// refuse. The full text is kept as well, because the order record names the sample by it.
COnlineBeckmanCoulter::Sample BcSplit(const CString& text) {
    COnlineBeckmanCoulter::Sample s;
    CString id;
    online_text::SplitSampleAndUnit(text, id, s.BIRIM_KOD);
    if (!online_text::ReadSampleNumber(id, s.ORNEK_ID)) s.ORNEK_ID = 0;
    s.text = text;
    return s;
}

// An entry that is missing or holds only blanks gives the fallback; other text goes through the
// number conversion.
int BcSetting(LPCTSTR entry, int fallback) {
    CString v;
    if (!CInstallSettings::Find(entry, v) || CString(v).Trim().IsEmpty()) return fallback;
    return SaturatingAtoi(v);
}

void BcAppend(CStringArray& a, const CString& s) {
    a.SetSize(a.GetSize() + 1);
    a[a.GetUpperBound()] = s;
}
}  // namespace

void COnlineBeckmanCoulter::Initialize() {
    LoadSettings();
    m_nDerivedTestId = BcSetting("BeckmanDerivedTestId", 33018);
    m_nLimitingTestId = BcSetting("BeckmanLimitingTestId", 33024);
    // Cleared before the query, so a reload does not double the list. If the query fails the list
    // stays empty: results then find no test and are not stored, and no order can be built.
    m_Mapping.clear();
    Query.SetSQL("SELECT SH.HIZMET_ID, H.ADI, SH.BECKMAN_KOD, SH.BECKMAN_GONDER FROM SERVIS_HIZMET SH (NOLOCK) INNER "
                 "JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = SH.HIZMET_ID WHERE LTRIM(RTRIM(ISNULL(SH.BECKMAN_KOD, ''))) "
                 "<> '' AND H.IPTAL_FLG = 'H'");
    if (!Query.Refresh()) return;
    for (long r = 0; r < Query.RowCount(); ++r, Query.MoveNext()) {
        Mapping m;
        Query.GetValue("HIZMET_ID", m.HIZMET_ID);
        Query.GetValue("ADI", m.ADI);
        Query.GetValue("BECKMAN_KOD", m.BECKMAN_KOD);
        Query.GetValue("BECKMAN_GONDER", m.BECKMAN_GONDER);
        m.ADI.Trim();
        m.BECKMAN_KOD.Trim();
        m_Mapping.push_back(m);
    }
}

// Remembers the block for a resend after NAK, and its last character for choosing the answer to
// the next record. For EOT followed by SOH, the remembered character is SOH.
void COnlineBeckmanCoulter::SendBlock(const CString& block) {
    if (block.GetLength() == 1) SendByte((BYTE)block[0]);
    else SendText(block);
    m_strLastBlock = block;
    m_cLastSent = block.IsEmpty() ? 0 : block[block.GetLength() - 1];
}

void COnlineBeckmanCoulter::OnDataReceived() {
    CString text;
    if (m_pConsole) {
        m_pConsole->GetDlgItemText(m_nReceiveEditId, text);
        if (!text.IsEmpty()) m_pConsole->SetDlgItemText(m_nReceiveEditId, "");
    }
    // a lone ENQ is answered at once, even while a cycle runs
    if (text.GetLength() == 1 && text[0] == beckman::kEnq) {
        WriteLog("R", text);
        // Sent directly and not through SendBlock, so the remembered block and last character stay
        // those of the running exchange. Text still waiting in the buffer is dropped here.
        SendByte(beckman::kAck);
        ReceiveBuffer.Empty();
        return;
    }
    // Text is added even while Busy is set. The loop is then not entered a second time; the cycle
    // already running finds the new text when it tests the buffer again.
    ReceiveBuffer += text;
    while (!ReceiveBuffer.IsEmpty() && !Busy) {
        Busy = 1;
        const CString local = ReceiveBuffer;
        ReceiveBuffer.Empty();
        const beckman::Step step = beckman::TakeStep(local);
        bool wait = false;
        switch (step.kind) {
        case beckman::Step::kGarbage: WriteLog("e", local); break;
        case beckman::Step::kStray:
            WriteLog("e", local.Left(local.GetLength() - step.rest.GetLength()));
            // The unread rest goes in front of text that arrived during this step, which keeps the
            // characters in the order received. The other cases that put text back do the same.
            ReceiveBuffer = step.rest + ReceiveBuffer;
            break;
        case beckman::Step::kNak:
            WriteLog("R", local);
            ++m_nNakCount;
            // Repeats the last block unchanged, without a limit on the number of repeats. Before
            // the first SendBlock there is nothing to repeat.
            if (!m_strLastBlock.IsEmpty()) SendBlock(m_strLastBlock);
            break;
        case beckman::Step::kNext:
            WriteLog("R", local);
            // The analyser asks for the next block. With frames waiting, the first leaves the
            // queue and is sent; with none left, EOT closes the transmission and the samples are
            // marked. With two frames queued, the first two requests send them and the third
            // brings EOT.
            if (m_OrderQueue.IsEmpty()) {
                SendBlock(CString(beckman::kEot));
                MarkOrdered();
            } else {
                const CString next = m_OrderQueue[0];
                m_OrderQueue.RemoveAt(0);
                SendBlock(next);
            }
            break;
        case beckman::Step::kEotSoh:
            WriteLog("R", local);
            SendBlock(CString(beckman::kAck));
            break;
        case beckman::Step::kEot:
            WriteLog("R", local);
            // Must run before the answer is chosen, because it fills the order queue. An empty
            // queue is answered with ACK; otherwise EOT and SOH announce that orders are to be
            // sent.
            ProcessRecords();
            SendBlock(m_OrderQueue.IsEmpty() ? CString(beckman::kAck)
                                             : CString(beckman::kEot) + CString(beckman::kSoh));
            ReceiveBuffer = step.rest + ReceiveBuffer;
            break;
        case beckman::Step::kEnq:
            WriteLog("R", local);
            SendBlock(CString(beckman::kAck));
            ReceiveBuffer = step.rest + ReceiveBuffer;
            break;
        case beckman::Step::kRecord:
            WriteLog("R", step.record);
            BcAppend(m_Records, step.record);
            ReceiveBuffer = step.rest + ReceiveBuffer;
            // Answers alternate: a record that follows an ACK gets ETX, the next one gets ACK,
            // then ETX again. This works because SendBlock updates m_cLastSent.
            SendBlock(CString(m_cLastSent == beckman::kAck ? beckman::kEtx : beckman::kAck));
            break;
        case beckman::Step::kWait:
            ReceiveBuffer = step.rest + ReceiveBuffer;
            wait = true;
            break;
        }
        m_cLastReceived = local.IsEmpty() ? 0 : local[0];
        Busy = 0;
        // The incomplete text is back in the buffer, so another round would take the same text
        // again without end. The next reception continues from it.
        if (wait) return;
    }
}

void COnlineBeckmanCoulter::LogSample(const char* format, int id, const CString& unit) {
    CString line;
    line.Format(format, id, unit.GetString());
    WriteLog("E", line);
}

// Goes through the records in order of arrival and only gathers data; storing and order building
// follow after the loop. A new header discards the entries gathered so far, so the entries left at
// the end belong to the last header.
void COnlineBeckmanCoulter::ProcessRecords() {
    bool header = false, orders = false;
    for (INT_PTR i = 0; i < m_Records.GetSize(); ++i) {
        const beckman::Event e = beckman::ReadRecord(m_Records[i]);
        switch (e.kind) {
        case beckman::Event::kNone: break;
        case beckman::Event::kHeader:
            header = true;
            m_Current = BcSplit(e.sample);
            m_nHeader1 = e.number1;
            m_nHeader2 = e.number2;
            m_Entries.clear();
            break;
        case beckman::Event::kResult: {
            // Entry 100 is still accepted; from the next one on, each result is logged and
            // dropped. Results with an unmapped code take up a place too.
            if ((int)m_Entries.size() >= kMaxEntries) {
                LogSample(kBcTooMany, m_Current.ORNEK_ID, m_Current.BIRIM_KOD);
                break;
            }
            Entry entry;
            entry.code = e.code;
            entry.value = e.value;
            for (const Mapping& m : m_Mapping)
                if (m.BECKMAN_KOD == e.code) entry.HIZMET_ID = m.HIZMET_ID;
            if (entry.HIZMET_ID == 0) {
                CString line;
                line.Format(kBcNoMapping, e.code.GetString());
                WriteLog("E", line);
            }
            m_Entries.push_back(entry);
            break;
        }
        case beckman::Event::kQuery:
            orders = true;
            for (const CString& s : e.samples) m_Requested.push_back(BcSplit(s));
            break;
        case beckman::Event::kStatus: {
            // Keeps the index within the seven status texts: status 1 reads element 0 and status 7
            // reads element 6.
            if (e.status < 1 || e.status > 7) break;
            Sample s = BcSplit(e.sample);
            LogSample(kBcStatus[e.status - 1], s.ORNEK_ID, s.BIRIM_KOD);
            // Status 2 means the analyser was busy, so the sample is requested again and its order
            // is built anew.
            if (e.status == 2 && s.ORNEK_ID >= 1) {
                // the analyser sent only the status: the sample text is made again
                s.text.Format("%d%s", s.ORNEK_ID, s.BIRIM_KOD.GetString());
                m_Requested.push_back(s);
                orders = true;
            }
            break;
        }
        }
    }
    // Results must be stored before orders are built. BuildOrders overwrites m_Current, which
    // StoreResults uses, and the stored results raise the run counts by which BuildOrder decides
    // what still has to be sent.
    if (header) StoreResults();
    if (orders) BuildOrders();
    m_Records.RemoveAll();
}

void COnlineBeckmanCoulter::StoreResults() {
    const int id = m_Current.ORNEK_ID;
    const CString& unit = m_Current.BIRIM_KOD;
    if (id <= 0) return;
    CString sql;
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI (NOLOCK) WHERE ORNEK_ID = %d AND BIRIM_KOD = %s", id,
               SqlText(unit).GetString());
    // Without this check the updates would simply match no row, and a result for an unknown tube
    // would vanish without a log line.
    if (!CountAboveZero(sql)) {
        LogSample(kBcNoTube, id, unit);
        return;
    }
    bool exceeded = false;
    for (const Entry& entry : m_Entries) {
        if (entry.HIZMET_ID == 0) continue;
        // A value of 399 is still accepted, 400 is over the limit. Once over it, the derived test
        // must not keep a value: one that comes later in the message is skipped, and one already
        // stored is blanked by the second update below. The outcome is therefore the same in
        // either order.
        const bool limiting = entry.HIZMET_ID == m_nLimitingTestId && SaturatingAtoi(entry.value) > 399;
        if (limiting) exceeded = true;
        if (entry.HIZMET_ID == m_nDerivedTestId && exceeded) continue;
        CExecSql exec(&Query);
        exec.SetValue("BULGU", SqlText(entry.value), TRUE);
        // The raised count and the emptied RERUN take the test out of later orders until RERUN is
        // set to R again.
        exec.SetValue("ISLEME_SAYISI", "ISNULL(ISLEME_SAYISI, 0) + 1", TRUE);
        exec.SetValue("RERUN", "''", TRUE);
        exec.SetValue("SONUC_TARIH", "GETDATE()", TRUE);
        exec.SetWhere("ORNEK_ID", id);
        exec.SetWhere("BIRIM_KOD", unit);
        exec.SetWhere("HIZMET_ID", entry.HIZMET_ID);
        exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM");
        if (limiting) {
            exec.SetValue("BULGU", "''", TRUE);
            exec.SetWhere("ORNEK_ID", id);
            exec.SetWhere("BIRIM_KOD", unit);
            exec.SetWhere("HIZMET_ID", m_nDerivedTestId);
            exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM");
        }
    }
    CString note;
    // Fixed widths of four and two, padded with blanks on the left: 12 and 3 give two blanks, 12,
    // a blank and 3.
    note.Format("%4d%2d", m_nHeader1, m_nHeader2);
    CExecSql exec(&Query);
    exec.SetValue("LOG_ACKLM", SqlText(note), TRUE);
    exec.SetWhere("ORNEK_ID", id);
    exec.SetWhere("BIRIM_KOD", unit);
    exec.ExecuteUpdate("LAB_ORNEKLERI");
    // Comes after all item updates, so that the recount and the notification see the finished
    // sample.
    RecountSample(id, unit);
    NotifySampleChanged(id, unit);
}

void COnlineBeckmanCoulter::BuildOrders() {
    // only the samples whose order went into the queue are marked as taken
    m_Ordered.clear();
    for (const Sample& s : m_Requested) {
        m_Current = s;
        if (BuildOrder(s)) m_Ordered.push_back(s);
    }
    m_Requested.clear();
}

// Returns TRUE only when a frame has been queued. The other exits leave the queue as it was, so
// the caller does not mark the sample as taken.
BOOL COnlineBeckmanCoulter::BuildOrder(const Sample& s) {
    if (s.ORNEK_ID < 1) {
        LogSample(kBcNoTests, s.ORNEK_ID, s.BIRIM_KOD);
        return FALSE;
    }
    CString sql;
    // Gives one row per test, with the sample and patient columns repeated on each. The left joins
    // keep the tests even when patient, unit, service or doctor is missing. The derived test is
    // excluded, so it is never ordered from the analyser.
    sql.Format("SELECT O.TUP_ID, O.TESLIM_TARIH, H.HASTA_ID, H.ADI, H.SOYADI, H.DOGUM_TARIHI, H.CINSIYET, "
               "ISNULL(B.BIRIM_ADI, '') + '-' + ISNULL(S.SERVIS_ADI, '') AS SERVIS, ISNULL(P.ADI, '') + ' ' + "
               "ISNULL(P.SOYADI, '') AS DOKTOR, I.HIZMET_ID, ISNULL(I.RERUN, '') AS RERUN, ISNULL(I.ISLEME_SAYISI, 0) "
               "AS ISLEME_SAYISI FROM LAB_ORNEKLERI O (NOLOCK) INNER JOIN LAB_ORNEKLERI_ITEM I (NOLOCK) ON "
               "I.ORNEK_ID = O.ORNEK_ID AND I.BIRIM_KOD = O.BIRIM_KOD LEFT JOIN HASTA H (NOLOCK) ON H.HASTA_ID = "
               "O.HASTA_ID LEFT JOIN SAGLIK_OCAKLARI B (NOLOCK) ON B.BIRIM_KOD = O.BIRIM_KOD LEFT JOIN SERVIS S "
               "(NOLOCK) ON S.SERVIS_ID = O.ISTEYEN_SERVIS_ID LEFT JOIN PERSONEL P (NOLOCK) ON P.PERSONEL_ID = "
               "O.ISTEYEN_DOKTOR_ID WHERE O.ORNEK_ID = %d AND O.BIRIM_KOD = %s AND I.HIZMET_ID <> %d ORDER BY "
               "I.ORNEKITEMID",
               s.ORNEK_ID, SqlText(s.BIRIM_KOD).GetString(), m_nDerivedTestId);
    Query.SetSQL(sql);
    if (!Query.Refresh()) return FALSE;
    if (Query.RowCount() == 0) {
        WriteLog("E", kBcNotFound);
        return FALSE;
    }
    COleDateTime delivered;
    if (!Query.IsFieldNull("TESLIM_TARIH")) Query.GetValue("TESLIM_TARIH", delivered);
    // A null date and 1 January 1900 both count as not delivered; the latter is what SQL Server
    // makes of an empty date string.
    if (Query.IsFieldNull("TESLIM_TARIH") ||
        (delivered.GetYear() == 1900 && delivered.GetMonth() == 1 && delivered.GetDay() == 1)) {
        WriteLog("E", kBcNotDelivered);
        return FALSE;
    }
    beckman::Order order;
    int tupId = 0;
    // The columns common to all rows are read while the query stands on its first row, before the
    // item loop moves it on.
    Query.GetValue("TUP_ID", tupId);
    Query.GetValue("HASTA_ID", order.hastaId);
    Query.GetValue("ADI", order.adi);
    Query.GetValue("SOYADI", order.soyadi);
    Query.GetValue("SERVIS", order.service);
    Query.GetValue("DOKTOR", order.doctor);
    CString cinsiyet;
    Query.GetValue("CINSIYET", cinsiyet);
    order.sex = cinsiyet == "E" ? "M" : "F";
    if (!Query.IsFieldNull("DOGUM_TARIHI")) {
        COleDateTime born;
        Query.GetValue("DOGUM_TARIHI", born);
        COleDateTime now;
        GetServerDate(now);
        order.birth = born.Format("%d%m%Y");
        // The age is the difference of the calendar years: a birth in December 2000 gives 24
        // throughout 2024.
        order.age.Format("%d", now.GetYear() - born.GetYear());
    }
    struct Item {
        int HIZMET_ID;
        CString RERUN;
        int ISLEME_SAYISI;
    };
    std::vector<Item> items;
    for (long r = 0; r < Query.RowCount(); ++r, Query.MoveNext()) {
        Item it{};
        Query.GetValue("HIZMET_ID", it.HIZMET_ID);
        Query.GetValue("RERUN", it.RERUN);
        Query.GetValue("ISLEME_SAYISI", it.ISLEME_SAYISI);
        items.push_back(it);
    }
    const CString adi = order.adi, soyadi = order.soyadi;
    for (const Item& it : items) {
        // A test is sent when it has never been run or when a rerun is asked for. With a count of
        // 2 and an empty RERUN it is passed over; with a count of 2 and R it is sent.
        if (it.ISLEME_SAYISI != 0 && CString(it.RERUN).Trim() != "R") continue;
        const Mapping* m = nullptr;
        for (const Mapping& candidate : m_Mapping)
            if (candidate.HIZMET_ID == it.HIZMET_ID) {
                m = &candidate;
                break;
            }
        CString line;
        if (!m) {
            line.Format(kBcUnknownTest, it.HIZMET_ID);
        } else if (m->BECKMAN_KOD.IsEmpty() || m->BECKMAN_GONDER != "E") {
            line.Format(kBcNotWorked, adi.GetString(), soyadi.GetString(), m->ADI.GetString());
        } else if (std::find(order.codes.begin(), order.codes.end(), m->BECKMAN_KOD) != order.codes.end()) {
            line.Format(kBcAlready, adi.GetString(), soyadi.GetString(), m->ADI.GetString());
        } else {
            order.codes.push_back(m->BECKMAN_KOD);
            continue;
        }
        WriteLog("E", line);
    }
    if (order.codes.empty()) {
        LogSample(kBcNoTests, s.ORNEK_ID, s.BIRIM_KOD);
        return FALSE;
    }
    CTable& tubes = TheMexorApp().m_CihazTupTable;
    // When the tube table has no row for this id, the tube type stays empty and the order is still
    // built.
    if (POSITION row = tubes.FindRow("TUP_ID", tupId)) tubes.GetItem(row, "BECKMAN_TIP", order.tube);
    order.tube.Trim();
    // Comes after the test loop, so the log lines above still show the Turkish letters.
    if (TURKCEYICEVIR == "E") {
        TurkishToAscii(order.adi);
        TurkishToAscii(order.soyadi);
        TurkishToAscii(order.service);
        TurkishToAscii(order.doctor);
    }
    // The text as the analyser sent it, or the one rebuilt after a busy status, so that the
    // analyser can match the order to its tube.
    order.sample = s.text;
    // The last argument is true for every CHECK_DIGIT_ENABLE other than H, an empty setting
    // included.
    BcAppend(m_OrderQueue, beckman::OrderFrame(beckman::OrderRecord(order), CHECK_DIGIT_ENABLE != "H"));
    return TRUE;
}

// Called once the queue has run empty, so the samples are stamped after their frames were sent and
// not when these were built. Clearing the list keeps a later request for the next block from
// stamping them again.
void COnlineBeckmanCoulter::MarkOrdered() {
    for (const Sample& s : m_Ordered) {
        CExecSql exec(&Query);
        exec.SetValue("ISLEME_ALINMA_TARIHI", "GETDATE()", TRUE);
        exec.SetValue("CIHAZ_ID", CIHAZ_ID);
        exec.SetWhere("ORNEK_ID", s.ORNEK_ID);
        exec.SetWhere("BIRIM_KOD", s.BIRIM_KOD);
        exec.ExecuteUpdate("LAB_ORNEKLERI");
    }
    m_Ordered.clear();
}
