// Reading and writing the STAGE_CLEAR text.
#include "game/player/StageClearText.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/text/TextPieces.h"

// Turns the stored stage text into map entries and back. Merge walks the text comma by comma,
// splits each piece at its first colon and inserts what parses, counting the rest for a single
// warning at the end. Write puts a comma after every entry, and Merge relies on its empty-piece
// check to end there.
void StageClearText::Merge(std::string_view text, Map& stageClearInfo, int& clearedStage) {
    int skipped = 0;
    std::string firstBad;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // In "0:3,1:2," the second comma moves start to 8, the text's length, so the next piece is
        // empty and reading ends.
        if (piece.empty()) {
            break;
        }
        // Without a further comma, start goes one past the length, which ends the loop after this
        // piece.
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;

        const std::size_t colon = piece.find(':');
        const std::optional<int> stage = colon == std::string_view::npos
                                             ? std::nullopt
                                             : engine::ParseWholeInt(piece.substr(0, colon));
        std::optional<int> stars;
        if (stage) {
            // Like the game's split at ":", a part after a second ":" is not looked at.
            const std::string_view rest = piece.substr(colon + 1);
            stars = engine::ParseWholeInt(rest.substr(0, rest.find(':')));
        }
        if (!stage || !stars) {
            if (skipped++ == 0) {
                firstBad = engine::Excerpt(piece, 40);
            }
            continue;
        }
        // A repeated stage is not inserted, so it cannot raise clearedStage either.
        if (stageClearInfo.insert(*stage, *stars).second && *stage > clearedStage) {
            clearedStage = *stage;
        }
    }
    if (skipped > 0) {
        engine::Log::Warning("UserInfo: STAGE_CLEAR has " + std::to_string(skipped) +
                             " unreadable entr" + (skipped == 1 ? "y" : "ies") + " (first \"" +
                             firstBad + "\"); they are skipped");
    }
}

std::string StageClearText::Write(const Map& stageClearInfo) {
    std::string text;
    for (const auto& [stage, stars] : stageClearInfo) {
        text += std::to_string(stage);
        text += ':';
        text += std::to_string(stars);
        text += ',';
    }
    return text;
}
