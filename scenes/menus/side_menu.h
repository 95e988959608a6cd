// The portal's side menu: a panel over the screen area with one expandable group per entry of
// PortalGroups(), each a header button ("<Group>/Header") and its entries ("<Group>/Items/<screen>"),
// which show their screen through MenuManager. The groups stack top to bottom as they open and close.
#pragma once

namespace ludo {

class GameObject;
class MenuManager;

// Builds "SidePanel" under `root` (hidden) and returns it.
GameObject* BuildSideMenu(GameObject& root, MenuManager& menu, float top);

}  // namespace ludo
