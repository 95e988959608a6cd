// Dispatcher: the account server's HTTP handler. It admits each request on the I/O thread (Api::Admit,
// which never blocks), answers at once what needs no work, runs in-place work (a member's short read
// on a store that reads in place) on the I/O thread inside an InPlaceReads scope, and queues the rest
// on its lane's WorkerPool; a full queue is answered 503 at once. Answers go back through the
// server's reply.
#pragma once

#include <memory>
#include <string>

#include "server/account/api.h"
#include "server/account/http/http_server.h"
#include "server/account/work/worker_pool.h"

namespace ludo::account {

class Dispatcher {
 public:
  Dispatcher(Api& api, WorkerPool& hash_lane, WorkerPool& store_lane)
      : api_(api), hash_(hash_lane), store_(store_lane) {}

  void operator()(std::shared_ptr<const HttpRequest> req, const std::string& peer, HttpReply reply);

 private:
  Api& api_;
  WorkerPool& hash_;
  WorkerPool& store_;
};

}  // namespace ludo::account
