/*
 * Keeps one process-wide table of classes, filled by Add and read by every other method here under
 * a single mutex. Each entry names its base by type rather than by pointer, so classes may be
 * registered in any order; the links are followed only when a question is asked. That walk from
 * class to base answers the subclass questions and also supplies the pointer casts for creation.
 * Entries are never removed, so the names handed out stay valid after the lock is released.
 */
#include "platform/registry/TypeRegistry.h"

#include "platform/log/Log.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Platform {
namespace {

struct TypeEntry {
    std::string Name;
    std::type_index Type;
    std::optional<std::type_index> Base;
    // Null marks a class that is never created; DerivedOf and CreateAs both go by this.
    void* (*Factory)() = nullptr;
    // Turns a pointer to this class into one to its direct base; the address can change under
    // multiple inheritance.
    void* (*ToBase)(void*) = nullptr;
};

struct RegistryState {
    std::mutex Lock;
    // Sorted by name: every list the registry hands out is in this order.
    std::map<std::string, TypeEntry, std::less<>> ByName;
    // Points into the nodes of ByName, which std::map keeps in place when others are added.
    std::unordered_map<std::type_index, const TypeEntry*> ByType;
};

RegistryState& State() {
    // A function-local static is built on first use, so no start-up order has to be arranged.
    static RegistryState state;
    return state;
}

const TypeEntry* FindByName(const RegistryState& s, std::string_view name) {
    auto it = s.ByName.find(name);
    return it == s.ByName.end() ? nullptr : &it->second;
}

const TypeEntry* FindByType(const RegistryState& s, std::type_index type) {
    auto it = s.ByType.find(type);
    return it == s.ByType.end() ? nullptr : it->second;
}

// The entries walked from entry up to (not including) base, or nullopt when entry does not
// derive from base. An unregistered base in between ends the walk.
std::optional<std::vector<const TypeEntry*>> PathToBase(const RegistryState& s, const TypeEntry& entry,
                                                        std::type_index base) {
    std::vector<const TypeEntry*> path;
    const TypeEntry* current = &entry;
    while (current->Base) {
        path.push_back(current);
        // Compares the link and not the entry itself, so a class does not count as derived from
        // itself.
        if (*current->Base == base) return path;
        current = FindByType(s, *current->Base);
        // The size test stops a walk whose base links form a ring, which would otherwise never
        // end.
        if (current == nullptr || path.size() > s.ByName.size()) return std::nullopt;
    }
    return std::nullopt;
}

std::string TypeLabel(const RegistryState& s, std::type_index type) {
    const TypeEntry* entry = FindByType(s, type);
    return entry ? entry->Name : std::string("unregistered type ") + type.name();
}

} // namespace

void TypeRegistry::Add(std::string_view name, const std::type_info& type, const std::type_info* base, Factory factory,
                       UpcastFn toBase) {
    RegistryState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    const std::type_index index(type);
    if (name.empty()) {
        Log::Error("TypeRegistry: a class was registered without a name; ignored");
        return;
    }
    if (const TypeEntry* existing = FindByName(s, name)) {
        if (existing->Type != index) {
            Log::Error("TypeRegistry: the class name \"" + std::string(name) +
                       "\" is already registered for another class; keeping the first");
        }
        return; // the same class registered again: nothing to do
    }
    // Reached only when the name is new, so a hit here means the same class under a second name.
    if (const TypeEntry* existing = FindByType(s, index)) {
        Log::Error("TypeRegistry: class \"" + std::string(name) + "\" is already registered as \"" + existing->Name +
                   "\"; keeping the first");
        return;
    }
    TypeEntry entry{std::string(name), index, std::nullopt, factory, toBase};
    if (base != nullptr) entry.Base = std::type_index(*base);
    // The pair builds its key before its value, so the name is copied before the entry is moved
    // from.
    auto [it, added] = s.ByName.emplace(entry.Name, std::move(entry));
    s.ByType.emplace(index, &it->second);
}

std::vector<std::string_view> TypeRegistry::DerivedOf(std::type_index base) {
    RegistryState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    std::vector<std::string_view> names;
    for (const auto& [name, entry] : s.ByName) {
        if (entry.Factory != nullptr && PathToBase(s, entry, base)) names.emplace_back(entry.Name);
    }
    return names;
}

std::vector<std::string_view> TypeRegistry::DerivedOf(std::string_view baseName) {
    std::optional<std::type_index> base;
    {
        // This lock must end before the other DerivedOf is called: that one takes the same mutex,
        // which one thread cannot lock twice.
        RegistryState& s = State();
        std::lock_guard<std::mutex> guard(s.Lock);
        if (const TypeEntry* entry = FindByName(s, baseName)) base = entry->Type;
    }
    if (!base) {
        Log::Error("TypeRegistry: no base class named \"" + std::string(baseName) + "\" is registered");
        return {};
    }
    return DerivedOf(*base);
}

void* TypeRegistry::CreateAs(std::string_view className, std::type_index base) {
    Factory factory = nullptr;
    std::vector<UpcastFn> casts;
    {
        RegistryState& s = State();
        std::lock_guard<std::mutex> guard(s.Lock);
        const TypeEntry* entry = FindByName(s, className);
        const std::string name(className);
        if (entry == nullptr) {
            Log::Error("TypeRegistry: cannot create \"" + name + "\": no class of that name is registered");
            return nullptr;
        }
        // A class asked for as itself needs no cast and has no path, so it skips the walk.
        if (entry->Type != base) {
            auto path = PathToBase(s, *entry, base);
            if (!path) {
                Log::Error("TypeRegistry: cannot create \"" + name + "\": it is not a " + TypeLabel(s, base));
                return nullptr;
            }
            // For a class C over B over A, asked for as A, this gathers the cast from C to B and
            // then the one from B to A.
            for (const TypeEntry* step : *path) casts.push_back(step->ToBase);
        }
        if (entry->Factory == nullptr) {
            Log::Error("TypeRegistry: cannot create \"" + name + "\": it is abstract");
            return nullptr;
        }
        factory = entry->Factory;
    }
    // Created outside the lock so that constructors may use the registry.
    void* object = factory();
    // The factory's void* points to the exact class, so the casts must run in path order, each
    // taking what the one before returned.
    for (UpcastFn cast : casts) object = cast(object);
    return object;
}

std::string_view TypeRegistry::NameOf(std::type_index type) {
    RegistryState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (const TypeEntry* entry = FindByType(s, type)) return entry->Name;
    }
    Log::Error(std::string("TypeRegistry: class ") + type.name() + " is not registered; it has no name");
    return {};
}

bool TypeRegistry::IsSubclassOf(std::string_view className, std::string_view baseName) {
    RegistryState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    const TypeEntry* entry = FindByName(s, className);
    const TypeEntry* base = FindByName(s, baseName);
    return entry != nullptr && base != nullptr && PathToBase(s, *entry, base->Type).has_value();
}

bool TypeRegistry::Contains(std::string_view className) {
    RegistryState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    return FindByName(s, className) != nullptr;
}

bool TypeRegistry::IsCreatable(std::string_view className) {
    RegistryState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    const TypeEntry* entry = FindByName(s, className);
    return entry != nullptr && entry->Factory != nullptr;
}

bool TypeRegistry::CheckHierarchy() {
    // Gathered under the lock and logged after it is released.
    std::vector<std::string> problems;
    {
        RegistryState& s = State();
        std::lock_guard<std::mutex> guard(s.Lock);
        for (const auto& [name, entry] : s.ByName) {
            if (entry.Base && FindByType(s, *entry.Base) == nullptr) {
                problems.push_back("TypeRegistry: the base of class \"" + name + "\" (" + entry.Base->name() +
                                   ") is not registered");
            }
        }
    }
    for (const std::string& line : problems) Log::Error(line);
    return problems.empty();
}

} // namespace Platform
