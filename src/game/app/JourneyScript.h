// A journey as data: the list of input steps that `merge-brigade --script FILE` plays, read from
// a JSON file {"clock": "2024-05-04 10:00", "steps": [{"do": "tap", "path": "..."}, ...]}.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"

struct JourneyStep {
    enum class Kind {
        Tap,           // press and release on the object at `path`
        Press,         // press on `path`
        Drag,          // move to `path` in `steps` frames
        Release,       // release where the pointer is
        Back,          // the back key
        Wait,          // let `seconds` of frames run
        WaitFor,       // run until `path` is active (or `scene` is the active scene), at most
                       // `seconds`
        SetClock,      // the calendar clock jumps to `clock`
        AdvanceClock,  // the calendar clock moves on by `seconds` (frames do not run)
        ExpectText,    // the text on `path` reads `text`
        ExpectActive,  // `path` is (`active`) or is not active on screen
        ExpectScene,   // the active scene is `scene`
        Popup,         // the popup `popup` opens, as the game would open it
        Autoplay,      // the battle bot plays the battle on screen to its end
    };

    Kind kind = Kind::Wait;
    std::string what;  // the step's "do" word, for messages
    std::string path;
    std::string scene;
    std::string text;
    std::string popup;
    double seconds = 0;
    int steps = 6;
    bool active = true;
    engine::Ticks clock = 0;
};

struct JourneyScript {
    /// The calendar time the journey starts at; the real time when the file gives none.
    std::optional<engine::Ticks> clock;
    std::vector<JourneyStep> steps;

    /// Reads a journey file; nullopt with `error` naming the file and the step on a bad file.
    static std::optional<JourneyScript> Load(const std::string& file, std::string& error);
    /// Reads a journey from its text; `name` names it in errors.
    static std::optional<JourneyScript> Parse(std::string_view text, const std::string& name,
                                              std::string& error);
    /// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" as calendar ticks; nullopt when malformed.
    static std::optional<engine::Ticks> ParseTime(std::string_view text);
};
