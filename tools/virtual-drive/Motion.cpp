#include "tools/virtual-drive/Motion.h"

#include <algorithm>
#include <cmath>

namespace vdrive {
namespace {

// The machine: the home switch sits 5000 increments below where the motor
// stands at power-on, and the encoder's index pulse 1000 increments beyond it.
constexpr double HomeSwitchAtPowerOn = -5000;
constexpr double IndexBeyondSwitch = 1000;
// In torque mode the motor drives a load that balances its torque at 1 rpm
// per per mille, so it settles at a speed instead of running away.
constexpr double LoadRpmPerMille = 1.0;

double approach(double value, double target, double step)
{
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

}

void Motion::reset()
{
    position_ = velocity_ = torque_ = 0;
    moving_ = false;
    moveTarget_ = 0;
    homingPhase_ = HomingPhase::None;
    switchAt_ = HomeSwitchAtPowerOn;
    homed_ = homingError_ = false;
    torqueFrom_ = torqueTo_ = torqueSeconds_ = 0;
}

void Motion::startMove(double target, bool relative)
{
    if (relative)
        target += moving_ ? moveTarget_ : position_;
    moveTarget_ = target;
    moving_ = true;
}

void Motion::startHoming(const HomingCommand &command)
{
    moving_ = false;
    homed_ = homingError_ = false;
    homing_ = command;
    if (command.method == 35 || command.method == 37) {
        const double shift = command.homeOffset - position_;
        position_ += shift;
        switchAt_ += shift;
        homed_ = true;
        return;
    }
    if (command.switchSpeed <= 0 || command.indexSpeed <= 0 || command.acceleration <= 0) {
        homingError_ = true;
        return;
    }
    // The index pulse lies beyond the switch in the direction of the search.
    indexAt_ = switchAt_ + (switchAt_ > position_ ? IndexBeyondSwitch : -IndexBeyondSwitch);
    homingPhase_ = HomingPhase::Switch;
}

void Motion::abort()
{
    moving_ = false;
    homingPhase_ = HomingPhase::None;
}

void Motion::step(const MotionCommand &command, double seconds)
{
    const bool driving = command.enabled && !command.halt;
    const bool torqueMode = command.mode == 4;
    rampTorque(driving && torqueMode ? command.torqueTarget : 0, command.torqueSlope, command.sineSquaredTorque,
               seconds);

    if (driving && moving_ && (command.mode == 1 || command.mode == 7)) {
        if (travel(moveTarget_, command.profileVelocity, command.acceleration, command.deceleration, seconds))
            moving_ = false;
        return;
    }
    if (driving && command.mode == 6 && homingPhase_ == HomingPhase::Switch) {
        if (travel(switchAt_, homing_.switchSpeed, homing_.acceleration, homing_.acceleration, seconds))
            homingPhase_ = HomingPhase::Index;
        return;
    }
    if (driving && command.mode == 6 && homingPhase_ == HomingPhase::Index) {
        if (travel(indexAt_, homing_.indexSpeed, homing_.acceleration, homing_.acceleration, seconds)) {
            // The index pulse is the home position: from here on it counts as the home offset.
            const double shift = homing_.homeOffset - position_;
            position_ += shift;
            switchAt_ += shift;
            homingPhase_ = HomingPhase::None;
            homed_ = true;
        }
        return;
    }
    double target = 0;
    if (driving && (command.mode == 2 || command.mode == 3))
        target = command.velocityTarget;
    else if (driving && torqueMode)
        target = torque_ * LoadRpmPerMille;
    rampVelocity(target, command.acceleration, command.deceleration, seconds);
    position_ += velocity_ * seconds;
}

bool Motion::travel(double target, double speed, double acceleration, double deceleration, double seconds)
{
    const double distance = target - position_;
    // The fastest speed from which the motor still stops at the target.
    const double braking = std::sqrt(2.0 * deceleration * std::fabs(distance));
    rampVelocity(std::copysign(std::min(speed, braking), distance), acceleration, deceleration, seconds);
    const double stepLength = velocity_ * seconds;
    if (distance == 0 || (stepLength * distance > 0 && std::fabs(stepLength) >= std::fabs(distance))) {
        position_ = target;
        velocity_ = 0;
        return true;
    }
    position_ += stepLength;
    return false;
}

void Motion::rampVelocity(double target, double acceleration, double deceleration, double seconds)
{
    const bool speedingUp = target > 0 ? velocity_ >= 0 && target > velocity_ : velocity_ <= 0 && target < velocity_;
    velocity_ = approach(velocity_, target, (speedingUp ? acceleration : deceleration) * seconds);
}

void Motion::rampTorque(double target, double slope, bool sineSquared, double seconds)
{
    if (target != torqueTo_) {
        torqueFrom_ = torque_;
        torqueTo_ = target;
        torqueSeconds_ = 0;
    }
    torqueSeconds_ += seconds;
    const double duration = slope > 0 ? std::fabs(torqueTo_ - torqueFrom_) / slope : 0;
    const double done = duration > 0 ? std::min(1.0, torqueSeconds_ / duration) : 1.0;
    // A sin² profile starts and ends the ramp gently, in the same time.
    const double shape = sineSquared ? std::pow(std::sin(M_PI / 2 * done), 2) : done;
    torque_ = torqueFrom_ + (torqueTo_ - torqueFrom_) * shape;
}

}
