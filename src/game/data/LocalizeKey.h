// Put beside a text widget in scenes and templates: on its first frame update it shows the
// interface text of its key (upper-cased when asked), once; code may change the text later.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/data/E_LocalizeKey.h"

class LocalizeKey : public engine::Component {
  public:
    E_LocalizeKey key = E_LocalizeKey::cancel;  // set in the scene
    bool isUpper = false;                       // set in the scene
    engine::Text* text = nullptr;               // not used: the widget on this object is

    /// The text this component showed (empty until its first frame update).
    [[nodiscard]] const std::string& ShownText() const { return _shownText; }
    /// True once the text has been fetched.
    [[nodiscard]] bool IsSet() const { return isSetText; }

  protected:
    void Update() override;

  private:
    bool isSetText = false;
    std::string _shownText;
};

/// `text` with a to z turned into A to Z; other characters (Korean has no case) stay.
[[nodiscard]] std::string ToUpperText(std::string text);
