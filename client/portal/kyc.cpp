/*
 * Sends a picked picture for one of four documents and shows the server's reply. The Document
 * value ties the steps together: it selects the button and marker in SlotOf, the token in
 * `tokens_`, and the routine name and path in `kRoutes`. A press runs OnPick, the picker calls
 * back into OnGetBaseString, and that starts Upload.
 */
#include "client/portal/kyc.h"

#include "client/account/api_secret.h"
#include "client/account/answer_treatments.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/portal/portal_requests.h"
#include "client/portal/gallery_get.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {
namespace {

struct DocumentRoute {
  const char* routine;
  const char* path;
};
// Indexed by Document, so the entries must keep the enum's order: kPanCard is 2 and selects
// "PanCardUpload". A new document needs an entry here and a case in SlotOf.
constexpr DocumentRoute kRoutes[] = {
    {"AdharFrontUpload", "/api/MyProfile/AdharFront"},
    {"AdharBackUpload", "/api/MyProfile/AdharBack"},
    {"PanCardUpload", "/api/MyProfile/PanCard"},
    {"BankProofUpload", "/api/MyProfile/BankProof"},
};

}  // namespace

KYC::Slot KYC::SlotOf(Document document) const {
  switch (document) {
    case kAdharFront: return {adharFront, adharFrontImage};
    case kAdharBack: return {adharBack, adharBackImage};
    case kPanCard: return {panCard, panCardImage};
    // Covers kBankProof and gives the compiler a return on every path. Either pointer of a slot
    // may be null, so callers test them.
    default: return {bankProof, bankProofImage};
  }
}

void KYC::OnEnable() {
  for (int d = 0; d < kDocumentCount; ++d) {
    auto document = static_cast<Document>(d);
    Slot slot = SlotOf(document);
    // `document` is captured by value so each handler keeps its own; a reference would dangle
    // after the loop pass ends.
    if (slot.button) tokens_[d] = slot.button->onClick.Add([this, document] { OnPick(document); });
    if (slot.marker) slot.marker->SetActive(false);
  }
}

void KYC::OnDisable() {
  for (int d = 0; d < kDocumentCount; ++d) {
    Slot slot = SlotOf(static_cast<Document>(d));
    if (slot.button && tokens_[d]) slot.button->onClick.Remove(tokens_[d]);
    // Cleared even without a button, so a later OnDisable does not remove a stale token.
    tokens_[d] = 0;
  }
}

void KYC::OnPick(Document document) {
  if (!Get::get) {
    Debug::LogError("KYC: no gallery picker in the scene");
    return;
  }
  Get::get->OnGet([this, document](const std::string& base64) { OnGetBaseString(document, base64); }, [] {});
}

void KYC::OnGetBaseString(Document document, const std::string& base64) {
  Debug::Log("got base string");
  // A pick that ends after the screen was hidden is not sent: its answer could not be shown.
  if (!isActiveAndEnabled()) return;
  // The marker is shown before the upload starts, so it means a picture was picked, not that the
  // server accepted it.
  if (GameObject* marker = SlotOf(document).marker) marker->SetActive(true);
  StartRoutine(Upload(document, base64), kRoutes[document].routine);
}

Routine KYC::Upload(Document document, std::string base64) {
  FormFields fields;
  fields.emplace_back("userid", UserData::username);
  // The text can be large, so it is moved into the form; `base64` must not be read after this.
  fields.emplace_back("image", std::move(base64));
  HttpRequest request =
      FormPost(AccountUrl(kRoutes[document].path), fields, ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  ToastAnswer(answer);
}

}  // namespace ludo
