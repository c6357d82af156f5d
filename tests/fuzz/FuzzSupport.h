#pragma once
// FuzzSupport: what every fuzz target shares. Prepare() silences the log (millions of bad
// inputs would otherwise print millions of lines and slow fuzzing down; set FUZZ_LOG=1 to keep
// it), ScratchFolder() is a folder of this process's own for targets that need files, and
// FUZZ_CHECK stops the run on a broken property so the fuzzer keeps the input as a finding.
#include <string>

class FuzzSupport {
public:
    // Once per process; cheap to call from every input.
    static void Prepare();
    // Created on first use under the system's temporary folder, removed at exit.
    static const std::string& ScratchFolder();
    // Empties the scratch folder (files a target left, "*.corrupt-*" copies and so on).
    static void ClearScratch();
    [[noreturn]] static void Fail(const char* condition, const char* file, int line);
};

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) FuzzSupport::Fail(#condition, __FILE__, __LINE__);                                           \
    } while (0)
