// The interface a component implements to hear when trigger areas of its object touch others.
#pragma once

namespace engine {

class TriggerArea;

/// A mixin for components: `class MyBullet : public Component, public ContactListener`.
/// The physics step calls it for every enabled component of an object that has an area in the
/// touching pair; `own` is the area of this component's object, `other` the one it touched.
/// Both references are valid for the call only.
class ContactListener {
  public:
    virtual ~ContactListener() = default;

    /// The two areas touch now and did not touch at the previous physics step.
    virtual void OnContactEnter(TriggerArea& own, TriggerArea& other) = 0;
    /// The two areas touched at the previous physics step and no longer do (both still enabled).
    virtual void OnContactExit(TriggerArea& /*own*/, TriggerArea& /*other*/) {}
};

}  // namespace engine
