// Texts: checked font sizes and alignments.
#include "engine/ui/Text.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Text::DescribeFields(ComponentFields<Text>& fields) {
    // The base adds the fields shared by graphics; the ones below belong to Text alone.
    DescribeGraphicFields(fields);
    fields.Add("text", &Text::_text)
        .Add("font", &Text::_font)
        .Add("fontSize", &Text::_fontSize)
        .Add("alignment", &Text::_alignment)
        .Add("shrinkToFit", &Text::_shrinkToFit);
}

void Text::SetFontSize(int size) {
    if (size <= 0) {
        Log::Warning("text on '" + GetObject().Path() + "': font size " + std::to_string(size) +
                     " refused (must be positive)");
        // The earlier size stays in use, so _fontSize is never made zero or negative through this
        // setter.
        return;
    }
    _fontSize = size;
}

void Text::Awake() {
    Graphic::Awake();
    // File values are not checked by the setters.
    if (_fontSize <= 0) {
        Log::Warning("text on '" + GetObject().Path() + "': font size " +
                     std::to_string(_fontSize) + " is not positive; using " +
                     std::to_string(kDefaultFontSize));
        // Unlike the setter, there is no earlier good size to keep here, so the default of 14
        // takes the place of a size such as 0 or -3.
        _fontSize = kDefaultFontSize;
    }
    const int alignment = static_cast<int>(_alignment);
    // The enum is stored as an int, so a loaded number can lie outside its named values: -1 and 9
    // are both replaced, 0 to 8 pass. The test relies on LowerRight staying the highest value and
    // on the values having no gaps.
    if (alignment < 0 || alignment > static_cast<int>(TextAlignment::LowerRight)) {
        Log::Warning("text on '" + GetObject().Path() + "': alignment " +
                     std::to_string(alignment) + " does not exist; using upper left");
        _alignment = TextAlignment::UpperLeft;
    }
}

MB_REGISTER_COMPONENT(Text, &Text::DescribeFields);

}  // namespace engine
