#pragma once
// ConfigCurves: the curve assets that configuration fields name by path (for example
// MagnetAttractionPowerMultiplierCurve = "Curves/MagnetFalloff"): the file <data folder>/<name>.json
// holding {"keys": [{"time": t, "value": v}, ...]} (or the bare list of keys; "inTangent" and
// "outTangent" optional, 0 when absent). Each name is read once and kept for the process. A
// name that is empty, a missing or unreadable file, or one whose keys are not all numbers is
// one error line naming the asset, and no curve: the caller uses its default.
#include <string>
#include <string_view>

#include "platform/math/AnimationCurve.h"

class ConfigCurves {
public:
    // The data folder the names are read under (the game's --data folder); "data" until set.
    // Setting it forgets the curves read so far.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    // The curve named by a configuration field; nullptr when it cannot be had (said once per
    // name). The curve stays valid until the folder changes.
    static const Platform::AnimationCurve* Find(std::string_view name, std::string_view fieldName);

    // The curve in a text; false, with the one error line naming source, when it is not a curve.
    static bool Parse(std::string_view text, std::string_view source, Platform::AnimationCurve& out);

    static void ResetForTests();
};
