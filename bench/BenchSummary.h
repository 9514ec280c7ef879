#pragma once
// The summary the comparing benchmarks print after their runs: each
// benchmark's best time per iteration over its repetitions (the one least
// disturbed by other work on the machine), ratios against goals, and the load.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench_summary {
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            Times& t = times[name];
            const double real = r.real_accumulated_time / (double)r.iterations;
            const double cpu = r.cpu_accumulated_time / (double)r.iterations;
            if (t.real == 0 || real < t.real) t.real = real;
            if (t.cpu == 0 || cpu < t.cpu) t.cpu = cpu;
        }
    }
    struct Times {
        double real = 0, cpu = 0;
    };
    const Times* Find(const char* name) const {
        auto it = times.find(name);
        return it == times.end() || it->second.real <= 0 ? nullptr : &it->second;
    }
    std::map<std::string, Times> times;
};

inline void PrintRatio(const RatioReporter& rep, const char* what, const char* slow, const char* fast, double goal) {
    const RatioReporter::Times *a = rep.Find(slow), *b = rep.Find(fast);
    if (!a || !b || b->cpu <= 0) return;
    std::printf("%-48s %5.2fx cpu, %5.2fx real, best of the repetitions (goal %.2fx)\n", what, a->cpu / b->cpu,
                a->real / b->real, goal);
}

inline void PrintTime(const RatioReporter& rep, const char* what, const char* name, double goalSeconds) {
    const RatioReporter::Times* a = rep.Find(name);
    if (!a) return;
    std::printf("%-48s %7.3f s real, %7.3f s cpu (goal under %.2f s)\n", what, a->real, a->cpu, goalSeconds);
}

// Runs the benchmarks with their repetitions interleaved, so the two sides of
// a ratio meet the same load on a shared machine, then prints the load.
// False when the command line was not understood.
inline bool Run(int argc, char** argv, RatioReporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = (int)args.size();
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\n%ld cores, load average %.2f %.2f %.2f\n", sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2]);
    return true;
}
}  // namespace bench_summary
