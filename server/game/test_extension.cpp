/*
 * Answers extension requests by comparing the command name in one chain of branches. Init stores
 * the api pointer that every branch uses, so it must run before the first request. No other state
 * is kept between requests; a delayed answer carries what it needs in its timer.
 */
#include "server/game/test_extension.h"

#include <algorithm>

namespace ludo::game {
namespace {

class TestExtension final : public Extension {
 public:
  bool Init(ExtensionApi& api, std::string*) override {
    api_ = &api;
    return true;
  }

  void OnRequest(const ExtensionCall& call) override {
    if (call.cmd == "echo") {
      api_->Send(call.user, "echo", call.params, call.room);
    } else if (call.cmd == "late") {
      // A delay of 20000 becomes 10000 and -5 becomes 0.
      int delay = std::clamp(call.params.GetInt("delayMs", 100), 0, 10000);
      UserId user = call.user;
      RoomId room = call.room;
      // The timer fires after OnRequest has returned, so user, room and params are copied instead
      // of keeping a reference to the call.
      api_->StartTimer(std::chrono::milliseconds(delay), [this, user, room, params = call.params] {
        api_->Send(user, "late", params, room);
      });
    } else if (call.cmd == "fail") {
      DataObject out;
      out.PutBool("dbResult", false);
      out.PutText("message", "refused on purpose");
      api_->Send(call.user, "fail", out, call.room);
    } else if (call.cmd == "burst") {
      int count = std::clamp(call.params.GetInt("count", 12), 1, 100);
      for (int i = 0; i < count; ++i) {
        DataObject out;
        out.PutInt("index", i);
        api_->Send(call.user, "burst", out, call.room);
      }
    } else if (call.cmd == "roomcast") {
      // At zone level there is no room to push to, and the sender gets no answer at all.
      if (call.room != kNoRoom) api_->SendToRoom(call.room, "roomcast", call.params);
    } else if (call.cmd == "makeRoom") {
      RoomSpec spec;
      spec.name = call.params.GetText("name");
      spec.max_users = call.params.GetInt("maxUsers", 4);
      std::string error;
      DataObject out;
      RoomId id = api_->CreateRoom(spec, &error);
      // CreateRoom reports a refusal as kNoRoom, with the text in error.
      out.PutBool("status", id != kNoRoom);
      if (id != kNoRoom) out.PutText("gamename", spec.name);
      else out.PutText("message", error);
      api_->Send(call.user, "makeRoom", out, call.room);
    } else {
      DataObject out;
      out.PutBool("dbResult", false);
      out.PutText("message", "unknown command");
      api_->Send(call.user, call.cmd, out, call.room);
    }
  }

 private:
  ExtensionApi* api_ = nullptr;
};

}  // namespace

std::unique_ptr<Extension> MakeTestExtension() { return std::make_unique<TestExtension>(); }

}  // namespace ludo::game
