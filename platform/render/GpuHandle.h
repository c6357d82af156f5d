#pragma once
// GpuHandle: what a drawing back end keeps for a mesh or texture it has uploaded (buffer
// and texture names). Meshes and textures own their handle and drop it when they change
// size, are copied or die; the back end frees the graphics objects behind it.
#include <cstdint>

namespace Platform {

class GpuHandle {
public:
    GpuHandle() = default;
    GpuHandle(const GpuHandle&) = delete;
    GpuHandle& operator=(const GpuHandle&) = delete;
    virtual ~GpuHandle() = default;
};

} // namespace Platform
