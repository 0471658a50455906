// The owner of the three player records and their files in the data folder: "/BaseData.bin",
// "/InvenData.bin" and "/ShopData.bin", loaded at start-up and written on every change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "game/data/Singleton.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/ShopData.h"

// Design: a player action changes several records at once (a gift credits gems and advances
// the gift day; a battle pays experience, gold, pieces and stars), so saves are grouped into
// actions that commit whole through engine::SaveJournal, together with the preferences they
// changed. Every frame is such an action (from its first hook to its last), and Action marks
// one outside frames; records saved outside any action are written at once.
// Start-up (Awake) creates each record with its first-run values and then looks for its
// file. A good file replaces those values. A file that exists but does not give a record (bad
// checksum, not the record's text) is never overwritten: it is renamed aside
// ("<file>.damaged-<time>"), the previous copy "<file>.bak" that every write keeps is tried
// next, and only when neither gives a record does the record keep its first-run values; every
// step is logged with the file's name. A missing file with a good previous copy (a crash between
// the two renames of a write) is read from that copy. Files are written crash-safely through
// engine::SafeFile; a failed write is logged and leaves the file and the record as they were.
// The records are class-level and live from start-up until this component is destroyed.
// Saving never creates a SaveData: a record change while none runs is refused with a log line.
class SaveData : public Singleton<SaveData> {
  public:
    /// True when the saves come from a newer version: they are left as they are and nothing
    /// this run changes is written.
    [[nodiscard]] static bool SavesAreNewer() { return _newerVersion; }

    /// The save format version written into every record.
    static inline int version = 1;
    static inline std::unique_ptr<BaseData> baseData;
    static inline std::unique_ptr<InvenData> invenData;
    static inline std::unique_ptr<ShopData> shopData;

    /// One player action that changes several records (a gift, a purchase, a battle result,
    /// a level-up): while the outermost Action lives, record saves are held back, and when it
    /// ends every record it changed and the preferences it changed are written as one commit
    /// (engine::SaveJournal), so a crash leaves all of them as before or all as after.
    /// Actions nest; only the outermost one commits.
    class Action {
      public:
        Action();
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

      private:
        bool _prefsAutoSave = true;
    };

    /// Write the class-level record to its file (inside an Action: when the action ends).
    /// False (logged) when there is no running SaveData or record, or the write failed; the
    /// record stays as it is either way.
    static bool Save_BaseData();
    static bool Save_InvenData();
    static bool Save_ShopData();

    /// Read the record's file into the class-level record: a new BaseData (whose mirrors are
    /// then told the loaded values), a new ShopData, or the existing InvenData refilled. False,
    /// with the record unchanged, when the file is missing or does not give a record.
    bool Load_BaseData();
    bool Load_InvenData();
    bool Load_ShopData();

    /// Writes `json` in the container format to `filePath`, creating its folder when missing.
    /// False (logged) when it could not; the file is then as it was.
    static bool SaveDataFile(std::string_view json, const std::filesystem::path& filePath);
    /// The text in the container at `filePath`; the empty text when it is missing, unreadable or
    /// damaged.
    [[nodiscard]] static std::string LoadDataFile(const std::filesystem::path& filePath);
    /// As LoadDataFile, but nullopt for a file that does not hold a container, with the reason.
    [[nodiscard]] static std::optional<std::string> ReadDataFile(
        const std::filesystem::path& filePath, std::string* whyNot = nullptr);

    /// The folder of the three files (the data folder when this SaveData started).
    [[nodiscard]] const std::string& FolderPath() const { return filePath; }

  protected:
    /// The start-up: survives scene changes, then loads or creates the three records. It does
    /// not destroy other SaveData objects; the last one started is the one that saves.
    void Awake() override;
    void OnDestroy() override;

  private:
    /// Parses a record's text into the class-level record; false (record unchanged) when the
    /// text is not that record.
    using ApplyText = bool (*)(std::string_view text, const std::filesystem::path& source);

    /// Loads the record from its file, else from its previous copy, else keeps its first-run
    /// values and writes them (see the design note above).
    void LoadOrStart(const std::string& name, ApplyText apply, bool (*save)());
    [[nodiscard]] std::filesystem::path FullPath(const std::string& name) const;
    static bool SaveRecord(std::string_view text, const std::string SaveData::*name,
                           const char* record);
    /// Writes every record marked in `_pending` and the changed preferences as one commit.
    static bool CommitPending();

    /// Every frame is an Action of its own: whatever a tap, an advert's reward or a battle's
    /// end changes in one frame is committed once, at the end of that frame.
    void BeginFrameAction();
    void EndFrameAction();

    engine::ScopedConnection _frameStartHook;
    engine::ScopedConnection _frameEndHook;
    std::optional<Action> _frameAction;

    /// Notes a failed write and queues the player's notice once per run of failures.
    static void WriteFailed();
    /// At the end of start-up: the notice for saves from a newer version.
    static void NoticeNewerVersion();

    static inline bool _newerVersion = false;  // the saves are newer: nothing is written
    static inline bool _writeFailing = false;
    static inline bool _savedSinceFailure = false;
    static inline int _framesSinceFailure = 0;
    static inline int _actionDepth = 0;
    static inline bool _pendingBase = false;
    static inline bool _pendingInven = false;
    static inline bool _pendingShop = false;

    static bool ApplyBaseData(std::string_view text, const std::filesystem::path& source);
    static bool ApplyInvenData(std::string_view text, const std::filesystem::path& source);
    static bool ApplyShopData(std::string_view text, const std::filesystem::path& source);

    std::string filePath;
    std::string _baseDataPath = "/BaseData.bin";
    std::string _invenDataPath = "/InvenData.bin";
    std::string _shopDataPath = "/ShopData.bin";
    [[maybe_unused]] int stage = 1;
};
