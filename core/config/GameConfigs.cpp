/*
 * Fills the tuning record from JSON, publishes one copy for the process and layers remote values
 * over it. Control runs in a fixed order: LoadFromFile builds the asset record, PublishWorkingCopy
 * copies it and points Instance at the copy, and ApplyRemoteConfig later overwrites fields and
 * parses the per-map override text. SlotPurchaseTypesForMap then reads the parsed map, and before
 * that parse it falls back to the general list. Instance is a plain pointer that owns nothing; the
 * working copy belongs to a function-local unique_ptr, and the destructor clears Instance when the
 * record it points at goes away.
 */
#include "core/config/GameConfigs.h"

#include "core/config/ConfigFile.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"

#include <nlohmann/json.hpp>

#include <memory>

// The list macro is handed over by name, without arguments, so the table macro can expand it with
// an entry macro of its own. Fields(), which loading and remote values go through below, comes
// from this line, so a field added to one of the lists needs no further code here.
PLATFORM_FIELD_TABLE(GameConfigs, GAME_CONFIGS_FIELDS)

GameConfigs* GameConfigs::Instance = nullptr;

// The fallback record is built on the first call that finds no instance, and later calls reuse it.
// A reference taken before publication goes on naming those defaults after PublishWorkingCopy has
// run, so call this again rather than keep the result across start-up.
const GameConfigs& GameConfigs::Current() {
    if (Instance != nullptr) return *Instance;
    static const GameConfigs defaults;
    return defaults;
}

namespace {

// The working copy made at start-up; it lives as long as the process.
std::unique_ptr<GameConfigs>& WorkingCopy() {
    // Being local to the function, the pointer is constructed on first use and does not depend on
    // the initialisation order of other files' statics. It is returned by reference so that
    // PublishWorkingCopy can fill it. When it is destroyed at exit, the record's destructor also
    // resets Instance.
    static std::unique_ptr<GameConfigs> copy;
    return copy;
}

// The result is a view into the caller's characters, so it is valid only as long as they are. "
// 12\t" gives "12", and text made up of whitespace alone gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // This search cannot fail, because a character outside the set was found just above. For "
    // 12\t" first is 1 and last is 2, so the length is 2 - 1 + 1 = 2.
    const std::size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Writes value only on success, so a failed parse leaves the caller's number as it was. The trim
// lets entries such as "3 # 0 _ 1" carry spaces around each number.
bool ParseInteger(std::string_view text, int& value) {
    int32_t parsed = 0;
    if (!Platform::NumberText::ParseInt32(Trim(text), parsed)) return false;
    value = parsed;
    return true;
}

// Only reports; each caller must return straight after it to make the message true. The views are
// turned into std::string first because they are joined with operator+.
void ReportOverrideFault(std::string_view entry, std::string_view problem) {
    Platform::Log::Error("GameConfigs: LevelBasedOverrideSlotPurchaseTypes entry \"" + std::string(entry) +
                         "\": " + std::string(problem) + "; parsing stops here, the entries before it are kept");
}

} // namespace

// The comparison matters because records are also copied and destroyed as temporaries, such as the
// GameConfigs{} in LoadFromFile. Without it, the end of any such record would unpublish the
// working copy.
GameConfigs::~GameConfigs() {
    if (Instance == this) Instance = nullptr;
}

bool GameConfigs::LoadFromFile(GameConfigs& out, const std::string& path) {
    // The assignment resets the members outside the field lists too: IsRemoteConfigApplied returns
    // to false and LevelBasedSlotPurchaseTypes becomes empty. Doing it before the read means a
    // failed read leaves plain defaults instead of values from an earlier load.
    out = GameConfigs{};
    nlohmann::json data;
    if (!ConfigFile::Read(path, "GameConfigs", data)) return false;
    return Fields().LoadJson(out, data, path);
}

GameConfigs& GameConfigs::PublishWorkingCopy(const GameConfigs& asset) {
    // Once something is published the asset is not even looked at, so remote values already
    // applied survive another call.
    if (Instance != nullptr) return *Instance;
    std::unique_ptr<GameConfigs>& copy = WorkingCopy();
    if (copy == nullptr) {
        // The first publication allocates the copy. If the copy exists but Instance is null, for
        // example after another initialised record was destroyed, the same object is overwritten
        // instead of replaced, so its address stays the same. The address test skips the
        // assignment when the caller passes the working copy itself.
        copy = std::make_unique<GameConfigs>(asset);
    } else if (copy.get() != &asset) {
        *copy = asset;
    }
    copy->Initialize();
    return *copy;
}

// Does not parse the override text, so until ApplyRemoteConfig runs every map gets
// SlotPurchaseTypes. It leaves IsRemoteConfigApplied alone: a record copied from one with the flag
// set will still refuse remote values. The record must outlive its use through Instance, which
// takes no ownership.
void GameConfigs::Initialize() {
    Instance = this;
    LevelBasedSlotPurchaseTypes = {};
}

// A second call returns 0 without touching the source, so 0 can mean either that no field was read
// or that the work was already done.
int GameConfigs::ApplyRemoteConfig(Platform::RemoteSource& source) {
    if (IsRemoteConfigApplied) return 0;
    const int applied = Fields().ApplyRemote(*this, source, AutoRemoteConfig);
    // Must follow ApplyRemote, because LevelBasedOverrideSlotPurchaseTypes is itself a field in
    // the table and may just have been replaced. Parsing first would build the map from the old
    // text.
    ParseLevelBasedSlotPurchaseTypes();
    // Set whatever the count was, so a source that supplied nothing still uses up the one
    // application.
    IsRemoteConfigApplied = true;
    return applied;
}

// Two nested splits, first at "|" into maps and then at "_" into kinds. "3#0_1|7#2" gives map 3
// the kinds 0 and 1, and map 7 the kind 2. The old map is cleared first, so references handed out
// earlier by SlotPurchaseTypesForMap for an overridden map no longer hold after this call.
void GameConfigs::ParseLevelBasedSlotPurchaseTypes() {
    LevelBasedSlotPurchaseTypes.clear();
    const std::string_view text = LevelBasedOverrideSlotPurchaseTypes;
    // Empty text means no overrides. Without this return the loop would run once on an empty entry
    // and report a missing "#".
    if (text.empty()) return;

    std::size_t start = 0;
    // The comparison includes text.size() so that a trailing "|" still yields its empty last
    // entry, which is then reported: in "3#0|" the second pass starts at 4, the size. After a last
    // entry without a trailing "|", start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;

        const std::size_t hash = entry.find('#');
        if (hash == std::string_view::npos) {
            ReportOverrideFault(entry, "has no \"#\"");
            return;
        }
        int mapId = 0;
        if (!ParseInteger(entry.substr(0, hash), mapId)) {
            ReportOverrideFault(entry, "the map id is not an integer");
            return;
        }
        // Like a split at every "#": only the part between the first and a second "#" counts.
        std::string_view kindsText = entry.substr(hash + 1);
        // When there is no second "#", find returns npos and substr keeps the whole text.
        // "3#0_1#9" is cut to "0_1".
        kindsText = kindsText.substr(0, kindsText.find('#'));
        kindsText = Trim(kindsText);

        std::vector<int> kinds;
        std::size_t pieceStart = 0;
        // The same inclusive bound as the outer loop. "0_1" has size 3, so pieces start at 0 and
        // 2, and the next start, 4, ends the loop. Empty text still makes one pass through
        // ParseInteger, so a list that reaches the map holds at least one kind.
        while (pieceStart <= kindsText.size()) {
            std::size_t pieceEnd = kindsText.find('_', pieceStart);
            if (pieceEnd == std::string_view::npos) pieceEnd = kindsText.size();
            int kind = 0;
            // A bad piece drops the whole entry, including the kinds already collected for it,
            // because the list is stored only after its last piece has been read.
            if (!ParseInteger(kindsText.substr(pieceStart, pieceEnd - pieceStart), kind)) {
                ReportOverrideFault(entry, "a purchase kind is not an integer");
                return;
            }
            kinds.push_back(kind);
            pieceStart = pieceEnd + 1;
        }
        // emplace does not overwrite, so the first list given for a map stays in force. Ids are
        // compared as parsed numbers, so "3#0| 3#1" counts as a repeat. The moved list is not used
        // again, whichever way the insertion goes.
        if (!LevelBasedSlotPurchaseTypes.emplace(mapId, std::move(kinds)).second) {
            ReportOverrideFault(entry, "the map id " + std::to_string(mapId) + " is given twice");
            return;
        }
    }
}

// Uses find because operator[] would insert an empty list for an unknown map and cannot be called
// on a const record. The result refers to storage inside this record: it must not outlive the
// record, nor be kept across a reparse or a change to the lists.
const std::vector<int>& GameConfigs::SlotPurchaseTypesForMap(int mapId) const {
    const auto it = LevelBasedSlotPurchaseTypes.find(mapId);
    return it != LevelBasedSlotPurchaseTypes.end() ? it->second : SlotPurchaseTypes;
}
