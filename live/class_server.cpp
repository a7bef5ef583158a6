// The live class over HTTP; see class_server.h.
#include "live/class_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "check/class_statistics.h"
#include "core/codepage.h"
#include "core/local_time.h"
#include "core/number.h"
#include "core/texts.h"
#include "live/class_address.h"
#include "live/class_pages.h"
#include "live/secure_random.h"
#include "report/class_report.h"

namespace drill {
namespace {

constexpr std::string_view kCookie = "drill=";
constexpr size_t kMostRequestBytes = 64 * 1024;
constexpr time_t kTimeoutSeconds = 5;
constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr int kReportRefreshSeconds = 5;

// The browser token from the Cookie header: the value of "drill", when it is made of
// hexadecimal digits as tokens are; empty otherwise.
std::string browserToken(const httplib::Request& request) {
  const std::string cookies = request.get_header_value("Cookie");
  size_t at = 0;
  while (at < cookies.size()) {
    while (at < cookies.size() && (cookies[at] == ' ' || cookies[at] == ';')) ++at;
    const size_t end = std::min(cookies.find(';', at), cookies.size());
    const std::string_view pair = std::string_view(cookies).substr(at, end - at);
    if (pair.starts_with(kCookie)) {
      const std::string_view value = pair.substr(kCookie.size());
      const bool hex = !value.empty() && value.size() <= 64 &&
                       std::all_of(value.begin(), value.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                       });
      return hex ? std::string(value) : std::string();
    }
    at = end + 1;
  }
  return {};
}

// The same length and the same bytes, in a time that does not tell where they differ.
bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

void answer(httplib::Response& response, int status, const std::string& page) {
  response.status = status;
  response.set_content(page, std::string(kHtml));
}

void seeOther(httplib::Response& response, const char* where) {
  response.status = 303;
  response.set_header("Location", where);
}

// The listening socket's options. The library's own let a second server take the same
// port (SO_REUSEPORT here, SO_REUSEADDR on Windows), so that pupils would land in two
// classes at random; a port in use must be refused, so that the next one is tried.
void exclusivePort(socket_t socket) {
  int yes = 1;
#ifdef _WIN32
  setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
             sizeof yes);
#else
  // Only a socket still closing (TIME_WAIT) may be bound over, as after a restart.
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
}

// How many connections may wait to be accepted: a whole class opening the page at once.
// The Windows build's library has the same figure (live/CMakeLists.txt).
constexpr int kWaitingConnections = 128;

std::string field(const httplib::Request& request, const char* name) {
  return request.has_param(name) ? request.get_param_value(name) : std::string();
}

Text enterRefusal(EnterOutcome outcome) {
  switch (outcome) {
    case EnterOutcome::BadName:
      return Text(texts::liveBadName);
    case EnterOutcome::BadNumber:
      return Text(texts::liveBadNumber);
    case EnterOutcome::NotOnRoster:
      return Text(texts::liveNotOnRoster);
    case EnterOutcome::NameTaken:
      return Text(texts::liveNameTaken);
    case EnterOutcome::EarlierWork:
      return Text(texts::liveEarlierWork);
    case EnterOutcome::CannotCheck:
      return Text(texts::liveCannotCheck);
    case EnterOutcome::Ended:
      return Text(texts::liveClassEnded);
    case EnterOutcome::Entered:
      break;
  }
  return {};
}

}  // namespace

Text classStatusText(ClassCounts counts) {
  return concatText(texts::liveStatusStart, intToText(counts.handedIn), texts::liveStatusMiddle,
                    intToText(counts.entered), texts::liveStatusEnd);
}

struct ClassServer::Impl {
  httplib::Server server;
};

ClassServer::ClassServer(LiveClass& live) : impl_(std::make_unique<Impl>()), live_(live) {}

ClassServer::~ClassServer() { stop(); }

int ClassServer::start(const ClassServerOptions& options) {
  const std::string key = secureRandomHex(16);
  if (key.empty()) return 0;
  teacherPath_ = "/teacher/" + key;
  httplib::Server& server = impl_->server;
  const size_t threads = options.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_payload_max_length(kMostRequestBytes);
  server.set_read_timeout(kTimeoutSeconds, 0);
  server.set_write_timeout(kTimeoutSeconds, 0);
  server.set_keep_alive_timeout(2);
  server.set_tcp_nodelay(true);
  // Debian's library listens with room for five waiting connections; the socket is asked
  // for more once bound (Linux takes a second listen's backlog). The Windows build makes
  // the library with room for as many (live/CMakeLists.txt).
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  server.set_socket_options([listening](socket_t socket) {
    exclusivePort(socket);
    *listening = socket;
  });
  server.set_default_headers({
      {"Cache-Control", "no-store"},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Content-Security-Policy",
       "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors "
       "'none'"},
  });

  server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
    if (live_.pupil(browserToken(request))) return seeOther(response, "/sheet");
    answer(response, 200, namePage(live_.rosterNames(), {}, {}, {}));
  });

  server.Post("/enter", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string name = field(request, "name");
    const std::string number = field(request, "number");
    const LiveClass::Entry entry = live_.enter(name, number, browserToken(request));
    if (entry.outcome == EnterOutcome::Entered) {
      response.set_header("Set-Cookie", std::string(kCookie) + entry.browser +
                                            "; Path=/; HttpOnly; SameSite=Strict");
      return seeOther(response, "/sheet");
    }
    const int status =
        entry.outcome == EnterOutcome::NameTaken || entry.outcome == EnterOutcome::EarlierWork
            ? 409
            : 400;
    // What the pupil typed goes back into the boxes only when it was readable text.
    const bool readable = isValidUtf8(name) && isValidUtf8(number);
    answer(
        response, status,
        namePage(live_.rosterNames(), enterRefusal(entry.outcome),
                 readable ? utf8ToInner(name) : Text(), readable ? utf8ToInner(number) : Text()));
  });

  server.Get("/sheet", [this](const httplib::Request& request, httplib::Response& response) {
    const std::optional<PupilView> pupil = live_.pupil(browserToken(request));
    if (!pupil) return seeOther(response, "/");
    if (pupil->result)
      return answer(response, 200, resultPage(pupil->pupil, pupil->result->marks, {}));
    answer(response, 200, sheetPage(pupil->pupil, *pupil->sheet, pupil->sheetId, {}, {}));
  });

  server.Post("/hand-in", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string browser = browserToken(request);
    const std::vector<std::pair<std::string, std::string>> fields(request.params.begin(),
                                                                  request.params.end());
    const LiveClass::HandIn handedIn = live_.handIn(browser, field(request, "sheet"), fields);
    const std::optional<PupilView> pupil = live_.pupil(browser);
    switch (handedIn.outcome) {
      case HandInOutcome::HandedIn:
        return seeOther(response, "/sheet");
      case HandInOutcome::AlreadyHandedIn:
        return answer(response, 409,
                      resultPage(pupil->pupil, pupil->result->marks, texts::liveAlreadyHandedIn));
      case HandInOutcome::NotSaved:
        return answer(response, 500,
                      sheetPage(pupil->pupil, *pupil->sheet, pupil->sheetId, handedIn.answers,
                                texts::liveSheetNotSaved));
      case HandInOutcome::BadAnswers:
        return answer(
            response, 400,
            sheetPage(pupil->pupil, *pupil->sheet, pupil->sheetId, {}, texts::liveBadAnswers));
      case HandInOutcome::NotYourSheet:
        return answer(response, 403, messagePage(texts::liveNotYourSheet));
      case HandInOutcome::NoPupil:
        return answer(response, 403, messagePage(texts::liveNoPupil));
      case HandInOutcome::Busy:
        return answer(response, 409, messagePage(texts::liveSaving));
      case HandInOutcome::Ended:
        return answer(response, 503, messagePage(texts::liveClassEnded));
    }
  });

  server.Get(R"(/teacher/([0-9a-f]+))",
             [this, key](const httplib::Request& request, httplib::Response& response) {
               if (!sameKey(request.matches[1].str(), key)) {
                 return answer(response, 404, messagePage(texts::liveNotFound));
               }
               std::vector<TeacherRow> rows;
               for (auto& [pupil, score] : live_.scores()) rows.push_back({pupil, score});
               const std::string address = addresses_.empty() ? std::string() : addresses_.front();
               answer(response, 200,
                      teacherPage(addresses_, qrCodeSvg(address, 320),
                                  classStatusText(live_.counts()), rows, teacherPath_ + "/report"));
             });

  // The class report of the sheets handed in so far, reloading itself.
  server.Get(R"(/teacher/([0-9a-f]+)/report)", [this, key](const httplib::Request& request,
                                                           httplib::Response& response) {
    if (!sameKey(request.matches[1].str(), key)) {
      return answer(response, 404, messagePage(texts::liveNotFound));
    }
    const std::vector<SheetResult> results = live_.handedIn();
    const ReportPage page{Text(), localTimeNow(), kReportRefreshSeconds};
    answer(response, 200,
           classReportHtml(classStatistics(results), results, page, live_.setup().roster));
  });

  // Every other address gets the plain page, as do the library's own refusals (too large,
  // a bad request); a page of ours keeps its message.
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    const int status = response.status;
    answer(response, status, messagePage(texts::liveNotFound));
  });
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        answer(response, 500, messagePage(texts::liveNotFound));
      });

  int port = 0;
  for (int tried = 0; tried < options.portsTried && port == 0; ++tried) {
    if (server.bind_to_port(options.host, options.firstPort + tried)) {
      port = options.firstPort + tried;
    }
  }
  if (port == 0) return 0;
#ifndef _WIN32
  ::listen(*listening, kWaitingConnections);
#endif
  addresses_.clear();
  if (options.host == "0.0.0.0") {
    for (const std::string& ip : machineIpv4Addresses()) {
      addresses_.push_back(classAddress(ip, port));
    }
  } else {
    addresses_.push_back(classAddress(options.host, port));
  }
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([&server, ended] {
    server.listen_after_bind();
    *ended = true;
  });
  // Until the library's loop runs, a stop would be missed and the loop would never end.
  while (!server.is_running() && !*ended) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return port;
}

void ClassServer::stop() {
  if (!thread_.joinable()) return;
  impl_->server.stop();
  thread_.join();
}

}  // namespace drill
