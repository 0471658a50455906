// Position, rotation and scale of a scene object, and its place in the scene tree.
//
// A transform owns its children's objects. World values are composed from the parents on
// request (position = parent.TransformPoint(local position)); nothing is cached, so a change
// anywhere up the tree is seen at once.
//
// Every change of local values or of the parent takes a fresh stamp from one process-wide
// counter. A cache of something derived from world values (a trigger area's world shape) stays
// valid while no transform from this one up to the root has a stamp newer than the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : _object(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& GetObject() const { return _object; }

    // Local values, relative to the parent.
    [[nodiscard]] Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) {
        _localPosition = position;
        Touch();
    }
    /// Degrees, applied Z then X then Y.
    [[nodiscard]] Vec3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 degrees);
    [[nodiscard]] Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation);
    [[nodiscard]] Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) {
        _localScale = scale;
        Touch();
    }

    // World values.
    [[nodiscard]] Vec3 Position() const;
    void SetPosition(Vec3 world);
    [[nodiscard]] Quat Rotation() const;
    void SetRotation(Quat world);
    [[nodiscard]] Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::FromEuler(degrees)); }
    /// World scale as the product of the local scales (exact without rotated non-uniform parents).
    [[nodiscard]] Vec3 LossyScale() const;
    /// Local point of this transform -> world point.
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    /// World point -> local point of this transform.
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    /// Local direction -> world direction (rotation only).
    [[nodiscard]] Vec3 TransformDirection(Vec3 local) const { return Rotation().Rotate(local); }

    // Hierarchy.
    [[nodiscard]] Transform* Parent() const { return _parent; }
    [[nodiscard]] Transform& Root();
    [[nodiscard]] std::size_t ChildCount() const { return _children.size(); }
    /// The child at `index`, or nullptr (logged) when out of range.
    [[nodiscard]] Transform* GetChild(std::size_t index) const;
    /// A descendant by a path of child names ("Block/bgimage/CountDown"); inactive children are
    /// found too. The first child of a name wins. nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    /// Index among the siblings (roots: among the scene's roots).
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Moves this object under `parent` (nullptr: a root of the parent's scene or its own).
    /// With `keepWorld` the world position, rotation and scale stay as they were; otherwise the
    /// local values stay. Moving an object under itself or a descendant is refused (logged).
    void SetParent(Transform* parent, bool keepWorld = true);
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    // Change stamps.
    /// A stamp newer than every stamp given so far; caches take one when they fill.
    [[nodiscard]] static std::uint64_t NextStamp();
    /// The newest stamp given so far (unchanged means no transform anywhere has changed).
    [[nodiscard]] static std::uint64_t LatestStamp();
    /// The newest stamp of this transform and its ancestors: the last time this one's world
    /// values may have changed.
    [[nodiscard]] std::uint64_t ChangedAt() const;
    /// The stamp of the last change of this transform's own local values or parent.
    [[nodiscard]] std::uint64_t LocalChangedAt() const { return _stamp; }

  private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;

    void Touch() { _stamp = NextStamp(); }

    SceneObject& _object;
    std::uint64_t _stamp = NextStamp();
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    Vec3 _localPosition;
    Vec3 _localEuler;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
};

}  // namespace engine
