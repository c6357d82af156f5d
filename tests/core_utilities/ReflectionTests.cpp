/*
 * Checks that classes can be listed and created by name through the type registry, that an
 * object's fields can be collected by exact type, and that the struct and white-space helpers
 * classify correctly. The registry tests depend on the probe classes being registered first, which
 * their fixture does. The field tests need no registry: the record itself walks its fields for a
 * visitor. Log captures are opened right before the calls whose messages they count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ReflectionTestTypes.h"
#include "core/utilities/KaltroExtensions.h"
#include "core/utilities/KaltroHelpers.h"
#include "core/utilities/ReflectionUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Vector3.h"

using KaltroGames::Utilities::KaltroExtensions;
using KaltroGames::Utilities::KaltroHelpers;
using Platform::LogCapture;
using Platform::LogLevel;
using Names = std::vector<std::string_view>;

namespace {

class ClassDiscovery : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so registration is requested repeatedly within one
    // process and has to tolerate that.
    void SetUp() override { RegisterUtilProbeTypes(); }
};

// The expected lists follow the names alphabetically and not the order of the registration lines,
// where UtilOtherOne comes last. A new probe class has to be placed accordingly in these lists.
TEST_F(ClassDiscovery, InheritedClassesInRegistryOrderOncePerBase) {
    EXPECT_EQ(ReflectionUtilities::GetInheritedClassTypes({"UtilProbeBase"}),
              (Names{"UtilProbeAlpha", "UtilProbeBeta", "UtilProbeZeta"}));
    // Abstract classes are never listed; a class below two of the bases comes twice.
    EXPECT_EQ(ReflectionUtilities::GetInheritedClassTypes({"UtilProbeBase", "UtilProbeTimed"}),
              (Names{"UtilProbeAlpha", "UtilProbeAlpha", "UtilProbeBeta", "UtilProbeZeta"}));
    // Classes keep the registry order whatever the order of the bases.
    EXPECT_EQ(ReflectionUtilities::GetInheritedClassTypes({"UtilProbeTimed", "UtilOtherBase"}),
              (Names{"UtilOtherOne", "UtilProbeAlpha"}));
    EXPECT_TRUE(ReflectionUtilities::GetInheritedClassTypes({}).empty());

    // Opened after the valid lookups, so the single error belongs to the unknown base name.
    LogCapture log;
    EXPECT_TRUE(ReflectionUtilities::GetInheritedClassTypes({"NoSuchBase"}).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ClassDiscovery, CreateByNameGivesNoneForUnknownAndAbstractClasses) {
    auto beta = ReflectionUtilities::CreateInstanceFromTypeName<UtilProbeBase>("UtilProbeBeta");
    // ASSERT ends the test here on null, before the next line would dereference it.
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->Kind(), "Beta");
    auto alpha = KaltroHelpers::Reflection::CreateInstanceFromTypeName<UtilProbeBase>("UtilProbeAlpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->Kind(), "Alpha");

    // This one capture spans both halves of the check. Unknown, empty and abstract names must
    // leave it empty first, so that the later count of 1 can come from the wrong family alone.
    LogCapture log;
    EXPECT_EQ(ReflectionUtilities::CreateInstanceFromTypeName<UtilProbeBase>("UtilProbeTimed"), nullptr);
    EXPECT_EQ(ReflectionUtilities::CreateInstanceFromTypeName<UtilProbeBase>("Missing"), nullptr);
    EXPECT_EQ(KaltroHelpers::Reflection::CreateInstanceFromTypeName<UtilProbeBase>(""), nullptr);
    EXPECT_EQ(KaltroHelpers::Reflection::CreateInstanceFromTypeName<UtilProbeBase>("UtilProbeTimed"), nullptr);
    EXPECT_EQ(log.Records().size(), 0u);

    // A class of another family is the caller's set-up fault: none, and the registry says why.
    EXPECT_EQ(ReflectionUtilities::CreateInstanceFromTypeName<UtilOtherBase>("UtilProbeBeta"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ClassDiscovery, DerivedTypesOfABase) {
    EXPECT_EQ(KaltroHelpers::Reflection::FindDerivedTypes("UtilProbeBase"),
              (Names{"UtilProbeAlpha", "UtilProbeBeta", "UtilProbeZeta"}));
    // The template form takes the base as a type and must find the same registry entry as its
    // name. The abstract base itself is not part of the result.
    EXPECT_EQ(KaltroHelpers::Reflection::FindDerivedTypes<UtilProbeTimed>(), (Names{"UtilProbeAlpha"}));
    EXPECT_EQ(KaltroHelpers::Reflection::FindDerivedTypes<UtilOtherBase>(), (Names{"UtilOtherOne"}));
}

struct Product {
    std::string Id;
};
// Its shared_ptr converts to shared_ptr<Product>, which makes it a good probe for exact type
// matching.
struct SpecialProduct : Product {};

// Mixes matching, empty, derived, plain and raw pointer fields, so that each rule of the field
// search has a field that would break it.
struct ProductRecord {
    std::shared_ptr<Product> NoAdsProduct = std::make_shared<Product>(Product{"noads"});
    std::shared_ptr<Product> EmptyProduct;
    std::shared_ptr<SpecialProduct> Bundle = std::make_shared<SpecialProduct>();
    int Count = 3;
    std::shared_ptr<Product> GoldPack = std::make_shared<Product>(Product{"gold"});
    Product* RawProduct = nullptr;

    // C++ cannot list fields by itself, so the record does it by hand. A field missing here is not
    // found, and the calls must keep declaration order because the results are expected in that
    // order. The visitor receives several types and must be generic.
    template <class Visitor>
    void VisitPublicFields(Visitor&& visit) const {
        visit(NoAdsProduct);
        visit(EmptyProduct);
        visit(Bundle);
        visit(Count);
        visit(GoldPack);
        visit(RawProduct);
    }
};

TEST(GetAllFieldsWithType, ExactTypeInDeclarationOrderWithoutEmptyValues) {
    const ProductRecord record;
    const auto products = KaltroHelpers::Reflection::GetAllFieldsWithType<std::shared_ptr<Product>>(record);
    // NoAdsProduct and GoldPack remain: EmptyProduct has the right type but is null, and Bundle
    // holds a derived type. The ASSERT also guards the two index accesses below.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0]->Id, "noads");
    EXPECT_EQ(products[1]->Id, "gold");
    EXPECT_EQ(KaltroHelpers::Reflection::GetAllFieldsWithType<std::shared_ptr<SpecialProduct>>(record).size(), 1u);
    EXPECT_TRUE(KaltroHelpers::Reflection::GetAllFieldsWithType<Product*>(record).empty());
    // An int has no empty state, so its value is returned as it is.
    EXPECT_EQ(KaltroHelpers::Reflection::GetAllFieldsWithType<int>(record), (std::vector<int>{3}));
}

enum class Mode { A, B };
union Bits {
    int I;
    float F;
};

TEST(KaltroExtensions, IsStructMeansAValueTypeWithMembers) {
    // These checks run at compile time, so a wrong classification stops the build. A const
    // qualifier does not matter and a union counts as a struct, while enums, arithmetic types and
    // std::string do not.
    static_assert(KaltroExtensions::IsStruct<Platform::Vector3>());
    static_assert(KaltroExtensions::IsStruct<const Product>());
    static_assert(KaltroExtensions::IsStruct<Bits>());
    static_assert(!KaltroExtensions::IsStruct<int>());
    static_assert(!KaltroExtensions::IsStruct<bool>());
    static_assert(!KaltroExtensions::IsStruct<double>());
    static_assert(!KaltroExtensions::IsStruct<Mode>());
    static_assert(!KaltroExtensions::IsStruct<std::string>());
    EXPECT_EQ(KaltroExtensions::RemoveWhiteSpace(" 1 _\t2 _ 3\n"), "1_2_3");
    EXPECT_TRUE(KaltroExtensions::IsWhiteSpace(U'\u3000'));
    EXPECT_FALSE(KaltroExtensions::IsWhiteSpace(U'\u200B')); // zero-width space is not white space
}

} // namespace
