// A live class under load, on loopback: 60 pupils entering, opening their sheets and
// handing in within the same second; then the sheet page's requests per second next to
// the HTTP library's minimal "hello" handler, served the same way in the same run.
//
//   live_benchmark [PUPILS] [SECONDS]
//
// Prints the figures; exits 1 when a sheet is missing or not marked.
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/codepage.h"
#include "live/class_server.h"
#include "live/live_class.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClassPort = 28600;
constexpr int kHelloPort = 28620;

// A bank of 300 arithmetic questions; a sheet takes 30 of them.
std::string benchBank() {
  std::string bank;
  for (int i = 1; i <= 300; ++i) {
    bank += std::to_string(i) + "+" + std::to_string(i % 7) + "=//" + std::to_string(i + i % 7) +
            "//" + std::to_string(i + i % 7 + 1) + "//" + std::to_string(i + i % 7 + 2) + "//" +
            std::to_string(i + i % 7 + 3) + "\r\n";
  }
  return bank;
}

class QuietListener : public drill::LiveClassListener {
 public:
  void pupilEntered(std::string_view, drill::ClassCounts) override {}
  void handedIn(std::string_view, const drill::SheetResult&, drill::ClassCounts) override {}
  void notSaved(std::string_view, const drill::FileName&, const std::error_code&) override {
    ++failures;
  }
  std::atomic<int> failures{0};
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * double(values.size())));
  return values[at];
}

// Requests per second of GET `path` from `clients` keep-alive clients for `seconds`.
double requestsPerSecond(int port, const std::string& path, const httplib::Headers& headers,
                         int clients, double seconds) {
  std::atomic<long> done{0};
  std::atomic<bool> failed{false};
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      while (Clock::now() < end) {
        const httplib::Result got = client.Get(path.c_str(), headers);
        if (!got || got->status != 200) {
          failed = true;
          return;
        }
        ++done;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  if (failed) std::printf("  (some requests to %s failed)\n", path.c_str());
  return double(done) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int pupils = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 3.0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("live_benchmark-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  QuietListener listener;
  drill::LiveClassSetup setup;
  setup.bank = std::make_shared<const drill::TextFile>(drill::TextFile::fromText(benchBank()));
  setup.settings.questionsPerSheet = 30;
  setup.folder = drill::FileName::fromNative(folder.string());
  setup.clock = [] { return 2026u; };
  drill::LiveClass live(std::move(setup), listener);
  drill::ClassServer server(live);
  drill::ClassServerOptions options;
  options.host = "127.0.0.1";
  options.firstPort = kClassPort;
  const int port = server.start(options);
  if (port == 0) {
    std::printf("no free port from %d\n", kClassPort);
    return 1;
  }

  // Every pupil at once: enter, open the sheet, answer every question, hand in.
  std::vector<double> handInMs(static_cast<size_t>(pupils), 0);
  std::atomic<int> failures{0};
  std::barrier start(pupils);
  const auto classStart = Clock::now();
  std::vector<std::thread> threads;
  for (int p = 0; p < pupils; ++p) {
    threads.emplace_back([&, p] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(30);
      client.set_tcp_nodelay(true);
      start.arrive_and_wait();
      const httplib::Result entered =
          client.Post("/enter", httplib::Params{{"name", "学生" + std::to_string(p + 1)}});
      if (!entered || entered->status != 303) return void(++failures);
      const std::string cookie = entered->get_header_value("Set-Cookie");
      const httplib::Headers headers{{"Cookie", cookie.substr(0, cookie.find(';'))}};
      const httplib::Result sheet = client.Get("/sheet", headers);
      std::smatch id;
      if (!sheet ||
          !std::regex_search(sheet->body, id, std::regex("name=\"sheet\" value=\"(\\w+)\""))) {
        return void(++failures);
      }
      httplib::Params answers{{"sheet", id[1]}};
      for (int q = 1; q <= 30; ++q)
        answers.emplace("q" + std::to_string(q), std::to_string(1 + (p + q) % 4));
      const auto before = Clock::now();
      const httplib::Result handedIn = client.Post("/hand-in", headers, answers);
      handInMs[static_cast<size_t>(p)] =
          std::chrono::duration<double, std::milli>(Clock::now() - before).count();
      if (!handedIn || handedIn->status != 303) ++failures;
    });
  }
  for (std::thread& t : threads) t.join();
  const double classMs =
      std::chrono::duration<double, std::milli>(Clock::now() - classStart).count();

  // Every sheet on disk and marked (its review header first, in code page 936).
  int marked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string head(6, '\0');
    in.read(head.data(), 6);
    if (head == drill::utf8ToCp936("已批阅")) ++marked;
  }
  std::printf("live class, %d pupils at once on loopback:\n", pupils);
  std::printf("  handed in %d, sheets marked on disk %d, failures %d, whole class %.0f ms\n",
              live.counts().handedIn, marked, failures.load() + listener.failures.load(), classMs);
  std::printf("  time to the answer of a hand-in: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              percentile(handInMs, 0.5), percentile(handInMs, 0.99), percentile(handInMs, 1.0));

  // The sheet page against the library's own minimal handler, same clients, same run:
  // the sheet of one more pupil, who has not handed in.
  const int clients = 4;
  httplib::Client reader("127.0.0.1", port);
  const httplib::Result entered = reader.Post("/enter", httplib::Params{{"name", "读者"}});
  if (!entered || entered->status != 303) return 1;
  const std::string cookie = entered->get_header_value("Set-Cookie");
  const httplib::Headers pupilCookie{{"Cookie", cookie.substr(0, cookie.find(';'))}};
  const double sheetRate = requestsPerSecond(port, "/sheet", pupilCookie, clients, seconds);
  server.stop();
  live.end();

  // The library's minimal handler, with the one setting the class server also makes
  // that changes the speed of small answers (no Nagle delay).
  httplib::Server hello;
  hello.set_tcp_nodelay(true);
  hello.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("Hello World!", "text/plain");
  });
  if (!hello.bind_to_port("127.0.0.1", kHelloPort)) {
    std::printf("port %d taken\n", kHelloPort);
    return 1;
  }
  std::thread helloThread([&hello] { hello.listen_after_bind(); });
  const double helloRate = requestsPerSecond(kHelloPort, "/hello", {}, clients, seconds);
  hello.stop();
  helloThread.join();
  std::printf("requests per second, %d keep-alive clients, %.1f s each:\n", clients, seconds);
  std::printf("  sheet page (30 questions) %.0f\n", sheetRate);
  std::printf("  library's hello handler %.0f\n", helloRate);
  std::printf("  ratio %.2f (goal: at least 0.5)\n", helloRate > 0 ? sheetRate / helloRate : 0.0);

  std::filesystem::remove_all(folder);
  return marked == pupils && failures == 0 && listener.failures == 0 ? 0 : 1;
}
