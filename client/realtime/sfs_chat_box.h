// SFSChatBox: a small chat panel on its own object: a text field to type into, a label with the
// newest messages, and a room it talks to (none: the realtime client's default room).
//
// The panel shows itself by activating its object and hides by deactivating it. It keeps every
// message it took for its lifetime and shows the newest `showHistoryUpto`. It does not subscribe
// itself to SFS::PublicMessageReceived: whoever places it connects that event to OnNewPublicMsg.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "platform/realtime_client.h"

namespace ludo {

class InputField;
class Text;

class SFSChatBox : public Component {
 public:
  struct Message {
    std::string sender;
    std::string msg;
  };

  InputField* msgInputField = nullptr;  // the message being typed
  Text* recentMessagesText = nullptr;   // shows the recent messages; may be absent
  bool shy = false;                     // hide the panel after each sent message
  std::optional<RealtimeRoom> sfsRoom;  // the room the panel talks to
  std::vector<Message> recentMessages;  // every message taken, oldest first
  int showHistoryUpto = 50;

  void Toggle();
  void Show();
  void Hide();
  // Sends the typed text (if any) and clears the field; hides the panel when it was empty or shy.
  void SendNewMsg();
  // The text field's submit; the submitted text is read from the field.
  void SendNewMsg(const std::string& s);
  // Takes a message without room, or one for the panel's room (same room id), and shows it.
  void OnNewPublicMsg(const std::string& sender, const std::string& msg,
                      const std::optional<RealtimeRoom>& room);

 private:
  void UpdateChat();
};

}  // namespace ludo
