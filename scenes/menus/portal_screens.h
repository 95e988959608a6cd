// The portal's screens as the scene "Menus" lays them out: one entry per screen, in the order of the
// screen children under "Menus/Screens" and of the side menu's entries.
//
// Adding a screen is one builder function in its own file (<screen>_screen.cpp) and one line in the
// table of portal_screens.cpp. The scene makes the screen's object "Menus/Screens/<name>" (hidden,
// filling the screen area, with its heading "Title" at the top) and calls the builder with it; the
// builder puts the screen's controller on that object (so showing the screen starts its load) and
// lays out its inside below the heading (portal_layout.h). A screen without a builder yet shows that
// it is on its way.
#pragma once

#include <span>

namespace ludo {

class GameObject;

struct PortalScreen {
  const char* name;     // the object's name under "Menus/Screens", and of its side-menu entry
  const char* caption;  // its heading and side-menu caption
  const char* group;    // the side-menu group it is listed in ("Account", "Team", ...)
  void (*build)(GameObject& screen);  // null: not built yet
};

std::span<const PortalScreen> PortalScreens();

// The side menu's groups, in order; each lists the screens whose `group` names it.
std::span<const char* const> PortalGroups();

// The screen the portal opens on.
inline constexpr const char* kFirstPortalScreen = "Dashboard";

}  // namespace ludo
