// The activation page, GET/POST /activate: a member's login id and an unused e-pin activate that
// ID, as the admin tool's "activate" does (League::Activate, level income included). Any unused pin
// serves, whoever holds it; "?userid=ID" fills in the id.
#pragma once

#include "server/account/web/form_page.h"

namespace ludo::account::web {

const FormSpec& ActivateForm();

}  // namespace ludo::account::web
