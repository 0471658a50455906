// Screen and world conversion of the orthographic camera, the main-camera lookup and its
// colour grading settings.
#include "engine/platform/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

// Cameras in the order they were enabled. A camera leaves in OnDisable, which always runs
// before it is freed, so no pointer here outlives its camera.
std::vector<Camera*>& EnabledCameras() {
    // A static inside the function is built on first use, so the list exists whenever the first
    // camera is enabled.
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* camera : EnabledCameras()) {
        if (camera->GetObject().CompareTag("MainCamera") && !camera->IsDestroyed()) {
            return camera;
        }
    }
    return nullptr;
}

// Normally OnDisable has already removed the camera; erasing a pointer that is not in the list
// does nothing.
Camera::~Camera() {
    std::erase(EnabledCameras(), this);
}

// Enabling appends, so order can change which camera is main: with A and B both tagged, disabling
// and re-enabling A puts it behind B, and Main() then returns B.
void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

void Camera::SetPixelSize(int width, int height) {
    // Aspect and WorldUnitsPerPixel divide by the height, so a zero must never be stored. A
    // refused call keeps both former sizes.
    if (width <= 0 || height <= 0) {
        Log::Warning("camera on '" + GetObject().Path() + "': screen size " +
                     std::to_string(width) + " x " + std::to_string(height) +
                     " refused (both must be positive)");
        return;
    }
    _pixelWidth = width;
    _pixelHeight = height;
}

float Camera::Aspect() const {
    return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight);
}

void Camera::SetOrthographicSize(float size) {
    // Written as a negated comparison so that NaN is refused too; isfinite then stops infinity.
    // WorldToScreen divides by a value derived from this size, so zero would break it.
    if (!(size > 0) || !std::isfinite(size)) {
        Log::Warning("camera on '" + GetObject().Path() + "': orthographic size " +
                     std::to_string(size) + " refused (must be positive)");
        return;
    }
    _orthographicSize = size;
}

float Camera::WorldUnitsPerPixel() const {
    // The visible height is twice the size: by default 2 * 5 / 1920, about 0.0052 units per pixel.
    // The same factor serves the width, so pixels are square.
    return 2.0f * _orthographicSize / static_cast<float>(_pixelHeight);
}

Vec3 Camera::Position() const {
    return GetTransform().Position();
}

// Measures from the screen's centre, scales to units, then turns and moves with the camera. By
// default the top right corner (1080, 1920, 10) becomes (2.8125, 5, 10) in view space; an
// unrotated camera at (0, 0, -10) puts it at (2.8125, 5, 0).
Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const float unit = WorldUnitsPerPixel();
    const Vec3 view{(screen.x - 0.5f * static_cast<float>(_pixelWidth)) * unit,
                    (screen.y - 0.5f * static_cast<float>(_pixelHeight)) * unit, screen.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation().Rotate(view);
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const float unit = WorldUnitsPerPixel();
    const Transform& t = GetTransform();
    // Undoes ScreenToWorld in reverse order: the position comes off first, then the rotation. With
    // that same camera the world origin lands on (540, 960) at depth 10.
    const Vec3 view = t.Rotation().Inverse().Rotate(world - t.Position());
    return {view.x / unit + 0.5f * static_cast<float>(_pixelWidth),
            view.y / unit + 0.5f * static_cast<float>(_pixelHeight), view.z};
}

float Camera::ClampGrading(float value, const char* what) const {
    // NaN has to be caught first: it fails both range comparisons and std::clamp would pass it
    // through.
    if (std::isnan(value)) {
        Log::Warning("camera on '" + GetObject().Path() + "': " + what +
                     " is not a number; using 0");
        return 0;
    }
    if (value < -kGradingLimit || value > kGradingLimit) {
        Log::Warning("camera on '" + GetObject().Path() + "': " + what + " " +
                     std::to_string(value) + " clamped to -100..100");
    }
    return std::clamp(value, -kGradingLimit, kGradingLimit);
}

void Camera::SetContrast(float contrast) {
    _contrast = ClampGrading(contrast, "contrast");
}

void Camera::SetSaturation(float saturation) {
    _saturation = ClampGrading(saturation, "saturation");
}

// Fields are bound to the setters, not the members, so values set this way meet the same refusals
// and clamping as calls from code.
MB_REGISTER_COMPONENT(Camera, [](ComponentFields<Camera>& f) {
    f.Add("orthographicSize", &Camera::SetOrthographicSize)
        .Add("contrast", &Camera::SetContrast)
        .Add("saturation", &Camera::SetSaturation)
        .Add("colorFilter", &Camera::SetColorFilter);
});

}  // namespace engine
