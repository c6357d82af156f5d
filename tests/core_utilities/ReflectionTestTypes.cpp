/*
 * Enters the probe classes into the type registry and gathers them in one list, from which
 * RegisterUtilProbeTypes is generated.
 */
#include "ReflectionTestTypes.h"

#include "platform/registry/TypeRegistry.h"

// Each entry names its direct base, so UtilProbeAlpha belongs to UtilProbeBase through
// UtilProbeTimed.
PLATFORM_REGISTER_BASE_TYPE(UtilProbeBase)
PLATFORM_REGISTER_ABSTRACT_TYPE(UtilProbeTimed, UtilProbeBase)
PLATFORM_REGISTER_TYPE(UtilProbeAlpha, UtilProbeTimed)
PLATFORM_REGISTER_TYPE(UtilProbeBeta, UtilProbeBase)
PLATFORM_REGISTER_TYPE(UtilProbeZeta, UtilProbeBase)
PLATFORM_REGISTER_BASE_TYPE(UtilOtherBase)
PLATFORM_REGISTER_TYPE(UtilOtherOne, UtilOtherBase)

#define UTIL_PROBE_TYPES(X)                                                                                            \
    X(UtilProbeBase) X(UtilProbeTimed) X(UtilProbeAlpha) X(UtilProbeBeta) X(UtilProbeZeta) X(UtilOtherBase)          \
        X(UtilOtherOne)
PLATFORM_DEFINE_TYPE_REGISTRATION(RegisterUtilProbeTypes, UTIL_PROBE_TYPES)
