/*
 * Builds the registration form and hands LoginManager pointers to the widgets it works with later.
 * BuildSignUpPanel creates a hidden panel, lays out the text fields and calls three helpers that
 * add the avatars, the terms box and the sponsor question to that same panel. The click handlers
 * set here keep the manager as a raw pointer, so it must outlive the buttons. Creation order is
 * also drawing order, and the sponsor question depends on that because its answers open over other
 * rows.
 */
#include <string>

#include "client/account/dropdown_item_list.h"
#include "client/account/login_manager.h"
#include "client/account/profile_avatar_item_list.h"
#include "art/board_marks.h"
#include "engine/game_object.h"
#include "scenes/common/art_paint.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/login/login_parts.h"

namespace ludo {
namespace {

// Row divides by this height and the panel is created with it, so a row keeps its distance from
// the top if the height changes. Row(565), for instance, gives 565 / 1130 = 0.5, the middle.
constexpr float kPanelHeight = 1130;
constexpr float kRowWidth = 600;

// The anchor of a row whose centre lies `y` units below the panel's top.
Vec2 Row(float y, float x = 0.5f) { return {x, y / kPanelHeight}; }

struct AvatarLook {
  Color skin;
  Color hair;
};

// Spreads the four avatars evenly: the anchors 0.125, 0.375, 0.625 and 0.875 put their centres at
// 75, 225, 375 and 525 of the 600 units, which leaves 46 units between neighbours 104 wide.
void BuildAvatars(GameObject* panel) {
  const AvatarLook looks[] = {{Color::Rgb(241, 194, 125), Color::Rgb(60, 40, 20)},
                              {Color::Rgb(198, 134, 66), Color::Rgb(20, 20, 20)},
                              {Color::Rgb(255, 219, 172), Color::Rgb(200, 120, 40)},
                              {Color::Rgb(141, 85, 36), Color::Rgb(90, 90, 90)}};
  GameObject* row = GameObject::Create("Avatars", panel);
  row->transform().Place(Row(810), {kRowWidth, 110});
  for (int i = 0; i < 4; ++i) {
    GameObject* avatar = GameObject::Create("Avatar" + std::to_string(i + 1), row);
    avatar->transform().Place({0.125f + 0.25f * static_cast<float>(i), 0.5f}, {104, 104});
    // Created before the face, so it lies beneath it. The ring's opening is 104 - 2 * 7 = 90 units
    // across, which leaves the 88-unit face one unit clear all round.
    auto* ring = GameObject::Create("Indicator", avatar);
    ring->transform().Stretch();
    auto* ringImage = ring->AddComponent<Image>();
    ringImage->shape = Image::Shape::kRing;
    ringImage->ringThickness = 7;
    ringImage->color = Theme::kAccent;
    ringImage->raycastTarget = false;
    ring->SetActive(false);
    DrawAvatarFace(avatar, 88, looks[i].skin, looks[i].hair);

    // A press on the face reaches the avatar's button (the nearest one up the tree).
    auto* item = avatar->AddComponent<ProfileAvatarItemList>();
    // Ids run from 1 to 4 although `looks` is indexed from 0. Setting the fields after
    // AddComponent works because the panel is still inactive, so the item is not enabled half
    // filled.
    item->avatarId = i + 1;
    item->indiacator = ring;
    item->selectionButton = avatar->AddComponent<Button>();
  }
}

void BuildSponsorQuestion(GameObject* panel, LoginManager* manager) {
  Button* opener = MakeButton(panel, "SponsorQuestionButton", "Do you have a sponsor id?", Row(640),
                              {kRowWidth, 64}, Theme::kAccent);
  opener->onClick.Add([manager] { manager->OnRegisterButtonClick(); });
  // A drawn drop-down arrow (hidden while the answers are open).
  GameObject* arrow = GameObject::Create("Arrow", &opener->gameObject());
  arrow->transform().Place({0.94f, 0.5f}, {34, 34});
  auto* arrow_image = arrow->AddComponent<Image>();
  arrow_image->sprite = art::Arrow(ArtPixels(34), art::Direction::kDown, ToPaint(Theme::kButtonText));
  arrow_image->raycastTarget = false;
  manager->dropDown = arrow;

  // This field spans 682 to 746 units below the panel's top and the answers' panel 667 to 777, so
  // the open answers hide it completely and also reach over the top of the avatar row at 755.
  manager->newSponserId = MakeField(panel, "SponsorId", "Sponsor id", Row(714), {kRowWidth, 64});
  manager->newSponserId->readOnly = true;

  // The answers drop down under the question's button, which already asks it.
  GameObject* question = MakePanel(panel, "SponsorQuestion", Row(722), {kRowWidth, 110}, Color::Rgb(60, 70, 110));
  const char* answers[] = {"Yes", "No"};
  for (int i = 0; i < 2; ++i) {
    // The centres fall at 162 and 438 of the 600 units, so the two 250-wide buttons are 26 units
    // apart. One string serves as object name, label and the item's value; changing the label
    // alters the value too.
    Button* button = MakeButton(question, answers[i], answers[i], {0.27f + 0.46f * static_cast<float>(i), 0.5f},
                                {250, 80});
    auto* item = button->gameObject().AddComponent<DropdownItemList>();
    item->value = answers[i];
    item->button = button;
  }
  // The answers start closed. The manager gets both this panel and the arrow, since one is hidden
  // while the other shows.
  question->SetActive(false);
  manager->dropDownParent = question;
}

void BuildTerms(GameObject* panel, LoginManager* manager) {
  GameObject* box = GameObject::Create("TermsBox", panel);
  box->transform().Place(Row(905, 0.1f), {60, 60});
  auto* frame = box->AddComponent<Image>();
  frame->shape = Image::Shape::kRoundedRect;
  frame->cornerRadius = 10;
  frame->color = Color::White();
  box->AddComponent<Button>()->onClick.Add([manager] { manager->OnSignUpTC(); });
  GameObject* tick = GameObject::Create("Tick", box);
  // The inset of 12 leaves a 36-unit mark inside the 60-unit box, so a white border stays visible
  // around it. The mark takes no presses, which leaves them to the box's own button.
  tick->transform().Stretch(12);
  auto* mark = tick->AddComponent<Image>();
  mark->shape = Image::Shape::kRoundedRect;
  mark->cornerRadius = 6;
  mark->color = Theme::kButton;
  mark->raycastTarget = false;
  tick->SetActive(false);
  manager->TCTick = tick;
  Text* label = MakeLabel(panel, "TermsLabel", "I accept the terms and conditions", Row(905, 0.56f), {500, 60}, 26,
                          Color::Black());
  label->alignment = TextAlign::kLeft;
}

}  // namespace

// Fills the manager's widget pointers as it goes and returns the panel still inactive, so the
// caller decides when to show it.
GameObject* BuildSignUpPanel(GameObject* root, LoginManager* manager) {
  GameObject* panel = MakePanel(root, "SignUpPanel", {0.5f, 0.535f}, {680, kPanelHeight});
  // Hidden while it is built: its parts go live, bound, when the member opens the form.
  panel->SetActive(false);
  MakeLabel(panel, "Heading", "Register", Row(45), {560, 60}, 42, Color::Black())->bold = true;
  // The fields from here to the e-mail row are 74 units apart: 64 for the field and 10 for the
  // gap. A new row means shifting those below it.
  manager->newUserName = MakeField(panel, "UserName", "User name", Row(120), {kRowWidth, 64});
  manager->newPassword = MakeField(panel, "Password", "Password", Row(194), {kRowWidth, 64}, true);
  manager->newConfirmPassword =
      MakeField(panel, "ConfirmPassword", "Confirm password", Row(268), {kRowWidth, 64}, true);
  manager->newFirstname = MakeField(panel, "FirstName", "First name", Row(342), {kRowWidth, 64});
  manager->newlastname = MakeField(panel, "LastName", "Last name", Row(416), {kRowWidth, 64});
  manager->newMobile = MakeField(panel, "Mobile", "Mobile", Row(490), {kRowWidth, 64});
  manager->newEmailId = MakeField(panel, "Email", "E-mail", Row(564), {kRowWidth, 64});
  BuildAvatars(panel);
  BuildTerms(panel, manager);
  manager->signUpButton = MakeButton(panel, "SignUpButton", "Register", Row(985), {kRowWidth, 90});
  MakeButton(panel, "LoginLink", "Back to login", Row(1075), {kRowWidth, 70}, Theme::kMuted);
  // Last, so the open question covers the rows beneath it.
  BuildSponsorQuestion(panel, manager);
  return panel;
}

}  // namespace ludo
