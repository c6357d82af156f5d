#pragma once
// MapDescription: what a map file in data/maps/ says about one map: its id and kind, camera
// point, materials and colours, and the places of its playfield pieces (spouts, grinders,
// sockets, plinko rows, walls, bricks, obstacles, wormholes). The playfield behaviour binds to
// these places later; the map itself only builds the static scene from them.
//
// The small place records below belong to the description and have no behaviour of their own.
//
// File format (JSON, one object per file, named <id>.json). Vectors are arrays of numbers;
// positions are in the map's local x-y plane (x right, y up; z toward the back is optional);
// colours are [r, g, b] or [r, g, b, a] with components 0..1. Absent optional fields keep the
// defaults given here.
//   "id": int (required, unique)             "kind": "Level" | "BonusLevel" (required)
//   "name": text                             "activeGiftBox": bool (false)
//   "distanceCam": float (-80)               "heightCam": float (21)
//   "rectBoundary": {"position": [x, y], "size": [w, h]}   ((-11.25, 10), (22.5, 35)); the
//                     rectangle balls live in, position = its lower-left corner
//   "safeRect":     {"position": [x, y], "size": [w, h]}   (the rect boundary); where field
//                     objects may appear between the sockets
//   "wheelSystemPoint": [x, y, z] ((0, 0, 0))
//   "materials": { "skybox": {"color1": c, "color2": c}, "background": c, "wall": c,
//                  "faucets": [c, ...], "plinkoStick": c, "baseBumper": [c, c],
//                  "additionBumper": [c, c], "multiplicationBumper": [c, c],
//                  "collisionBumper": [c, c] }   (pairs are [inner, outer])
//   "plinkoSlotColors": [c, ...]   by the rank of a plinko slot's multiplier: the first colour
//                     for the smallest multiplier of a row, the next for the next larger, ...
//   "background": {"position": [x, y, z], "size": [w, h]}
//   "walls":     [{"position": [x, y], "size": [w, h], "rotation": degrees (0)}]
//   "spouts":    [{"position": [x, y], "direction": [x, y] (0, -1), "animated": bool (false),
//                  "pipe": [[x, y], ...] (none; 1 to 32 points)}]   a spout with a "pipe" is a pipe
//                  spout: a bendable pipe from its position (the tip, where the balls leave) through
//                  the points (map plane) to its feed end; it drops along the pipe, away from the
//                  first point that is not the position (that is its direction, whatever
//                  "direction" says); the player can drag the tip, which springs back
//   "grinders":  [{"position": [x, y], "size": [w, h], "side": "Bottom"|"Top"|"Left"|"Right"}]
//   "sockets":   [{"position": [x, y], "hidden": bool (false)}]   (index = order in the list)
//   "plinkoRows":[{"position": [x, y], "width": w, "slots": n (>= 1), "stickHeight": h (1.5),
//                  "multipliers": [float, ...] (1 each), "ratios": [float > 0, ...] (1 each;
//                  each slot's share of the width), "alignment": "Bottom"|"Top" (Bottom; the
//                  side the slot's sprite is solid on)}]   (position = centre of the row's base;
//                  sticks stand only between slots: the row's outer ends are the map's walls)
//   "bricks":    [{"position": [x, y], "size": [w, h], "hits": n (3), "socket": index (none; the
//                  socket it covers: hidden until the brick bursts, then for sale)}]
//   "obstacles": [{"position": [x, y], "size": [w, h], "rotation": degrees (0), "spin": deg/s (0),
//                  "large": bool (false; its hit points come from the plinko table),
//                  "marker": bool (false; a mark at its place, shown once it has exploded)}]
//   "wormholes": [{"entry": [x, y], "radius": r (1), "captureRange": r (2.5; the distance from the
//                  entry within which it swallows a ball), "doorOffset": d (the radius; how far each
//                  door slides open), "exits": [{"position": [x, y], "direction": [x, y] (0, -1;
//                  the middle of the throw), "cone": degrees 0..360 (30; the throw's width)}, ...]}]
//                  (at least one exit; "exit": [x, y] is the one-exit form with the default
//                  direction and cone; a wormhole without any exit is left out)
//   "mainPlayerStartNumber": int (1)         bonus levels: the player's start number
//   "startPoint": [x, y], "finishPoint": [x, y]   bonus levels: where the player's number starts
//                  and where the final object stands
//   "finalNumber": int (1)                   bonus levels: the final object's number; reached
//                  with at least it, the bonus map is won
//   "numberObjects":    [{"position": [x, y], "number": int}]   bonus levels: number objects (absorbed
//                  when not larger than the player's number, else the player is sent back)
//   "operationObjects": [{"position": [x, y], "operation": "Addition"|"Multiplication" (Addition),
//                  "number": int}]   bonus levels: "+n" / "xn" objects, always applied
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

enum class MapKind { Level = 0, BonusLevel = 1 };

// Which edge of the field a grinder sits on; the money it pays floats away from that edge.
enum class GrinderSide { Bottom = 0, Top = 1, Right = 2, Left = 3 };

struct SpoutPoint {
    int Index = 0;
    Platform::Vector2 Position;
    Platform::Vector2 Direction{0.f, -1.f}; // normalised drop direction
    bool Animated = false;                  // animator-driven spout (speed = rate / spout count)
    std::vector<Platform::Vector2> Pipe;    // a pipe spout's points after the tip, towards the feed end
};

struct GrinderPoint {
    int Index = 0;
    Platform::Vector2 Position;
    Platform::Vector2 Size{6.f, 1.f};
    GrinderSide Side = GrinderSide::Bottom;
};

struct SocketPoint {
    int Index = 0;
    Platform::Vector2 Position;
    bool Hidden = false;
};

// Which edge of its slots a plinko row's sprites stand on.
enum class PlinkoAlignment { Bottom = 0, Top = 1 };

struct PlinkoRowPoint {
    int Index = 0;
    Platform::Vector2 Position;
    float Width = 10.f;
    int Slots = 5;
    float StickHeight = 1.5f;
    std::vector<float> Multipliers; // one per slot
    std::vector<float> Ratios;      // one per slot, each > 0: the slot's share of Width
    PlinkoAlignment Alignment = PlinkoAlignment::Bottom;
};

struct WallPiece {
    Platform::Vector2 Position;
    Platform::Vector2 Size{1.f, 1.f};
    float Rotation = 0.f;
};

struct BrickPoint {
    int Index = 0;
    Platform::Vector2 Position;
    Platform::Vector2 Size{2.f, 1.f};
    int Hits = 3;
    int Socket = -1; // index of the socket it covers (-1: none)
};

struct ObstaclePoint {
    int Index = 0;
    Platform::Vector2 Position;
    Platform::Vector2 Size{3.f, 0.5f};
    float Rotation = 0.f;
    float Spin = 0.f;
    bool Large = false;  // hit points from the plinko table
    bool Marker = false; // a mark at its place, shown once it has exploded
};

struct WormholeExitPoint {
    Platform::Vector2 Position;
    Platform::Vector2 Direction{0.f, -1.f}; // normalised middle of the throw
    float Cone = 30.f;                      // full width of the throw, degrees (0..360)
};

struct WormholePoint {
    int Index = 0;
    Platform::Vector2 Entry;
    std::vector<WormholeExitPoint> Exits; // at least one
    float Radius = 1.f;
    float CaptureRange = 2.5f;
    float DoorOffset = 1.f; // the radius unless the file says otherwise
};

// A bonus level's number object.
struct BonusNumberPoint {
    int Index = 0;
    Platform::Vector2 Position;
    int Number = 1;
};

enum class BonusOperationKind { Addition = 0, Multiplication = 1 };

// A bonus level's operation object ("+n" or "xn").
struct BonusOperationPoint {
    int Index = 0;
    Platform::Vector2 Position;
    BonusOperationKind Kind = BonusOperationKind::Addition;
    int Number = 1;
};

struct MapMaterialColors {
    Platform::Color SkyColor1{0.55f, 0.75f, 0.95f, 1.f};
    Platform::Color SkyColor2{0.95f, 0.85f, 0.95f, 1.f};
    Platform::Color Background{0.2f, 0.22f, 0.3f, 1.f};
    Platform::Color Wall{0.9f, 0.9f, 0.95f, 1.f};
    std::vector<Platform::Color> Faucets{Platform::Color{0.8f, 0.8f, 0.85f, 1.f}};
    Platform::Color PlinkoStick{0.95f, 0.95f, 0.95f, 1.f};
    Platform::Color BaseBumper[2]{{0.7f, 0.7f, 0.7f, 1.f}, {0.5f, 0.5f, 0.5f, 1.f}};
    Platform::Color AdditionBumper[2]{{0.3f, 0.85f, 0.4f, 1.f}, {0.15f, 0.55f, 0.25f, 1.f}};
    Platform::Color MultiplicationBumper[2]{{0.95f, 0.6f, 0.2f, 1.f}, {0.7f, 0.35f, 0.1f, 1.f}};
    Platform::Color CollisionBumper[2]{{0.6f, 0.6f, 0.9f, 1.f}, {0.35f, 0.35f, 0.7f, 1.f}};
};

struct MapDescription {
    int Id = -1;
    MapKind Kind = MapKind::Level;
    std::string Name;
    bool ActiveGiftBox = false;
    float DistanceCam = -80.f;
    float HeightCam = 21.f;
    Platform::Rect RectBoundary{-11.25f, 10.f, 22.5f, 35.f};
    Platform::Rect SafeRect{-11.25f, 10.f, 22.5f, 35.f};
    Platform::Vector3 WheelSystemPoint;
    MapMaterialColors Materials;
    std::vector<Platform::Color> PlinkoSlotColors;
    Platform::Vector3 BackgroundPosition{0.f, 21.f, 2.f};
    Platform::Vector2 BackgroundSize{30.f, 50.f};
    std::vector<WallPiece> Walls;
    std::vector<SpoutPoint> Spouts;
    std::vector<GrinderPoint> Grinders;
    std::vector<SocketPoint> Sockets;
    std::vector<PlinkoRowPoint> PlinkoRows;
    std::vector<BrickPoint> Bricks;
    std::vector<ObstaclePoint> Obstacles;
    std::vector<WormholePoint> Wormholes;
    int MainPlayerStartNumber = 1;
    Platform::Vector2 StartPoint;
    Platform::Vector2 FinishPoint;
    int FinalNumber = 1;
    std::vector<BonusNumberPoint> NumberObjects;
    std::vector<BonusOperationPoint> OperationObjects;
};
