// Identity documents: four buttons, each picking a picture from the gallery and sending it, with a
// marker that shows once that document's picture was picked.
#include "client/portal/gallery_get.h"
#include "client/portal/kyc.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

void BuildDocumentsScreen(GameObject& screen) {
  // The gallery picker lives on the screen, so it is present and shown whenever a button is.
  GameObject* picker = GameObject::Create("Picker", &screen);
  picker->AddComponent<Get>();
  auto* controller = screen.AddComponent<KYC>();
  struct Document {
    const char* name;
    const char* caption;
    Button* KYC::*button;
    GameObject* KYC::*marker;
    Text* KYC::*text;
  };
  const Document documents[] = {
      {"AdharFront", "Identity card (front)", &KYC::adharFront, &KYC::adharFrontImage, &KYC::adharFrontText},
      {"AdharBack", "Identity card (back)", &KYC::adharBack, &KYC::adharBackImage, &KYC::adharBackText},
      {"PanCard", "PAN card", &KYC::panCard, &KYC::panCardImage, &KYC::panCardText},
      {"BankProof", "Bank proof", &KYC::bankProof, &KYC::bankProofImage, &KYC::bankProofText},
  };
  float y = PortalLayout::kContentTop + 20;
  for (const Document& d : documents) {
    Text* text = PortalLayout::Note(screen, std::string(d.name) + "Text", d.caption, y, 40);
    text->alignment = TextAlign::kLeft;
    Button* button = MakeButton(&screen, d.name, "Choose picture", {0, 0}, {400, 80});
    PortalLayout::PlaceAt(&button->gameObject(), 30, y + 50, 400, 80);
    // The marker: a green tick-mark badge beside the button.
    GameObject* marker = GameObject::Create(std::string(d.name) + "Marker", &screen);
    PortalLayout::PlaceAt(marker, 470, y + 55, 220, 70);
    auto* badge = marker->AddComponent<Image>();
    badge->shape = Image::Shape::kRoundedRect;
    badge->color = Color::Rgb(46, 160, 67);
    MakeLabel(marker, "Text", "Picked", {0.5f, 0.5f}, {200, 60}, 26);
    marker->SetActive(false);
    controller->*d.button = button;
    controller->*d.marker = marker;
    controller->*d.text = text;
    y += 200;
  }
}

}  // namespace ludo
