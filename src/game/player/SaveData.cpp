// Start-up, loading with damage recovery, and saving of the three player records.
#include "game/player/SaveData.h"

#include <system_error>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/SaveJournal.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Quoted.h"
#include "game/player/InvenDataText.h"
#include "game/player/SaveFileContainer.h"
#include "game/player/SaveNotices.h"

// Save requests become marks on the changed records, and the outermost Action turns the marks into
// one commit; a lone save outside an action goes straight to its file. Awake first completes an
// interrupted commit, then takes the records through LoadOrStart, which reads with ReadDataFile
// and installs with an Apply function. From then on the frame hooks open and close an Action
// around the frame's work. The marks, the nesting depth and the failure flags are static, so they
// are shared by all SaveData objects and outlive one object.
MB_REGISTER_COMPONENT(SaveData);

namespace {

using engine::Quoted;

// The link itself is examined, not its target, so a link whose target is gone still counts as
// present. The error_code form keeps a failed query from throwing.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Times outside the calendar's range cannot come from the game; pulling them in keeps every
// later comparison and sum on them well defined.
void ClampTicks(engine::Ticks& ticks, const char* field, const std::filesystem::path& source) {
    if (ticks >= engine::Clock::MinTicks && ticks <= engine::Clock::MaxTicks) {
        return;
    }
    engine::Log::Warning("SaveData: " + Quoted(source) + " field \"" + field + "\" holds " +
                         std::to_string(ticks) + ", outside the calendar; it is clamped");
    ticks = ticks < engine::Clock::MinTicks ? engine::Clock::MinTicks : engine::Clock::MaxTicks;
}

}  // namespace

// The folder path and _instance are set before any record is loaded, because saving needs both.
// The local Action holds back the saves made below, and they go out when it is destroyed at the
// end of the function, unless an outer Action is still open.
void SaveData::Awake() {
    GetObject().KeepAcrossSceneChanges();
    filePath = engine::DataFolder::Path().string();
    _instance = this;
    if (filePath.empty()) {
        engine::Log::Error(
            "SaveData: there is no data folder; the player's records start from first-run values "
            "and are not saved");
    } else {
        // A commit a crash interrupted is completed before any record is read.
        (void)engine::SaveJournal::Recover(filePath);
    }
    if (engine::Engine::HasCurrent()) {
        engine::Engine& engine = engine::Engine::Current();
        _frameStartHook =
            engine.Hooks(engine::FramePhase::Physics).Connect([this] { BeginFrameAction(); });
        _frameEndHook =
            engine.Hooks(engine::FramePhase::Draw).Connect([this] { EndFrameAction(); });
    }
    // The flag is class-level, so a value left by an earlier SaveData has to be cleared before the
    // versions are compared again.
    _newerVersion = false;
    // The first run's three files (and any repair of them) are one commit too.
    const Action start;

    // The record has to exist before LoadOrStart runs: when no file can be loaded, LoadOrStart
    // calls the save function, which refuses a null record.
    baseData = std::make_unique<BaseData>();
    if (!filePath.empty()) {
        LoadOrStart(_baseDataPath, &ApplyBaseData, &Save_BaseData);
    }
    // With the current version 1, a loaded 2 sets the flag and keeps its number, a loaded 0 is
    // raised to 1 and marked for saving, and a loaded 1 needs nothing. One newer record is enough
    // to stop the writing of all three.
    if (baseData->version > version) {
        _newerVersion = true;  // its fields may mean more than this version knows
    } else if (baseData->version != version) {
        baseData->version = version;
        (void)Save_BaseData();
    }

    invenData = std::make_unique<InvenData>();
    if (!filePath.empty()) {
        LoadOrStart(_invenDataPath, &ApplyInvenData, &Save_InvenData);
    }
    if (invenData->version > version) {
        _newerVersion = true;  // its fields may mean more than this version knows
    } else if (invenData->version != version) {
        invenData->version = version;
        (void)Save_InvenData();
    }

    shopData = std::make_unique<ShopData>();
    if (!filePath.empty()) {
        LoadOrStart(_shopDataPath, &ApplyShopData, &Save_ShopData);
    }
    if (shopData->version > version) {
        _newerVersion = true;  // its fields may mean more than this version knows
    } else if (shopData->version != version) {
        shopData->version = version;
        (void)Save_ShopData();
    }
    NoticeNewerVersion();
}

// The order matters: the hooks hold this object's address and go first, then the frame's action
// ends while _instance and the records are still there to be committed.
void SaveData::OnDestroy() {
    _frameStartHook.Disconnect();
    _frameEndHook.Disconnect();
    _frameAction.reset();  // commits what this frame changed so far
    // Another SaveData has started since and owns the shared records now, so they must not be
    // released here.
    if (_instance != this) {
        return;
    }
    // Marks can remain after the action ended, for example when its commit failed or was skipped
    // while waiting for the next retry. This is the last attempt before the records are released.
    if (_pendingBase || _pendingInven || _pendingShop) {
        (void)CommitPending();
    }
    _instance = nullptr;
    baseData.reset();
    invenData.reset();
    shopData.reset();
}

std::filesystem::path SaveData::FullPath(const std::string& name) const {
    // The file names begin with "/" and are appended to the folder as they are.
    return std::filesystem::path(filePath + name);
}

// Tries the file, then its previous copy, and returns at the first one that `apply` accepts. Since
// `apply` leaves the record alone when it refuses a text, falling through to the end means the
// first-run values are still in place and can be saved.
void SaveData::LoadOrStart(const std::string& name, ApplyText apply, bool (*save)()) {
    const std::filesystem::path file = FullPath(name);
    const std::filesystem::path backup = engine::SafeFile::BackupOf(file);
    bool damaged = false;
    if (Exists(file)) {
        std::string why;
        if (const std::optional<std::string> text = ReadDataFile(file, &why)) {
            if (apply(*text, file)) {
                return;
            }
            why = "its text is not a record";
        }
        engine::Log::Error("SaveData: " + Quoted(file) + " is damaged (" + why +
                           "); it is kept aside");
        damaged = true;
        (void)engine::SafeFile::KeepAside(file);
    }
    // Reached both when the main file is missing and when it was just found damaged; `damaged`
    // tells the two apart in the messages below.
    if (Exists(backup)) {
        std::string why;
        if (const std::optional<std::string> text = ReadDataFile(backup, &why)) {
            if (apply(*text, backup)) {
                engine::Log::Warning("SaveData: " + Quoted(file) +
                                     (damaged ? " was damaged" : " is missing") +
                                     "; loaded the previous copy " + Quoted(backup));
                // The player is told about damage only. A missing file replaced by its previous
                // copy is just logged.
                if (damaged) {
                    SaveNotices::Add(SaveNotices::kRestored, file.filename().string());
                }
                (void)save();  // puts a good file back in place
                return;
            }
            why = "its text is not a record";
        }
        engine::Log::Error("SaveData: the previous copy " + Quoted(backup) + " is damaged (" + why +
                           "); it is kept aside");
        damaged = true;
        (void)engine::SafeFile::KeepAside(backup);
    }
    // When neither file existed this is an ordinary first run, so it passes without a notice and
    // simply saves the new record.
    if (damaged) {
        SaveNotices::Add(SaveNotices::kReset, file.filename().string());
        engine::Log::Error("SaveData: no good copy of " + Quoted(file) +
                           " is left; the record starts from first-run values");
    }
    (void)save();
}

// The text is parsed into a separate object, so a refused text leaves the current record whole.
// The times are clamped before LoadDataSet runs, so what it passes on is already in range.
bool SaveData::ApplyBaseData(std::string_view text, const std::filesystem::path& source) {
    auto loaded = std::make_unique<BaseData>();
    if (!engine::FromJson(text, static_cast<BaseDataFields&>(*loaded), source.string())) {
        return false;
    }
    ClampTicks(loaded->fuelLastChargeTime, "fuelLastChargeTime", source);
    ClampTicks(loaded->fuelAdsNextResetTime, "fuelAdsNextResetTime", source);
    ClampTicks(loaded->fuelAdsRemainTime, "fuelAdsRemainTime", source);
    ClampTicks(loaded->dailyGiftNextTime, "dailyGiftNextTime", source);
    baseData = std::move(loaded);
    baseData->LoadDataSet();
    return true;
}

// The existing InvenData is refilled in place rather than replaced, so pointers to the object stay
// valid. Nothing is touched until the whole text has been parsed.
bool SaveData::ApplyInvenData(std::string_view text, const std::filesystem::path& source) {
    std::optional<InvenDataText::Contents> contents = InvenDataText::Parse(text, source.string());
    if (!contents) {
        return false;
    }
    if (!invenData) {
        invenData = std::make_unique<InvenData>();
    }
    invenData->version = contents->version;
    invenData->tanklist = std::move(contents->tanklist);
    invenData->decklist = std::move(contents->decklist);
    return true;
}

// A successful load replaces the ShopData object, so pointers to the earlier one must not be kept
// across this call.
bool SaveData::ApplyShopData(std::string_view text, const std::filesystem::path& source) {
    ShopData loaded;
    if (!engine::FromJson(text, loaded, source.string())) {
        return false;
    }
    ClampTicks(loaded.shopResetTime, "shopResetTime", source);
    ClampTicks(loaded.shopAdsResetTime, "shopAdsResetTime", source);
    ClampTicks(loaded.shopGemAdsResetTime, "shopGemAdsResetTime", source);
    ClampTicks(loaded.shopGemAdsRemainTime, "shopGemAdsRemainTime", source);
    shopData = std::make_unique<ShopData>(loaded);
    return true;
}

// Reads the main file alone: unlike LoadOrStart it does not turn to the previous copy, set a
// damaged file aside or save anything. The test on `text` asks whether a container was read, not
// whether its text is empty.
bool SaveData::Load_BaseData() {
    const std::filesystem::path file = FullPath(_baseDataPath);
    const std::optional<std::string> text = ReadDataFile(file);
    return text && ApplyBaseData(*text, file);
}

bool SaveData::Load_InvenData() {
    const std::filesystem::path file = FullPath(_invenDataPath);
    const std::optional<std::string> text = ReadDataFile(file);
    return text && ApplyInvenData(*text, file);
}

bool SaveData::Load_ShopData() {
    const std::filesystem::path file = FullPath(_shopDataPath);
    const std::optional<std::string> text = ReadDataFile(file);
    return text && ApplyShopData(*text, file);
}

// Calling emplace on an action that is already open would destroy it first and commit halfway
// through, so a repeated start keeps the open one.
void SaveData::BeginFrameAction() {
    if (!_frameAction) {
        _frameAction.emplace();
    }
}

void SaveData::EndFrameAction() {
    _frameAction.reset();
}

SaveData::Action::Action() {
    // The depth is tested before it is raised, so the body runs for the outermost action alone.
    // That action remembers the preference setting it found, and a store that was not saving by
    // itself is left that way afterwards.
    if (_actionDepth++ == 0) {
        // Preference changes inside the action wait for its commit instead of the frame's end.
        engine::PrefsStore& prefs = engine::PrefsStore::Instance();
        _prefsAutoSave = prefs.AutoSave();
        prefs.SetAutoSave(false);
    }
}

SaveData::Action::~Action() {
    // With two nested actions the inner end lowers the depth from 2 to 1 and returns; the outer
    // end reaches 0 and goes on to commit.
    if (--_actionDepth != 0) {
        return;
    }
    // While saves fail (a full disk) the waiting records are tried again at most every few
    // seconds, or at once when something new is saved.
    constexpr int kRetryFrames = 300;
    // The counter moves only while writing fails and nothing new was saved. After a failed attempt
    // resets it to 0, the next 299 outermost ends pass without touching the disk and the 300th
    // tries again.
    if (!_writeFailing || _savedSinceFailure || ++_framesSinceFailure >= kRetryFrames) {
        _savedSinceFailure = false;
        _framesSinceFailure = 0;
        (void)CommitPending();
    }
    // Handed back after the commit, so that the store does not save on its own while its changes
    // are being written with the records.
    engine::PrefsStore::Instance().SetAutoSave(_prefsAutoSave);
}

// Returns true when nothing was waiting or everything was written. On a failed commit the marks
// stay set, and the commit takes all the waiting files or none.
bool SaveData::CommitPending() {
    // Here the marks are dropped instead of kept, since no later attempt in this state could write
    // them. The newer-version case relies on this to leave the files untouched.
    if (_instance == nullptr || _instance->filePath.empty() || _newerVersion) {
        _pendingBase = _pendingInven = _pendingShop = false;
        return false;
    }
    std::vector<engine::SaveJournal::File> files;
    // The texts are made only for records that wait: this runs at the end of every frame.
    const auto add = [&files](bool pending, const std::string& name, const auto& text) {
        if (pending) {
            files.push_back({_instance->FullPath(name), SaveFileContainer::Encode(text())});
        }
    };
    // The record is tested along with its mark because the lambda dereferences it.
    add(_pendingBase && baseData, _instance->_baseDataPath,
        [] { return engine::ToJson(static_cast<const BaseDataFields&>(*baseData)); });
    add(_pendingInven && invenData, _instance->_invenDataPath,
        [] { return InvenDataText::Write(*invenData); });
    add(_pendingShop && shopData, _instance->_shopDataPath,
        [] { return engine::ToJson(*shopData); });
    engine::PrefsStore& prefs = engine::PrefsStore::Instance();
    // Preferences join the commit when they have changes, are backed by a file and that file lies
    // directly in the save folder. Otherwise they are left out and stay marked as unsaved.
    const bool withPrefs = prefs.HasUnsavedChanges() && !prefs.InMemory() &&
                           prefs.File().parent_path() == std::filesystem::path(_instance->filePath);
    if (withPrefs) {
        const std::string text = prefs.FileText();
        files.push_back({prefs.File(), std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    // The usual case at the end of a frame: nothing changed, so the disk is not touched and the
    // failure state stays as it was.
    if (files.empty()) {
        return true;
    }
    if (!engine::SaveJournal::Commit(files)) {
        WriteFailed();
        return false;  // still pending: the next save or action writes them again
    }
    _writeFailing = false;
    _pendingBase = _pendingInven = _pendingShop = false;
    // Marked after the commit succeeded; marking earlier would lose the changes if the write
    // failed.
    if (withPrefs) {
        prefs.MarkSaved();
    }
    return true;
}

// The flag is cleared by the next successful write, here or in SaveRecord, and a failure after
// that queues a notice again.
void SaveData::WriteFailed() {
    if (!_writeFailing) {
        _writeFailing = true;
        SaveNotices::Add(SaveNotices::kWriteFailed);
    }
}

void SaveData::NoticeNewerVersion() {
    if (_newerVersion) {
        engine::Log::Error(
            "SaveData: the saves come from a newer version of the game; they are left untouched "
            "and nothing is saved in this run");
        SaveNotices::Add(SaveNotices::kNewerVersion);
    }
}

// Callers are static and have no object, so the path is passed as a pointer to member and looked
// up in the running instance once that is known to exist.
bool SaveData::SaveRecord(std::string_view text, const std::string SaveData::*name,
                          const char* record) {
    if (_instance == nullptr) {
        engine::Log::Error(std::string("SaveData: ") + record +
                           " is not saved: no SaveData is running");
        return false;
    }
    if (_instance->filePath.empty()) {
        engine::Log::Error(std::string("SaveData: ") + record +
                           " is not saved: there is no data folder");
        return false;
    }
    if (_newerVersion) {
        return false;  // said once at start-up
    }
    if (!SaveDataFile(text, _instance->FullPath(_instance->*name))) {
        WriteFailed();
        return false;
    }
    _writeFailing = false;
    return true;
}

// Inside an action, true means that the save is queued, not that it has reached the disk. The mark
// is set before the depth is tested so that the commit at the action's end finds it.
bool SaveData::Save_BaseData() {
    if (!baseData) {
        engine::Log::Error("SaveData: there is no BaseData to save");
        return false;
    }
    _pendingBase = true;
    _savedSinceFailure = true;
    if (_actionDepth > 0) {
        return true;
    }
    // If InvenData is still waiting after a failed write, saving BaseData sends both in one
    // commit, so the files do not drift apart.
    if (_pendingInven || _pendingShop) {
        return CommitPending();  // an earlier failed commit goes out whole with this one
    }
    const bool saved = SaveRecord(engine::ToJson(static_cast<const BaseDataFields&>(*baseData)),
                                  &SaveData::_baseDataPath, "BaseData");
    _pendingBase = !saved;  // a failed write goes out with the next save
    return saved;
}

// Follows the same steps as Save_BaseData, but the text comes from InvenDataText, the counterpart
// of the parser in ApplyInvenData.
bool SaveData::Save_InvenData() {
    if (!invenData) {
        engine::Log::Error("SaveData: there is no InvenData to save");
        return false;
    }
    _pendingInven = true;
    _savedSinceFailure = true;
    if (_actionDepth > 0) {
        return true;
    }
    if (_pendingBase || _pendingShop) {
        return CommitPending();
    }
    const bool saved =
        SaveRecord(InvenDataText::Write(*invenData), &SaveData::_invenDataPath, "InvenData");
    _pendingInven = !saved;
    return saved;
}

bool SaveData::Save_ShopData() {
    if (!shopData) {
        engine::Log::Error("SaveData: there is no ShopData to save");
        return false;
    }
    _pendingShop = true;
    _savedSinceFailure = true;
    if (_actionDepth > 0) {
        return true;
    }
    // The other two marks are tested, not this record's own, which was set just above.
    if (_pendingBase || _pendingInven) {
        return CommitPending();
    }
    const bool saved = SaveRecord(engine::ToJson(*shopData), &SaveData::_shopDataPath, "ShopData");
    _pendingShop = !saved;
    return saved;
}

bool SaveData::SaveDataFile(std::string_view json, const std::filesystem::path& filePath) {
    const std::filesystem::path folder = filePath.parent_path();
    // A bare file name has an empty parent path and needs no folder.
    if (!folder.empty() && !Exists(folder)) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            engine::Log::Error("SaveData: cannot write " + Quoted(filePath) +
                               ": creating its folder failed: " + error.message());
            return false;
        }
    }
    return engine::SafeFile::Write(filePath, SaveFileContainer::Encode(json));
}

// A container that holds an empty text gives the same result as a failure; callers that must tell
// them apart use ReadDataFile.
std::string SaveData::LoadDataFile(const std::filesystem::path& filePath) {
    return ReadDataFile(filePath).value_or(std::string());
}

// Checks the container and not its contents: a text returned here may still be refused by the
// Apply functions.
std::optional<std::string> SaveData::ReadDataFile(const std::filesystem::path& filePath,
                                                  std::string* whyNot) {
    const std::optional<std::vector<std::uint8_t>> bytes = engine::SafeFile::Read(filePath);
    if (!bytes) {
        if (whyNot != nullptr) {
            *whyNot = Exists(filePath) ? "it cannot be read" : "it is missing";
        }
        return std::nullopt;
    }
    return SaveFileContainer::Decode(*bytes, whyNot);
}
