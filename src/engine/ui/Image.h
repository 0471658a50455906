// A picture on a canvas: a sprite (or a plain colour without one), tinted by the graphic's
// colour, optionally filled only in part (a horizontal or vertical bar, or a radial sweep).
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
  public:
    /// The fields scene files may set: "sprite", "color", "raycastTarget", "imageType",
    /// "fillMethod", "fillOrigin", "fillAmount", "fillClockwise".
    static void DescribeFields(ComponentFields<Image>& fields);

    /// The sprite drawn, shared with the resources; nullptr draws the colour alone.
    [[nodiscard]] const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    /// Sizes the rectangle to the sprite's pixel size (one canvas unit per sprite pixel);
    /// nothing happens without a sprite.
    void SetNativeSize();

    [[nodiscard]] ImageType GetImageType() const { return _type; }
    void SetImageType(ImageType type) { _type = type; }
    [[nodiscard]] FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    /// Where the fill starts, by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    /// Radial90 the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 the
    /// edge 0 bottom, 1 left, 2 top, 3 right; Radial360 the direction 0 down, 1 right, 2 up,
    /// 3 left.
    [[nodiscard]] int GetFillOrigin() const { return _fillOrigin; }
    /// Values outside the method's origins are refused (logged).
    void SetFillOrigin(int origin);
    /// The filled part, 0..1 (default 1). Values outside are clamped; NaN is refused (logged).
    [[nodiscard]] float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    /// Radial fills sweep clockwise (default) or counter-clockwise.
    [[nodiscard]] bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    /// The visible part as a polygon in unit rectangle coordinates ((0, 0) bottom-left,
    /// (1, 1) top-right), to be drawn as a triangle fan around its first point. A simple image
    /// gives the whole rectangle; an empty fill gives no points.
    [[nodiscard]] std::vector<Vec2> FillPolygon() const;

  protected:
    void Awake() override;

  private:
    std::shared_ptr<const Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
};

}  // namespace engine
