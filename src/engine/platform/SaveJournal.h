// One commit of several files of the data folder: after a crash at any moment the folder holds
// all of them as they were before, or all of them as written, never a mix.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Design: a commit of two or more files first writes "Journal.bin" beside them, holding every
// file's name and new bytes under a checksum, through SafeFile (so the journal is either
// absent or whole). Then each file is written through SafeFile and the journal is removed.
// A crash before the journal is in place leaves every file as it was; a crash after it leaves
// a whole journal, which Recover (called at start-up, before anything reads the folder) plays
// again: writing the same bytes twice is harmless. A single file needs no journal: SafeFile's
// rename already replaces it whole. A journal that is not whole (it cannot come from a crash)
// is kept aside and logged. The journal names files by their name only, inside its folder.
class SaveJournal {
  public:
    struct File {
        std::filesystem::path path;  // in the folder of the commit
        std::vector<std::uint8_t> bytes;
    };

    /// The journal's file name in the data folder.
    static constexpr const char* kFileName = "Journal.bin";

    /// Writes every file of `files` (all in one folder) as one commit. False (logged) when it
    /// could not; the files are then all as they were, or (when only the journal's removal
    /// failed) all written with the journal still to be played again by Recover.
    static bool Commit(const std::vector<File>& files);
    /// Plays again a journal a crash left in `folder`, then removes it. True when the folder
    /// holds no journal afterwards.
    static bool Recover(const std::filesystem::path& folder);

    /// The journal's bytes for `files` (for tests and the fuzz target).
    [[nodiscard]] static std::vector<std::uint8_t> Encode(const std::vector<File>& files);
    /// The files of journal `bytes` (names only, without folder), or false with `whyNot` set.
    [[nodiscard]] static bool Decode(const std::vector<std::uint8_t>& bytes,
                                     std::vector<File>& files, std::string& whyNot);
};

}  // namespace engine
