#pragma once
// WheelSystemNumboSpawner: the wheel stage's ball spawner; TotalNumboCreateValue is the start
// number of every ball while the wheel mode is on (the chained wheels' turning value).
namespace Kaltro::Tallix::WheelSystem {

class WheelSystemNumboSpawner {
public:
    int TotalNumboCreateValue = 0;
};

} // namespace Kaltro::Tallix::WheelSystem
