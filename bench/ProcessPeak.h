#pragma once
// Runs a program in a process of its own and gives its wall time and peak
// resident memory. The process is started through /usr/bin/time, which is
// small: a process forked straight from a benchmark would count the
// benchmark's own memory in its peak, as the kernel carries the larger peak
// across fork and exec.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// This program's own path, for running it again with other arguments.
inline std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

inline bool RunMeasured(const std::vector<std::string>& args, double& seconds, double& peakMiB) {
  const std::string report =
      (std::filesystem::temp_directory_path() / ("velmar-bench-peak-" + std::to_string(::getpid()))).string();
  std::vector<std::string> all = {"/usr/bin/time", "-f", "%M", "-o", report};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long kib = -1;
  if (std::FILE* f = std::fopen(report.c_str(), "r")) {
    if (std::fscanf(f, "%ld", &kib) != 1) kib = -1;
    std::fclose(f);
  }
  std::filesystem::remove(report);
  peakMiB = static_cast<double>(kib) / 1024.0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && kib > 0;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Per iteration, the peak of a process running `measured` and of one running
// `floor` (the same work without what is measured); their medians go to the
// counters peak_MiB and floor_MiB.
inline void PeakBesideFloor(benchmark::State& state, const std::vector<std::string>& measured,
                            const std::vector<std::string>& floor) {
  std::vector<double> peaks, floors;
  for (auto _ : state) {
    double seconds = 0, peak = 0, least = 0;
    if (!RunMeasured(measured, seconds, peak) || !RunMeasured(floor, seconds, least)) {
      state.SkipWithError("the process failed");
      break;
    }
    peaks.push_back(peak);
    floors.push_back(least);
  }
  state.counters["peak_MiB"] = Median(peaks);
  state.counters["floor_MiB"] = Median(floors);
}

}  // namespace bench
