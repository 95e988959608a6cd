// The table-setup screen: a panel opened over the lobby where the member picks a colour and two or
// four seats, then saves (PlayerLocalPreference). It is not a scene of its own: the lobby's match
// buttons record the kind of match and open it.
//
// Object paths (stable):
//   TableSetup                                  the screen (covers the lobby)
//   TableSetup/Panel/Colors/<Red|Blue|Green|Yellow>Button   colour buttons; .../Indicator marks the choice
//   TableSetup/Panel/Sizes/<Two|Four>Button     table sizes; .../Indicator marks the choice
//   TableSetup/Panel/SaveButton                 save: "Main" for a match on the device
//   TableSetup/Panel/CloseButton                back to the lobby screen (closes the panel)
#pragma once

namespace ludo {

class GameObject;
class SceneManager;

// Opens the screen in the current scene and returns its root. The screen's activation clears
// UserData.isLocal; the lobby's choice, made just before the call, is applied again after it, as
// though it had been made on the open screen.
GameObject* OpenTableSetup();
// Makes the lobby's match buttons open the screen (Lobby::OpenTableSetup). No scene is registered.
void RegisterTableSetupScene(SceneManager& scenes);

}  // namespace ludo
