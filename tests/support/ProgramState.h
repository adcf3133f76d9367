#pragma once

// Ends whatever a test left behind and puts every program-wide state back
// to its start: the windows of both registries unloaded and deleted (and
// the control scheme's hot spots of their windows forgotten), the
// communication object closed and released, the parameter set, the poll
// list and the drive-profile object cache emptied, the motor-file folders
// forgotten, the configuration busy guards released, every interface the
// application installs for the layers below it removed, and the globals of
// the services reset.
void resetProgramState();

// Installs what the application installs at start-up for the layers below
// the windows: the value router for the communication object and the
// parameter set's look-up. Windows (progress, refresh, watch stop) stay out
// unless a test installs its own.
void installProgramLinks();
