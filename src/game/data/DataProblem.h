// One fault found in a static table: which table, which row (its line in the file) and which
// column, and what is wrong.
#pragma once

#include <string>
#include <vector>

struct DataProblem {
    std::string table;  // the table's name under "CSV/", e.g. "StageData" or "Stage/Phase1/Stage03"
    int line = 0;       // the row's line in the file (header = 1); 0 when not about one row
    std::string column;  // empty when not about one column
    std::string message;

    /// "StageData line 5, column \"appearEnemy\": ..." (line and column left out when unknown).
    [[nodiscard]] std::string ToString() const;
};

using DataProblems = std::vector<DataProblem>;
