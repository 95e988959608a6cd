// KYC: the identity-document screen. Four buttons each pick a picture from the gallery (through
// Get::get) and send it at once to the account server; the server's answer text is the toast.
//
//   document                button      marker image     upload routine    path
//   identity card, front    adharFront  adharFrontImage  AdharFrontUpload  /api/MyProfile/AdharFront
//   identity card, back     adharBack   adharBackImage   AdharBackUpload   /api/MyProfile/AdharBack
//   tax-id (PAN) card       panCard     panCardImage     PanCardUpload     /api/MyProfile/PanCard
//   bank proof              bankProof   bankProofImage   BankProofUpload   /api/MyProfile/BankProof
//
// Becoming visible binds the four buttons and hides the four markers; becoming hidden unbinds them
// and drops pending answers. A picked picture (its PNG as Base64) writes "got base string" to the
// debug log, shows that document's marker and starts its upload: a form post of "userid" (the account
// id) and "image" (the Base64 text); the answer text is shown as a toast whatever the outcome.
#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;
class Text;

class KYC : public Component {
 public:
  Button* adharFront = nullptr;
  Button* adharBack = nullptr;
  Button* panCard = nullptr;
  Button* bankProof = nullptr;
  GameObject* adharFrontImage = nullptr;
  GameObject* adharBackImage = nullptr;
  GameObject* panCardImage = nullptr;
  GameObject* bankProofImage = nullptr;
  // Labels the screen's logic does not write.
  Text* adharFrontText = nullptr;
  Text* adharBackText = nullptr;
  Text* panCardText = nullptr;
  Text* bankProofText = nullptr;

  void AdharFront() { OnPick(kAdharFront); }
  void AdharBack() { OnPick(kAdharBack); }
  void PanCard() { OnPick(kPanCard); }
  void BankProof() { OnPick(kBankProof); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum Document { kAdharFront, kAdharBack, kPanCard, kBankProof, kDocumentCount };
  struct Slot {
    Button* button;
    GameObject* marker;
  };
  Slot SlotOf(Document document) const;
  void OnPick(Document document);
  void OnGetBaseString(Document document, const std::string& base64);
  Routine Upload(Document document, std::string base64);

  std::array<EventToken, kDocumentCount> tokens_{};
};

}  // namespace ludo
