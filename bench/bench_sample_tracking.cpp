// The sample tracking list over 50,000 samples of ten days on the embedded
// engine, 5,000 of them handed over today: the day's list as the screen loads
// it (goal under 1 s), and one laboratory event beside those rows, whose
// sample's old row goes and its new one comes on top (goal under 20 ms).
#include "BenchSummary.h"
#include "BenchSite.h"
#include "data/DllVelkor.h"
#include "data/Relay.h"
#include "lab/samples/LabOrnekTakip.h"
#include "platform/ado/Ado.h"
#include "platform/ado/SqlDialect.h"
#include "platform/afx/TestHost.h"
#include "platform/system/TempRoot.h"
#include "shell/MEXORApp.h"
#include "tools/setup/RunSetup.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <string>

using mexor_test::TestHost;

namespace {
const int kSamples = 50000, kDays = 10, kPatients = 5000, kDoctors = 20;
const COleDateTime kNow(2026, 3, 9, 10, 0, 0);

using bench_site::Exec;

// The site's rows, straight into its database in one transaction: the last
// of the ten days is today, each day's samples handed over between 08:00
// and 16:00, a tenth of them approved.
bool FillSite(std::string& why) {
    sqlite3* db = bench_site::Open("FORMDB", why);
    if (!db) return false;
    bool ok = Exec(db, "BEGIN", why) &&
              Exec(db, "INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (20, 'BİYOKİMYA', 'L'), "
                       "(21, 'HEMATOLOJİ', 'L')", why) &&
              Exec(db, "INSERT INTO LAB_TUPLERI (ADI, ORNEK_TIPI, METERYAL, ETIKET, FORM_TIP) VALUES "
                       "('SARI KAPAK', 'SERUM', 'KAN', 'Biy', 0), ('MOR KAPAK', 'TAM KAN', 'KAN', 'Hem', 2)", why) &&
              Exec(db, "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'MERKEZ SAĞLIK OCAĞI')", why);
    for (int d = 1; ok && d <= kDoctors; ++d)
        ok = Exec(db, "INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI) VALUES (" + std::to_string(d) +
                          ", 'DOKTOR', 'NO " + std::to_string(d) + "')", why);
    sqlite3_stmt* patient = nullptr;
    sqlite3_stmt* sample = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) "
                           "VALUES (?1, '012', ?2, 'KAYA', ?3, '1980-01-01 00:00:00')", -1, &patient, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO LAB_ORNEKLERI (BIRIM_KOD, ID, HASTA_ID, FORM_ID, TUP_ID, LABORATUAR_ID, "
                           "ISTEYEN_DOKTOR_ID, ALINDI_TARIH, TESLIM_TARIH, ONAY_TARIH, HIZMET_SAYISI, "
                           "SONUCLANAN_SAYISI) VALUES ('012', ?1, ?2, ?1, ?3, ?4, ?5, ?6, ?6, ?7, 3, ?8)",
                       -1, &sample, nullptr);
    ok = ok && patient && sample;
    for (int i = 1; ok && i <= kPatients; ++i) {
        const std::string name = "HASTA " + std::to_string(i % 997);
        sqlite3_bind_int(patient, 1, i);
        sqlite3_bind_text(patient, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(patient, 3, i % 2 ? "E" : "K", -1, SQLITE_STATIC);
        ok = sqlite3_step(patient) == SQLITE_DONE;
        sqlite3_reset(patient);
    }
    const int perDay = kSamples / kDays;
    for (int i = 0; ok && i < kSamples; ++i) {
        const int day = i / perDay, minute = (i % perDay) * 480 / perDay;
        const COleDateTime date = kNow - COleDateTimeSpan(kDays - 1 - day, 0, 0, 0);
        const COleDateTime at(date.GetYear(), date.GetMonth(), date.GetDay(), 8 + minute / 60, minute % 60, i % 60);
        const CString when = at.Format("%Y-%m-%d %H:%M:%S");
        sqlite3_bind_int(sample, 1, i + 1);
        sqlite3_bind_int(sample, 2, 1 + i % kPatients);
        sqlite3_bind_int(sample, 3, 1 + i % 2);
        sqlite3_bind_int(sample, 4, 20 + i % 2);
        sqlite3_bind_int(sample, 5, 1 + i % kDoctors);
        sqlite3_bind_text(sample, 6, when.GetString(), -1, SQLITE_TRANSIENT);
        if (i % 10 == 0) sqlite3_bind_text(sample, 7, when.GetString(), -1, SQLITE_TRANSIENT);
        else sqlite3_bind_null(sample, 7);
        sqlite3_bind_int(sample, 8, i % 4);
        ok = sqlite3_step(sample) == SQLITE_DONE;
        sqlite3_reset(sample);
    }
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(patient);
    sqlite3_finalize(sample);
    std::string ignored;
    Exec(db, ok ? "COMMIT" : "ROLLBACK", ignored);
    sqlite3_close(db);
    return ok;
}

// The day's handed-over samples, the period's load of the screen.
void BM_TodaysSamples(benchmark::State& state) {
    TestHost host;
    CLabOrnekTakip dlg;
    if (!dlg.Create(IDD_LAB_ORNEK_TAKIP, nullptr)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    TestHost::Pump();
    int rows = 0;
    for (auto _ : state) {
        dlg.LoadSamples(-1, "");
        rows = dlg.m_List.GetItemCount();
    }
    if (rows != kSamples / kDays) state.SkipWithError("not the day's samples");
    state.counters["rows"] = rows;
    static_cast<CWnd&>(dlg).DestroyWindow();
    TestHost::Pump();
}
BENCHMARK(BM_TodaysSamples)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// A laboratory event as the relay delivers it, while another sample's form is
// open: the event's sample, listed halfway down, loses its old row and gets
// its new one on top, so the list keeps its length.
void BM_OneEventBesideTheDay(benchmark::State& state) {
    TestHost host;
    CLabOrnekTakip dlg;
    if (!dlg.Create(IDD_LAB_ORNEK_TAKIP, nullptr)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    TestHost::Pump();
    const int listed = dlg.m_List.GetItemCount();
    int ornekId = 0;
    dlg.m_List.GetItemValue(listed / 2, CString("ORNEK_ID"), ornekId);
    dlg.m_strCurrentKey = CLabOrnekTakip::SampleKey(ornekId + 1, "012");
    RelayLabEvent e{};
    e.Channel = RELAY_CHANNEL_LAB;
    std::memcpy(e.UnitCode, "012", 3);
    e.SampleId = ornekId;
    COPYDATASTRUCT record{};
    record.dwData = RELAY_CHANNEL_LAB;
    record.cbData = sizeof e;
    record.lpData = &e;
    for (auto _ : state) dlg.SendMessage(WM_COPYDATA, 0, (LPARAM)&record);
    int top = 0;
    dlg.m_List.GetItemValue(0, CString("ORNEK_ID"), top);
    if (top != ornekId || dlg.m_List.GetItemCount() != listed) state.SkipWithError("the event's row is not on top");
    state.counters["rows"] = dlg.m_List.GetItemCount();
    static_cast<CWnd&>(dlg).DestroyWindow();
    TestHost::Pump();
}
BENCHMARK(BM_OneEventBesideTheDay)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-samples");
    if (!bench_site::Prepare(root, FillSite)) return 1;
    mexor_clock::SetClock(kNow);
    CSessionContext& session = TheMexorApp().m_Session;
    session.UserName = "ADMIN";
    session.BIRIM_KOD = session.ServerBirimKod = "012";
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    bench_summary::PrintTime(reporter, "the day's 5,000 handed-over samples listed:", "BM_TodaysSamples", 1.0);
    bench_summary::PrintTime(reporter, "one laboratory event beside them:", "BM_OneEventBesideTheDay", 0.020);
    mexor_ado::ClearConnectionPool();
    benchmark::Shutdown();
    return 0;
}
