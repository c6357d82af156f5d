#pragma once
// ILayoutIgnorer: a component that can take its object out of its parent's layout group.
namespace Platform {

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace Platform
