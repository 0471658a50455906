// The inventory's own text form in "/InvenData.bin": "_"-separated parts
//   version-1_inventotal-N_key-K_value-{json}..._decktotal-M_key-D_value-0,1,2...
// written and read back; unreadable parts of a damaged text are skipped, not trusted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/player/InvenData.h"

class InvenDataText {
  public:
    struct Contents {
        int version = 0;
        InvenData::TankList tanklist;
        InvenData::DeckList decklist;
    };

    /// The text of a record: tank entries as compact JSON of InvenTankData, decks as kinds
    /// joined by "," (nothing after "value-" for an empty deck), in map order.
    [[nodiscard]] static std::string Write(int version, const InvenData::TankList& tanklist,
                                           const InvenData::DeckList& decklist);
    [[nodiscard]] static std::string Write(const InvenData& invenData);

    /// The contents of `text`, or nullopt (logged) when it does not start with a readable
    /// "version-" part. Otherwise parts that cannot be read (a bad number, JSON that is not an
    /// entry, a repeated key, counts that do not match) are skipped and summed up in one log
    /// line naming `source`; everything readable is kept, in order.
    [[nodiscard]] static std::optional<Contents> Parse(std::string_view text,
                                                       std::string_view source = "InvenData");
};
