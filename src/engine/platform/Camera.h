// The orthographic camera: which part of the world the screen shows, conversion between screen
// pixels and world units, and the colour grading settings the renderer applies to its picture.
//
// The view is centred on the camera's world position and turns with its world rotation; it
// shows 2 x OrthographicSize() world units from the bottom of the screen to the top (10 by
// default) and as much as the screen's aspect gives across. The main camera sits at z = -10
// looking along +z, so a screen point at depth 10 lies on the plane z = 0.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
  public:
    static constexpr int kDefaultPixelWidth = 1080;
    static constexpr int kDefaultPixelHeight = 1920;
    static constexpr float kDefaultOrthographicSize = 5.0f;
    static constexpr float kGradingLimit = 100.0f;

    /// The first enabled camera (in the order cameras were enabled) whose object has the tag
    /// "MainCamera", or nullptr. The pointer is valid while that camera stays enabled.
    [[nodiscard]] static Camera* Main();

    Camera() = default;
    ~Camera() override;

    /// Screen size in pixels (default 1080 x 1920).
    [[nodiscard]] int PixelWidth() const { return _pixelWidth; }
    [[nodiscard]] int PixelHeight() const { return _pixelHeight; }
    /// Both sizes must be positive; otherwise the call is refused (logged).
    void SetPixelSize(int width, int height);
    /// Width over height.
    [[nodiscard]] float Aspect() const;

    /// Half the visible height in world units (default 5). Must be positive (else logged).
    [[nodiscard]] float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    /// World units covered by one screen pixel.
    [[nodiscard]] float WorldUnitsPerPixel() const;

    /// The camera's world position (from its transform).
    [[nodiscard]] Vec3 Position() const;
    /// Screen pixels (origin bottom-left; z = depth in world units in front of the camera) to a
    /// world point.
    [[nodiscard]] Vec3 ScreenToWorld(Vec3 screen) const;
    /// A world point to screen pixels (origin bottom-left) and its depth in front of the camera.
    [[nodiscard]] Vec3 WorldToScreen(Vec3 world) const;

    /// Colour grading, as in common post-processing: 0 leaves the picture unchanged; values are
    /// kept within -100..100 (outside values are clamped, logged).
    [[nodiscard]] float Contrast() const { return _contrast; }
    void SetContrast(float contrast);
    [[nodiscard]] float Saturation() const { return _saturation; }
    void SetSaturation(float saturation);
    /// A colour multiplied into the picture; white leaves it unchanged.
    [[nodiscard]] Color ColorFilter() const { return _colorFilter; }
    void SetColorFilter(Color colorFilter) { _colorFilter = colorFilter; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    [[nodiscard]] float ClampGrading(float value, const char* what) const;

    int _pixelWidth = kDefaultPixelWidth;
    int _pixelHeight = kDefaultPixelHeight;
    float _orthographicSize = kDefaultOrthographicSize;
    float _contrast = 0;
    float _saturation = 0;
    Color _colorFilter = Color::White();
};

}  // namespace engine
