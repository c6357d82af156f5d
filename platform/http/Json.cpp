/*
 * Parses JSON text and reads typed fields from it, turning bad data into a false return. JsonParse
 * builds the value first; for a bad document it walks the text a second time, if the caller wants
 * a reason. The getters look a field up through Field, check its stored type, and write out just
 * before returning true.
 */
#include "platform/http/Json.h"

namespace Platform {
namespace {

// Walks a document without building it, only to learn why it is not valid JSON.
class JsonErrorFinder final : public nlohmann::json_sax<Json> {
public:
    std::string Message = "invalid JSON";

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the walk, so the message kept is that of the first error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        Message = ex.what();
        return false;
    }
};

// The pointer refers into obj, so it must not outlive obj or a change to it.
const Json* Field(const Json& obj, const char* key) {
    if (key == nullptr || !obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    return &*it;
}

} // namespace

bool JsonParse(std::string_view text, Json& out, std::string* error) {
    // allow_exceptions = false: a syntax error yields a "discarded" value instead of a throw.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false, false);
    if (!parsed.is_discarded()) {
        out = std::move(parsed);
        return true;
    }
    if (error != nullptr) {
        JsonErrorFinder finder;
        Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::json::input_format_t::json, true, false);
        *error = finder.Message;
    }
    return false;
}

bool JsonGetInt64(const Json& obj, const char* key, int64_t min, int64_t max, int64_t& out) {
    const Json* value = Field(obj, key);
    if (value == nullptr || min > max) return false;
    // This test must come first, because is_number_integer is also true for unsigned values. Read
    // as int64_t, 18446744073709551615 would turn into -1 and pass a range of -5 to 5.
    if (value->is_number_unsigned()) {
        const uint64_t v = value->get<uint64_t>();
        // A negative max is refused before the cast, which would make it huge: with a range of -10
        // to -1, the value 5 would otherwise pass both tests.
        if (max < 0 || v > static_cast<uint64_t>(max)) return false;
        const auto s = static_cast<int64_t>(v); // v <= max, so it fits
        if (s < min) return false;
        out = s;
        return true;
    }
    if (value->is_number_integer()) {
        const int64_t v = value->get<int64_t>();
        if (v < min || v > max) return false;
        out = v;
        return true;
    }
    return false;
}

bool JsonGetInt(const Json& obj, const char* key, int min, int max, int& out) {
    int64_t v = 0;
    if (!JsonGetInt64(obj, key, min, max, v)) return false;
    out = static_cast<int>(v); // within [min, max], so within int
    return true;
}

bool JsonGetString(const Json& obj, const char* key, std::string& out) {
    const Json* value = Field(obj, key);
    if (value == nullptr || !value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

bool JsonGetBool(const Json& obj, const char* key, bool& out) {
    const Json* value = Field(obj, key);
    if (value == nullptr || !value->is_boolean()) return false;
    out = value->get<bool>();
    return true;
}

} // namespace Platform
