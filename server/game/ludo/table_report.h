// The report of a finished table to the account server, which records the members' online wins and
// losses from it (and from nothing else).
//
// `TableReporter::Report` returns at once and never blocks the caller: the HTTP reporter sends on a
// thread of its own, so the game server's network thread never waits for the account server.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludo::online {

struct TableReport {
  std::string state = "over";        // "dealt" (the table filled) or "over" (the finishing order)
  std::string table;                 // the table id (its room name)
  std::string pool;
  std::vector<std::string> members;  // in seat order
  std::vector<std::string> order;    // the finishing order, the winner first
};

// {"table": ..., "pool": ..., "state": ..., "members": [...], "order": [...]}
std::string TableReportJson(const TableReport& report);

class TableReporter {
 public:
  virtual ~TableReporter() = default;
  // Queues the report for sending; returns at once.
  virtual void Report(TableReport report) = 0;
};

// Sends each report as POST {base}/api/GameServer/TableReport with the header "ReportSecret", on
// its own thread. A network failure or a 5xx answer is tried again (three tries, one and two
// seconds apart); then the report is logged as lost. Any other answer ends it (4xx is logged).
// Destroying the reporter stops the thread: reports still queued are logged as not sent.
class HttpTableReporter final : public TableReporter {
 public:
  // `base_url`: "http://HOST:PORT" with an optional path prefix. The secret is never logged.
  HttpTableReporter(std::string base_url, std::string secret);
  ~HttpTableReporter() override;
  void Report(TableReport report) override;

  // "http://host:port/prefix" -> parts; false when it is not such a URL.
  static bool ParseUrl(const std::string& url, std::string* host, std::string* port, std::string* prefix);

 private:
  void Run();
  // One try: the HTTP status, or 0 when the request could not be made or answered.
  int Send(const std::string& body);

  std::string host_, port_, prefix_, secret_;
  bool valid_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TableReport> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ludo::online
