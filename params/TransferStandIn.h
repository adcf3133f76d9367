#pragma once

// What saving and printing parameter files call to read every parameter
// value from the drive until the parameter set's own upload is built.
namespace TransferStandIn {

// Reads every parameter of gParamSet from the drive, quietly; the values
// reach the records through the value router. False when the link is off
// or a value could not be read.
bool UpLoad();

} // namespace TransferStandIn
