#pragma once
// DontForceApplyAttribute: the mark on a debug option whose value a bulk re-apply
// (DebugOptions::ForceApplySetMethods) must leave alone, because writing it acts (the map
// jump would rebuild the map).
struct DontForceApplyAttribute {};
