#pragma once
// BumperMaterialSet: the materials a bumper shows by kind (addition, multiplication, and
// their negative forms subtraction and division, plus the flash shown on a hit). An empty
// list means "not given" and can be filled from another set.
#include <memory>
#include <vector>

#include "platform/render/Material.h"

class BumperMaterialSet {
public:
    using MaterialList = std::vector<std::shared_ptr<Platform::Material>>;

    BumperMaterialSet() = default;
    // One list for all five kinds.
    explicit BumperMaterialSet(const MaterialList& all);
    // One list for the four number kinds plus the collision list.
    BumperMaterialSet(const MaterialList& numbers, const MaterialList& collision);
    BumperMaterialSet(MaterialList addition, MaterialList multiplication, MaterialList subtraction,
                      MaterialList division, MaterialList collision);

    MaterialList additionMaterials;
    MaterialList multiplicationMaterials;
    MaterialList substractionMaterials;
    MaterialList divisionMaterials;
    MaterialList collisionMaterials;

    // Each empty list is taken from filler.
    void FillEmptyMaterials(const BumperMaterialSet& filler);
    // Each list that other has replaces the own one.
    void OverrideWith(const BumperMaterialSet& other);
};
