/*
 * Loads curve assets by name from JSON files and caches the outcome for the whole process. Find
 * looks in the cache first, then reads the file and hands its text to Parse, which accepts a curve
 * only when every key is valid. Failures are cached as well as curves, and all state sits in one
 * function-local static that SetFolder and ResetForTests clear.
 */
#include "core/config/ConfigCurves.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

using Platform::AnimationCurve;
using Platform::Keyframe;
using Platform::Log;

namespace {

// The transparent comparator lets Find search with a string_view without building a string first.
struct CurveState {
    std::string Folder = "data";
    // Every name asked for, with its curve or none.
    std::map<std::string, std::optional<AnimationCurve>, std::less<>> Curves;
};

CurveState& S() {
    static CurveState state;
    return state;
}

// The numbers of a key: time and value required and finite; tangents optional, finite or a
// step ("Infinity", "-Infinity", null).
bool ReadKeyNumber(const nlohmann::json& key, const char* name, bool required, float& out) {
    auto it = key.find(name);
    // A missing optional number leaves out untouched, so the key keeps its default tangent.
    if (it == key.end()) return !required;
    if (it->is_number()) {
        const double d = it->get<double>();
        // Also bounds tangents: 2000000 is refused, while an endless slope has to be written as
        // one of the step forms below.
        if (!std::isfinite(d) || std::fabs(d) > 1.0e6) return false;
        out = static_cast<float>(d);
        return true;
    }
    // Time and value stop here, so the step forms are accepted for tangents only.
    if (required) return false;
    if (it->is_null() || (it->is_string() && it->get<std::string>() == "Infinity")) {
        out = INFINITY;
        return true;
    }
    if (it->is_string() && it->get<std::string>() == "-Infinity") {
        out = -INFINITY;
        return true;
    }
    return false;
}

} // namespace

void ConfigCurves::SetFolder(std::string folder) {
    S().Folder = std::move(folder);
    // Destroys the cached curves, so pointers handed out by Find earlier must not be used after
    // this.
    S().Curves.clear();
}

const std::string& ConfigCurves::Folder() { return S().Folder; }

bool ConfigCurves::Parse(std::string_view text, std::string_view source, AnimationCurve& out) {
    // With exceptions turned off, malformed text yields a discarded value, which leaves list null
    // and ends in the error below.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const nlohmann::json* list = nullptr;
    if (!root.is_discarded()) {
        if (root.is_array()) list = &root;
        else if (root.is_object())
            if (auto it = root.find("keys"); it != root.end() && it->is_array()) list = &*it;
    }
    if (list == nullptr || list->empty()) {
        Log::Error("Curve asset " + std::string(source) + " is not a list of keys {\"time\", \"value\"}; not used.");
        return false;
    }
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& k = (*list)[i];
        Keyframe key;
        if (!k.is_object() || !ReadKeyNumber(k, "time", true, key.Time) || !ReadKeyNumber(k, "value", true, key.Value) ||
            !ReadKeyNumber(k, "inTangent", false, key.InTangent) || !ReadKeyNumber(k, "outTangent", false, key.OutTangent)) {
            Log::Error("Curve asset " + std::string(source) + ": key " + std::to_string(i) +
                       " has no numeric \"time\" and \"value\" (within -1e6..1e6); not used.");
            // One bad key rejects the whole curve; out is assigned only after the loop, so the
            // caller's curve stays as it was.
            return false;
        }
        keys.push_back(key);
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

const AnimationCurve* ConfigCurves::Find(std::string_view name, std::string_view fieldName) {
    CurveState& s = S();
    // An entry without a curve records an earlier failure. A second field naming the same bad
    // asset gets nullptr with no new error and no new file access.
    if (auto it = s.Curves.find(name); it != s.Curves.end()) return it->second ? &*it->second : nullptr;
    std::optional<AnimationCurve> curve;
    if (name.empty()) {
        Log::Error("Configuration field " + std::string(fieldName) + " names no curve asset; its default is used.");
    } else {
        const std::string path = s.Folder + "/" + std::string(name) + ".json";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Log::Error("Curve asset " + path + " (" + std::string(fieldName) +
                       ") cannot be opened; its default is used.");
        } else {
            std::stringstream text;
            text << in.rdbuf();
            AnimationCurve read;
            if (Parse(text.str(), path, read)) curve = std::move(read);
        }
    }
    // Stored even when loading failed. Map nodes do not move on insertion, so pointers returned
    // earlier stay valid as more names are added.
    auto [it, inserted] = s.Curves.emplace(std::string(name), std::move(curve));
    return it->second ? &*it->second : nullptr;
}

void ConfigCurves::ResetForTests() {
    S().Folder = "data";
    S().Curves.clear();
}
