#pragma once
// TypeRegistry: the game's own classes by name. Each class is registered with its base
// class; the game asks for every creatable subclass of a base (always in name order),
// creates objects from a class name and names an object's class as text.
//
// Registering, in the class's .cpp at namespace scope (inside the class's namespace, if any):
//     PLATFORM_REGISTER_BASE_TYPE(Upgrade)                     // a root base: no base, never created
//     PLATFORM_REGISTER_ABSTRACT_TYPE(TimedUpgrade, Upgrade)   // an intermediate base, never created
//     PLATFORM_REGISTER_TYPE(SpeedUpgrade, TimedUpgrade)       // a creatable class (default constructor)
// A class's registered name is its identifier as written in the macro, without any
// namespace; names are unique across the game. Every base between a class and the base
// asked about must be registered too (CheckHierarchy() reports gaps).
//
// Linking: nothing registers itself by static initialisation (a static library's object
// file that nobody references would be dropped by the linker, and which ones survive
// changes from build to build). Each macro defines a C-linkage registration function
// `PlatformTypeAnchor_<Name>`; each library lists its classes once and offers one function
// that start-up calls:
//     #define UPGRADE_TYPES(X) X(Upgrade) X(TimedUpgrade) X(SpeedUpgrade)
//     PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterUpgradeTypes, UPGRADE_TYPES)
// Calling RegisterUpgradeTypes() references each class's object file (so it is always
// linked) and registers its classes; calling it again does nothing. A class left out of
// the list is missing in every build alike; a listed class without its macro fails to link.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Platform {

class TypeRegistry {
public:
    // Registration (normally through the macros below).
    template <class Type>
    static void RegisterBase(std::string_view name) {
        static_assert(std::has_virtual_destructor_v<Type>, "a registered base needs a virtual destructor");
        Add(name, typeid(Type), nullptr, nullptr, nullptr);
    }
    template <class Type, class Base>
    static void RegisterAbstract(std::string_view name) {
        static_assert(std::is_base_of_v<Base, Type> && !std::is_same_v<Type, Base>, "Type must derive from Base");
        static_assert(std::has_virtual_destructor_v<Base>, "a registered base needs a virtual destructor");
        Add(name, typeid(Type), &typeid(Base), nullptr, &Upcast<Type, Base>);
    }
    template <class Type, class Base>
    static void Register(std::string_view name) {
        static_assert(std::is_base_of_v<Base, Type> && !std::is_same_v<Type, Base>, "Type must derive from Base");
        static_assert(std::has_virtual_destructor_v<Base>, "a registered base needs a virtual destructor");
        static_assert(!std::is_abstract_v<Type> && std::is_default_constructible_v<Type>,
                      "a creatable class needs a default constructor; use PLATFORM_REGISTER_ABSTRACT_TYPE");
        Add(name, typeid(Type), &typeid(Base), &Make<Type>, &Upcast<Type, Base>);
    }

    // Every creatable class derived (directly or not) from Base, Base itself excluded,
    // sorted by name (byte order). Unknown base name: empty list and an error line.
    template <class Base>
    static std::vector<std::string_view> DerivedOf() {
        return DerivedOf(std::type_index(typeid(Base)));
    }
    static std::vector<std::string_view> DerivedOf(std::string_view baseName);
    static std::vector<std::string_view> DerivedOf(std::type_index base);

    // A new object of the class named; nullptr and an error line when the name is unknown,
    // the class is abstract, or it is not Base or derived from Base.
    template <class Base>
    static std::unique_ptr<Base> Create(std::string_view className) {
        static_assert(std::has_virtual_destructor_v<Base>, "objects are deleted through Base");
        return std::unique_ptr<Base>(static_cast<Base*>(CreateAs(className, typeid(Base))));
    }
    // One object of each class in DerivedOf<Base>(), in that order.
    template <class Base>
    static std::vector<std::unique_ptr<Base>> CreateAll() {
        std::vector<std::unique_ptr<Base>> objects;
        for (std::string_view name : DerivedOf<Base>()) {
            if (auto object = Create<Base>(name)) objects.push_back(std::move(object));
        }
        return objects;
    }

    // The registered name of a class ("SpeedUpgrade"); of an object, its dynamic class.
    // Empty text and an error line when the class is not registered.
    template <class T>
    static std::string_view NameOf() {
        return NameOf(std::type_index(typeid(T)));
    }
    template <class T>
    static std::string_view NameOf(const T& object) {
        return NameOf(std::type_index(typeid(object)));
    }
    static std::string_view NameOf(std::type_index type);

    // True when className is registered and derives (directly or not) from baseName;
    // a class is not a subclass of itself. Unknown names give false.
    static bool IsSubclassOf(std::string_view className, std::string_view baseName);
    static bool Contains(std::string_view className);
    static bool IsCreatable(std::string_view className);

    // Logs an error for each registered class whose base is not registered; true when none.
    static bool CheckHierarchy();

private:
    using Factory = void* (*)();
    using UpcastFn = void* (*)(void*);

    template <class Type>
    static void* Make() {
        return static_cast<void*>(new Type());
    }
    template <class Type, class Base>
    static void* Upcast(void* object) {
        return static_cast<void*>(static_cast<Base*>(static_cast<Type*>(object)));
    }

    static void Add(std::string_view name, const std::type_info& type, const std::type_info* base, Factory factory,
                    UpcastFn toBase);
    static void* CreateAs(std::string_view className, std::type_index base);
};

} // namespace Platform

// Registers Type, derived from Base, as creatable under the name "Type".
#define PLATFORM_REGISTER_TYPE(Type, Base)                                                                             \
    extern "C" void PlatformTypeAnchor_##Type() { ::Platform::TypeRegistry::Register<Type, Base>(#Type); }
// Registers Type, derived from Base, as a base that is never created.
#define PLATFORM_REGISTER_ABSTRACT_TYPE(Type, Base)                                                                    \
    extern "C" void PlatformTypeAnchor_##Type() { ::Platform::TypeRegistry::RegisterAbstract<Type, Base>(#Type); }
// Registers Type as a root base (no base of its own), never created.
#define PLATFORM_REGISTER_BASE_TYPE(Type)                                                                              \
    extern "C" void PlatformTypeAnchor_##Type() { ::Platform::TypeRegistry::RegisterBase<Type>(#Type); }

// Defines `void FunctionName()` that links and registers every class of TYPES, an X-macro
// list `#define TYPES(X) X(ClassA) X(ClassB)`. Use at global or namespace scope in one .cpp.
#define PLATFORM_TYPE_ANCHOR_DECLARE(Type) extern "C" void PlatformTypeAnchor_##Type();
#define PLATFORM_TYPE_ANCHOR_CALL(Type) PlatformTypeAnchor_##Type();
#define PLATFORM_DEFINE_TYPE_REGISTRATION(FunctionName, TYPES)                                                         \
    TYPES(PLATFORM_TYPE_ANCHOR_DECLARE)                                                                                \
    void FunctionName() { TYPES(PLATFORM_TYPE_ANCHOR_CALL) }
