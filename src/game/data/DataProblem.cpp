// Text form of a table fault.
#include "game/data/DataProblem.h"

// Builds the message by appending to the table name, leaving out a line of 0 or below.
std::string DataProblem::ToString() const {
    std::string text = table;
    if (line > 0) {
        text += " line " + std::to_string(line);
    }
    if (!column.empty()) {
        // The comma needs a line part before it; without one: Store column "index": message.
        text += (line > 0 ? ", column \"" : " column \"") + column + "\"";
    }
    return text + ": " + message;
}
