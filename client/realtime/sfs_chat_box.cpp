/*
 * Turns typed text into public messages and incoming messages into the text of a label. Sending
 * goes through SFS and adds nothing to the history here; a line appears once OnNewPublicMsg is
 * called with it. Visibility is the object's own active state, so Toggle, Show and Hide keep no
 * flag of their own.
 */
#include "client/realtime/sfs_chat_box.h"

#include <algorithm>

#include "client/realtime/sfs.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {
// The label sits this far above its own height, which scrolls the newest lines into view.
constexpr float kScrollMargin = 100;
}  // namespace

void SFSChatBox::Toggle() {
  Debug::Log("Toggle");
  if (gameObject().activeSelf()) {
    Hide();
  } else {
    Show();
  }
}

void SFSChatBox::Show() {
  Debug::Log("Show");
  gameObject().SetActive(true);
  if (msgInputField) msgInputField->Focus();
}

void SFSChatBox::Hide() {
  Debug::Log("Hide");
  if (msgInputField) msgInputField->SetText("");
  gameObject().SetActive(false);
}

void SFSChatBox::SendNewMsg(const std::string& /*s: the field holds the text*/) {
  Debug::Log("Send s");
  SendNewMsg();
}

void SFSChatBox::SendNewMsg() {
  Debug::Log("Send");
  if (msgInputField && !msgInputField->text().empty()) {
    const std::string text = msgInputField->text();
    if (sfsRoom) {
      SFS::SendNewPublicMessage(text, sfsRoom);
    } else {
      SFS::SendNewPublicMessage(text);
    }
    msgInputField->SetText("");
    // A panel that is not shy stays open after a send; an empty field skips this block and reaches
    // Hide.
    if (!shy) return;
  }
  Hide();
}

void SFSChatBox::OnNewPublicMsg(const std::string& sender, const std::string& msg,
                                const std::optional<RealtimeRoom>& room) {
  // A message with a room is dropped when the panel has no room or one with another id.
  if (room && !(sfsRoom && sfsRoom->id == room->id)) return;
  recentMessages.push_back(Message{sender, msg});
  UpdateChat();
}

void SFSChatBox::UpdateChat() {
  if (!recentMessagesText) return;
  const int count = static_cast<int>(recentMessages.size());
  std::string text;
  // With 60 messages and showHistoryUpto 50 the loop starts at 10; with 20 messages max keeps the
  // start at 0.
  for (int i = std::max(0, count - showHistoryUpto); i < count; ++i) {
    text += "<b>" + recentMessages[i].sender + "</b> : " + recentMessages[i].msg + "\n";
  }
  recentMessagesText->text = text;
  Transform& label = recentMessagesText->transform();
  label.localPosition = Vec3{0, label.LocalSize().y + kScrollMargin, 0};
}

}  // namespace ludo
