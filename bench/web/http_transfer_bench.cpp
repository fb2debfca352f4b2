// Whole transfers over loopback: a large download's throughput and a small
// GET's latency, each on a new connection as the client makes them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/web/qv_http_request.h"
#include "app/web/tests/test_certificates.h"
#include "app/web/tests/web_test_server.h"
#include "foundation/qv_buffer.h"
#include "foundation/tests/temp_folder.h"

namespace {

// Times HTTP transfers against two local servers, one plain and one TLS, that all the benchmarks
// share. GetServers builds them on first use, together with the 64 MiB file, the certificates and
// the client's shared session. Each benchmark checks the ready flag first, then makes a new
// request object per pass.
constexpr uint64_t kLargeBytes = uint64_t{64} << 20;

// One plain and one TLS server for the whole run, serving a 64 MiB file.
struct Servers {
  // Declared first because both servers are constructed with its path; it is therefore also
  // destroyed after them.
  TempFolder folder;
  TestCertificates certificates;
  WebTestServer plain{folder.Path(), "plain"};
  WebTestServer secure{folder.Path(), "secure"};
  bool ready = false;

  Servers() {
    // The chain stops at the first failure. The certificates have to be made before the secure
    // server starts, as it takes their paths.
    ready = folder.WriteText("large.bin", std::string(kLargeBytes, 'w')) && certificates.Make(folder.Path()) &&
            plain.Start("", "", folder.Path()) && secure.Start(certificates.serverCert, certificates.serverKey);
    QvHttpLimits limits;
    // Set to exactly the size of the served file, 67,108,864 bytes.
    limits.maxDownloadBytes = kLargeBytes;
    QvHttpRequest::SetLimits(limits);
    QvHttpRequest::OpenSharedSession("IronwakeBench/1.0", certificates.caFile.c_str());
  }
};

Servers& GetServers() {
  // Built once, on the first call, which each benchmark makes ahead of its timed loop.
  static Servers servers;
  return servers;
}

void BM_Download64MiB(benchmark::State& state) {
  Servers& servers = GetServers();
  if (!servers.ready) return state.SkipWithError("the test servers did not start");
  const std::string url = servers.plain.Url("/file/large.bin");
  const std::string path = servers.folder.Sub("got.bin");
  for (auto _ : state) {
    QvHttpRequest request(url.c_str(), false);
    // Zero means success here, whereas Send in SmallGet returns true for it. Every pass writes to
    // the same path.
    if (request.DownloadToFile(path.c_str()) != 0) return state.SkipWithError("the download failed");
  }
  // Ten passes, for example, count as 671,088,640 bytes, from which the library derives the
  // throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeBytes));
}
// Wall-clock time is used because a transfer is largely waiting, which the thread's CPU time would
// not show.
BENCHMARK(BM_Download64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void SmallGet(benchmark::State& state, WebTestServer& server) {
  const std::string url = server.Url("/ok");
  QvBuffer reply;
  for (auto _ : state) {
    QvHttpRequest request(url.c_str(), false);
    if (!request.Send(0, nullptr, 0, &reply)) return state.SkipWithError("the request failed");
  }
}

void BM_SmallGetHttp(benchmark::State& state) {
  Servers& servers = GetServers();
  if (!servers.ready) return state.SkipWithError("the test servers did not start");
  SmallGet(state, servers.plain);
}
BENCHMARK(BM_SmallGetHttp)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_SmallGetHttps(benchmark::State& state) {
  Servers& servers = GetServers();
  if (!servers.ready) return state.SkipWithError("the test servers did not start");
  SmallGet(state, servers.secure);
}
BENCHMARK(BM_SmallGetHttps)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

}  // namespace
