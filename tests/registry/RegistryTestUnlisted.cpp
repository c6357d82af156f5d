// A registered upgrade that the library's registration list leaves out: nothing refers to
// this object file, so it is never linked and the class is never registered.
#include "tests/registry/RegistryTestTypes.h"

#include "platform/registry/TypeRegistry.h"

class UnlistedUpgrade : public TestUpgrade {
public:
    std::string_view Kind() const override { return "unlisted"; }
};

PLATFORM_REGISTER_TYPE(UnlistedUpgrade, TestUpgrade)
