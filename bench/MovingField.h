// The trigger benchmarks' field: areas spread over a 6 x 10 world-unit screen, mixed circles and
// boxes, each moving on its own circle so that contacts begin and end every few frames, and each
// with a listener that counts what it hears.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxArea.h"
#include "engine/physics/CircleArea.h"
#include "engine/physics/ContactListener.h"

namespace bench {

class ContactCounter : public engine::Component, public engine::ContactListener {
  public:
    void OnContactEnter(engine::TriggerArea&, engine::TriggerArea&) override { ++enters; }
    void OnContactExit(engine::TriggerArea&, engine::TriggerArea&) override { ++exits; }
    long enters = 0;
    long exits = 0;
};

struct MovingField {
    explicit MovingField(int count) {
        engine::Random random(7);
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* object = engine::SceneObject::Create("area" + std::to_string(i));
            centres.push_back({random.Range(-3.0f, 3.0f), random.Range(-5.0f, 5.0f)});
            phases.push_back(random.Range(0.0f, 6.28f));
            if (i % 2 == 0) {
                areas.push_back(object->AddComponent<engine::CircleArea>(random.Range(0.1f, 0.4f)));
            } else {
                areas.push_back(object->AddComponent<engine::BoxArea>(
                    engine::Vec2(random.Range(0.2f, 0.8f), random.Range(0.2f, 0.8f))));
            }
            counters.push_back(object->AddComponent<ContactCounter>());
        }
    }
    void Move(float time) {
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const float angle = time * 2.0f + phases[i];
            areas[i]->GetTransform().SetLocalPosition(
                {centres[i].x + 0.5f * std::cos(angle), centres[i].y + 0.5f * std::sin(angle), 0});
        }
    }
    /// Every notification heard so far, enters and exits.
    [[nodiscard]] long Contacts() const {
        long sum = 0;
        for (const ContactCounter* c : counters) {
            sum += c->enters + c->exits;
        }
        return sum;
    }

    std::vector<engine::TriggerArea*> areas;
    std::vector<ContactCounter*> counters;
    std::vector<engine::Vec2> centres;
    std::vector<float> phases;
};

}  // namespace bench
