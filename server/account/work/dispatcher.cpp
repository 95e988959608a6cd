/*
 * Takes a request through admission to one logged reply: at once, in place on the calling thread,
 * or from a worker lane.
 */
#include "server/account/work/dispatcher.h"

#include <chrono>

namespace ludo::account {

void Dispatcher::operator()(std::shared_ptr<const HttpRequest> req, const std::string& peer, HttpReply reply) {
  auto start = std::chrono::steady_clock::now();
  Admission a = api_.Admit(req, peer);
  if (a.answer) {
    Api::LogRequest(*req, peer, *a.answer, start);
    reply(std::move(*a.answer));
    return;
  }
  if (a.lane == Lane::kInPlace) {
    // A short read on this I/O thread, through its own store connection: no hand-off, no wake-up.
    HttpResponse res = [&] {
      // The scope ends with the lambda, before logging and replying.
      InPlaceReads in_place;
      return a.work();
    }();
    Api::LogRequest(*req, peer, res, start);
    reply(std::move(res));
    return;
  }
  WorkerPool& lane = a.lane == Lane::kHash ? hash_ : store_;
  // Captures by value because the task can outlive this call; reply is copied, not moved, so the
  // busy branch can still use it.
  auto task = [req, peer, reply, start, work = std::move(a.work)] {
    HttpResponse res = work();
    Api::LogRequest(*req, peer, res, start);
    reply(std::move(res));
  };
  if (!lane.TrySubmit(std::move(task), a.delay)) {
    HttpResponse busy = Api::Busy();
    Api::LogRequest(*req, peer, busy, start);
    reply(std::move(busy));
  }
}

}  // namespace ludo::account
