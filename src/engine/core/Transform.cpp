// World-space composition and tree edits of transforms.
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Computes world-space values from local ones by walking up the parent chain, and edits the object
// tree. World values are composed on each read, and the world setters convert back into parent
// space before storing. Siblings are owning pointers in the parent's child list, or in the scene's
// root list when there is no parent, so tree edits move a unique_ptr within or between these
// lists. IndexIn finds an object there and returns the list's size when it is absent.
std::size_t IndexIn(const std::vector<std::unique_ptr<SceneObject>>& list,
                    const SceneObject& object) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &object) {
            return i;
        }
    }
    return list.size();
}

}  // namespace

Transform::~Transform() = default;

namespace {

std::atomic<std::uint64_t>& StampCounter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

}  // namespace

std::uint64_t Transform::NextStamp() {
    // Only the main thread edits the tree, so only it takes stamps: a plain load and store
    // (no locked read-modify-write, which costs more than the rest of a transform's set).
    std::atomic<std::uint64_t>& counter = StampCounter();
    const std::uint64_t next = counter.load(std::memory_order_relaxed) + 1;
    counter.store(next, std::memory_order_relaxed);
    return next;
}

std::uint64_t Transform::LatestStamp() {
    return StampCounter().load(std::memory_order_relaxed);
}

std::uint64_t Transform::ChangedAt() const {
    std::uint64_t latest = 0;
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        // An ancestor's edit moves this transform without changing its own stamp, so the newest on
        // the chain counts: 4 here, 9 on the parent and 2 on the root give 9.
        latest = std::max(latest, t->_stamp);
    }
    return latest;
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    _localEuler = degrees;
    _localRotation = Quat::FromEuler(degrees);
    Touch();
}

void Transform::SetLocalRotation(Quat rotation) {
    _localRotation = rotation;
    _localEuler = rotation.ToEuler();
    Touch();
}

Vec3 Transform::Position() const {
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(world) : world;
    Touch();
}

Quat Transform::Rotation() const {
    return _parent != nullptr ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat world) {
    // From world = parent * local follows local = inverse(parent) * world; the order matters
    // because quaternion products do not commute.
    SetLocalRotation(_parent != nullptr ? _parent->Rotation().Inverse() * world : world);
}

Vec3 Transform::LossyScale() const {
    // Multiplies the scales along the chain and ignores rotations, so it is only approximate when
    // a rotated child sits under a non-uniformly scaled parent.
    return _parent != nullptr ? Vec3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with position (10,0,0), scale 2 and no rotation, (1,0,0)
    // becomes (12,0,0). InverseTransformPoint undoes the same steps in reverse, starting from the
    // root.
    const Vec3 inParent = _localPosition + _localRotation.Rotate(Vec3::Scale(_localScale, local));
    return _parent != nullptr ? _parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = _parent != nullptr ? _parent->InverseTransformPoint(world) : world;
    return Vec3::InverseScale(_localRotation.Inverse().Rotate(inParent - _localPosition),
                              _localScale);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= _children.size()) {
        Log::Warning("child " + std::to_string(index) + " of '" + _object.Path() +
                     "' does not exist (it has " + std::to_string(_children.size()) + ")");
        return nullptr;
    }
    return &_children[index]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b" find the same as "a/b", and an empty path
        // returns this transform.
        if (name.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->Name() == name) {
                next = &child->GetTransform();
                // The first match in sibling order is final: with two children of the same name, a
                // path that exists only under the second is not found.
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
    const auto& list = _parent != nullptr ? _parent->_children : _object.GetScene()._roots;
    return static_cast<int>(IndexIn(list, _object));
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent != nullptr ? _parent->_children : _object.GetScene()._roots;
    const std::size_t from = IndexIn(list, _object);
    if (from == list.size()) {
        return;
    }
    const std::size_t to = std::clamp<std::size_t>(index < 0 ? 0 : static_cast<std::size_t>(index),
                                                   0, list.size() - 1);
    if (_parent != nullptr && from != to) {
        _parent->GetObject().NoteLayoutChange();
    }
    auto moved = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // The target is the index in the finished list: moving A to 2 in A B C D first leaves B C D,
    // then gives B C A D.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) {
        return;
    }
    // IsChildOf also returns true for the transform itself, so this one test keeps the parent
    // chain free of loops.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Warning("'" + _object.Path() + "' cannot move under '" + parent->GetObject().Path() +
                     "': that is the object itself or one of its children");
        return;
    }
    // Read while the old parent link is in place, since these values are computed through it.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    auto& oldList = _parent != nullptr ? _parent->_children : _object.GetScene()._roots;
    const std::size_t at = IndexIn(oldList, _object);
    // Holds the object alive while it is in neither list.
    std::unique_ptr<SceneObject> self = std::move(oldList[at]);
    oldList.erase(oldList.begin() + static_cast<std::ptrdiff_t>(at));
    const int updating = _object._updatingBelow;
    _object.NoteLayoutChangeOnParent();
    // The count kept for this subtree leaves the old parent here and is added to the new one
    // below.
    if (_parent != nullptr && updating != 0) {
        _parent->GetObject().AddUpdating(-updating);
    }

    _parent = parent;
    Touch();
    _object.NoteLayoutChangeOnParent();
    if (parent != nullptr) {
        parent->_children.push_back(std::move(self));
        if (updating != 0) {
            parent->GetObject().AddUpdating(updating);
        }
        if (&parent->GetObject().GetScene() != &_object.GetScene()) {
            _object.SetSceneRecursive(parent->GetObject().GetScene());
        }
    } else {
        _object.GetScene()._roots.push_back(std::move(self));
    }

    if (keepWorld) {
        // Solved against the new parent: world x 5 under an unrotated, unscaled parent at x 2
        // gives local x 3. Without keepWorld the local values stay and the world pose follows the
        // new parent.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        _localScale =
            parent != nullptr ? Vec3::InverseScale(worldScale, parent->LossyScale()) : worldScale;
        Touch();
    }
    // Comes last, when the parent link, the lists and the scene are already settled.
    _object.RefreshActivation();
}

}  // namespace engine
