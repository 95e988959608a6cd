/*
 * Moves requests up to the world's thread and frames back down in batches. Both directions work
 * alike: items gather in a vector owned by one thread, a posted publish moves them under a mutex
 * into a shared vector, and a posted drain swaps that out and handles it unlocked. Flags keep at
 * most one publish and one drain pending per stage.
 */
#include "server/game/thread_link.h"

#include <boost/asio/post.hpp>

#include "server/game/network_loop.h"
#include "server/game/websocket_session.h"

namespace ludo::game {

namespace net = boost::asio;

ThreadLink::ThreadLink(net::io_context& world, std::vector<NetworkLoop*> loops) : world_(world) {
  for (NetworkLoop* loop : loops) {
    // Held by pointer so that a lane's address stays fixed: posted handlers keep a reference to
    // it.
    auto lane = std::make_unique<Lane>();
    lane->loop = loop;
    lanes_.push_back(std::move(lane));
  }
}

void ThreadLink::ToWorld(std::size_t loop, Up item) {
  Lane& lane = *lanes_[loop];
  item.lane = loop;
  lane.gathered.push_back(std::move(item));
  if (lane.publish_posted) return;
  // Published once the handlers ready on this thread have run: the whole pass goes up at once.
  lane.publish_posted = true;
  net::post(lane.loop->io_context(), [this, &lane] { PublishUp(lane); });
}

void ThreadLink::PublishUp(Lane& lane) {
  lane.publish_posted = false;
  bool wake = false;
  {
    std::lock_guard lock(up_mutex_);
    // The swap moves no items and hands the emptied storage back for reuse. Otherwise items are
    // appended, which keeps each connection's order.
    if (up_.empty()) {
      up_.swap(lane.gathered);
    } else {
      for (Up& item : lane.gathered) up_.push_back(std::move(item));
    }
    // If two lanes publish before the world drains, only the first posts a wake-up; the second's
    // items ride along.
    if (!up_drain_posted_) up_drain_posted_ = wake = true;
  }
  lane.gathered.clear();
  if (wake) net::post(world_, [this] { DrainUp(); });
}

void ThreadLink::DrainUp() {
  {
    std::lock_guard lock(up_mutex_);
    up_draining_.swap(up_);
    // Cleared under the same lock as the swap, so an item published afterwards posts a new drain
    // and cannot be stranded.
    up_drain_posted_ = false;
  }
  for (Up& item : up_draining_) {
    if (item.ended) {
      item.session->EndOnWorld();
    } else {
      item.session->ServeOnWorld(item.message);
    }
    // Moved out before the clear below, which could otherwise drop the last reference on the
    // world's thread.
    lanes_[item.lane]->served.push_back(std::move(item.session));
  }
  up_draining_.clear();
  // Needed even when serving sent no frame, since the served sessions must still go down. If a
  // frame was sent, `ToConnection` has already posted this.
  if (!down_publish_posted_) {
    down_publish_posted_ = true;
    net::post(world_, [this] { PublishDown(); });
  }
}

void ThreadLink::ToConnection(std::size_t loop, Down item) {
  lanes_[loop]->for_world.push_back(std::move(item));
  if (down_publish_posted_) return;
  down_publish_posted_ = true;
  net::post(world_, [this] { PublishDown(); });
}

void ThreadLink::PublishDown() {
  down_publish_posted_ = false;
  for (auto& owned : lanes_) {
    Lane& lane = *owned;
    if (lane.for_world.empty() && lane.served.empty()) continue;
    bool wake = false;
    {
      std::lock_guard lock(lane.mutex);
      if (lane.inbox.empty()) {
        lane.inbox.swap(lane.for_world);
      } else {
        for (Down& item : lane.for_world) lane.inbox.push_back(std::move(item));
      }
      if (lane.released.empty()) {
        lane.released.swap(lane.served);
      } else {
        for (auto& session : lane.served) lane.released.push_back(std::move(session));
      }
      if (!lane.drain_posted) lane.drain_posted = wake = true;
    }
    lane.for_world.clear();
    lane.served.clear();
    if (wake) net::post(lane.loop->io_context(), [this, &lane] { DrainDown(lane); });
  }
}

void ThreadLink::DrainDown(Lane& lane) {
  {
    std::lock_guard lock(lane.mutex);
    lane.draining.swap(lane.inbox);
    lane.releasing.swap(lane.released);
    lane.drain_posted = false;
  }
  for (Down& item : lane.draining) {
    if (item.kind == Down::Kind::kFrame) {
      item.session->Queue(std::move(item.frame));
    } else {
      item.session->CloseFromWorld(std::move(item.reason));
    }
  }
  // Either clear may destroy a session, here on its own thread and with the mutex free.
  lane.draining.clear();
  lane.releasing.clear();
}

}  // namespace ludo::game
