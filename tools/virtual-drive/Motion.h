#pragma once

namespace vdrive {

// What the drive's objects ask of the motor for one step of time. Positions
// are encoder increments, velocities rpm (one increment per rpm and second),
// torque per mille of the rated torque.
struct MotionCommand {
    int mode = 0;                 // the mode of operation in force (0x6061)
    bool enabled = false;         // operation enabled
    bool halt = false;            // controlword bit 8
    double velocityTarget = 0;    // modes 2 and 3
    double acceleration = 1;      // per second, while the speed grows
    double deceleration = 1;      // per second, while it falls
    double profileVelocity = 1;   // top speed of a positioning move
    double torqueTarget = 0;      // mode 4
    double torqueSlope = 0;       // per mille a second; 0 is a step
    bool sineSquaredTorque = false;
};

struct HomingCommand {
    int method = 0;
    double switchSpeed = 0;
    double indexSpeed = 0;
    double acceleration = 0;
    double homeOffset = 0;
};

// The motor behind the drive: where it is, how fast it turns and with what
// torque, and the positioning move or homing run under way.
class Motion
{
public:
    Motion() { reset(); }
    void reset();

    // Profile position: a new set-point, absolute or relative to the move
    // under way (to the actual position at rest).
    void startMove(double target, bool relative);
    // Homing: the methods "on the current position" (35, 37) take the home
    // offset at once; every other one searches the home switch, then the
    // index pulse beyond it.
    void startHoming(const HomingCommand &command);
    // A move or homing run ends unfinished (operation disabled, mode changed).
    void abort();
    void step(const MotionCommand &command, double seconds);
    // The console moves the motor to a position of its own.
    void setPosition(double position) { position_ = position; }

    double position() const { return position_; }
    double velocity() const { return velocity_; }
    double torque() const { return torque_; }
    bool moving() const { return moving_; }
    double moveTarget() const { return moveTarget_; }
    bool homing() const { return homingPhase_ != HomingPhase::None; }
    bool homed() const { return homed_; }
    bool homingError() const { return homingError_; }

private:
    enum class HomingPhase { None, Switch, Index };
    bool travel(double target, double speed, double acceleration, double deceleration, double seconds);
    void rampVelocity(double target, double acceleration, double deceleration, double seconds);
    void rampTorque(double target, double slope, bool sineSquared, double seconds);

    double position_ = 0;
    double velocity_ = 0;
    double torque_ = 0;
    bool moving_ = false;
    double moveTarget_ = 0;

    HomingPhase homingPhase_ = HomingPhase::None;
    HomingCommand homing_;
    double switchAt_ = 0;
    double indexAt_ = 0;
    bool homed_ = false;
    bool homingError_ = false;

    double torqueFrom_ = 0;
    double torqueTo_ = 0;
    double torqueSeconds_ = 0;
};

}
