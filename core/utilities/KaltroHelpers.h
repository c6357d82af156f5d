#pragma once
// KaltroHelpers: small helpers of the Kaltro utilities library. Reflection finds classes
// derived from a base in the game's type registry (used to discover the marketing platform
// adapters), creates objects by class name, and collects the fields of one type from an
// object that lists its public fields.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/registry/TypeRegistry.h"

namespace KaltroGames::Utilities {

class KaltroHelpers {
public:
    class Reflection {
    public:
        // Every registered class derived from the base (not the base itself), in registry
        // order (by name). The registry lists creatable classes only, so abstract bases in
        // between are left out. An unregistered base: an empty list and an error line.
        static std::vector<std::string_view> FindDerivedTypes(std::string_view baseName);
        template <class Base>
        static std::vector<std::string_view> FindDerivedTypes() {
            return Platform::TypeRegistry::DerivedOf<Base>();
        }

        // A new object of the class of that name, as a T; none for an empty or unknown name
        // or an abstract class. A class that is not a T is logged by the registry and gives
        // none.
        template <class T>
        static std::unique_ptr<T> CreateInstanceFromTypeName(std::string_view className) {
            if (className.empty() || !Platform::TypeRegistry::IsCreatable(className)) return nullptr;
            return Platform::TypeRegistry::Create<T>(className);
        }

        // The values of the object's public fields whose declared type is exactly T, in
        // declaration order, leaving out empty ones (null pointers and handles). The object
        // lists its public fields through a member
        //     template <class Visitor> void VisitPublicFields(Visitor&& visit) const
        // that calls visit(field) once for each field in declaration order.
        template <class T, class Object>
        static std::vector<T> GetAllFieldsWithType(const Object& object) {
            std::vector<T> values;
            object.VisitPublicFields([&values](const auto& field) {
                using Field = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, T>) {
                    if constexpr (requires { field == nullptr; }) {
                        if (field == nullptr) return;
                    }
                    values.push_back(field);
                }
            });
            return values;
        }
    };
};

} // namespace KaltroGames::Utilities
