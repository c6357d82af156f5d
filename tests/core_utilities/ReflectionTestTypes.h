#pragma once
// Registered classes for the class discovery tests: a root base with an abstract middle base
// and three creatable kinds, and a second, unrelated root base with one kind.
#include <string_view>

class UtilProbeBase {
public:
    virtual ~UtilProbeBase() = default;
    virtual std::string_view Kind() const = 0;
};

class UtilProbeTimed : public UtilProbeBase {};

class UtilProbeAlpha : public UtilProbeTimed {
public:
    std::string_view Kind() const override { return "Alpha"; }
};

class UtilProbeBeta : public UtilProbeBase {
public:
    std::string_view Kind() const override { return "Beta"; }
};

class UtilProbeZeta : public UtilProbeBase {
public:
    std::string_view Kind() const override { return "Zeta"; }
};

class UtilOtherBase {
public:
    virtual ~UtilOtherBase() = default;
};

class UtilOtherOne : public UtilOtherBase {};

// Links and registers the classes above (once).
void RegisterUtilProbeTypes();
