/*
 * Holds the constructors of a bumper's material set and the two ways of merging one set into
 * another, list by list. A list is taken whole or left alone, so materials of two sets never mix
 * within one kind. The two merges differ in who wins when both sets have a list, and in neither
 * does an empty list replace a filled one.
 */
#include "playfield/bumpers/BumperMaterialSet.h"

#include <utility>

// Five separate lists that share the same material objects: changing one list later leaves the
// other four alone, while changing a material itself shows in every kind.
BumperMaterialSet::BumperMaterialSet(const MaterialList& all)
    : additionMaterials(all), multiplicationMaterials(all), substractionMaterials(all), divisionMaterials(all),
      collisionMaterials(all) {}

BumperMaterialSet::BumperMaterialSet(const MaterialList& numbers, const MaterialList& collision)
    : additionMaterials(numbers), multiplicationMaterials(numbers), substractionMaterials(numbers),
      divisionMaterials(numbers), collisionMaterials(collision) {}

BumperMaterialSet::BumperMaterialSet(MaterialList addition, MaterialList multiplication, MaterialList subtraction,
                                     MaterialList division, MaterialList collision)
    : additionMaterials(std::move(addition)), multiplicationMaterials(std::move(multiplication)),
      substractionMaterials(std::move(subtraction)), divisionMaterials(std::move(division)),
      collisionMaterials(std::move(collision)) {}

namespace {
// With own {A} and filler {B, C}, own stays {A}; an empty own becomes {B, C}.
void Fill(BumperMaterialSet::MaterialList& own, const BumperMaterialSet::MaterialList& filler) {
    if (own.empty()) own = filler;
}
void Override(BumperMaterialSet::MaterialList& own, const BumperMaterialSet::MaterialList& other) {
    if (!other.empty()) own = other;
}
} // namespace

// When several fillers are applied in turn, the first one that has a list decides it.
void BumperMaterialSet::FillEmptyMaterials(const BumperMaterialSet& filler) {
    Fill(additionMaterials, filler.additionMaterials);
    Fill(multiplicationMaterials, filler.multiplicationMaterials);
    Fill(substractionMaterials, filler.substractionMaterials);
    Fill(divisionMaterials, filler.divisionMaterials);
    Fill(collisionMaterials, filler.collisionMaterials);
}

// Here the last set applied that has a list decides it.
void BumperMaterialSet::OverrideWith(const BumperMaterialSet& other) {
    Override(additionMaterials, other.additionMaterials);
    Override(multiplicationMaterials, other.multiplicationMaterials);
    Override(substractionMaterials, other.substractionMaterials);
    Override(divisionMaterials, other.divisionMaterials);
    Override(collisionMaterials, other.collisionMaterials);
}
