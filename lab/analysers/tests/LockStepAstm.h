#pragma once
// A scripted ASTM analyser on the console's pseudo-terminal that keeps lock
// step with the host: ENQ, one frame per ACK, EOT; the host's replies taken
// one element per ACK, every checksum recomputed.
#include "AnalyserSite.h"
#include "PeerMessages.h"

namespace lock_step {
using namespace analyser_site;
using Elements = std::vector<std::string>;

class LockStepAstm : public AnalyserSite {
protected:
    // The next element the host sends: a control byte, or a frame up to its CR LF.
    std::string Next() {
        std::string e;
        if (!TestHost::PumpUntil([&] { return TakeElement(e); }, 60000)) return "<none>";
        return e;
    }
    std::string Answer(const std::string& bytes) {
        pty.Send(bytes);
        return Next();
    }
    // ENQ, each frame, EOT; true when every one was acknowledged and the EOT taken.
    bool Message(const Elements& frames) {
        if (Answer(peer_messages::kPeerEnq) != peer_messages::kPeerAck) return false;
        for (const std::string& f : frames)
            if (Answer(f) != peer_messages::kPeerAck) return false;
        const int before = EotLines();
        pty.Send(peer_messages::kPeerEot);
        return Settled([&] { return EotLines() > before; });
    }
    // The host's reply after its ENQ, one element per ACK up to its EOT; a
    // frame whose checksum is not the sum of its bytes is marked.
    Elements Reply(bool expectEnq = true) {
        Elements got;
        if (expectEnq) {
            const std::string enq = Next();
            if (enq != peer_messages::kPeerEnq) return {"<no ENQ: " + enq + ">"};
        }
        for (;;) {
            const std::string e = Answer(peer_messages::kPeerAck);
            if (e == "<none>") return got;
            Mark(e, got);
            if (e == peer_messages::kPeerEot) return got;
        }
    }
    static void Mark(const std::string& e, Elements& got) {
        if (e[0] == '\x02' && e.size() >= 6 &&
            peer_messages::AstmSum(e.substr(1, e.size() - 5)) != e.substr(e.size() - 4, 2))
            got.push_back("<bad checksum>");
        got.push_back(e);
    }
    // A NAK, taken by the host before anything else is sent.
    bool Nak() {
        const auto naks = [&] {
            int n = 0;
            for (const CString& m : Messages(*console)) n += m.Right(8) == "<R><NAK>";
            return n;
        };
        const int before = naks();
        pty.Send(peer_messages::kPeerNak);
        return Settled([&] { return naks() > before; });
    }
    // Nothing more has come from the host.
    bool Quiet() {
        TestHost::Pump();
        std::string e;
        return !TakeElement(e);
    }
    int EotLines() {
        int n = 0;
        for (const CString& m : Messages(*console)) n += m.Right(8) == "<R><EOT>";
        return n;
    }
    int Lines(const char* kind, const char* text) {
        const Strings lines = Messages(*console);
        return (int)std::count(lines.begin(), lines.end(),
                               "<" + CString(kConsoleName) + "><" + CString(kNowText) + "><" + kind + ">" + text);
    }
    void Open(int type) { analyser = AddSerialAnalyser(kConsoleName, type); }
    void StartConsole() {
        console = OpenConsole();
        ASSERT_NE(console, nullptr);
        Start(*console, 0);
        ASSERT_EQ(Column(*console, 2), (Strings{"<On>"}));
    }
    int Code(int test, const char* code, const char* min = nullptr, const char* max = nullptr) {
        AddAnalyserTest(analyser, test, code);
        if (min) {
            CString sql;
            sql.Format("UPDATE CIHAZ_TETKIK SET MIN = %s, MAX = %s WHERE CIHAZ_ID = %d AND HIZMET_ID = %d",
                       SqlText(min).GetString(), SqlText(max).GetString(), analyser, test);
            Run(sql);
        }
        return test;
    }
    // BULGU, MINIMUM, MAXIMUM, ISLEME_SAYISI and whether CIHAZ_ID is set, "/" between.
    static CString Item(int ornekId, int test) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') + '/' + ISNULL(MINIMUM, '') + '/' + ISNULL(MAXIMUM, '') + '/' + "
                   "CAST(ISNULL(ISLEME_SAYISI, 0) AS VARCHAR(5)) + CASE WHEN ISNULL(CIHAZ_ID, 0) > 0 THEN '/C' "
                   "ELSE '' END FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d AND HIZMET_ID = %d",
                   ornekId, test);
        const Strings v = Values(sql);
        return v.empty() ? CString("<none>") : v[0];
    }
    // The control rows: test, level, batch, value.
    static Strings Controls() {
        return Values("SELECT CAST(HIZMET_ID AS VARCHAR(10)) + ':' + SEVIYE + ':' + LOTNO + ':' + BULGU FROM "
                      "LAB_CIHAZ_KALITE_KONTROL ORDER BY ID");
    }
    // Frames numbered from 1, one record each.
    static Elements Frames(const Elements& records) {
        Elements out;
        int n = 1;
        for (const std::string& r : records) out.push_back(peer_messages::AstmFrame(std::to_string(n++ % 8) + r + "\r"));
        return out;
    }
    static constexpr const char* kConsoleName = "ASTM";
    CLabOnlineCihazlari* console = nullptr;
    int analyser = 0;

    bool TakeElement(std::string& e) {
        while (pty.MasterHasInput(0)) inbox += pty.Receive(1, 1000);
        if (inbox.empty()) return false;
        size_t n = 1;
        if (inbox[0] == '\x02') {
            const size_t end = inbox.find("\r\n");
            if (end == std::string::npos) return false;
            n = end + 2;
        }
        e = inbox.substr(0, n);
        inbox.erase(0, n);
        return true;
    }

private:
    std::string inbox;
};
}  // namespace lock_step
