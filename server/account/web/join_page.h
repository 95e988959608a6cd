// The referral page, GET/POST /join: registration under a sponsor, the sponsor filled in from
// "?sponsor=ID". It registers through League::Register, so it takes exactly what the API's
// registration takes; it adds only the password's confirmation.
#pragma once

#include "server/account/web/form_page.h"

namespace ludo::account::web {

const FormSpec& JoinForm();

}  // namespace ludo::account::web
