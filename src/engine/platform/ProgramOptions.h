// The command line of the merge-brigade program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ProgramOptions {
    bool headless = false;
    std::optional<int> frames;              // --frames N: run N frames, then exit
    std::optional<std::uint64_t> seed;      // --seed S: seeds the engine's random generator
    std::optional<std::string> dataDir;     // --data-dir DIR: saves and preferences
    std::string scene = "IntroScene";       // --scene NAME: the scene to start in
    std::optional<std::string> screenshot;  // --screenshot F.png: draw offscreen, save, exit
    int windowWidth = 0;                    // --window WxH: the window's or screenshot's pixels
    int windowHeight = 0;                   // (0 x 0: the window fits the screen)
    std::optional<int> stage;               // --stage N: start the battle of stage N (from 1)
    bool autoplay = false;                  // --autoplay: the built-in bot plays the battle
    std::vector<int> deck;                  // --deck K,K,...: the bot's deck 0 (tank kinds)
    std::optional<int> tankLevel;           // --tank-level N: the bot's level of every kind
    std::optional<std::string> popup;       // --popup KIND: open this popup once started
    std::optional<std::string> script;      // --script FILE: play a journey of input steps
    std::vector<std::string>
        assetRoots;       // --assets DIR (repeatable): searched before the built-in roots
    std::string command;  // a sub-command such as "validate-data", or empty
    bool help = false;

    /// Parses argv; on a bad option returns nullopt and sets `error` to a one-line message.
    static std::optional<ProgramOptions> Parse(const std::vector<std::string>& args,
                                               std::string& error);
    static std::string Usage();
};

}  // namespace engine
