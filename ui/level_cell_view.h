#pragma once
// One level cell of the level list: "Level N" on one of three backgrounds (passed, in
// progress, locked); a press on a passed or in-progress cell plays that level at once.
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/list_level_data.h"
#include "ui/star_row.h"

class LevelCellView : public engine::Component {
  ZEN_COMPONENT(LevelCellView)
 public:
  /// How a cell looks for the stored frontier.
  enum class Look { Passed, InProgress, Locked };

  int ID = 0;  ///< the level number shown
  /// The visible content, also the pressable part; named "Level N" so that a scripted tap
  /// reaches it as "ListLevel/Level N".
  engine::Handle<engine::GameObject> container;
  engine::Handle<engine::UIText> levelText;
  engine::Handle<engine::UIImage> bgImage;
  std::string spritePass;                              ///< background of a passed level
  std::string spriteNotPass;                           ///< background of a locked level
  std::string SpriteProcessing;                        ///< background of the frontier level
  engine::Handle<engine::GameObject> levelProcessing;  ///< marker of the frontier level
  engine::Handle<engine::UIButton> button;
  /// The best stars of a passed level; hidden on the others and before a counted win.
  engine::Handle<StarRow> starRow;

  /// Shows level `idCell` with the look of the stored progress; hides the content above 96.
  void SetData(const EntryList* data, int idCell);
  /// The look of level `id` with frontier `frontier` (LastLevel) and the win-all flag.
  static Look LookFor(int id, int frontier, bool winAll);

  void OnLevelButtonClick();
};
