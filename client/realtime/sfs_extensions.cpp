// SFS: extension requests, the list of requests waiting for their answer with their 50-second
// time-outs, the routing of responses, and the burst detector.
#include <cmath>
#include <cstdio>
#include <utility>

#include "client/realtime/sfs.h"
#include "client/realtime/sfs_ext.h"
#include "engine/debug.h"
#include "engine/frame_time.h"
#include "engine/runtime.h"

namespace ludo {
namespace {

constexpr double kExtensionTimeoutSeconds = 50;
// More than this many responses, each less than kBurstGapSeconds after the previous, are a burst.
constexpr int kBurstCount = 10;
constexpr double kBurstGapSeconds = 0.1;

std::string RoomName(const SFS::Room& room) { return room ? room->name : ""; }

// Moves the entries that `cmd` in `room` concerns out of the list, in the order they were sent.
std::vector<PendingExtensionRequest> TakeMatching(std::vector<PendingExtensionRequest>& list,
                                                  const std::string& cmd, const SFS::Room& room) {
  std::vector<PendingExtensionRequest> taken;
  std::vector<PendingExtensionRequest> kept;
  for (PendingExtensionRequest& entry : list) {
    (entry.Matches(cmd, room) ? taken : kept).push_back(std::move(entry));
  }
  // The loop moved from every entry of the list, so the kept ones become the new list, still in
  // sending order.
  list = std::move(kept);
  return taken;
}

}  // namespace

// Null callbacks still leave a pending entry; the answer or the time-out removes it without
// calling anyone.
void SFS::SendExtensionRequest(const std::string& cmd, const DataObject& parameters) {
  CallExtension(cmd, parameters, currentRoom(), nullptr, nullptr);
}

void SFS::SendExtensionRequest(const std::string& cmd, const DataObject& parameters,
                               const Room& room) {
  CallExtension(cmd, parameters, room, nullptr, nullptr);
}

void SFS::SendExtensionRequest(const std::string& cmd, const DataObject& parameters,
                               const Room& room, ExtensionSuccess sucessCallback,
                               FailureCallback failureCallback) {
  CallExtension(cmd, parameters, room, std::move(sucessCallback), std::move(failureCallback));
}

void SFS::CallExtension(const std::string& cmd, const DataObject& parameters,
                        ExtensionSuccess sucessCallback, FailureCallback failureCallback) {
  CallExtension(cmd, parameters, currentRoom(), std::move(sucessCallback),
                std::move(failureCallback));
}

void SFS::CallExtension(const std::string& cmd, const DataObject& parameters, const Room& room,
                        ExtensionSuccess sucessCallback, FailureCallback failureCallback) {
  // Refused before anything is queued, so the failure callback runs inside this call and not on a
  // later frame.
  if (!userLoggedIn) {
    Debug::Log("Aborted. No user logged in, unable to call extension.");
    if (failureCallback) failureCallback("No user logged in");
    return;
  }
  VerifyInstance();
  PendingExtensionRequest entry;
  entry._cmd = cmd;
  entry._parameters = parameters;
  entry._room = room;
  entry._sucessCallback = std::move(sucessCallback);
  entry._failureCallback = std::move(failureCallback);
  // Without a host no time-out is started for this entry.
  if (SFSObj) entry.timeoutCr = SFSObj->StartRoutine(ExtReqTimeout(cmd, room), "ExtReqTimeout");
  // Listed before the request is sent, so an answer finds its entry however early it is delivered.
  pendingExtensionRequests.push_back(std::move(entry));
  // A request without a room is sent with room id -1.
  if (RealtimeClient* client = sfs()) client->SendExtensionRequest(cmd, parameters, room ? room->id : -1);
  Debug::Log("Ext Request Sent: " + cmd + " [" + currentZone() + "-" + RoomName(room) +
             "]\nParams:\n" + SFSExt::GetDumpFull(parameters));
}

// The parameters are taken by value because the coroutine needs its own copies across the wait;
// references could dangle once CallExtension has returned.
Routine SFS::ExtReqTimeout(std::string cmd, Room room) {
  co_await WaitSeconds{kExtensionTimeoutSeconds};
  // The matches leave the list before any callback runs, so a callback may send the same command
  // again without its new request being failed here.
  for (PendingExtensionRequest& entry : TakeMatching(pendingExtensionRequests, cmd, room)) {
    Debug::Log("Ext Request Timeout: " + cmd);
    if (entry._failureCallback) entry._failureCallback("Timeout");
  }
}

void SFS::OnExtensionResponse(const RealtimeEvent& e) {
  // A dropped response also leaves its requests in the list, where their time-outs keep running.
  if (blockEvents) return;
  const std::string cmd = e.cmd;
  const DataObject params = e.params;
  const Room room = e.room;
  // Subscribers of the event hear the response before the callbacks of the requests it answers.
  FireExtensionResponseReceived(cmd, params, room);
  HandlePendingEvents(cmd, params, room);
  // Makes this command the last one again if a subscriber or callback fired another response
  // meanwhile.
  prevCmd = cmd;
}

void SFS::FireExtensionResponseReceived(const std::string& cmd, const DataObject& dataObject,
                                        const Room& room) {
  const Runtime* runtime = Runtime::Current();
  const double since_load = runtime ? runtime->time().since_scene_load : 0;
  // At 125.4 seconds since the scene load, minutes is 2 and seconds rounds to 5, which prints
  // "02:05".
  const double minutes = std::floor(since_load / 60);
  const long seconds = std::lround(since_load - minutes * 60);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02ld:%02ld", static_cast<long>(minutes), seconds);
  Debug::Log("Ext Response: " + cmd + "[Room: " + RoomName(room) + "][" + clock + "]\nPramas:\n" +
             SFSExt::GetDumpFull(dataObject));
  prevCmd = cmd;
  ExtensionResponseReceived.Invoke(cmd, dataObject, room);

  const double now = Time::realtimeSinceStartup();
  if (now - lastResponseTime < kBurstGapSeconds) {
    // The first response after a pause sets the count to 0 and the next eleven quick ones raise it
    // to 11, so the twelfth raises the event and counting starts over.
    if (++responsesReceivedLastSec > kBurstCount) {
      BulkResponsesReceived.Invoke();
      responsesReceivedLastSec = 0;
    }
  } else {
    responsesReceivedLastSec = 0;
  }
  lastResponseTime = now;
}

void SFS::HandlePendingEvents(const std::string& cmd, const DataObject& dataObject,
                              const Room& room) {
  std::vector<PendingExtensionRequest> answered = TakeMatching(pendingExtensionRequests, cmd, room);
  Runtime* runtime = Runtime::Current();
  for (const PendingExtensionRequest& entry : answered) {
    // The time-outs find requests by command and room, so one left running could later fail a
    // newer request of the same kind too early.
    if (runtime) runtime->routines().Stop(entry.timeoutCr);
  }
  // A response without "dbResult" counts as a success; one whose "dbResult" reads false is a
  // failure, with its "message" as the text.
  const bool ok = !dataObject.Contains("dbResult") || dataObject.GetBool("dbResult");
  for (const PendingExtensionRequest& entry : answered) {
    if (ok) {
      if (entry._sucessCallback) entry._sucessCallback(dataObject, room);
    } else if (entry._failureCallback) {
      entry._failureCallback(dataObject.GetText("message"));
    }
  }
}

}  // namespace ludo
