// Writing and tolerant reading of the inventory text.
#include "game/player/InvenDataText.h"

#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/TextPieces.h"

// Reading: a part is "<tag>-<rest>". The game's own rule reads a number up to the next "-", so
// a negative number would not survive; here the whole rest is the number (or the JSON, or the
// deck list), which reads every text the game writes the same way and keeps negative values
// whole. The text is walked by tags rather than by the counts it states, so a count that does
// not match its entries cannot shift the other parts out of place.
namespace {

struct Part {
    std::string_view tag;
    std::string_view rest;
    bool hasDash = false;
};

Part Split(std::string_view part) {
    const std::size_t dash = part.find('-');
    if (dash == std::string_view::npos) {
        return {part, {}, false};
    }
    return {part.substr(0, dash), part.substr(dash + 1), true};
}

// Counts the problems of one text and keeps the first for the log line.
class Problems {
  public:
    void Add(std::string what) {
        if (_count++ == 0) {
            _first = std::move(what);
        }
    }
    void Report(std::string_view source) const {
        if (_count > 0) {
            engine::Log::Warning("InvenData: " + std::string(source) + " has " +
                                 std::to_string(_count) + " unreadable part" +
                                 (_count == 1 ? "" : "s") + " (first: " + _first +
                                 "); they are skipped");
        }
    }

  private:
    int _count = 0;
    std::string _first;
};

std::vector<std::string_view> SplitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('_', start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Reads "key-K_value-V" pairs from `index` on while the parts are tagged "key"; `read` turns a
// value text into an entry (false when it cannot). Returns how many pairs were there.
template <class Read>
int ReadPairs(const std::vector<std::string_view>& parts, std::size_t& index, const char* what,
              Problems& problems, Read read) {
    int pairs = 0;
    while (index < parts.size() && Split(parts[index]).tag == "key") {
        ++pairs;
        const Part key = Split(parts[index++]);
        const std::optional<int> number = engine::ParseWholeInt(key.rest);
        if (index >= parts.size() || Split(parts[index]).tag != "value") {
            problems.Add(std::string(what) + " key \"" + engine::Excerpt(key.rest) +
                         "\" without value");
            continue;
        }
        const Part value = Split(parts[index++]);
        if (!number) {
            problems.Add(std::string(what) + " key \"" + engine::Excerpt(key.rest) + "\"");
            continue;
        }
        read(*number, value.rest);
    }
    return pairs;
}

// Reads "<tag>-N"; nullopt (with a problem noted) when the part is missing or unreadable.
std::optional<int> ReadCount(const std::vector<std::string_view>& parts, std::size_t& index,
                             std::string_view tag, Problems& problems) {
    if (index >= parts.size() || Split(parts[index]).tag != tag) {
        problems.Add("no \"" + std::string(tag) + "-\" part");
        return std::nullopt;
    }
    const std::optional<int> count = engine::ParseWholeInt(Split(parts[index++]).rest);
    if (!count) {
        problems.Add("\"" + std::string(tag) + "-\" without a number");
    }
    return count;
}

void CheckCount(std::optional<int> stated, int found, const char* what, Problems& problems) {
    if (stated && *stated != found) {
        problems.Add("the text states " + std::to_string(*stated) + " " + what + " but holds " +
                     std::to_string(found));
    }
}

}  // namespace

std::string InvenDataText::Write(int version, const InvenData::TankList& tanklist,
                                 const InvenData::DeckList& decklist) {
    std::string text = "version-" + std::to_string(version);
    text += "_inventotal-" + std::to_string(tanklist.size());
    for (const auto& [kind, entry] : tanklist) {
        text += "_key-" + std::to_string(kind);
        text += "_value-";
        text += entry ? engine::ToJson(*entry) : engine::ToJson(InvenTankData{});
    }
    text += "_decktotal-" + std::to_string(decklist.size());
    for (const auto& [deck, tanks] : decklist) {
        text += "_key-" + std::to_string(deck);
        text += "_value-";
        for (std::size_t i = 0; i < tanks.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += std::to_string(tanks[i]);
        }
    }
    return text;
}

std::string InvenDataText::Write(const InvenData& invenData) {
    return Write(invenData.version, invenData.tanklist, invenData.decklist);
}

std::optional<InvenDataText::Contents> InvenDataText::Parse(std::string_view text,
                                                            std::string_view source) {
    const std::vector<std::string_view> parts = SplitParts(text);
    const Part first = Split(parts[0]);
    const std::optional<int> version =
        first.tag == "version" ? engine::ParseWholeInt(first.rest) : std::nullopt;
    if (!version) {
        engine::Log::Error("InvenData: " + std::string(source) +
                           " does not start with a version part (\"" + engine::Excerpt(parts[0]) +
                           "\"); it is not an inventory");
        return std::nullopt;
    }
    Contents contents;
    contents.version = *version;
    Problems problems;
    std::size_t index = 1;

    const std::optional<int> tanks = ReadCount(parts, index, "inventotal", problems);
    const int tankPairs =
        ReadPairs(parts, index, "tank", problems, [&](int kind, std::string_view json) {
            InvenTankData entry;
            // FromJson logs the field at fault; the summary line counts the entry as well.
            if (!engine::FromJson(json, entry, source)) {
                problems.Add("tank " + std::to_string(kind) + " value \"" + engine::Excerpt(json) +
                             "\"");
                return;
            }
            if (!contents.tanklist.insert(kind, std::make_shared<InvenTankData>(entry)).second) {
                problems.Add("tank " + std::to_string(kind) + " repeated");
            }
        });
    CheckCount(tanks, tankPairs, "tanks", problems);

    const std::optional<int> decks = ReadCount(parts, index, "decktotal", problems);
    const int deckPairs =
        ReadPairs(parts, index, "deck", problems, [&](int deck, std::string_view list) {
            std::vector<int> kinds;
            if (!list.empty()) {
                std::size_t start = 0;
                for (;;) {
                    const std::size_t comma = list.find(',', start);
                    const std::string_view piece =
                        list.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                           : comma - start);
                    if (const std::optional<int> kind = engine::ParseWholeInt(piece)) {
                        kinds.push_back(*kind);
                    } else {
                        problems.Add("deck " + std::to_string(deck) + " kind \"" +
                                     engine::Excerpt(piece) + "\"");
                    }
                    if (comma == std::string_view::npos) {
                        break;
                    }
                    start = comma + 1;
                }
            }
            if (!contents.decklist.insert(deck, std::move(kinds)).second) {
                problems.Add("deck " + std::to_string(deck) + " repeated");
            }
        });
    CheckCount(decks, deckPairs, "decks", problems);

    if (index < parts.size()) {
        problems.Add(std::to_string(parts.size() - index) + " parts after the last deck (\"" +
                     engine::Excerpt(parts[index]) + "\")");
    }
    problems.Report(source);
    return contents;
}
