#pragma once
// MainPlayerController: the bonus level's player object; its number is credited as money
// after a won bonus level.
namespace Kaltro::Tallix::BonusLevel {

class MainPlayerController {
public:
    int number = 0;
};

} // namespace Kaltro::Tallix::BonusLevel
